// The game as a player gets it: installed under a prefix, or unpacked from its Debian package,
// started from somewhere else with the source tree out of its sight.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "app/support/child_process.h"
#include "support/test_engine.h"

namespace {

#if defined(LAPIDARY_BINARY) && defined(LAPIDARY_BUILD_DIR)
using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::ReadText;
namespace fs = std::filesystem;

// Runs a program to its end and returns its code and output. The two minutes have to cover
// installing, packing and a whole scripted game.
testing_support::Finished RunTool(std::vector<std::string> args, const fs::path& workingDir = {}) {
    ChildProcess::Setup setup;
    setup.args = std::move(args);
    setup.workingDir = workingDir;
    // Nothing may point the program at the source tree's assets but the program itself.
    setup.environment["LAPIDARY_ASSETS"] = std::nullopt;
    return testing_support::RunToEnd(setup, 120000ms);
}

// Plays the first loop headless from an empty working folder and returns the save record.
std::string FirstLoopRecord(const fs::path& program, const fs::path& dir) {
    fs::create_directories(dir / "cwd");
    // The script is copied out of the source tree too, so the run reads nothing from there by
    // path.
    fs::copy_file(testing_support::FirstLoopScript(), dir / "first_loop.json",
                  fs::copy_options::overwrite_existing);
    const auto run =
        RunTool({program.string(), "--headless", "--script", (dir / "first_loop.json").string(),
                 "--data-dir", (dir / "data").string()},
                dir / "cwd");
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value. After a
    // failed run the record is still read, and the caller's comparison goes on with whatever was
    // there.
    EXPECT_EQ(run.code, 0) << program << ": " << run.output;
    return ReadText(dir / "data" / "saveKey.json");
}

// The record both packaging tests compare with. The static plays the build tree's game at the
// first call and keeps the text, so later calls in the same process cost nothing.
const std::string& BuildTreeRecord() {
    static const std::string record =
        FirstLoopRecord(LAPIDARY_BINARY, testing_support::FreshDataDir("build-tree"));
    return record;
}

// Checks the shared files under `share`, which is the prefix's own for an install and usr/share
// for the package. A failed ASSERT here leaves this function only; the calling test goes on.
void ExpectDesktopFiles(const fs::path& share) {
    const std::string entry = ReadText(share / "applications" / "lapidary.desktop");
    // The newlines on both sides make this a whole-line match: "TryExec=lapidary" or a path before
    // the name would not pass. A bare name holds under any prefix.
    EXPECT_NE(entry.find("\nExec=lapidary\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=lapidary\n"), std::string::npos) << entry;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = share / "icons" / "hicolor" / name / "apps" / "lapidary.png";
        int w = 0;
        int h = 0;
        int channels = 0;
        // Reads just the image's header. The size must agree with the folder's name, so 48x48
        // holds a 48 by 48 picture, and four channels mean it has transparency.
        ASSERT_TRUE(stbi_info(icon.c_str(), &w, &h, &channels)) << icon;
        EXPECT_EQ(w, size) << icon;
        EXPECT_EQ(h, size) << icon;
        EXPECT_EQ(channels, 4) << icon;
    }
    const fs::path scalable = share / "icons" / "hicolor" / "scalable" / "apps" / "lapidary.svg";
    EXPECT_NE(ReadText(scalable).find("<svg"), std::string::npos) << scalable;
    // What software centres, man and a licence reader look for.
    std::size_t metainfos = 0;
    // A missing folder makes the iterator throw, which fails the test as well.
    for (const auto& entry : fs::directory_iterator(share / "metainfo")) {
        metainfos += entry.path().string().ends_with(".metainfo.xml") ? 1 : 0;
    }
    EXPECT_EQ(metainfos, 1u);
    for (const fs::path& file :
         {fs::path("man") / "man6" / "lapidary.6.gz", fs::path("doc") / "lapidary" / "copyright",
          fs::path("doc") / "lapidary" / "changelog.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(share / file)) << share / file;
    }
}

TEST(InstallTest, TheInstalledGamePlaysTheFirstLoopToTheSameRecord) {
    const fs::path dir = testing_support::FreshDataDir("install");
    const fs::path prefix = dir / "prefix";
    const auto install =
        RunTool({LAPIDARY_CMAKE, "--install", LAPIDARY_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.code, 0) << install.output;

    const fs::path program = prefix / "bin" / "lapidary";
    // The records are compared as whole texts, so any difference in what the installed game loaded
    // that changes the save shows here.
    EXPECT_EQ(FirstLoopRecord(program, dir / "played"), BuildTreeRecord());
    // Two empty or barely started records would be equal too; this shows that the script really
    // got somewhere.
    EXPECT_NE(BuildTreeRecord().find("\"openObjectNumber\":4"), std::string::npos);
    ExpectDesktopFiles(prefix / "share");
    // An install under a prefix brings its own font, unlike the Debian package, which leaves it
    // out.
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "lapidary" / "fonts" / "DejaVuSans.ttf"));

