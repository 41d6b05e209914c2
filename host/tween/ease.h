#pragma once

namespace host {

// Easing curves for tweens (the classic Penner set).
enum class Ease { Linear, OutQuad, OutBounce, InQuad, InOutQuad, OutBack };

// The eased progress for a linear progress `t`. It is exactly 0 at t <= 0 and exactly 1 at
// t >= 1, so a tween's last step lands on its end value bit for bit.
float ApplyEase(Ease ease, float t);

}  // namespace host
