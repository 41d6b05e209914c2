/*
 * Leads a new player through a saved series of steps, with an arrow on whatever comes next. Each
 * frame TutorialCheck dispatches on player->tutorial, and the step's method sets `target`; in
 * steps 0 to 4 finding nothing to point at is what ends the step. PointerPlace then keeps a
 * bobbing arrow over a target on the screen, or a floor arrow that turns towards one off it, and
 * ClearPrices lifts or hides the drawn part. Step 5 has sub-steps of its own in `tutorial`, which
 * SaveTutorial does not store.
 */
#include "game/tutorial/tutorial_system.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/ui/hud_area.h"
#include "game/indicators/bubble_ui_system.h"
#include "game/production/conveyor_component.h"
#include "game/production/place_component.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/sales/start_pack_component.h"
#include "game/unlocking/unlock_location_component.h"
#include "game/world/item_component.h"
#include "game/world/modal_panel_component.h"
#include "game/world/money_place.h"
#include "host/app/engine.h"
#include "host/render/meshes/mesh_data.h"
#include "host/store/analytics.h"
#include "host/tween/tween_engine.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"
#include "host/view/visual.h"

namespace {

constexpr float kNoPointerDistance = 99999;
// The bobbing arrow lands squashed, wide and low, as if it bounced off the target.
const glm::vec3 kSquash{1.3f, 0.7f, 1.0f};
// How the bobbing arrow keeps clear of price bubbles: screen pixels of air around a bubble, and
// how far (world units) and how fast it may be lifted above its target for that.
constexpr float kPriceMargin = 6;
constexpr float kLiftStep = 0.2f;
constexpr float kMostLift = 4;
constexpr float kLiftSpeed = 8;

// The design event sent when step n begins; it names what the player is now asked to do.
const char* StepEvent(int step) {
    // A step without a name here gives null, and SaveTutorial then sends no event.
    switch (step) {
        case 1:
            return "tutorial_step1_cashboxOpen";
        case 2:
            return "tutorial_step2_conveyorOpen";
        case 3:
            return "tutorial_step3_stoneOpen";
        case 4:
            return "tutorial_step4_goldOpen";
        case 5:
            return "tutorial_step5_firstIncome";
        case 6:
            return "tutorial_step6_locationOpen";
        case 7:
            return "tutorial_completed";
        default:
            return nullptr;
    }
}

// The first registered object with that opening number, in registry order.
template <class T>
T* FirstWithOpening(host::Engine& engine, int number) {
    for (T* object : T::Hashset(engine).Snapshot()) {
        if (object->GetOpeningNumber() == number) {
            return object;
        }
    }
    return nullptr;
}

}  // namespace

void TutorialSystem::OnInit() {
    ReadSafeArea();
    // A desktop window may be resized at any time; a phone's safe area changes only with it.
    resizeListener =
        GetEngine().ScreenResized().AddListener([self = host::ComponentRef<TutorialSystem>(this)] {
            if (TutorialSystem* system = self.Get()) {
                system->ReadSafeArea();
            }
        });
    AddReportSection();
    if (player != nullptr && player->tutorial == 0) {
        host::Analytics& analytics = GetEngine().GetAnalytics();
        // Step 0 has no entry in StepEvent, as no step here leads into it; both events go out at
        // each start that still finds the count at 0.
        analytics.DesignEvent("tutorial_started", 0);
        analytics.DesignEvent("tutorial_step0_startPack", 0);
    }
}

void TutorialSystem::OnDestroy() {
    GetEngine().ScreenResized().RemoveListener(resizeListener);
}

void TutorialSystem::ReadSafeArea() {
    const host::ScreenInfo& screen = GetEngine().Screen();
    // Stored as the two minimums, then width and height: a safe area from (0, 40) to (1080, 2200)
    // becomes {0, 40, 1080, 2160}. OnScreen counts on this order.
    rect = {screen.safeMin.x, screen.safeMin.y, screen.safeMax.x - screen.safeMin.x,
            screen.safeMax.y - screen.safeMin.y};
}

