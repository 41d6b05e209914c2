#include "game/indicators/bubble_ui_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/ui/hud_area.h"
#include "game/indicators/bubble_icon_component.h"
#include "game/sales/cashbox_component.h"
#include "game/world/bubble_ui_update_signal.h"
#include "game/world/fit_to_text.h"
#include "game/world/item_component.h"
#include "host/app/engine.h"
#include "host/scene/load_error.h"
#include "host/scene/node.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"
#include "host/view/view_module.h"

namespace {

// Must match the number of BubbleUIType values, since each value is used as an index into
// bubblePrefab.
constexpr std::size_t kBubbleKinds = 5;

// How far the floor seen at the middle of the screen spans: the distance to it along the view
// times the view's half-height slope; 0 for a view that does not look down at it.
float FloorReach(glm::vec3 position, glm::vec3 forward, float fieldOfView) {
    // A view that is level, looks up, or sits at or under height 0 never meets the floor ahead of
    // it, and a forward.y near zero would blow up the division below.
    if (forward.y > -1e-3f || position.y <= 0) {
        return 0;
    }
    // The floor is taken to be at height 0. From height 10 with forward.y -0.5 the distance is 20,
    // and a 60 degree field of view gives 20 * tan(30) = about 11.5.
    return position.y / -forward.y * std::tan(glm::radians(fieldOfView) * 0.5f);
}

}  // namespace

// The templates are checked before subscribing, so with a bad list neither signal reaches this
// system.
void BubbleUISystem::OnInit() {
    if (!CheckPrefabs()) {
        return;
    }
    subscription.Subscribe(GetEngine().Signals(), *this, &BubbleUISystem::BubbleUpdateInformation);
    queueSubscription.Subscribe(GetEngine().Signals(), *this, &BubbleUISystem::QueueMoved);
}

// Stops at the first problem and reports it with the node's path. Entries past the needed count
// are accepted and not looked at.
bool BubbleUISystem::CheckPrefabs() {
    const std::string where = GetNode().Path() + ": BubbleUISystem: field 'bubblePrefab'";
    if (bubblePrefab.size() < kBubbleKinds) {
        GetEngine().Fail(where + " needs one template per bubble kind (" +
                         std::to_string(kBubbleKinds) + "), the scene gives " +
                         std::to_string(bubblePrefab.size()));
        return false;
    }
    for (std::size_t i = 0; i < kBubbleKinds; ++i) {
        if (!bubblePrefab[i]) {
            GetEngine().Fail(where + "[" + std::to_string(i) + "] names no template");
            return false;
        }
    }
    return true;
}

void BubbleUISystem::BubbleUpdateInformation(const BubbleUITransferData& data) {
    host::Node* target = data.TargetPoint.Get();
    // A bubble for a node that is already gone would only be removed again next frame.
    if (IndicatorFollow::IsGone(data.TargetPoint)) {
        return;
    }
    // Null here means there is no such bubble yet, and every handler below branches on that. It
    // has to be set before the switch, or a handler would act on the bubble of the previous
    // request.
    bubbleData = Find(*target, data.Type);
    switch (data.Type) {
        case BubbleUIType::Player:
            PlayerBubble(*target);
            break;
        case BubbleUIType::People:
            PeopleBubble(data, *target);
            break;
        case BubbleUIType::Unlock:
            UnlockBubble(data, *target);
            break;
        case BubbleUIType::Upgrade:
            UpgradeBubble(*target);
            break;
        case BubbleUIType::UnlockAssistant:
            UnlockAssistantBubble(data, *target);
            break;
    }
}

// The request is only a prompt to look again: the stack itself decides. With a capacity of 5, a
// request at 5 items creates the bubble and one at 4 removes it.
void BubbleUISystem::PlayerBubble(host::Node& target) {
    if (bubbleData == nullptr) {
        if (!IsStackFull()) {
            return;
        }
        if (BubbleCreate(PrefabOf(BubbleUIType::Player), BubbleUIType::Player, target)) {
            SetText("MAX");
        }
        return;
    }
    SetText("MAX");
    if (!IsStackFull()) {
        BubbleDestroy(bubbleData);
    }
}

void BubbleUISystem::PeopleBubble(const BubbleUITransferData& data, host::Node& target) {
    if (bubbleData != nullptr) {
        // A second request for the same customer removes the bubble, whatever its kind.
        BubbleDestroy(bubbleData);
        // Ranked after the removal, so that the wish just dropped is no longer found and the next
        // one in the queue can take the full size.
        RankWishes();
        return;
    }
    if (BubbleCreate(PrefabOf(BubbleUIType::People), BubbleUIType::People, target)) {
        SetIcon(data.ItemType);
        RankWishes();
    }
}

