// One launcher per install folder: a second start from the same folder shows
// the running launcher's window and ends; copies in other folders run on
// their own; a start while the running one is ending waits for it.

#include "fixtures.h"
#include "launcher.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

class SingleInstance : public ::testing::Test {
protected:
    InstallFolder folder;
};

} // namespace

TEST_F(SingleInstance, ASecondStartShowsTheRunningLauncherAndEnds) {
    folder.WriteText(L"Kobachi.ini", SavedSettings(L"HideRun=1\n"));
    Launcher first(folder);
    first.StartAndDismissGreeting();
    ASSERT_FALSE(first.IsShown());
    const std::string settings = folder.ReadBytes(L"Kobachi.ini");

    Launcher second(folder);
    second.Start(false);
    EXPECT_TRUE(second.WaitForExit()) << "the second start ends";
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return first.IsShown(); })) << "the running window is shown";
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == first.MainWindow(); }));
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(LauncherWindowsIn(folder), std::vector<HWND>{first.MainWindow()});
    EXPECT_EQ(folder.ReadBytes(L"Kobachi.ini"), settings) << "the second start saved nothing";
    EXPECT_TRUE(first.QuitThroughTrayMenu());
}

TEST_F(SingleInstance, LaunchersOfTwoFoldersRunSideBySide) {
    InstallFolder other;
    folder.WriteText(L"Kobachi.ini", SavedSettings());
    other.WriteText(L"Kobachi.ini", SavedSettings());
    Launcher first(folder);
    Launcher second(other);
    first.StartAndDismissGreeting();
    second.StartAndDismissGreeting();
    EXPECT_TRUE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    EXPECT_NE(first.MainWindow(), second.MainWindow());
    // The icon comes once the window is on screen.
    EXPECT_TRUE(WaitUntil([&] { return first.TrayIconExists(); }));
    // The icon comes once the window is on screen.
    EXPECT_TRUE(WaitUntil([&] { return second.TrayIconExists(); }));
    EXPECT_TRUE(first.QuitThroughTrayMenu());
    EXPECT_TRUE(second.QuitThroughTrayMenu());
}

// The running launcher is ending: its last save waits on a box (the settings
// file is held by another program). A start meanwhile waits for it to end and
// then is the launcher, with the settings the first one saved.
TEST_F(SingleInstance, AStartWhileTheRunningOneEndsWaitsForItAndRuns) {
    folder.WriteText(L"Kobachi.ini", SavedSettings()); // no Left and Top: the quit saves them
    Launcher first(folder);
    first.StartAndDismissGreeting();
    HANDLE held = CreateFileW(folder.PathOf(L"Kobachi.ini").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_NE(first.OpenTrayMenu(), nullptr);
    TypeKey('X');
    std::optional<MessageBoxInfo> box = first.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Kobachi - 保存できませんでした");
    EXPECT_EQ(IconKindOf(*box), BoxIcon::Warning);

    Launcher second(folder);
    second.Start(false);
    EXPECT_FALSE(WaitUntil(
        [&] {
            return !LauncherWindowsIn(folder).empty() &&
                   !TopLevelWindows(second.ProcessId(), L"KobachiMain").empty();
        },
        3s))
        << "no second launcher while the first is ending";
    EXPECT_TRUE(second.IsRunning()) << "the second start waits";

    CloseHandle(held);
    AnswerMessageBox(*box, IDOK);
    EXPECT_TRUE(first.WaitForExit());
    second.MainWindow(); // throws when it does not come
    EXPECT_TRUE(second.IsRunning());
    EXPECT_EQ(LauncherWindowsIn(folder).size(), 1u);
    EXPECT_TRUE(second.QuitThroughTrayMenu());
}
