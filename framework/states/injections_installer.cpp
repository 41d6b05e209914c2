/*
 * Hands shared objects to the live systems of the game through their field tables. The pre-start
 * event triggers the work, which gathers the systems from the bootstrap context and the objects
 * from both that context and this component, then offers them field by field. The system registry
 * must be filled by the time that event is raised, since it is read then and not in Start.
 */
#include "framework/states/injections_installer.h"

#include "framework/bootstrap/bootstrap.h"
#include "host/scene/class_registry.h"

namespace Ravlo {

void InjectionsInstaller::Start() {
    const host::ComponentRef<InjectionsInstaller> self(this);
    Bootstrap::Of(GetEngine()).OnGamePreStartEvent.AddListener([self] {
        if (InjectionsInstaller* installer = self.Get()) {
            installer->Process();
        }
    });
}

void InjectionsInstaller::Process() {
    const BootstrapContext& game = Bootstrap::Of(GetEngine());
    std::vector<GameSystem*> systems;
    for (const auto& [type, system] : game.systems) {
        if (GameSystem* live = system.Get()) {
            systems.push_back(live);
        }
    }
    // Works on a copy, so the context's own list does not grow. The component's entries come last
    // and therefore win: with {P, C1} in the context and {C2} here, a field that both C1 and C2
    // fit ends with C2.
    std::vector<std::shared_ptr<host::Asset>> injections = game.itemsToInject;
    injections.insert(injections.end(), additionalInjections.begin(), additionalInjections.end());
    Process(systems, injections);
}

void InjectionsInstaller::Process(const std::vector<GameSystem*>& systems,
                                  const std::vector<std::shared_ptr<host::Asset>>& injections) {
    Inject(systems, injections);
}

// A system's fields are those of its class's field table; a class that data cannot name has
// no table and receives nothing.
void InjectionsInstaller::Inject(const std::vector<GameSystem*>& systems,
                                 const std::vector<std::shared_ptr<host::Asset>>& injections) {
    if (injections.empty()) {
        return;
    }
    for (GameSystem* system : systems) {
        // The pointer is dereferenced unchecked, so callers must pass no null systems; Process
        // filters them out.
        const host::ComponentClass* type = host::ClassRegistry::Instance().ClassOf(*system);
        if (type == nullptr) {
            continue;
        }
        void* object = type->object(*system);
        for (const host::FieldInfo& field : type->fields.All()) {
            if (!field.inject) {
                continue;
            }
            for (const auto& injection : injections) {
                if (injection != nullptr) {
                    field.inject(object, injection);
                }
            }
        }
    }
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::InjectionsInstaller, "InjectionsInstaller")
