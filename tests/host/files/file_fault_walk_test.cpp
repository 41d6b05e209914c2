#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/data/player_data.h"
#include "framework/data/player_data_installer.h"
#include "framework/saving/save_extension.h"
#include "host/app/script_player.h"
#include "host/files/file_faults.h"
#include "host/files/file_layer.h"
#include "host/store/analytics.h"
#include "host/store/key_value_store.h"
#include "support/read_text.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace file_fault_walk_test {
namespace {

namespace fs = std::filesystem;
using host::FileFaults;
using Call = host::FileFaults::Call;

constexpr const char* kKey = Ravlo::PlayerDataInstaller::saveKey;

// On a memory file system where there is one: the walk syncs thousands of files.
fs::path WalkRoot() {
    std::error_code error;
    if (fs::is_directory("/dev/shm", error)) {
        return fs::path("/dev/shm") / ("lapidary-walk-" + std::to_string(::getpid()));
    }
    return testing_support::FreshDataDir("walk");
}

struct Replayed {
    std::size_t landed = 0;  // index in the texts of the last save that landed; 0 is the seed
};

// What a start and the saves of a first loop ask of the files, as the game asks it: the record
// taken in (set aside when it cannot be read), then each save, waited for, with an analytics
// event beside it.
Replayed Replay(const fs::path& dir, const std::vector<std::string>& texts) {
    Replayed result;
    host::KeyValueStore store(dir);
    host::Analytics analytics([] { return 0.0; });
    analytics.OpenFile(dir / "analytics.jsonl");
    Ravlo::PlayerData record;
    Ravlo::SaveExtension::LoadOutcome outcome = Ravlo::SaveExtension::LoadOutcome::Absent;
    Ravlo::SaveExtension::Override(store, kKey, record, &outcome);
    store.Flush();
    if (outcome == Ravlo::SaveExtension::LoadOutcome::Unprotected) {
        return result;  // not saved over, as the installer keeps it
    }
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const std::size_t before = store.WriteCount();
        store.SetString(kKey, texts[i]);
        analytics.DesignEvent("save_" + std::to_string(i));
        store.Flush();
        if (store.WriteCount() > before) {
            result.landed = i;
        }
    }
    return result;
}

void Seed(const fs::path& dir, const std::vector<std::string>& texts) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    host::KeyValueStore store(dir);
    // Twice, so that a last good copy is there as well.
    store.GetString(kKey);
    store.SetString(kKey, texts[0] + " ");
    store.Flush();
    store.SetString(kKey, texts[0]);
    store.Flush();
}

class FileFaultWalkTest : public testing_support::WorkshopTest {
protected:
    void TearDown() override {
        FileFaults::Disarm();
        WorkshopTest::TearDown();
    }

    // The record after saves of a first loop played by the real scene, in order: a dozen of its
    // 160-odd, from the first to the last, which is every kind of change it saves (the walk
    // over all of them takes minutes and finds nothing these do not).
    std::vector<std::string> FirstLoopSaves() {
        Launch();
        host::ScriptPlayer script =
            host::ScriptPlayer::FromFile(testing_support::FirstLoopScript());
        std::vector<std::string> texts;
        while (!script.Finished()) {
            script.Tick(*engine);
            engine->Frame();
            const std::string text = engine->Store().GetString(kKey).value_or("");
            if (!text.empty() && (texts.empty() || texts.back() != text)) {
                texts.push_back(text);
            }
        }
        engine.reset();
        constexpr std::size_t kSaves = 12;
        if (texts.size() <= kSaves) {
            return texts;
        }
        std::vector<std::string> sample;
        for (std::size_t i = 0; i < kSaves; ++i) {
            sample.push_back(texts[i * (texts.size() - 1) / (kSaves - 1)]);
        }
        return sample;
    }
};

// Every file call of a start and a first loop's saves fails in turn, with each error a disk can
// give: nothing hangs or crashes, the record on disk is whole and is the last one that landed
// (or the new one), and the next start reads it back as it is.
TEST_F(FileFaultWalkTest, EveryCallOfAFirstLoopFailsInTurnAndTheRecordStaysWhole) {
    const std::vector<std::string> texts = FirstLoopSaves();
    ASSERT_EQ(texts.size(), 12u);
    const fs::path dir = WalkRoot() / "data";

    // Every call an unfailing run makes, by kind.
    Seed(dir, texts);
    FileFaults::Disarm();
    Replay(dir, texts);
    std::vector<long> calls;
    for (std::size_t kind = 0; kind < FileFaults::kCalls; ++kind) {
        calls.push_back(FileFaults::Calls(static_cast<Call>(kind)));
    }
    ASSERT_GT(calls[static_cast<std::size_t>(Call::Write)], static_cast<long>(texts.size()));

    const struct {
        int error;
        const char* name;
    } errors[] = {{ENOSPC, "ENOSPC"},
                  {EIO, "EIO"},
                  {EACCES, "EACCES"},
                  {ELOOP, "ELOOP"},
                  {ENAMETOOLONG, "ENAMETOOLONG"},
                  {EINTR, "EINTR"},
                  {FileFaults::kShortWrite, "a short write"}};
    int runs = 0;
    for (const auto& error : errors) {
        for (std::size_t kind = 0; kind < FileFaults::kCalls; ++kind) {
            const Call call = static_cast<Call>(kind);
            if (error.error == FileFaults::kShortWrite && call != Call::Write) {
                continue;
            }
            for (long nth = 1; nth <= calls[kind]; ++nth) {
                SCOPED_TRACE(std::string(error.name) + " at " + FileFaults::Name(call) + " call " +
                             std::to_string(nth));
                Seed(dir, texts);
                testing::internal::CaptureStderr();
                FileFaults::Arm(call, nth, error.error);
                const Replayed replayed = Replay(dir, texts);
                FileFaults::Disarm();
                testing::internal::GetCapturedStderr();
                ++runs;

                const host::FileLayer::Contents disk =
                    host::FileLayer::Read(dir / "saveKey.json", 1 << 20);
                ASSERT_EQ(disk.presence, host::FileLayer::Presence::Present);
                ASSERT_EQ(disk.bytes, texts[replayed.landed]);
                host::KeyValueStore next(dir);
                ASSERT_EQ(next.GetString(kKey), texts[replayed.landed]) << next.ReadFault(kKey);
                // Every analytics line whole: a failed append leaves none in part.
                std::istringstream lines(testing_support::ReadText(dir / "analytics.jsonl"));
                for (std::string line; std::getline(lines, line);) {
                    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
                }
            }
        }
    }
    EXPECT_GT(runs, 500);
    fs::remove_all(dir.parent_path());

    // And the game itself plays on from a folder whose saves failed half way.
    Seed(dataDir, texts);
    FileFaults::Arm(Call::Rename, calls[static_cast<std::size_t>(Call::Rename)] / 2, ENOSPC);
    testing::internal::CaptureStderr();
    const Replayed replayed = Replay(dataDir, texts);
    FileFaults::Disarm();
    testing::internal::GetCapturedStderr();
    Launch(30);
    ASSERT_FALSE(engine->Failure());
    EXPECT_EQ(Ravlo::SaveExtension::ToJson(Player()), texts[replayed.landed]);
}

}  // namespace
}  // namespace file_fault_walk_test
