// The launcher's shortcut in the user's start-up folder, registered and
// removed from the settings dialog's second page.

#include "settings_session.h"

#include "setting_ids.h"
#include "shell_link.h"

#include <gtest/gtest.h>

using namespace e2e;
using namespace SettingIds;
using settings::ProgramWindow;

namespace {

class StartupShortcut : public settings::SettingsTest {
protected:
    // These tests use the real start-up folder of the user, so links there with the names in
    // RemoveLinks are deleted. Clearing them first keeps leftovers of an interrupted run from
    // looking like a link just made.
    void SetUp() override {
        startup = settings::StartupFolder();
        ASSERT_FALSE(startup.empty());
        // The result is ignored, because the call also fails when the folder is already there,
        // which is the usual case.
        CreateDirectoryW(startup.c_str(), nullptr);
        RemoveLinks();
    }
    void TearDown() override {
        // The launcher is closed first, so that it is no longer running when the links are
        // removed.
        settings::SettingsTest::TearDown();
        RemoveLinks();
    }
    void RemoveLinks() const {
        for (const wchar_t* name : {L"Tools", L"Other", L"Kobachi"})
            DeleteFileW(Link(name).c_str());
        // One test puts a folder named Other.lnk in the way, and DeleteFileW does not delete
        // folders.
        RemoveDirectoryW(Link(L"Other").c_str());
    }
    std::wstring Link(const std::wstring& name) const { return startup + L"\\" + name + L".lnk"; }
    // Any entry of that name counts, a folder as well as a file.
    bool Exists(const std::wstring& name) const {
        return GetFileAttributesW(Link(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    ProgramWindow OpenSystemPage() {
        ProgramWindow dialog = OpenSettingsWithF1();
        // A dialog that did not open is handed back as it is, so the test stops at its own IsOpen
        // check and not at an exception from a missing control.
        if (dialog.IsOpen())
            ChoosePage(dialog, 1);
        return dialog;
    }
    // A click's effect shows once the dialog has handled it.
    static void ExpectButtons(const ProgramWindow& dialog, bool registerEnabled) {
        // The outcome of the wait is not used. The checks after it look again, so that a failure
        // names the button that is wrong.
        WaitUntil([&] {
            return dialog.IsEnabled(Command3) == registerEnabled &&
                   dialog.IsEnabled(Command4) == !registerEnabled;
        });
        EXPECT_EQ(dialog.IsEnabled(Command3), registerEnabled) << "登録する";
        EXPECT_EQ(dialog.IsEnabled(Command4), !registerEnabled) << "解除する";
    }

    std::wstring startup;
};

} // namespace

TEST_F(StartupShortcut, RegisterMakesALinkToTheLauncherAndRemoveDeletesIt) {
    StartWith(L"");
    ProgramWindow dialog = OpenSystemPage();
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.Text(Text2), L"Kobachi");
    ExpectButtons(dialog, true);

    dialog.TypeInto(Text2, L"Tools");
    dialog.Click(Command3);
    ASSERT_TRUE(WaitUntil([&] { return Exists(L"Tools"); }));
    // Compared without regard to case, as Windows treats paths, so a different spelling of the
    // same path does not fail the test.
    EXPECT_EQ(
        _wcsicmp(ShortcutTarget(Link(L"Tools")).c_str(), folder.PathOf(L"Kobachi.exe").c_str()), 0)
        << ShortcutTarget(Link(L"Tools"));
    ExpectButtons(dialog, false);

    dialog.TypeInto(Text2, L"Other");
    // Tools is still the registered name although the box now says Other, so Register stays
    // disabled and Remove stays enabled.
    ExpectButtons(dialog, false); // the buttons follow the registered name
    EXPECT_FALSE(Exists(L"Other"));

    // Cancel undoes neither the shortcut nor the registered name.
    dialog.Click(Command2);
    ASSERT_TRUE(dialog.WaitClosed());
    EXPECT_TRUE(Exists(L"Tools"));
    // The closed dialog's handle is of no more use, so the variable takes the new window.
    dialog = OpenSystemPage();
    ASSERT_TRUE(dialog.IsOpen());
    // Other was only typed and went with Cancel, while Tools was kept when Register was clicked.
    EXPECT_EQ(dialog.Text(Text2), L"Tools");
    ExpectButtons(dialog, false);

    dialog.Click(Command4);
    ASSERT_TRUE(WaitUntil([&] { return !Exists(L"Tools"); }));
    ExpectButtons(dialog, true);
    dialog.Click(Command1);
    ASSERT_TRUE(dialog.WaitClosed());
    // Remove deletes the link but not the name, so the next registration can offer Tools again.
    EXPECT_EQ(Setting(L"StartUpName"), L"Tools") << "Remove keeps the name";
}

TEST_F(StartupShortcut, ANameThatCannotBeAFileIsRefusedAndNothingIsMade) {
    StartWith(L"");
    ProgramWindow dialog = OpenSystemPage();
    ASSERT_TRUE(dialog.IsOpen());
    // Joined to the start-up folder, this name would lead one level up, outside the folder the
    // shortcut belongs in.
    dialog.TypeInto(Text2, L"..\\Tools");
    dialog.Click(Command3);
    auto box = launcher.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"スタートアップへの登録");
    EXPECT_NE(box->text.find(L"..\\Tools"), std::wstring::npos) << box->text;
    EXPECT_EQ(IconKindOf(*box), BoxIcon::Warning);
    AnswerMessageBox(*box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));

