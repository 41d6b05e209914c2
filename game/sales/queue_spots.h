#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

// Where the customers of the desks stand. Each line runs straight back from its desk's queue
// point, one gap per customer, for as long as the floor lets it. Where the next spot would
// leave the walkable floor (or come too near another line's spot) the line turns once, to
// the side with more room, and runs along whatever stopped it, so a long queue stays on the
// floor instead of running out of the hall, where the customers at its back could never
// reach their spots and would walk for good. Where the turned line is stopped too, it ends:
// its desk is full.
class QueueSpots {
public:
    // How far a customer walks from the first point to the second; infinite when it cannot
    // get there or cannot stand there.
    using Walk = std::function<float(glm::vec3 from, glm::vec3 to)>;

    // The front of one line: the desk's queue point and its forward direction, which points
    // from the queue towards the desk.
    struct Front {
        glm::vec3 position{0};
        glm::vec3 forward{0, 0, 1};

        bool operator==(const Front&) const = default;
    };

    struct Line {
        Front front;
        float gap = 1.5f;
        std::vector<glm::vec3> spots;  // front first

        // Spot k; past the last, on along the straight line from the front.
        glm::vec3 Spot(std::size_t k) const;
    };

    // Up to `count` spots a `gap` apart for each front. The lines are laid a spot at a time in
    // turn, so desks share a crowded floor fairly. The first spot of a line is its front.
    static std::vector<Line> Lay(const std::vector<Front>& fronts, float gap, int count,
                                 const Walk& walk);
};
