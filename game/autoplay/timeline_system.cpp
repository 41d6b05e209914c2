#include "autoplay/timeline_system.h"

#include <cstdio>

#include "assistants/assistant_component.h"
#include "host/app/engine.h"
#include "host/files/file_layer.h"
#include "unlocking/unlock_assistant_component.h"
#include "unlocking/unlockable_object.h"

namespace {

const char* UpgradeName(std::size_t index) {
    switch (index) {
        case 0:
            return "capacity";
        case 1:
            return "speed";
        case 2:
            return "production";
        default:
            return "upgrade";
    }
}

}  // namespace

void TimelineSystem::OnInit() {
    host::Engine& engine = GetEngine();
    // Bot runs and runs that ask for the chart record; others carry nothing extra.
    enabled = engine.Options().autoplay || !engine.Options().timeline.empty();
    if (!enabled) {
        return;
    }
    for (UnlockableObject* object : engine.GetScene().FindComponents<UnlockableObject>(true)) {
        purchases.emplace_back(object, object->GetStatus());
    }
    if (player != nullptr) {
        tutorialStep = player->tutorial;
        upgrades = player->playerUpgrades;
    }
    const host::ComponentRef<TimelineSystem> self(this);
    engine.SetReportSection("timeline", [self] {
        const TimelineSystem* system = self.Get();
        return system != nullptr ? system->timeline.ToJson() : nlohmann::ordered_json::object();
    });
    endListener = engine.RunEnding().AddListener([self] {
        if (TimelineSystem* system = self.Get()) {
            system->Write();
        }
    });
}

void TimelineSystem::OnDestroy() {
    if (!enabled) {
        return;
    }
    GetEngine().RunEnding().RemoveListener(endListener);
}

int TimelineSystem::Balance() const {
    if (player == nullptr) {
        return 0;
    }
    for (const Ravlo::ResourceAmountData& entry : player->resources) {
        if (entry.Type == ResourceType::Money) {
            return entry.Amount;
        }
    }
    return 0;
}

void TimelineSystem::Sample(double now) {
    timeline.balance.push_back({now, Balance()});
}

void TimelineSystem::OnUpdate() {
    if (!enabled || player == nullptr) {
        return;
    }
    const double now = GetEngine().Time().frameTime;
    const std::size_t before = timeline.events.size();
    const auto mark = [&](Timeline::Kind kind, std::string what) {
        timeline.events.push_back({now, kind, std::move(what), Balance()});
    };
    for (auto& [ref, open] : purchases) {
        const UnlockableObject* object = ref.Get();
        if (object == nullptr || !object->GetStatus() || open) {
            continue;
        }
        open = true;
        // A hire is named by its post: "RingTable/Loader".
        const auto* spot = dynamic_cast<const UnlockAssistantComponent*>(object);
        const AssistantComponent* post = spot != nullptr ? spot->Post() : nullptr;
        if (post == nullptr) {
            mark(Timeline::Kind::Opening, object->GetName());
            continue;
        }
        const host::Node* station = post->GetNode().Parent();
        mark(Timeline::Kind::Hire,
             (station != nullptr ? station->Name() + "/" : std::string()) + post->GetNode().Name());
    }
    const std::vector<int>& levels = player->playerUpgrades;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int was = i < upgrades.size() ? upgrades[i] : 0;
        if (levels[i] > was) {
            mark(Timeline::Kind::Upgrade,
                 std::string(UpgradeName(i)) + " " + std::to_string(levels[i]));
        }
    }
    upgrades = levels;
    if (player->tutorial != tutorialStep) {
        tutorialStep = player->tutorial;
        mark(Timeline::Kind::Tutorial, "tutorial step " + std::to_string(tutorialStep));
    }
    if (now >= nextSample || timeline.events.size() != before) {
        Sample(now);
        nextSample = now + sampleInterval;
    }
}

void TimelineSystem::Write() {
    host::Engine& engine = GetEngine();
    const std::filesystem::path& file = engine.Options().timeline;
    if (written || file.empty()) {
        return;
    }
    written = true;
    Sample(engine.Time().frameTime);
    const host::FileLayer::Outcome written = host::FileLayer::Write(file, timeline.ToSvg());
    if (!written.Ok()) {
        engine.RequestExit(1, "cannot write the timeline " + file.string() + ": " + written.fault);
    }
}

LAPIDARY_REGISTER_COMPONENT(TimelineSystem, "TimelineSystem")
