#pragma once
#include <cstdint>
#include <vector>

namespace host {

// The program's icon for menus and docks: one of the game's own jewelry pieces, rendered by
// the game, on a rounded tile in the workshop's colours.
class DesktopIcon {
public:
    // The sizes the freedesktop icon theme looks for under hicolor/<size>x<size>/apps.
    static constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
    static constexpr const char* kMesh = "RingJewelry_2";
    // How much of the tile's side the piece takes.
    static constexpr float kPieceShare = 0.8f;

    // Lays `piece` (straight RGBA, `pieceSize` square, top row first) centred on a tile of
    // `size` pixels square. Empty when the sizes do not fit.
    static std::vector<std::uint8_t> Compose(int size, const std::vector<std::uint8_t>& piece,
                                             int pieceSize);
};

}  // namespace host
