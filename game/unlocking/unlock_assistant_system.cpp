/*
 * Runs the hiring of assistants. At start and on each opening signal, LoadingInformation puts
 * workers at the posts saved as hired and offers or hides the other spots by the player's
 * progress. Stepping on a spot opens a panel, OnUpdate keeps its button picture in step with the
 * money, and a press goes to Hire, which makes the worker, saves the record and sends out the
 * charge. The records in assistantUI tie these steps together; assistantUIData is the one last
 * opened or looked up, and is null when a lookup found none.
 */
#include "game/unlocking/unlock_assistant_system.h"

#include <algorithm>
#include <optional>
#include <string>

#include "framework/data/player_data.h"
#include "framework/utilities/math_extensions.h"
#include "game/assistants/assistant_component.h"
#include "game/look/character_visual.h"
#include "game/unlocking/price_text.h"
#include "game/unlocking/unlock_assistant_component.h"
#include "game/world/extensions.h"
#include "game/world/money_place.h"
#include "game/world/panel_tweens.h"
#include "game/world/purchase_signal.h"
#include "game/world/resource_change_signal.h"
#include "game/world/sound_signal.h"
#include "game/world/vibration_signal.h"
#include "host/app/engine.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/scene/node.h"
#include "host/store/analytics.h"
#include "host/store/haptic_kind.h"

namespace {

std::string ParentName(const host::Node& node) {
    return node.Parent() != nullptr ? node.Parent()->Name() : std::string();
}

// The post's path below the level's root, which names it in the run report.
std::string PostPath(const host::Node& post) {
    std::string path = post.Name();
    // The loop stops at the node without a parent, so the root's name is left out: a post P under
    // Root/Hall/Table gives "Table/P", then "Hall/Table/P".
    for (const host::Node* at = post.Parent(); at != nullptr && at->Parent() != nullptr;
         at = at->Parent()) {
        path = at->Name() + "/" + path;
    }
    return path;
}

}  // namespace

// The text is both the panel's title and the "kind" in the run report, so rewording it changes
// both.
const char* UnlockAssistantSystem::KindName(AssistantType type) {
    switch (type) {
        case AssistantType::Loader:
            return "Loader";
        case AssistantType::Assembler:
            return "Assembler";
        case AssistantType::Seller:
            return "Seller";
    }
    return "";
}

const char* UnlockAssistantSystem::RoleLine(AssistantType type) {
    switch (type) {
        case AssistantType::Loader:
            return "Brings materials to the belt";
        case AssistantType::Assembler:
            return "Crafts jewelry at the table";
        case AssistantType::Seller:
            return "Sells at the cash desk";
    }
    return "";
}

void UnlockAssistantSystem::OnInit() {
    if (game == nullptr) {
        return;
    }
    zones.Subscribe(*game, ZoneSubscription::To(*this, &UnlockAssistantSystem::TriggerEnterCheck),
                    nullptr, ZoneSubscription::To(*this, &UnlockAssistantSystem::TriggerExitCheck));
    opening.Subscribe(GetEngine().Signals(), *this, &UnlockAssistantSystem::LoadingInformation);
    // Must come before LoadingInformation, because the workers restored there take their speed
    // from game->assistantSpeed.
    game->assistantSpeed = assistantSpeed;
    AddReportSection();
    LoadingInformation(true);
}

// The argument is ignored: the call at start and those from the signal do the same full pass,
// which may be repeated at any time.
void UnlockAssistantSystem::LoadingInformation(bool /*isLoading*/) {
    if (player == nullptr) {
        return;
    }
    for (UnlockAssistantComponent* spot :
         UnlockAssistantComponent::Hashset(GetEngine()).Snapshot()) {
        // CreateAssistant sets this status, so a repeated pass does not put a second worker at a
        // staffed post.
        if (spot->GetStatus()) {
            continue;
        }
        AssistantComponent* post = spot->Post();
        if (post == nullptr) {
            continue;
        }
        // A post is known in the save by its parent's name and its own. Hire stores the same pair,
        // so renaming either node loses the hire, and two posts with the same pair would share one
        // record.
        const std::string building = ParentName(post->GetNode());
        const std::string& name = post->GetNode().Name();
        const bool hired =
            std::any_of(player->assistants.begin(), player->assistants.end(),
                        [&](const Ravlo::AssistantSaveData& record) {
                            return record.buildingName == building && record.assistantName == name;
                        });
        if (hired) {
            CreateAssistant(*post);
            continue;
        }
        // Setting the end state once, rather than hiding and showing again, keeps a player
        // standing on an offered spot from getting a fresh enter from the re-added volume.
        const bool offered = player->openObjectNumber >= spot->GetOpeningNumber();
        // With openObjectNumber 3, spots numbered 3 or lower are offered and a spot numbered 4
        // stays hidden until the count reaches 4.
        spot->SetZoneOpen(offered);
        if (offered) {
            Extensions::BubbleUIUpdate(BubbleUIType::UnlockAssistant, *spot->UnlockPoint(),
                                       ItemType::None, 1);
        }
    }
}

