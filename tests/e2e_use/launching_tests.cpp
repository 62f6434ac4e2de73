// A left click on a button runs its target through the shell and hides the
// window; a click that ends elsewhere runs nothing; a missing target is
// reported and the window stays.

#include "use_fixture.h"

#include <filesystem>

using namespace e2e;
using namespace use;

namespace {

class Launching : public UseTest {
protected:
    void SetUp() override {
        folder.AddBuiltFile(L"kobachi_use_target.exe", L"target.exe");
        std::filesystem::create_directories(std::filesystem::path(workFolder()));
    }
    std::wstring target() const { return folder.PathOf(L"target.exe"); }
    std::wstring workFolder() const { return folder.PathOf(L"work here"); }
    // A button for the target program, with parameters and a working folder.
    Button targetButton() const {
        Button button = MakeButton(L"target", target(), workFolder(), target() + L",0");
        button[L"Parameter"] = L"one \"two three\"";
        return button;
    }
    // One line per run of the target: its command line, a tab, its folder.
    std::vector<std::wstring> runs() const {
        if (!folder.Exists(L"runs.txt"))
            return {};
        std::wstring text = folder.ReadText(L"runs.txt");
        std::vector<std::wstring> lines;
        for (size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos;
             start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
};

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

HWND MessageBoxIconControl(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
            return child;
    }
    return nullptr;
}

// Icon handles belong to each process, so the box's icon is compared by its
// pixels with a system icon drawn here on the same background.
int PixelsUnlike(HWND iconControl, LPCWSTR systemIcon) {
    RECT area = grid::ScreenRect(iconControl);
    ScreenCapture shown(area);
    int width = shown.Width(), height = shown.Height();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH background = CreateSolidBrush(shown.At(0, 0));
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, background);
    DrawIcon(memory, 0, 0, LoadIconW(nullptr, systemIcon));
    int unlike = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            unlike += GetPixel(memory, x, y) != shown.At(x, y) ? 1 : 0;
    SelectObject(memory, old);
    DeleteObject(background);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return unlike;
}

} // namespace

TEST_F(Launching, ClickRunsTheTargetWithItsParametersAndFolderThenHides) {
    StartWith(SectionText(0, 6, targetButton()));

    ClickCell(1, 1);

    ASSERT_TRUE(WaitUntil([&] { return runs().size() == 1; }));
    std::wstring run = runs()[0];
    size_t tab = run.find(L'\t');
    ASSERT_NE(tab, std::wstring::npos);
    EXPECT_TRUE(EndsWith(run.substr(0, tab), L" one \"two three\"")) << run;
    EXPECT_EQ(_wcsicmp(run.substr(tab + 1).c_str(), workFolder().c_str()), 0) << run;
    EXPECT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
}

TEST_F(Launching, PressOnOneCellAndReleaseOnAnotherRunsNothingAndRaisesBoth) {
    StartWith(SectionText(0, 0, targetButton()) + SectionText(0, 1, targetButton()));
    ASSERT_TRUE(WaitUntil([&] {
        return grid::CaptureCell(parts.grid, 0, 0).At(1, 1) ==
               grid::CaptureCell(parts.grid, 1, 0).At(1, 1);
    }));
    ScreenCapture raised = grid::CaptureCell(parts.grid, 0, 0);
    COLORREF raisedCorner = raised.At(1, 1);

    PointTo(CellCentre(0, 0));
    PressMouse(true);
    ASSERT_TRUE(WaitUntil([&] {
        return grid::CaptureCell(parts.grid, 0, 0).At(1, 1) != raisedCorner;
    })) << "the pressed look";
    PointTo(CellCentre(1, 0));
    PressMouse(false);

    EXPECT_TRUE(
        WaitUntil([&] { return grid::CaptureCell(parts.grid, 0, 0).At(1, 1) == raisedCorner; }));
    EXPECT_EQ(grid::CaptureCell(parts.grid, 1, 0).At(1, 1), raisedCorner);
    // A proper click afterwards shows that the first release ran nothing.
    ClickCell(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return !runs().empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
    EXPECT_EQ(runs().size(), 1u);
}

TEST_F(Launching, MissingTargetIsReportedAndTheWindowStays) {
    struct Case {
        const wchar_t* what;
        std::wstring fileName;
    };
    const Case cases[] = {
        {L"a deleted file", folder.PathOf(L"gone.exe")},
        // the shell would find it on the search path, but it names no file here
        {L"a bare command name", L"notepad"},
    };
    std::wstring store;
    for (int slot = 0; slot < 2; ++slot)
        store += SectionText(0, slot, MakeButton(L"x", cases[slot].fileName, L"C:\\", L""));
    StartWith(store);

    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(cases[slot].what);
        ClickCell(slot, 0);
        auto box = launcher.WaitForMessageBox();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->title, L"Kobachi - ファイルが見つかりません");
        EXPECT_EQ(box->text, L"\"" + cases[slot].fileName + L"\" が見つかりません");
        HWND icon = MessageBoxIconControl(box->window);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return PixelsUnlike(icon, IDI_WARNING) == 0; }));
        for (LPCWSTR other : {IDI_ERROR, IDI_INFORMATION, IDI_QUESTION})
            EXPECT_GT(PixelsUnlike(icon, other), 0);
        EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
        AnswerMessageBox(*box, IDOK);
        EXPECT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
        EXPECT_TRUE(launcher.IsShown());
    }
}
