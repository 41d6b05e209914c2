/*
 * Runs coroutines and delayed calls from one queue on the main loop. Start takes over a routine's
 * frame and runs it to its first wait; the awaiters then queue an entry holding its id, and
 * ResumeDue resumes it in a later pass. BeginFrame must come before ResumeDue in each frame, since
 * the two together decide which frame a new entry belongs to. Routines are looked up by id because
 * the running list can change during any resume.
 */
#include "host/routines/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "host/core/game_time.h"
#include "host/scene/component.h"

namespace host {

// Relies on the scheduler pointer that Start puts in the promise, so a routine can only wait after
// being started there.
void Wait::await_suspend(Routine::Handle handle) const {
    handle.promise().scheduler->SuspendFor(handle, seconds);
}

void NextFrame::await_suspend(Routine::Handle handle) const {
    handle.promise().scheduler->SuspendFrame(handle);
}

RoutineScheduler::RoutineScheduler(const GameTime& time) : time(time) {}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

// Release empties the Routine, so the scheduler alone now destroys the frame. The promise and the
// running record are filled in before the first resume, because the body may wait or stop itself
// at once. An empty routine gives 0; a returned id may belong to a routine that has already ended.
std::uint64_t RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return 0;
    }
    const std::uint64_t id = nextId++;
    handle.promise().scheduler = this;
    handle.promise().id = id;
    running.push_back({id, handle, owner.weak_from_this(), &owner});
    ResumeRoutine(id);
    return id;
}

RoutineScheduler::Running* RoutineScheduler::FindRunning(std::uint64_t id) {
    for (auto& routine : running) {
        if (routine.id == id) {
            return &routine;
        }
    }
    return nullptr;
}

void RoutineScheduler::ResumeRoutine(std::uint64_t id) {
    Running* routine = FindRunning(id);
    if (routine == nullptr) {
        return;
    }
    if (routine->owner.expired()) {
        Finish(id);
        return;
    }
    Routine::Handle handle = routine->handle;
    // Saved because resumes nest: a routine that starts another must be the current one again when
    // the inner one suspends.
    const std::uint64_t outer = current;
    const bool outerStop = stopCurrent;
    current = id;
    stopCurrent = false;
    handle.resume();  // may start, stop or queue other routines: `routine` is stale after this
    const bool stopThis = stopCurrent;
    current = outer;
    stopCurrent = outerStop;
    // Taken out of the promise before Finish destroys the frame it lives in.
    const std::exception_ptr failure =
        handle.done() ? std::exchange(handle.promise().failure, nullptr) : nullptr;
    if (handle.done() || stopThis) {
        Finish(id);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Drops the queued entries too, so none outlives its routine. The record leaves the list before
// destroy, as destructors of the routine's locals may call back into the scheduler.
void RoutineScheduler::Finish(std::uint64_t id) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [id](const Entry& entry) { return entry.id == id; }),
                  entries.end());
    auto found = std::find_if(running.begin(), running.end(),
                              [id](const Running& routine) { return routine.id == id; });
    if (found == running.end()) {
        return;
    }
    Routine::Handle handle = found->handle;
    running.erase(found);
    handle.destroy();
}

void RoutineScheduler::Stop(std::uint64_t routineId) {
    // Plain calls carry id 0, so letting it through to Finish would erase them all.
    if (routineId == 0) {
        return;
    }
    if (routineId == current) {
        // A routine cannot free its own frame while it runs: it ends when it next suspends.
        stopCurrent = true;
        return;
    }
    Finish(routineId);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Ids are copied first because Stop erases from the running list.
    std::vector<std::uint64_t> ids;
    for (const auto& routine : running) {
        if (routine.ownerKey == &owner) {
            ids.push_back(routine.id);
        }
    }
    for (std::uint64_t id : ids) {
        Stop(id);
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&owner](const Entry& entry) {
                                     return entry.id == 0 && entry.owned &&
                                            entry.ownerKey == &owner;
                                 }),
                  entries.end());
}

// Before the pass ends in frame 7 a new entry is due in frame 7, afterwards in frame 8.
std::int64_t RoutineScheduler::FrameForNewEntry() const {
    return routinePassDone ? frame + 1 : frame;
}

void RoutineScheduler::Queue(Entry entry) {
    entry.order = nextOrder++;
    entry.dueFrame = FrameForNewEntry();
    entries.push_back(std::move(entry));
}

void RoutineScheduler::SuspendFor(Routine::Handle handle, float seconds) {
    Entry entry;
    entry.id = handle.promise().id;
    entry.dueTime = time.time + seconds;
    Queue(std::move(entry));
}

void RoutineScheduler::SuspendFrame(Routine::Handle handle) {
    Entry entry;
    entry.id = handle.promise().id;
    entry.dueTime = time.time;
    Queue(std::move(entry));
}

void RoutineScheduler::After(float delay, std::function<void()> action, Component* owner) {
    Entry entry;
    entry.action = std::move(action);
    entry.dueTime = time.time + delay;
    if (owner != nullptr) {
        entry.owned = true;
        entry.owner = owner->weak_from_this();
        entry.ownerKey = owner;
    }
    Queue(std::move(entry));
}

void RoutineScheduler::Defer(std::function<void()> action, Component* owner) {
    After(0, std::move(action), owner);
}

void RoutineScheduler::BeginFrame() {
    ++frame;
    routinePassDone = false;
}

// Only entries queued before this pass count, so an action that defers itself runs once per pass
// instead of looping. Due entries are moved out first, since running them may add to the queue.
void RoutineScheduler::ResumeDue() {
    const std::uint64_t limit = nextOrder;
    std::vector<Entry> due;
    auto keep = std::partition(entries.begin(), entries.end(), [&](const Entry& entry) {
        return !(entry.order < limit && entry.dueFrame <= frame && time.Due(entry.dueTime));
    });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(entries.end()));
    entries.erase(keep, entries.end());
    // Partition does not keep order, so it is restored here. The order is that of queueing, not of
    // due time.
    std::sort(due.begin(), due.end(),
              [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (Entry& entry : due) {
        if (entry.id != 0) {
            // Does nothing if an earlier entry of this pass stopped the routine.
            ResumeRoutine(entry.id);
        } else if (!entry.owned || !entry.owner.expired()) {
            entry.action();
        }
    }
    routinePassDone = true;
}

void RoutineScheduler::Clear() {
    entries.clear();
    // Emptied by swap first, so destructors run by destroy never see a half-cleared list.
    std::vector<Running> all;
    all.swap(running);
    for (auto& routine : all) {
        routine.handle.destroy();
    }
}

}  // namespace host