// Amount drives the whole life of the bubble: 50 creates it showing "50", 20 rewrites it, and 0 or
// less removes it. A first request at 0 or less creates nothing.
void BubbleUISystem::UnlockBubble(const BubbleUITransferData& data, host::Node& target) {
    if (bubbleData == nullptr) {
        if (data.Amount <= 0) {
            return;
        }
        if (BubbleCreate(PrefabOf(BubbleUIType::Unlock), BubbleUIType::Unlock, target)) {
            SetUnlockIcon(target);
            SetText(std::to_string(data.Amount));
        }
        return;
    }
    SetText(std::to_string(data.Amount));
    if (data.Amount <= 0) {
        BubbleDestroy(bubbleData);
    }
}

// Requests can only create this kind; a repeated one changes nothing. It goes when its target
// does, in the frame's walk.
void BubbleUISystem::UpgradeBubble(host::Node& target) {
    if (bubbleData == nullptr) {
        BubbleCreate(PrefabOf(BubbleUIType::Upgrade), BubbleUIType::Upgrade, target);
    }
}

// Amount acts as a switch here: 1 creates, 0 removes, and other values leave things as they are.
void BubbleUISystem::UnlockAssistantBubble(const BubbleUITransferData& data, host::Node& target) {
    if (bubbleData == nullptr) {
        if (data.Amount == 1) {
            BubbleCreate(PrefabOf(BubbleUIType::UnlockAssistant), BubbleUIType::UnlockAssistant,
                         target);
        }
        return;
    }
    if (data.Amount == 0) {
        BubbleDestroy(bubbleData);
    }
}

// Needs a screen to hang the node in and a usable template; otherwise it returns null and
// bubbleData keeps its former value. The caller fills in text and icon afterwards.
std::shared_ptr<BubbleUIData> BubbleUISystem::BubbleCreate(const host::TemplateRef& prefab,
                                                           BubbleUIType type, host::Node& target) {
    Ravlo::BubbleUIScreen* owner = screen.Get();
    auto bubble =
        bubbles.Spawn(GetEngine(), prefab, owner != nullptr ? owner->Screen() : nullptr, target);
    if (bubble == nullptr) {
        return nullptr;
    }
    bubble->Type = type;
    bubble->Component = bubble->Transform->GetComponent<BubbleUIComponent>();
    // OnUpdate rescales bubbles only when the view's scale changes, so one born under an already
    // scaled view must take that scale here. At scale 1 the node keeps the scale its template gave
    // it.
    if (viewScale != 1) {
        ApplyScale(*bubble);
    }
    // SetText, SetIcon and SetUnlockIcon take no bubble argument, so the new one must be current
    // before they are called.
    bubbleData = bubble;
    return bubble;
}

void BubbleUISystem::BubbleDestroy(const std::shared_ptr<BubbleUIData>& bubble) {
    bubbles.Destroy(GetEngine(), bubble);
}

void BubbleUISystem::OnUpdate() {
    const float scale = ViewScale(GetEngine().Views().MainCamera(), minViewScale);
    if (scale != viewScale) {
        viewScale = scale;
        for (const std::shared_ptr<BubbleUIData>& bubble : bubbles.Entries()) {
            ApplyScale(*bubble);
        }
    }
    LiftOverStack();
    std::optional<std::vector<host::UiRect::Rect>> strip;
    bubbles.Follow(
        GetEngine(), speedPosition, adjustPosition,
        [this, &strip](const std::shared_ptr<BubbleUIData>& bubble, const host::UiRect& rect,
                       glm::vec2 extent, glm::vec2 point, glm::vec2 screenSize) {
            return Place(*bubble, rect, extent, point, screenSize, strip);
        },
        [this](const std::shared_ptr<BubbleUIData>& /*bubble*/, host::Node& node, glm::vec3 world,
               const std::optional<glm::vec2>& point) {
            ShowNear(node, world, point.has_value());
        });
}

void BubbleUISystem::LiftOverStack() {
    // The top of the carried stack, where a full stack's bubble belongs: over the hands it
    // would hide the head, and a tall stack would hide it.
    float top = 0;
    const host::Node* base = nullptr;
    if (game != nullptr) {
        if (const ItemComponent* item = game->itemList.Top()) {
            base = &item->GetNode();
        }
    }
    for (const std::shared_ptr<BubbleUIData>& bubble : bubbles.Entries()) {
        const host::Node* target = bubble->Target.Get();
        if (bubble->Type != BubbleUIType::Player || target == nullptr) {
            continue;
        }
        top = base != nullptr ? std::max(0.0f, base->Position().y - target->Position().y) : 0;
        bubble->Lift = glm::vec3(0, top + stackLift, 0);
    }
}

