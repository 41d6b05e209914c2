#include "host/view/camera.h"
#include "host/view/character_visual.h"
#include "host/view/visual.h"

LAPIDARY_REGISTER_COMPONENT(host::Camera, "Camera")
LAPIDARY_REGISTER_COMPONENT(host::Visual, "Visual")
LAPIDARY_REGISTER_COMPONENT(host::CharacterVisual, "CharacterVisual")
