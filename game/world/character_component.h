#pragma once
#include "host/animation/animator.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"

// The anchor points of a walking figure (player, customer, assistant) and the parts that
// move it.
class CharacterComponent : public host::Component {
public:
    host::ComponentRef<host::Animator> animator;
    host::ComponentRef<host::NavAgent> agent;  // customers and assistants only
    host::NodeRef anchorPoint;                 // bubbles above the figure
    host::NodeRef progressPoint;               // the drop countdown
    host::NodeRef productionPoint;             // the crafting countdown
    host::NodeRef stackPoint;                  // base of the carried stack

    static void Describe(host::Fields<CharacterComponent>& fields) {
        fields.Add("animator", &CharacterComponent::animator);
        fields.Add("agent", &CharacterComponent::agent);
        fields.Add("anchorPoint", &CharacterComponent::anchorPoint);
        fields.Add("progressPoint", &CharacterComponent::progressPoint);
        fields.Add("productionPoint", &CharacterComponent::productionPoint);
        fields.Add("stackPoint", &CharacterComponent::stackPoint);
    }

    host::Animator* Animator() const { return animator.Get(); }
    host::NavAgent* Agent() const { return agent.Get(); }
    host::Node* AnchorPoint() const { return anchorPoint.Get(); }
    host::Node* ProgressPoint() const { return progressPoint.Get(); }
    host::Node* ProductionPoint() const { return productionPoint.Get(); }
    host::Node* StackPoint() const { return stackPoint.Get(); }
    // Where the character's wish bubble hangs: its anchor point, else the character itself.
    host::Node& WishNode() const {
        host::Node* anchor = AnchorPoint();
        return anchor != nullptr ? *anchor : GetNode();
    }
};
