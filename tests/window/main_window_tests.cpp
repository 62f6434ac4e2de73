// The main window on a launcher state of the test's own. Drawing a page only
// draws: the strip file, the page menu and the window order are the page-
// showing step's, which an end-to-end test sees only together.

#include "frm_main.h"
#include "icon_cache.h"
#include "launcher_state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int PageId = 87; // a strip of its own in the Cache folder beside this program

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder = fs::path(temp) / (L"kobachi_window_" + std::to_wstring(GetCurrentProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        wchar_t windows[MAX_PATH] = {};
        GetWindowsDirectoryW(windows, MAX_PATH);
        std::string notepad = fs::path(std::wstring(windows) + L"\\notepad.exe").string();
        std::ofstream(folder / "ShellData.ini", std::ios::binary)
            << "[87_00]\r\nName=notepad\r\nFileName=" << notepad << "\r\nIcon=" << notepad
            << ",0\r\nExistence=True\r\n";
        fs::remove(IconCache::StripPath(PageId));

        launcher = std::make_unique<clsLauncher>(folder.wstring());
        SettingsRecord& settings = launcher->Settings;
        settings.PageNum = 100; // pages 0 to 99 by position, so page 87 is listed
        settings.LastPage = PageId;
        settings.ExistCeck = 0; // icons come from their files at once
        form = std::make_unique<frmMain>(*launcher);
        form->Load(false);
    }
    void TearDown() override {
        form.reset();
        launcher.reset();
        fs::remove(IconCache::StripPath(PageId));
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    bool IsTopmost() const {
        return (GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    }

    fs::path folder;
    std::unique_ptr<clsLauncher> launcher;
    std::unique_ptr<frmMain> form;
};

} // namespace

TEST_F(MainWindow, StartsOnThePageItWasGivenAndWritesNoSettings) {
    EXPECT_EQ(form->CurrentPage, PageId);
    ASSERT_EQ(form->ShellDataList.size(), 15u);
    EXPECT_EQ(form->ShellDataList[0].Name, L"notepad");
    EXPECT_FALSE(IsTopmost());
    EXPECT_FALSE(fs::exists(folder / "Kobachi.ini"));
}

TEST_F(MainWindow, DrawingWritesNoFileAndLeavesTheWindowOrder) {
    fs::remove(IconCache::StripPath(PageId)); // the start showed the page and kept its icons
    launcher->Settings.TopWindowFlag = 1;     // as the pin's click leaves it

    form->DrawMainDc();
    EXPECT_FALSE(fs::exists(IconCache::StripPath(PageId)));
    EXPECT_FALSE(IsTopmost());

    form->ShowPage();
    EXPECT_TRUE(fs::exists(IconCache::StripPath(PageId))) << "the icon taken from its file is kept";
    EXPECT_TRUE(IsTopmost()) << "the window order follows the pin";
    EXPECT_FALSE(fs::exists(folder / "Kobachi.ini"));
}

namespace {

uint64_t LastWriteTime(const fs::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data);
    return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lets the existence check's answers come in and be drawn.
bool Settle(frmMain& form) {
    const ULONGLONG end = GetTickCount64() + 20000;
    while (!form.IsPageSettled()) {
        if (GetTickCount64() > end)
            return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
    return true;
}

} // namespace

// Buttons whose icon draws nothing (no Icon, an icon file that is not there)
// leave cells of one colour, which every draw takes from their files again
// once the existence check has answered: the strip they give is the one
// stored, so neither a start nor a page shown again writes it.
TEST_F(MainWindow, StartsAndShowsThatChangeNothingWriteNoStrip) {
    form.reset();
    std::ofstream(folder / "ShellData.ini", std::ios::binary | std::ios::app)
        << "[87_01]\r\nName=none\r\nFileName=" << folder.string() << "\r\nIcon=\r\n"
        << "Existence=True\r\n[87_02]\r\nName=gone\r\nFileName=" << folder.string()
        << "\r\nIcon=" << (folder / "no-such-icons.dll").string() << ",0\r\nExistence=True\r\n";
    launcher->Settings.ExistCeck = 1;
    const fs::path strip = IconCache::StripPath(PageId);
    std::string bytes;
    uint64_t time = 0;
    for (int start = 0; start < 10; ++start) {
        SCOPED_TRACE(start);
        form.reset();
        form = std::make_unique<frmMain>(*launcher);
        form->Load(false);
        ASSERT_TRUE(Settle(*form));
        form->ShowPage();
        ASSERT_TRUE(Settle(*form));
        if (start == 0) {
            bytes = FileBytes(strip);
            time = LastWriteTime(strip);
            ASSERT_FALSE(bytes.empty());
            continue;
        }
        EXPECT_EQ(FileBytes(strip), bytes);
        EXPECT_EQ(LastWriteTime(strip), time) << "the strip was written again";
    }
}
