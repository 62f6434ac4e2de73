// The version box: where it opens from, its texts, its links (the web link
// turns magenta once followed, the update link runs the update check against
// the test's loopback server), and an update found while it and the settings
// dialog are open.

#include "settings_session.h"

#include "resource_ids.h"
#include "screen.h"
#include "setting_ids.h"
#include "update_fixtures.h"
#include "version_ids.h"

#include <gtest/gtest.h>

#include <map>

using namespace e2e;
using namespace VersionIds;
using settings::ProgramWindow;

namespace {

// The tests read a link's state from the pixels of its control: Blue while it has not been
// followed, Magenta once it has.
const COLORREF Blue = RGB(0, 0, 255);
const COLORREF Magenta = RGB(255, 0, 255);

// The minor number is padded to two digits, so major 1 and minor 5 give "1.05", the form the box
// shows and the update description carries.
std::wstring RunningVersion() {
    wchar_t text[16];
    swprintf(text, 16, L"%d.%02d", KOBACHI_VERSION_MAJOR, KOBACHI_VERSION_MINOR);
    return text;
}

// While a test runs, the shell opens web and mail addresses with a recorder
// in the install folder instead of a browser.
class BrowserStandIn {
public:
    // Keeps each scheme's present command before replacing it, so that the destructor can put it
    // back. The quotes around the program and around %1 keep a path with spaces and the address
    // one argument each; the recorder therefore sees the address with its quotes, which the web
    // link test expects.
    explicit BrowserStandIn(const std::wstring& program) {
        for (const wchar_t* scheme : {L"http", L"https", L"mailto"}) {
            std::wstring key = std::wstring(scheme) + L"\\shell\\open\\command";
            saved_[key] = Read(key);
            Write(key, L"\"" + program + L"\" \"%1\"");
        }
    }
    ~BrowserStandIn() {
        for (const auto& [key, value] : saved_)
            Write(key, value);
    }
    // A copy would write the saved commands back when it died, ending the redirection while the
    // first object was still in use.
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

private:
    // Reads the key's default value. The result is not checked: the buffer starts zeroed, so a key
    // that does not exist reads as an empty string.
    static std::wstring Read(const std::wstring& key) {
        wchar_t value[1024] = {};
        DWORD size = sizeof value;
        RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size);
        return value;
    }
    // The registry counts a string's size in bytes with its terminator, so a command of 10
    // characters is written as 22 bytes.
    static void Write(const std::wstring& key, const std::wstring& value) {
        RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    std::map<std::wstring, std::wstring> saved_;
};

class VersionBox : public settings::SettingsTest {
protected:
    // Runs before a test's StartWith, so the update description and both recorders are in the
    // folder before the launcher can look for them.
    void SetUp() override {
        WriteUpdateDescription(folder, L"ABC", server.Url("/info.txt"));
        AddRecorder(folder, L"update\\update.exe");
        AddRecorder(folder, L"browser.exe");
    }
    std::vector<StartRecord> BrowserStarts() const { return StartsOf(folder, L"browser.exe"); }

    static ScreenCapture Capture(const ProgramWindow& box, int id) {
        RECT bounds = {};
        GetWindowRect(box.Control(id), &bounds);
        return ScreenCapture(bounds);
    }
    // Measured from the box's client corner, so the places a test expects hold wherever on the
    // screen the box opens.
    static POINT ClientPlace(const ProgramWindow& box, int id) {
        RECT bounds = {};
        GetWindowRect(box.Control(id), &bounds);
        POINT place = {bounds.left, bounds.top};
        ScreenToClient(box.Handle(), &place);
        return place;
    }
    // Hands back two windows: the settings dialog through `dialog`, the box as the result. The box
    // is modal over the dialog, so a caller has to close the box before it can use the dialog
    // again.
    ProgramWindow OpenFromSettings(ProgramWindow& dialog) {
        dialog = OpenSettingsWithF1();
        if (!dialog.IsOpen())
            return ProgramWindow();
        ChoosePage(dialog, 1);
        dialog.Click(SettingIds::Command5);
        return WaitForWindow(VersionIds::ClassName);
    }

    LoopbackHttpServer server;
    // `folder` belongs to the base class and so exists before this initializer runs. The shell's
    // commands stay redirected from the fixture's construction until its destruction, which covers
    // SetUp and the whole test.
    BrowserStandIn browser{folder.PathOf(L"browser.exe")};
};

} // namespace

