/*
 * Builds the message for a failed check and throws it as an AssertionError.
 */
#include "host/core/assert.h"

namespace host {

void AssertionError::Raise(const char* file, int line, const char* expression) {
    throw AssertionError(std::string(file) + ":" + std::to_string(line) +
                         ": assertion failed: " + expression);
}

}  // namespace host
