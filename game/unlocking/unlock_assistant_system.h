#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/systems/game_system_with_screen.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/assistants/assistant_type.h"
#include "game/unlocking/assistant_ui_data.h"
#include "game/unlocking/assistant_ui_screen.h"
#include "game/unlocking/sequential_opening_signal.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/scene/template.h"
#include "host/signals/signal_subscription.h"

class AssistantComponent;
namespace Ravlo {
struct ResourceAmountData;
}

// Hires assistants: offers a post's hire spot once its turn in the opening order has come,
// opens the hire panel while the player stands on it, and on a paid click creates the worker
// at the post and records the hire. Recorded hires come back at every launch, free.
class UnlockAssistantSystem : public Ravlo::GameSystemWithScreen<Ravlo::AssistantUIScreen>,
                              public Ravlo::IIniting,
                              public Ravlo::IUpdating {
public:
    void OnInit() override;
    // Availability: each open panel's button shows whether the balance pays for it.
    void OnUpdate() override;

    // Restores recorded hires and offers the spots whose opening number the counter has
    // reached. The flag is not used.
    void LoadingInformation(bool isLoading);
    void TriggerEnterCheck(host::Node& other);
    void TriggerExitCheck(host::Node& other);
    // The spot's panel pops out and goes (the player walked off, or closed it).
    void PopOutPanel(const host::Node& target);
    void CreateAssistant(AssistantComponent& post);
    void Hire(std::shared_ptr<AssistantUIData> panel, host::NodeRef buttonNode);

    static void Describe(host::Fields<UnlockAssistantSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &UnlockAssistantSystem::visibility);
        fields.Add("assistantSpeed", &UnlockAssistantSystem::assistantSpeed);
        fields.AddTag("zoneTag", &UnlockAssistantSystem::zoneTag);
        fields.Add("assistantUIPrefab", &UnlockAssistantSystem::assistantUIPrefab);
        fields.Add("assistantPrefab", &UnlockAssistantSystem::assistantPrefab);
    }

    // The panel's kind text.
    static const char* KindName(AssistantType type);
    // What a worker of the kind does, in one line of the hire panel.
    static const char* RoleLine(AssistantType type);

    InspectorType visibility = InspectorType::User;
    float assistantSpeed = 2.0f;
    std::string zoneTag;
    std::vector<host::TemplateRef> assistantUIPrefab;
    std::vector<host::TemplateRef> assistantPrefab;
    std::vector<std::shared_ptr<AssistantUIData>> assistantUI;  // open and closing panels
    std::shared_ptr<AssistantUIData> assistantUIData;           // last opened, found or closed
    // The Money entry, kept by its place in PlayerData.resources (-1: none yet): a pointer into
    // the list would dangle once the list grows.
    int moneyData = -1;

private:
    Ravlo::ResourceAmountData* MoneyEntry();
    // Looks the Money entry up again; answers whether there is one.
    bool FindMoney();
    // The panel open for the spot and not popping out; null when none.
    std::shared_ptr<AssistantUIData> LivePanelOf(const host::Node& target) const;
    void OpenPanel(host::Node& target, const AssistantComponent& post);
    void ClosePanel(const std::shared_ptr<AssistantUIData>& panel);
    void AddReportSection();

    ZoneSubscription zones;
    host::SignalSubscription<SequentialOpeningSignal> opening;
};
