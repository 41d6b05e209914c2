#pragma once

namespace host {

// How a run ends, as a shell or a test reads it: one list for every runner and for the ends the
// game asks for, so that no two places can mean different things by one number.
struct ExitCode {
    // Ended as asked: a limit, the script's or record's end, a closed window.
    static constexpr int kDone = 0;
    // The run did not get where it was asked to (a script step, the bot), could not start (no
    // display, the data folder is another copy's) or could not write what it was asked for.
    static constexpr int kFailed = 1;
    // What it was given is wrong: a flag, a script, a record, a scene's setup.
    static constexpr int kBadInput = 2;
    // --check-invariants found an item or money lost or made.
    static constexpr int kBrokenLaw = 3;
};

}  // namespace host
