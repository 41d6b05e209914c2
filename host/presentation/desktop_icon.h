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
    // The page's icons (web app manifest, favicon, touch icon), written under DIR/web. A
    // maskable icon fills its square: the launcher cuts its own shape out of it, keeping at
    // least the circle of 40 % of the side around the centre, which the piece stays inside.
    struct WebIcon {
        const char* name;
        int size;
        bool fullBleed;
    };
    static constexpr WebIcon kWebIcons[] = {
        {"icon-192.png", 192, false},        {"icon-512.png", 512, false},
        {"maskable-192.png", 192, true},     {"maskable-512.png", 512, true},
        {"apple-touch-icon.png", 180, true}, {"favicon-32.png", 32, false},
    };
    static constexpr float kMaskablePieceShare = 0.56f;

    // Lays `piece` (straight RGBA, `pieceSize` square, top row first) centred on a tile of
    // `size` pixels square (the whole square when `fullBleed`). Empty when the sizes do not fit.
    static std::vector<std::uint8_t> Compose(int size, const std::vector<std::uint8_t>& piece,
                                             int pieceSize, bool fullBleed = false);
};

}  // namespace host
