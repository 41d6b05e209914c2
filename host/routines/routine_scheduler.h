#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/routines/routine.h"

namespace host {

class Component;
struct GameTime;

// The main loop's queue of continuations: suspended routines and delayed calls. Nothing
// here is a thread; everything resumes in the routine pass of a frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const GameTime& time);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Starts a routine on an owner; it runs until its first wait before this returns.
    std::uint64_t Start(Component& owner, Routine routine);
    void Stop(std::uint64_t routineId);
    void StopAll(const Component& owner);
    // Calls `action` after `delay` seconds of game time (0: in the next routine pass). With an
    // owner, the call is dropped if the owner is gone by then.
    void After(float delay, std::function<void()> action, Component* owner = nullptr);
    // A call in the next routine pass: the one-yield continuation.
    void Defer(std::function<void()> action, Component* owner = nullptr);

    // Driven by the engine.
    void BeginFrame();
    void ResumeDue();
    void Clear();
    std::size_t PendingCount() const { return entries.size(); }

    // Used by the awaiters.
    void SuspendFor(Routine::Handle handle, float seconds);
    void SuspendFrame(Routine::Handle handle);

private:
    struct Entry {
        std::uint64_t id = 0;          // routine id, or 0 for a plain call
        std::function<void()> action;  // plain call
        std::weak_ptr<Component> owner;
        bool owned = false;
        double dueTime = 0;
        std::int64_t dueFrame = 0;
        const Component* ownerKey = nullptr;
        std::uint64_t order = 0;
    };
    struct Running {
        std::uint64_t id;
        Routine::Handle handle;
        std::weak_ptr<Component> owner;
        const Component* ownerKey;
    };

    void Queue(Entry entry);
    void ResumeRoutine(std::uint64_t id);
    void Finish(std::uint64_t id);
    Running* FindRunning(std::uint64_t id);
    std::int64_t FrameForNewEntry() const;

    const GameTime& time;
    std::vector<Entry> entries;
    std::vector<Running> running;
    std::uint64_t nextId = 1;
    std::uint64_t nextOrder = 1;
    std::int64_t frame = 0;
    bool routinePassDone = false;
    std::uint64_t current = 0;  // the routine being resumed
    bool stopCurrent = false;
};

}  // namespace host
