#pragma once
#include <string>
#include <vector>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

// A hall's own look over the pieces every hall is built from: its floors and walls drawn with
// meshes of its own, so that a second hall is not a copy of the first. Whatever the hall holds
// at start, shown or not yet, is dressed once.
class HallLook : public host::Component {
public:
    struct Swap {
        std::string from;
        std::string to;

        static void Describe(host::Fields<Swap>& fields) {
            fields.Add("from", &Swap::from);
            fields.Add("to", &Swap::to);
        }
    };

    std::vector<Swap> swaps;

    static void Describe(host::Fields<HallLook>& fields) { fields.Add("swaps", &HallLook::swaps); }

    void Awake() override;
};
