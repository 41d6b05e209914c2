#include "game/indicators/progress_ui_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/ui/hud_area.h"
#include "game/indicators/bubble_ui_system.h"
#include "game/world/progress_ui_update_signal.h"
#include "host/app/engine.h"
#include "host/scene/load_error.h"
#include "host/scene/node.h"

namespace {

// Duration 0 removes an indicator. A negative or non-finite duration, or a start that is
// no time at all, could never run out (the fill would grow or stay NaN), so they remove too.
bool IsRemoving(const ProgressUITransferData& data) {
    return !(data.endTime > 0) || !std::isfinite(data.endTime) || !std::isfinite(data.startTime);
}

}  // namespace

void ProgressUISystem::OnInit() {
    if (!CheckPrefabs()) {
        return;
    }
    subscription.Subscribe(GetEngine().Signals(), *this,
                           &ProgressUISystem::ProgressUpdateInformation);
}

bool ProgressUISystem::CheckPrefabs() {
    if (progressPrefab.empty() || !progressPrefab.front()) {
        GetEngine().Fail(GetNode().Path() +
                         ": ProgressUISystem: field 'progressPrefab' needs a template at [0]");
        return false;
    }
    return true;
}

void ProgressUISystem::ProgressUpdateInformation(const ProgressUITransferData& data) {
    host::Node* target = data.TargetPoint.Get();
    // An indicator for a node that is already gone would only be removed again next frame.
    if (IndicatorFollow::IsGone(data.TargetPoint)) {
        return;
    }
    progressData = Find(*target);
    const bool removing = IsRemoving(data);
    if (progressData == nullptr) {
        if (removing) {
            return;
        }
        if (ProgressCreate(progressPrefab.front(), *target, data.startTime, data.endTime) ==
            nullptr) {
            return;
        }
    }
    progressData->startTime = data.startTime;
    progressData->endTime = data.endTime;
    if (removing) {
        ProgressDestroy(progressData);
    }
}

std::shared_ptr<ProgressUIData> ProgressUISystem::ProgressCreate(const host::TemplateRef& prefab,
                                                                 host::Node& target, float start,
                                                                 float end) {
    Ravlo::ProgressUIScreen* owner = screen.Get();
    auto progress = progressList.Spawn(GetEngine(), prefab,
                                       owner != nullptr ? owner->Screen() : nullptr, target);
    if (progress == nullptr) {
        return nullptr;
    }
    progress->Component = progress->Transform->GetComponent<ProgressUIComponent>();
    progress->startTime = start;
    progress->endTime = end;
    progressData = progress;
    return progress;
}

void ProgressUISystem::ProgressDestroy(const std::shared_ptr<ProgressUIData>& progress) {
    progressList.Destroy(GetEngine(), progress);
}

void ProgressUISystem::OnUpdate() {
    const host::ScreenInfo& screen = GetEngine().Screen();
    progressList.Follow(
        GetEngine(), speedPosition, adjustPosition,
        // A ring over the back row keeps inside the safe area and off the money counter.
        [this, &screen](const std::shared_ptr<ProgressUIData>&, const host::UiRect& rect,
                        glm::vec2 extent, glm::vec2 point, glm::vec2 screenSize) {
            const glm::vec4 margin = Ravlo::HudArea::SafeMargin(screen, glm::vec4(0));
            const glm::vec2 at = BubbleUISystem::Placement(point, glm::vec2(0), extent, rect.pivot,
                                                           margin, screenSize, extent);
            return Ravlo::HudArea::PushBelow(GetEngine(), at, extent, rect.pivot, screenSize);
        },
        [this](const std::shared_ptr<ProgressUIData>& progress, host::Node& node,
               glm::vec3 /*world*/, const std::optional<glm::vec2>& point) {
            // Indicators have no distance rule; only a target behind the camera
            // has nowhere to show.
            if (node.ActiveSelf() != point.has_value()) {
                node.SetActive(point.has_value());
            }
            FillAmountUpdate(progress);
        });
}

void ProgressUISystem::FillAmountUpdate(const std::shared_ptr<ProgressUIData>& progress) {
    const float now = static_cast<float>(GetEngine().Time().time);
    const float fill = (progress->endTime - (now - progress->startTime)) / progress->endTime;
    const ProgressUIComponent* component = progress->Component.Get();
    if (host::UiImage* image = component != nullptr ? component->Progress() : nullptr) {
        // A countdown that starts later than now shows full, not overfull.
        image->fillAmount = std::clamp(fill, 0.0f, 1.0f);
    }
    if (fill <= 0) {
        ProgressDestroy(progress);
    }
}

std::shared_ptr<ProgressUIData> ProgressUISystem::Find(const host::Node& target) const {
    return progressList.Find(
        [&target](const ProgressUIData& progress) { return progress.Target.Get() == &target; });
}

LAPIDARY_REGISTER_COMPONENT(ProgressUISystem, "ProgressUISystem")
