// The dialogs of the launcher and the updater's window at the display scale of
// the run: every control where its 96-DPI place scales to, each text inside its
// control as the control's own font measures it, the icons of the property
// dialog and the icon chooser from the frames of their size.

#include "dpi_session.h"

#include "update_fixtures.h"
#include "updater_process.h"
#include "window_shot.h"

#include <gtest/gtest.h>

using namespace e2e;
using namespace dpi;

namespace {

std::wstring Describe(const std::vector<std::wstring>& problems) {
    std::wstring text;
    for (const std::wstring& problem : problems)
        text += problem + L"\n";
    return text;
}

#define EXPECT_ALL_FIT(window)                                                                     \
    do {                                                                                           \
        std::vector<std::wstring> problems = ControlsThatDoNotFit(window);                         \
        EXPECT_TRUE(problems.empty()) << ToAnsiBytes(Describe(problems));                          \
    } while (false)

SIZE ClientSizeOf(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

void Save(HWND window, const std::wstring& what) {
    if (std::wstring name = ShotName(what); !name.empty()) {
        EXPECT_TRUE(WaitUntilPainted(window));
        SaveWindowShot(window, name);
    }
}

class DialogsAtDpi : public DpiLauncherTest {
protected:
    void ExpectClientSize(HWND window, int width96, int height96) {
        SIZE client = ClientSizeOf(window);
        EXPECT_EQ(client.cx, S(width96));
        EXPECT_EQ(client.cy, S(height96));
    }
    // A control of the window at the place it has at 96 DPI, scaled.
    HWND ControlAt(HWND window, const wchar_t* className, int x96, int y96) {
        for (HWND child : ChildWindows(window)) {
            if (_wcsicmp(ClassName(child).c_str(), className) != 0)
                continue;
            RECT rect = ScreenRect(child);
            POINT place = {rect.left, rect.top};
            ScreenToClient(GetParent(child), &place);
            if (place.x == S(x96) && place.y == S(y96))
                return child;
        }
        return nullptr;
    }
    void Close(HWND window, WORD key = VK_ESCAPE) {
        SetForegroundWindow(window);
        TypeKey(key);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }));
    }
};

} // namespace

TEST_F(DialogsAtDpi, ThePropertyDialogAndTheIconChooserFitTheirTextsAndShowIconsOfTheirSize) {
    StartWithButtons();
    ASSERT_TRUE(WaitForIcons());
    ASSERT_NE(OpenButtonMenu(0, 0), nullptr);
    TypeKey('R');
    HWND dialog = WaitForWindow(L"KobachiProperty");
    ASSERT_NE(dialog, nullptr);
    ExpectClientSize(dialog, 363, 204);
    EXPECT_ALL_FIT(dialog);
    EXPECT_NE(ControlAt(dialog, L"Edit", 112, 8), nullptr) << "the name box at its place";
    EXPECT_NE(ControlAt(dialog, L"Button", 264, 176), nullptr) << "キャンセル at its place";
    // The icon box shows the slot's cell of the strip of its size.
    HWND iconBox = ControlAt(dialog, L"KobachiPicture", 12, 8);
    ASSERT_NE(iconBox, nullptr);
    RECT box = ScreenRect(iconBox);
    EXPECT_EQ(box.right - box.left, S(45));
    EXPECT_TRUE(WaitUntil([&] {
        ScreenCapture icon(
            {box.left + S(6), box.top + S(6), box.left + S(6) + S(32), box.top + S(6) + S(32)});
        return icon.At(0, 0) == RGB(0, 0, 0) && icon.At(S(16), S(16)) == FrameColour(S(32));
    }));
    Save(dialog, L"property-dialog");

    // The icon chooser from a click on the icon box.
    POINT centre = CentreOf(iconBox);
    ASSERT_TRUE(PointerTo(centre));
    Click(centre);
    HWND chooser = WaitForWindow(L"KobachiIconSelect");
    ASSERT_NE(chooser, nullptr);
    EXPECT_ALL_FIT(chooser);
    HWND picture = ControlAt(chooser, L"KobachiPicture", 4, 28);
    ASSERT_NE(picture, nullptr);
    RECT area = ScreenRect(picture);
    EXPECT_EQ(area.right - area.left, S(401));
    EXPECT_EQ(area.bottom - area.top, S(161));
    // Icon 0 of the file in the first cell, at its inset and size, tinted as
    // the choice: its black border at the corner, the frame's colour inside.
    EXPECT_TRUE(WaitUntil([&] {
        ScreenCapture cell(
            {area.left + S(4), area.top + S(4), area.left + S(4) + S(32), area.top + S(4) + S(32)});
        COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        COLORREF fill = FrameColour(S(32));
        COLORREF tinted = RGB((GetRValue(fill) + GetRValue(highlight)) / 2,
                              (GetGValue(fill) + GetGValue(highlight)) / 2,
                              (GetBValue(fill) + GetBValue(highlight)) / 2);
        return cell.At(S(16), S(16)) == tinted;
    }));
    Close(chooser);
    Close(dialog);
}

