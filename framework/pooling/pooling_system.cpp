/*
 * Keeps ready copies of templates and moves them between two states: idle in a queue of
 * poolDictionary, or taken in busyDictionary under the copy's instance id. InitPool records the
 * description and has the queue filled through ExtendPool, GetData moves a copy from idle to
 * taken, and Pool moves it back, at once or from a timer. The maps are all keyed by template name,
 * and a return looks the copy up by its node name, so a taken copy must not be renamed.
 */
#include "framework/pooling/pooling_system.h"

#include "framework/pooling/pooling_data.h"
#include "host/app/engine.h"
#include "host/scene/class_registry.h"
#include "host/scene/scene.h"

namespace Ravlo::Pooling {

namespace {

// The copy's component of each cached class; a class the copy lacks is left out.
std::map<std::type_index, host::ComponentRef<host::Component>> CachedComponents(
    const host::Node& copy, const std::vector<std::string>& classNames) {
    std::map<std::type_index, host::ComponentRef<host::Component>> cached;
    for (const std::string& className : classNames) {
        const host::ComponentClass* type = host::ClassRegistry::Instance().FindComponent(className);
        if (type == nullptr) {
            continue;
        }
        for (const auto& component : copy.Components()) {
            const auto& held = *component;
            // Matches the exact class only: a component of a derived class is not cached, and of
            // several of the same class the first wins.
            if (std::type_index(typeid(held)) == type->type) {
                cached[type->type] = component.get();
                break;
            }
        }
    }
    return cached;
}

}  // namespace

PoolingSystem& PoolingSystem::Of(host::Engine& engine) {
    return engine.GetContext().Get<PoolingSystem>();
}

void PoolingSystem::Init(host::Scene& scene, const std::vector<std::shared_ptr<IPoolData>>& datas,
                         int capacity) {
    // Zero or less keeps the present value: an installer whose baseCapacity is 0 leaves the
    // default of 16 in force.
    if (capacity >= 1) {
        baseCapacity = capacity;
    }
    for (const auto& data : datas) {
        InitPool(scene, data);
    }
}

void PoolingSystem::InitPool(host::Scene& scene, std::shared_ptr<IPoolData> data) {
    if (data == nullptr || !data->Prefab()) {
        return;
    }
    const std::string& name = data->Prefab().Name();
    // The first description of a name wins, so a pool that outlived a scene change is not filled a
    // second time.
    if (dataDictionary.count(name) != 0) {
        return;
    }
    // Recorded before the fill, because ExtendPool refuses a name it cannot find here.
    dataDictionary[name] = data;
    CreatePool(scene, data);
}

void PoolingSystem::InitPool(host::Scene& scene, const host::TemplateRef& prefab, int count,
                             bool dontDestroy, float poolBackTime) {
    InitPool(scene, std::make_shared<PoolingData>(prefab, count, dontDestroy, poolBackTime));
}

void PoolingSystem::CreatePool(host::Scene& scene, const std::shared_ptr<IPoolData>& data) {
    const int count = data->Capacity() > 0 ? data->Capacity() : baseCapacity;
    const std::string& name = data->Prefab().Name();
    if (poolDictionary.count(name) == 0) {
        // Indexing creates the empty queue, whose presence is what tells GetData that the pool
        // exists.
        poolDictionary[name];
        host::Node& group = scene.CreateNode("[POOL] " + name + " group");
        if (data->DontDestroy()) {
            scene.MarkPersistent(group);
        }
        objectGroupDictinary[name] = group;
    }
    for (int i = 0; i < count; ++i) {
        if (!ExtendPool(data->Prefab())) {
            return;
        }
    }
}

bool PoolingSystem::ExtendPool(const host::TemplateRef& prefab) {
    const std::string& name = prefab.Name();
    const auto data = dataDictionary.find(name);
    const auto group = objectGroupDictinary.find(name);
    if (data == dataDictionary.end() || group == objectGroupDictinary.end() || !group->second) {
        return false;
    }
    const host::Instantiated copy = engine.TryInstantiate(prefab);
    if (!copy) {
        return false;
    }
    if (data->second->DontDestroy()) {
        engine.GetScene().MarkPersistent(*copy);
    }
    // FindTaken and Pool use the node's name to find the pool this copy belongs to.
    copy->SetName(name);
    ObjectData made;
    made.gameObject = &*copy;
    made.components = CachedComponents(*copy, data->second->Components());
    PoolEnqueue(name, std::move(made));
    return true;
}

void PoolingSystem::PoolEnqueue(const std::string& name, ObjectData data) {
    host::Node* copy = data.gameObject.Get();
    if (copy == nullptr) {
        return;
    }
    const auto group = objectGroupDictinary.find(name);
    if (group != objectGroupDictinary.end() && group->second) {
        copy->SetParent(group->second.Get());
    }
    poolDictionary[name].push_back(std::move(data));
    copy->SetActive(false);
}

host::Node* PoolingSystem::GetObject(const host::TemplateRef& prefab) {
    return GetData(prefab).gameObject.Get();
}

PoolingSystem::ObjectData PoolingSystem::GetData(const host::TemplateRef& prefab) {
    const std::string& name = prefab.Name();
    const auto queue = poolDictionary.find(name);
    if (queue == poolDictionary.end()) {
        return {};
    }
    // A copy destroyed by someone else while idle is dropped on the way.
    while (!queue->second.empty() && !queue->second.front().gameObject) {
        queue->second.pop_front();
    }
    // ExtendPool puts the new copy into this same queue, so there is a front to take afterwards.
    // With a capacity of 2 and both copies out, a third take makes a third copy, and the pool
    // holds 3 once all are back.
    if (queue->second.empty() && !ExtendPool(prefab)) {
        return {};
    }
    ObjectData data = std::move(queue->second.front());
    queue->second.pop_front();
    // The count travels with the copy through the queue and the busy map, so it keeps rising
    // across returns.
    ++data.take;
    host::Node& copy = *data.gameObject.Get();
    auto& busy = busyDictionary[name];
    const auto description = dataDictionary.find(name);
    if (description != dataDictionary.end() && description->second->PoolTime() > 0) {
        PoolAfter(copy, description->second->PoolTime(), data.take);
    }
    // Recorded before the copy is activated, so that code running on activation can already find
    // it as taken.
    busy[copy.InstanceId()] = data;
    copy.SetParent(nullptr);
    copy.SetActive(true);
    return data;
}

// The pointer leads into the busy map and holds only until that copy is given back or the map is
// cleared.
const PoolingSystem::ObjectData* PoolingSystem::FindTaken(const host::Node& object) const {
    const auto busy = busyDictionary.find(object.Name());
    if (busy == busyDictionary.end()) {
        return nullptr;
    }
    const auto found = busy->second.find(object.InstanceId());
    return found != busy->second.end() ? &found->second : nullptr;
}

bool PoolingSystem::Pool(host::Node& object) {
    const auto busy = busyDictionary.find(object.Name());
    if (busy == busyDictionary.end()) {
        return false;
    }
    const auto found = busy->second.find(object.InstanceId());
    if (found == busy->second.end()) {
        return false;
    }
    ObjectData data = std::move(found->second);
    // With the entry gone, a second return of the same copy finds nothing and is refused, so it
    // cannot be queued twice.
    busy->second.erase(found);
    PoolEnqueue(object.Name(), std::move(data));
    return true;
}

void PoolingSystem::Pool(host::Node& object, float time) {
    const ObjectData* data = FindTaken(object);
    if (data != nullptr) {
        PoolAfter(object, time, data->take);
    }
}

// Only the take that asked for it is given back: a copy returned by hand and taken again in
// the meantime stays with its new holder.
void PoolingSystem::PoolAfter(host::Node& object, float time, std::uint64_t take) {
    engine.Routines().After(time, [this, ref = object.Ref(), take] {
        host::Node* copy = ref.Get();
        if (copy == nullptr) {
            return;
        }
        const ObjectData* data = FindTaken(*copy);
        // With a pool time of 3 seconds, a copy taken at 0 (take 1), returned at 1 and taken again
        // at 2 (take 2) is left alone by the first timer at 3, since 2 is not 1; the second timer
        // returns it at 5.
        if (data != nullptr && data->take == take) {
            Pool(*copy);
        }
    });
}

void PoolingSystem::PoolEverything(const host::TemplateRef& prefab) {
    const auto busy = busyDictionary.find(prefab.Name());
    if (busy == busyDictionary.end()) {
        return;
    }
    // Pool erases from the busy map, so the loop walks a copy of it.
    const std::map<std::uint64_t, ObjectData> snapshot = busy->second;
    for (const auto& [id, data] : snapshot) {
        if (host::Node* copy = data.gameObject.Get()) {
            Pool(*copy);
        }
    }
}

void PoolingSystem::Clear() {
    // Entries are erased from dataDictionary inside the loop, so the walk and its name reference
    // need a copy that stays whole.
    const auto snapshot = dataDictionary;
    for (const auto& [name, data] : snapshot) {
        if (data->DontDestroy()) {
            // Has to happen before busyDictionary is cleared below, as Pool finds taken copies
            // only there.
            PoolEverything(data->Prefab());
            continue;
        }
        const auto group = objectGroupDictinary.find(name);
        if (group != objectGroupDictinary.end() && group->second) {
            group->second->GetScene().Destroy(*group->second);
        }
        // InitPool ignores a name that is still listed here, so the entry must go for the pool to
        // be built again in the next scene.
        dataDictionary.erase(name);
        poolDictionary.erase(name);
        objectGroupDictinary.erase(name);
    }
    // Persistent pools have their live copies back by now. For copies still taken from scene-bound
    // pools, a later Pool call or a pending timer finds no entry and does nothing.
    busyDictionary.clear();
}

}  // namespace Ravlo::Pooling
