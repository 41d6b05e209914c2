#include "framework/utilities/collision_listener_2d.h"

#include "host/scene/field_codec.h"

// An event without listeners dispatches to nobody, so the callbacks raise them as they come.
LAPIDARY_REGISTER_COMPONENT(Ravlo::CollisionListener2D, "CollisionListener2D")
