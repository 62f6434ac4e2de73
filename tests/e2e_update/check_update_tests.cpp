// The launcher's update check from the tray menu: what it tells the user for
// each answer of the update server, and the hand-over to the updater.

#include "fixtures.h"
#include "launcher.h"
#include "update_fixtures.h"

#include "kobachi_version.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// The expected texts are compared whole with the box's text, so the \r\n breaks and the full-width
// characters count as much as the words.
const std::wstring OfferText = L"アップデート情報を検出しました。\r\n"
                               L"アップデートするには、一度プログラムを終了する必要があります。\r\n"
                               L"\r\n終了しますか？";
const std::wstring LatestText =
    L"アップデート情報を検出できませんでした。\r\n\r\n現在のバージョンが最新です。";
const std::wstring SiteText = L"サイトにアクセスできませんでした。";
const std::wstring ConnectText =
    L"インターネット接続に失敗しました。\r\n\r\nError ： CONNECT_TIMEOUT [20 seconds]";

// The minor number is padded to two digits, so 1 and 5 give "1.05". The cases that serve the
// running version rely on this matching the launcher's own spelling.
std::wstring RunningVersion() {
    wchar_t text[16];
    swprintf(text, 16, L"%d.%02d", KOBACHI_VERSION_MAJOR, KOBACHI_VERSION_MINOR);
    return text;
}

// A launcher in a fresh folder whose update.udi points at the test's server.
class CheckUpdate : public ::testing::Test {
protected:
    // Only files are prepared here and the launcher is not started, so a test can still change the
    // folder or the description before its first check. The server already has its port, since the
    // constructor binds it.
    void SetUp() override {
        folder.WriteText(L"Kobachi.ini", SavedSettings());
        WriteUpdateDescription(folder, L"ABC", server.Url("/info.txt"));
        // The argument recorder takes the updater's place: a start leaves a record that StartsOf
        // can read, and no update is run.
        AddRecorder(folder, L"update\\update.exe");
    }

    // Returns with the message box still open. The caller has to answer it before the launcher can
    // be asked to quit.
    MessageBoxInfo CheckFromTrayMenu() {
        // A test that needs the launcher running earlier, to look at its files first, starts it
        // itself, and this then uses that one.
        if (!launcher.IsRunning())
            launcher.StartAndDismissGreeting();
        // ASSERT_TRUE would return without a value, which a function with a result cannot do,
        // hence EXPECT_TRUE here and an exception below.
        EXPECT_TRUE(launcher.OpenTrayMenu());
        TypeKey('U');
        // The wait is longer than the 20 seconds named in ConnectText, so a slow connection
        // failure still gets its box.
        auto box = launcher.WaitForMessageBox(30s);
        if (!box)
            throw std::runtime_error("no message box after the update check");
        return *box;
    }

    // Members are destroyed in reverse order: the launcher goes first, then its folder, and the
    // server last, so it can answer for as long as the launcher exists.
    LoopbackHttpServer server;
    InstallFolder folder;
    Launcher launcher{folder};
};

// One answer of the server and the box it must lead to. The text points to one of the constants
// above; the last button listed is the one the test clicks.
struct AnswerCase {
    const char* name;
    std::wstring serverText;
    const std::wstring* text;
    const wchar_t* title;
    std::vector<int> buttons;
};

// Lets googletest print the case's name in its messages instead of the bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class CheckUpdateAnswer : public CheckUpdate, public ::testing::WithParamInterface<AnswerCase> {};

} // namespace

TEST_P(CheckUpdateAnswer, ShowsWhatTheServerSaid) {
    const AnswerCase& c = GetParam();
    server.Serve("/info.txt", ToAnsiBytes(c.serverText));
    MessageBoxInfo box = CheckFromTrayMenu();
    EXPECT_EQ(box.text, *c.text);
    EXPECT_EQ(box.title, c.title);
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(box.buttons, c.buttons);
    // The last button is IDNO for an offer and IDOK for the other boxes, so no case agrees to an
    // update and the updater must stay unstarted.
    AnswerMessageBox(box, c.buttons.back());
    EXPECT_EQ(server.RequestCount("/info.txt"), 1);
    ASSERT_TRUE(launcher.QuitThroughTrayMenu()) << "the launcher keeps running";
    EXPECT_TRUE(StartsOf(folder, L"update\\update.exe").empty());
}