    // The place such a link would land: for a folder ending in \Programs\Startup, that is
    // \Programs\Tools.lnk. Looking in the start-up folder alone would miss it.
    std::wstring parent = startup.substr(0, startup.find_last_of(L'\\'));
    EXPECT_EQ(GetFileAttributesW((parent + L"\\Tools.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(Exists(L"Tools"));
    ExpectButtons(dialog, true);
    dialog.Click(Command1);
    ASSERT_TRUE(dialog.WaitClosed());
    // The box still held the refused name when OK was clicked, so this shows that OK does not
    // store typed text that was never registered.
    EXPECT_EQ(Setting(L"StartUpName"), L"Kobachi");
}

// A folder where the shortcut would go (Other.lnk) keeps it from being made:
// the user is told, and nothing counts as registered.
TEST_F(StartupShortcut, AShortcutThatCannotBeMadeIsReported) {
    // Made before the click, because a file cannot be created under a name that a folder already
    // has.
    ASSERT_TRUE(CreateDirectoryW(Link(L"Other").c_str(), nullptr));
    StartWith(L"");
    ProgramWindow dialog = OpenSystemPage();
    ASSERT_TRUE(dialog.IsOpen());
    dialog.TypeInto(Text2, L"Other");
    dialog.Click(Command3);
    auto box = launcher.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"スタートアップへの登録");
    EXPECT_EQ(box->text, L"スタートアップにショートカットを作成できませんでした。");
    EXPECT_EQ(IconKindOf(*box), BoxIcon::Error);
    EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
    AnswerMessageBox(*box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    // Register has to stay available, since a failed attempt must not count as registered.
    ExpectButtons(dialog, true);
    dialog.Click(Command1);
    ASSERT_TRUE(dialog.WaitClosed());
    EXPECT_EQ(Setting(L"StartUpName"), L"Kobachi") << "nothing registered";
    // If an assertion ends the test early, RemoveLinks in TearDown removes the folder instead.
    RemoveDirectoryW(Link(L"Other").c_str());
}

TEST_F(StartupShortcut, AShortcutThatCannotBeDeletedIsReportedAndStaysRegistered) {
    // A stored name alone does not count as registered. There is no link yet, so Register can be
    // clicked and makes the one this test needs.
    StartWith(L"StartUpName=Tools\n");
    ProgramWindow dialog = OpenSystemPage();
    ASSERT_TRUE(dialog.IsOpen());
    dialog.Click(Command3);
    ASSERT_TRUE(WaitUntil([&] { return Exists(L"Tools"); }));
    ExpectButtons(dialog, false);

    // Held open without delete sharing, as another program may hold it.
    HANDLE held = CreateFileW(Link(L"Tools").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // Without the handle the deletion below would succeed and no message would come.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    dialog.Click(Command4);
    auto box = launcher.WaitForMessageBox();
    // Released before the assertion, because a failed ASSERT leaves the test at once. The link
    // would then stay locked and TearDown could not delete it.
    CloseHandle(held);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"スタートアップへの登録");
    EXPECT_NE(box->text.find(L"Tools"), std::wstring::npos) << box->text;
    EXPECT_EQ(IconKindOf(*box), BoxIcon::Error);
    AnswerMessageBox(*box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    EXPECT_TRUE(Exists(L"Tools"));
    ExpectButtons(dialog, false);

    // The second try shows that the failed one left the link registered: Remove is still enabled
    // and now works.
    dialog.Click(Command4);
    ASSERT_TRUE(WaitUntil([&] { return !Exists(L"Tools"); })) << "once it is free";
    ExpectButtons(dialog, true);
    dialog.Click(Command2);
    EXPECT_TRUE(dialog.WaitClosed());
}
