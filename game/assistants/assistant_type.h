#pragma once

enum class AssistantType : int { Loader = 0, Assembler = 1, Seller = 2 };
