#pragma once
#include <memory>
#include <vector>

#include "framework/systems/game_system.h"
#include "host/scene/asset.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace Ravlo {

// Writes the shared objects into the fields of every system before the first init: for each
// injectable field, each object in turn is offered, so the last one that fits stays.
class InjectionsInstaller : public host::Component {
public:
    int StartOrder() const override { return 100; }
    void Start() override;

    void Process();
    static void Inject(const std::vector<GameSystem*>& systems,
                       const std::vector<std::shared_ptr<host::Asset>>& injections);
    static void Process(const std::vector<GameSystem*>& systems,
                        const std::vector<std::shared_ptr<host::Asset>>& injections);

    static void Describe(host::Fields<InjectionsInstaller>& fields) {
        fields.Add("additionalInjections", &InjectionsInstaller::additionalInjections);
    }

    std::vector<std::shared_ptr<host::Asset>> additionalInjections;
};

}  // namespace Ravlo