void TutorialSystem::OnUpdate() {
    // Comes first, so the arrow is placed by this frame's target; a step that has just emptied it
    // has the arrow removed at once.
    TutorialCheck();
    if (host::Node* node = target.Get()) {
        PointerPlace(*node);
    } else if (pointer) {
        PointerDestroy();
    }
    // The arrow is drawn over the interface, so an open panel would have it across its buttons.
    if (host::Node* arrow = pointer.Get()) {
        // This switches the arrow's root, while ClearPrices switches its first child, so neither
        // reason for hiding undoes the other.
        arrow->SetActive(!ModalPanelComponent::AnyShown(GetEngine()));
        ClearPrices(*arrow);
    }
}

// Works on the arrow's first child alone: the root carries the bob and the child carries the lift,
// so the two do not write the same height. Without a camera or a mesh to measure, the child stays
// as it was.
void TutorialSystem::ClearPrices(host::Node& arrow) {
    const host::Camera* camera = game->camera.Get();
    host::Node* drawn = arrow.Children().empty() ? nullptr : arrow.Children().front().get();
    const host::Visual* visual = drawn != nullptr ? drawn->GetComponent<host::Visual>() : nullptr;
    const host::MeshData* mesh = visual != nullptr ? visual->Mesh() : nullptr;
    if (camera == nullptr || mesh == nullptr) {
        return;
    }
    const glm::vec2 screenSize = GetEngine().Screen().size;
    std::vector<host::UiRect::Rect> prices;
    if (const BubbleUISystem* bubbles =
            Ravlo::Bootstrap::Of(GetEngine()).GetSystem<BubbleUISystem>()) {
        for (const auto& bubble : bubbles->Bubbles()) {
            const host::Node* node = bubble->Transform.Get();
            const host::UiRect* rect =
                node != nullptr ? node->GetComponent<host::UiRect>() : nullptr;
            if (rect != nullptr && node->ActiveInHierarchy() && ShowsPrice(bubble->Type)) {
                prices.push_back(rect->ScreenRect(screenSize));
            }
        }
    }
    // The interface's fixed strip (the money counter, the gear) is drawn under the arrow too.
    std::vector<host::UiRect::Rect> hud;
    for (const Ravlo::HudArea* area : Ravlo::HudArea::Hashset(GetEngine()).Snapshot()) {
        if (const auto* rect = area->GetNode().GetComponent<host::UiRect>()) {
            hud.push_back(rect->ScreenRect(screenSize));
        }
    }
    // The corners of the arrow's box as drawn now, without its lift.
    const float lifted = isHorizontal ? 0.0f : drawn->LocalPosition().y * arrow.LossyScale().y;
    const glm::mat4 model = drawn->LocalToWorld();
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the side on each axis: i = 5 takes the greatest x, the least y
        // and the greatest z.
        const glm::vec3 local((i & 1) ? mesh->boundsMax.x : mesh->boundsMin.x,
                              (i & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                              (i & 4) ? mesh->boundsMax.z : mesh->boundsMin.z);
        // Taking out the present lift keeps last frame's answer from feeding into this one: a
        // child lifted by 0.6 is still measured as if it sat at 0.
        corners.push_back(glm::vec3(model * glm::vec4(local, 1)) - glm::vec3(0, lifted, 0));
    }
    // The box on the screen, raised by both of these heights; none while a corner is behind
    // the camera. Both the prices and the strip are weighed against one projection of it.
    using Box = std::optional<host::UiRect::Rect>;
    const auto boxAt = [&](glm::vec2 raises) -> Box {
        host::UiRect::Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const float raise : {raises.x, raises.y}) {
            for (const glm::vec3& corner : corners) {
                const auto point = camera->WorldToScreenPoint(corner + glm::vec3(0, raise, 0));
                if (!point) {
                    // One corner behind the camera voids the whole box, and coversAny takes no box
                    // as clear, so the arrow stays shown.
                    return std::nullopt;
                }
                box.min = glm::min(box.min, *point);
                box.max = glm::max(box.max, *point);
            }
        }
        return box;
    };
    const auto coversAny = [](const Box& box, const std::vector<host::UiRect::Rect>& rects) {
        if (!box) {
            return false;
        }
        for (const host::UiRect::Rect& rect : rects) {
            // Overlap on both axes, with the margin added: a price from x = 100 to 200 is met by a
            // box that starts below 206 and ends above 94.
            if (box->min.x < rect.max.x + kPriceMargin && box->max.x > rect.min.x - kPriceMargin &&
                box->min.y < rect.max.y + kPriceMargin && box->max.y > rect.min.y - kPriceMargin) {
                return true;
            }
        }
        return false;
    };
    if (isHorizontal) {
        // The floor arrow turns about the character's feet: over a price or the strip it steps
        // aside.
        const Box box = boxAt(glm::vec2(0));
        drawn->SetActive(!coversAny(box, prices) && !coversAny(box, hud));
        return;
    }
    // The bobbing arrow is weighed through its whole bob, so that the lift holds for a cycle
    // instead of following every frame.
    const float now = arrow.Position().y;
    // tweeningVertical holds the low and high ends of the bob; less the present height they become
    // offsets. For a bob from 1 to 3 with the arrow at 1.5 and a raise of 0.2, that is -0.3 and
    // 1.7.
    const auto bob = [&](float raise) { return tweeningVertical - now + raise; };
    float wanted = 0;
    std::optional<Box> clear;  // the box at `wanted`, once projected
    while (wanted < kMostLift) {
        const Box box = boxAt(bob(wanted));
        if (!coversAny(box, prices) && !coversAny(box, hud)) {
            clear = box;
            break;
        }
        wanted += kLiftStep;
    }
    if (wanted >= kMostLift) {
        wanted = 0;  // nowhere clear above: better on its target than far from it
        clear.reset();
    }
    // Lifting only brings it nearer the strip at the top: over the counter or the gear it
    // waits, hidden, until the camera has brought its target clear of them.
    drawn->SetActive(!coversAny(clear ? *clear : boxAt(bob(wanted)), hud));
    // Closes part of the gap each frame: at 60 frames a second about 0.13 of it. The clamp keeps a
    // frame longer than an eighth of a second from overshooting.
    const float share = std::clamp(GetEngine().Time().deltaTime * kLiftSpeed, 0.0f, 1.0f);
    const float lift = lifted + (wanted - lifted) * share;
    const float scaleY = arrow.LossyScale().y;
    glm::vec3 at = drawn->LocalPosition();
    // The lift is in world units, but the child's position is scaled by the arrow, whose height
    // the bob squashes to 0.7: a lift of 0.7 then needs a local 1. Done anew each frame, this
    // evens out the squash.
    at.y = scaleY != 0 ? lift / scaleY : 0;
    drawn->SetLocalPosition(at);
}

