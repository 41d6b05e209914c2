#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "game/assistants/assistant_data.h"
#include "game/assistants/assistant_type.h"
#include "game/production/conveyor_component.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/world/editor_visibility.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"

// An assistant post: the kind of work, the station it is done at and the spots it is done
// from, and the assistants hired for it. The first action point is the home spot.
class AssistantComponent : public host::Component {
public:
    using Assistants = std::vector<std::shared_ptr<AssistantData>>;

    // The live instances in that engine's game.
    static host::InstanceSet<AssistantComponent>& Hashset(host::Engine& engine);

    InspectorType visibility = InspectorType::User;
    int sequentialOpening = 0;
    int assistantPrice = 50;
    AssistantType type = AssistantType::Loader;
    std::vector<host::NodeRef> actionPoints;
    host::ComponentRef<::TableComponent> tableComponent;
    host::ComponentRef<::ConveyorComponent> conveyorComponent;
    host::ComponentRef<::CashboxComponent> cashboxComponent;
    // The colour of the worker's cap and of the portrait on its hire panel, so that a glance
    // tells the posts' workers apart.
    glm::vec4 capColor{1, 1, 1, 1};
    Assistants assistants;

    static void Describe(host::Fields<AssistantComponent>& fields) {
        fields.Add("visibility", &AssistantComponent::visibility);
        fields.Add("sequentialOpening", &AssistantComponent::sequentialOpening);
        fields.Add("assistantPrice", &AssistantComponent::assistantPrice);
        fields.Add("type", &AssistantComponent::type);
        fields.Add("actionPoints", &AssistantComponent::actionPoints);
        fields.Add("tableComponent", &AssistantComponent::tableComponent);
        fields.Add("conveyorComponent", &AssistantComponent::conveyorComponent);
        fields.Add("cashboxComponent", &AssistantComponent::cashboxComponent);
        fields.Add("capColor", &AssistantComponent::capColor);
    }

    void OnEnable() override;
    void OnDisable() override;

    Assistants& AssistantList() { return assistants; }
    const Assistants& AssistantList() const { return assistants; }
    const std::vector<host::NodeRef>& ActionPointList() const { return actionPoints; }
    ::TableComponent* TableComponent() const { return tableComponent.Get(); }
    ::ConveyorComponent* ConveyorComponent() const { return conveyorComponent.Get(); }
    ::CashboxComponent* CashboxComponent() const { return cashboxComponent.Get(); }
    // The home spot; null when the scene gave the post no action point.
    host::Node* HomePoint() const;

    AssistantType GetAssistantType() const { return type; }
    int GetOpeningNumber() const { return sequentialOpening; }
    int GetAssistantPrice() const { return assistantPrice; }
    int GetAssistantCount() const { return static_cast<int>(assistants.size()); }
};