// A target exactly playerDistance away still counts as near. Hiding only switches the node off:
// the bubble stays in the list and goes on following its target.
void BubbleUISystem::ShowNear(host::Node& node, glm::vec3 world, bool onScreen) const {
    const host::Node* playerNode = game != nullptr ? game->player.Get() : nullptr;
    // Without a player there is nothing to be near to; the bubble stays in view.
    const bool near =
        playerNode == nullptr || glm::distance(world, playerNode->Position()) <= playerDistance;
    // Behind the camera a target has no screen point to show the bubble at.
    const bool shown = near && onScreen;
    // Switches the node only on a real change, not every frame.
    if (node.ActiveSelf() != shown) {
        node.SetActive(shown);
    }
}

// Works on each axis by itself. With a screen 1000 wide, a bubble 100 wide, pivot 0.5 and margins
// of 8, the pivot is held within 58 to 942. Given a reach of 100, a point at -60 is pulled in to
// 58, while one at -150 is returned unchanged.
glm::vec2 BubbleUISystem::Placement(glm::vec2 point, glm::vec2 offset, glm::vec2 extent,
                                    glm::vec2 pivot, glm::vec4 margin, glm::vec2 screenSize,
                                    glm::vec2 reach) {
    const glm::vec2 placed = point + offset;
    const bool near = placed.x >= -reach.x && placed.y >= -reach.y &&
                      placed.x <= screenSize.x + reach.x && placed.y <= screenSize.y + reach.y;
    // A target well off the screen takes its bubble with it; pinned to the edge, the bubble
    // would point at nothing the player can see.
    if (!near) {
        return placed;
    }
    // The pivot splits the bubble: pivot * extent lies before it and the rest after it, so each
    // bound leaves room for the part on its own side.
    const glm::vec2 low = glm::vec2(margin.x, margin.y) + pivot * extent;
    const glm::vec2 high =
        screenSize - glm::vec2(margin.z, margin.w) - (glm::vec2(1) - pivot) * extent;
    // A screen too small for the bubble centres it rather than flipping the bounds.
    return glm::vec2(low.x <= high.x ? std::clamp(placed.x, low.x, high.x) : screenSize.x / 2,
                     low.y <= high.y ? std::clamp(placed.y, low.y, high.y) : screenSize.y / 2);
}

glm::vec2 BubbleUISystem::Place(const BubbleUIData& bubble, const host::UiRect& rect,
                                glm::vec2 extent, glm::vec2 point, glm::vec2 screenSize,
                                std::optional<std::vector<host::UiRect::Rect>>& strip) const {
    const BubbleUIComponent* component = bubble.Component.Get();
    // The offset is drawn at the bubble's own scale (the canvas's, the queue's, the view's), so
    // a wish keeps its place beside the head on a small screen as on a large one.
    const glm::vec2 scale = extent / glm::max(rect.size, glm::vec2(1));
    const glm::vec2 offset = component != nullptr ? component->screenOffset * scale : glm::vec2(0);
    // Kept whole inside the safe area while any of it would show (a target just past the edge
    // still has its bubble), and off the money counter and the gear.
    const glm::vec4 margin = Ravlo::HudArea::SafeMargin(GetEngine().Screen(), screenMargin);
    const glm::vec2 at = Placement(point, offset, extent, rect.pivot, margin, screenSize, extent);
    if (!strip) {
        strip = Ravlo::HudArea::Strip(GetEngine(), screenSize);
    }
    return Ravlo::HudArea::PushBelow(*strip, at, extent, rect.pivot);
}

void BubbleUISystem::SetUnlockIcon(host::Node& target) {
    BubbleUIComponent* component = bubbleData != nullptr ? bubbleData->Component.Get() : nullptr;
    if (component == nullptr) {
        return;
    }
    // The icon is looked up from the target through its parents, so one component can serve the
    // nodes below it.
    const auto* icon = target.GetComponentInParent<BubbleIconComponent>();
    const std::string sprite = icon != nullptr ? icon->sprite : std::string();
    // The padlock is a node of its own, not a picture for the image. That is why the image is
    // switched off below when the target is locked, just as when it names no sprite.
    const bool locked = sprite == BubbleIconComponent::padlock;
    if (host::Node* padlock = component->Padlock()) {
        padlock->SetActive(locked);
    }
    host::UiImage* image =
        component->Images().empty() ? nullptr : component->Images().front().Get();
    if (image == nullptr) {
        return;
    }
    if (sprite.empty() || locked) {
        image->SetEnabled(false);
        return;
    }
    image->sprite = sprite;
    image->SetEnabled(true);
}

