#pragma once
#include <functional>

#include "host/tween/tween.h"

namespace host {

// Drives any value through a setter: from -> to, handed to `apply` at every step. The owner
// node only bounds its life.
class FloatTween : public Tween {
public:
    FloatTween(Node& owner, float from, float to, float duration, std::function<void(float)> apply);

protected:
    void Startup(Node& /*owner*/) override {}
    void ApplyAt(Node& owner, float cycleTime, bool jump) override;

private:
    float from;
    float to;
    std::function<void(float)> apply;
};

}  // namespace host
