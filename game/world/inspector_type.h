#pragma once

// What the scene editor shows of a component; no effect when the game runs.
enum class InspectorType : int { User = 0, Developer = 1, Debug = 2 };
