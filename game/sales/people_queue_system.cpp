/*
 * Spawns customers for the registered desks, walks them to their queue slots and walks the leavers
 * to the desk's first spawn point, where they are destroyed. The queue lines are laid out first in
 * each update, because spawning asks them for room and Move asks them for slot positions. A new
 * record joins the desk's people list, and its index there decides its slot; MoveExit works
 * through the separate exit list, which this code only takes from. A signal can add customers
 * between the timed spawn passes.
 */
#include "game/sales/people_queue_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <utility>

#include "framework/utilities/math_extensions.h"
#include "game/sales/people_queue_check_signal.h"
#include "game/world/extensions.h"
#include "host/app/engine.h"
#include "host/navigation/nav_mesh.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/tween/tween_engine.h"

namespace {

// A spot this near the floor's nearest point (across it) is on the floor.
constexpr float kOnFloor = 0.05f;

// Settings reach the walker only when they change: pushing them every frame costs a crowd
// update per customer for nothing.
void SetSpeed(host::NavAgent& agent, float speed) {
    if (agent.speed != speed) {
        agent.speed = speed;
        agent.ApplySettings();
    }
}

}  // namespace

void PeopleQueueSystem::OnInit() {
    host::Engine& engine = GetEngine();
    // Walkers read their speed from the game data, so a later change reaches them through
    // game->peopleSpeed and not through this component's field.
    game->peopleSpeed = peopleSpeed;
    subscription.Subscribe(GetEngine().Signals(), *this, &PeopleQueueSystem::PeopleCheck);
    engine.SetReportSection("customers", [&engine] {
        host::Json desks = host::Json::object();
        for (CashboxComponent* desk : CashboxComponent::Hashset(engine).Snapshot()) {
            desks[desk->GetNode().Name()] = desk->GetPeopleCount();
        }
        return desks;
    });
}

void PeopleQueueSystem::OnUpdate() {
    LayOutLines();
    Create();
    Move();
    MoveExit();
}

void PeopleQueueSystem::Create() {
    const double now = GetEngine().Time().time;
    if (!GetEngine().Time().Due(nextUpdate)) {
        return;
    }
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        // A pass adds at most one customer to a desk, so five free places take five passes, about
        // a second at the default cooldown, unless PeopleCheck fills some in between.
        if (desk->GetPeopleCount() < Capacity(*desk) && desk->GetStatus() &&
            desk->GetItemSellCount() > 0) {
            Spawn(*desk);
        }
    }
    // Counted from this pass and not from the time it was due, so a long frame is not followed by
    // a burst of passes to catch up.
    nextUpdate = now + cooldown;
}

void PeopleQueueSystem::PeopleCheck(bool /*isCheck*/) {
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        // Asks Spots and not Capacity, so a desk with one customer gets a second even when
        // queueCapacity is 1, as long as its line has two spots or is not laid out.
        if (desk->GetPeopleCount() <= 1 && desk->GetPeopleCount() < Spots(*desk) &&
            desk->GetStatus() && desk->GetItemSellCount() > 0) {
            Spawn(*desk);
        }
    }
}

void PeopleQueueSystem::Spawn(CashboxComponent& desk) {
    const std::vector<host::NodeRef>& points = desk.SpawnList();
    if (points.empty()) {
        return;
    }
    const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(points.size()));
    host::Node* point = points[static_cast<std::size_t>(pick)].Get();
    // The draw is not repeated: if the chosen point is gone, the desk goes without a customer
    // until a later pass or check draws again.
    if (point == nullptr) {
        return;
    }
    PeopleCreate(*point, desk.PeopleList(), ItemRandom(desk.ItemSellList()));
}

// The thresholds split the 101 possible draws. Three kinds get 61, 25 and 15 of them (0-60, 61-85,
// 86-100), four get 51, 25, 15 and 10. A draw of 80 therefore gives index 1 among two or three
// kinds and index 2 among four. With one kind, or more than four, the result is index 0.
int PeopleQueueSystem::ItemIndex(std::size_t count, int r) {
    switch (count) {
        case 2:
            return r >= 76 ? 1 : 0;
        case 3:
            return r >= 86 ? 2 : (r >= 61 ? 1 : 0);
        case 4:
            return r >= 91 ? 3 : (r >= 76 ? 2 : (r >= 51 ? 1 : 0));
        default:
            return 0;
    }
}

