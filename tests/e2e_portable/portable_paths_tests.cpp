// Buttons that survive a new drive letter, through the real program: targets
// stored as %TEMP%\x, .\x and \x launch, show their icons and pass the
// existence check; the launcher's folder under another drive letter keeps its
// relative buttons and offers to repair the absolute ones in one save; the
// portable setting stores dropped targets without the drive letter.

#include "drag_drop.h"
#include "mapped_drive.h"
#include "use_fixture.h"
#include "window_shot.h"

#include <filesystem>
#include <fstream>

using namespace e2e;
using namespace use;

namespace {

// A folder of the test's own that goes with the test.
struct OwnFolder {
    explicit OwnFolder(std::wstring at) : path(std::move(at)) {
        RemoveTree(path);
        std::filesystem::create_directories(std::filesystem::path(path));
    }
    ~OwnFolder() { RemoveTree(path); }
    std::wstring path;
};

// The launcher started in a folder of the test's choice, and what the
// marker program (kobachi_use_target) noted of its runs.
class PortablePaths : public ::testing::Test {
protected:
    void TearDown() override {
        if (launcher && launcher->IsRunning()) {
            if (auto box = launcher->WaitForMessageBox(0ms))
                AnswerMessageBox(*box, IDOK);
            EXPECT_TRUE(launcher->QuitThroughTrayMenu());
        }
    }

    // A fresh install folder in the temporary folder, or at `path` (filled
    // here with what an install holds).
    void Install(const std::wstring& path = {}) {
        if (path.empty()) {
            install = std::make_unique<InstallFolder>();
        } else {
            install = std::make_unique<InstallFolder>(path);
            CreateDirectoryW(install->PathOf(L"Cache").c_str(), nullptr);
            CreateDirectoryW(install->PathOf(L"update").c_str(), nullptr);
            install->AddBuiltFile(L"Kobachi.exe");
        }
        launcher = std::make_unique<Launcher>(*install);
    }
    // The marker program, and the launcher's own file, whose icon the
    // buttons show, copied into `folder`.
    static void AddMarker(const std::wstring& folder) {
        std::filesystem::create_directories(std::filesystem::path(folder));
        const std::wstring built = TestProgramFolder() + L"\\";
        CopyFileW((built + L"kobachi_use_target.exe").c_str(), (folder + L"\\marker.exe").c_str(),
                  FALSE);
        CopyFileW((built + L"Kobachi.exe").c_str(), (folder + L"\\Kobachi.exe").c_str(), FALSE);
    }
    void StartWith(const std::wstring& shellData, const std::wstring& settingsLines = L"") {
        install->WriteText(L"Kobachi.ini", SavedSettings(settingsLines));
        install->WriteText(L"ShellData.ini", shellData);
        launcher->StartAndDismissGreeting();
        parts = grid::FindParts(launcher->MainWindow());
        ASSERT_NE(parts.grid, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return launcher->IsShown(); }));
    }
    POINT CellCentre(int column, int row) const {
        POINT point = {column * grid::Cell + grid::Cell / 2, row * grid::Cell + grid::Cell / 2};
        ClientToScreen(parts.grid, &point);
        return point;
    }
    void ClickCell(int column, int row, bool rightButton = false) {
        SetForegroundWindow(launcher->MainWindow());
        Click(CellCentre(column, row), rightButton);
    }
    // Clicks a button and waits for its run; the window hides and is shown
    // again through the tray.
    void RunButton(int column, int row, const std::wstring& markerFolder, size_t runsBefore) {
        ClickCell(column, row);
        ASSERT_TRUE(WaitUntil([&] { return Runs(markerFolder).size() == runsBefore + 1; }))
            << "cell " << column << "," << row;
        ASSERT_TRUE(WaitUntil([&] { return !launcher->IsShown(); }));
        ShowAgain();
    }
    void ShowAgain() {
        launcher->TrayMouse(WM_LBUTTONDOWN);
        ASSERT_TRUE(WaitUntil([&] { return launcher->IsShown(); }));
    }
    // One line per run of the marker in `folder`: its command line, a tab,
    // the folder it was started in.
    static std::vector<std::wstring> Runs(const std::wstring& folder) {
        std::wstring log = folder + L"\\runs.txt";
        if (!FileExists(log))
            return {};
        std::wstring text = FromAnsiBytes(ReadFileBytes(log));
        std::vector<std::wstring> lines;
        for (size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos;
             start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    static std::wstring FolderOfRun(const std::wstring& run) {
        return run.substr(run.find(L'\t') + 1);
    }
    // The pixels of a cell's icon (its caption left out).
    std::vector<COLORREF> IconOf(int column, int row) const {
        ScreenCapture cell = grid::CaptureCell(parts.grid, column, row);
        std::vector<COLORREF> icon;
        for (int y = 6; y < 38; ++y)
            for (int x = 12; x < 44; ++x)
                icon.push_back(cell.At(x, y));
        return icon;
    }
    std::wstring Stored(int page, int slot, const std::wstring& key) const {
        return install->IniValue(L"ShellData.ini", SectionName(page, slot), key);
    }

    // A drive of the test's own goes after the launcher and its folder on it.
    std::unique_ptr<OwnFolder> stick;
    std::unique_ptr<MappedDrive> drive;
    std::unique_ptr<InstallFolder> install;
    std::unique_ptr<Launcher> launcher;
    grid::MainParts parts;
};

std::wstring TempFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = temp;
    return folder.substr(0, folder.size() - 1); // without its backslash
}

