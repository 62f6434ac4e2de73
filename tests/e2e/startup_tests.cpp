// Start-up greetings, settings that are read and the order in which they are saved.

#include "fixtures.h"
#include "launcher.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Both greetings are matched to the last character, line break included. The parameter table
// further down keeps bare pointers into these strings, so they need to stay alive for the whole
// run and must not be turned into temporaries.
const std::wstring FirstRunText = L"初めての起動だね！\r\nこれからよろしくぅ(^o^)丿";
const std::wstring UpgradeText = L"バージョンアップ！\r\n使ってくれてありがとね！(￣▽￣)ゞ";

class StartUp : public ::testing::Test {
protected:
    InstallFolder folder;
};

// The checks are EXPECT rather than ASSERT, so a wrong text is reported and the caller still goes
// on to answer the box. Comparing the whole button list means that an extra button fails as well.
void ExpectGreeting(const MessageBoxInfo& box, const std::wstring& text) {
    EXPECT_EQ(box.title, L"Kobachi");
    EXPECT_EQ(box.text, text);
    EXPECT_FALSE(box.hasIcon);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
}

} // namespace

// No launcher is started here. Code page 932 is the Japanese one of Windows, and a run under
// another code page shows up as this one failure with a clear cause.
TEST(Platform, AnsiCodePageIsJapanese) {
    EXPECT_EQ(GetACP(), 932u);
}

// Three starts share one folder. The first ends without a save, the second saves through the tray
// menu, and the third has to stay silent because of that save.
TEST_F(StartUp, FirstRunGreetsUntilTheSettingsAreSaved) {
    {
        Launcher launcher(folder);
        launcher.Start();
        auto box = launcher.WaitForMessageBox();
        ASSERT_TRUE(box);
        ExpectGreeting(*box, FirstRunText);
        AnswerMessageBox(*box, IDOK);
        launcher.MainWindow();
        // Neither the greeting nor the close box writes anything.
        PostMessageW(launcher.MainWindow(), WM_CLOSE, 0, 0);
        // PostMessageW returns before the message is handled. Without this wait the check for the
        // file could pass simply because the close had not happened yet.
        ASSERT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
        EXPECT_FALSE(folder.Exists(L"Kobachi.ini"));
        // Quitting through the tray menu would write the settings and take away the greeting that
        // the second start expects, so the process is ended by force.
        launcher.Kill();
    }
    {
        Launcher launcher(folder);
        launcher.Start();
        auto box = launcher.WaitForMessageBox();
        ASSERT_TRUE(box) << "the greeting comes again until a save";
        ExpectGreeting(*box, FirstRunText);
        AnswerMessageBox(*box, IDOK);
        ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    }
    Launcher launcher(folder);
    launcher.Start();
    launcher.MainWindow();
    // An absent box cannot be waited for, so the launcher gets time to settle first. Asked too
    // early, the next line would pass even if a greeting were about to open.
    ASSERT_TRUE(launcher.Settle());
    EXPECT_FALSE(launcher.HasMessageBox());
    EXPECT_TRUE(launcher.QuitThroughTrayMenu());
}

struct StoredVersionCase {
    const wchar_t* stored;
    const wchar_t* expectedGreeting; // nullptr: none
};

class StoredVersion : public ::testing::TestWithParam<StoredVersionCase> {};

// The file holds nothing but the version, for example "[Kobachi]\nVersion=0.90\n". Whatever was
// stored, quitting has to leave 1.00 behind, so even the higher 1.30 is replaced.
TEST_P(StoredVersion, GreetsByTheVersionLastSaved) {
    InstallFolder folder;
    const StoredVersionCase& c = GetParam();
    folder.WriteText(L"Kobachi.ini", std::wstring(L"[Kobachi]\nVersion=") + c.stored + L"\n");
    Launcher launcher(folder);
    launcher.Start();
    if (c.expectedGreeting) {
        auto box = launcher.WaitForMessageBox();
        ASSERT_TRUE(box);
        ExpectGreeting(*box, c.expectedGreeting);
        AnswerMessageBox(*box, IDOK);
    } else {
        launcher.MainWindow();
        ASSERT_TRUE(launcher.Settle());
        EXPECT_FALSE(launcher.HasMessageBox());
    }
    EXPECT_TRUE(launcher.QuitThroughTrayMenu());
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Kobachi", L"Version"), L"1.00");
}

// Only the exact text 1.00 is silent. 1.0 is the same number but another text and gets the upgrade
// greeting, as do the higher 1.30 and the non-numeric beta, while 0 and 0.0 count as a first run.
INSTANTIATE_TEST_SUITE_P(Versions, StoredVersion,
                         ::testing::Values(StoredVersionCase{L"1.00", nullptr},
                                           StoredVersionCase{L"0.90", UpgradeText.c_str()},
                                           StoredVersionCase{L"1.30", UpgradeText.c_str()},
                                           StoredVersionCase{L"1.0", UpgradeText.c_str()},
                                           StoredVersionCase{L"0", FirstRunText.c_str()},
                                           StoredVersionCase{L"0.0", FirstRunText.c_str()},
                                           StoredVersionCase{L"", FirstRunText.c_str()},
                                           StoredVersionCase{L"beta", UpgradeText.c_str()}));

