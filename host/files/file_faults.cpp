/*
 * Counts file calls by kind and hands out one prepared error when the armed kind reaches its
 * number. Arm and Disarm restart the counts; Take advances them and decides.
 */
#include "host/files/file_faults.h"

#include <array>
#include <atomic>

namespace host {

namespace {

std::array<std::atomic<long>, FileFaults::kCalls> counts{};
std::atomic<int> armedCall{-1};
std::atomic<long> armedNth{0};
std::atomic<int> armedError{0};
std::atomic<bool> fired{false};

void ResetCounts() {
    for (std::atomic<long>& count : counts) {
        count.store(0, std::memory_order_relaxed);
    }
}

}  // namespace

void FileFaults::Arm(Call call, long nth, int error) {
    armedCall = -1;
    ResetCounts();
    fired = false;
    armedNth = nth;
    armedError = error;
    // Set last, once the count and error that go with it are stored.
    armedCall = static_cast<int>(call);
}

void FileFaults::Disarm() {
    armedCall = -1;
    ResetCounts();
    fired = false;
}

long FileFaults::Calls(Call call) {
    return counts[static_cast<std::size_t>(call)].load(std::memory_order_relaxed);
}

bool FileFaults::Fired() {
    return fired;
}

const char* FileFaults::Name(Call call) {
    // Indexed by the Call enum, so the order must match it.
    static constexpr std::array<const char*, kCalls> kNames{"open",   "read", "write", "sync",
                                                            "rename", "stat", "mkdir", "remove"};
    return kNames[static_cast<std::size_t>(call)];
}

int FileFaults::Take(Call call) {
    // fetch_add returns the old value, so adding 1 gives this call's own number. Armed for 3, the
    // third call fails and the fourth passes.
    const long count =
        counts[static_cast<std::size_t>(call)].fetch_add(1, std::memory_order_relaxed) + 1;
    if (armedCall.load(std::memory_order_relaxed) != static_cast<int>(call) ||
        count != armedNth.load()) {
        return 0;
    }
    fired = true;
    return armedError.load();
}

}  // namespace host
