/*
 * Holds the list pairing resource kinds with the labels that show their balances, which
 * ResourceLoadingSystem searches by kind.
 */
#pragma once
#include <vector>

#include "framework/data/resource_data.h"
#include "framework/ui/ui_screen.h"

namespace Ravlo {

// The balance displays.
class ResourceUIScreen : public UIScreen {
public:
    static void Describe(host::Fields<ResourceUIScreen>& fields) {
        UIScreen::Describe(fields);
        fields.Add("resourcesUI", &ResourceUIScreen::resourcesUI);
    }

    std::vector<ResourceData> resourcesUI;
};

}  // namespace Ravlo
