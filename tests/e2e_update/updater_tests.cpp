// update.exe driven for real: online updates against the test's own server on
// 127.0.0.1, the local install mode, the command-line rule, every failure
// message, and the refusal of update information and script lines that
// would reach outside the install folder.

#include "lzh_fixture.h"
#include "updater_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace e2e;

namespace {

// Compared with the box text exactly, line break included.
const std::wstring CrcText =
    L"ファイルが正しくダウンロードされませんでした。\r\nダウンロードを続行しますか？";

} // namespace

// Runs a whole online update with a script that uses each kind of line. The folder is checked
// while the completion box is still open, and the start of the new program after the box is
// answered.
TEST_F(Updater, OnlineUpdateInstallsWhatTheScriptSaysAndStartsTheNamedProgram) {
    std::string recorder = BuiltFileBytes(L"argument_recorder.exe");
    folder.WriteText(L"old.dll", L"old");
    // The second line is in lower case and names a folder, so the test also covers keywords in
    // either case and the copying of a folder with its content. PROGRAM replaces the Kobachi.exe
    // that update.udi names.
    ServeUpdate(MakeLzhArchive({
        {"update.uds", Script({L"UPDATE NewApp.exe", L"update Help", L"UPDATE setup",
                               L"REMOVE old.dll", L"EXECUTE setup\\convert.exe",
                               L"PROGRAM NewApp.exe", L"PARAMETERS /fresh start"})},
        {"NewApp.exe", recorder},
        {"Help/readme.txt", "read me"},
        {"setup/convert.exe", recorder},
    }));

    UpdaterProcess updater(folder, L"/online");
    HWND window = updater.MainWindow();
    ASSERT_TRUE(window);
    // MainWindow returns the window as soon as it exists, which can be before it is shown.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
    // The updater blocks its thread between steps, so the caption and the
    // labels are read without sending messages.
    EXPECT_EQ(CaptionOf(window), L"オンラインアップデート");
    // The first label comes from the name key that the fixture writes to update.udi.
    std::vector<std::wstring> labels = ChildTexts(window);
    for (const wchar_t* label : {L"コバチ", L"ダウンロード状況", L"インストール状況"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 282);
    EXPECT_EQ(client.bottom, 148);
    EXPECT_TRUE(IsWindowVisible(window));

    MessageBoxInfo done = ExpectBox(updater, L"アップデートが完了しました。",
                                    L"オンラインアップデート", false, {IDOK});
    // Read again because the labels have changed since the window opened, and before the box is
    // answered, while the window is still there.
    labels = ChildTexts(window);
    EXPECT_NE(std::find(labels.begin(), labels.end(), L"署名のないアップデートです。"),
              labels.end())
        << "without a pinned key the window says that the update is unsigned";
    EXPECT_EQ(folder.ReadBytes(L"NewApp.exe"), recorder);
    EXPECT_EQ(folder.ReadBytes(L"Help\\readme.txt"), "read me");
    EXPECT_FALSE(folder.Exists(L"old.dll"));
    EXPECT_FALSE(folder.Exists(L"update\\1.21")) << "the work folder is removed";
    EXPECT_TRUE(folder.Exists(L"update\\1.21.lzh")) << "the archive stays";
    // The script started this program without the updater's exit being awaited, so its record may
    // come later than the box.
    ASSERT_TRUE(WaitForStarts(folder, L"setup\\convert.exe"));
    EXPECT_EQ(StartsOf(folder, L"setup\\convert.exe")[0].arguments, L"");
    // Compared without regard to case, as Windows paths are. The program has to start in its own
    // folder, setup, and not in the install folder.
    EXPECT_EQ(_wcsicmp(StartsOf(folder, L"setup\\convert.exe")[0].currentFolder.c_str(),
                       folder.PathOf(L"setup").c_str()),
              0);

    AnswerAndWaitUntilGone(done, IDOK);
    EXPECT_TRUE(updater.WaitForExit());
    ASSERT_TRUE(WaitForStarts(folder, L"NewApp.exe"));
    std::vector<StartRecord> starts = StartsOf(folder, L"NewApp.exe");
    // Exactly one start: WaitForStarts is satisfied by one or more, so a double start shows up
    // only here.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, L"") << "online mode does not pass PARAMETERS";
    EXPECT_EQ(_wcsicmp(starts[0].currentFolder.c_str(), folder.Path().c_str()), 0);
    // The launcher is a recorder too, so an empty list proves that PROGRAM took its place and did
    // not add to it.
    EXPECT_TRUE(StartsOf(folder, L"Kobachi.exe").empty());
    EXPECT_EQ(server.RequestCount("/info.txt"), 1);
    EXPECT_EQ(server.RequestCount("/a.lzh"), 1);
}

// Local mode takes the script and its files from the update folder itself. It shows no completion
// box to answer, so the test simply waits for the process to end.
TEST_F(Updater, LocalModeRunsTheScriptBesideTheUpdaterAndPassesTheParameters) {
    folder.AddBuiltFile(L"argument_recorder.exe", L"update\\NewApp.exe");
    // The name begins with two spaces. In the script line "update   a b.txt" the first of three
    // spaces ends the keyword and the other two belong to the name, so trimming the rest of the
    // line would miss this file.
    folder.WriteText(L"update\\  a b.txt", L"spaced");
    // The blank line, the unknown word and the unknown COPY command stand before PROGRAM and
    // PARAMETERS, so the checks on those two also show that such lines do not stop the script.
    folder.WriteBytes(L"update\\update.uds",
                      Script({L"UPDATE NewApp.exe", L"update   a b.txt", L"", L"nonsense",
                              L"COPY x", L"PROGRAM NewApp.exe", L"PARAMETERS /fresh start"}));
    UpdaterProcess updater(folder, L"/update");
    EXPECT_TRUE(updater.WaitForExit(20s));
    EXPECT_FALSE(updater.HasVisibleWindow());
    EXPECT_TRUE(folder.Exists(L"NewApp.exe"));
    EXPECT_EQ(folder.ReadText(L"  a b.txt"), L"spaced");
    EXPECT_FALSE(folder.Exists(L"update\\update.uds")) << "the script is deleted";
    ASSERT_TRUE(WaitForStarts(folder, L"NewApp.exe"));
    EXPECT_EQ(StartsOf(folder, L"NewApp.exe")[0].arguments, L"/fresh start");
    // The fixture's update.udi still holds a check address, which local mode must not ask.
    EXPECT_EQ(server.RequestCount("/info.txt"), 0);
}

// A mismatch leads to a question, and Yes leads to a new download and the same question again. The
// request count is taken at each box, which ties each question to one download.
TEST_F(Updater, WrongCrcAsksAfterEveryDownloadUntilNo) {
    std::string archive = MakeLzhArchive({{"update.uds", Script({L"PROGRAM NewApp.exe"})}});
    server.Serve("/a.lzh", archive);
    server.Serve("/info.txt",
                 ToAnsiBytes(L"ABC#VER=1.21#SRC=" + server.Url("/a.lzh") + L"#CRC=0badc0de##"));
    UpdaterProcess updater(folder, L"/online");
    MessageBoxInfo first = ExpectBox(updater, CrcText, L"ダウンロードエラー", true, {IDYES, IDNO});
    EXPECT_EQ(server.RequestCount("/a.lzh"), 1);
    // Both boxes have the same text, so the first must be gone before the next wait, or that wait
    // could find it again.
    AnswerAndWaitUntilGone(first, IDYES);
    MessageBoxInfo second = ExpectBox(updater, CrcText, L"ダウンロードエラー", true, {IDYES, IDNO});
    EXPECT_EQ(server.RequestCount("/a.lzh"), 2) << "Yes downloads again";
    AnswerAndWaitUntilGone(second, IDNO);
    ExpectFailureEnd(updater);
    EXPECT_FALSE(folder.Exists(L"update\\1.21")) << "nothing was unpacked";
}

// The information may write the checksum in either case. The script has no PROGRAM line, so the
// program started at the end is the one from update.udi.
TEST_F(Updater, LowerCaseCrcMatches) {
    std::string archive =
        MakeLzhArchive({{"update.uds", Script({L"UPDATE x.txt"})}, {"x.txt", "x"}});
    std::wstring crc = Crc32Text(archive);
    for (wchar_t& c : crc)
        c = static_cast<wchar_t>(towlower(c));
    server.Serve("/a.lzh", archive);
    server.Serve("/info.txt",
                 ToAnsiBytes(L"ABC#VER=1.21#SRC=" + server.Url("/a.lzh") + L"#CRC=" + crc + L"##"));
    UpdaterProcess updater(folder, L"/online");
    MessageBoxInfo done = ExpectBox(updater, L"アップデートが完了しました。",
                                    L"オンラインアップデート", false, {IDOK});
    EXPECT_EQ(folder.ReadBytes(L"x.txt"), "x");
    AnswerAndWaitUntilGone(done, IDOK);
    EXPECT_TRUE(updater.WaitForExit());
    EXPECT_TRUE(WaitForStarts(folder, L"Kobachi.exe")) << "program from update.udi";
}

// One way of failing to get usable update information. With unreachable set, info is not served at
// all; text and hasIcon describe the first box, before the general failure message.
struct FetchFailureCase {
    const char* name;
    bool unreachable;
    std::string info;
    const wchar_t* text;
    bool hasIcon;
};

// GoogleTest finds this by its name and argument types and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const FetchFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class UpdaterFetchFailure : public Updater,
                            public ::testing::WithParamInterface<FetchFailureCase> {};

// Two boxes come in turn: one for the cause, then the general failure box that ExpectFailureEnd
// answers before it checks the launcher.
TEST_P(UpdaterFetchFailure, ReportsAndEndsWithTheLauncherStarted) {
    const FetchFailureCase& c = GetParam();
    // Replaces the update.udi from SetUp, which has to happen before the updater starts and reads
    // it.
    if (c.unreachable)
        WriteUpdateDescription(folder, L"ABC",
                               L"http://127.0.0.1:" + std::to_wstring(ClosedLoopbackPort()) +
                                   L"/info.txt",
                               L"Kobachi.exe");
    else
        server.Serve("/info.txt", c.info);
    UpdaterProcess updater(folder, L"/online");
    MessageBoxInfo box = ExpectBox(updater, c.text, L"アプデートエラー", c.hasIcon, {IDOK});
    AnswerAndWaitUntilGone(box, IDOK);
    ExpectFailureEnd(updater);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores. OtherId differs from the ABC in update.udi; the 5000-digit version is well
// formed but far too long.
INSTANTIATE_TEST_SUITE_P(
    Fetch, UpdaterFetchFailure,
    ::testing::Values(
        FetchFailureCase{"Unreachable", true, "", L"インターネットに接続できませんでした。", true},
        FetchFailureCase{"OtherId", false, "XYZ#VER=1.21##", L"サイトにアクセスできませんでした。",
                         false},
        // A CRC that comes last would never match, a VER that
        // comes last would always be new: no update without "##".
        FetchFailureCase{"NoClosingEmptyField", false, "ABC#SRC=http://127.0.0.1/a.lzh#VER=1.21",
                         L"サイトにアクセスできませんでした。", false},
        FetchFailureCase{"VersionOf5000Digits", false, "ABC#VER=" + std::string(5000, '9') + "##",
                         L"サイトにアクセスできませんでした。", false}),
    [](const auto& param) { return std::string(param.param.name); });

// Update information that must not be acted on: a version that is no plain
// version number (it names a folder and a file), an address that is no web
// address, a body larger than announced.
struct HostileInfoCase {
    const char* name;
    const wchar_t* version;
    const wchar_t* source; // nullptr: the server's archive
    int sizeDelta;         // SIZ = archive size + this
};

void PrintTo(const HostileInfoCase& c, std::ostream* out) {
    *out << c.name;
}

class UpdaterHostileInfo : public Updater, public ::testing::WithParamInterface<HostileInfoCase> {};

// The archive is valid and its true CRC is announced, so the field under test is the sole reason
// to refuse. No box for a cause is expected, just the general failure.
TEST_P(UpdaterHostileInfo, EndsWithTheFailureAndTouchesNothing) {
    const HostileInfoCase& c = GetParam();
    std::string archive = MakeLzhArchive(
        {{"update.uds", Script({L"UPDATE x.txt", L"REMOVE Kobachi.ini"})}, {"x.txt", "x"}});
    server.Serve("/a.lzh", archive);
    // The archive is served in every case, even when the address points elsewhere, so a count of
    // zero requests means that the updater did not ask for it.
    std::wstring source = c.source ? c.source : server.Url("/a.lzh");
    server.Serve("/info.txt",
                 ToAnsiBytes(L"ABC#VER=" + std::wstring(c.version) + L"#SRC=" + source + L"#CRC=" +
                             Crc32Text(archive) + L"#SIZ=" +
                             std::to_wstring(static_cast<int>(archive.size()) + c.sizeDelta) +
                             L"##"));
    // The version "..\..\x" used as a file name under update would give update\..\..\x.lzh, which
    // is x.lzh in this parent folder; the last check looks there.
    std::wstring parent = folder.Path().substr(0, folder.Path().find_last_of(L'\\'));

    UpdaterProcess updater(folder, L"/online");
    ExpectFailureEnd(updater);
    // Only the size case gets as far as a download: with a delta of -10, a 300-byte archive is
    // announced as 290, and the excess shows while the body arrives. The other cases must be
    // refused on the information alone.
    EXPECT_EQ(server.RequestCount("/a.lzh"), c.sizeDelta < 0 ? 1 : 0);
    EXPECT_FALSE(folder.Exists(L"x.txt"));
    // The script would remove this file, so its presence shows that the script did not run.
    EXPECT_TRUE(folder.Exists(L"Kobachi.ini"));
    EXPECT_FALSE(folder.Exists(L"update\\1.21.lzh")) << "a body past its size is removed";
    EXPECT_FALSE(folder.Exists(L"update\\1.21"));
    EXPECT_EQ(GetFileAttributesW((parent + L"\\x.lzh").c_str()), INVALID_FILE_ATTRIBUTES);
}

INSTANTIATE_TEST_SUITE_P(
    Mends, UpdaterHostileInfo,
    ::testing::Values(HostileInfoCase{"VersionClimbsOut", L"..\\..\\x", nullptr, 0},
                      HostileInfoCase{"VersionWithDrive", L"C:\\x", nullptr, 0},
                      HostileInfoCase{"VersionWithColon", L"1.21:x", nullptr, 0},
                      HostileInfoCase{"VersionIsADevice", L"CON", nullptr, 0},
                      HostileInfoCase{"FileAddress", L"1.21", L"file:///C:/windows/win.ini", 0},
                      HostileInfoCase{"FtpAddress", L"1.21", L"ftp://127.0.0.1/a.lzh", 0},
                      HostileInfoCase{"BodyLargerThanItsSize", L"1.21", nullptr, -10}),
    [](const auto& param) { return std::string(param.param.name); });

// The work folder is update\1.21, so "../../escaped.txt" would land in the install folder and
// "../escaped.txt" in update. The two entries are left out while the rest of the archive installs,
// and the update still counts as completed.
TEST_F(Updater, ArchiveEntriesThatClimbOutAreNotUnpacked) {
    ServeUpdate(MakeLzhArchive({{"update.uds", Script({L"UPDATE ok.txt"})},
                                {"ok.txt", "ok"},
                                {"../../escaped.txt", "evil"},
                                {"../escaped.txt", "evil"}}));
    UpdaterProcess updater(folder, L"/online");
    MessageBoxInfo done = ExpectBox(updater, L"アップデートが完了しました。",
                                    L"オンラインアップデート", false, {IDOK});
    EXPECT_EQ(folder.ReadBytes(L"ok.txt"), "ok");
    EXPECT_FALSE(folder.Exists(L"update\escaped.txt"));
    EXPECT_FALSE(folder.Exists(L"escaped.txt"));
    AnswerAndWaitUntilGone(done, IDOK);
    EXPECT_TRUE(updater.WaitForExit());
}

// Each pass takes away one library. The information is served all the same, so zero requests show
// that the updater stops before it goes online.
TEST_F(Updater, MissingLibraryStopsWithAMessage) {
    for (const wchar_t* library : {L"irf.dll", L"UnLHA32.dll"}) {
        SCOPED_TRACE(library);
        DeleteFileW(folder.PathOf(L"update\\" + std::wstring(library)).c_str());
        server.Serve("/info.txt", "ABC#VER=1.21##");
        UpdaterProcess updater(folder, L"/online");
        MessageBoxInfo box =
            ExpectBox(updater, std::wstring(library) + L" を読み込めませんでした。",
                      L"アプデートエラー", true, {IDOK});
        AnswerAndWaitUntilGone(box, IDOK);
        ExpectFailureEnd(updater);
        EXPECT_EQ(server.RequestCount("/info.txt"), 0);
        // ExpectFailureEnd demands exactly one start, so the record of this pass must not be left
        // for the next.
        DeleteFileW(folder.PathOf(L"Kobachi.exe.started.txt").c_str());
        // Puts back the library deleted in the first pass, so that in the second pass UnLHA32.dll
        // is the only one missing.
        folder.AddBuiltFile(L"irf.dll", L"update\\irf.dll");
    }
}

// The accepted text is exactly "/online" or "/update": other case, an extra word, no argument,
// both together or a missing slash all end the process without a window.
TEST_F(Updater, AnyOtherCommandLineEndsAtOnceWithoutAWindow) {
    for (const wchar_t* arguments :
         {L"/ONLINE", L"/online x", L"", L"/update /online", L"online"}) {
        SCOPED_TRACE(arguments);
        UpdaterProcess updater(folder, arguments);
        bool sawWindow = false;
        EXPECT_TRUE(WaitUntil(
            [&] {
                // HasVisibleWindow sees only the present moment, so the answer is kept across
                // polls; a window that opened and closed again still counts if a poll caught it.
                sawWindow = sawWindow || updater.HasVisibleWindow();
                return !updater.IsRunning();
            },
            30s));
        EXPECT_FALSE(sawWindow);
    }
    // A launcher started by mistake might not have written its record yet. Waiting until none runs
    // keeps the empty list below from passing too early.
    ASSERT_TRUE(WaitUntilNoneRuns(folder.PathOf(L"Kobachi.exe")));
    EXPECT_TRUE(StartsOf(folder, L"Kobachi.exe").empty());
}

// Script lines that point outside the install folder are skipped; the lines
// around them still run. Local mode runs the same lines without a download.
TEST_F(Updater, ScriptLinesReachingOutsideTheInstallFolderAreSkipped) {
    // A second folder plays the outside world, with a file to protect and a program that must not
    // start. The relative script lines reach it as "..\" plus its name, which relies on both
    // folders having the same parent.
    InstallFolder outside;
    std::wstring name = outside.Path().substr(outside.Path().find_last_of(L'\\') + 1);
    outside.WriteText(L"sentinel.txt", L"original");
    AddRecorder(outside, L"evil.exe");
    std::wstring relativeSentinel = L"..\\" + name + L"\\sentinel.txt";
    // What an attacker would copy over the sentinel.
    folder.WriteText(L"sentinel.txt", L"evil");
    folder.WriteText(L"update\\good.txt", L"good");
    std::wstring absolute = outside.PathOf(L"sentinel.txt");
    std::wstring unc = L"\\\\127.0.0.1\\" + absolute.substr(0, 1) + L"$" + absolute.substr(2);
    folder.WriteBytes(
        L"update\\update.uds",
        Script({L"UPDATE ..\\sentinel.txt", L"UPDATE " + relativeSentinel, L"UPDATE " + absolute,
                L"REMOVE " + relativeSentinel, L"REMOVE " + absolute,
                L"REMOVE C:" + absolute.substr(2), L"REMOVE " + unc, L"REMOVE \\\\?\\" + absolute,
                L"REMOVE /" + absolute.substr(3),
                L"REMOVE sub\\..\\..\\" + name + L"\\sentinel.txt",
                L"EXECUTE ..\\" + name + L"\\evil.exe", L"EXECUTE " + outside.PathOf(L"evil.exe"),
                L"PROGRAM ..\\" + name + L"\\evil.exe", L"PROGRAM " + outside.PathOf(L"evil.exe"),
                L"REMOVE .", L"REMOVE update\\..", L"UPDATE good.txt"}));
    UpdaterProcess updater(folder, L"/update");
    EXPECT_TRUE(updater.WaitForExit(20s));
    EXPECT_EQ(outside.ReadText(L"sentinel.txt"), L"original");
    std::wstring parent = folder.Path().substr(0, folder.Path().find_last_of(L'\\'));
    // "UPDATE ..\sentinel.txt" would read update\..\sentinel.txt, the copy in the install folder,
    // and write it one level above that folder, which is here.
    EXPECT_EQ(GetFileAttributesW((parent + L"\\sentinel.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(folder.ReadText(L"good.txt"), L"good") << "the lines around still run";
    ASSERT_TRUE(WaitForStarts(folder, L"Kobachi.exe")) << "PROGRAM stayed as update.udi says";
    // Wait first, so that a wrongly started program would have left its record before the list is
    // read.
    ASSERT_TRUE(WaitUntilNoneRuns(outside.PathOf(L"evil.exe")));
    EXPECT_TRUE(StartsOf(outside, L"evil.exe").empty());
    // These two would be gone if either line that names the install folder itself had been carried
    // out.
    EXPECT_TRUE(folder.Exists(L"Kobachi.ini"));
    EXPECT_TRUE(folder.Exists(L"update\\update.exe"));
}

// 26 KB that decode to 68.7 GB: the library refuses the archive before it
// writes anything, and an update whose script never came out is a failure,
// not a completed update.
TEST_F(Updater, DecompressionBombIsRefusedWithNothingWritten) {
    // ServeUpdate announces the true CRC and size of this archive, so the download is accepted and
    // the refusal comes from the unpacking step.
    ServeUpdate(BuiltFileBytes(L"bomb_lh5.lzh"));
    UpdaterProcess updater(folder, L"/online");
    MessageBoxInfo box = ExpectBox(updater, L"アップデートを展開できませんでした。",
                                   L"アプデートエラー", true, {IDOK});
    // Checked while the box is still open, so a later clean-up cannot hide a folder that had been
    // written.
    EXPECT_FALSE(folder.Exists(L"update\\1.21"));
    AnswerAndWaitUntilGone(box, IDOK);
    // The general failure box follows the specific one, and the launcher is still started
    // afterwards.
    ExpectFailureEnd(updater);
}
