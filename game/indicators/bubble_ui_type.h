#pragma once

// Kinds of bubble; the value is also the index of the kind's template.
enum class BubbleUIType : int {
    Player = 0,
    People = 1,
    Unlock = 2,
    Upgrade = 3,
    UnlockAssistant = 4
};
