#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/input/input_state.h"
#include "host/ui/screen_info.h"

namespace host {

// A run's input frame by frame, as the engine took it after the platform: what --record writes
// in a window and --replay plays back headless, so that a player's session (or bug report)
// runs again to the same save record, analytics and report, from the same save. Text, one line
// per entry:
//
//   lapidary input record 1          the format and its version; nothing else reads as one
//   arg --seed                       the command line that makes the same game, one argument
//   arg 7                            a line (the seed, the scene, the bot's flags, the size)
//   file saveKey.json 312            a file of the data folder as the run found it, then its
//   BYTES                            312 bytes and a newline (the save the session started from)
//   frames
//   c Canvas/Panel/closeButton       a button a script clicked before the next frame
//   r                                the screen-resized event was raised before the next frame
//   f DT [GROUP ...]                 one frame: the time step given to the engine (0: the
//                                    fixed frame time), then only the groups that changed
//                                    since the frame before (the first frame: since the
//                                    defaults of InputState, ScreenInfo and no stick):
//     k HEX                            keys, bit i the i-th of InputState::Keys
//     p BITS X Y                       pointer: 1 down, 2 pressed, 4 released, 8 touch
//     g CONNECTED X Y                  gamepad's left stick
//     m BITS                           menu: 1 next, 2 previous, 4 confirm, 8 back, 16 open
//     w BITS                           window: 1 resized, 2 minimised, 4 quit requested
//     o X Y | o -                      the stick a script or the bot holds, or none
//     s W H MINX MINY MAXX MAXY SCALE  the screen: size, safe area, pixel scale
//   error TEXT                       an error the run ended with, as its report lists it
//   end FRAMES CODE                  the last line: how many frames and the exit code
//
// Numbers are decimal; each float is written with enough digits to read back to the same bits.
// A record without its end line was cut short and is refused whole.
class InputRecord {
public:
    static constexpr int kVersion = 1;
    static constexpr const char* kMagic = "lapidary input record";

    struct Frame {
        float dt = 0;
        InputState input;  // all but menuShown, which the game itself sets
        std::optional<glm::vec2> stick;
        ScreenInfo screen;
        bool resized = false;
        std::vector<std::string> clicks;
    };

    struct DataFile {
        std::string name;  // a plain name in the data folder
        std::string bytes;
    };

    std::vector<std::string> args;
    std::vector<DataFile> files;
    std::vector<Frame> frames;
    std::vector<std::string> errors;
    int code = 0;

    // The whole record; nullopt and `error` ("FILE: line N: what is wrong") for a file that is
    // missing, of another format or version, malformed or cut short.
    static std::optional<InputRecord> Read(const std::filesystem::path& file, std::string* error);
    static std::optional<InputRecord> Parse(const std::string& text, const std::string& name,
                                            std::string* error);

    // The lines up to and including "frames".
    static std::string HeaderText(const std::vector<std::string>& args,
                                  const std::vector<DataFile>& files = {});
    // A frame's lines, its groups written against the frame before.
    static std::string FrameText(const Frame& before, const Frame& frame);
    static std::string EndText(std::size_t frameCount, int code,
                               const std::vector<std::string>& errors);
};

}  // namespace host
