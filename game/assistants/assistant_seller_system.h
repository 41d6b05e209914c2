#pragma once
#include <memory>

#include "framework/systems/i_initing.h"
#include "game/assistants/assistant_system.h"
#include "game/sales/cashbox_component.h"
#include "host/routines/routine.h"
#include "host/scene/node_ref.h"

// The seller: serves the front customer of its desk from the pieces it carries, and fetches
// a piece of the wanted kind from the nearest table that makes it when it has none.
class AssistantSellerSystem : public AssistantSystem, public Ravlo::IIniting {
public:
    // Serving from its hands at the desk, and fetching a piece when it holds none wanted.
    enum class Stage : int {
        FaceDesk = 0,
        Serve = 1,
        ChooseTable = 2,
        WalkToTable = 3,
        TakePiece = 4,
        WalkHome = 5,
    };

    AssistantSellerSystem() : AssistantSystem(AssistantType::Seller) {}

    // Adds the run report's jewelry sold per desk.
    void OnInit() override;
    void StageUpdate(AssistantComponent& assistantComponent, AssistantData& assistant) override;
    // Lays `number` money items from `startPoint` onto the desk, spread over one second, then
    // sends the customer served out and calls the next one.
    host::Routine Payment(host::ComponentRef<CashboxComponent> component, host::NodeRef startPoint,
                          int number, std::shared_ptr<PeopleData> customer);

    static void Describe(host::Fields<AssistantSellerSystem>& fields) {
        AssistantSystem::Describe(fields);
    }

    static constexpr float pieceFlightTime = 0.25f;
    static constexpr float moneyFlightTime = 0.25f;
    static constexpr float paymentTime = 1.0f;  // for all the money of one sale

private:
    // The front customer when it stands at its slot and has received nothing; null otherwise.
    static PeopleData* Servable(CashboxComponent& desk);
    // The registered table of the kind whose assistant point is nearest the seller.
    TableComponent* ChooseTable(ItemType kind, glm::vec3 from) const;
    void SellItem(CashboxComponent& desk, AssistantData& assistant, std::size_t index);
    void TakePiece(AssistantData& assistant);
    void LayMoney(CashboxComponent& desk, const host::NodeRef& startPoint);
};
