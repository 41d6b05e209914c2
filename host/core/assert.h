#pragma once
#include <stdexcept>
#include <string>

// What the code takes for granted, checked where it is taken: a broken scene or a programming
// error stops the game with the file, the line and the expression that failed, instead of
// running on into a null or a wrong index. Checked in release builds too: the players and the
// tests run release, and a check is one predictable branch.
//
// A failed check throws AssertionError; the engine ends the frame there and stops the run
// through its failure path (Engine::Fail), so the message reaches the player and the run
// ends with the same exit code as any other fault the game cannot play past.
#define LAPIDARY_ASSERT(expression)                                         \
    do {                                                                    \
        if (!(expression)) {                                                \
            ::host::AssertionError::Raise(__FILE__, __LINE__, #expression); \
        }                                                                   \
    } while (false)

namespace host {

class AssertionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
    // "file:line: assertion failed: expression".
    [[noreturn]] static void Raise(const char* file, int line, const char* expression);
};

}  // namespace host
