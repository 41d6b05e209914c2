#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>
#include "host/signals/signal_subscription.h"
#include "indicators/bubble_ui_update_signal.h"

#include "framework/systems/game_system_with_screen.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "framework/ui/bubble_ui_screen.h"
#include "indicators/bubble_ui_data.h"
#include "indicators/bubble_ui_transfer_data.h"
#include "indicators/indicator_list.h"
#include "world/editor_visibility.h"

// Keeps at most one bubble per target and kind: creates, rewrites and removes them on
// requests by fixed per-kind rules, and moves them every frame to their target's screen point.
// Bubbles are shown only while their target is near the player.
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
    }

    InspectorType visibility = InspectorType::User;
    float playerDistance = 10;  // world units
    float speedPosition = 18;   // share of the way per second
    glm::vec3 adjustPosition{0};
    std::vector<host::TemplateRef> bubblePrefab;  // indexed by BubbleUIType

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
    std::shared_ptr<BubbleUIData> Find(const host::Node& target, BubbleUIType type) const;
    const host::TemplateRef& PrefabOf(BubbleUIType type) const;
    bool CheckPrefabs();

    IndicatorList<BubbleUIData> bubbles;
    std::string newValue;
    std::shared_ptr<BubbleUIData> bubbleData;
    host::SignalSubscription<BubbleUIUpdateSignal> subscription;
};
