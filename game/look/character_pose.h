#pragma once

// The poses a walking figure shows, one at a time. The animator knows them by the names its
// data gives its parameters; PoseParameter is the one place that spells those names, for the
// systems that set a pose and the CharacterVisual that draws it.
enum class CharacterPose {
    None = 0,     // standing, empty-handed: every pose bool off
    Run = 1,      // running, empty-handed
    TakeRun = 2,  // running while carrying
    Take = 3,     // standing while carrying
};

// The animator's bool parameter that shows the pose; None has none and gives "".
const char* PoseParameter(CharacterPose pose);

// The animator's float parameter for the stride of a running pose.
inline constexpr const char* kPoseSpeedParameter = "speed";
