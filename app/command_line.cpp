/*
 * Turns the argument list into a CommandLine and, for records, back into arguments. Parse makes
 * one pass from left to right, writes each setting straight into the result, and only then judges
 * combinations of flags. RecordedArgs writes the settings that shape a game as arguments again,
 * and TakeRecorded sends such a list back through Parse, so both directions must agree on spelling
 * and ranges. The recordedFlags table ties them together: TakeRecorded accepts nothing outside it,
 * and Parse uses it to refuse flags that clash with a replay. Problems come back as message text
 * for the caller to print.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace host {
namespace {

// The whole text must be the number: "12x" stops at the x, so ptr falls short of end and the
// result is false. Empty text, a leading space or plus sign, and values beyond 64 bits fail too.
// After a false result, out may already have been written.
bool ParseInteger(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

bool ParseNumber(const std::string& text, double& out) {
    // With empty text strtod converts nothing and leaves end at the start, which is also the
    // text's end, so the check below would accept it as 0.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", and turns "1e999" into infinity; isfinite keeps all of
    // these out.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// What a record keeps of the command line, and so what a replay takes from it. Those followed
// by a value first.
constexpr std::array<std::string_view, 9> recordedFlags = {
    "--seed",  "--scene",   "--size", "--safe-area", "--camera", "--autoplay", "--check-invariants",
    "--debug", "--headless"};
// Counts the leading entries of recordedFlags that take a value, --seed to --camera. A new flag
// with a value must go among them and raise this number, or TakeRecorded will take its value for a
// flag.
constexpr std::size_t kRecordedWithValue = 5;

// Nine significant digits are enough to get the same float back: 0.1f becomes "0.100000001", which
// reads back as exactly that float. Fewer digits could shift a replay's insets slightly.
std::string Decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace

// Whatever is written here has to pass TakeRecorded, so each flag must stand in recordedFlags.
// Scene, camera and the switches are left out when unset, because a fresh CommandLine has the same
// defaults.
std::vector<std::string> CommandLine::RecordedArgs() const {
    std::vector<std::string> args = {"--seed", std::to_string(seed)};
    if (!scene.empty()) {
        args.insert(args.end(), {"--scene", scene.string()});
    }
    args.insert(args.end(),
                {"--size", std::to_string(windowWidth) + "x" + std::to_string(windowHeight)});
    // Always: a replay must not take its insets from where it runs (LAPIDARY_SAFE_AREA).
    const std::array<float, 4> insets = safeArea.value_or(std::array<float, 4>{});
    args.insert(args.end(), {"--safe-area", Decimal(insets[0]) + "," + Decimal(insets[1]) + "," +
                                                Decimal(insets[2]) + "," + Decimal(insets[3])});
    if (!camera.empty()) {
        args.insert(args.end(), {"--camera", camera});  // the overview moves the bubbles too
    }
    // Only the first entry names the pair type: the list's element type is deduced from it, and
    // the bare braces after it convert to that type.
    for (const auto& [flag, set] : {std::pair<const char*, bool>{"--autoplay", autoplay},
                                    {"--check-invariants", checkInvariants},
                                    {"--debug", debug},
                                    {"--headless", headless}}) {
        if (set) {
            args.emplace_back(flag);
        }
    }
    return args;
}

// Works in two passes: the first lets through only flags a record may hold, the second has Parse
// check their values. This object changes only after both succeed, and settings outside the
// record, such as dataDir, report and frames, stay as the replay's own command line gave them.
std::optional<std::string> CommandLine::TakeRecorded(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto found = std::find(recordedFlags.begin(), recordedFlags.end(), args[i]);
        if (found == recordedFlags.end()) {
            return "'" + args[i] + "' is no setting a record keeps";
        }
        if (static_cast<std::size_t>(found - recordedFlags.begin()) < kRecordedWithValue) {
            // Steps over the value so that it isn't looked up as a flag: in "--seed 7 --debug" the
            // 7 is skipped and --debug is checked next. If the value is missing at the end, the
            // loop just stops and Parse reports it.
            ++i;
        }
    }
    // A fresh object gives defaults for whatever the record leaves out. Its replay path is empty
    // too, so Parse doesn't refuse these flags as clashing with a replay.
    CommandLine recorded;
    if (auto error = Parse(args, recorded)) {
        return error;
    }
    seed = recorded.seed;
    scene = recorded.scene;
    windowWidth = recorded.windowWidth;
    windowHeight = recorded.windowHeight;
    safeArea = recorded.safeArea;
    camera = recorded.camera;
    autoplay = recorded.autoplay;
    checkInvariants = recorded.checkInvariants;
    debug = recorded.debug;
    // The recorded run's own mode is kept apart, since the replay itself is always headless.
    // MakeEngineOptions reads it to decide whether the bot ends the run once it is done.
    replayedHeadless = recorded.headless;
    headless = true;
    return std::nullopt;
}

// The defaults quoted here, seed 1 and size 540x960, repeat the member initialisers in the header
// and must change with them.
const char* CommandLine::Usage() {
    return "usage: lapidary [options]\n"
           "Plays in a window (Ctrl+Q or closing the window quits); needs a display.\n"
           "  --headless          run without a window (fixed frame time, deterministic)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --seed N            seed of the random numbers (default 1)\n"
           "  --data-dir DIR      where the save record and analytics go\n"
           "                      (default $XDG_DATA_HOME/lapidary, else ~/.local/share/lapidary)\n"
           "  --scene FILE        the scene to start (default the workshop)\n"
           "  --script FILE       play a JSON list of steps with the joystick, then exit\n"
           "  --report FILE       write a JSON report of the run at exit\n"
           "  --record FILE       write every frame's time step and input to FILE, with the\n"
           "                      seed, scene and flags that make the same game\n"
           "  --replay FILE       play a record headless, to the same save, analytics and\n"
           "                      report, in a new or empty --data-dir\n"
           "  --autoplay          the player bot plays (a key or a touch takes over);\n"
           "                      headless, it ends with 0 once everything is open and\n"
           "                      with 1 at --seconds if not\n"
           "  --check-invariants  after every frame check that no item or money is lost\n"
           "                      or made; a broken law ends the run with 3\n"
           "  --timeline FILE     write an SVG chart of the balance and every opening,\n"
           "                      hire, upgrade and tutorial step at exit\n"
           "  --screenshot FILE   save a PNG after the last frame or script step, then exit\n"
           "  --camera overview   look at both halls from high above\n"
           "  --size WxH          the window's size in pixels (default 540x960)\n"
           "  --safe-area T,R,B,L the screen's safe-area insets in pixels (top, right, bottom,\n"
           "                      left), as a phone's notch and home bar leave it; the UI keeps\n"
           "                      inside (LAPIDARY_SAFE_AREA=T,R,B,L does the same)\n"
           "  --debug             enable the debug panel\n"
           "  --profile           print frame time figures, and the last frame's GL calls,\n"
           "                      draws, triangles and fragments per pixel, at exit\n"
           "  --overlay           open the developer overlay (F1) from the start\n"
           "  --assets DIR        the game's assets (default: found from the program's place;\n"
           "                      LAPIDARY_ASSETS=DIR does the same)\n"
           "  --write-icons DIR   render the desktop icons into DIR/<size>x<size>/apps, then exit\n"
           "  --bake-walkable     build the walkable mesh each level starts with into the\n"
           "                      assets' navigation folder (shipped with the game), then exit\n"
           "  --bake-icons        draw the item pictures into the assets' icon atlas (shipped\n"
           "                      with the game, so its first frame need not), then exit\n"
           "  --version           the version and the commit it was built from\n"
           "  --help              this text\n"
           "Without a display, run with --headless, or with SDL_VIDEODRIVER=offscreen to take\n"
           "screenshots.\n";
}

// Shared by --safe-area and the LAPIDARY_SAFE_AREA variable. It fills a local array first, so out
// is untouched when the text is refused.
bool CommandLine::ParseSafeArea(const std::string& text, std::array<float, 4>& out) {
    std::array<float, 4> insets{};
    std::size_t count = 0;
    std::size_t start = 0;
    // The bound includes text.size() so that an empty last piece is still seen: "1,2,3," leaves
    // start at 6, the text's length, and ParseNumber refuses the empty piece. After a proper last
    // piece start is one past the length, which ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        double inset = 0;
        // The count is tested first: a fifth piece is refused before anything could be written
        // past the array.
        if (count == insets.size() || !ParseNumber(text.substr(start, comma - start), inset) ||
            inset < 0 || inset > 16384) {
            return false;
        }
        insets[count++] = static_cast<float>(inset);
        start = comma + 1;
    }
    if (count == 1) {
        // A single number applies to all sides, so "20" gives 20,20,20,20. Two or three numbers
        // are refused.
        insets.fill(insets[0]);
    } else if (count != insets.size()) {
        return false;
    }
    out = insets;
    return true;
}

// Doesn't reset out: it should arrive with its defaults, and after an error it holds the flags
// read so far. When a flag is repeated, the last one wins. --help doesn't cut the pass short, so a
// bad flag beside it is still an error.
std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args,
                                              CommandLine& out) {
    std::string recordedGiven;  // a flag a replay takes from its record instead
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument as it stands, even one that begins with "--", and moves i past
        // it. The reference named flag stays bound to the option, so messages still name the right
        // one.
        auto value = [&](std::string& text) -> bool {
            if (i + 1 >= args.size()) {
                return false;
            }
            text = args[++i];
            return true;
        };
        std::string text;
        // A replay is headless anyway: saying so is no clash with the record.
        if (flag != "--headless" &&
            std::find(recordedFlags.begin(), recordedFlags.end(), flag) != recordedFlags.end()) {
            // Only noted here, since --replay may come later in the list.
            recordedGiven = flag;
        }
        if (flag == "--help" || flag == "-h") {
            out.help = true;
        } else if (flag == "--version") {
            out.version = true;
        } else if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--debug") {
            out.debug = true;
        } else if (flag == "--profile") {
            out.profile = true;
        } else if (flag == "--overlay") {
            out.overlay = true;
        } else if (flag == "--autoplay") {
            out.autoplay = true;
        } else if (flag == "--check-invariants") {
            out.checkInvariants = true;
        } else if (flag == "--bake-walkable") {
            out.bakeWalkable = true;
        } else if (flag == "--bake-icons") {
            out.bakeIcons = true;
        } else if (flag == "--frames") {
            std::int64_t frames = 0;
            if (!value(text) || !ParseInteger(text, frames) || frames < 0) {
                return "--frames needs a whole number of frames, 0 or more";
            }
            out.frames = frames;
        } else if (flag == "--seconds") {
            double seconds = 0;
            if (!value(text) || !ParseNumber(text, seconds) || seconds < 0) {
                return "--seconds needs a number of seconds, 0 or more";
            }
            out.seconds = seconds;
        } else if (flag == "--seed") {
            std::int64_t seed = 0;
            if (!value(text) || !ParseInteger(text, seed) || seed < 0) {
                return "--seed needs a whole number, 0 or more";
            }
            // Checked while still signed, so -1 is refused instead of wrapping to a huge seed. The
            // largest seed accepted is therefore the signed 64-bit maximum.
            out.seed = static_cast<std::uint64_t>(seed);
        } else if (flag == "--size") {
            int width = 0;
            int height = 0;
            char extra = 0;
            if (!value(text) ||
                std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &extra) != 2 || width < 64 ||
                height < 64 || width > 16384 || height > 16384) {
                return "--size needs WIDTHxHEIGHT in pixels, such as 960x540";
            }
            out.windowWidth = width;
            out.windowHeight = height;
        } else if (flag == "--safe-area") {
            std::array<float, 4> insets{};
            if (!value(text) || !ParseSafeArea(text, insets)) {
                return "--safe-area needs TOP,RIGHT,BOTTOM,LEFT in pixels, such as 59,0,34,0";
            }
            out.safeArea = insets;
        } else if (flag == "--data-dir" || flag == "--scene" || flag == "--script" ||
                   flag == "--report" || flag == "--screenshot" || flag == "--camera" ||
                   flag == "--assets" || flag == "--write-icons" || flag == "--timeline" ||
                   flag == "--record" || flag == "--replay") {
            // Empty text is refused because an empty path or camera means "not given" everywhere
            // else, so the flag would be silently ignored.
            if (!value(text) || text.empty()) {
                return flag + " needs a value";
            }
            if (flag == "--data-dir") {
                out.dataDir = text;
            } else if (flag == "--scene") {
                out.scene = text;
            } else if (flag == "--script") {
                out.script = text;
            } else if (flag == "--report") {
                out.report = text;
            } else if (flag == "--screenshot") {
                out.screenshot = text;
            } else if (flag == "--timeline") {
                out.timeline = text;
            } else if (flag == "--record") {
                out.record = text;
            } else if (flag == "--replay") {
                out.replay = text;
            } else if (flag == "--assets") {
                out.assetsDir = text;
            } else if (flag == "--write-icons") {
                out.iconsDir = text;
            } else if (text != "overview" && text != "player") {
                // Only --camera gets this far. A flag added to the outer condition needs its own
                // branch above, or its value would be judged as a camera name.
                return "--camera takes 'overview' or 'player'";
            } else {
                out.camera = text;
            }
        } else {
            return "unknown option '" + flag + "' (see --help)";
        }
    }
    // Combinations are judged after the loop, so the order of the flags doesn't matter.
    if (out.autoplay && !out.script.empty()) {
        return "--autoplay and --script would both hold the stick: give one of them";
    }
    if (!out.replay.empty()) {
        // With "--replay FILE --seed 3" the message names --seed; if several such flags were
        // given, it names the last.
        if (!recordedGiven.empty()) {
            return "--replay takes " + recordedGiven + " from the record: leave it out";
        }
        if (!out.script.empty() || !out.record.empty()) {
            return std::string("--replay plays the record's input: leave out ") +
                   (out.script.empty() ? "--record" : "--script");
        }
    }
    return std::nullopt;
}

}  // namespace host