void BubbleUISystem::QueueMoved(bool) {
    RankWishes();
}

void BubbleUISystem::RankWishes() {
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        bool front = true;
        for (const auto& person : desk->PeopleList()) {
            const CharacterComponent* character = person->Component.Get();
            if (character == nullptr) {
                continue;
            }
            const auto wish = Find(character->WishNode(), BubbleUIType::People);
            if (wish == nullptr) {
                continue;
            }
            wish->Scale = front ? 1.0f : queueScale;
            ApplyScale(*wish);
            front = false;
        }
    }
}

// The two scales multiply: a wish at 0.8 under a view scale of 0.5 is drawn at 0.4. The rest is
// cleared because a new size changes the bounds that keep the bubble on the screen.
void BubbleUISystem::ApplyScale(BubbleUIData& bubble) const {
    if (host::Node* node = bubble.Transform.Get()) {
        node->SetLocalScale(glm::vec3(bubble.Scale * viewScale));
        bubble.Rest.settled = false;
    }
}

float BubbleUISystem::ViewScale(const host::Camera* camera, float least) {
    if (camera == nullptr || !camera->viewOverride) {
        return 1;
    }
    const host::Node& own = camera->GetNode();
    const float ownReach = FloorReach(own.Position(), own.Forward(), camera->fieldOfView);
    const host::CameraView& view = *camera->viewOverride;
    const float viewReach =
        FloorReach(view.position, view.rotation * glm::vec3(0, 0, 1), view.fovYDegrees);
    if (ownReach <= 0 || viewReach <= 0) {
        return 1;
    }
    // A view that spans twice as much floor gives 0.5, and a closer one is held at 1. Capping
    // least at 1 keeps the lower bound from passing the upper, which std::clamp does not allow.
    return std::clamp(ownReach / viewReach, std::min(least, 1.0f), 1.0f);
}

bool BubbleUISystem::IsStackFull() const {
    return game != nullptr && game->itemList.Count() >= game->playerCapacity;
}

void BubbleUISystem::SetText(const std::string& text) {
    // Stored even when there is no label to show it, so NewValue() returns the last text asked
    // for.
    newValue = text;
    BubbleUIComponent* component = bubbleData != nullptr ? bubbleData->Component.Get() : nullptr;
    if (component == nullptr || component->Texts().empty()) {
        return;
    }
    if (host::UiLabel* label = component->Texts().front().Get()) {
        label->text = newValue;
        FitToText::Refit(*label);
        bubbleData->Rest.settled = false;  // a new width may move it off the screen's edge
    }
}

void BubbleUISystem::SetIcon(ItemType type) {
    BubbleUIComponent* component = bubbleData != nullptr ? bubbleData->Component.Get() : nullptr;
    if (component == nullptr || component->Images().empty()) {
        return;
    }
    host::UiImage* image = component->Images().front().Get();
    if (image == nullptr) {
        return;
    }
    if (game != nullptr) {
        // The first entry of the wanted type wins.
        for (const ItemLoadingData& entry : game->itemData) {
            if (entry.Type == type) {
                image->sprite = entry.Icon;
                image->SetEnabled(true);
                return;
            }
        }
    }
    // A kind without an entry (ItemType::None among them) has no icon: the round bubble
    // shows empty rather than the template's placeholder picture.
    image->SetEnabled(false);
}

// Targets are compared by address, so a bubble whose own target is gone matches nothing.
std::shared_ptr<BubbleUIData> BubbleUISystem::Find(const host::Node& target,
                                                   BubbleUIType type) const {
    return bubbles.Find([&target, type](const BubbleUIData& bubble) {
        return bubble.Type == type && bubble.Target.Get() == &target;
    });
}

const host::TemplateRef& BubbleUISystem::PrefabOf(BubbleUIType type) const {
    // Gives the function something lasting to return by reference for an index outside the list;
    // an empty template makes the spawn return null.
    static const host::TemplateRef none;
    const auto index = static_cast<std::size_t>(type);
    return index < bubblePrefab.size() ? bubblePrefab[index] : none;
}

LAPIDARY_REGISTER_COMPONENT(BubbleUISystem, "BubbleUISystem")
