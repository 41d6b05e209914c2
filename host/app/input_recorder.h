#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/app/input_record.h"

namespace host {

class Engine;

// Writes a run's input as it goes (--record), in the format InputRecord describes: the header
// when opened, each frame's line just before the engine runs it, the end line when closed. The
// file is written as the run goes, so a run that stops early leaves what it played.
class InputRecorder {
public:
    // nullptr and `error` when the file cannot be made.
    // `files`: the data folder as the run starts from it.
    static std::unique_ptr<InputRecorder> Open(Engine& engine, const std::filesystem::path& file,
                                               const std::vector<std::string>& args,
                                               const std::vector<InputRecord::DataFile>& files,
                                               std::string* error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // What the engine is about to take for this frame: its input and screen as the platform
    // left them, the stick held for it, and the buttons a script clicked.
    void Capture(float dt, std::vector<std::string> clicks);
    // After the engine's frame: a resize the frame itself raised is no platform input.
    void FrameRan() { resized = false; }
    // Writes the end line; false and `error` if any of the record could not be written.
    bool Close(int code, const std::vector<std::string>& errors, std::string* error);

private:
    InputRecorder(Engine& engine, std::filesystem::path file);

    Engine& engine;
    std::filesystem::path file;
    std::FILE* out = nullptr;
    InputRecord::Frame last;
    std::size_t frames = 0;
    bool resized = false;
    int resizeListener = 0;
    bool failed = false;
};

}  // namespace host
