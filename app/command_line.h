#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// What the program was asked to do. Every flag is checked: a bad one is an error message,
// never a guess.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool debug = false;
    bool profile = false;
    bool overlay = false;
    bool autoplay = false;
    bool checkInvariants = false;
    bool bakeWalkable = false;
    bool bakeIcons = false;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;
    std::filesystem::path scene;
    std::filesystem::path script;
    std::filesystem::path report;
    std::filesystem::path screenshot;
    std::filesystem::path timeline;
    std::filesystem::path assetsDir;
    std::filesystem::path iconsDir;
    std::filesystem::path record;   // the run's input is written here
    std::filesystem::path replay;   // a record to play back headless
    bool replayedHeadless = false;  // a replay: the recorded run had no window
    std::string camera;
    int windowWidth = 540;  // a phone held upright
    int windowHeight = 960;
    // Insets of the screen's safe area in window pixels, top, right, bottom, left (a phone's
    // notch and home bar, tried out on the desktop or headless); LAPIDARY_SAFE_AREA as well.
    std::optional<std::array<float, 4>> safeArea;

    // Returns an error message, or nothing when the arguments are fine.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static const char* Usage();
    // The flags that make the same game again (the seed, the scene, the bot's flags, the screen),
    // as a record (--record) keeps them.
    std::vector<std::string> RecordedArgs() const;
    // Takes those settings from a record's arguments for a replay; a message for any argument
    // that is not one of them or is malformed.
    std::optional<std::string> TakeRecorded(const std::vector<std::string>& args);
    // "T,R,B,L" (or one number for all four), in pixels, each 0 or more; false when malformed.
    static bool ParseSafeArea(const std::string& text, std::array<float, 4>& out);
};

}  // namespace host