bool TutorialSystem::ShowsPrice(BubbleUIType type) {
    return type == BubbleUIType::Unlock || type == BubbleUIType::Upgrade ||
           type == BubbleUIType::UnlockAssistant;
}

void TutorialSystem::SaveTutorial(int step) {
    if (player == nullptr) {
        return;
    }
    player->tutorial = step;
    Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
    if (const char* event = StepEvent(step)) {
        GetEngine().GetAnalytics().DesignEvent(event, 0);
    }
}

void TutorialSystem::TutorialCheck() {
    if (player == nullptr || game == nullptr) {
        return;
    }
    // Steps 1 to 4 each wait while this counter is one less than the step. A save with step 1 and
    // counter 3 passes through 2 and 3 on successive frames, sending their events, and stops at
    // step 4.
    const int counter = player->openObjectNumber;
    switch (player->tutorial) {
        case 0:
            StepStartPack();
            break;
        case 1: {
            CashboxComponent* desk = FirstWithOpening<CashboxComponent>(GetEngine(), 0);
            StepUnlock(desk != nullptr && counter == 0 ? desk->UnlockPoint() : nullptr, 1);
            break;
        }
        case 2: {
            TableComponent* table = FirstWithOpening<TableComponent>(GetEngine(), 1);
            StepUnlock(table != nullptr && counter == 1 ? table->UnlockPoint() : nullptr, 2);
            break;
        }
        case 3: {
            PlaceComponent* source = FirstWithOpening<PlaceComponent>(GetEngine(), 2);
            StepUnlock(source != nullptr && counter == 2 ? source->UnlockPoint() : nullptr, 3);
            break;
        }
        case 4: {
            PlaceComponent* source = FirstWithOpening<PlaceComponent>(GetEngine(), 3);
            StepUnlock(source != nullptr && counter == 3 ? source->UnlockPoint() : nullptr, 4);
            break;
        }
        case 5:
            StepMaterials();
            break;
        case 6:
            StepLocation();
            break;
        default:
            break;
    }
}

