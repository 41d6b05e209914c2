#pragma once

namespace Ravlo {

// Marks a system; the callback interfaces share it as a virtual base so that a system with
// several callbacks is still one IGameSystem.
class IGameSystem {
public:
    virtual ~IGameSystem() = default;
};

}  // namespace Ravlo
