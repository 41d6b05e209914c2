/*
 * Turns a run's input into text and back. HeaderText, FrameText and EndText each make one part of
 * the text and belong together in that order, with one FrameText per frame; Parse gives the whole
 * text to a RecordReader, which passes through the same parts and hands each "f" line to a
 * FrameReader. Both directions work by difference: the writer leaves out groups that did not
 * change, and the reader keeps one running frame that each line alters. The masks are therefore a
 * contract between the two sides and have to change on both together. Problems travel as optional
 * strings, where nullopt means success and the first problem ends the reading.
 */
#include "host/app/input_record.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/core/printable.h"

namespace host {
namespace {

// Longer steps are no frame a runner makes (they clamp at a tenth of a second), and would have
// the engine work through physics steps for ever.
constexpr float kLongestStep = 1.0f;
constexpr float kLargestScreen = 16384.0f;
// The limit for one data file, 67108864 bytes. It is checked before the size is used in sums, so
// adding 1 for the closing newline cannot wrap.
constexpr unsigned long long kLargestFile = 64ull << 20;

// The order here is the file format: w is bit 0 and f11Pressed bit 13. Moving an entry changes
// what existing records mean, and a longer list also needs a larger limit than 0x3fff where 'k' is
// read. The pointers lead into `keys`, which has to outlive the array.
std::array<bool*, 14> KeyBits(InputState::Keys& keys) {
    return {&keys.w,         &keys.a,         &keys.s,    &keys.d,
            &keys.up,        &keys.down,      &keys.left, &keys.right,
            &keys.escape,    &keys.f1,        &keys.f11,  &keys.escapePressed,
            &keys.f1Pressed, &keys.f11Pressed};
}

// Takes a copy because KeyBits wants a reference it may write through, while callers pass const
// states. With w and d held the result is 1 + 8 = 9.
unsigned KeysMask(InputState::Keys keys) {
    unsigned mask = 0;
    const auto bits = KeyBits(keys);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        mask |= (*bits[i] ? 1u : 0u) << i;
    }
    return mask;
}

// Writes every key, so one whose bit is 0 is released rather than left as it was.
void SetKeys(InputState::Keys& keys, unsigned mask) {
    const auto bits = KeyBits(keys);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        *bits[i] = ((mask >> i) & 1u) != 0;
    }
}

// These values are tested again one by one in FrameReader::Group. A pointer that is down and was
// just pressed gives 1 + 2 = 3.
unsigned PointerMask(const InputState::Pointer& pointer) {
    return (pointer.down ? 1u : 0u) | (pointer.pressed ? 2u : 0u) | (pointer.released ? 4u : 0u) |
           (pointer.touch ? 8u : 0u);
}

unsigned MenuMask(const InputState::Menu& menu) {
    return (menu.next ? 1u : 0u) | (menu.previous ? 2u : 0u) | (menu.confirm ? 4u : 0u) |
           (menu.back ? 8u : 0u) | (menu.open ? 16u : 0u);
}

unsigned WindowMask(const InputState::Window& window) {
    return (window.resized ? 1u : 0u) | (window.minimised ? 2u : 0u) |
           (window.quitRequested ? 4u : 0u);
}

// Nine significant digits are enough to tell any two 32-bit floats apart: 0.1f becomes
// 0.100000001, which strtof turns back into the same float.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

// Puts a space before each number, not between them, so the result can follow a group's letter
// directly: {1, 0.5} gives " 1 0.5".
std::string Numbers(std::initializer_list<float> values) {
    std::string text;
    for (const float value : values) {
        text += ' ';
        text += Number(value);
    }
    return text;
}

// Bit for bit: -0 and 0 compare equal, yet a direction taken from them (atan2) does not.
bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(glm::vec2 a, glm::vec2 b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}

