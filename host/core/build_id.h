#pragma once
#include <string>

namespace host {

// What tells one build of the program from another: caches of what the program's own code
// computes (not its data files) are kept under it, so a rebuilt program never reads what an
// older one worked out.
class BuildId {
public:
    // The linker's build id of the running program, in hex; empty where there is none (the
    // browser build), and nothing may then be cached under it.
    static const std::string& OfProgram();
};

}  // namespace host
