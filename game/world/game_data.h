#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "framework/data/item_loading_data.h"
#include "framework/data/resource_data.h"
#include "game/world/carried_stack.h"
#include "host/scene/asset.h"
#include "host/scene/node_ref.h"

namespace host {
class Camera;
}
class CharacterComponent;

namespace Ravlo {

// What the systems of one scene start share at run time; never saved. The systems that own a
// field fill it at their init.
class GameData : public host::Asset {
public:
    host::ComponentRef<host::Camera> camera;
    host::NodeRef cameraTransform;
    glm::vec3 direction{0};  // joystick: (horizontal, 0, vertical)
    host::NodeRef player;
    host::ComponentRef<CharacterComponent> playerComponent;
    int playerCapacity = 0;
    float playerSpeed = 0;
    float playerProduction = 0;
    float peopleSpeed = 0;
    float assistantSpeed = 0;
    int moneyPack = 0;
    std::vector<ResourceData> resourceData;
    std::vector<ItemLoadingData> itemData;
    CarriedStack itemList;  // the player's carried stack
};

}  // namespace Ravlo
