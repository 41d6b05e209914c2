#pragma once

namespace host {

// The signals that ask the game to end (SIGTERM, SIGINT, SIGHUP) end it the way closing the
// window does, through the loop, so that pending saves and the report are written; the first
// one to arrive is kept. SIGXFSZ is ignored: a file over the size limit is then a failed write,
// reported as such, instead of the game's death.
class StopSignals {
public:
    static void Install();
    // The signal that asked for the end, or 0. A run it ends exits 0, as a closed window does:
    // the player asked for it and nothing was lost.
    static int Received();
    static void Reset();
};

}  // namespace host