void MakeFileAt(const std::wstring& path) {
    std::ofstream(std::filesystem::path(path)) << "x";
}

Button ButtonFor(const std::wstring& fileName, const std::wstring& folderPath,
                 const std::wstring& icon) {
    return MakeButton(L"x", fileName, folderPath, icon);
}

} // namespace

TEST_F(PortablePaths, TargetsStoredRelativeOrByEnvironmentNameLaunchAndShowTheirIcons) {
    Install();
    const std::wstring launcherFolder = install->Path();
    AddMarker(launcherFolder);
    std::filesystem::create_directories(std::filesystem::path(install->PathOf(L"work")));
    const std::wstring tempName = L"kobachi-portable-" + std::to_wstring(GetCurrentProcessId());
    OwnFolder temp(TempFolder() + L"\\" + tempName);
    AddMarker(temp.path);
    std::filesystem::create_directories(std::filesystem::path(temp.path + L"\\work"));
    const std::wstring noDrive = launcherFolder.substr(2); // "\users\...\runN"
    ASSERT_EQ(launcherFolder[1], L':');

    struct Form {
        const wchar_t* what;
        std::wstring fileName;
        std::wstring folderPath;
        std::wstring icon;
        std::wstring runsIn;   // where the marker writes its runs
        std::wstring workedIn; // the working folder it was started in
    } forms[] = {
        {L"%TEMP%", L"%TEMP%\\" + tempName + L"\\marker.exe", L"%TEMP%\\" + tempName + L"\\work",
         L"%TEMP%\\" + tempName + L"\\Kobachi.exe,0", temp.path, temp.path + L"\\work"},
        {L".\\", L".\\marker.exe", L".\\work", L".\\Kobachi.exe,0", launcherFolder,
         launcherFolder + L"\\work"},
        {L"\\ on the launcher's drive", noDrive + L"\\marker.exe", noDrive + L"\\work",
         noDrive + L"\\Kobachi.exe,0", launcherFolder, launcherFolder + L"\\work"},
    };
    // Slots 0 to 2 the forms; 3 the launcher's file by its full path, to
    // compare icons with; 4 a target that is not there.
    std::wstring store;
    for (int slot = 0; slot < 3; ++slot)
        store += SectionText(
            0, slot, ButtonFor(forms[slot].fileName, forms[slot].folderPath, forms[slot].icon));
    store += SectionText(
        0, 3,
        ButtonFor(launcherFolder + L"\\Kobachi.exe", L"", launcherFolder + L"\\Kobachi.exe,0"));
    store += SectionText(0, 4, ButtonFor(L".\\gone.exe", L"", L".\\Kobachi.exe,0"));
    StartWith(store);

    // The existence check finds the targets there: each shows the icon its
    // file has, where a missing target shows the missing-target picture.
    ASSERT_TRUE(WaitUntil([&] { return IconOf(4, 0) != IconOf(3, 0); }))
        << "the missing target's picture";
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(forms[slot].what);
        EXPECT_TRUE(WaitUntil([&] { return IconOf(slot, 0) == IconOf(3, 0); }));
    }

    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(forms[slot].what);
        size_t before = Runs(forms[slot].runsIn).size();
        RunButton(slot, 0, forms[slot].runsIn, before);
        EXPECT_EQ(_wcsicmp(FolderOfRun(Runs(forms[slot].runsIn).back()).c_str(),
                           forms[slot].workedIn.c_str()),
                  0)
            << Runs(forms[slot].runsIn).back();
    }
    // What is stored stays as it was typed.
    EXPECT_EQ(Stored(0, 1, L"FileName"), L".\\marker.exe");
}

