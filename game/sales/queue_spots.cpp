#include "game/sales/queue_spots.h"

#include <algorithm>
#include <cmath>

#include "framework/utilities/math_extensions.h"

namespace {

// Spots nearer than this share of the gap would put two customers on top of each other
// (neighbours in a line, and the last spots of two lines that meet, stand one gap apart).
constexpr float kSpacing = 0.75f;
// A step of the line is straight while the next spot is this near along the floor; a detour
// round a wall means it has left the open floor.
constexpr float kStraight = 1.05f;

struct Laying {
    QueueSpots::Line line;
    glm::vec3 rowStart{0};
    glm::vec3 rowForward{0};
    int rowSpots = 1;
    glm::vec3 across{0};  // the sides the line may turn to
    bool turned = false;
    bool done = false;
};

bool Spaced(const std::vector<Laying>& lines, glm::vec3 spot, float gap) {
    const float least = kSpacing * gap;
    for (const Laying& laying : lines) {
        for (const glm::vec3& other : laying.line.spots) {
            const glm::vec2 apart(spot.x - other.x, spot.z - other.z);
            if (glm::dot(apart, apart) < least * least) {
                return false;
            }
        }
    }
    return true;
}

bool Open(const std::vector<Laying>& lines, glm::vec3 from, glm::vec3 to, float gap,
          const QueueSpots::Walk& walk) {
    return Spaced(lines, to, gap) && walk(from, to) <= kStraight * gap;
}

// Whether the spot is nearer the front of line `index` than the front of any other line.
bool Nearest(const std::vector<Laying>& lines, std::size_t index, glm::vec3 spot) {
    const float own = Ravlo::MathExtensions::FlatDistance(spot, lines[index].line.front.position);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != index &&
            Ravlo::MathExtensions::FlatDistance(spot, lines[i].line.front.position) <= own) {
            return false;
        }
    }
    return true;
}

// How many spots in a row line `index` would get going `direction` from `from`, up to
// `wanted`. Only floor nearer its own desk than any other counts: two desks whose lines turn
// towards each other would meet halfway and both end short, where one of them turning away
// leaves both the more room.
int Room(const std::vector<Laying>& lines, std::size_t index, glm::vec3 from, glm::vec3 direction,
         float gap, int wanted, const QueueSpots::Walk& walk) {
    int room = 0;
    glm::vec3 last = from;
    while (room < wanted) {
        const glm::vec3 next = from + direction * (static_cast<float>(room + 1) * gap);
        if (!Nearest(lines, index, next) || !Open(lines, last, next, gap, walk)) {
            break;
        }
        last = next;
        room += 1;
    }
    return room;
}

// One more spot for the line: straight on; where that is barred, once, a turn to the side
// with more room, along whatever barred it. A single file keeps the floor beside it free, so
// a newcomer walks past the line to its end instead of squeezing through it.
void Extend(std::vector<Laying>& lines, std::size_t index, int count,
            const QueueSpots::Walk& walk) {
    Laying& laying = lines[index];
    QueueSpots::Line& line = laying.line;
    const float gap = line.gap;
    const glm::vec3 last = line.spots.back();
    const glm::vec3 straight =
        laying.rowStart - laying.rowForward * (static_cast<float>(laying.rowSpots) * gap);
    if (Open(lines, last, straight, gap, walk)) {
        line.spots.push_back(straight);
        laying.rowSpots += 1;
        return;
    }
    laying.done = true;
    if (laying.turned || laying.across == glm::vec3(0)) {
        return;
    }
    laying.turned = true;
    if (line.spots.size() > 2) {
        // Turned where it was stopped, the line would run along the edge with a strip of floor
        // behind it where a newcomer could walk in and find no way through to its spot.
        line.spots.pop_back();
    }
    const glm::vec3 corner = line.spots.back();
    const int wanted = count - static_cast<int>(line.spots.size());
    const int right = Room(lines, index, corner, laying.across, gap, wanted, walk);
    const int left = Room(lines, index, corner, -laying.across, gap, wanted, walk);
    if (std::max(left, right) == 0) {
        return;
    }
    laying.rowStart = corner;
    laying.rowForward = left > right ? laying.across : -laying.across;
    laying.rowSpots = 2;
    line.spots.push_back(corner - laying.rowForward * gap);
    laying.done = false;
}

}  // namespace

glm::vec3 QueueSpots::Line::Spot(std::size_t k) const {
    if (k < spots.size()) {
        return spots[k];
    }
    return front.position - front.forward * (static_cast<float>(k) * gap);
}

std::vector<QueueSpots::Line> QueueSpots::Lay(const std::vector<Front>& fronts, float gap,
                                              int count, const Walk& walk) {
    std::vector<Laying> lines(fronts.size());
    for (std::size_t i = 0; i < fronts.size(); ++i) {
        Laying& laying = lines[i];
        laying.line.front = fronts[i];
        laying.line.gap = gap;
        laying.line.spots.push_back(fronts[i].position);
        laying.rowStart = fronts[i].position;
        laying.rowForward = fronts[i].forward;
        const glm::vec2 flat(fronts[i].forward.x, fronts[i].forward.z);
        if (glm::dot(flat, flat) > 1e-6f) {
            const glm::vec2 unit = glm::normalize(flat);
            laying.across = glm::vec3(unit.y, 0, -unit.x);
        }
        laying.done = count <= 1;
    }
    bool growing = true;
    while (growing) {
        growing = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Laying& laying = lines[i];
            if (laying.done) {
                continue;
            }
            Extend(lines, i, count, walk);
            laying.done = laying.done || static_cast<int>(laying.line.spots.size()) >= count;
            growing = growing || !laying.done;
        }
    }
    std::vector<Line> laid;
    laid.reserve(lines.size());
    for (Laying& laying : lines) {
        laid.push_back(std::move(laying.line));
    }
    return laid;
}
