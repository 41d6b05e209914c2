#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/autoplay/timeline.h"
#include "game/world/game_data.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"

class UnlockableObject;
class AssistantAssemblerSystem;

// Records the run's economy for designers: the balance over game time, what customers paid,
// how each table's supply kept up, and the moment and price of every opening, hire, upgrade
// and tutorial step. It goes into the run report as `timeline` and `economy` and, with
// --timeline FILE.svg, into a chart written when the run ends. It reads the record and the
// stations only.
class TimelineSystem : public Ravlo::GameSystem, public Ravlo::IIniting, public Ravlo::IUpdating {
public:
    void OnInit() override;
    void OnUpdate() override;
    void OnDestroy() override;

    static void Describe(host::Fields<TimelineSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("sampleInterval", &TimelineSystem::sampleInterval);
    }

    float sampleInterval = 1.0f;  // seconds of game time between two balance samples

    const Timeline& Data() const { return timeline; }

private:
    void Sample(double now);
    void CountIncome(double now);
    void WatchSupply(double seconds);
    void Write();
    int Balance() const;
    int Paid() const;

    bool enabled = false;
    bool written = false;
    int endListener = 0;
    Timeline timeline;
    double nextSample = 0;
    // The live one, or null. Found once: a walk of the whole scene each frame cost a tenth of
    // a whole-game run.
    const AssistantAssemblerSystem* Assembler();

    host::ComponentRef<AssistantAssemblerSystem> assembler;
    double lastSupply = 0;
    int counted = 0;  // money paid already put into its minute
    int tutorialStep = -1;
    std::vector<int> upgrades;
    struct Purchase {
        host::ComponentRef<UnlockableObject> object;
        bool open = false;
        int price = 0;
    };
    std::vector<Purchase> purchases;
};