void TutorialSystem::StepStartPack() {
    SetHeights(1.0f, 3.0f);
    host::Node* character = game->player.Get();
    host::Node* nearest = nullptr;
    float best = kNoPointerDistance;
    for (StartPackComponent* pack : StartPackComponent::Hashset(GetEngine()).Snapshot()) {
        host::Node& node = pack->GetNode();
        const float distance =
            character != nullptr ? glm::distance(node.Position(), character->Position()) : 0;
        if (distance < best) {
            best = distance;
            nearest = &node;
        }
    }
    target = nearest != nullptr ? nearest->Ref() : host::NodeRef();
    // StartPackSystem destroys a pack once it is empty, which is how taking the last item ends
    // this step.
    if (nearest == nullptr) {
        SaveTutorial(1);
    }
}

void TutorialSystem::StepUnlock(host::Node* unlock, int step) {
    SetHeights(1.5f, 2.5f);
    // Emptied along with the step's end, so OnUpdate removes the arrow in the same frame, before
    // the next step picks its own target.
    target = unlock != nullptr ? unlock->Ref() : host::NodeRef();
    if (unlock == nullptr) {
        SaveTutorial(step + 1);
    }
}

// A small state machine: take (0), feed (1), craft (2), sell (3), collect (4), cash in (5). The
// sub-steps follow what the hands and the desk hold instead of a fixed order: 1 can fall back to
// 0, and 0 or 1 can go straight to 3 when only jewelry is carried.
void TutorialSystem::StepMaterials() {
    const auto set = [this](host::Node* node) {
        target = node != nullptr ? node->Ref() : host::NodeRef();
    };
    switch (tutorial) {
        case 0: {  // take material
            SetHeights(0.25f, 2.25f);
            // The hands empty at the conveyor while the belt still carries the materials, so
            // the table is asked again every frame: once it is ready the player goes to craft.
            if (host::Node* ready = ProductionCheck()) {
                SetHeights(1.0f, 3.0f);
                set(ready);
                tutorial = 2;
                break;
            }
            // A target once chosen is kept, so the arrow does not move between sources while the
            // player walks; only an empty one is looked up.
            if (!target) {
                set(MaterialCheck());
            }
            if (CarriesOnlyJewelry()) {
                tutorial = 3;
                StepSell();
            } else if (IsCarrying()) {
                tutorial = 1;
            }
            break;
        }
        case 1: {  // feed the conveyor
            SetHeights(0.25f, 2.25f);
            // Jewelry has no place on a conveyor: a ring in the hands is for a customer.
            if (CarriesOnlyJewelry()) {
                tutorial = 3;
                StepSell();
                break;
            }
            TableComponent* table = FirstWithOpening<TableComponent>(GetEngine(), 1);
            set(table != nullptr && IsCarrying() ? table->TriggerConveyorPoint() : nullptr);
            if (target) {
                break;
            }
            SetHeights(1.0f, 3.0f);
            set(ProductionCheck());
            // With empty hands and only one of two slots filled, ProductionCheck gives null, so
            // the round returns to 0 for the other material.
            tutorial = target ? 2 : 0;
            break;
        }
        case 2:  // craft
            SetHeights(0.25f, 2.25f);
            set(JewelryCheck());
            if (target) {
                tutorial = 3;
                break;
            }
            SetHeights(1.0f, 3.0f);
            set(ProductionCheck());
            break;
        case 3:
            StepSell();
            break;
        case 4:  // collect
            SetHeights(1.0f, 3.0f);
            set(MoneyCheck());
            // Money on the desk comes before the customer, and finding it moves on to cashing in.
            // Until then the arrow stays at the desk while the hands still hold what its front
            // customer wants.
            if (target) {
                tutorial = 5;
                break;
            }
            SetHeights(0.25f, 2.25f);
            set(CustomerCheck());
            break;
        case 5:  // cash in
            SetHeights(1.0f, 3.0f);
            // A balance of 1 is enough and is checked before the pile, so the step ends even with
            // money still lying at the desk.
            if (Balance() >= 1) {
                target = host::NodeRef();
                PointerDestroy();
                SaveTutorial(6);
                break;
            }
            set(MoneyCheck());
            break;
        default:
            break;
    }
}

