#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/pooling/pool.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace Ravlo::Pooling {

// Fills the pools at its first frame from the pool assets under <assets>/<loadingPath>/,
// when pooling is on.
class PoolInstaller : public host::Component {
public:
    int StartOrder() const override { return 10; }
    void Start() override;

    // Every pool asset file under the folder, in path order. A bad file stops the game with a
    // message naming the file and field.
    std::vector<std::shared_ptr<IPoolData>> LoadPools();

    static void Describe(host::Fields<PoolInstaller>& fields) {
        fields.Add("usePooling", &PoolInstaller::usePooling);
        fields.Add("baseCapacity", &PoolInstaller::baseCapacity);
        fields.Add("loadingPath", &PoolInstaller::loadingPath);
    }

    bool usePooling = false;
    int baseCapacity = 0;
    std::string loadingPath = "Pooling";
};

}  // namespace Ravlo::Pooling
