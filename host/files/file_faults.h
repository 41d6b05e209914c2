#pragma once
#include <cstddef>

namespace host {

// Makes the file layer fail on purpose, so that tests can see every file call of a run go wrong
// in turn. Nothing is armed in a normal run; then each call costs one relaxed counter.
class FileFaults {
public:
    enum class Call { Open, Read, Write, Sync, Rename, Stat, MakeDir, Remove, Count };
    static constexpr std::size_t kCalls = static_cast<std::size_t>(Call::Count);
    // In place of an errno: the write puts down only part of what it was given.
    static constexpr int kShortWrite = -1;

    // From now on the nth call of the kind (1 for the next one) fails with `error`, once; the
    // counts start again from zero.
    static void Arm(Call call, long nth, int error);
    // No more failures; the counts start again from zero.
    static void Disarm();
    // Calls of the kind made since the last Arm or Disarm.
    static long Calls(Call call);
    // Whether an armed failure has been handed out since it was armed.
    static bool Fired();
    static const char* Name(Call call);

    // For the layer: the error this call must fail with, or 0 to go ahead.
    static int Take(Call call);
};

}  // namespace host
