#pragma once
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_label.h"

// Sizes a pill (a counter, a price bubble) to the number it shows, so "7" does not sit in a
// box made for "1000". The game's font gives every digit the same advance, so the width
// follows from the count of characters; whoever writes the text asks for the refit.
class FitToText : public host::Component {
public:
    host::ComponentRef<host::UiLabel> text;
    float padding = 0;  // everything beside the text: icons, margins (pixels)
    float minWidth = 0;

    static void Describe(host::Fields<FitToText>& fields) {
        fields.Add("text", &FitToText::text);
        fields.Add("padding", &FitToText::padding);
        fields.Add("minWidth", &FitToText::minWidth);
    }

    // The share of the font size one digit takes across.
    static constexpr float digitAdvance = 0.64f;

    void Fit();
    // Refits the pill that holds this label, if one does.
    static void Refit(host::UiLabel& label);
};
