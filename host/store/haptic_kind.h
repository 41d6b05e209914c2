#pragma once

namespace host {

enum class HapticKind { LightImpact, MediumImpact, RigidImpact };

// "light", "medium", "rigid".
const char* ToString(HapticKind kind);

}  // namespace host
