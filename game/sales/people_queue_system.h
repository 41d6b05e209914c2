#pragma once
#include <memory>
#include <vector>
#include "game/sales/people_queue_check_signal.h"
#include "game/sales/queue_spots.h"
#include "host/signals/signal_subscription.h"

#include "framework/data/item_type.h"
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/look/character_pose.h"
#include "game/sales/cashbox_component.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "host/scene/template.h"

// Brings customers to every open desk that sells something, walks them up the queue, and
// walks the served ones out and away.
class PeopleQueueSystem : public Ravlo::GameSystem,
                          public Ravlo::IIniting,
                          public Ravlo::IUpdating {
public:
    void OnInit() override;
    void OnUpdate() override;

    // On PeopleQueueCheckSignal: a desk whose queue has run (almost) dry gets a customer at
    // once, whatever the spawn cooldown says. The flag is not used.
    void PeopleCheck(bool isCheck);
    // The wanted kind: the kinds added first are wanted most.
    ItemType ItemRandom(const std::vector<ItemType>& itemList);
    // Index of the wanted kind among `count` kinds for a draw r in 0..100.
    static int ItemIndex(std::size_t count, int r);
    void PeopleCreate(host::Node& enterPoint, CashboxComponent::Customers& peopleList,
                      ItemType itemType);

    // Where the customer k places behind the front of the desk's queue stands (the desk's
    // queue point for a desk without one).
    glm::vec3 Slot(const CashboxComponent& desk, std::size_t k) const;
    // How many customers the desk's line has room for on the floor, at most queueCapacity.
    int Capacity(const CashboxComponent& desk) const;

    void Create();
    void Move();
    void MoveExit();

    static void Describe(host::Fields<PeopleQueueSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &PeopleQueueSystem::visibility);
        fields.Add("cooldown", &PeopleQueueSystem::cooldown);
        fields.Add("queueCapacity", &PeopleQueueSystem::queueCapacity);
        fields.Add("peopleSpeed", &PeopleQueueSystem::peopleSpeed);
        fields.Add("gapSize", &PeopleQueueSystem::gapSize);
        fields.Add("peoplePrefab", &PeopleQueueSystem::peoplePrefab);
        fields.Add("nextUpdate", &PeopleQueueSystem::nextUpdate);
        fields.Add("distanceOffset", &PeopleQueueSystem::distanceOffset);
    }

    InspectorType visibility = InspectorType::User;
    float cooldown = 0.2f;  // between two spawn passes
    int queueCapacity = 5;
    float peopleSpeed = 4.0f;
    float gapSize = 1.5f;  // between two queue slots
    std::vector<host::TemplateRef> peoplePrefab;
    double nextUpdate = 0;         // game time of the next spawn pass
    float distanceOffset = 0.25f;  // added to the stopping distance in the arrival test

    static constexpr float sameGoal = 1e-3f;  // goals nearer than this are the same goal

private:
    // What the desks' lines were laid out for; another floor, desk or setting lays them again.
    struct LineInputs {
        std::vector<const CashboxComponent*> desks;
        std::vector<QueueSpots::Front> fronts;
        float gap = 0;
        int count = 0;
        int meshVersion = -1;

        bool operator==(const LineInputs&) const = default;
    };

    void LayOutLines();
    // The desk's line as laid out, or null while there is no walkable floor to lay it on.
    const QueueSpots::Line* LineOf(const CashboxComponent& desk) const;
    // How many customers can stand in the desk's line on the floor (no limit before it is laid).
    int Spots(const CashboxComponent& desk) const;
    // One customer for the desk, at one of its spawn points.
    void Spawn(CashboxComponent& desk);
    // Whether the customer stands within its agent's stopping distance (plus the offset) of
    // `goal`.
    bool Arrived(const PeopleData& person, glm::vec3 goal) const;
    void WalkTo(PeopleData& person, glm::vec3 goal, CharacterPose animation);
    void FaceQueuePoint(PeopleData& person, const host::Node& queuePoint);
    // Leaves out records whose customer is gone, so a lost node cannot block a queue.
    static void DropVanished(CashboxComponent::Customers& people);

    host::SignalSubscription<PeopleQueueCheckSignal> subscription;
    LineInputs laidFor;
    LineInputs asked;
    std::vector<QueueSpots::Line> lines;  // one per desk of laidFor, in its order
};
