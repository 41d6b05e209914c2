#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/world/game_data.h"
#include "game/world/purchase_signal.h"
#include "game/world/sound_kind.h"
#include "game/world/sound_signal.h"
#include "host/scene/node_ref.h"
#include "host/signals/signal_subscription.h"
#include "host/view/visual.h"

// The small touches that make the play feel alive, and nothing more: the character squashes
// as an item lands on or leaves its stack, coins burst as money reaches it, whatever is bought
// (a station, hall 2, a hire's station) pops in with an overshoot, flashes and throws confetti,
// and dust puffs from its feet as it runs. It only listens and draws; it changes no timing,
// count or record of the game.
class JuiceSystem : public Ravlo::GameSystem, public Ravlo::IIniting, public Ravlo::IUpdating {
public:
    void OnInit() override;
    void OnUpdate() override;

    void Sound(SoundKind kind);
    void Purchase(const host::NodeRef& bought);

    static void Describe(host::Fields<JuiceSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("squash", &JuiceSystem::squash);
        fields.Add("squashTime", &JuiceSystem::squashTime);
        fields.Add("coinPrefab", &JuiceSystem::coinPrefab);
        fields.Add("coinInterval", &JuiceSystem::coinInterval);
        fields.Add("coinHeight", &JuiceSystem::coinHeight);
        fields.Add("flashTint", &JuiceSystem::flashTint);
        fields.Add("flashTime", &JuiceSystem::flashTime);
        fields.Add("dustPrefab", &JuiceSystem::dustPrefab);
        fields.Add("dustInterval", &JuiceSystem::dustInterval);
        fields.Add("runThreshold", &JuiceSystem::runThreshold);
        fields.Add("effectLifetime", &JuiceSystem::effectLifetime);
        fields.Add("popTime", &JuiceSystem::popTime);
        fields.Add("popFrom", &JuiceSystem::popFrom);
        fields.Add("popOvershoot", &JuiceSystem::popOvershoot);
        fields.Add("popLargest", &JuiceSystem::popLargest);
        fields.Add("confettiPrefab", &JuiceSystem::confettiPrefab);
        fields.Add("confettiHeight", &JuiceSystem::confettiHeight);
    }

    glm::vec3 squash{0.12f, -0.14f, 0.12f};  // the punch of the character's scale
    float squashTime = 0.18f;
    host::TemplateRef coinPrefab;
    float coinInterval = 0.12f;  // money lands in quick runs: one burst per this many seconds
    float coinHeight = 1.6f;
    glm::vec4 flashTint{1.8f, 1.8f, 1.8f, 1};
    float flashTime = 0.16f;
    host::TemplateRef dustPrefab;
    float dustInterval = 0.2f;
    float runThreshold = 0.3f;  // joystick deflection from which the character runs
    float effectLifetime = 1;
    float popTime = 0.45f;
    float popFrom = 0.3f;       // the share of its size a bought piece pops in from
    float popOvershoot = 2.2f;  // how far past its size the pop swings (the ease's back)
    float popLargest = 5;       // metres: floors and walls of a bought room do not pop
    host::TemplateRef confettiPrefab;
    float confettiHeight = 1.2f;

    // A flash still lit: the visuals it brightened, each with the tint to put back.
    struct Flash {
        std::vector<host::ComponentRef<host::Visual>> visuals;
        std::vector<glm::vec4> tints;
        double end = 0;
    };
    const std::vector<Flash>& Flashes() const { return flashes; }
    // A piece still popping in, and when it began.
    struct Pop {
        host::ComponentRef<host::Visual> visual;
        double start = 0;
    };
    const std::vector<Pop>& Pops() const { return pops; }
    // The pop's size at a share of its time: from popFrom, past 1, back to exactly 1.
    float PopScale(float share) const;

private:
    void Squash();
    void Burst(const host::TemplateRef& prefab, glm::vec3 position);
    void FlashBought(host::Node& object);
    void EndFlashes(double now);
    void Celebrate();
    void PopIn(host::Node& object);
    void StepPops(double now);
    void Confetti(host::Node& object);

    double squashEnd = 0;  // one squash at a time: a punch over a punch would drift the scale
    double nextCoin = 0;
    double nextDust = 0;
    std::vector<Flash> flashes;
    std::vector<Pop> pops;
    std::vector<host::NodeRef> purchased;
    host::SignalSubscription<SoundSignal> sounds;
    host::SignalSubscription<PurchaseSignal> purchases;
};
