// The installer: a per-user install with its shortcuts and uninstall entry,
// an upgrade over an installed copy, and the uninstaller, which keeps the
// user's files unless the user agrees to remove them.

#include "desktop.h"
#include "fixtures.h"
#include "install_folder.h"
#include "launcher.h"
#include "release_files.h"
#include "shell_link.h"

#include <windows.h>

#include <gtest/gtest.h>

using namespace release;
using namespace e2e;

namespace {

// Relative to the install folder. One list serves both directions: each file must be there after
// an install and gone after an uninstall, so nothing that belongs to the user may be added.
const std::vector<std::wstring> ProgramFiles = {
    L"Kobachi.exe",        L"Readme.txt",      L"License.txt",         L"uninstall.exe",
    L"update\\update.exe", L"update\\irf.dll", L"update\\UnLHA32.dll", L"update\\update.udi"};

// Works on the real per-user folders and registry of the account, so two of these tests must not
// run at the same time. Inside this class and those derived from it the plain name Installer means
// the class, which is why the path of the setup program is written release::Installer().
class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FileExists(release::Installer())) << "tools/package makes it";
        RemoveInstallation(); // whatever an earlier run left
    }
    // GoogleTest calls this after a failed assertion too, so a test that stops halfway still
    // leaves no install for the next one.
    void TearDown() override { RemoveInstallation(); }

    static std::wstring InstalledFile(const std::wstring& relative) {
        return InstallDirectory() + L"\\" + relative;
    }
    // The options are appended directly to /S and must bring their own leading blank, as in L"
    // /STARTUP". A setup that could not start or ran out of time has no exit code and counts as
    // failed.
    static bool Install(const std::wstring& options = L"") {
        auto code = RunAndWait(release::Installer(), L"/S" + options);
        return code && *code == 0;
    }
    // The uninstaller copies itself away and runs from there: the install is
    // gone when its uninstall entry is.
    static bool Uninstall(const std::wstring& options) {
        // Checks only that the first process started and ended in time. Its exit code says nothing
        // about the result, because the copy does the work.
        if (!RunAndWait(InstalledFile(L"uninstall.exe"), options))
            return false;
        return WaitUntil([] { return !UninstallEntryExists(); }, 60s);
    }
    // The order matters: the uninstaller lies in the folder that is deleted next, so it has to run
    // first. The later steps also clear what a broken or partial install left, and their results
    // are ignored because finding nothing to remove is the normal case.
    static void RemoveInstallation() {
        if (FileExists(InstalledFile(L"uninstall.exe")))
            Uninstall(L"/S");
        // A silent uninstall keeps the user's files, so the folder still has to go after it.
        RemoveTree(InstallDirectory());
        RegDeleteTreeW(HKEY_CURRENT_USER, UninstallKey);
        // Holds both shortcut names used by the StartUpOption cases; a case with a new name needs
        // its shortcut added here, or a failed run could leave it behind.
        for (const std::wstring& link :
             {StartMenuShortcut(), StartUpShortcut(L"Kobachi"), StartUpShortcut(L"Tools")})
            DeleteFileW(link.c_str());
    }

    // The user's files of an installed copy that has been used.
    struct UserFiles {
        // Whole files as raw bytes, so that a change of encoding or line ends shows up as well as
        // a change of content.
        std::string settings, buttons, cacheStrip, snapshot;
    };
    // Returns what is read back from the disk and not the literals above, so the expected bytes
    // already have the form in which the files were written.
    static UserFiles WriteUserFiles(InstallFolder& installed) {
        installed.WriteText(L"Kobachi.ini", SavedSettings(L"ButtonX=6\n"));
        installed.WriteText(L"ShellData.ini", L"[00-00]\nName=メモ帳\nExistence=True\n");
        installed.WriteText(L"ShellData.ini.bak", L"[00-00]\nName=前の\n");
        // After an install this folder is already there; the call then fails and the failure is
        // harmless.
        CreateDirectoryW(installed.PathOf(L"Cache").c_str(), nullptr);
        installed.WriteBytes(L"Cache\\00.bmp", "BM cache strip");
        // CreateDirectoryW makes one level at a time, so the parent comes before the dated folder.
        CreateDirectoryW(installed.PathOf(L"Backup").c_str(), nullptr);
        CreateDirectoryW(installed.PathOf(L"Backup\\20260521-093015").c_str(), nullptr);
        installed.WriteText(L"Backup\\20260521-093015\\Kobachi.ini", SavedSettings(L""));
        return ReadUserFiles(installed);
    }
    static UserFiles ReadUserFiles(const InstallFolder& installed) {
        // Fills UserFiles by position: the order here must follow the order of its members.
        return {installed.ReadBytes(L"Kobachi.ini"), installed.ReadBytes(L"ShellData.ini"),
                installed.ReadBytes(L"Cache\\00.bmp"),
                installed.ReadBytes(L"Backup\\20260521-093015\\Kobachi.ini")};
    }
};

