#pragma once

namespace lapidary {

// "0.1.0 (commit 1a2b3c4d5e6f)": the project's version and, when built from a git checkout,
// the commit (with "-dirty" when the tree had changes).
const char* VersionText();

}  // namespace lapidary