void TutorialSystem::StepSell() {
    SetHeights(0.25f, 2.25f);
    // CustomerCheck needs something in the hands and JewelryCheck needs them empty, so at most one
    // of them answers. When the hands hold nothing the front customer wants, neither does and no
    // arrow shows.
    host::Node* desk = CustomerCheck();
    if (desk != nullptr) {
        target = desk->Ref();
        tutorial = 4;
        return;
    }
    host::Node* pile = JewelryCheck();
    target = pile != nullptr ? pile->Ref() : host::NodeRef();
}

void TutorialSystem::StepLocation() {
    SetHeights(1.5f, 2.5f);
    // Emptied first, so each early return leaves the player without an arrow; the zone is set only
    // at the end.
    target = host::NodeRef();
    if (player->openObjectNumber != 11) {
        return;
    }
    UnlockLocationComponent* location = FirstWithOpening<UnlockLocationComponent>(GetEngine(), 11);
    if (location == nullptr) {
        return;
    }
    const std::string& name = location->GetNode().Name();
    for (const Ravlo::BuildingData& building : player->buildings) {
        // An opened location is known by a building saved under its node's name, so the names must
        // match for the tutorial to finish.
        if (building.Name == name) {
            SaveTutorial(7);
            return;
        }
    }
    if (host::Node* zone = location->UnlockPoint()) {
        target = zone->Ref();
    }
}

host::Node* TutorialSystem::MaterialCheck() const {
    if (IsCarrying()) {
        return nullptr;
    }
    for (TableComponent* table : TableComponent::Hashset(GetEngine()).Snapshot()) {
        if (table->GetOpeningNumber() != 1) {
            continue;
        }
        for (const TableItemData& slot : table->ItemList()) {
            // A slot whose material rides the belt is being filled: sending the player back
            // for more would lead away from the table just as it gets ready.
            if (!slot.Item.empty() || OnTheWay(*table, slot)) {
                continue;
            }
            for (PlaceComponent* source : PlaceComponent::Hashset(GetEngine()).Snapshot()) {
                if (source->GetStatus() && source->GetItemType() == slot.ProcessedType) {
                    return source->TriggerPoint();
                }
            }
        }
    }
    return nullptr;
}

