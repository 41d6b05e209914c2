#pragma once
#include <memory>
#include <vector>

#include "framework/data/item_type.h"
#include "game/sales/people_data.h"
#include "game/world/editor_visibility.h"
#include "game/world/item_component.h"
#include "game/world/unlockable_object.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"

// A cash desk: where customers queue, where jewelry is sold and where the payment waits on
// the desk in columns until the player collects it. The systems of the shop floor, the
// seller and the unlocking all work on its lists.
class CashboxComponent final : public UnlockableObject {
public:
    using Customers = std::vector<std::shared_ptr<PeopleData>>;
    using Money = std::vector<host::ComponentRef<ItemComponent>>;

    // The live instances in that engine's game.
    static host::InstanceSet<CashboxComponent>& Hashset(host::Engine& engine);

    InspectorType visibility = InspectorType::User;
    int sequentialOpening = 0;
    bool isOpen = false;
    int price = 0;  // what is left to pay for opening the desk
    std::vector<host::NodeRef> moneyPoints;
    std::vector<host::NodeRef> spawnPoints;  // the first is also the way out
    host::NodeRef queuePoint;                // front slot; its forward faces the desk
    host::NodeRef lockPoint;
    host::NodeRef moneyPoint;
    host::NodeRef triggerPoint;
    host::NodeRef visualZone;
    host::NodeRef unlockZone;
    Customers peopleList;      // the queue, front first
    Customers peopleExitList;  // walking out
    Money moneyList;           // in the order laid
    std::vector<ItemType> itemSellList;
    int jewelrySold = 0;  // pieces handed to customers in this run, by anyone; never saved
    int moneyPaid = 0;    // money items customers laid on the desk in this run; never saved

    static void Describe(host::Fields<CashboxComponent>& fields) {
        fields.Add("visibility", &CashboxComponent::visibility);
        fields.Add("sequentialOpening", &CashboxComponent::sequentialOpening);
        fields.Add("isOpen", &CashboxComponent::isOpen);
        fields.Add("price", &CashboxComponent::price);
        fields.Add("moneyPoints", &CashboxComponent::moneyPoints);
        fields.Add("spawnPoints", &CashboxComponent::spawnPoints);
        fields.Add("queuePoint", &CashboxComponent::queuePoint);
        fields.Add("lockPoint", &CashboxComponent::lockPoint);
        fields.Add("moneyPoint", &CashboxComponent::moneyPoint);
        fields.Add("triggerPoint", &CashboxComponent::triggerPoint);
        fields.Add("visualZone", &CashboxComponent::visualZone);
        fields.Add("unlockZone", &CashboxComponent::unlockZone);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    host::Node* TriggerPoint() const { return triggerPoint.Get(); }
    host::Node* LockPoint() const override { return lockPoint.Get(); }
    host::Node* QueuePoint() const { return queuePoint.Get(); }
    host::Node* MoneyPoint() const { return moneyPoint.Get(); }
    host::Node* UnlockPoint() const override { return unlockZone.Get(); }
    const std::vector<host::NodeRef>& MoneyPointList() const { return moneyPoints; }
    const std::vector<host::NodeRef>& SpawnList() const { return spawnPoints; }
    Customers& PeopleList() { return peopleList; }
    Customers& PeopleExitList() { return peopleExitList; }
    Money& MoneyList() { return moneyList; }
    std::vector<ItemType>& ItemSellList() { return itemSellList; }

    int GetOpeningNumber() const override { return sequentialOpening; }
    bool GetStatus() const override { return isOpen; }
    int GetPrice() const override { return price; }
    int GetPeopleCount() const { return static_cast<int>(peopleList.size()); }
    int GetPeopleExitCount() const { return static_cast<int>(peopleExitList.size()); }
    int GetMoneyCount() const { return static_cast<int>(moneyList.size()); }
    int GetItemSellCount() const { return static_cast<int>(itemSellList.size()); }
    int GetMoneyPointCount() const { return static_cast<int>(moneyPoints.size()); }
    int GetSpawnCount() const { return static_cast<int>(spawnPoints.size()); }

    // Open shows the working desk and hides its unlock zone; closed the other way round.
    void SetStatus(bool status) override;
    void SetPrice(int priceNew) override { price = priceNew; }
    // A new desk checks its queue, so customers come to it.
    void Opened(host::Engine& engine) override;
};