// The parameters are auto because UserFiles is a protected type of the fixture and cannot be named
// out here. Comparing member by member lets a failure tell which file changed.
void ExpectSameUserFiles(const auto& expected, const auto& actual) {
    EXPECT_EQ(actual.settings, expected.settings);
    EXPECT_EQ(actual.buttons, expected.buttons);
    EXPECT_EQ(actual.cacheStrip, expected.cacheStrip);
    EXPECT_EQ(actual.snapshot, expected.snapshot);
}

// A visible dialog of the uninstaller: its main window, or a message box
// (which has the text control 0xFFFF).
struct DialogSearch {
    // What to look for is set by the caller; the callback fills in the window below.
    bool messageBox;
    HWND found = nullptr;
};

// Called by EnumWindows for each top-level window: TRUE goes on to the next, FALSE ends the search
// at the first match. The class #32770 is shared by all standard dialogs, so the title has to
// contain the program's name as well.
BOOL CALLBACK FindDialog(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<DialogSearch*>(context);
    if (!IsWindowVisible(window) || ClassName(window) != L"#32770" ||
        WindowText(window).find(L"Kobachi") == std::wstring::npos)
        return TRUE;
    // Compares two truths: whether the window has the text control and whether one is wanted. A
    // search for the wizard therefore passes over an open message box, and the other way round.
    if ((GetDlgItem(window, 0xFFFF) != nullptr) == search->messageBox) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Looks again until the dialog turns up; nullptr means that none did within 30 seconds.
HWND WaitForDialog(bool messageBox) {
    DialogSearch search{messageBox};
    WaitUntil(
        [&] {
            search.found = nullptr;
            EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        30s);
    return search.found;
}

// The wizard's next button (its id is IDOK) once it can be pressed.
void PressNext(HWND wizard) {
    HWND next = GetDlgItem(wizard, IDOK);
    WaitUntil([&] { return IsWindowEnabled(next) != FALSE; }, 30s);
    // Posted and not sent: the press can open a message box, and a sent message would not return
    // until that box is answered, which is the job of the waiting test itself.
    PostMessageW(wizard, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(next));
}

} // namespace

TEST_F(Installer, SilentInstallGivesTheProgramAStartMenuShortcutAndAnUninstallEntry) {
    ASSERT_TRUE(Install());
    for (const std::wstring& file : ProgramFiles)
        EXPECT_TRUE(FileExists(InstalledFile(file))) << file;
    EXPECT_TRUE(FileExists(InstalledFile(L"Cache")));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole programs into the
    // log.
    EXPECT_TRUE(ReadFileBytes(InstalledFile(L"Kobachi.exe")) ==
                ReadFileBytes(TestProgramFolder() + L"\\Kobachi.exe"));
    EXPECT_TRUE(SamePath(ShortcutTarget(StartMenuShortcut()), InstalledFile(L"Kobachi.exe")));
    EXPECT_FALSE(FileExists(StartUpShortcut(L"Kobachi"))) << "the start-up shortcut is optional";

    // A value that is missing reads as "<absent>", so these comparisons also prove that the values
    // exist.
    EXPECT_EQ(UninstallValue(L"DisplayName"), L"コバチ Kobachi");
    EXPECT_EQ(UninstallValue(L"DisplayVersion"), KOBACHI_VERSION_TEXT_W);
    EXPECT_EQ(UninstallValue(L"DisplayIcon"), InstalledFile(L"Kobachi.exe") + L",0");
    // The quotes keep the command in one piece when the path of the user's folder contains a
    // blank.
    EXPECT_EQ(UninstallValue(L"UninstallString"), L"\"" + InstalledFile(L"uninstall.exe") + L"\"");
    EXPECT_EQ(UninstallValue(L"QuietUninstallString"),
              L"\"" + InstalledFile(L"uninstall.exe") + L"\" /S");
    EXPECT_TRUE(SamePath(UninstallValue(L"InstallLocation"), InstallDirectory()));
    EXPECT_EQ(UninstallNumber(L"NoModify"), 1u);
    // A missing number reads as 0, so this fails for an absent value too.
    EXPECT_GT(UninstallNumber(L"EstimatedSize"), 0u);

    // The installed copy starts as on a first run and keeps its settings beside itself.
    InstallFolder installed(InstallDirectory());
    Launcher launcher(installed);
    launcher.Start();
    auto greeting = launcher.WaitForMessageBox();
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->title, L"Kobachi");
    AnswerMessageBox(*greeting, IDOK);
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    // Read after the launcher has quit, when it can no longer be writing the file.
    EXPECT_EQ(installed.IniValue(L"Kobachi.ini", L"Kobachi", L"Version"), KOBACHI_VERSION_TEXT_W);
}

