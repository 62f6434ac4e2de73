// The lock that keeps one launcher per install folder.

#include "instance_lock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

namespace fs = std::filesystem;

namespace {

// Checks that a lock belongs to an install folder, however its path is spelled, and has one holder
// at a time. The fixture makes two real folders, since short names and the like can be looked up
// only for folders that exist. InstanceKey turns a folder into a key, clsInstanceLock takes the
// lock of that key, and WaitForLauncherToEnd waits for it by the folder's path.
class InstanceLock : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() /
               (L"kobachi-instance-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(base / L"Kobachi Launcher");
        fs::create_directories(base / L"Other");
    }
    void TearDown() override {
        // With an error code, remove_all does not throw when something in the folder is still in
        // use.
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }
    fs::path base;
};

// The folder must exist. On a volume without short names the long path comes back, and a failed
// call leaves the empty string.
std::wstring ShortForm(const fs::path& path) {
    wchar_t shortPath[MAX_PATH] = {};
    GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    return shortPath;
}

} // namespace

TEST_F(InstanceLock, EveryNameOfOneFolderGivesOneKey) {
    const std::wstring folder = (base / L"Kobachi Launcher").wstring();
    const std::wstring key = InstanceKey(folder);
    EXPECT_EQ(key.size(), 16u);
    std::wstring upper = folder;
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    for (const std::wstring& name :
         {upper, folder + L"\\", (base / L"Other\\..\\Kobachi Launcher").wstring(),
          ShortForm(base / L"Kobachi Launcher")})
        EXPECT_EQ(InstanceKey(name), key) << fs::path(name).string();
    EXPECT_NE(InstanceKey((base / L"Other").wstring()), key);
    EXPECT_NE(InstanceKey(base.wstring()), key);
}

TEST_F(InstanceLock, OneHolderAtATimeAndTheNextOnceItHasGone) {
    const std::wstring key = InstanceKey((base / L"Kobachi Launcher").wstring());
    // Held by pointer so that the test can end the lock at a chosen moment, on the thread that
    // took it.
    auto first = std::make_unique<clsInstanceLock>(key);
    ASSERT_TRUE(first->TryTake(0));
    // Another launcher of the folder: another thread (a mutex is its holding
    // thread's to take again).
    EXPECT_FALSE(
        std::async(std::launch::async, [&] { return clsInstanceLock(key).TryTake(100); }).get());
    EXPECT_TRUE(
        std::async(
            std::launch::async,
            [&] { return clsInstanceLock(InstanceKey((base / L"Other").wstring())).TryTake(0); })
            .get())
        << "another folder's lock is another lock";

    auto waiting = std::async(std::launch::async, [&] {
        return WaitForLauncherToEnd((base / L"Kobachi Launcher").wstring(), 10000);
    });
    // Still waiting after 200 ms, far below the limit of 10000, means that the held lock is what
    // blocks it.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    first.reset();
    EXPECT_TRUE(waiting.get()) << "the wait ends once the holder has gone";
    // A limit of 0 still succeeds on a free lock, so true means the lock was free and not that
    // time was spent.
    EXPECT_TRUE(WaitForLauncherToEnd((base / L"Other").wstring(), 0)) << "nobody holds it";
}
