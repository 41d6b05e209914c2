#pragma once
// The page's start as a chain of short tasks. A phone's browser counts every task over 50 ms as
// time the page would not answer a touch, and a phone's processor is several times slower than
// the machines the game is built on: so each step of the start runs in a task of its own, and
// the browser gets the thread back (to paint, to take input) between two steps. A step that
// cannot finish in a few milliseconds does a slice of its work and asks to run again.
#include <deque>
#include <functional>
#include <string>

namespace host {

class WebStartup {
public:
    enum class Outcome {
        Done,   // on to the next step
        Again,  // this step has more to do: run it once more, in the next task
        Failed  // the start ends here; the step has said why
    };
    using Step = std::function<Outcome()>;

    // How long a slicing step should work before it hands the thread back: a quarter of the
    // 50 ms a task may take, for a processor four times slower than this one.
    static constexpr double kSliceMs = 6.0;

    // Steps run in the order added; a running step may add more after the last.
    void Then(Step step);
    // Runs the first step in a task after this one. The chain must outlive its last step.
    void Run();
    bool Finished() const { return steps.empty() && !running; }
    // The page's clock, in milliseconds, for a step that slices its work by time.
    static double Now();

private:
    static void RunNext(void* self);
    std::deque<Step> steps;
    bool running = false;
};

}  // namespace host
