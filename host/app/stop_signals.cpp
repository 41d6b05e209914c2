#include "host/app/stop_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace host {

namespace {

volatile std::sig_atomic_t received = 0;

// A second signal is someone who will not wait: it ends the game at once.
void Note(int signal) {
    if (received != 0) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    received = signal;
}

}  // namespace

void StopSignals::Install() {
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // Restarted, so that a signal in the middle of a read or a write does not fail it.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
    ::signal(SIGXFSZ, SIG_IGN);
}

int StopSignals::Received() {
    return received;
}

void StopSignals::Reset() {
    received = 0;
}

}  // namespace host