TEST_F(DialogsAtDpi, TheSettingsDialogAndItsRestoreListFitTheirTexts) {
    StartWithButtons();
    ASSERT_NE(launcher.OpenTrayMenu(), nullptr);
    TypeKey('S');
    HWND dialog = WaitForWindow(L"KobachiSetting");
    ASSERT_NE(dialog, nullptr);
    ExpectClientSize(dialog, 307, 294);
    HWND pages = ControlAt(dialog, L"ComboBox", 16, 4);
    ASSERT_NE(pages, nullptr) << "the page chooser at its place";
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        if (page == 1) {
            // Chosen in the open list; the chooser keeps the focus after.
            POINT at = CentreOf(pages);
            ASSERT_TRUE(PointerTo(at));
            Click(at);
            ASSERT_TRUE(
                WaitUntil([&] { return SendMessageW(pages, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
            TypeKey(VK_DOWN);
            TypeKey(VK_RETURN);
        } else if (page == 2) {
            TypeKey(VK_DOWN); // the next entry of the closed chooser
        }
        if (page > 0) {
            ASSERT_TRUE(WaitUntil([&] {
                return SendMessageW(pages, CB_GETCURSEL, 0, 0) == page &&
                       SendMessageW(pages, CB_GETDROPPEDSTATE, 0, 0) == 0;
            }));
        }
        EXPECT_ALL_FIT(dialog);
        Save(dialog, L"settings-page" + std::to_wstring(page + 1));
    }

    // The restore list, from 復元... of the last page.
    HWND restore = nullptr;
    for (HWND child : ChildWindows(dialog))
        if (WindowText(child) == L"復元..." && IsWindowVisible(child))
            restore = child;
    ASSERT_NE(restore, nullptr);
    Click(CentreOf(restore));
    HWND list = WaitForWindow(L"KobachiRestore");
    ASSERT_NE(list, nullptr);
    ExpectClientSize(list, 330, 245);
    EXPECT_ALL_FIT(list);
    Close(list);
    Close(dialog);
}

TEST_F(DialogsAtDpi, TheVersionBoxAndTheInputBoxFitTheirTexts) {
    StartWithButtons();
    ASSERT_NE(launcher.OpenTrayMenu(), nullptr);
    TypeKey('V');
    HWND box = WaitForWindow(L"KobachiVersion");
    ASSERT_NE(box, nullptr);
    ExpectClientSize(box, 316, 165);
    EXPECT_ALL_FIT(box);
    EXPECT_NE(ControlAt(box, L"Button", 256, 8), nullptr) << "O K at its place";
    Close(box);

    // The page name's input box, from the page-settings menu of the title.
    POINT title = CentreOf(parts.title);
    ASSERT_TRUE(PointerTo(title));
    Click(title, true);
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
    TypeKey('C');
    HWND input = WaitForWindow(L"#32770");
    ASSERT_NE(input, nullptr);
    EXPECT_ALL_FIT(input);
    Close(input);
}

TEST(UpdaterAtDpi, TheWindowFitsItsTextsAndItsBars) {
    InstallFolder folder;
    folder.WriteText(L"Kobachi.ini", SavedSettings());
    AddRecorder(folder, L"Kobachi.exe"); // started again at the end
    folder.AddBuiltFile(L"update.exe", L"update\\update.exe");
    folder.AddBuiltFile(L"irf.dll", L"update\\irf.dll");
    folder.AddBuiltFile(L"UnLHA32.dll", L"update\\UnLHA32.dll");
    // Nobody answers at that address: the updater says so over its window.
    WriteUpdateDescription(folder, L"ABC", L"http://127.0.0.1:9/info.txt", L"Kobachi.exe",
                           L"コバチ オンラインアップデート");
    UpdaterProcess updater(folder, L"/online");
    HWND window = updater.MainWindow(30s);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
    SIZE client = ClientSizeOf(window);
    EXPECT_EQ(client.cx, S(282));
    EXPECT_EQ(client.cy, S(148));
    EXPECT_ALL_FIT(window);
    // Both bars at their places and sizes, their "0%" inside them.
    int bars = 0;
    for (HWND child : ChildWindows(window)) {
        if (ClassName(child) != L"KobachiPicture")
            continue;
        ++bars;
        RECT inner = ClientScreenRect(child);
        EXPECT_EQ(inner.right - inner.left, S(273));
        EXPECT_EQ(inner.bottom - inner.top, S(17));
        ScreenCapture bar(inner);
        RECT all = {0, 0, bar.Width(), bar.Height()};
        RECT ink = InkBounds(bar, all, GetSysColor(COLOR_WINDOW));
        EXPECT_TRUE(ink.right > ink.left) << "the percentage is drawn";
        EXPECT_TRUE(ink.bottom <= bar.Height() && ink.right < bar.Width());
        EXPECT_GE(ink.bottom - ink.top, S(6)) << "a text of the bar font's size";
    }
    EXPECT_EQ(bars, 2);
    Save(window, L"updater");
    auto box = updater.WaitForMessageBox(60s);
    ASSERT_TRUE(box);
    AnswerAndWaitUntilGone(*box, IDOK);
    if (auto next = updater.WaitForMessageBox(10s))
        AnswerAndWaitUntilGone(*next, IDOK);
    EXPECT_TRUE(updater.WaitForExit(30s));
}