// The first test makes sure that both are set or both empty, so `*b` is only reached when there is
// a value in it.
bool Same(const std::optional<glm::vec2>& a, const std::optional<glm::vec2>& b) {
    return a.has_value() == b.has_value() && (!a || Same(*a, *b));
}

bool SameScreen(const ScreenInfo& a, const ScreenInfo& b) {
    return Same(a.size, b.size) && Same(a.safeMin, b.safeMin) && Same(a.safeMax, b.safeMax) &&
           Same(a.pixelScale, b.pixelScale);
}

// Reads one frame line's tokens after "f", into `frame` (which starts as the frame before).
class FrameReader {
public:
    // Keeps a reference to the stream, which has to outlive the reader.
    explicit FrameReader(std::istringstream& tokens) : tokens(tokens) {}

    // The time step comes first and is required; the groups may follow in any order, and a
    // repeated one overrides the earlier. After a problem `frame` may be partly changed, which
    // does no harm as long as the caller gives up the record, as RecordReader does.
    std::optional<std::string> Read(InputRecord::Frame& frame) {
        if (!Float(frame.dt) || frame.dt < 0 || frame.dt > kLongestStep) {
            return "a frame needs its time step, from 0 to 1 second";
        }
        std::string group;
        while (tokens >> group) {
            if (auto problem = Group(group, frame)) {
                return problem;
            }
        }
        return std::nullopt;
    }

private:
    // Each group takes its own tokens from the shared stream, so a missing number swallows the
    // next group's letter and fails there: in "p 1 5 k 3" the Y would be "k", which is no number.
    std::optional<std::string> Group(const std::string& group, InputRecord::Frame& frame) {
        InputState& input = frame.input;
        unsigned mask = 0;
        if (group == "k") {
            // 0x3fff has 14 bits set, one for each entry of KeyBits.
            if (!Mask(mask, 16, 0x3fff)) {
                return "'k' needs the keys as hex bits";
            }
            SetKeys(input.keys, mask);
        } else if (group == "p") {
            if (!Mask(mask, 10, 15) || !Point(input.pointer.position)) {
                return "'p' needs the pointer's bits and its position";
            }
            input.pointer.down = (mask & 1u) != 0;
            input.pointer.pressed = (mask & 2u) != 0;
            input.pointer.released = (mask & 4u) != 0;
            input.pointer.touch = (mask & 8u) != 0;
        } else if (group == "g") {
            if (!Mask(mask, 10, 1) || !Point(input.gamepad.leftStick)) {
                return "'g' needs 0 or 1 and the stick's position";
            }
            input.gamepad.connected = mask != 0;
        } else if (group == "m") {
            if (!Mask(mask, 10, 31)) {
                return "'m' needs the menu's bits";
            }
            // The flags are given by position, in the order of MenuMask's bits: 17 is 1 + 16, so
            // next and open are set and the other three cleared.
            input.menu = {(mask & 1u) != 0, (mask & 2u) != 0, (mask & 4u) != 0, (mask & 8u) != 0,
                          (mask & 16u) != 0};
        } else if (group == "w") {
            if (!Mask(mask, 10, 7)) {
                return "'w' needs the window's bits";
            }
            input.window = {(mask & 1u) != 0, (mask & 2u) != 0, (mask & 4u) != 0};
        } else if (group == "o") {
            return Stick(frame.stick);
        } else if (group == "s") {
            return Screen(frame.screen);
        } else {
            return "unknown group '" + Printable(group) + "'";
        }
        return std::nullopt;
    }

    // The first token is read as text since it may be a number or a lone "-". The whole token is
    // compared, so "-1" still counts as a number, and a missing token stays empty and is refused
    // by ToFloat.
    std::optional<std::string> Stick(std::optional<glm::vec2>& stick) {
        std::string first;
        tokens >> first;
        if (first == "-") {
            stick.reset();
            return std::nullopt;
        }
        glm::vec2 held{0};
        if (!ToFloat(first, held.x) || !Float(held.y)) {
            return "'o' needs the stick's position, or '-' for none";
        }
        stick = held;
        return std::nullopt;
    }