// Opens the box twice, as its owner differs: the main window from the tray, the settings dialog
// from there. Each time the owner must be disabled while the box is open and enabled after Esc.
TEST_F(VersionBox, OpensFromTheTrayMenuAndFromTheSettingsDialogAndEscClosesIt) {
    StartWith(L"");
    ProgramWindow box = OpenVersionFromTray();
    ASSERT_TRUE(box.IsOpen());
    EXPECT_EQ(WindowText(box.Handle()), L"バージョン情報");
    SIZE client = box.ClientSize();
    EXPECT_EQ(client.cx, 316);
    EXPECT_EQ(client.cy, 165);
    EXPECT_EQ(GetWindow(box.Handle(), GW_OWNER), launcher.MainWindow());
    EXPECT_FALSE(IsWindowEnabled(launcher.MainWindow()));

    struct Label {
        int id;
        POINT place;
        std::wstring text;
    };
    for (const Label& label :
         {Label{Label1, {48, 12}, L"Kobachi Version"},
          Label{lbVersion, {140, 12}, RunningVersion()},
          Label{Label3, {76, 56}, L"Kobachiはフリーソフトです。"},
          Label{Label4, {48, 72}, L"最新版、β版は下記の場所にあります。"},
          Label{Label6, {44, 108}, L"※"}, Label{lbUpdate, {60, 108}, L"オンラインアップデート"},
          Label{Label7, {176, 108}, L"が使用可能です。"}}) {
        EXPECT_EQ(box.Text(label.id), label.text);
        POINT place = ClientPlace(box, label.id);
        EXPECT_EQ(place.x, label.place.x) << testing::PrintToString(label.text);
        EXPECT_EQ(place.y, label.place.y) << testing::PrintToString(label.text);
    }
    EXPECT_FALSE(box.Text(lbMAL).empty()) << "the author";
    // rfind with position 0 can match only at the very start, so 0 means the text begins with
    // "http"; anything else gives npos.
    EXPECT_EQ(box.Text(lbURL).rfind(L"http", 0), 0u) << "the web address";
    // Polled, because the box can be open before its links are painted.
    EXPECT_TRUE(WaitUntil([&] { return Capture(box, lbUpdate).Contains(Blue); }))
        << "links are blue";
    box.SaveScreenshot(L"version-box");

    // The tray icon only brings the open box forward: no menu comes up, so
    // Esc reaches the box.
    launcher.TrayMouse(WM_RBUTTONDOWN);
    TypeKey(VK_ESCAPE);
    ASSERT_TRUE(box.WaitClosed());
    EXPECT_EQ(OpenPopupMenuWindow(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(launcher.MainWindow()));

    ProgramWindow dialog;
    box = OpenFromSettings(dialog);
    ASSERT_TRUE(box.IsOpen());
    EXPECT_EQ(GetWindow(box.Handle(), GW_OWNER), dialog.Handle()) << "over the settings dialog";
    EXPECT_FALSE(IsWindowEnabled(dialog.Handle()));
    TypeKey(VK_ESCAPE);
    ASSERT_TRUE(box.WaitClosed());
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(dialog.Handle()) != FALSE; }));
    dialog.Click(SettingIds::Command2);
    EXPECT_TRUE(dialog.WaitClosed());
    EXPECT_TRUE(BrowserStarts().empty());
}

// Serves the running version as the newest one, so the check must end in the "nothing newer"
// message whatever version is built. For version 1.05 the reply would be "ABC#VER=1.05##".
TEST_F(VersionBox, TheUpdateLinkRunsTheUpdateCheckAndOpensNoBrowser) {
    server.Serve("/info.txt", ToAnsiBytes(L"ABC#VER=" + RunningVersion() + L"##"));
    StartWith(L"");
    ProgramWindow box = OpenVersionFromTray();
    ASSERT_TRUE(box.IsOpen());
    box.Click(lbUpdate);
    auto answer = launcher.WaitForMessageBox(30s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->title, L"アプデート");
    EXPECT_EQ(answer->text,
              L"アップデート情報を検出できませんでした。\r\n\r\n現在のバージョンが最新です。");
    EXPECT_EQ(GetWindow(answer->window, GW_OWNER), box.Handle()) << "modal over the box";
    AnswerMessageBox(*answer, IDOK);
    // The message box has to be gone before the capture below, since it could cover the link.
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    EXPECT_EQ(server.RequestCount("/info.txt"), 1);
    EXPECT_TRUE(box.IsOpen());
    // Waiting for blue first gives the next check its meaning: a link not yet painted would hold
    // no magenta either.
    EXPECT_TRUE(WaitUntil([&] { return Capture(box, lbUpdate).Contains(Blue); }));
    EXPECT_FALSE(Capture(box, lbUpdate).Contains(Magenta)) << "a cancelled jump is no visit";
    TypeKey(VK_ESCAPE);
    ASSERT_TRUE(box.WaitClosed());
    EXPECT_TRUE(BrowserStarts().empty()) << "no browser";
}

