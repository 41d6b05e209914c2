#pragma once
#include "host/scene/asset.h"

namespace Ravlo {

// The configuration asset every system receives; it has no settings of its own yet.
class GameConfig : public host::Asset {};

}  // namespace Ravlo