    // Reads all seven numbers into a local value first, so the screen carried over from the frame
    // before is replaced whole or not at all.
    std::optional<std::string> Screen(ScreenInfo& screen) {
        ScreenInfo read;
        if (!Point(read.size) || !Point(read.safeMin) || !Point(read.safeMax) ||
            !Float(read.pixelScale)) {
            return "'s' needs the screen's size, safe area and pixel scale";
        }
        // Each side has to be above 0 and may be exactly 16384.
        const bool sized = read.size.x > 0 && read.size.y > 0 && read.size.x <= kLargestScreen &&
                           read.size.y <= kLargestScreen;
        if (!sized || read.pixelScale <= 0) {
            return "the screen's size or pixel scale is out of range";
        }
        screen = read;
        return std::nullopt;
    }

    bool Float(float& out) {
        std::string token;
        return (tokens >> token) && ToFloat(token, out);
    }

    // The token has to be a number to its last character: "1.5x" stops at the x and is refused.
    // strtof also accepts "inf" and "nan" and gives infinity for "1e50", which the isfinite test
    // turns away. `out` changes only on success.
    static bool ToFloat(const std::string& token, float& out) {
        if (token.empty()) {
            return false;
        }
        char* end = nullptr;
        const float value = std::strtof(token.c_str(), &end);
        if (end != token.c_str() + token.size() || !std::isfinite(value)) {
            return false;
        }
        out = value;
        return true;
    }

    bool Point(glm::vec2& out) { return Float(out.x) && Float(out.y); }

    // Eight characters at most keep even a hex value within 32 bits, so strtoul cannot overflow.
    // It would accept a sign and read "-0" as 0, hence the look at the first character. `largest`
    // is the value with all of the group's bits set.
    bool Mask(unsigned& out, int base, unsigned largest) {
        std::string token;
        if (!(tokens >> token) || token.empty() || token.size() > 8) {
            return false;
        }
        char* end = nullptr;
        const unsigned long value = std::strtoul(token.c_str(), &end, base);
        if (end != token.c_str() + token.size() || token[0] == '-' || token[0] == '+' ||
            value > largest) {
            return false;
        }
        out = static_cast<unsigned>(value);
        return true;
    }

    std::istringstream& tokens;
};

// A data file's bytes after its "file NAME SIZE" line, which `start` is just past; moves
// `start` past the newline that closes them and counts the lines they held.
std::optional<std::string> TakeFile(const std::string& header, const std::string& text,
                                    std::size_t& start, std::size_t& lineNumber,
                                    std::vector<InputRecord::DataFile>& files) {
    // Splits at the last space, so a name may hold spaces itself: "my save.json 312" gives "my
    // save.json" and 312. Without a space both parts are empty and the size test refuses the line.
    const std::size_t space = header.rfind(' ');
    const std::string name = header.substr(0, space == std::string::npos ? 0 : space);
    char* end = nullptr;
    const std::string size = space == std::string::npos ? "" : header.substr(space + 1);
    const unsigned long long bytes = std::strtoull(size.c_str(), &end, 10);
    // strtoull would wrap a negative number round to a large one, so a minus is refused by itself.
    // A number too big for the type comes back as the largest value and fails the limit.
    if (size.empty() || size[0] == '-' || end != size.c_str() + size.size() ||
        bytes > kLargestFile) {
        return std::string("'file' needs a name and a size of at most 64 MB");
    }
    // A name has to mean an entry directly in a folder, so separators and the two dot names are
    // refused.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos) {
        return "'" + Printable(name) + "' is no plain file name";
    }
    // `start` never passes the end of the text, so the subtraction cannot wrap. A size of 3 needs
    // at least 4 characters left: the bytes and their closing newline.
    if (text.size() - start < bytes + 1 || text[start + bytes] != '\n') {
        return "cut short in the file " + Printable(name);
    }
    // The bytes are taken by count and may hold newlines. For the three bytes "x", newline, "y"
    // there is one newline inside, so the line number grows by 2, the two lines they fill in the
    // record.
    std::string content = text.substr(start, bytes);
    // The bytes' own lines, and the one their closing newline ends.
    lineNumber += static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) + 1;
    start += bytes + 1;
    files.push_back({name, std::move(content)});
    return std::nullopt;
}

