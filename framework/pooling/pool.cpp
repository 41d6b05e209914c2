/*
 * Rebuilds a pool asset's list of component classes from its template's JSON.
 */
#include "framework/pooling/pool.h"

namespace Ravlo::Pooling {

void Pool::GetComponents() {
    // Cleared first, so a missing template or one without a components array leaves the list
    // empty.
    cachedComponents.clear();
    const host::Template* source = prefab.Get();
    if (source == nullptr || !source->root.contains("components") ||
        !source->root["components"].is_array()) {
        return;
    }
    for (const auto& component : source->root["components"]) {
        // Malformed entries are skipped, not reported.
        if (component.is_object() && component.contains("class") &&
            component["class"].is_string()) {
            cachedComponents.push_back(component["class"].get<std::string>());
        }
    }
}

}  // namespace Ravlo::Pooling

LAPIDARY_REGISTER_ASSET(Ravlo::Pooling::Pool, "Pool")