    const auto installed = RunTool({program.string(), "--version"});
    const auto built = RunTool({LAPIDARY_BINARY, "--version"});
    EXPECT_EQ(installed.code, 0);
    EXPECT_EQ(installed.output, built.output);
    EXPECT_EQ(installed.output.rfind("lapidary 0.", 0), 0u) << installed.output;
}

TEST(InstallTest, TheDebianPackageNamesItsRuntimeDependenciesAndPlaysUnpacked) {
    const fs::path dir = testing_support::FreshDataDir("package");
    // -B sends the package to the test's own folder, so a .deb from an earlier run in the build
    // folder cannot be picked up below.
    const auto pack = RunTool({LAPIDARY_CPACK, "--config",
                               (fs::path(LAPIDARY_BUILD_DIR) / "CPackConfig.cmake").string(), "-B",
                               (dir / "out").string()});
    ASSERT_EQ(pack.code, 0) << pack.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(dir / "out")) {
        // The package is found by its extension, so the test does not depend on the version or
        // architecture in its file name.
        if (entry.path().extension() == ".deb") {
            deb = entry.path();
        }
    }
    ASSERT_FALSE(deb.empty()) << pack.output;

    const auto depends = RunTool({"/usr/bin/dpkg-deb", "--field", deb.string(), "Depends"});
    ASSERT_EQ(depends.code, 0) << depends.output;
    for (const char* package : {"libsdl2-2.0-0", "libbox2d", "librecast", "libgl1",
                                "libgl1-mesa-dri", "fonts-dejavu-core"}) {
        // A search for part of the text, so a version bound after a name, or a longer name such as
        // one starting with libbox2d, still matches.
        EXPECT_NE(depends.output.find(package), std::string::npos)
            << package << " in " << depends.output;
    }

    const fs::path root = dir / "root";
    // -x only unpacks the files: nothing is installed on the machine, no package script runs and
    // no root rights are needed.
    const auto unpack = RunTool({"/usr/bin/dpkg-deb", "-x", deb.string(), root.string()});
    ASSERT_EQ(unpack.code, 0) << unpack.output;
    // A game's program goes in /usr/games, and finds its assets from there.
    EXPECT_FALSE(fs::exists(root / "usr" / "bin"));
    EXPECT_EQ(FirstLoopRecord(root / "usr" / "games" / "lapidary", dir / "played"),
              BuildTreeRecord());
    ExpectDesktopFiles(root / "usr" / "share");
    // The font comes from fonts-dejavu-core instead.
    EXPECT_FALSE(fs::exists(root / "usr" / "share" / "lapidary" / "fonts"));
}

// Wherever the program stands, a folder without its assets is one message naming where it
// looked, and the override names only itself.
TEST(InstallTest, MissingAssetsAreOneMessageNamingWhereTheProgramLooked) {
    const fs::path dir = testing_support::FreshDataDir("no-assets");
    fs::create_directories(dir / "bin");
    // Only the program is copied, so neither of the places it looks in relative to itself exists.
    fs::copy_file(LAPIDARY_BINARY, dir / "bin" / "lapidary");
    const std::string program = (dir / "bin" / "lapidary").string();
    const std::string wrong = (dir / "nothing-here").string();
    // `environment` holds changes to the child's variables, and each string in `named` must appear
    // in the one line printed.
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::optional<std::string>> environment;
        std::vector<std::string> named;
    };
    // The last two cases use the build tree's program, which has assets of its own to find. Their
    // failure shows that a wrong override, by option or by variable, is not passed over in favour
    // of those.
    const Case cases[] = {
        {{program}, {}, {(dir / "bin" / "assets").string(), (dir / "share" / "lapidary").string()}},
        {{LAPIDARY_BINARY, "--assets", wrong}, {}, {wrong}},
        {{LAPIDARY_BINARY}, {{"LAPIDARY_ASSETS", wrong}}, {wrong}},
    };
    for (const Case& test : cases) {
        // RunTool is not used here because it takes LAPIDARY_ASSETS away, which the third case
        // sets.
        ChildProcess::Setup setup;
        setup.args = test.args;
        setup.args.insert(setup.args.end(),
                          {"--headless", "--frames", "1", "--data-dir", (dir / "data").string()});
        setup.environment = test.environment;
        const auto run = testing_support::RunToEnd(setup, 10000ms);
        EXPECT_EQ(run.code, 2) << run.output;
        const auto lines = testing_support::Lines(run.output);
        // An ASSERT, since the lines below read lines[0].
        ASSERT_EQ(lines.size(), 1u) << run.output;
        EXPECT_EQ(lines[0].rfind("lapidary: cannot find the game's assets", 0), 0u) << lines[0];
        for (const std::string& place : test.named) {
            EXPECT_NE(lines[0].find(place), std::string::npos) << place << " in " << lines[0];
        }
    }
    // All the cases share this folder, so one check after the loop shows that each stopped before
    // creating it.
    EXPECT_FALSE(fs::exists(dir / "data"));
}
#endif

}  // namespace