TEST_F(PortablePaths, ALauncherUnderANewDriveLetterKeepsRelativeButtonsAndRepairsTheOthers) {
    stick = std::make_unique<OwnFolder>(TempFolder() + L"\\kobachi-stick-" +
                                        std::to_wstring(GetCurrentProcessId()));
    drive = std::make_unique<MappedDrive>(stick->path);
    ASSERT_TRUE(drive->IsMapped()) << "no drive letter could be mapped";
    // The stick was another letter when its buttons were registered; that
    // letter names no drive now.
    wchar_t old = UnusedDriveLetter(static_cast<wchar_t>(drive->Letter() - 1));
    ASSERT_NE(old, 0);
    const std::wstring was = std::wstring(1, old) + L":";
    Install(drive->Root() + L"\\Kobachi");
    const std::wstring tools = install->PathOf(L"tools");
    AddMarker(tools);
    CopyFileW((tools + L"\\marker.exe").c_str(), (tools + L"\\other.exe").c_str(), FALSE);

    std::wstring store =
        SectionText(0, 0, ButtonFor(L".\\tools\\marker.exe", L".\\tools", L".\\Kobachi.exe,0")) +
        SectionText(0, 1,
                    ButtonFor(L"\\Kobachi\\tools\\marker.exe", L"\\Kobachi\\tools",
                              L"\\Kobachi\\Kobachi.exe,0")) +
        SectionText(0, 2,
                    ButtonFor(was + L"\\Kobachi\\tools\\marker.exe", was + L"\\Kobachi\\tools",
                              was + L"\\Kobachi\\Kobachi.exe,0")) +
        SectionText(0, 3, ButtonFor(was + L"\\nowhere\\x.exe", L"", L"")) +
        SectionText(1, 7, ButtonFor(was + L"\\Kobachi\\tools\\other.exe", L"", L""));
    StartWith(store);
    const std::string before = install->ReadBytes(L"ShellData.ini");

    RunButton(0, 0, tools, 0);
    RunButton(1, 0, tools, 1);
    EXPECT_EQ(_wcsicmp(FolderOfRun(Runs(tools).back()).c_str(), tools.c_str()), 0);

    // The old letter's path that the new drive does not hold: no offer.
    ClickCell(3, 0);
    auto missing = launcher->WaitForMessageBox();
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->title, L"Kobachi - ファイルが見つかりません");
    AnswerMessageBox(*missing, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher->HasMessageBox(); }));

    ClickCell(2, 0);
    auto offer = launcher->WaitForMessageBox();
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->title, L"Kobachi - ドライブが変わりました");
    EXPECT_EQ(offer->buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_NE(offer->text.find(L"ドライブ " + was + L" を指している 3 個のボタンを、すべて " +
                               drive->Root() + L" に向け直しますか"),
              std::wstring::npos)
        << offer->text;
    if (!ScreenshotFolder().empty()) {
        Pause(500ms); // the box may still be painting its text
        SaveWindowShot(offer->window, L"drive-repair");
    }
    EXPECT_EQ(install->ReadBytes(L"ShellData.ini"), before) << "nothing changed before the answer";
    AnswerMessageBox(*offer, IDYES);

    // One save: its backup is the store as it was, and the button clicked runs.
    ASSERT_TRUE(WaitUntil([&] { return Runs(tools).size() == 3; }));
    EXPECT_EQ(install->ReadBytes(L"ShellData.ini.bak"), before);
    const std::wstring now = drive->Root();
    EXPECT_EQ(Stored(0, 2, L"FileName"), now + L"\\Kobachi\\tools\\marker.exe");
    EXPECT_EQ(Stored(0, 2, L"FolderPath"), now + L"\\Kobachi\\tools");
    EXPECT_EQ(Stored(0, 2, L"Icon"), now + L"\\Kobachi\\Kobachi.exe,0");
    EXPECT_EQ(Stored(0, 3, L"FileName"), now + L"\\nowhere\\x.exe");
    EXPECT_EQ(Stored(1, 7, L"FileName"), now + L"\\Kobachi\\tools\\other.exe");
    EXPECT_EQ(Stored(0, 0, L"FileName"), L".\\tools\\marker.exe");
    EXPECT_EQ(Stored(0, 1, L"FileName"), L"\\Kobachi\\tools\\marker.exe");
    // Undoable: a snapshot of the store before the repair.
    bool snapshotOfBefore = false;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(install->PathOf(L"Backup"))))
        snapshotOfBefore = snapshotOfBefore ||
                           ReadFileBytes((entry.path() / L"ShellData.ini").wstring()) == before;
    EXPECT_TRUE(snapshotOfBefore);
}