// Lets a minus through and gives the nearest limit for a number that is too large, so the caller
// has to check the range. `out` may be written even when the result is false.
bool ParseCount(const std::string& token, long long& out) {
    if (token.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtoll(token.c_str(), &end, 10);
    return end == token.c_str() + token.size();
}

// Reads a record's text line by line, each part of the file in its turn.
class RecordReader {
public:
    // Holds the text by reference; it has to stay alive and unchanged while reading.
    explicit RecordReader(const std::string& text) : text(text) {}

    // What is wrong, at LineNumber(); nothing for a whole record.
    std::optional<std::string> Read() {
        while (start < text.size()) {
            const std::size_t newline = text.find('\n', start);
            // Counted before the line is looked at, so any problem found in it is reported with
            // its own number, from 1.
            ++lineNumber;
            // Every line needs its newline, the end line too: a text that stops right after "end 3
            // 0" is refused.
            if (newline == std::string::npos) {
                return std::string("cut short in the middle of a line");
            }
            const std::string line = text.substr(start, newline - start);
            // Has to move before Line runs, because a "file" line makes TakeFile read its bytes
            // from `start` and move it further.
            start = newline + 1;
            if (auto problem = Line(line)) {
                return problem;
            }
        }
        if (part == Part::Ended) {
            return std::nullopt;
        }
        // The text ran out before an end line, so the number given is that of the line that should
        // have come next. It is 1 only if no line was read at all.
        ++lineNumber;
        return lineNumber == 1 ? std::string("empty, not an input record")
                               : "cut short: no end line after " +
                                     std::to_string(record.frames.size()) + " frames";
    }
    std::size_t LineNumber() const { return lineNumber; }
    // Moves the record out, so it is for one call, after Read has returned nullopt.
    InputRecord Take() { return std::move(record); }

private:
    // The reader only moves forward through these. An "end" line may come from Frames or from
    // Errors, since a run need not have errors.
    enum class Part { Magic, Header, Frames, Errors, Ended };

    std::optional<std::string> Line(const std::string& line) {
        if (part == Part::Magic) {
            return Magic(line);
        }
        if (part == Part::Ended) {
            return std::string("more after the end line");
        }
        // Only the first space divides, so "arg a b" gives "arg" and "a b". A line without a space
        // is all kind, with an empty rest.
        const std::string kind = line.substr(0, line.find(' '));
        const std::string rest = line.size() > kind.size() ? line.substr(kind.size() + 1) : "";
        // Comes before the tests for "error" and "end", which are therefore refused until "frames"
        // has been read.
        if (part == Part::Header) {
            return Header(kind, rest);
        }
        if (kind == "error") {
            part = Part::Errors;
            record.errors.push_back(rest);
            return std::nullopt;
        }
        if (kind == "end") {
            return End(rest);
        }
        if (part == Part::Errors) {
            return "expected 'error' or 'end' after the errors, found '" + Printable(kind) + "'";
        }
        return Frame(kind, rest);
    }

    std::optional<std::string> Magic(const std::string& line) {
        // The added space makes the format's name end where the version begins. The version is
        // compared as text, so "01" does not pass for 1.
        const std::string magic = std::string(InputRecord::kMagic) + " ";
        if (line.compare(0, magic.size(), magic) != 0) {
            return "not an input record (it does not start with '" +
                   std::string(InputRecord::kMagic) + "')";
        }
        const std::string version = line.substr(magic.size());
        if (version != std::to_string(InputRecord::kVersion)) {
            return "version " + Printable(version) + " of the format; this build reads " +
                   std::to_string(InputRecord::kVersion);
        }
        part = Part::Header;
        return std::nullopt;
    }

    // "arg" and "file" lines may be mixed, and each list keeps its own order. "frames" closes the
    // header for good.
    std::optional<std::string> Header(const std::string& kind, const std::string& rest) {
        if (kind == "arg") {
            record.args.push_back(rest);
        } else if (kind == "file") {
            return TakeFile(rest, text, start, lineNumber, record.files);
        } else if (kind == "frames" && rest.empty()) {
            part = Part::Frames;
        } else {
            return "expected 'arg', 'file' or 'frames', found '" + Printable(kind) + "'";
        }
        return std::nullopt;
    }

    // "c" and "r" lines are only gathered here; the next "f" line takes them into its frame.
    std::optional<std::string> Frame(const std::string& kind, const std::string& rest) {
        if (kind == "c") {
            if (rest.empty()) {
                return std::string("'c' needs the path of the button clicked");
            }
            clicks.push_back(rest);
        } else if (kind == "r" && rest.empty()) {
            resized = true;
        } else if (kind == "f") {
            std::istringstream tokens(rest);
            // `current` still holds the frame before, so a group the line leaves out keeps its old
            // value.
            if (auto problem = FrameReader(tokens).Read(current)) {
                return problem;
            }
            // Unlike the groups, clicks and the resize are replaced for every frame and never
            // inherited. A moved-from vector has no promised content, so it is cleared before it
            // gathers again.
            current.clicks = std::move(clicks);
            current.resized = resized;
            clicks.clear();
            resized = false;
            // Copied, not moved, because the next line builds on `current`.
            record.frames.push_back(current);
        } else {
            return "unknown line '" + Printable(kind) + "'";
        }
        return std::nullopt;
    }

    std::optional<std::string> End(const std::string& rest) {
        std::istringstream tokens(rest);
        std::string frames;
        std::string code;
        std::string extra;
        long long count = 0;
        long long exitCode = 0;
        tokens >> frames >> code;
        // A missing token leaves its string empty, which ParseCount refuses; a third token is
        // refused as well.
        if (!ParseCount(frames, count) || !ParseCount(code, exitCode) || (tokens >> extra) ||
            exitCode < 0 || exitCode > 255) {
            return std::string("'end' needs the frame count and an exit code from 0 to 255");
        }
        // The sign is tested before the cast, which would make a negative count a huge one.
        if (count < 0 || static_cast<std::size_t>(count) != record.frames.size()) {
            return "the end line counts " + frames + " frames, the record holds " +
                   std::to_string(record.frames.size());
        }
        // Without a later "f" line these would be dropped without a word.
        if (!clicks.empty() || resized) {
            return std::string("a click or resize with no frame after it");
        }
        record.code = static_cast<int>(exitCode);
        part = Part::Ended;
        return std::nullopt;
    }

    const std::string& text;
    // The first character not yet read.
    std::size_t start = 0;
    std::size_t lineNumber = 0;
    Part part = Part::Magic;
    InputRecord record;
    InputRecord::Frame current;  // each frame line changes the one before
    std::vector<std::string> clicks;
    bool resized = false;
};

}  // namespace

