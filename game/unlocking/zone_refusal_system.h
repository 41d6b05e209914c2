#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_label.h"

class UnlockableObject;

// Standing in an unlock zone without the money for it says so: the zone's price bubble shakes
// and its price pulses red, once a while for as long as the character stands there broke.
// Display only: the zone's payments (none while there is no money) are the unlocking's own.
class ZoneRefusalSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;
    void LateUpdate() override;

    void TriggerStayCheck(host::Node& other);

    static void Describe(host::Fields<ZoneRefusalSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("interval", &ZoneRefusalSystem::interval);
        fields.Add("shakeTime", &ZoneRefusalSystem::shakeTime);
        fields.Add("shakeDistance", &ZoneRefusalSystem::shakeDistance);
        fields.Add("shakeSwings", &ZoneRefusalSystem::shakeSwings);
        fields.Add("pulseColor", &ZoneRefusalSystem::pulseColor);
    }

    float interval = 1.2f;  // seconds between two refusals while the character stays
    float shakeTime = 0.45f;
    float shakeDistance = 9;  // pixels
    float shakeSwings = 4;    // side-to-side swings in one shake
    glm::vec4 pulseColor{0.95f, 0.12f, 0.1f, 1};

    // A refusal under way: the bubble's pieces shaken, each with where it rests, and the price
    // pulsed, with its own colour.
    struct Refusal {
        host::NodeRef bubble;
        std::vector<host::NodeRef> pieces;
        std::vector<glm::vec3> rests;
        host::ComponentRef<host::UiLabel> price;
        glm::vec4 color{1};
        double start = 0;
    };
    const std::vector<Refusal>& Refusals() const { return refusals; }

    // The locked object whose unlock zone that volume is, if it is one.
    static UnlockableObject* ZoneObject(const host::Node& volume);

private:
    bool Broke() const;
    void Refuse(const UnlockableObject& object, double now);
    void Step(double now);
    static void Settle(const Refusal& refusal);

    host::ComponentRef<UnlockableObject> standing;
    double lastStay = -1;
    double nextRefusal = 0;
    std::vector<Refusal> refusals;
    ZoneSubscription zones;
};