host::Node* TutorialSystem::ProductionCheck() const {
    if (IsCarrying()) {
        return nullptr;
    }
    TableComponent* table = FirstWithOpening<TableComponent>(GetEngine(), 1);
    if (table == nullptr) {
        return nullptr;
    }
    for (const TableItemData& slot : table->ItemList()) {
        if (slot.Item.empty()) {
            return nullptr;
        }
    }
    return table->ProductionPoint();
}

host::Node* TutorialSystem::JewelryCheck() const {
    if (IsCarrying()) {
        return nullptr;
    }
    for (TableComponent* table : TableComponent::Hashset(GetEngine()).Snapshot()) {
        if (table->GetOpeningNumber() == 1 && table->GetJewelryCount() > 0) {
            return table->TriggerJewelryPoint();
        }
    }
    return nullptr;
}

host::Node* TutorialSystem::CustomerCheck() const {
    if (!IsCarrying()) {
        return nullptr;
    }
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        if (desk->GetOpeningNumber() != 0 || desk->PeopleList().empty()) {
            continue;
        }
        // Only the first customer in the line counts, and one matching item in the hands is
        // enough.
        const auto& front = desk->PeopleList().front();
        for (const auto& carried : game->itemList) {
            const ItemComponent* item = carried.Get();
            if (front != nullptr && item != nullptr && item->GetItemType() == front->ItemType) {
                return desk->TriggerPoint();
            }
        }
    }
    return nullptr;
}

host::Node* TutorialSystem::MoneyCheck() {
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        if (desk->GetOpeningNumber() == 0 && desk->GetMoneyCount() > 0) {
            // Runs after the caller's own SetHeights, so for a pile of money the range 1 to 2
            // stands.
            SetHeights(1.0f, 2.0f);
            return desk->MoneyPoint();
        }
    }
    return nullptr;
}

bool TutorialSystem::IsCarrying() const {
    return !game->itemList.Empty();
}

bool TutorialSystem::CarriesOnlyJewelry() const {
    // Empty hands are not jewelry: without this the loop below would pass and start the sale with
    // nothing to sell.
    if (game->itemList.Empty()) {
        return false;
    }
    for (const auto& carried : game->itemList) {
        const ItemComponent* item = carried.Get();
        if (item == nullptr || !IsJewelry(item->GetItemType())) {
            return false;
        }
    }
    return true;
}

bool TutorialSystem::IsJewelry(ItemType type) const {
    for (const TableComponent* table : TableComponent::Hashset(GetEngine()).Snapshot()) {
        // Whatever any table has as its own type counts as jewelry, not just the tutorial table's.
        if (table->GetTableType() == type) {
            return true;
        }
    }
    return false;
}

bool TutorialSystem::OnTheWay(const TableComponent& table, const TableItemData& slot) const {
    if (!slot.ConveyorItem.empty()) {
        return true;
    }
    for (const ConveyorComponent* conveyor : ConveyorComponent::Hashset(GetEngine()).Snapshot()) {
        const ItemComponent* riding = conveyor->ItemProduction();
        // The riding item may carry either of the slot's types: ProcessedType, which MaterialCheck
        // also seeks at the sources, or Type. The slot counts as being filled under either one.
        if (conveyor->TableComponent() == &table && riding != nullptr &&
            (riding->GetItemType() == slot.ProcessedType || riding->GetItemType() == slot.Type)) {
            return true;
        }
    }
    return false;
}

int TutorialSystem::Balance() const {
    return MoneyPlace::Balance(player.get());
}

bool TutorialSystem::OnScreen(const host::Node& node) const {
    const host::Camera* camera = game->camera.Get();
    if (camera == nullptr) {
        return false;
    }
    const std::optional<glm::vec2> point = camera->WorldToScreenPoint(node.Position());
    // The edges count as inside; a point behind the camera does not. With rect {0, 40, 1080, 2160}
    // a y of 2200 is in and 2201 is out.
    return point && point->x >= rect.x && point->x <= rect.x + rect.z && point->y >= rect.y &&
           point->y <= rect.y + rect.w;
}

