/*
 * Maps a pose to its animator bool's name; None and values outside the enum end at the empty
 * string.
 */
#include "game/look/character_pose.h"

const char* PoseParameter(CharacterPose pose) {
    switch (pose) {
        case CharacterPose::Run:
            return "isRun";
        case CharacterPose::TakeRun:
            return "isTakeRun";
        case CharacterPose::Take:
            return "isTake";
        case CharacterPose::None:
            break;
    }
    return "";
}
