/*
 * Turns a price into plain decimal text and back, so Read returns the number Write put there.
 */
#include "game/unlocking/price_text.h"

#include <charconv>

#include "host/ui/ui_label.h"

void PriceText::Write(host::UiLabel& label, int price) {
    label.text = std::to_string(price);
}

std::optional<int> PriceText::Read(const host::UiLabel* label) {
    if (label == nullptr) {
        return std::nullopt;
    }
    return Parse(label->text);
}

std::optional<int> PriceText::Parse(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Partial matches are refused: "120" gives 120, but "120 $", "+5" or a number too big for int
    // gives none.
    if (error != std::errc() || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}
