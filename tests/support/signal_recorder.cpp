/*
 * Records what the game signals during a test, as typed lists, counters and one text log in order
 * of arrival. Listen attaches one listener per signal type, and tests read the fields afterwards.
 * Game time is read at the moment a signal arrives, not when the test looks at the entry.
 */
#include "support/signal_recorder.h"

#include "game/sales/people_queue_check_signal.h"
#include "game/unlocking/sequential_opening_signal.h"
#include "game/world/bubble_ui_update_signal.h"
#include "game/world/effect_signal.h"
#include "game/world/progress_ui_update_signal.h"
#include "game/world/resource_change_signal.h"
#include "game/world/vibration_signal.h"

namespace testing_support {
namespace {

// Ahead of every listener of the game.
constexpr int kFirst = -1;

// An unlock effect plays on a station's lock point; the log names the station.
std::string StationOf(const host::NodeRef& target) {
    if (!target) {
        return "none";
    }
    // The lock point is a child of its station, so the parent's name is the useful one; a node
    // with no parent gives its own.
    const host::Node* station = target->Parent();
    return station != nullptr ? station->Name() : target->Name();
}

}  // namespace

// The listeners keep a pointer to this recorder and a reference to the engine's clock, so the
// recorder must stay in place while the engine can still signal. Calling this twice on one engine
// would record everything twice.
void SignalRecorder::Listen(host::Engine& engine) {
    host::SignalHub& signals = engine.Signals();
    const host::GameTime& time = engine.Time();
    signals.Get<ResourceChangeSignal>().AddListener(
        [this, &time](ResourceType, int amount) {
            log.push_back("money " + std::to_string(amount));
            // Only money going out counts as a payment: -4 is logged as "money -4" and stored as
            // 4, while a gain reaches the log alone.
            if (amount < 0) {
                payments.push_back(-amount);
                paymentTimes.push_back(time.time);
            }
        },
        kFirst);
    signals.Get<BubbleUIUpdateSignal>().AddListener(
        [this, &time](const BubbleUITransferData& data) {
            bubbles.push_back({time.time, data.Type, data.TargetPoint, data.Amount});
            // Other bubble types are kept in the list but stay out of the log.
            if (data.Type == BubbleUIType::Unlock) {
                log.push_back("bubble " + std::to_string(data.Amount));
            }
        },
        kFirst);
    signals.Get<ProgressUIUpdateSignal>().AddListener(
        [this, &time](const ProgressUITransferData& data) {
            progress.push_back({time.time, data.TargetPoint, data.startTime, data.endTime});
        },
        kFirst);
    signals.Get<SequentialOpeningSignal>().AddListener(
        [this](bool) {
            log.push_back("opening");
            ++openings;
        },
        kFirst);
    signals.Get<PeopleQueueCheckSignal>().AddListener(
        [this](bool) {
            log.push_back("queue");
            ++queueChecks;
        },
        kFirst);
    signals.Get<EffectSignal>().AddListener(
        [this, &time](const host::NodeRef& target, EffectType type) {
            effects.push_back({time.time, target, type});
            if (type == EffectType::Unlock) {
                log.push_back("effect " + StationOf(target));
            }
        },
        kFirst);
    signals.Get<VibrationSignal>().AddListener(
        [this, &time](host::HapticKind kind) {
            haptics.push_back({time.time, kind});
            log.push_back("vibration");
            ++vibrations;
        },
        kFirst);
}

std::vector<BubbleAsk> SignalRecorder::BubblesOf(BubbleUIType type) const {
    std::vector<BubbleAsk> found;
    for (const BubbleAsk& ask : bubbles) {
        if (ask.type == type) {
            found.push_back(ask);
        }
    }
    return found;
}

}  // namespace testing_support
