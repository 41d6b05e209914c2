#pragma once
#include <string>
#include <vector>

#include "host/scene/template.h"

namespace Ravlo::Pooling {

// What a pool is made of. The template's name is the pool's key.
class IPoolData {
public:
    virtual ~IPoolData() = default;
    virtual int Capacity() const = 0;      // 0 or less: the base capacity
    virtual float PoolTime() const = 0;    // seconds until a taken copy returns; 0 or less: never
    virtual bool DontDestroy() const = 0;  // the pool and its copies survive scene changes
    virtual const host::TemplateRef& Prefab() const = 0;
    // Class names of the template's components that are looked up once on every copy.
    virtual const std::vector<std::string>& Components() const = 0;
};

}  // namespace Ravlo::Pooling
