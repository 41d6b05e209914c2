#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>
#include "game/world/progress_ui_update_signal.h"
#include "host/signals/signal_subscription.h"

#include "framework/systems/game_system_with_screen.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/indicators/indicator_list.h"
#include "game/indicators/progress_ui_data.h"
#include "game/indicators/progress_ui_screen.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/progress_ui_transfer_data.h"

// Keeps at most one countdown indicator per target: a request starts or restarts it, a
// request with duration 0 removes it, and it removes itself when its time is up. Every frame
// it follows its target's screen point and shows the share of the countdown still to run.
class ProgressUISystem : public Ravlo::GameSystemWithScreen<Ravlo::ProgressUIScreen>,
                         public Ravlo::IIniting,
                         public Ravlo::IUpdating {
public:
    void OnInit() override;
    void OnUpdate() override;

    void ProgressUpdateInformation(const ProgressUITransferData& data);
    // The new indicator (also left in progressData), or null when it could not be made.
    std::shared_ptr<ProgressUIData> ProgressCreate(const host::TemplateRef& prefab,
                                                   host::Node& target, float start, float end);
    void ProgressDestroy(const std::shared_ptr<ProgressUIData>& progress);
    void FillAmountUpdate(const std::shared_ptr<ProgressUIData>& progress);

    const std::vector<std::shared_ptr<ProgressUIData>>& ProgressList() const {
        return progressList.Entries();
    }

    static void Describe(host::Fields<ProgressUISystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &ProgressUISystem::visibility);
        fields.Add("speedPosition", &ProgressUISystem::speedPosition);
        fields.Add("adjustPosition", &ProgressUISystem::adjustPosition);
        fields.Add("progressPrefab", &ProgressUISystem::progressPrefab);
    }

    InspectorType visibility = InspectorType::User;
    float speedPosition = 18;  // share of the way per second
    glm::vec3 adjustPosition{0};
    std::vector<host::TemplateRef> progressPrefab;  // element 0 is used

private:
    std::shared_ptr<ProgressUIData> Find(const host::Node& target) const;
    bool CheckPrefabs();

    IndicatorList<ProgressUIData> progressList;
    std::shared_ptr<ProgressUIData> progressData;
    host::SignalSubscription<ProgressUIUpdateSignal> subscription;
};
