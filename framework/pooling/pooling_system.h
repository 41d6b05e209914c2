#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/pooling/i_pool_data.h"
#include "host/scene/node.h"
#include "host/scene/node_ref.h"
#include "host/scene/template.h"

namespace host {
class Scene;
}

namespace Ravlo::Pooling {

// Ready-made inactive copies of templates, taken and given back instead of created and
// destroyed. Pools are keyed by template name and live for the process (a restart clears
// those bound to the scene). A pool never runs dry: an empty one grows by one copy.
class PoolingSystem {
public:
    struct ObjectData {
        host::NodeRef gameObject;
        std::map<std::type_index, host::ComponentRef<host::Component>> components;
        // Counts the takes of this copy, so that a timed return belongs to one take only.
        std::uint64_t take = 0;
    };

    static void Init(host::Scene& scene, const std::vector<std::shared_ptr<IPoolData>>& datas,
                     int capacity);
    static void InitPool(host::Scene& scene, std::shared_ptr<IPoolData> data);
    static void InitPool(host::Scene& scene, const host::TemplateRef& prefab, int count,
                         bool dontDestroy, float poolBackTime);
    static void CreatePool(host::Scene& scene, const std::shared_ptr<IPoolData>& data);
    static bool ExtendPool(const host::TemplateRef& prefab);
    // Null when the template has no pool.
    static host::Node* GetObject(const host::TemplateRef& prefab);
    // A taken copy; its gameObject is empty when the template has no pool.
    static ObjectData GetData(const host::TemplateRef& prefab);
    // The copy's components of the requested classes, as cached at its making; false if the
    // object is not a taken copy or a class was not cached.
    template <class... T>
    static bool GetComponent(const host::Node& object, T*&... out);
    // False when the object is not a taken copy of a pool (nothing is done then).
    static bool Pool(host::Node& object);
    static void Pool(host::Node& object, float time);
    static void PoolEverything(const host::TemplateRef& prefab);
    static void Clear();

    // Forgets every pool, persistent ones included, and restores the base capacity.
    static void ResetForTests();

    static int baseCapacity;
    static std::map<std::string, std::shared_ptr<IPoolData>> dataDictionary;
    static std::map<std::string, host::NodeRef> objectGroupDictinary;
    static std::map<std::string, std::deque<ObjectData>> poolDictionary;
    static std::map<std::string, std::map<std::uint64_t, ObjectData>> busyDictionary;

private:
    static void PoolEnqueue(const std::string& name, ObjectData data);
    static const ObjectData* FindTaken(const host::Node& object);
    static void PoolAfter(host::Node& object, float time, std::uint64_t take);
};

template <class... T>
bool PoolingSystem::GetComponent(const host::Node& object, T*&... out) {
    const ObjectData* data = FindTaken(object);
    bool all = data != nullptr;
    auto fetch = [&](auto*& slot) {
        using Wanted = std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>;
        slot = nullptr;
        if (data == nullptr) {
            return;
        }
        const auto found = data->components.find(std::type_index(typeid(Wanted)));
        if (found != data->components.end()) {
            slot = dynamic_cast<Wanted*>(found->second.Get());
        }
        all = all && slot != nullptr;
    };
    (fetch(out), ...);
    return all;
}

}  // namespace Ravlo::Pooling
