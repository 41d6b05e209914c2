#pragma once
#include <functional>

namespace host {
class Engine;
class Node;
}  // namespace host

// How the buying panels move: they pop in past full size and settle, pop out to a dot, and
// a pressed button shakes. Shared by every panel that sells something, so they feel alike.
class PanelTweens {
public:
    // From nothing up to 1.3 in 0.3 s, then back to 1 in 0.2 s; tweens still running on the
    // panel are put back to their start first.
    static void PopIn(host::Engine& engine, host::Node& panel);
    // Down to 0.1 in 0.5 s from wherever the panel is (a pop-in still running stops); `done`
    // runs once it is there (not if the panel goes first).
    static void PopOut(host::Engine& engine, host::Node& panel, std::function<void()> done);
    // A fading 0.5 s shake of the button about its place, strength 10, vibrato 10, randomness
    // 90. A shake already running is put back first, so the button never wanders off.
    static void Shake(host::Engine& engine, host::Node& button);

    static constexpr float popInScale = 1.3f;
    static constexpr float popInTime = 0.3f;
    static constexpr float settleTime = 0.2f;
    static constexpr float popOutScale = 0.1f;
    static constexpr float popOutTime = 0.5f;
    static constexpr float shakeTime = 0.5f;
    static constexpr float shakeStrength = 10;
    static constexpr int shakeVibrato = 10;
    static constexpr float shakeRandomness = 90;
};