void TutorialSystem::PointerPlace(host::Node& node) {
    host::Engine& engine = GetEngine();
    if (!OnScreen(node)) {
        // An arrow of the wrong kind goes first; PointerDestroy empties `pointer`, so the floor
        // arrow can be made in this same call.
        if (pointer && !isHorizontal) {
            PointerDestroy();
        }
        if (!pointer) {
            host::Node* character = game->player.Get();
            if (character == nullptr || !pointerHorizontal) {
                return;
            }
            const host::Instantiated made = engine.TryInstantiate(pointerHorizontal, character);
            if (!made) {
                return;
            }
            pointer = made->Ref();
            isHorizontal = true;
        }
        const glm::vec3 at = node.Position();
        // Turned on each call, as character and target may both move. Aiming at height 0 leaves
        // the target's own height out.
        pointer->LookAt({at.x, 0, at.z});
        return;
    }
    if (pointer && isHorizontal) {
        PointerDestroy();
    }
    // An arrow that already bobs is left alone, even if the target has changed: PointerTweening
    // moves it over at the start of its next cycle.
    if (pointer || !pointerVertical) {
        return;
    }
    const host::Instantiated made =
        engine.TryInstantiate(pointerVertical, node.Position(), glm::quat(1, 0, 0, 0));
    if (!made) {
        return;
    }
    pointer = made->Ref();
    PointerTweening();
}

void TutorialSystem::PointerDestroy() {
    if (host::Node* node = pointer.Get()) {
        GetEngine().Destroy(*node);
    }
    pointer = host::NodeRef();
    isHorizontal = false;
}

void TutorialSystem::PointerTweening() {
    host::Node* arrow = pointer.Get();
    if (arrow == nullptr || isHorizontal) {
        return;
    }
    if (const host::Node* node = target.Get()) {
        const glm::vec3 at = node->Position();
        // Takes the target's x and z but keeps the arrow's height, so the bob goes on without a
        // jump.
        arrow->SetPosition({at.x, arrow->Position().y, at.z});
    }
    host::TweenEngine& tweens = GetEngine().Tweens();
    auto sequence = tweens.Sequence(*arrow);
    sequence->Append(tweens.LocalMoveY(*arrow, tweeningVertical.y, riseTime))
        .Join(tweens.Scale(*arrow, 1.0f, scaleTime))
        .Append(tweens.LocalMoveY(*arrow, tweeningVertical.x, riseTime))
        .Join(tweens.Scale(*arrow, kSquash, scaleTime));
    const host::NodeRef bobbing = arrow->Ref();
    // Each cycle starts the next on completion, so heights and target changed in between are read
    // afresh.
    sequence->OnComplete([self = host::ComponentRef<TutorialSystem>(this), bobbing] {
        TutorialSystem* system = self.Get();
        host::Node* node = bobbing.Get();
        // An arrow destroyed or replaced since then ends its loop here; otherwise its last cycle
        // would start a second bob on the new arrow.
        if (system == nullptr || node == nullptr || system->pointer.Get() != node) {
            return;
        }
        system->GetEngine().Tweens().Kill(*node);
        system->PointerTweening();
    });
}

void TutorialSystem::AddReportSection() {
    GetEngine().SetReportSection("tutorial", [self = host::ComponentRef<TutorialSystem>(this)] {
        nlohmann::ordered_json section = nlohmann::ordered_json::object();
        const TutorialSystem* system = self.Get();
        if (system == nullptr || system->player == nullptr) {
            return section;
        }
        section["step"] = system->player->tutorial;
        // It means something only while the step is 5, the one StepMaterials handles.
        section["subStep"] = system->tutorial;
        const host::Node* node = system->target.Get();
        section["target"] = node != nullptr ? nlohmann::ordered_json(node->Path()) : nullptr;
        return section;
    });
}

LAPIDARY_REGISTER_COMPONENT(TutorialSystem, "TutorialSystem")
