#pragma once

// The `visibility` most components carry: what the scene editor shows of them. It has no
// effect when the game runs.
enum class InspectorType : int { User = 0, Developer = 1, Debug = 2 };
