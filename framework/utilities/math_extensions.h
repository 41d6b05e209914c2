#pragma once

namespace Ravlo {

// Room for math shortcuts; the game needs none yet.
class MathExtensions {};

}  // namespace Ravlo
