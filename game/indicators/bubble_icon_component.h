#pragma once
#include <string>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

// The picture a price bubble shows beside the price, so that it says what it buys: put on
// the bought object (or any node above its unlock point).
class BubbleIconComponent : public host::Component {
public:
    // The sprite that asks for the bubble's own padlock rather than a picture.
    static constexpr const char* padlock = "padlock";

    std::string sprite;

    static void Describe(host::Fields<BubbleIconComponent>& fields) {
        fields.Add("sprite", &BubbleIconComponent::sprite);
    }
};