// Each file's size stands before its bytes, so they need no escaping. The newline after them is
// not part of the size: an empty file is written as size 0 and a blank line.
std::string InputRecord::HeaderText(const std::vector<std::string>& args,
                                    const std::vector<DataFile>& files) {
    std::string text = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    for (const std::string& arg : args) {
        text += "arg " + arg + "\n";
    }
    for (const DataFile& file : files) {
        text += "file " + file.name + " " + std::to_string(file.bytes.size()) + "\n" + file.bytes +
                "\n";
    }
    return text + "frames\n";
}

// `before` has to be the frame written last, or a default Frame for the first, since the reader
// starts from the same. If only the pointer moved, from 0 0 to 5 7, and the step is 0.5, the line
// is "f 0.5 p 0 5 7".
std::string InputRecord::FrameText(const Frame& before, const Frame& frame) {
    std::string text;
    // Clicks and the resize go ahead of the "f" line, because the reader gives them to the frame
    // that follows.
    for (const std::string& click : frame.clicks) {
        text += "c " + click + "\n";
    }
    if (frame.resized) {
        text += "r\n";
    }
    const InputState& was = before.input;
    const InputState& is = frame.input;
    text += "f " + Number(frame.dt);
    if (KeysMask(is.keys) != KeysMask(was.keys)) {
        char mask[16];
        std::snprintf(mask, sizeof(mask), "%x", KeysMask(is.keys));
        text += std::string(" k ") + mask;
    }
    // A change in either the bits or the position writes the whole group, as the reader expects
    // all three values.
    if (PointerMask(is.pointer) != PointerMask(was.pointer) ||
        !Same(is.pointer.position, was.pointer.position)) {
        text += " p " + std::to_string(PointerMask(is.pointer)) +
                Numbers({is.pointer.position.x, is.pointer.position.y});
    }
    if (is.gamepad.connected != was.gamepad.connected ||
        !Same(is.gamepad.leftStick, was.gamepad.leftStick)) {
        text += std::string(" g ") + (is.gamepad.connected ? "1" : "0") +
                Numbers({is.gamepad.leftStick.x, is.gamepad.leftStick.y});
    }
    if (MenuMask(is.menu) != MenuMask(was.menu)) {
        text += " m " + std::to_string(MenuMask(is.menu));
    }
    if (WindowMask(is.window) != WindowMask(was.window)) {
        text += " w " + std::to_string(WindowMask(is.window));
    }
    // A group left out means no change, so letting go of the stick has to be written out as "o -".
    if (!Same(frame.stick, before.stick)) {
        text += frame.stick ? " o" + Numbers({frame.stick->x, frame.stick->y}) : " o -";
    }
    if (!SameScreen(frame.screen, before.screen)) {
        const ScreenInfo& screen = frame.screen;
        text += " s" + Numbers({screen.size.x, screen.size.y, screen.safeMin.x, screen.safeMin.y,
                                screen.safeMax.x, screen.safeMax.y, screen.pixelScale});
    }
    return text + "\n";
}

