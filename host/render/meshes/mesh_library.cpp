/*
 * Hands out meshes by key, building each from its registered recipe at the first request and
 * keeping it until the program ends. Recipes are one shared list without a lock of its own, so
 * registering has to be finished before other threads look anything up. Pointers from Find stay
 * valid and identify a mesh, which Covered relies on.
 */
#include "host/render/meshes/mesh_library.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace host {

namespace {

// Keeps stacked faces apart by less than a millimetre: invisible, but no depth fighting.
constexpr float stackGap = 0.004f;

// Created at first use, so Register works even when called during static initialisation.
std::vector<MeshRecipe>& Recipes() {
    static std::vector<MeshRecipe> recipes;
    return recipes;
}

// The earliest recipe registered under a key wins. The pointer holds only until the next Register,
// which may move the list.
const MeshRecipe* FindRecipe(const std::string& key) {
    for (const MeshRecipe& recipe : Recipes()) {
        if (key == recipe.key) {
            return &recipe;
        }
    }
    return nullptr;
}

// Each mesh that has a covered variant, with it; built once, at the first question, when
// every recipe is registered.
std::vector<std::pair<const MeshData*, std::unique_ptr<const MeshData>>> CoveredVariants() {
    std::vector<std::pair<const MeshData*, std::unique_ptr<const MeshData>>> variants;
    for (const MeshRecipe& recipe : Recipes()) {
        if (recipe.covered != nullptr) {
            // Find returns the cached address callers already hold, which Covered compares
            // against.
            variants.emplace_back(MeshLibrary::Find(recipe.key),
                                  std::make_unique<const MeshData>(recipe.covered()));
        }
    }
    return variants;
}

}  // namespace

void MeshLibrary::Register(std::vector<MeshRecipe> recipes) {
    for (MeshRecipe& recipe : recipes) {
        Recipes().push_back(recipe);
    }
}

const MeshData* MeshLibrary::Find(const std::string& key) {
    const MeshRecipe* recipe = FindRecipe(key);
    if (recipe == nullptr) {
        return nullptr;
    }
    // A loader thread may warm the cache while the main thread draws.
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<const MeshData>> built;
    // Held during the build, so a second thread waits and the mesh is made once. A recipe's build
    // must not call Find: this mutex cannot be locked twice by one thread.
    const std::lock_guard<std::mutex> lock(guard);
    auto& slot = built[recipe->key];
    if (!slot) {
        slot = std::make_unique<const MeshData>(recipe->build());
    }
    return slot.get();
}

std::vector<std::string> MeshLibrary::Keys() {
    std::vector<std::string> keys;
    for (const MeshRecipe& recipe : Recipes()) {
        keys.emplace_back(recipe.key);
    }
    return keys;
}

// Builds whatever is not cached yet; the order matches Keys().
std::vector<const MeshData*> MeshLibrary::All() {
    std::vector<const MeshData*> meshes;
    for (const MeshRecipe& recipe : Recipes()) {
        meshes.push_back(Find(recipe.key));
    }
    return meshes;
}

float MeshLibrary::StackHeight(const std::string& key) {
    const MeshRecipe* recipe = FindRecipe(key);
    if (recipe == nullptr || !recipe->item) {
        return 0.0f;
    }
    // Cannot be null here, as the recipe was found above.
    const MeshData* mesh = Find(key);
    return mesh->boundsMax.y - mesh->boundsMin.y + stackGap;
}

const MeshData* MeshLibrary::Covered(const MeshData* mesh) {
    // Filled once, at the first call; recipes registered later get no covered variant.
    static const auto variants = CoveredVariants();
    if (mesh == nullptr) {
        return nullptr;
    }
    for (const auto& [whole, covered] : variants) {
        if (whole == mesh) {
            return covered.get();
        }
    }
    return nullptr;
}

float MeshLibrary::ScrollPeriod(const std::string& key) {
    const MeshRecipe* recipe = FindRecipe(key);
    return recipe != nullptr ? recipe->scrollPeriod : 0.0f;
}

}  // namespace host
