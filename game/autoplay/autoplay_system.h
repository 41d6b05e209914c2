#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "framework/data/item_type.h"
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/world/game_data.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"

class TableComponent;
class CashboxComponent;
class PlaceComponent;
class UnlockableObject;
class TutorialSystem;
class UpgradeUISystem;
namespace host {
class UiButton;
}

// The player bot (--autoplay). It plays as a person does: it holds the joystick, walking the
// walkable mesh toward where it wants to stand, and taps buttons where they are on the screen.
// It reads the stations and the record as the tutorial does and changes nothing itself.
//
// Its plan, one errand at a time: follow the tutorial's pointer while it shows one (unless it
// points at something the balance cannot pay yet); take the start pack; buy the next object
// of the opening order once the balance covers what is left of its price; spend spare money
// on player upgrades by one rule: the cheapest level (capacity before speed before crafting
// on a tie) is bought when the balance covers it and it costs less than a third of what the
// next opening still needs, so upgrades come while money is saved for a dear purchase and
// never hold a cheap one up; otherwise keep the chain fed and sold for what the customers at
// the front of the queues want, collect the desks' money, and make ahead for the table that
// has the least on its pile. Of the desks, it serves first the one whose front customer pays
// most for the piece it wants (as a person runs to the dearest sale in sight); desks whose
// front customers pay alike are served in the level's order.
class AutoplaySystem : public Ravlo::GameSystem, public Ravlo::IIniting, public Ravlo::IUpdating {
public:
    enum class Errand {
        None,
        Follow,
        StartPack,
        Buy,
        Upgrade,
        Collect,
        Sell,
        Pick,
        Craft,
        Feed,
        Fetch,
        Basket
    };

    void OnInit() override;
    void OnUpdate() override;

    static void Describe(host::Fields<AutoplaySystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("arriveDistance", &AutoplaySystem::arriveDistance);
        fields.Add("standTimeout", &AutoplaySystem::standTimeout);
        fields.Add("walkTimeout", &AutoplaySystem::walkTimeout);
    }

    float arriveDistance = 0.3f;  // as close as a scripted walk comes to its node
    float standTimeout = 4.0f;    // seconds at the goal with nothing changing: try elsewhere
    float walkTimeout = 60.0f;    // seconds on the way without arriving: try elsewhere

    bool Active() const { return active; }
    bool Finished() const { return finished; }
    Errand CurrentErrand() const { return errand.kind; }
    host::Node* Goal() const { return errand.goal.Get(); }
    // Every object, post and location of the level open and the tutorial completed.
    bool EverythingOpen() const;

private:
    struct Task {
        Errand kind = Errand::None;
        host::NodeRef goal;
        host::ComponentRef<host::Component> subject;  // the table, desk, source or object
        ItemType item = ItemType::None;
        int count = 0;
        double started = 0;
        double lastChange = 0;
        bool arrived = false;
        std::vector<long long> signature;  // what the errand is changing, to see it stall
    };

    void Plan();
    bool Done();
    void Drive();
    void StepAside();
    void HandBack();
    bool PersonTookOver() const;

    bool PlanFollow();
    bool PlanBuy();
    const UpgradeUISystem* Shop();
    bool PlanUpgrade();
    // The cheapest upgrade the rule allows now, by its index, given the three prices.
    int UpgradeChoice(const std::vector<int>& prices) const;
    void DriveUpgrade();
    void DriveHire();
    bool PlanSell();
    bool PlanCollect(int atLeast);
    bool PlanMake(ItemType wanted);
    bool PlanMakeAhead();
    bool PlanMakeRoom();
    // Customers in the queues who want `kind`.
    int Asked(ItemType kind) const;
    // How far the walkable mesh makes the walk between two points.
    float WalkLength(const glm::vec3& from, const glm::vec3& to) const;
    bool PlanBasket();
    void Set(Errand kind, host::Node* goal, host::Component* subject,
             ItemType item = ItemType::None, int count = 0);

    UnlockableObject* NextOpening() const;
    TableComponent* TableFor(ItemType jewelry) const;
    PlaceComponent* SourceOf(ItemType raw, const TableComponent* table = nullptr) const;
    bool CanMake(const TableComponent& table) const;
    bool CanCraft(const TableComponent& table) const;
    bool CarriesFor(const TableComponent& table) const;
    // What a piece of `kind` sells for, in money items, from its template.
    int SalePrice(ItemType kind) const;
    // The open desks with a front customer, the one whose customer pays most first.
    std::vector<CashboxComponent*> DesksByWorth() const;
    std::vector<ItemType> Wanted() const;
    int Balance() const;
    int Carried(ItemType type) const;
    int Room() const;
    // The balance, the stock of every table and the money on every desk, each number after a
    // code of how it joins the one before: compared every frame, so numbers rather than text.
    void Signature(std::vector<long long>& out) const;
    glm::vec2 WalkDirection(const glm::vec3& from, const glm::vec3& to);
    void AvoidSources(const glm::vec3& from, const glm::vec3& to);
    void Press(host::UiButton& button);

    bool active = false;
    bool finished = false;
    Task errand;
    double asideUntil = -1;
    glm::vec2 asideDirection{0};
    double lastPlan = -1;
    std::vector<glm::vec3> corners;
    std::vector<host::ComponentRef<UnlockableObject>> purchases;  // every one of the level
    host::ComponentRef<TutorialSystem> tutorial;
    host::ComponentRef<UpgradeUISystem> shop;  // found once: see Shop()
    host::NodeRef basket;
    host::NodeRef upgradeSpot;
    double lastPress = -1;
    std::vector<long long> signatureNow;  // reused by Done()
};
