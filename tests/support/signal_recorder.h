#pragma once
#include <string>
#include <vector>

#include "game/world/bubble_ui_type.h"
#include "game/world/effect_type.h"
#include "host/app/engine.h"
#include "host/scene/node_ref.h"
#include "host/store/haptic_kind.h"

namespace testing_support {

// What the game systems asked of the rest of the game, with the game time of each ask.
struct BubbleAsk {
    double time;
    BubbleUIType type;
    host::NodeRef target;
    int amount;
};
struct ProgressAsk {
    double time;
    host::NodeRef target;
    float start;
    float duration;
};
struct EffectAsk {
    double time;
    host::NodeRef target;
    EffectType type;
};
struct HapticAsk {
    double time;
    host::HapticKind kind;
};

// Hears the game's signals before the game's own listeners act on them, and keeps them in
// order: each kind in its list, and the unlocking's in one log ("money -4", "bubble 36",
// "opening", "queue", "effect RingTable", "vibration").
class SignalRecorder {
public:
    void Listen(host::Engine& engine);
    void Clear() { *this = SignalRecorder{}; }

    std::vector<BubbleAsk> BubblesOf(BubbleUIType type) const;

    std::vector<BubbleAsk> bubbles;
    std::vector<ProgressAsk> progress;
    std::vector<EffectAsk> effects;
    std::vector<HapticAsk> haptics;
    std::vector<int> payments;  // money taken, as positive numbers
    std::vector<double> paymentTimes;
    std::vector<std::string> log;
    int vibrations = 0;
    int queueChecks = 0;
    int openings = 0;
};

}  // namespace testing_support