TEST_F(Installer, TheInstalledUpdaterTakesOnlyUpdatesSignedWithTheBuildsKey) {
    ASSERT_TRUE(Install());
    ExpectShippedUpdateSettings(InstallFolder(InstallDirectory()));
}

TEST_F(Installer, InstallingOverAnInstalledCopyRenewsTheProgramAndKeepsTheUsersFiles) {
    ASSERT_TRUE(Install());
    InstallFolder installed(InstallDirectory());
    UserFiles before = WriteUserFiles(installed);
    // Makes the installed program recognisably different: a setup that skipped files already
    // present would leave this text and fail the comparison with the built program.
    installed.WriteBytes(L"Kobachi.exe", "an older program");
    ASSERT_TRUE(Install());
    ExpectSameUserFiles(before, ReadUserFiles(installed));
    EXPECT_TRUE(installed.ReadBytes(L"Kobachi.exe") ==
                ReadFileBytes(TestProgramFolder() + L"\\Kobachi.exe"));
    // The upgraded copy reads the kept settings: no greeting, the grid as saved.
    Launcher launcher(installed);
    launcher.StartAndDismissGreeting();
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    // The 6 comes from WriteUserFiles and has now survived both the second install and a run of
    // the launcher.
    EXPECT_EQ(installed.IniValue(L"Kobachi.ini", L"Settings", L"ButtonX"), L"6");
    EXPECT_EQ(installed.ReadBytes(L"ShellData.ini"), before.buttons);
}

TEST_F(Installer, WhileTheLauncherRunsNeitherInstallNorUninstallTouchesIt) {
    ASSERT_TRUE(Install());
    InstallFolder installed(InstallDirectory());
    installed.WriteText(L"Kobachi.ini", SavedSettings());
    Launcher launcher(installed);
    launcher.StartAndDismissGreeting();
    // A silent run cannot ask the user to quit it: it stops with an error.
    EXPECT_EQ(RunAndWait(release::Installer(), L"/S"), std::optional<DWORD>(2));
    // _?= keeps the uninstaller in place, so that its result can be seen.
    EXPECT_EQ(RunAndWait(InstalledFile(L"uninstall.exe"), L"/S _?=" + InstallDirectory()),
              std::optional<DWORD>(2));
    // Neither refused run may have done part of its work: the entry, the files and the running
    // process are all still there.
    EXPECT_TRUE(UninstallEntryExists());
    EXPECT_TRUE(FileExists(InstalledFile(L"Kobachi.exe")));
    EXPECT_TRUE(FileExists(InstalledFile(L"uninstall.exe")));
    EXPECT_TRUE(launcher.IsRunning());
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
}