TEST_F(PortablePaths, RegisteringPortablyStoresTargetsOnTheLaunchersDriveWithoutTheLetter) {
    Install();
    const std::wstring launcherFolder = install->Path();
    ASSERT_EQ(launcherFolder[1], L':');
    std::filesystem::create_directories(std::filesystem::path(install->PathOf(L"tools")));
    const std::wstring inside = install->PathOf(L"tools\\app.txt");
    MakeFileAt(inside);
    OwnFolder elsewhere(TempFolder() + L"\\kobachi-beside-" +
                        std::to_wstring(GetCurrentProcessId()));
    const std::wstring onDrive = elsewhere.path + L"\\notes.txt";
    MakeFileAt(onDrive);
    // Z: is the root of the host's file system, another drive than the launcher's.
    OwnFolder otherDrive(L"Z:\\tmp\\kobachi-other-" + std::to_wstring(GetCurrentProcessId()));
    const std::wstring offDrive = otherDrive.path + L"\\far.txt";
    MakeFileAt(offDrive);
    StartWith(L"", L"UsePortablePath=1\n");

    struct Case {
        int slot;
        std::wstring dropped;
        std::wstring fileName;
        std::wstring folderPath;
    } cases[] = {
        {0, inside, L".\\tools\\app.txt", L".\\tools"},
        {1, onDrive, onDrive.substr(2), elsewhere.path.substr(2)},
        {2, offDrive, offDrive, otherDrive.path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped);
        ASSERT_TRUE(DragFilesOnto(CellCentre(c.slot, 0), {c.dropped}).dropped());
        EXPECT_TRUE(WaitUntil([&] { return Stored(0, c.slot, L"FileName") == c.fileName; }))
            << Stored(0, c.slot, L"FileName");
        EXPECT_EQ(Stored(0, c.slot, L"FolderPath"), c.folderPath);
        EXPECT_EQ(Stored(0, c.slot, L"Icon"), c.fileName + L",0");
    }
}
