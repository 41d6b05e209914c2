/*
 * Writes scene files to a fresh directory, loads them through the scene loader and looks for a
 * given phrase in the error that comes back. The cases cover nesting depth, include paths, file
 * kinds and control characters in names. Two of the tests also load legal files close to the
 * limits, so that a check that refuses too much fails as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "host/scene/load_error.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// Scene data as an attacker or bad luck writes it: every case ends in one LoadError line,
// never in a crash, a hang or a read outside the assets.
class HostileSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine("hostile-scene");
        dir = testing_support::FreshDataDir("hostile-scene-files");
    }
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // The message of the LoadError loading the file throws; fails the test if none is thrown.
    std::string ErrorLoading(const fs::path& file) {
        try {
            host::SceneLoader::LoadFile(engine->GetScene(), engine->Templates(), file);
        } catch (const host::LoadError& error) {
            return error.what();
        }
        // Unlike FAIL, this may be used in a function that returns a value. The test goes on with
        // an empty message.
        ADD_FAILURE() << file << " loaded";
        return "";
    }
    // n nodes, each the only child of the one before; `inner` is the innermost children list.
    static std::string Chain(int n, const std::string& inner = "") {
        // Each node adds two levels of JSON nesting, its object and its children array: Chain(2)
        // gives {"name":"n","children":[{"name":"n","children":[]}]}.
        std::string text;
        for (int i = 0; i < n; ++i) {
            text += R"({"name":"n","children":[)";
        }
        text += inner;
        for (int i = 0; i < n; ++i) {
            text += "]}";
        }
        return text;
    }

    std::unique_ptr<host::Engine> engine;
    fs::path dir;
};

TEST_F(HostileSceneTest, DeepNestingIsALoadErrorNamingTheLimit) {
    // A value 100,000 deep used to overflow the stack; 20,000 nested children took 21 GB.
    const std::string deepValue = std::string(100000, '[') + std::string(100000, ']');
    const std::string values[] = {
        R"({"nodes":[{"name":"a","components":[{"class":"X","fields":{"v":)" + deepValue + "}}]}]}",
        R"({"nodes":[)" + Chain(20000) + "]}"};
    for (const std::string& text : values) {
        const std::string error = ErrorLoading(Write("deep.json", text));
        EXPECT_NE(error.find("deep.json: values nested more than 256 deep"), std::string::npos)
            << error;
    }
}

TEST_F(HostileSceneTest, BracketsInsideStringsAreNoNesting) {
    // In JSON the tail is an escaped quote and a brace. A depth count that took that quote for the
    // end of the string would go wrong, as would one that counted the 1000 brackets.
    const std::string name = std::string(1000, '[') + "\\\"{";
    const fs::path file = Write("brackets.json", R"({"nodes":[{"name":")" + name + R"("}]})");
    host::SceneLoader::LoadFile(engine->GetScene(), engine->Templates(), file);
    EXPECT_NE(engine->GetScene().FindByPath(std::string(1000, '[') + "\"{"), nullptr);
}

TEST_F(HostileSceneTest, NodesNestPastTheLimitOnlyThroughIncludesAndTemplatesAndThatFails) {
    // 100 levels load; 200 across two files are past the 128 a chain may have.
    const fs::path fine = Write("fine.json", R"({"nodes":[)" + Chain(100) + "]}");
    // 100 nodes make 200 levels of JSON plus 2 for the outer object and array, so 202 stays below
    // the 256 for values and only the node limit is tested.
    host::SceneLoader::LoadFile(engine->GetScene(), engine->Templates(), fine);
    std::string deepest = "n";
    for (int i = 1; i < 100; ++i) {
        deepest += "/n";
    }
    EXPECT_NE(engine->GetScene().FindByPath(deepest), nullptr);
    // Each file alone is within both limits. The node depth therefore has to carry over from the
    // including file into the included one.
    Write("inner.json", R"({"nodes":[)" + Chain(100) + "]}");
    const std::string outer = ErrorLoading(
        Write("outer.json", R"({"nodes":[)" + Chain(100, R"({"include":"inner.json"})") + "]}"));
    EXPECT_NE(outer.find("nodes nested more than 128 deep"), std::string::npos) << outer;

    // The template names itself as its child, so expanding it would never end. The message must
    // name the cycle, not the depth.
    engine->Templates().Add(
        "Loop", nlohmann::ordered_json::parse(R"({"name":"L","children":[{"template":"Loop"}]})"));
    const std::string loop = ErrorLoading(Write("loop.json", R"({"nodes":[{"template":"Loop"}]})"));
    EXPECT_NE(loop.find("template 'Loop' contains itself"), std::string::npos) << loop;
}

TEST_F(HostileSceneTest, AttachIncludesStayInsideTheAssetsLikeNodeListIncludes) {
    for (const char* include : {"/etc/passwd", "../outside.json", "parts/../../outside.json", ""}) {
        const std::string text =
            std::string(R"({"nodes":[{"name":"root","children":[{"name":"c"}],)") +
            R"("attach":[{"include":")" + include + R"("}]}]})";
        const std::string error = ErrorLoading(Write("attach.json", text));
        EXPECT_NE(error.find("not an include inside the assets"), std::string::npos)
            << include << ": " << error;
        // A password file usually starts with "root:", so this text in the message would mean that
        // the file was opened and quoted. The node's own name appears as 'root' in quotes and does
        // not match.
        EXPECT_EQ(error.find("root:"), std::string::npos) << "read /etc/passwd: " << error;
    }
}

TEST_F(HostileSceneTest, OnlyRegularFilesAreRead) {
    const fs::path fifo = dir / "fifo.json";
    // Opening a FIFO for reading normally blocks until a writer comes, so the kind of file has to
    // be checked before it is opened.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link leads to a device that never reaches its end, so the check must look at the target
    // of the link.
    fs::create_symlink("/dev/zero", dir / "zero.json");
    const fs::path files[] = {fifo, dir / "zero.json", dir};
    for (const fs::path& file : files) {
        const std::string error = ErrorLoading(file);
        EXPECT_NE(error.find("the scene file is not a regular file"), std::string::npos) << error;
    }
    Write("with_fifo.json", R"({"nodes":[{"include":"fifo.json"}]})");
    const std::string included = ErrorLoading(dir / "with_fifo.json");
    EXPECT_NE(included.find("the included file is not a regular file"), std::string::npos)
        << included;
}

TEST_F(HostileSceneTest, NamesInMessagesHaveTheirControlCharactersEscaped) {
    // The doubled backslashes leave JSON escapes in the file. Only parsing turns them into a real
    // newline, escape character and carriage return.
    const std::string error = ErrorLoading(Write(
        "names.json",
        "{\"nodes\":[{\"name\":\"a\\nb\",\"components\":[{\"class\":\"Evil\\u001b[2J\\r\"}]}]}"));
    EXPECT_EQ(error.find_first_of("\n\r\x1b"), std::string::npos) << error;
    EXPECT_NE(error.find("node 'a\\nb'"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown component class 'Evil\\x1b[2J\\r'"), std::string::npos) << error;
}

}  // namespace