TEST_F(VersionBox, TheWebLinkTurnsMagentaOnceFollowedUntilTheBoxIsOpenedAgain) {
    StartWith(L"");
    ProgramWindow box = OpenVersionFromTray();
    ASSERT_TRUE(box.IsOpen());
    ASSERT_TRUE(WaitUntil([&] { return Capture(box, lbURL).Contains(Blue); })) << "painted";
    EXPECT_FALSE(Capture(box, lbURL).Contains(Magenta));
    // Read before the click, to be compared with what the recorder was started with.
    std::wstring address = box.Text(lbURL);

    box.Click(lbURL);
    ASSERT_TRUE(WaitForStarts(folder, L"browser.exe"));
    EXPECT_EQ(BrowserStarts().front().arguments, L"\"" + address + L"\"");
    // Both colours are looked for in one capture; two captures could fall on either side of a
    // repaint.
    EXPECT_TRUE(WaitUntil([&] {
        ScreenCapture now = Capture(box, lbURL);
        return now.Contains(Magenta) && !now.Contains(Blue);
    }));
    // Takes the pointer off the link and lets the box answer once more, so the colour is checked
    // after it has handled the move and not just after the click.
    ASSERT_TRUE(MoveMouseAndWait(POINT{0, 0}));
    ASSERT_TRUE(Responds(box.Handle()));
    EXPECT_TRUE(Capture(box, lbURL).Contains(Magenta)) << "stays followed";
    EXPECT_TRUE(Capture(box, lbUpdate).Contains(Blue)) << "the other links are not";

    TypeKey(VK_ESCAPE);
    ASSERT_TRUE(box.WaitClosed());
    // A new box must start blue again: the followed state lasts only as long as the box that
    // showed it.
    box = OpenVersionFromTray();
    ASSERT_TRUE(box.IsOpen());
    EXPECT_TRUE(WaitUntil([&] { return Capture(box, lbURL).Contains(Blue); }));
    EXPECT_FALSE(Capture(box, lbURL).Contains(Magenta));
    TypeKey(VK_ESCAPE);
    EXPECT_TRUE(box.WaitClosed());
}

// The launcher has to end from inside two nested modal windows, the box over the settings dialog,
// and still save. The served version must count as newer than the running one, or no offer comes.
TEST_F(VersionBox, AnUpdateFoundWithTheSettingsDialogOpenEndsTheLauncherWithTheSettingsSaved) {
    server.Serve("/info.txt", "ABC#VER=1.21##");
    StartWith(L"UseHotkey=1\n");
    ProgramWindow dialog = OpenSettingsWithF1();
    ASSERT_TRUE(dialog.IsOpen());
    dialog.Click(SettingIds::chkHotKey); // takes effect at once, Cancel or not
    ASSERT_TRUE(WaitUntil([&] { return !dialog.IsChecked(SettingIds::chkHotKey); }));
    ChoosePage(dialog, 1);
    dialog.Click(SettingIds::Command5);
    ProgramWindow box = WaitForWindow(VersionIds::ClassName);
    ASSERT_TRUE(box.IsOpen());

    box.Click(lbUpdate);
    auto offer = launcher.WaitForMessageBox(30s);
    ASSERT_TRUE(offer);
    // Yes and No tell an offer from the message that nothing newer was found, which is answered
    // with OK.
    EXPECT_EQ(offer->buttons, (std::vector<int>{IDYES, IDNO}));
    AnswerMessageBox(*offer, IDYES);
    // The exit is awaited first, so the settings read below are those the launcher left when it
    // ended.
    ASSERT_TRUE(launcher.WaitForExit());
    EXPECT_EQ(launcher.ExitCode(), 0u) << "ended through its normal shut-down";

    ASSERT_TRUE(WaitForStarts(folder, L"update\\update.exe"));
    EXPECT_EQ(StartsOf(folder, L"update\\update.exe").front().arguments, L"/online");
    EXPECT_NE(folder.IniValue(L"Kobachi.ini", L"Kobachi", L"CopyRight"), L"x") << "saved";
    // The start gave 1 and the click cleared the box, so 0 shows that the change outlived the exit
    // although the dialog was never closed by a button.
    EXPECT_EQ(Setting(L"UseHotkey"), L"0");
    // ButtonX was not among the lines passed to StartWith.
    EXPECT_NE(Setting(L"ButtonX"), L"<absent>");
    EXPECT_TRUE(BrowserStarts().empty());
}