ItemType PeopleQueueSystem::ItemRandom(const std::vector<ItemType>& itemList) {
    // Drawn before the empty check, so a desk without kinds uses up a random number as well.
    const int r = GetEngine().GetRandom().Range(0, 101);
    if (itemList.empty()) {
        return ItemType::None;
    }
    return itemList[static_cast<std::size_t>(ItemIndex(itemList.size(), r))];
}

void PeopleQueueSystem::PeopleCreate(host::Node& enterPoint,
                                     CashboxComponent::Customers& peopleList, ItemType itemType) {
    if (peoplePrefab.empty()) {
        return;
    }
    host::Engine& engine = GetEngine();
    const int pick = engine.GetRandom().Range(0, static_cast<int>(peoplePrefab.size()));
    const host::TemplateRef& prefab = peoplePrefab[static_cast<std::size_t>(pick)];
    if (!prefab) {
        return;
    }
    const host::Instantiated made = engine.TryInstantiate(prefab, &enterPoint);
    if (!made) {
        return;
    }
    host::Node& node = *made;
    CharacterComponent* character = node.GetComponent<CharacterComponent>();
    if (character == nullptr) {
        // A customer nobody could serve or walk would stand in the queue for good.
        engine.Fail("the customer template '" + prefab.Name() + "' has no CharacterComponent");
        engine.Destroy(node);
        return;
    }
    auto person = std::make_shared<PeopleData>();
    person->Transform = node;
    person->Component = character;
    person->ItemType = itemType;
    person->PeopleStage = CustomerStage::Arriving;
    // Listed only once the character is known to exist, because Arrived and WalkTo use the
    // record's component without a null check.
    peopleList.push_back(person);
    if (host::NavAgent* agent = character->Agent()) {
        SetSpeed(*agent, game->peopleSpeed);
    }
    Extensions::BubbleUIUpdate(BubbleUIType::People, character->WishNode(), itemType, 0);
}

void PeopleQueueSystem::Move() {
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        // Has to come before the loop, which follows each record's node and character unchecked.
        // Dropping a record also moves everyone behind it up a slot.
        DropVanished(desk->PeopleList());
        const host::Node* queuePoint = desk->QueuePoint();
        if (queuePoint == nullptr) {
            continue;
        }
        // The copy shares ownership of the records, so a change to the desk's list during the loop
        // cannot invalidate the iteration.
        const CashboxComponent::Customers people = desk->PeopleList();
        for (std::size_t k = 0; k < people.size(); ++k) {
            PeopleData& person = *people[k];
            const glm::vec3 slot = Slot(*desk, k);
            if (Arrived(person, slot)) {
                if (host::NavAgent* agent = person.Component->Agent()) {
                    // The arrival test reaches distanceOffset further than the agent's own
                    // stopping distance, so the agent may still be walking and has to be halted
                    // here.
                    agent->ResetPath();
                }
                Extensions::PeopleAnimation(person.Component->Animator(), CharacterPose::None, 0);
                FaceQueuePoint(person, *queuePoint);
                // The walking branch leaves the stage alone, so a customer moving up to the next
                // slot stays Queued.
                person.PeopleStage = CustomerStage::Queued;
            } else {
                WalkTo(person, slot, CharacterPose::Run);
            }
        }
    }
}

void PeopleQueueSystem::MoveExit() {
    host::Engine& engine = GetEngine();
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        CashboxComponent::Customers& leavers = desk->PeopleExitList();
        DropVanished(leavers);
        // Without a first spawn point there is nowhere to walk to, so the leavers stay in the list
        // and are looked at again next frame.
        if (desk->SpawnList().empty() || desk->SpawnList().front().Get() == nullptr) {
            continue;
        }
        const glm::vec3 exit = desk->SpawnList().front()->Position();
        // The loop erases from leavers, so it runs over a copy. The copy also keeps the record
        // alive after the erase, when its Transform is still needed to destroy the node.
        const CashboxComponent::Customers people = leavers;
        for (const std::shared_ptr<PeopleData>& person : people) {
            if (Arrived(*person, exit)) {
                leavers.erase(std::remove(leavers.begin(), leavers.end(), person), leavers.end());
                engine.Destroy(*person->Transform.Get());
                continue;
            }
            if (host::NavAgent* agent = person->Component->Agent()) {
                // Compared first, so the settings are pushed once for a leaver and not on every
                // frame of its way out.
                if (agent->obstacleAvoidanceType != host::AvoidanceQuality::High) {
                    agent->obstacleAvoidanceType = host::AvoidanceQuality::High;
                    agent->ApplySettings();
                }
            }
            WalkTo(*person, exit, CharacterPose::TakeRun);
        }
    }
}

