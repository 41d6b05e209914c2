#pragma once
#include <exception>
#include <utility>

#include "host/core/coroutine.h"

namespace host {

class RoutineScheduler;

// A timed routine: a coroutine started on an owner through the RoutineScheduler. It runs to
// its first wait at once; each `co_await Wait(s)` or `co_await NextFrame()` hands control
// back to the main loop. When the owner is destroyed or deactivated the routine simply ends.
class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint64_t id = 0;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Kept for the scheduler to raise once the routine is put away, so that a failed
        // check inside a routine reaches the frame like one anywhere else.
        void unhandled_exception() { failure = std::current_exception(); }
        std::exception_ptr failure;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle(handle) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle, {}); }

private:
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

// Resumes the routine once `seconds` of game time have passed.
struct Wait {
    explicit Wait(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes the routine in the routine pass of the next frame (or of this frame, when it is
// queued before this frame's routine pass began).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

}  // namespace host
