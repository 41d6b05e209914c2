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
class Engine;
class Scene;
}  // namespace host

namespace Ravlo::Pooling {

// Ready-made inactive copies of templates, taken and given back instead of created and
// destroyed. Pools are keyed by template name and live in the engine's context, so they outlast
// a scene reload (a restart clears those bound to the scene). A pool never runs dry: an empty
// one grows by one copy.
class PoolingSystem {
public:
    struct ObjectData {
        host::NodeRef gameObject;
        std::map<std::type_index, host::ComponentRef<host::Component>> components;
        // Counts the takes of this copy, so that a timed return belongs to one take only.
        std::uint64_t take = 0;
    };

    explicit PoolingSystem(host::Engine& engine) : engine(engine) {}

    // The game's pools in that engine.
    static PoolingSystem& Of(host::Engine& engine);

    void Init(host::Scene& scene, const std::vector<std::shared_ptr<IPoolData>>& datas,
              int capacity);
    void InitPool(host::Scene& scene, std::shared_ptr<IPoolData> data);
    void InitPool(host::Scene& scene, const host::TemplateRef& prefab, int count, bool dontDestroy,
                  float poolBackTime);
    void CreatePool(host::Scene& scene, const std::shared_ptr<IPoolData>& data);
    bool ExtendPool(const host::TemplateRef& prefab);
    // Null when the template has no pool.
    host::Node* GetObject(const host::TemplateRef& prefab);
    // A taken copy; its gameObject is empty when the template has no pool.
    ObjectData GetData(const host::TemplateRef& prefab);
    // The copy's components of the requested classes, as cached at its making; false if the
    // object is not a taken copy or a class was not cached.
    template <class... T>
    bool GetComponent(const host::Node& object, T*&... out) const;
    // False when the object is not a taken copy of a pool (nothing is done then).
    bool Pool(host::Node& object);
    void Pool(host::Node& object, float time);
    void PoolEverything(const host::TemplateRef& prefab);
    void Clear();

    int baseCapacity = 16;
    std::map<std::string, std::shared_ptr<IPoolData>> dataDictionary;
    std::map<std::string, host::NodeRef> objectGroupDictinary;
    std::map<std::string, std::deque<ObjectData>> poolDictionary;
    std::map<std::string, std::map<std::uint64_t, ObjectData>> busyDictionary;

private:
    void PoolEnqueue(const std::string& name, ObjectData data);
    const ObjectData* FindTaken(const host::Node& object) const;
    void PoolAfter(host::Node& object, float time, std::uint64_t take);

    host::Engine& engine;
};

template <class... T>
bool PoolingSystem::GetComponent(const host::Node& object, T*&... out) const {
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