// Gathers what the layout depends on and searches for paths only if something differs from the
// last time. Afterwards lines is either empty or runs parallel to laidFor.desks, which LineOf
// relies on.
void PeopleQueueSystem::LayOutLines() {
    host::NavigationModule& navigation = GetEngine().Navigation();
    LineInputs& inputs = asked;  // kept, so an unchanged floor costs no allocation a frame
    inputs.desks.clear();
    inputs.fronts.clear();
    std::vector<CashboxComponent*> desks = CashboxComponent::Hashset(GetEngine()).Snapshot();
    // Laid in the opening order, so which desk's line gives way on a crowded floor does not
    // hang on the order the registry keeps.
    std::stable_sort(desks.begin(), desks.end(), [](CashboxComponent* a, CashboxComponent* b) {
        return a->GetOpeningNumber() < b->GetOpeningNumber();
    });
    for (const CashboxComponent* desk : desks) {
        if (const host::Node* queuePoint = desk->QueuePoint()) {
            // Desk and front are added as a pair, so the same index means the same desk in both; a
            // desk without a queue point gets no line.
            inputs.desks.push_back(desk);
            inputs.fronts.push_back({queuePoint->Position(), queuePoint->Forward()});
        }
    }
    inputs.gap = gapSize;
    inputs.count = queueCapacity;
    // The -1 marks a missing floor, so building one, or a new mesh version, makes the inputs
    // differ and the lines are laid again.
    inputs.meshVersion = navigation.IsBuilt() ? navigation.MeshVersion() : -1;
    if (inputs == laidFor) {
        return;
    }
    // From here on inputs holds the previous values, so the layout below has to read laidFor. The
    // swap also leaves the old vectors in asked, to be refilled next frame.
    std::swap(laidFor, inputs);
    lines.clear();
    // Without a floor, or with no gap to lay spots apart by, the queue stands on the straight
    // line as ever.
    if (!navigation.IsBuilt() || !std::isfinite(gapSize) || gapSize <= 0) {
        return;
    }
    const host::NavMesh& mesh = navigation.Mesh();
    // Gives the length of the walk between two points, or infinity when the target is off the
    // floor or no path leads there. A target whose nearest floor point lies 0.2 away across the
    // floor is refused, since kOnFloor allows 0.05.
    const auto walk = [&navigation, &mesh](glm::vec3 from, glm::vec3 to) {
        const std::optional<glm::vec3> floor = mesh.ClosestPoint(to, 0.5f);
        std::vector<glm::vec3> corners;
        if (!floor || Ravlo::MathExtensions::FlatDistance(*floor, to) > kOnFloor ||
            !navigation.FindPath(from, to, &corners)) {
            return std::numeric_limits<float>::infinity();
        }
        // Summed corner by corner, so detours count: corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4
        // = 7, although the ends are only 5 apart. Fewer than two corners give 0.
        float length = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            length += glm::distance(corners[i - 1], corners[i]);
        }
        return length;
    };
    // The queue check tops a desk up to two whatever the capacity, so there are spots for two.
    lines = QueueSpots::Lay(laidFor.fronts, gapSize, std::max(queueCapacity, 2), walk);
}

const QueueSpots::Line* PeopleQueueSystem::LineOf(const CashboxComponent& desk) const {
    // Bounded by lines and not by desks, because lines is empty while there is no floor even
    // though desks are recorded. The stored pointers are only compared, and the returned line is
    // good until the next layout.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (laidFor.desks[i] == &desk) {
            return &lines[i];
        }
    }
    return nullptr;
}

