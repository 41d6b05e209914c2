/*
 * Turns 0xRRGGBB literals into float RGBA constants that mesh code can use directly as colours.
 * Rgb unpacks a literal, and Shade derives a darker or lighter tone from a finished colour,
 * passing its results through Clamp01. Everything is constexpr, so the named colours are computed
 * at compile time, and being inline they are one object however many sources include the header.
 * None of them passes an alpha, so all are opaque, the gems included.
 */
#pragma once
#include <glm/glm.hpp>

// One warm palette for the whole workshop, so that every procedural mesh looks like it came
// from the same art set. Values are display colours written as 0xRRGGBB.
namespace host::palette {

// Limits a channel to 0..1. A NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float value) {
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// Each channel is shifted down, masked to 8 bits and divided by 255, so 0xD9A066 gives 217, 160,
// 102 and then about 0.85, 0.63, 0.40. Bits above the low 24 are masked away, so alpha comes only
// from the second argument. No gamma conversion happens here: the values stay display colours.
constexpr glm::vec4 Rgb(unsigned hex, float alpha = 1.0f) {
    return glm::vec4(static_cast<float>((hex >> 16) & 0xFFu) / 255.0f,
                     static_cast<float>((hex >> 8) & 0xFFu) / 255.0f,
                     static_cast<float>(hex & 0xFFu) / 255.0f, alpha);
}

// Scales brightness, keeping alpha; used for darker edges and lighter highlights.
constexpr glm::vec4 Shade(const glm::vec4& color, float factor) {
    // Each channel is clamped on its own, so a strong highlight can shift the hue: gold (0.96,
    // 0.76, 0.26) times 1.2 gives (1, 0.91, 0.31), with red cut from 1.15.
    return glm::vec4(Clamp01(color.r * factor), Clamp01(color.g * factor),
                     Clamp01(color.b * factor), color.a);
}

// Woods
inline constexpr glm::vec4 woodLight = Rgb(0xD9A066);
inline constexpr glm::vec4 wood = Rgb(0xB7773F);
inline constexpr glm::vec4 woodDark = Rgb(0x8A5430);
inline constexpr glm::vec4 crate = Rgb(0xC8894A);
inline constexpr glm::vec4 wicker = Rgb(0xD6A85E);

// Floor and walls
inline constexpr glm::vec4 tileCream = Rgb(0xF3E3C7);
inline constexpr glm::vec4 tileTerracotta = Rgb(0xD9825B);
inline constexpr glm::vec4 grout = Rgb(0xC9B79C);
inline constexpr glm::vec4 wallPeach = Rgb(0xF6CDB4);
inline constexpr glm::vec4 wallMint = Rgb(0xBFE3D0);
inline constexpr glm::vec4 wallTrim = Rgb(0xFFF4E6);
inline constexpr glm::vec4 baseboard = Rgb(0x9C6B4A);
inline constexpr glm::vec4 awningRed = Rgb(0xE2574C);
inline constexpr glm::vec4 tarp = Rgb(0x7FA7C9);
inline constexpr glm::vec4 tarpDark = Rgb(0x5B84A8);
inline constexpr glm::vec4 rope = Rgb(0xE8C77A);
inline constexpr glm::vec4 hazardYellow = Rgb(0xF6C428);
inline constexpr glm::vec4 hazardBlack = Rgb(0x2E2B2A);

// Floor markings
inline constexpr glm::vec4 marking = Rgb(0xFFFFFF);
inline constexpr glm::vec4 upgradePad = Rgb(0x5DA9E9);
inline constexpr glm::vec4 hirePad = Rgb(0x6CC57C);
inline constexpr glm::vec4 padRim = Rgb(0xFFF7EA);

// Metals, machines
inline constexpr glm::vec4 steel = Rgb(0x9AA4AE);
inline constexpr glm::vec4 steelDark = Rgb(0x5E6670);
inline constexpr glm::vec4 rubber = Rgb(0x3B3F46);
inline constexpr glm::vec4 rubberLight = Rgb(0x60666F);
inline constexpr glm::vec4 machineTeal = Rgb(0x3FA7A0);
inline constexpr glm::vec4 screen = Rgb(0x9FE3F0);
inline constexpr glm::vec4 black = Rgb(0x2A2A30);

// Materials and pieces
inline constexpr glm::vec4 stone = Rgb(0x9A958F);
inline constexpr glm::vec4 stoneDark = Rgb(0x77726D);
inline constexpr glm::vec4 gold = Rgb(0xF5C242);
inline constexpr glm::vec4 goldDark = Rgb(0xD99A22);
// A separate literal because Shade could not produce it from gold: green rises by about 1.15 but
// blue by about 2.1, which makes the highlight paler as well as brighter.
inline constexpr glm::vec4 goldLight = Rgb(0xFFE08A);
inline constexpr glm::vec4 silver = Rgb(0xC9D6E3);
inline constexpr glm::vec4 silverDark = Rgb(0x97A8BA);
inline constexpr glm::vec4 silverLight = Rgb(0xEEF4FA);
inline constexpr glm::vec4 diamond = Rgb(0xBFF3FF);
inline constexpr glm::vec4 diamondLight = Rgb(0xF2FEFF);
inline constexpr glm::vec4 diamondDeep = Rgb(0x7FD8F0);
inline constexpr glm::vec4 ruby = Rgb(0xE23D5B);
inline constexpr glm::vec4 rubyDark = Rgb(0xB02343);
inline constexpr glm::vec4 velvetBlue = Rgb(0x2F4C8F);
inline constexpr glm::vec4 velvetPurple = Rgb(0x6A3A8C);
inline constexpr glm::vec4 velvetRed = Rgb(0xA8283E);
inline constexpr glm::vec4 satin = Rgb(0xFFF1E0);
inline constexpr glm::vec4 money = Rgb(0x5DBB63);
inline constexpr glm::vec4 moneyDark = Rgb(0x3E8E47);
inline constexpr glm::vec4 moneyBand = Rgb(0xF4EBC8);

// Decor
inline constexpr glm::vec4 leaf = Rgb(0x5FAE57);
inline constexpr glm::vec4 leafDark = Rgb(0x458F45);
inline constexpr glm::vec4 pot = Rgb(0xD2693F);
inline constexpr glm::vec4 soil = Rgb(0x6B4A33);

// Characters
inline constexpr glm::vec4 skinLight = Rgb(0xF5CBA7);
inline constexpr glm::vec4 skinTan = Rgb(0xD9A27A);
inline constexpr glm::vec4 skinDeep = Rgb(0x9C6744);
inline constexpr glm::vec4 eye = Rgb(0x2B2330);
inline constexpr glm::vec4 blush = Rgb(0xF29A8E);

}  // namespace host::palette
