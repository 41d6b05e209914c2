#pragma once
#include <optional>
#include <string>

namespace host {
class UiLabel;
}

// The price label of a buying panel. What it shows is also what a press charges, so the
// number is read back from the label itself.
class PriceText {
public:
    static void Write(host::UiLabel& label, int price);
    // The whole label as a decimal number; none for a missing label or any other text.
    static std::optional<int> Read(const host::UiLabel* label);
    static std::optional<int> Parse(const std::string& text);
};
