#include "framework/data/player_data_installer.h"

#include <cstdio>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data_fit.h"
#include "framework/data/player_data_range.h"
#include "host/app/engine.h"
#include "host/core/printable.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"

namespace Ravlo {

void PlayerDataInstaller::Start() {
    data = HandlePlayerData();
    BootstrapContext& game = Bootstrap::Of(GetEngine());
    game.itemsToInject.push_back(data);
    const host::ComponentRef<PlayerDataInstaller> self(this);
    game.OnSaveEvent.AddListener([self] {
        if (PlayerDataInstaller* installer = self.Get()) {
            installer->Save();
        }
    });
}

std::shared_ptr<PlayerData> PlayerDataInstaller::HandlePlayerData() {
    auto loaded = std::make_shared<PlayerData>();
    SaveExtension::LoadOutcome outcome = SaveExtension::LoadOutcome::Absent;
    host::KeyValueStore& store = GetEngine().Store();
    SaveExtension::Override(store, saveKey, *loaded, &outcome);
    keepStoredRecord = outcome == SaveExtension::LoadOutcome::Unprotected;
    if (outcome != SaveExtension::LoadOutcome::Merged) {
        return loaded;
    }
    storedText = store.GetString(saveKey);
    const std::vector<std::string> outOfRange = PlayerDataRange::Clamp(*loaded);
    const std::vector<std::string> unfit = PlayerDataFit::Repair(*loaded, LevelObjects());
    if (!outOfRange.empty() || !unfit.empty()) {
        // One warning for both kinds of fault, naming every field changed.
        std::vector<std::string> fields = outOfRange;
        fields.insert(fields.end(), unfit.begin(), unfit.end());
        if (unfit.empty()) {
            KeepOutOfRange(fields);
        } else if (outOfRange.empty()) {
            KeepOutOfRange(fields, "that do not fit the rest of it", "repaired");
        } else {
            KeepOutOfRange(fields, "out of range or not fitting the rest of it",
                           "clamped and repaired");
        }
        // Saved clamped at once: a start that changes nothing else would leave the bad values
        // on disk, to be warned about again next time.
        if (!keepStoredRecord) {
            SaveExtension::Save(store, *loaded, saveKey);
        }
    }
    const host::ComponentRef<PlayerDataInstaller> self(this);
    loaded->outOfRange = [self](const std::string& field) {
        if (PlayerDataInstaller* installer = self.Get()) {
            installer->KeepOutOfRange({field});
        }
    };
    return loaded;
}

std::size_t PlayerDataInstaller::LevelObjects() {
    std::size_t count = 0;
    GetEngine().GetScene().ForEachNode([&count](host::Node&) { ++count; });
    return count;
}

void PlayerDataInstaller::KeepOutOfRange(const std::vector<std::string>& fields,
                                         const char* problem, const char* remedy) {
    if (keptAside || !storedText) {
        return;
    }
    keptAside = true;
    host::KeyValueStore& store = GetEngine().Store();
    const std::string file = host::Printable(store.FileFor(saveKey).string());
    // "field 'a'", "fields 'a', 'b'": all of them on the one line.
    std::string name = fields.size() == 1 ? "field " : "fields ";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        name += (i > 0 ? ", '" : "'") + host::Printable(fields[i]) + "'";
    }
    // A copy of the text as read: by the time a system finds a field out of range, the
    // first saves of the start may already have replaced the file.
    if (const auto aside = store.KeepCopy(saveKey, *storedText)) {
        std::fprintf(stderr,
                     "lapidary: warning: the saved record %s has %s %s; kept it as %s and "
                     "started with the record %s\n",
                     file.c_str(), name.c_str(), problem, host::Printable(aside->string()).c_str(),
                     remedy);
    } else {
        keepStoredRecord = true;
        std::fprintf(stderr,
                     "lapidary: warning: the saved record %s has %s %s and could not be kept "
                     "aside; started with it %s and will not save over it\n",
                     file.c_str(), name.c_str(), problem, remedy);
    }
    storedText.reset();
}

void PlayerDataInstaller::Save() {
    if (keepStoredRecord || data == nullptr) {
        return;
    }
    SaveExtension::Save(GetEngine().Store(), *data, saveKey);
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::PlayerDataInstaller, "PlayerDataInstaller")
