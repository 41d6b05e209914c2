#pragma once
#include <glm/glm.hpp>
#include <string>

#include "framework/data/item_type.h"
#include "framework/systems/game_system_with_screen.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/tutorial/pointer_ui_screen.h"
#include "game/world/bubble_ui_type.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/scene/template.h"

class TableComponent;
struct TableItemData;

// Leads a new player through the first purchases: every frame it picks where the player should
// go next, shows a pointer there, and moves the saved step on when the step's goal is met. It
// gates nothing; it only watches the stations and reports each step to analytics.
class TutorialSystem : public Ravlo::GameSystemWithScreen<Ravlo::PointerUIScreen>,
                       public Ravlo::IIniting,
                       public Ravlo::IUpdating {
public:
    void OnInit() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void SaveTutorial(int step);
    void TutorialCheck();
    void PointerPlace(host::Node& node);
    void PointerDestroy();
    // One rise and fall of the bobbing arrow; starts the next when it ends.
    void PointerTweening();

    // The checks the sub-steps of step 5 use; null when they give nothing.
    host::Node* ProductionCheck() const;
    host::Node* JewelryCheck() const;
    host::Node* CustomerCheck() const;
    host::Node* MoneyCheck();

    host::Node* Target() const { return target.Get(); }
    host::Node* Pointer() const { return pointer.Get(); }

    static void Describe(host::Fields<TutorialSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &TutorialSystem::visibility);
        fields.Add("pointerHorizontal", &TutorialSystem::pointerHorizontal);
        fields.Add("pointerVertical", &TutorialSystem::pointerVertical);
    }

    InspectorType visibility = InspectorType::User;
    host::TemplateRef pointerHorizontal;  // at the character's feet, toward an off-screen target
    host::TemplateRef pointerVertical;    // bobbing over an on-screen target
    glm::vec4 rect{0};                    // safe area in window pixels: x, y, width, height
    host::NodeRef target;
    host::NodeRef pointer;
    bool isHorizontal = false;
    glm::vec2 tweeningVertical{0};  // bobbing heights: x low, y high
    int tutorial = 0;               // sub-step of step 5; not saved

    static constexpr int completedStep = 7;
    static constexpr float riseTime = 1.0f;
    static constexpr float scaleTime = 0.5f;

private:
    void ReadSafeArea();
    void AddReportSection();
    void StepStartPack();
    void StepMaterials();
    void StepLocation();
    void SetHeights(float low, float high) { tweeningVertical = {low, high}; }
    // Steps 1 to 4: the unlock node of the object with that opening number, while the counter
    // stands there; the step moves on once there is none.
    void StepUnlock(host::Node* unlock, int step);
    // Lifts the drawn arrow (the pointer's first child) above whatever price bubble its bob
    // would cover on the screen, and lets it down again once there is none; the floor arrow
    // is not drawn while it would cover one.
    void ClearPrices(host::Node& arrow);
    static bool ShowsPrice(BubbleUIType type);
    // Sub-step 3: the desk whose front customer wants a carried piece, else the table's pile.
    void StepSell();
    host::Node* MaterialCheck() const;
    bool IsCarrying() const;
    bool CarriesOnlyJewelry() const;
    // A kind some table makes.
    bool IsJewelry(ItemType type) const;
    // Whether material for that slot is queued on or riding the table's conveyor.
    bool OnTheWay(const TableComponent& table, const TableItemData& slot) const;
    int Balance() const;
    bool OnScreen(const host::Node& node) const;

    int resizeListener = 0;
};