// Used both for a new hire and for one restored from the save, so it neither charges nor records
// anything. Without a home point or a worker template it returns before changing the spot.
void UnlockAssistantSystem::CreateAssistant(AssistantComponent& post) {
    host::Node* home = post.HomePoint();
    if (home == nullptr || assistantPrefab.empty() || !assistantPrefab.front()) {
        return;
    }
    host::Engine& engine = GetEngine();
    const host::Instantiated made = engine.TryInstantiate(assistantPrefab.front(), home);
    if (!made) {
        return;
    }
    host::Node& node = *made;
    // The search takes in inactive nodes. Closing the spot hides its marking and turns off its
    // trigger, and the status keeps later passes from offering it again.
    if (auto* spot = post.GetNode().GetComponentInChildren<UnlockAssistantComponent>(true)) {
        spot->SetAssistantOpen(false);
        spot->SetStatus(true);
        // A count of 0 goes to the same node that LoadingInformation gave a 1, since UnlockPoint
        // is the spot's own node.
        Extensions::BubbleUIUpdate(BubbleUIType::UnlockAssistant, spot->GetNode(), ItemType::None,
                                   0);
    }
    CharacterComponent* character = node.GetComponent<CharacterComponent>();
    if (character == nullptr) {
        // A worker nobody can drive would stand at the post for good.
        engine.Fail("the assistant template '" + assistantPrefab.front().Name() +
                    "' has no CharacterComponent");
        engine.Destroy(node);
        return;
    }
    // The worker's cap gets the colour that OpenPanel paints on the portrait, so the player can
    // match the two.
    if (auto* look = node.GetComponentInChildren<CharacterVisual>(true)) {
        look->capTint = post.capColor;
    }
    auto assistant = std::make_shared<AssistantData>();
    assistant->Transform = node.Ref();
    assistant->Component = character;
    post.AssistantList().push_back(assistant);
    if (host::NavAgent* agent = character->Agent()) {
        // The shared game value wins, so a speed changed there after OnInit applies to workers
        // made from then on; this system's own setting serves only when there is no game data.
        agent->speed = game != nullptr ? game->assistantSpeed : assistantSpeed;
        agent->ApplySettings();
    }
}

void UnlockAssistantSystem::OnUpdate() {
    // The loop walks a copy of the list, so the records stay alive and the iteration valid even if
    // the list changes during the pass.
    for (const std::shared_ptr<AssistantUIData>& panel : std::vector(assistantUI)) {
        const AssistantUIComponent* component = panel->Component.Get();
        if (component == nullptr) {
            continue;
        }
        host::UiImage* image = component->ButtonImage();
        const std::vector<host::UiPicture>& pictures = component->ButtonSprite();
        const auto show = [image, &pictures](std::size_t which) {
            // A template with fewer than two pictures is tolerated: the image just keeps what it
            // draws.
            if (image != nullptr && which < pictures.size()) {
                pictures[which].ShowOn(*image);
            }
        };
        // The "not affordable" picture is the starting point, so a missing money entry or an
        // unreadable price leaves the button in that state.
        show(0);
        const Ravlo::ResourceAmountData* money = MoneyEntry();
        if (money == nullptr) {
            // The entry found here is used from the next panel or the next frame on, so this panel
            // shows as not affordable until then.
            FindMoney();
            continue;
        }
        const std::optional<int> price = PriceText::Read(component->PriceText());
        // An exact match is enough: with 50 in hand, a price of 50 shows the affordable picture
        // and 51 does not. Hire applies the same limit.
        if (price && *price <= money->Amount) {
            show(1);
        }
    }
}

// The node passed in is the hire spot, not the player; the tag sorts out the other zones reported
// by the same subscription.
void UnlockAssistantSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(zoneTag)) {
        return;
    }
    const AssistantComponent* post = other.GetComponentInParent<AssistantComponent>();
    if (post == nullptr) {
        return;
    }
    OpenPanel(other, *post);
}

