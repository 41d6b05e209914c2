#pragma once

enum class UpgradeType : int { Player = 0 };
