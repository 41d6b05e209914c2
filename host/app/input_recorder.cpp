/*
 * Writes the engine's input to a file while a run goes on. Open writes the header and listens for
 * resizes, Capture adds a frame, and Close ends the record and tells whether all writes worked.
 * With FrameRan called after each engine frame, only a resize raised between that call and the
 * next Capture is recorded.
 */
#include "host/app/input_recorder.h"

#include <cerrno>
#include <cstring>

#include "host/app/engine.h"
#include "host/core/printable.h"
#include "host/input/input_module.h"

namespace host {

InputRecorder::InputRecorder(Engine& engine, std::filesystem::path file)
    : engine(engine), file(std::move(file)) {}

std::unique_ptr<InputRecorder> InputRecorder::Open(Engine& engine,
                                                   const std::filesystem::path& file,
                                                   const std::vector<std::string>& args,
                                                   const std::vector<InputRecord::DataFile>& files,
                                                   std::string* error) {
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(engine, file));
    recorder->out = std::fopen(file.c_str(), "wb");
    if (recorder->out == nullptr) {
        *error =
            "cannot write the record " + Printable(file.string()) + ": " + std::strerror(errno);
        return nullptr;
    }
    const std::string header = InputRecord::HeaderText(args, files);
    recorder->failed = std::fwrite(header.data(), 1, header.size(), recorder->out) != header.size();
    // The listener holds a plain pointer, which stays valid because the recorder lives on the heap
    // and its destructor removes the listener.
    recorder->resizeListener =
        engine.ScreenResized().AddListener([self = recorder.get()] { self->resized = true; });
    return recorder;
}

InputRecorder::~InputRecorder() {
    engine.ScreenResized().RemoveListener(resizeListener);
    // Null after Close or a failed opening, so the file is not closed twice.
    if (out != nullptr) {
        std::fclose(out);
    }
}

void InputRecorder::Capture(float dt, std::vector<std::string> clicks) {
    InputRecord::Frame frame;
    frame.dt = dt;
    frame.input = engine.Input().State();
    frame.input.menuShown = false;
    frame.stick = engine.Input().Override();
    frame.screen = engine.Screen();
    frame.resized = resized;
    frame.clicks = std::move(clicks);
    resized = false;
    const std::string text = InputRecord::FrameText(last, frame);
    // After one failed write nothing more is written, so no later frame follows a gap.
    failed = failed || std::fputs(text.c_str(), out) < 0;
    last = std::move(frame);
    ++frames;
}

bool InputRecorder::Close(int code, const std::vector<std::string>& errors, std::string* error) {
    const std::string text = InputRecord::EndText(frames, code, errors);
    failed = failed || std::fputs(text.c_str(), out) < 0;
    // fclose stands first so that it runs even after a failure; buffered text may only fail to be
    // written here.
    failed = std::fclose(out) != 0 || failed;
    out = nullptr;
    if (failed) {
        *error = "cannot write the record " + Printable(file.string());
    }
    return !failed;
}

}  // namespace host
