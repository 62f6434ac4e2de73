#pragma once
// The launcher's main window: the grid of buttons on named pages, shown and
// hidden from the tray icon and the hot key. The class is split by concern:
// frm_main.cpp (life cycle, showing and hiding, messages), frm_main_layout.cpp
// (geometry), frm_main_drawing.cpp (the grid and the title strip).

#include "device_context.h"
#include "get_icon.h"
#include "graphic_utility.h"
#include "icon_cache.h"
#include "page_list.h"
#include "picture_box.h"
#include "pop_up_menu.h"
#include "scoped_handle.h"
#include "shell_data.h"
#include "task_tray.h"
#include "window_base.h"
#include "window_manager.h"

#include <windows.h>

#include <vector>

class frmMain : public WindowBase, private PictureBoxEvents {
public:
    // Creates the window and runs its load steps; shows it when asked.
    void Load(bool show);
    int RunMessageLoop();

    void menuVisibleClick();
    void menuEndClick();
    void HotkeyPushed();

    bool IsShown() const;

    // Loads the buttons of CurrentPage into ShellDataList.
    void LoadShellData();

    // Geometry.
    void SizeWindow(int width, int height);
    void FitWindowToGrid();
    void RebuildLayout();

    // Drawing.
    void DrawMainDc();
    void DrawCellRaised(int column, int row);
    void DrawCellPressed(int column, int row);
    void ShowGrid();
    void DrawTitleRaised();
    void DrawTitlePressed();
    void DrawArrowsRaised(bool fill = true);
    void DrawLeftArrowPressed();
    void DrawRightArrowPressed();
    void DrawSettingsRaised();
    void DrawSettingsPressed();
    void DrawPinPlain();
    void DrawPinHover();
    void DrawPinPressed();

    // The grid's surface (GridImage), where icons are drawn before a cache
    // cell is taken from them.
    HDC GridSurface() const { return GridImage.hDC; }

    // Page state (the pages themselves are kept by the button store).
    int CurrentPage = 0;
    int CurrentPosition = 0;
    int SelectedSlot = 0;
    PageList Pages;                       // PageNameList and PageShortcutList by position
    std::vector<ShellData> ShellDataList; // the shown page's buttons by slot

    clsTaskTray TaskTray;
    clsWindowManager WindowManager;
    frmPopUpMenu PopUpMenu;
    clsGraphicUtility GU;
    clsGetIcon GetIcon;

    static constexpr int CellSize = 56;
    static constexpr int StripHeight = 21;

private:
    enum class UnloadReason { Program, WindowsSession };

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PicturePaint(clsPictureBox& box, HDC dc) override;
    void OnMouseMove(int x, int y);
    void OnTrayCallback(UINT mouseMessage);
    void OnResized();
    void ShowTrayMenu();
    void ToggleShown();
    void ShowAndActivate();
    void LoadPageList();
    void SelectLastPage();
    void ApplyPinAtStart();
    void RegisterHotKeyIfUsed();
    void RestorePosition();
    void RecordPosition();
    void Unload(UnloadReason reason);

    // Start-up of the drawing resources and the controls.
    void CreateDrawingResources();
    void CreateControls();
    void LoadPictures();
    void PrepareGridImage();
    void DrawSunkenFrame(const clsPictureBox& control);
    void ApplyPinState();
    void DrawSlot(int column, int row, bool& stripChanged, IconCache::Strip& strip);
    void UpdatePageMenu();
    void FreeDrawingResources();

    COLORREF ButtonFaceColour() {
        return GU.GetSysColor(clsGraphicUtility::SystemColourFlag | COLOR_BTNFACE);
    }
    int GridWidth() const;
    int GridHeight() const;

    bool unloading_ = false;
    UINT taskbarCreatedMessage_ = 0;
    bool ResizeEnabled = false;

    clsPictureBox Pic1; // the button grid
    clsPictureBox Pic2; // the background holding the other controls
    clsPictureBox Pic3; // page title
    clsPictureBox Pic4; // page arrows
    clsPictureBox Pic5; // always-on-top pin
    clsPictureBox Pic6; // settings button

    clsDeviceContext GridImage;
    clsDeviceContext ComposedImage;
    clsDeviceContext FrameImage;
    clsDeviceContext picOn;
    clsDeviceContext picOff;
    clsDeviceContext picL;
    clsDeviceContext picR;
    clsDeviceContext NonePic;
    clsDeviceContext picClip;
    HFONT CaptionFont = nullptr; // freed with DeleteFont at unload
    HFONT TitleFont = nullptr;
    HWND pinTooltip_ = nullptr;
};

frmMain& MainForm();
