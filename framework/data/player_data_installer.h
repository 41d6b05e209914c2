#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/player_data.h"
#include "framework/saving/save_extension.h"
#include "host/scene/component.h"

namespace Ravlo {

// Loads the player's progress at its first frame and writes it back at every save request.
class PlayerDataInstaller : public host::Component {
public:
    static constexpr const char* saveKey = "saveKey";

    int StartOrder() const override { return 10; }
    void Start() override;

    std::shared_ptr<PlayerData> HandlePlayerData();
    void Save();

    std::shared_ptr<PlayerData> data;

private:
    // Keeps a copy of the stored text, once, before the clamped record can be saved over it.
    void KeepOutOfRange(const std::vector<std::string>& fields,
                        const char* problem = "out of range",
                        const char* remedy = "clamped into range");
    // At most this many objects: its nodes.
    std::size_t LevelObjects();

    // Set when an unreadable record could not be moved aside: saving would destroy it.
    bool keepStoredRecord = false;
    // The text as it was stored, until it has been kept aside.
    std::optional<std::string> storedText;
    bool keptAside = false;
};

}  // namespace Ravlo
