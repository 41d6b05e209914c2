#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/world/game_data.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"

class ItemComponent;
class UnlockableObject;
class ResourceLoadingSystem;
class UpgradeUISystem;

// Checks after every frame (--check-invariants) that nothing of the economy is lost or made:
//   items: every live item is in exactly one place (a carried stack, a conveyor queue or belt,
//     a table's stock or finished pile, a desk's or the start pack's money, a customer's
//     hands), or flying (to one of them, the basket, a crafting or the player's balance), and
//     no list holds a destroyed item;
//   money: balance + 5 x money items not yet collected + everything paid into zones, hires and
//     upgrades = what there was at launch (the balance and the start pack's items; 250 on a
//     new save) + everything customers paid + debug grants;
// and that the scene's node and live-component counts stay under a bound. The first break
// ends the run with exit code 3 and one line naming the frame, the law and the object.
class InvariantCheckSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;
    void OnDestroy() override;

    static void Describe(host::Fields<InvariantCheckSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("nodeLimit", &InvariantCheckSystem::nodeLimit);
        fields.Add("componentLimit", &InvariantCheckSystem::componentLimit);
    }

    // The whole level with both halls open, every queue full and every table piled, stays far
    // below these; a leak of one node per second over an hour's run does not.
    int nodeLimit = 6000;
    int componentLimit = 12000;

    // The first broken law, as printed; nothing while all hold.
    const std::optional<std::string>& Broken() const { return broken; }
    // One check of both laws and the bounds now; the frame's end runs it too.
    void Check();

private:
    void CheckItems();
    void CheckMoney();
    void CheckCounts();
    void Break(const std::string& law, const std::string& what);
    void Account(const std::vector<host::ComponentRef<ItemComponent>>& list,
                 const std::string& where);
    int Balance() const;
    int PaidIntoZones() const;

    bool enabled = false;
    int frameListener = 0;
    int debugListener = 0;
    std::optional<std::string> broken;
    std::map<const ItemComponent*, std::vector<std::string>> places;
    // Money at launch, and what each purchase still cost then.
    bool started = false;
    long long launchMoney = 0;
    std::vector<std::pair<host::ComponentRef<UnlockableObject>, int>> launchPrices;
    std::vector<int> launchUpgrades;
    host::ComponentRef<UpgradeUISystem> upgradeShop;
    host::ComponentRef<ResourceLoadingSystem> counter;
    std::set<std::uint64_t> paidMoney;  // money items a desk has laid, by node id
    long long debugGrants = 0;
    std::int64_t framesChecked = 0;
    std::size_t peakNodes = 0;
    std::size_t peakComponents = 0;
};