TEST_F(Installer, SilentUninstallRemovesTheProgramAndKeepsTheUsersFiles) {
    // Asks for the start-up shortcut so that its removal can be checked further down.
    ASSERT_TRUE(Install(L" /STARTUP"));
    InstallFolder installed(InstallDirectory());
    UserFiles before = WriteUserFiles(installed);
    ASSERT_TRUE(Uninstall(L"/S"));
    for (const std::wstring& file : ProgramFiles)
        EXPECT_FALSE(FileExists(InstalledFile(file))) << file;
    // The updater's folder goes entirely, while the install folder stays because it still holds
    // the user's files.
    EXPECT_FALSE(FileExists(InstalledFile(L"update")));
    EXPECT_FALSE(FileExists(StartMenuShortcut()));
    EXPECT_FALSE(FileExists(StartUpShortcut(L"Kobachi")));
    ExpectSameUserFiles(before, ReadUserFiles(installed));
}

TEST_F(Installer, UninstallAsksAndAYesRemovesTheUsersFilesToo) {
    ASSERT_TRUE(Install());
    InstallFolder installed(InstallDirectory());
    WriteUserFiles(installed);
    // Only asks whether the process ended in time: an optional that holds exit code 0 is true. The
    // wizard belongs to the copy that the uninstaller started, so it is found by searching the
    // windows.
    ASSERT_TRUE(RunAndWait(InstalledFile(L"uninstall.exe"), L""));
    HWND wizard = WaitForDialog(false);
    ASSERT_NE(wizard, nullptr);
    PressNext(wizard); // the confirmation page: アンインストール
    HWND question = WaitForDialog(true);
    ASSERT_NE(question, nullptr);
    wchar_t text[512] = {};
    GetDlgItemTextW(question, 0xFFFF, text, static_cast<int>(std::size(text)));
    EXPECT_NE(std::wstring(text).find(L"ShellData.ini"), std::wstring::npos) << text;
    EXPECT_NE(GetDlgItem(question, IDYES), nullptr);
    EXPECT_NE(GetDlgItem(question, IDNO), nullptr);
    EXPECT_TRUE(FileExists(InstalledFile(L"Kobachi.ini")))
        << "nothing of the user's goes before the answer";
    PostMessageW(question, WM_COMMAND, IDYES, 0);
    // The wizard is looked up afresh, and PressNext waits until its button is enabled again, that
    // is until the removal is through.
    PressNext(WaitForDialog(false)); // the last page: 閉じる
    ASSERT_TRUE(WaitUntil([] { return !UninstallEntryExists(); }, 60s));
    EXPECT_FALSE(FileExists(InstallDirectory())) << "nothing is left of the install";
}

namespace {

// One run of StartUpOption: the settings found by the setup and the name the shortcut must get
// from them.
struct StartUpCase {
    const wchar_t* settings; // Kobachi.ini before the install, or nullptr
    const wchar_t* shortcutName;
};

// Takes WithParamInterface and not TestWithParam, which would bring in a second ::testing::Test
// base beside the one from Installer.
class StartUpOption : public Installer, public ::testing::WithParamInterface<StartUpCase> {};

} // namespace

TEST_P(StartUpOption, MakesTheShortcutTheSettingsDialogLooksFor) {
    // The settings have to be in place before the setup runs, since the shortcut's name comes from
    // them: StartUpName=Tools must give Tools.lnk, and no file at all gives Kobachi.lnk.
    InstallFolder installed(InstallDirectory());
    if (GetParam().settings)
        installed.WriteText(L"Kobachi.ini", GetParam().settings);
    ASSERT_TRUE(Install(L" /STARTUP"));
    EXPECT_TRUE(SamePath(ShortcutTarget(StartUpShortcut(GetParam().shortcutName)),
                         InstalledFile(L"Kobachi.exe")));
    ASSERT_TRUE(Uninstall(L"/S"));
    EXPECT_FALSE(FileExists(StartUpShortcut(GetParam().shortcutName)));
}

INSTANTIATE_TEST_SUITE_P(
    Names, StartUpOption,
    ::testing::Values(StartUpCase{nullptr, L"Kobachi"},
                      StartUpCase{L"[Kobachi]\nVersion=1.00\n[Settings]\nStartUpName=Tools\n",
                                  L"Tools"}));
