/*
 * Wraps one engine frame with its input before it and the checks that end a run after it. A replay
 * goes first and may change dt, then the script takes its step, and the recorder captures last, so
 * it notes the dt and clicks the engine is about to run with. Frame reports its endings through
 * End, which stores what Code and SayEnd give later. Limits and finished input are only answered
 * when the runner asks.
 */
#include "host/app/frame_loop.h"

#include <cstdio>

#include "host/app/engine.h"
#include "host/app/exit_code.h"
#include "host/app/input_recorder.h"
#include "host/app/input_replay.h"
#include "host/app/script_player.h"
#include "host/core/printable.h"

namespace host {

bool FrameLoop::Frame(float dt) {
    std::string why;
    if (setup.replay != nullptr && !setup.replay->Apply(engine, &dt, &why)) {
        End(ExitCode::kFailed, why);
        return false;
    }
    if (ScriptPlayer* script = setup.script) {
        script->Tick(engine);
        if (script->Failed()) {
            // The whole list is kept for Errors, while its last entry serves as the message.
            errors = script->Errors();
            End(script->FailedOnBadInput() ? ExitCode::kBadInput : ExitCode::kFailed,
                errors.back());
            return false;
        }
    }
    if (setup.recorder != nullptr) {
        setup.recorder->Capture(
            dt, setup.script ? setup.script->TakeClicks() : std::vector<std::string>{});
    }
    engine.Frame(dt);
    if (setup.recorder != nullptr) {
        setup.recorder->FrameRan();
    }
    // Tested before the exit request, so a frame that raises both ends with kBadInput.
    if (engine.Failure()) {
        End(ExitCode::kBadInput, Printable(*engine.Failure()));
        return false;
    }
    if (const auto& exit = engine.PendingExit()) {
        End(exit->code, exit->message, exit->code == 0);
        return false;
    }
    return true;
}

bool FrameLoop::LimitReached() const {
    if (setup.frames && engine.FrameCount() >= *setup.frames) {
        return true;
    }
    // The margin absorbs rounding: sixty frames of 1/60 second may add up to slightly under 1, and
    // a one-second limit would then run an extra frame.
    return setup.seconds && engine.Time().frameTime + 1e-9 >= *setup.seconds;
}

bool FrameLoop::InputEnded() const {
    if (setup.replay != nullptr) {
        return setup.replay->Finished();
    }
    return setup.script != nullptr && setup.script->Finished() && !setup.frames && !setup.seconds;
}

bool FrameLoop::LastFrame() const {
    return LimitReached() || InputEnded() || setup.oneFrame;
}

int FrameLoop::Code() const {
    if (ended) {
        return code;
    }
    return setup.replay != nullptr && setup.replay->Finished() ? setup.replay->Record().code
                                                               : ExitCode::kDone;
}

std::vector<std::string> FrameLoop::Errors() const {
    if (!ended && setup.replay != nullptr && setup.replay->Finished()) {
        return setup.replay->Record().errors;
    }
    return errors;
}

void FrameLoop::SayEnd() const {
    if (!message.empty()) {
        std::fprintf(onStdout ? stdout : stderr, "lapidary: %s\n", message.c_str());
    }
}

void FrameLoop::End(int exitCode, std::string why, bool toStdout) {
    ended = true;
    code = exitCode;
    message = std::move(why);
    onStdout = toStdout;
}

}  // namespace host