void UnlockAssistantSystem::OpenPanel(host::Node& target, const AssistantComponent& post) {
    // A live panel for this spot is reused and only its texts are filled in again, so entering
    // twice does not stack two panels.
    assistantUIData = LivePanelOf(target);
    if (assistantUIData == nullptr) {
        Ravlo::AssistantUIScreen* owner = screen.Get();
        host::Node* parent = owner != nullptr ? owner->Screen() : nullptr;
        if (parent == nullptr || assistantUIPrefab.empty() || !assistantUIPrefab.front()) {
            return;
        }
        host::Engine& engine = GetEngine();
        const host::Instantiated made = engine.TryInstantiate(assistantUIPrefab.front(), parent);
        if (!made) {
            return;
        }
        host::Node& node = *made;
        auto panel = std::make_shared<AssistantUIData>();
        panel->Transform = node.Ref();
        panel->Component = node.GetComponent<AssistantUIComponent>();
        panel->Target = target.Ref();
        assistantUIData = panel;
        assistantUI.push_back(panel);
        if (host::UiButton* button = panel->Component ? panel->Component->Button() : nullptr) {
            button->onClick.Clear();
            // The listeners hold a reference that is checked on each press, not a bare pointer, so
            // a button that outlives the system does nothing.
            const host::ComponentRef<UnlockAssistantSystem> self(this);
            button->onClick.AddListener([self, buttonNode = button->GetNode().Ref()] {
                if (UnlockAssistantSystem* system = self.Get()) {
                    // The record is looked up at the moment of the press, so the button buys from
                    // whichever panel assistantUIData then names, not from one fixed when the
                    // panel was made.
                    system->Hire(system->assistantUIData, buttonNode);
                }
            });
        }
        if (host::UiButton* close = panel->Component ? panel->Component->CloseButton() : nullptr) {
            close->onClick.Clear();
            // This listener keeps the spot rather than the panel. PopOutPanel finds the live panel
            // by it, so a second press during the closing animation finds none and has no effect.
            close->onClick.AddListener(
                [self = host::ComponentRef<UnlockAssistantSystem>(this), spot = target.Ref()] {
                    UnlockAssistantSystem* system = self.Get();
                    if (system != nullptr && spot) {
                        system->PopOutPanel(*spot);
                    }
                });
        }
        PanelTweens::PopIn(engine, node);
    }
    const AssistantUIComponent* component = assistantUIData->Component.Get();
    if (component == nullptr) {
        return;
    }
    if (host::UiLabel* name = component->NameText()) {
        name->text = KindName(post.GetAssistantType());
    }
    if (host::UiLabel* role = component->RoleText()) {
        role->text = RoleLine(post.GetAssistantType());
    }
    if (host::UiLabel* price = component->PriceText()) {
        // The price is written on every entry, so a reused panel shows, and charges, the post's
        // present price.
        PriceText::Write(*price, post.GetAssistantPrice());
    }
    if (host::UiImage* cap = component->PortraitCap()) {
        cap->color = post.capColor;
    }
}

void UnlockAssistantSystem::TriggerExitCheck(host::Node& other) {
    if (!other.CompareTag(zoneTag)) {
        return;
    }
    PopOutPanel(other);
}

void UnlockAssistantSystem::PopOutPanel(const host::Node& target) {
    assistantUIData = LivePanelOf(target);
    if (assistantUIData == nullptr) {
        return;
    }
    host::Node* node = assistantUIData->Transform.Get();
    if (node == nullptr) {
        ClosePanel(assistantUIData);
        return;
    }
    // Set before the animation starts, so that LivePanelOf skips this record from now on. The
    // record stays in the list until the animation's end calls ClosePanel.
    assistantUIData->Closing = true;
    PanelTweens::PopOut(
        GetEngine(), *node,
        [self = host::ComponentRef<UnlockAssistantSystem>(this), closing = assistantUIData] {
            if (UnlockAssistantSystem* system = self.Get()) {
                system->ClosePanel(closing);
            }
        });
}

