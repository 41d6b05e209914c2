#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "host/app/input_record.h"

namespace host {

class Engine;

// Plays a record back (--replay): before each frame the engine's input, stick and screen
// become what they were in the recorded run, the resize event is raised where it was, and the
// buttons a script clicked are clicked again. The run needs nothing else to go the same way.
class InputReplay {
public:
    InputReplay(InputRecord record, std::string name)
        : record(std::move(record)), name(std::move(name)) {}

    // Sets up the next frame and gives its time step; false and `error` when the run has gone
    // another way than the recorded one (a button it clicked is not there).
    bool Apply(Engine& engine, float* dt, std::string* error);
    bool Finished() const { return next >= record.frames.size(); }
    const InputRecord& Record() const { return record; }

private:
    InputRecord record;
    std::string name;
    std::size_t next = 0;
};

}  // namespace host
