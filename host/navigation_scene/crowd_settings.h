#pragma once
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

// The scene's limits for its walkers. Applied when it wakes, before the agents of its batch
// join the crowd; a crowd that is full says so once and names this setting.
class CrowdSettings : public Component {
public:
    int maxAgents = 128;

    static void Describe(Fields<CrowdSettings>& fields) {
        fields.Add("maxAgents", &CrowdSettings::maxAgents);
    }

    void Awake() override;
};

}  // namespace host