// The offer depends on a different version, not a newer one: 0.19 is offered too. The overlong
// version is "1." and 31 digits, 33 characters in all, one above the limit of 32. The running
// version, put last in one case and before the empty field in another, shows which VER counts.
INSTANTIATE_TEST_SUITE_P(
    Answers, CheckUpdateAnswer,
    ::testing::Values(
        AnswerCase{"Newer", L"ABC#VER=1.21##", &OfferText, L"アプデート", {IDYES, IDNO}},
        AnswerCase{
            "Equal", L"ABC#VER=" + RunningVersion() + L"##", &LatestText, L"アプデート", {IDOK}},
        AnswerCase{"OlderInLowerCase", L"ABC#ver=0.19##", &OfferText, L"アプデート", {IDYES, IDNO}},
        AnswerCase{"OtherId", L"XYZ#VER=1.21##", &SiteText, L"アプデートエラー", {IDOK}},
        AnswerCase{"LaterVersionFieldWins",
                   L"ABC#VER=1.21#VER=" + RunningVersion() + L"##",
                   &LatestText,
                   L"アプデート",
                   {IDOK}},
        AnswerCase{"WithoutTheClosingEmptyFieldIsUnreadable",
                   L"ABC#VER=1.21#SRC=http://127.0.0.1/a.lzh#CRC=1",
                   &SiteText,
                   L"アプデートエラー",
                   {IDOK}},
        AnswerCase{"VersionLongerThan32CharactersIsUnreadable",
                   L"ABC#VER=1." + std::wstring(31, L'1') + L"##",
                   &SiteText,
                   L"アプデートエラー",
                   {IDOK}},
        AnswerCase{"NoVersionFieldOffersNothing",
                   L"ABC#SRC=http://127.0.0.1/a.lzh##",
                   &LatestText,
                   L"アプデート",
                   {IDOK}},
        AnswerCase{"FieldsAfterTheEmptyOneAreNotRead",
                   L"ABC#VER=" + RunningVersion() + L"##VER=1.21##",
                   &LatestText,
                   L"アプデート",
                   {IDOK}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CheckUpdate, UnreachableServerShowsTheLaunchersFailureText) {
    // Replaces the description written by SetUp. The test's own server keeps running but is no
    // longer the one asked.
    WriteUpdateDescription(folder, L"ABC",
                           L"http://127.0.0.1:" + std::to_wstring(ClosedLoopbackPort()) + L"/x");
    MessageBoxInfo box = CheckFromTrayMenu();
    EXPECT_EQ(box.text, ConnectText);
    EXPECT_EQ(box.title, L"アプデートエラー");
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    AnswerMessageBox(box, IDOK);
    EXPECT_TRUE(launcher.QuitThroughTrayMenu());
}

// A missing description gives the same text as an unreachable server, although no address could be
// read.
TEST_F(CheckUpdate, MissingDescriptionFileFailsTheFetch) {
    DeleteFileW(folder.PathOf(L"update\\update.udi").c_str());
    MessageBoxInfo box = CheckFromTrayMenu();
    EXPECT_EQ(box.text, ConnectText);
    AnswerMessageBox(box, IDOK);
    EXPECT_TRUE(launcher.QuitThroughTrayMenu());
}

TEST_F(CheckUpdate, NoLeavesTheLauncherRunningAndTheSettingsAlone) {
    server.Serve("/info.txt", "ABC#VER=1.21##");
    launcher.StartAndDismissGreeting(); // the start itself writes the grid size
    std::string settingsBefore = folder.ReadBytes(L"Kobachi.ini");
    MessageBoxInfo box = CheckFromTrayMenu();
    AnswerMessageBox(box, IDNO);
    // The checks below are for things that must not happen, so everything the answer could set off
    // has to be over first: the box gone, the window responding and no updater process left that
    // could still write its record.
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    ASSERT_TRUE(Responds(launcher.MainWindow())) << "the answer is done with";
    ASSERT_TRUE(WaitUntilNoneRuns(folder.PathOf(L"update\\update.exe")));
    EXPECT_TRUE(launcher.IsRunning());
    EXPECT_EQ(folder.ReadBytes(L"Kobachi.ini"), settingsBefore);
    EXPECT_TRUE(StartsOf(folder, L"update\\update.exe").empty());
    EXPECT_TRUE(launcher.QuitThroughTrayMenu());
}

TEST_F(CheckUpdate, YesStartsTheUpdaterOnlineAndQuitsWithTheSettingsSaved) {
    server.Serve("/info.txt", "ABC#VER=1.21##");
    MessageBoxInfo box = CheckFromTrayMenu();
    AnswerMessageBox(box, IDYES);
    // The settings are read from the file only after the process has ended, when the shut-down's
    // save is complete.
    ASSERT_TRUE(launcher.WaitForExit());
    ASSERT_TRUE(WaitForStarts(folder, L"update\\update.exe"));
    std::vector<StartRecord> starts = StartsOf(folder, L"update\\update.exe");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, L"/online");
    // Compared without regard to case, as Windows folder names are.
    EXPECT_EQ(_wcsicmp(starts[0].currentFolder.c_str(), folder.PathOf(L"update").c_str()), 0)
        << starts[0].currentFolder;
    // The fixture's CopyRight=x is replaced only by the shut-down's save.
    EXPECT_NE(folder.IniValue(L"Kobachi.ini", L"Kobachi", L"CopyRight"), L"x");
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"UseHotkey"), L"0")
        << "the normal shut-down saved the settings";
}
