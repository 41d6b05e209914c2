#pragma once
#include <memory>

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
    // Set when an unreadable record could not be moved aside: saving would destroy it.
    bool keepStoredRecord = false;
};

}  // namespace Ravlo
