#pragma once
#include <string>
#include <vector>

#include "framework/pooling/i_pool_data.h"
#include "host/scene/asset.h"
#include "host/scene/field_codec.h"

namespace Ravlo::Pooling {

// A pool described by an asset file: {"class": "Pool", "fields": {...}}.
class Pool : public host::Asset, public IPoolData {
public:
    int Capacity() const override { return capacity; }
    float PoolTime() const override { return poolTime; }
    bool DontDestroy() const override { return dontDestroy; }
    const host::TemplateRef& Prefab() const override { return prefab; }
    const std::vector<std::string>& Components() const override { return cachedComponents; }

    // Lists every component class of the template's root node (a scene-editing aid).
    void GetComponents();

    static void Describe(host::Fields<Pool>& fields) {
        fields.Add("capacity", &Pool::capacity);
        fields.Add("poolTime", &Pool::poolTime);
        fields.Add("dontDestroy", &Pool::dontDestroy);
        fields.Add("prefab", &Pool::prefab);
        fields.Add("cachedComponents", &Pool::cachedComponents);
    }

    int capacity = 0;
    float poolTime = 0;
    bool dontDestroy = false;
    host::TemplateRef prefab;
    std::vector<std::string> cachedComponents;
};

}  // namespace Ravlo::Pooling