// The folder starts without a settings file, so every key found afterwards comes from the save on
// quitting.
TEST_F(StartUp, QuitWritesEveryKeyInItsOrder) {
    Launcher launcher(folder);
    launcher.StartAndDismissGreeting();
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());

    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Kobachi", L"Version"), L"1.00");
    EXPECT_EQ(folder.IniKeys(L"Kobachi.ini", L"Kobachi"),
              (std::vector<std::wstring>{L"Version", L"CopyRight"}));
    // Only the presence of some text is required, so its wording can change without touching this
    // test.
    EXPECT_NE(folder.IniValue(L"Kobachi.ini", L"Kobachi", L"CopyRight"), L"");
    // A start writes nothing; the save at the end writes every key in its
    // fixed order.
    const std::vector<std::wstring> order = {L"Top",
                                             L"Left",
                                             L"AdjustWindow",
                                             L"AdjustX",
                                             L"AdjustY",
                                             L"ButtonX",
                                             L"ButtonY",
                                             L"PageNum",
                                             L"LastPage",
                                             L"AlwaysOnTop",
                                             L"TopWindowFlag",
                                             L"PositionMemorized",
                                             L"ExistCeck",
                                             L"UR",
                                             L"UL",
                                             L"DR",
                                             L"DL",
                                             L"Wait",
                                             L"MouseShow",
                                             L"HideRun",
                                             L"UseHotkey",
                                             L"HotkeyModifiers",
                                             L"HotkeyKey",
                                             L"UsePageShortcut",
                                             L"StartUpName",
                                             L"UsePortablePath"};
    // Comparing whole vectors checks order and completeness together: a key that is new, missing
    // or moved fails here. A new setting has to be added to the list at its place.
    EXPECT_EQ(folder.IniKeys(L"Kobachi.ini", L"Settings"), order);

    // Only part of the keys have their value checked. Top, Left, AdjustX and PositionMemorized,
    // among others, are covered by the order check alone.
    const std::pair<const wchar_t*, const wchar_t*> defaults[] = {
        {L"AdjustWindow", L"0"},    {L"ButtonX", L"5"},    {L"ButtonY", L"3"},
        {L"PageNum", L"9"},         {L"LastPage", L"0"},   {L"AlwaysOnTop", L"0"},
        {L"TopWindowFlag", L"0"},   {L"ExistCeck", L"1"},  {L"UR", L"0"},
        {L"Wait", L"10"},           {L"HideRun", L"0"},    {L"UseHotkey", L"0"},
        {L"HotkeyModifiers", L"3"}, {L"HotkeyKey", L"19"}, {L"StartUpName", L"Kobachi"},
        {L"UsePortablePath", L"0"}};
    for (auto [key, value] : defaults)
        EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", key), value) << key;
}

TEST_F(StartUp, MalformedValuesStartWithDefaults) {
    // The bad values are seen only through a round trip: the start reads them, quitting writes
    // back what the launcher made of them. Top=12abc is fed in too, but its result is not
    // compared.
    folder.WriteText(L"Kobachi.ini",
                     SavedSettings(L"ButtonX=wide\nButtonY=\nPageNum=500\nHotkeyModifiers=99\n"
                                   L"HotkeyKey=-1\nWait=soon\nExistCeck=yes\nTop=12abc\n"
                                   L"StartUpName=マイ ランチャー\nAdjustX=2.5\nAdjustY=3.5\n"));
    Launcher launcher(folder);
    launcher.StartAndDismissGreeting();
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    // Not every value falls back to its default. PageNum=500 is cut to 100, whereas
    // HotkeyModifiers=99 and HotkeyKey=-1 return to 3 and 19. The fractions are rounded with
    // halves going to the even number, so 2.5 gives 2 and 3.5 gives 4. The name with a space and
    // Japanese letters is kept as it is.
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"ButtonX", L"5"},    {L"ButtonY", L"3"},
        {L"PageNum", L"100"},  {L"HotkeyModifiers", L"3"},
        {L"HotkeyKey", L"19"}, {L"Wait", L"10"},
        {L"ExistCeck", L"1"},  {L"StartUpName", L"マイ ランチャー"},
        {L"AdjustX", L"2"},    {L"AdjustY", L"4"}};
    for (auto [key, value] : expected)
        EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", key), value) << key;
}

TEST_F(StartUp, EndOfWindowsSessionSavesLikeQuitting) {
    // HideRun gets a value other than its default 0, so a save that wrote defaults instead of the
    // loaded settings would be noticed.
    folder.WriteText(L"Kobachi.ini", SavedSettings(L"HideRun=1\n"));
    Launcher launcher(folder);
    launcher.StartAndDismissGreeting();
    launcher.EndSession();
    EXPECT_TRUE(launcher.WaitForExit());
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"ExistCeck"), L"1");
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"HideRun"), L"1");
}