// The panel is taken by value, so this purchase keeps its own record even if assistantUIData is
// replaced while it runs.
void UnlockAssistantSystem::Hire(std::shared_ptr<AssistantUIData> panel, host::NodeRef buttonNode) {
    host::Engine& engine = GetEngine();
    // The shake comes before the checks, so a press the player cannot afford is still answered.
    if (host::Node* button = buttonNode.Get()) {
        PanelTweens::Shake(engine, *button);
    }
    Ravlo::ResourceAmountData* money = MoneyEntry();
    if (money == nullptr || panel == nullptr || player == nullptr) {
        return;
    }
    const AssistantUIComponent* component = panel->Component.Get();
    const std::optional<int> read =
        component != nullptr ? PriceText::Read(component->PriceText()) : std::nullopt;
    // With 100 in hand, a label of "60" goes on and later sends a change of -60; a label of "101",
    // or one that is not a number, ends here with nothing bought.
    if (!read || *read > money->Amount) {
        return;
    }
    const int price = *read;
    const host::Node* target = panel->Target.Get();
    AssistantComponent* post =
        target != nullptr ? target->GetComponentInParent<AssistantComponent>() : nullptr;
    if (post == nullptr) {
        return;
    }
    // The worker comes before the saved record, because this call marks the spot open. A
    // LoadingInformation pass that met the record with the spot still closed would make another
    // worker.
    CreateAssistant(*post);
    const std::string building = ParentName(post->GetNode());
    const std::string name = post->GetNode().Name();
    player->assistants.push_back({building, name});
    // The count is raised before the opening signal goes out, so its listeners already see the new
    // progress: going from 3 to 4 brings spots numbered 4 within reach.
    player->openObjectNumber = Ravlo::MathExtensions::SaturatingAdd(player->openObjectNumber, 1);
    // The system never writes the balance itself; the charge leaves as a negative change for the
    // signal's listeners to apply.
    engine.Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, -price);
    engine.Signals().Get<SequentialOpeningSignal>().Dispatch(true);
    // A purchase removes the panel at once, without the pop-out used when the player walks away.
    ClosePanel(panel);
    engine.Signals().Get<VibrationSignal>().Dispatch(host::HapticKind::MediumImpact);
    engine.Signals().Get<SoundSignal>().Dispatch(SoundKind::Hire);
    // The worker is drawn whole, not tinted piece by piece; the station it now staffs flashes.
    engine.Signals().Get<PurchaseSignal>().Dispatch(post->GetNode().Parent());
    // The event name joins parent and post, so a post "Left" under "Table" reports
    // "Table_Left_unlocked".
    engine.GetAnalytics().DesignEvent(building + "_" + name + "_unlocked", 0);
}

void UnlockAssistantSystem::ClosePanel(const std::shared_ptr<AssistantUIData>& panel) {
    // Calling this again for a record already removed erases nothing, which matters when a
    // purchase and a finished animation both close the same panel.
    assistantUI.erase(std::remove(assistantUI.begin(), assistantUI.end(), panel),
                      assistantUI.end());
    if (host::Node* node = panel->Transform.Get()) {
        GetEngine().Destroy(*node);
    }
}

std::shared_ptr<AssistantUIData> UnlockAssistantSystem::LivePanelOf(
    const host::Node& target) const {
    for (const std::shared_ptr<AssistantUIData>& panel : assistantUI) {
        if (!panel->Closing && panel->Target.Get() == &target) {
            return panel;
        }
    }
    return nullptr;
}

// Resolves the remembered index on each call instead of keeping a pointer. An index that no longer
// leads to an entry is reset to -1, and OnUpdate then searches again while a panel is open.
Ravlo::ResourceAmountData* UnlockAssistantSystem::MoneyEntry() {
    Ravlo::ResourceAmountData* money = MoneyPlace::At(player.get(), moneyData);
    if (money == nullptr) {
        moneyData = -1;
    }
    return money;
}

bool UnlockAssistantSystem::FindMoney() {
    moneyData = MoneyPlace::Find(player.get());
    return moneyData >= 0;
}

void UnlockAssistantSystem::AddReportSection() {
    // Every post, hall 2's hidden ones included: its kind, whether it is hired, and what its
    // first worker is doing.
    GetEngine().SetReportSection(
        "assistants", [self = host::ComponentRef<UnlockAssistantSystem>(this)] {
            // The section is built each time the callback runs, and is an empty object once the
            // system is gone.
            host::Json section = host::Json::object();
            const UnlockAssistantSystem* system = self.Get();
            if (system == nullptr) {
                return section;
            }
            for (const AssistantComponent* post :
                 system->GetScene().FindComponents<AssistantComponent>(true)) {
                const auto* spot =
                    post->GetNode().GetComponentInChildren<UnlockAssistantComponent>(true);
                host::Json entry = {{"kind", KindName(post->GetAssistantType())},
                                    {"hired", spot != nullptr && spot->GetStatus()}};
                // Stage and carried count appear only for posts that have a worker, so a reader of
                // the report must expect them to be absent.
                if (!post->AssistantList().empty()) {
                    const AssistantData& first = *post->AssistantList().front();
                    entry["stage"] = first.AssistantStage;
                    entry["carried"] = first.Items.Count();
                }
                section[PostPath(post->GetNode())] = entry;
            }
            return section;
        });
}

LAPIDARY_REGISTER_COMPONENT(UnlockAssistantSystem, "UnlockAssistantSystem")
