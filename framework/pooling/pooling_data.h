/*
 * Carries the settings of a pool that code asks for directly; PoolingSystem wraps its arguments in
 * one and reads them back through IPoolData.
 */
#pragma once
#include <string>
#include <vector>

#include "framework/pooling/i_pool_data.h"

namespace Ravlo::Pooling {

// A pool described in code.
class PoolingData : public IPoolData {
public:
    // Inside the parentheses each name means the parameter, not the member it hides.
    PoolingData(host::TemplateRef prefab, int capacity, bool dontDestroy, float poolTime)
        : capacity(capacity),
          poolTime(poolTime),
          dontDestroy(dontDestroy),
          prefab(std::move(prefab)) {}

    int Capacity() const override { return capacity; }
    float PoolTime() const override { return poolTime; }
    bool DontDestroy() const override { return dontDestroy; }
    const host::TemplateRef& Prefab() const override { return prefab; }
    const std::vector<std::string>& Components() const override { return components; }

    int capacity;
    float poolTime;
    bool dontDestroy;
    host::TemplateRef prefab;
    // Stays empty unless filled after construction, and then the copies have no components looked
    // up.
    std::vector<std::string> components;
};

}  // namespace Ravlo::Pooling