// The errors come first because the reader accepts nothing after the end line.
std::string InputRecord::EndText(std::size_t frameCount, int code,
                                 const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& error : errors) {
        text += "error " + Printable(error) + "\n";
    }
    return text + "end " + std::to_string(frameCount) + " " + std::to_string(code) + "\n";
}

std::optional<InputRecord> InputRecord::Read(const std::filesystem::path& file,
                                             std::string* error) {
    const std::string name = Printable(file.string());
    std::error_code ignored;
    // With an error code the test does not throw, and a missing file simply gives false and fails
    // at the opening below. A folder is caught here since some systems let it be opened like a
    // file.
    if (std::filesystem::is_directory(file, ignored)) {
        *error = name + ": is a folder, not an input record";
        return std::nullopt;
    }
    // Binary mode keeps newlines as they are stored; translating them would break the byte counts
    // of the "file" lines.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = name + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), name, error);
}

// `name` only serves the message. `error` is written on failure alone, and then must not be null.
std::optional<InputRecord> InputRecord::Parse(const std::string& text, const std::string& name,
                                              std::string* error) {
    RecordReader reader(text);
    if (auto problem = reader.Read()) {
        *error = name + ": line " + std::to_string(reader.LineNumber()) + ": " + *problem;
        return std::nullopt;
    }
    return reader.Take();
}

}  // namespace host
