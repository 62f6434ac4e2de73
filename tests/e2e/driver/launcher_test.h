#pragma once
// The common frame of an end-to-end test: a fresh install folder, the launcher
// started there with a saved settings file, and quit again at the end.

#include "fixtures.h"
#include "launcher.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e {

class LauncherTest : public ::testing::Test {
protected:
    // Starts with a settings file of this version holding these [Settings]
    // lines, and the button store when one is given.
    void StartWith(const std::wstring& settingsLines, const std::wstring& shellData = {}) {
        folder.WriteText(L"Kobachi.ini", SavedSettings(settingsLines));
        if (!shellData.empty())
            folder.WriteText(L"ShellData.ini", shellData);
        launcher.StartAndDismissGreeting();
    }
    void TearDown() override {
        if (launcher.IsRunning()) {
            EXPECT_TRUE(launcher.QuitThroughTrayMenu());
        }
    }

    InstallFolder folder;
    Launcher launcher{folder};
};

} // namespace e2e
