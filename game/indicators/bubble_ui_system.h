#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "game/world/bubble_ui_update_signal.h"
#include "host/signals/signal_subscription.h"

#include "framework/systems/game_system_with_screen.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/indicators/bubble_ui_data.h"
#include "game/indicators/bubble_ui_screen.h"
#include "game/indicators/indicator_list.h"
#include "game/sales/people_queue_check_signal.h"
#include "game/world/bubble_ui_transfer_data.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "host/ui/ui_rect.h"

namespace host {
class Camera;
}

// Keeps at most one bubble per target and kind: creates, rewrites and removes them on
// requests by fixed per-kind rules, and moves them every frame to their target's screen point.
// Bubbles are shown only while their target is near the player, are kept inside the screen
// while their target is on it, and a queue's wishes shrink behind its front customer.
class BubbleUISystem : public Ravlo::GameSystemWithScreen<Ravlo::BubbleUIScreen>,
                       public Ravlo::IIniting,
                       public Ravlo::IUpdating {
public:
    void OnInit() override;
    void OnUpdate() override;

    void BubbleUpdateInformation(const BubbleUITransferData& data);
    // The new bubble (also left in bubbleData), or null when it could not be made.
    std::shared_ptr<BubbleUIData> BubbleCreate(const host::TemplateRef& prefab, BubbleUIType type,
                                               host::Node& target);
    void BubbleDestroy(const std::shared_ptr<BubbleUIData>& bubble);

    const std::vector<std::shared_ptr<BubbleUIData>>& Bubbles() const { return bubbles.Entries(); }
    const std::string& NewValue() const { return newValue; }

    static void Describe(host::Fields<BubbleUISystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &BubbleUISystem::visibility);
        fields.Add("playerDistance", &BubbleUISystem::playerDistance);
        fields.Add("speedPosition", &BubbleUISystem::speedPosition);
        fields.Add("adjustPosition", &BubbleUISystem::adjustPosition);
        fields.Add("bubblePrefab", &BubbleUISystem::bubblePrefab);
        fields.Add("screenMargin", &BubbleUISystem::screenMargin);
        fields.Add("queueScale", &BubbleUISystem::queueScale);
        fields.Add("stackLift", &BubbleUISystem::stackLift);
        fields.Add("minViewScale", &BubbleUISystem::minViewScale);
    }

    // How much smaller the world shows through the camera's fixed view (a developer's
    // overview high above the halls) than through the camera's own, within [least, 1]; 1
    // without a fixed view.
    static float ViewScale(const host::Camera* camera, float least);

    // Where a bubble's pivot goes for its target's screen point: moved by the bubble's own
    // offset, then, while that is on the screen or no more than `reach` off it, kept whole
    // inside the screen's margins.
    static glm::vec2 Placement(glm::vec2 point, glm::vec2 offset, glm::vec2 extent, glm::vec2 pivot,
                               glm::vec4 margin, glm::vec2 screenSize, glm::vec2 reach);

    InspectorType visibility = InspectorType::User;
    float playerDistance = 10;  // world units
    float speedPosition = 18;   // share of the way per second
    glm::vec3 adjustPosition{0};
    std::vector<host::TemplateRef> bubblePrefab;  // indexed by BubbleUIType
    glm::vec4 screenMargin{8, 8, 8, 8};           // pixels: left, top, right, bottom
    float queueScale = 1;                         // wishes behind the front customer
    float stackLift = 0.35f;    // metres between the stack's top item and its full bubble
    float minViewScale = 0.5f;  // the least a far view shrinks bubbles to

private:
    void PlayerBubble(host::Node& target);
    void PeopleBubble(const BubbleUITransferData& data, host::Node& target);
    void UnlockBubble(const BubbleUITransferData& data, host::Node& target);
    void UpgradeBubble(host::Node& target);
    void UnlockAssistantBubble(const BubbleUITransferData& data, host::Node& target);
    bool IsStackFull() const;
    void SetText(const std::string& text);
    void SetIcon(ItemType type);
    // Shown only near the player, and only where the target has a screen point.
    void ShowNear(host::Node& node, glm::vec3 world, bool onScreen) const;
    void LiftOverStack();
    std::shared_ptr<BubbleUIData> Find(const host::Node& target, BubbleUIType type) const;
    const host::TemplateRef& PrefabOf(BubbleUIType type) const;
    bool CheckPrefabs();
    // `strip` is the money counter's and the gear's layout, taken at the pass's first placing:
    // placing bubbles moves neither.
    glm::vec2 Place(const BubbleUIData& bubble, const host::UiRect& rect, glm::vec2 extent,
                    glm::vec2 point, glm::vec2 screenSize,
                    std::optional<std::vector<host::UiRect::Rect>>& strip) const;
    void SetUnlockIcon(host::Node& target);
    // The front customer of every queue gets the full-size wish, the others queueScale. Run
    // when wishes come and go and when a queue moves up, not every frame.
    void RankWishes();
    void QueueMoved(bool);
    void ApplyScale(BubbleUIData& bubble) const;

    IndicatorList<BubbleUIData> bubbles;
    std::string newValue;
    float viewScale = 1;  // the view's scale the bubbles wear now
    std::shared_ptr<BubbleUIData> bubbleData;
    host::SignalSubscription<BubbleUIUpdateSignal> subscription;
    host::SignalSubscription<PeopleQueueCheckSignal> queueSubscription;
};
