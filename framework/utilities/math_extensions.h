#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace Ravlo {

// Counters and stats built from saved values: pinned at the int range instead of wrapping round
// to the other sign.
class MathExtensions {
public:
    static int SaturatingAdd(int value, int change) {
        return Saturate(static_cast<std::int64_t>(value) + change);
    }
    // start + plus × level, as the upgrade stats are built.
    static int SaturatingStep(int start, int plus, int level) {
        return Saturate(static_cast<std::int64_t>(start) +
                        static_cast<std::int64_t>(plus) * static_cast<std::int64_t>(level));
    }

private:
    static int Saturate(std::int64_t value) {
        return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
};

}  // namespace Ravlo
