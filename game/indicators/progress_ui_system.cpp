#include "indicators/progress_ui_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/app/engine.h"
#include "host/scene/load_error.h"
#include "host/scene/node.h"
#include "indicators/progress_ui_update_signal.h"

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
    host::Node* parent = owner != nullptr ? owner->Screen() : nullptr;
    if (parent == nullptr || !prefab) {
        return nullptr;
    }
    host::Node* node = IndicatorFollow::Spawn(GetEngine(), prefab, *parent);
    if (node == nullptr) {
        return nullptr;
    }
    auto progress = std::make_shared<ProgressUIData>();
    progress->Transform = node->Ref();
    progress->Component = node->GetComponent<ProgressUIComponent>();
    progress->Target = target.Ref();
    progress->startTime = start;
    progress->endTime = end;
    progressData = progress;
    progressList.push_back(progress);
    return progress;
}

void ProgressUISystem::ProgressDestroy(const std::shared_ptr<ProgressUIData>& progress) {
    const std::shared_ptr<ProgressUIData> keep = progress;  // it may be progressData itself
    std::erase(progressList, keep);
    if (host::Node* node = keep->Transform.Get()) {
        GetEngine().Destroy(*node);
    }
}

void ProgressUISystem::OnUpdate() {
    if (progressList.empty()) {
        return;
    }
    const host::Camera* camera = follow.MainCamera(GetScene());
    const float share = IndicatorFollow::Share(speedPosition, GetEngine().Time().deltaTime);
    const std::vector<std::shared_ptr<ProgressUIData>> snapshot = progressList;
    for (const std::shared_ptr<ProgressUIData>& progress : snapshot) {
        if (IndicatorFollow::IsGone(progress->Target) ||
            IndicatorFollow::IsGone(progress->Transform)) {
            ProgressDestroy(progress);
            continue;
        }
        Follow(*progress, *progress->Transform.Get(), *progress->Target.Get(), camera, share);
        FillAmountUpdate(progress);
    }
}

void ProgressUISystem::Follow(ProgressUIData& progress, host::Node& node, host::Node& target,
                              const host::Camera* camera, float share) {
    const std::optional<glm::vec2> point =
        IndicatorFollow::Project(camera, target.Position() + adjustPosition);
    if (point) {
        const glm::vec2 screenSize = GetEngine().Screen().size;
        IndicatorFollow::MoveTowards(node, *point, progress.Placed ? share : 1.0f, screenSize);
        progress.Placed = true;
    }
    // Indicators have no distance rule; only a target behind the camera has nowhere to show.
    if (node.ActiveSelf() != point.has_value()) {
        node.SetActive(point.has_value());
    }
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
    for (const std::shared_ptr<ProgressUIData>& progress : progressList) {
        if (progress->Target.Get() == &target) {
            return progress;
        }
    }
    return nullptr;
}

LAPIDARY_REGISTER_COMPONENT(ProgressUISystem, "ProgressUISystem")
