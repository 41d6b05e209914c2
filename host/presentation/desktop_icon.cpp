/*
 * Paints an icon tile one pixel at a time: a vertical gradient, faded out at the edge of a rounded
 * square, with an already rendered picture blended over its middle. Nothing is drawn at all when
 * the sizes and the picture's byte count disagree.
 */
#include "host/presentation/desktop_icon.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace host {
namespace {

// Signed distance from a rounded square centred on the origin (negative inside).
float RoundedSquareDistance(glm::vec2 p, float half, float radius) {
    // Folding p into one quadrant lets one corner stand for four. With half 15 and radius 6.4, p
    // (15, 0) gives q (6.4, -8.6) and a distance of 0: on the edge.
    const glm::vec2 q = glm::abs(p) - glm::vec2(half - radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

}  // namespace

std::vector<std::uint8_t> DesktopIcon::Compose(int size, const std::vector<std::uint8_t>& piece,
                                               int pieceSize, bool fullBleed) {
    const auto side = static_cast<std::size_t>(size);
    if (size <= 0 || pieceSize <= 0 || pieceSize > size ||
        piece.size() != static_cast<std::size_t>(pieceSize) * pieceSize * 4) {
        return {};
    }
    // The teal of the workshop's conveyors, lit from the top.
    const glm::vec3 top(0.16f, 0.46f, 0.52f);
    const glm::vec3 bottom(0.06f, 0.22f, 0.30f);
    const float half = size * 0.5f;
    const float inset = std::max(0.5f, size / 32.0f);
    std::vector<std::uint8_t> out(side * side * 4);
    // An odd remainder goes to the right and bottom: 24 less 19 leaves 2 pixels before the piece
    // and 3 after.
    const int offset = (size - pieceSize) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p(x + 0.5f - half, y + 0.5f - half);
            // The edge fades over one pixel: a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives
            // 0.
            const float coverage =
                fullBleed ? 1.0f
                          : std::clamp(0.5f - RoundedSquareDistance(p, half - inset, size * 0.2f),
                                       0.0f, 1.0f);
            glm::vec3 colour = glm::mix(top, bottom, (y + 0.5f) / size);
            float alpha = coverage;
            const int px = x - offset;
            const int py = y - offset;
            if (px >= 0 && py >= 0 && px < pieceSize && py < pieceSize) {
                const std::uint8_t* texel =
                    &piece[(static_cast<std::size_t>(py) * pieceSize + px) * 4];
                const float a = texel[3] / 255.0f;
                const glm::vec3 c(texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f);
                // Straight-alpha "over": the piece may reach past the tile's rounded corners.
                const float outAlpha = a + alpha * (1.0f - a);
                // Straight alpha needs the blended colour divided by its alpha, which is zero
                // where both layers are clear.
                if (outAlpha > 0.0f) {
                    colour = (c * a + colour * alpha * (1.0f - a)) / outAlpha;
                }
                alpha = outAlpha;
            }
            std::uint8_t* to = &out[(static_cast<std::size_t>(y) * side + x) * 4];
            for (int i = 0; i < 3; ++i) {
                to[i] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(colour[i], 0.0f, 1.0f) * 255));
            }
            to[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    return out;
}

}  // namespace host
