#include "framework/data/player_data_installer.h"

#include "framework/bootstrap/bootstrap.h"
#include "host/app/engine.h"

namespace Ravlo {

void PlayerDataInstaller::Start() {
    data = HandlePlayerData();
    Bootstrap::itemsToInject.push_back(data);
    const host::ComponentRef<PlayerDataInstaller> self(this);
    Bootstrap::OnSaveEvent.AddListener([self] {
        if (PlayerDataInstaller* installer = self.Get()) {
            installer->Save();
        }
    });
}

std::shared_ptr<PlayerData> PlayerDataInstaller::HandlePlayerData() {
    auto loaded = std::make_shared<PlayerData>();
    SaveExtension::LoadOutcome outcome = SaveExtension::LoadOutcome::Absent;
    SaveExtension::Override(GetEngine().Store(), saveKey, *loaded, &outcome);
    keepStoredRecord = outcome == SaveExtension::LoadOutcome::Unprotected;
    return loaded;
}

void PlayerDataInstaller::Save() {
    if (keepStoredRecord || data == nullptr) {
        return;
    }
    SaveExtension::Save(GetEngine().Store(), *data, saveKey);
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::PlayerDataInstaller, "PlayerDataInstaller")
