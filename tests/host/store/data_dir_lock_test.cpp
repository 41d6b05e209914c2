#include "host/store/data_dir_lock.h"

#include <gtest/gtest.h>

#include <fstream>

namespace host {
namespace {

namespace fs = std::filesystem;

fs::path LockTestDir(const std::string& name) {
    const fs::path dir = fs::path(LAPIDARY_DATA_TMP) / "data_dir_lock" / name;
    fs::remove_all(dir);
    return dir;
}

// Each Acquire opens the lock file anew, so even within one process a second holder is refused,
// which is what lets one test stand in for two copies of the game.
TEST(DataDirLockTest, OneHolderAtATimeAndFreeOnceItGoes) {
    const fs::path dir = LockTestDir("one_holder") / "data";
    std::optional<DataDirLock> first = DataDirLock::Acquire(dir);
    ASSERT_EQ(first->Result(), DataDirLock::Outcome::Held);
    EXPECT_TRUE(fs::is_directory(dir));

    std::string reason;
    EXPECT_EQ(DataDirLock::Acquire(dir, &reason).Result(), DataDirLock::Outcome::InUse);
    EXPECT_NE(reason.find("another copy"), std::string::npos) << reason;

    DataDirLock moved = std::move(*first);  // a moved lock is still held
    first.reset();
    EXPECT_EQ(DataDirLock::Acquire(dir).Result(), DataDirLock::Outcome::InUse);
    { DataDirLock gone = std::move(moved); }
    EXPECT_EQ(DataDirLock::Acquire(dir).Result(), DataDirLock::Outcome::Held);
}

TEST(DataDirLockTest, AFolderThatCannotBeMadeIsUnavailableNotInUse) {
    const fs::path dir = LockTestDir("unavailable");
    fs::create_directories(dir);
    std::ofstream(dir / "a-file") << "in the way";
    std::string reason;
    EXPECT_EQ(DataDirLock::Acquire(dir / "a-file" / "data", &reason).Result(),
              DataDirLock::Outcome::Unavailable);
    EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace host
