// The settings dialog's seam, in this process: it edits its own copy of the
// settings and gives the result back; it saves and registers the hot key only
// through what it is handed. A combination the system refuses is played here
// by a registration that answers false, which an end-to-end test can only
// get from another program holding the keys.

#include "desktop.h"
#include "setting.h"
#include "setting_ids.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

using namespace e2e;
using namespace SettingIds;

namespace {

class SettingsDialog : public ::testing::Test {
protected:
    // Opens the dialog on `settings` on a thread of its own, as the main
    // window's thread would run it.
    void Open(const SettingsRecord& settings) {
        pending = std::async(std::launch::async, [this, settings] {
            SettingsDialogInput in;
            in.Settings = settings;
            in.Path = &path;
            in.ShortcutTarget = L"C:\\Kobachi\\Kobachi.exe";
            in.Modals = &modals;
            in.RegisterHotKey = [this](int modifier, int key) {
                std::lock_guard lock(mutex);
                registrations.push_back({modifier, key});
                return acceptHotKey.load();
            };
            in.UnregisterHotKey = [this] { ++unregistrations; };
            in.ChangedAtOnce = [this](const SettingsRecord& now) {
                std::lock_guard lock(mutex);
                atOnce.push_back(now);
            };
            in.Save = [this](const SettingsRecord& saved) {
                std::lock_guard lock(mutex);
                saves.push_back(saved);
            };
            frmSetting settingsDialog;
            return settingsDialog.Show(nullptr, in);
        });
        ASSERT_TRUE(WaitUntil([&] {
            auto windows = TopLevelWindows(GetCurrentProcessId(), SettingIds::ClassName);
            dialog = windows.empty() ? nullptr : windows.front();
            return dialog && IsWindowVisible(dialog);
        }));
    }

    HWND Control(int id) const {
        for (HWND child : ChildWindows(dialog))
            if (GetDlgCtrlID(child) == id)
                return child;
        return nullptr;
    }
    // Posted, so that a box the click opens does not hold this thread.
    void Click(int id) const { PostMessageW(Control(id), BM_CLICK, 0, 0); }

    // The warning the dialog shows, answered.
    std::wstring AnswerWarning() {
        MessageBoxInfo box;
        if (!WaitForMessageBox(GetCurrentProcessId(), box))
            return {};
        AnswerMessageBox(box, IDOK);
        WaitUntil([&] { return !IsWindow(box.window); });
        return box.text;
    }

    SettingsDialogResult Closed() {
        EXPECT_TRUE(WaitUntil([&] {
            return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }));
        return pending.get();
    }

    const clsPath path{clsPath::Program::Launcher};
    ModalStack modals;
    std::future<SettingsDialogResult> pending;
    HWND dialog = nullptr;

    std::mutex mutex;
    std::atomic<bool> acceptHotKey{true};
    std::atomic<int> unregistrations{0};
    std::vector<std::pair<int, int>> registrations;
    std::vector<SettingsRecord> atOnce;
    std::vector<SettingsRecord> saves;
};

SettingsRecord WithHotKey(int modifier, int key) {
    SettingsRecord settings;
    settings.UseHotkey = 1;
    settings.HotkeyModifiers = modifier;
    settings.HotkeyKey = key;
    return settings;
}

} // namespace

TEST_F(SettingsDialog, ARefusedHotKeyKeepsTheDialogOpenAndNothingSaved) {
    const SettingsRecord stored = WithHotKey(9, 16); // Alt+Win+Q
    acceptHotKey = false;
    Open(stored);
    EXPECT_EQ(unregistrations, 1) << "the hot key is free while the dialog is open";

    Click(Command1);
    EXPECT_EQ(AnswerWarning(), L"ホットキー Alt+Win+Q を登録できませんでした。\r\n"
                               L"ほかのプログラムが同じ組み合わせを使っています。");
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(saves.empty());

    // Cancel puts the combination from before back, and says so when that is refused too.
    Click(Command2);
    EXPECT_FALSE(AnswerWarning().empty());
    SettingsDialogResult result = Closed();
    EXPECT_FALSE(result.Accepted);
    EXPECT_EQ(result.Settings, stored);
    EXPECT_TRUE(saves.empty());
    std::vector<std::pair<int, int>> expected = {{9, 16}, {9, 16}};
    EXPECT_EQ(registrations, expected);
}

TEST_F(SettingsDialog, OkSavesTheNewSettingsOnceAndGivesThemBack) {
    Open(SettingsRecord{});
    Click(chkAlwaysOnTop);
    Click(chkHideRun);
    Click(Command1);
    SettingsDialogResult result = Closed();

    SettingsRecord expected;
    expected.AlwaysOnTop = 1;
    expected.TopWindowFlag = 1;
    expected.HideRun = 1;
    EXPECT_TRUE(result.Accepted);
    EXPECT_EQ(result.Settings, expected);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves.front(), expected);
    EXPECT_TRUE(registrations.empty()) << "the hot key stays off";
    EXPECT_EQ(unregistrations, 0);
}

// The hot-key switch takes effect at once, as the dialog always did: Cancel
// keeps it, and drops what waits for OK.
TEST_F(SettingsDialog, CancelKeepsTheSwitchThatActsAtOnceAndDropsTheRest) {
    Open(SettingsRecord{});
    Click(chkHotKey);
    Click(chkHideRun);
    Click(Command2);
    SettingsDialogResult result = Closed();

    SettingsRecord expected;
    expected.UseHotkey = 1;
    EXPECT_FALSE(result.Accepted);
    EXPECT_EQ(result.Settings, expected);
    ASSERT_FALSE(atOnce.empty());
    EXPECT_EQ(atOnce.back(), expected) << "the launcher hears of it before the dialog closes";
    EXPECT_TRUE(saves.empty());
    std::vector<std::pair<int, int>> registered = {{3, 19}}; // Win+T, the default
    EXPECT_EQ(registrations, registered);
}
