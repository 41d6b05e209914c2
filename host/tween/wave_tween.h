#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "host/tween/tween.h"

namespace host {

class Random;

// A punch or a shake: the node swings through a row of offsets about its start value, each
// smaller than the one before, and comes to rest exactly on the start value. Each swing takes
// a little longer than the one before, and the ease applies to every swing on its own.
class WaveTween : public Tween {
public:
    enum class Property { LocalPosition, LocalScale };

    // Out along `punch`, back past the start by `elasticity` (0..1) of the swing, and so on:
    // `vibrato` swings per second.
    static std::shared_ptr<WaveTween> Punch(Node& target, Property property, glm::vec3 punch,
                                            float duration, int vibrato, float elasticity);
    // Swings in directions drawn from `random`, each roughly opposite the one before (within
    // `randomness` degrees), scaled per axis by `strength` and fading to nothing.
    static std::shared_ptr<WaveTween> Shake(Node& target, Property property, float duration,
                                            glm::vec3 strength, int vibrato, float randomness,
                                            Random& random);

    WaveTween(Node& target, Property property, float duration, std::vector<glm::vec3> offsets);

protected:
    void Startup(Node& target) override;
    void ApplyAt(Node& target, float cycleTime, bool jump) override;

private:
    static int SwingCount(float duration, int vibrato);

    Property property;
    std::vector<glm::vec3> offsets;  // the last one is zero: the start value
    std::vector<float> swingEnds;    // seconds into the tween at which each swing arrives
    glm::vec3 from{0};
};

}  // namespace host
