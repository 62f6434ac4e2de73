#pragma once
// The property dialog and the icon chooser of a running launcher, found on the
// screen by the places their controls stand in, and worked with real input.

#include "scoped_handle.h"
#include "screen.h"
#include "text_input.h"
#include "use_fixture.h"

#include <windows.h>

#include <array>
#include <string>

namespace property {

// The text boxes of the property dialog, Text1(0) to Text1(5).
enum Field { Name, ToolTip, FileName, FolderPath, Parameter, Verb };

struct PropertyWindow {
    HWND window = nullptr;
    std::array<HWND, 6> text = {};
    HWND combo = nullptr;
    HWND iconBox = nullptr;
    HWND ok = nullptr;
    HWND cancel = nullptr;
    explicit operator bool() const { return window != nullptr; }
};

struct ChooserWindow {
    HWND window = nullptr;
    HWND label = nullptr;
    HWND text = nullptr;
    HWND picture = nullptr;
    HWND browse = nullptr;
    HWND ok = nullptr;
    HWND cancel = nullptr;
    HWND scrollBar = nullptr;
    explicit operator bool() const { return window != nullptr; }
};

// A control's place in the client area of its top-level window.
RECT ClientPlace(HWND control);

// A point of a window's caption on its close box.
POINT CloseBoxOf(HWND window);

// The libraries of 3, 12 and 45 distinct icons built beside the tests.
std::wstring IconLibrary(int count);
// The fill of icon `index` of a file as the platform draws it: the colour at
// its centre.
COLORREF IconFill(const std::wstring& file, int index);
// A colour tinted half-way towards the highlight colour, as a chosen icon is.
COLORREF Highlighted(COLORREF colour);
// What the chooser shows for a choice: the shortened path, a comma, the index.
std::wstring ChoiceText(const std::wstring& file, int index);

class PropertyTest : public use::UseTest {
protected:
    // Opens the button menu of a cell and chooses プロパティ(&R) or 直接登録(&K).
    PropertyWindow OpenProperties(int column, int row);
    PropertyWindow OpenDirectEntry(int column, int row);
    PropertyWindow WaitForPropertyWindow();
    bool WaitUntilGone(HWND window);

    // Moves the pointer there and waits until it has arrived.
    void MovePointerTo(POINT screenPoint);
    void ClickControl(HWND control, bool rightButton = false);
    // Replaces a box's text as a user does: click, select everything, type.
    void Retype(HWND box, const std::wstring& text);
    static std::wstring TextOf(HWND control);
    // The entry the window-size box shows.
    static std::wstring ComboText(HWND combo);

    // A message box of the launcher with this title.
    e2e::MessageBoxInfo WaitForBox(const std::wstring& title);

    // The icon box as it shows now; its centre pixel is the icon's fill.
    e2e::ScreenCapture CaptureIconBox(const PropertyWindow& dialog);
    COLORREF IconBoxCentre(const PropertyWindow& dialog);
    // Waits until the icon box shows its raised frame again.
    bool WaitUntilIconBoxRaised(const PropertyWindow& dialog);

    // The chooser opened by a click on the icon box.
    ChooserWindow OpenChooser(const PropertyWindow& dialog);
    ChooserWindow WaitForChooser();
    // The centre of a cell of the chooser's picture, counted in rows as they
    // are shown (row 0 is the top row on screen).
    POINT ChooserCell(const ChooserWindow& chooser, int column, int shownRow);
    COLORREF ChooserCellCentre(const ChooserWindow& chooser, int column, int shownRow);
    // Closes the chooser by one of its buttons and waits until it has gone.
    void Press(const ChooserWindow& chooser, HWND button);
    // A store holding one button in slot 0 of page 0 whose icon is `icon`.
    void StartWithButton(const std::wstring& fileName, const std::wstring& icon,
                         const std::wstring& more = L"");
    // The button store's bytes as they are on disk now.
    std::string StoreBytes() const;
    // The button store held open as another program would hold it, letting
    // nobody write to it until the handle goes.
    ScopedFileHandle HoldStoreAgainstWriting() const;
};

} // namespace property
