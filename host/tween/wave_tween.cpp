/*
 * Plays punches and shakes as a row of offsets added to the value the node had at startup. Punch
 * and Shake differ only in how they fill that row; the constructor forces the last offset to zero
 * and gives each swing its end time. ApplyAt finds the swing under way and eases from the previous
 * offset to the current one.
 */
#include "host/tween/wave_tween.h"

#include <algorithm>
#include <cmath>

#include "host/core/random.h"
#include "host/scene/node.h"
#include "host/tween/tween_math.h"

namespace host {
namespace {

// A long tween with a huge vibrato would otherwise ask for millions of swings.
constexpr int maxSwings = 4096;

glm::vec3 ClampLength(glm::vec3 value, float maxLength) {
    const float length = glm::length(value);
    // The negated tests also catch NaN, which fails every comparison, and a zero vector, which has
    // no direction to scale.
    if (!(maxLength > 0) || !(length > 0)) {
        return glm::vec3(0);
    }
    return length > maxLength ? value * (maxLength / length) : value;
}

}  // namespace

int WaveTween::SwingCount(float duration, int vibrato) {
    const double swings = static_cast<double>(std::max(vibrato, 0)) * std::max(duration, 0.0f);
    // Two is the least that works: one swing out and one back to rest. A NaN product lands here
    // too. For example, 0.5 s at a vibrato of 10 gives 5 swings.
    if (!(swings >= 2)) {
        return 2;
    }
    return static_cast<int>(std::min(swings, static_cast<double>(maxSwings)));
}

std::shared_ptr<WaveTween> WaveTween::Punch(Node& target, Property property, glm::vec3 punch,
                                            float duration, int vibrato, float elasticity) {
    // std::clamp would let NaN through, so values that are not finite are replaced first.
    const float springBack = std::clamp(std::isfinite(elasticity) ? elasticity : 1.0f, 0.0f, 1.0f);
    const int swings = SwingCount(duration, vibrato);
    float strength = glm::length(punch);
    const float decay = strength / static_cast<float>(swings);
    std::vector<glm::vec3> offsets(static_cast<std::size_t>(swings), glm::vec3(0));
    // The last offset is left at zero. With a punch of length 1, 5 swings and full elasticity, the
    // offsets along the punch are 1, -0.8, 0.6, -0.4 and 0; an elasticity of 0.5 halves only the
    // negative ones.
    for (int i = 0; i + 1 < swings; ++i) {
        glm::vec3& offset = offsets[static_cast<std::size_t>(i)];
        if (i == 0) {
            offset = punch;
        } else if (i % 2 == 1) {
            offset = -ClampLength(punch, strength * springBack);
        } else {
            offset = ClampLength(punch, strength);
        }
        strength -= decay;
    }
    return std::make_shared<WaveTween>(target, property, duration, std::move(offsets));
}

std::shared_ptr<WaveTween> WaveTween::Shake(Node& target, Property property, float duration,
                                            glm::vec3 strength, int vibrato, float randomness,
                                            Random& random) {
    const float spread = std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f);
    const int swings = SwingCount(duration, vibrato);
    std::vector<glm::vec3> offsets(static_cast<std::size_t>(swings), glm::vec3(0));
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 0; i + 1 < swings; ++i) {
        if (i > 0) {
            // Turns straight back, then strays by up to `spread` degrees; with a spread of 0 the
            // node swings to and fro along one line.
            angle = angle - 180.0f + random.Range(-spread, spread);
        }
        // The yaw tilts the direction out of the xy plane into z and keeps its length at 1. The
        // order and number of random draws decide the result, so changing them alters what a given
        // seed produces.
        const float yaw = glm::radians(random.Range(-spread, spread));
        const float pitch = glm::radians(angle);
        const glm::vec3 flat(std::cos(pitch), std::sin(pitch), 0.0f);
        const glm::vec3 direction(flat.x * std::cos(yaw), flat.y, -flat.x * std::sin(yaw));
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(swings);
        offsets[static_cast<std::size_t>(i)] = direction * strength * fade;
    }
    return std::make_shared<WaveTween>(target, property, duration, std::move(offsets));
}

WaveTween::WaveTween(Node& target, Property property, float duration,
                     std::vector<glm::vec3> swingOffsets)
    : Tween(NodeRef(target), duration, Ease::OutQuad),
      property(property),
      offsets(std::move(swingOffsets)) {
    if (offsets.empty()) {
        offsets.emplace_back(0);
    }
    offsets.back() = glm::vec3(0);
    // Swing i lasts in proportion to i + 1, so the dying swings slow down.
    const double count = static_cast<double>(offsets.size());
    // The sum of 1 to count. With 4 swings in 1 s the total is 10, and the swings end at 0.1, 0.3,
    // 0.6 and 1.
    const double total = count * (count + 1) / 2;
    double reached = 0;
    swingEnds.reserve(offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        reached += static_cast<double>(i + 1);
        swingEnds.push_back(static_cast<float>(CycleDuration() * reached / total));
    }
    // Set outright so that rounding cannot leave the last swing ending short of the tween or
    // beyond it.
    swingEnds.back() = CycleDuration();
}

void WaveTween::Startup(Node& target) {
    from = property == Property::LocalScale ? target.LocalScale() : target.LocalPosition();
}

void WaveTween::ApplyAt(Node& target, float cycleTime, bool /*jump*/) {
    glm::vec3 offset(0);
    // At the end the offset stays zero, so the node gets exactly its start value back.
    if (cycleTime < CycleDuration()) {
        // Finds the first swing that ends after cycleTime. With ends 0.1, 0.3, 0.6 and 1, a time
        // of 0.2 falls in swing 1, halfway along it.
        const auto next = std::upper_bound(swingEnds.begin(), swingEnds.end(), cycleTime);
        const auto swing = static_cast<std::size_t>(std::min<std::ptrdiff_t>(
            next - swingEnds.begin(), static_cast<std::ptrdiff_t>(swingEnds.size()) - 1));
        const float start = swing == 0 ? 0.0f : swingEnds[swing - 1];
        const float length = swingEnds[swing] - start;
        const float along = length > 0 ? (cycleTime - start) / length : 1.0f;
        const glm::vec3 previous = swing == 0 ? glm::vec3(0) : offsets[swing - 1];
        offset = TweenLerp(previous, offsets[swing], ApplyEase(GetEase(), along));
    }
    if (property == Property::LocalScale) {
        target.SetLocalScale(from + offset);
    } else {
        target.SetLocalPosition(from + offset);
    }
}

}  // namespace host