glm::vec3 PeopleQueueSystem::Slot(const CashboxComponent& desk, std::size_t k) const {
    if (const QueueSpots::Line* line = LineOf(desk)) {
        return line->Spot(k);
    }
    const host::Node* queuePoint = desk.QueuePoint();
    if (queuePoint == nullptr) {
        return glm::vec3(0);
    }
    // Slots run backwards from the queue point against its forward direction: with a gap of 1.5, k
    // = 0 is the point itself and k = 2 lies 3 units behind it.
    return queuePoint->Position() - queuePoint->Forward() * (static_cast<float>(k) * gapSize);
}

int PeopleQueueSystem::Capacity(const CashboxComponent& desk) const {
    // Both limits are needed. A line with room for 3 holds a capacity of 5 down to 3, while a
    // capacity of 1 still gets a line laid for 2. Without a line Spots is the largest int, so
    // queueCapacity decides.
    return std::min(queueCapacity, Spots(desk));
}

int PeopleQueueSystem::Spots(const CashboxComponent& desk) const {
    const QueueSpots::Line* line = LineOf(desk);
    return line != nullptr ? static_cast<int>(line->spots.size()) : std::numeric_limits<int>::max();
}

bool PeopleQueueSystem::Arrived(const PeopleData& person, glm::vec3 goal) const {
    const host::Node* node = person.Transform.Get();
    const host::NavAgent* agent = person.Component->Agent();
    const float stopping = agent != nullptr ? agent->stoppingDistance : 0.0f;
    // With the default offset of 0.25 and a stopping distance of 0.5, a customer 0.7 away has
    // arrived (0.45 <= 0.5) and one 0.8 away has not. A difference in height counts towards the
    // distance too.
    return glm::distance(goal, node->Position()) - distanceOffset <= stopping;
}

void PeopleQueueSystem::WalkTo(PeopleData& person, glm::vec3 goal, CharacterPose animation) {
    host::NavAgent* agent = person.Component->Agent();
    // Without an agent nothing moves the customer, so its pose is left as it was.
    if (agent == nullptr) {
        return;
    }
    SetSpeed(*agent, game->peopleSpeed);
    // The path is kept while the goal stays put: clearing it every frame would stop the
    // walker dead each frame and let it creep along at one frame's acceleration, and asking
    // for the same goal again costs a search of the walkable mesh per customer and frame.
    if (!agent->hasDestination || glm::distance(agent->Destination(), goal) > sameGoal) {
        agent->SetDestination(goal);
    }
    Extensions::PeopleAnimation(person.Component->Animator(), animation, agent->speed);
}

void PeopleQueueSystem::FaceQueuePoint(PeopleData& person, const host::Node& queuePoint) {
    host::Node& node = *person.Transform.Get();
    glm::quat look;
    // look is read only after this succeeds; when no direction can be had, the customer keeps its
    // rotation.
    if (!Ravlo::MathExtensions::HorizontalLook(queuePoint.Position() - node.Position(), look)) {
        return;
    }
    // Already facing it: a turn to where it stands would only cost a tween a frame.
    if (std::abs(glm::dot(node.Rotation(), look)) > 1 - 1e-6f) {
        // A quaternion and its negative are the same rotation, so a dot product near -1 counts as
        // facing the point too, hence the absolute value above.
        return;
    }
    host::Engine& engine = GetEngine();
    engine.Tweens().Rotate(node, look, engine.Time().deltaTime);
}

void PeopleQueueSystem::DropVanished(CashboxComponent::Customers& people) {
    // remove_if keeps the order of the remaining records, so nobody changes places in the queue.
    people.erase(std::remove_if(people.begin(), people.end(),
                                [](const std::shared_ptr<PeopleData>& person) {
                                    const host::Node* node = person->Transform.Get();
                                    // A reference can still yield a node that is already marked
                                    // destroyed, so null alone is not enough of a test.
                                    return node == nullptr || node->IsDestroyed() ||
                                           person->Component.Get() == nullptr;
                                }),
                 people.end());
}

LAPIDARY_REGISTER_COMPONENT(PeopleQueueSystem, "PeopleQueueSystem")
