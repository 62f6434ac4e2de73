#pragma once
// The launcher's main window: the grid of buttons on named pages, shown and
// hidden from the tray icon and the hot key. The class is split by concern:
// frm_main.cpp (life cycle, showing and hiding, messages), frm_main_layout.cpp
// (geometry), frm_main_drawing.cpp (the grid and the title strip),
// frm_main_pointer.cpp (the pointer on the grid), frm_main_title_strip.cpp,
// frm_main_pages.cpp and frm_main_page_commands.cpp (the title strip and the
// page commands), frm_main_keys.cpp, frm_main_dialogs.cpp (the settings dialog
// and the version box), frm_main_button_commands.cpp (registering, the button
// clipboard), frm_main_drive_repair.cpp (buttons that follow a new drive
// letter), frm_main_snapshots.cpp (a snapshot restored),
// frm_main_check_update.cpp (the update check), frm_main_search.cpp (finding
// buttons by typing) and frm_main_selection.cpp (the keyboard selection of
// the grid).
//
// The window works on the launcher's state (clsLauncher), which it is given
// and does not own: the settings, the INI files, the path helpers.

#include "button_store_index.h"
#include "common_dialog.h"
#include "device_context.h"
#include "existence_check.h"
#include "get_icon.h"
#include "graphic_utility.h"
#include "grid_drop_target.h"
#include "grid_selection.h"
#include "hot_key.h"
#include "icon_cache.h"
#include "launcher_state.h"
#include "modal_window.h"
#include "page_list.h"
#include "picture_box.h"
#include "pop_up_menu.h"
#include "property.h"
#include "result_icons.h"
#include "scoped_handle.h"
#include "setting.h"
#include "shell_data.h"
#include "task_tray.h"
#include "window_base.h"
#include "window_geometry.h"
#include "window_manager.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class frmMain : public WindowBase, private PictureBoxEvents {
public:
    explicit frmMain(clsLauncher& launcher);

    static constexpr const wchar_t* WindowClassName = L"KobachiMain";

    // The message by which another start from this folder asks this launcher
    // to show itself (ShowRequest); set before Load.
    void AnswerShowRequests(UINT message);

    // Creates the window and runs its load steps; shows it when asked.
    void Load(bool show);
    int RunMessageLoop();

    void menuVisibleClick();

    // A slot of a page, taken when a command starts, so that what the
    // command registers goes there whatever is shown when it ends.
    struct SlotRef {
        int PageId = 0;
        int Slot = 0;
    };
    // The selected button's page and slot, on the page or among a search's
    // results; slot -1 for a cell of the results that holds none.
    SlotRef SelectedSlotRef() const;

    // Putting buttons into slots and taking them out (button_commands.cpp).
    // AddShellData is false when the button store could not be written; the
    // form without a slot registers into the selected button's place
    // (SelectedSlotRef).
    bool AddShellData(const std::wstring& path);
    bool AddShellData(SlotRef target, const std::wstring& path);
    void menuFileNewClick();
    void menuFolderNewClick();
    void menuStringNewClick();
    void menuPropertyClick();
    void menuCopyClick();
    void menuCutClick();
    void menuPasteClick();
    void menuDeleteClick();
    // A file list dropped at a point of the grid.
    void DropFiles(POINT gridPoint, const std::wstring& firstPath);
    // A page chosen in the page menu.
    void menuPageNamesClick(int pageId);
    // Shows the settings dialog and lays the window out again afterwards
    // (frm_main_dialogs.cpp).
    void SettingsShow();
    // Shows the version box over `owner` (the main window when null).
    void VersionShow(HWND owner = nullptr);
    void menuEndClick();
    void HotkeyPushed();
    // Looks for a newer version on the update server (frm_main_check_update.cpp).
    void CheckUpdate();

    bool IsShown() const;

    // Loads the buttons of CurrentPage into ShellDataList; a search that is
    // open ends, as the page is to be shown.
    void LoadShellData();

    // The search (frm_main_search.cpp). Ctrl+F, or a typed character while
    // page shortcuts are off, opens a search line in the page-name box; while
    // it holds text the grid shows the buttons of every page that match it,
    // best first, and ShellDataList holds their records by cell. Closing or
    // emptying the line shows the page from before as it was.
    void OpenSearch();
    bool IsSearching() const { return search_.has_value(); }
    // The line's text; empty when no search is open.
    std::wstring SearchText() const;

    // Geometry: every part at the window's DPI (window_geometry.h).
    const MainWindowGeometry& Geometry() const { return geometry_; }
    void SizeWindow(int width, int height);
    void FitWindowToGrid();
    // Sizes the images and controls to the grid.
    void LayOut();
    // Saves ButtonX and ButtonY as one save; a failure is reported. False then.
    bool SaveGridSize();

    // The page loaded (LoadShellData) comes on screen: it is drawn, the
    // icons taken from their files go into the page's strip file, the page
    // menu checks it, the window order follows the pin, and the existence
    // check of its targets starts. Every command that shows a page ends here.
    void ShowPage();

    // Drawing: the page loaded, onto the grid and the title strip. Draws
    // only: no file is written, no window moves.
    void DrawMainDc();
    // Whether the page shown is drawn as the existence check of its targets
    // has it: no test of them is running or waiting to be taken; during a
    // search, whether every icon of the results is drawn as well.
    bool IsPageSettled() const;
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

    // Posted by the update check: the main window unloads once the dialogs
    // that were open have closed.
    static constexpr UINT UnloadRequestMessage = WM_APP + 1;

private:
    enum class UnloadReason { Program, WindowsSession };

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PicturePaint(clsPictureBox& box, HDC dc) override;
    void PictureMouseDown(clsPictureBox& box, UINT button, int x, int y) override;
    void PictureMouseUp(clsPictureBox& box, UINT button, int x, int y) override;
    void PictureMouseMove(clsPictureBox& box, WPARAM buttons, int x, int y) override;
    void PictureKeyDown(clsPictureBox& box, UINT virtualKey) override;
    void PictureChar(clsPictureBox& box, wchar_t character) override;

    // Pointer on the grid and the background (frm_main_pointer.cpp).
    void GridMouseDown(UINT button, int x, int y);
    void GridMouseUp(UINT button, int x, int y);
    void GridMouseMove(int x, int y);
    void BackgroundMouseMove();
    // A button clicked, with its target resolved as it was tested.
    struct PendingLaunch {
        ShellData Record;
        std::wstring Target;
    };
    // Starts the button's target once it is known to exist; as administrator
    // (the runas verb) instead of with its own verb when asked.
    void RunButton(const ShellData& record, bool asAdministrator = false);
    void Launch(const PendingLaunch& launch);
    void ReportMissingTarget(const ShellData& record);
    // The path the system is given for a button's target, resolved now.
    std::wstring TargetOf(const ShellData& record) const;
    // A missing target that the launcher's own drive holds under the same
    // path: offers to point every button of the old drive letter there
    // (frm_main_drive_repair.cpp). False when there is nothing to offer.
    bool OfferDriveRepair(const PendingLaunch& launch);
    // The button menu for SelectedSlot at a screen point.
    void ShowButtonMenu(POINT at);
    HWND CreateTooltip(const clsPictureBox& control, const wchar_t* text);
    // What the first input needs and the first paint does not.
    void PrepareForInput();
    bool readyForInput_ = false;
    void SetGridTooltip(const std::wstring& text);

    struct Cell {
        int Column = 0;
        int Row = 0;
        bool operator==(const Cell&) const = default;
    };
    std::optional<Cell> HoverCell;
    std::optional<Cell> PressCell;

    // The title strip (frm_main_title_strip.cpp).
    void TitleMouseDown(UINT button, int x, int y);
    void TitleMouseUp(UINT button, int x, int y);
    void ArrowsMouseDown(UINT button, int x, int y);
    void ArrowsMouseUp(UINT button, int x, int y);
    void SettingsMouseDown(UINT button, int x, int y);
    void SettingsMouseUp(UINT button, int x, int y);
    void PinMouseDown(UINT button, int x, int y);
    void PinMouseUp(UINT button, int x, int y);
    void PinMouseMove(int x, int y);
    // The page menus (frm_main_pages.cpp): the page menu lists the pages in
    // list order, each item carrying CmdPageName + its page id, then a
    // separator and the cancel item; it has the check mark on the page shown.
    void BuildPageMenu();
    void CheckPage(int position);
    void PopUpPageMenu();
    void menuPageCancelClick();
    void ShowPageSettingMenu();
    void CreatePageSettingMenu();
    void EnablePageSettingItems();
    void RunPageSettingCommand(UINT command);
    ScopedMenu menuPopUp_{CreatePopupMenu()};
    ScopedMenu menuPageSetting_;

    // Page management (frm_main_page_commands.cpp); each acts on the page
    // shown and writes the page list at once, as one save.
    void menuPageAddClick();
    void menuPageDeleteClick();
    void menuPageNameEditClick();
    void menuPageShortcutClick();
    // Moves the page shown to another position of the list.
    void MoveShownPage(int targetPosition);
    bool SavePageList();
    void SavePageNum();
    void FreePageId(int pageId);
    void TakeFreeId(std::vector<int> freeIds, int pageId);
    // Ends a page command's batch; a failed save is reported and the page
    // list read back from the file. False then.
    bool EndPageCommand(clsIniFileManager::Batch& batch);
    void ReloadPageList();

    // Keys (frm_main_keys.cpp).
    void HandleKeyDown(UINT keyCode);
    void JumpByShortcut(wchar_t character);
    // Shows the page at a position of the page list.
    void ShowPageAtPosition(int position);

    // The search (frm_main_search.cpp).
    struct Search {
        std::wstring Text;
        std::vector<SearchHit> Hits;        // every match, best first
        std::vector<ButtonPlace> Shown;     // the places of the results in the grid, by cell
        std::optional<int> SelectionBefore; // the keyboard selection of the page
    };
    bool ShowsResults() const { return search_ && !search_->Text.empty(); }
    // Keys with a meaning in the search; false for the others.
    bool SearchKeyDown(UINT keyCode, bool control);
    void SetSearchText(const std::wstring& text);
    void CloseSearch();
    void EndSearch();
    // Finds the line's buttons and shows them; the first is selected when the
    // line changed, the selection is kept when the store did.
    void FindAndShow(bool lineChanged);
    void AskAboutResults();
    void DrawSearchResults();
    void DrawResultIcon(int cell, bool missing, bool answered, int& work);
    bool MayTakeIconFromFile(const ShellData& record, bool answered) const;
    bool WaitsForReading(int cell) const;
    bool HasWaitingResultIcons() const;
    void ContinueResultIcons();
    void DrawWaitingResultIcons();
    static constexpr UINT ResultIconsMessage = WM_APP + 5;
    static constexpr UINT_PTR ResultIconsTimer = 2;
    bool resultIconsQueued_ = false;
    void DrawSearchLine();
    std::wstring CellTooltip(int slot) const;
    // After a button command: the page, or the results, as the store has them now.
    void ShowStoreChange();
    // The button the button commands act on: SelectedSlot of the page shown,
    // or the result shown in that cell; none for a cell without a result.
    std::optional<ButtonPlace> SelectedPlace() const;
    std::optional<Search> search_;
    std::unique_ptr<clsButtonStoreIndex> searchIndex_;
    clsResultIcons resultIcons_;

    // The keyboard selection of the grid (frm_main_selection.cpp): a focus
    // rectangle on one cell of the page or of the results.
    int SelectableCells() const;
    void MoveKeyboardSelection(SelectionKey key);
    void RunKeyboardSelection(bool asAdministrator);
    void ShowKeyboardSelectionMenu();
    std::optional<int> keyboardCell_;

    // Pressed states of the title strip's parts.
    bool LeftArrowPressed = false;
    bool RightArrowPressed = false;
    bool SettingsPressed = false;
    bool PinPressed = false;
    bool PinHover = false;

    // The settings dialog or version box that is open now, the one on top.
    HWND OpenModalWindow() const;
    // The window of the launcher open over the main window that takes the
    // user's input now (a dialog, a picker, a message box), or null.
    HWND WindowOverLauncher() const;
    // What the settings dialog works on: a copy of the settings, the hot key's
    // registration, the save, the snapshots (frm_main_dialogs.cpp).
    SettingsDialogInput SettingsDialogInputs();
    // Restores a snapshot of the INI files (frm_main_snapshots.cpp); tells
    // the user over `owner` when it cannot. True when the files are the
    // snapshot's now (or will be at the next start) and the window must be
    // loaded from them again.
    bool RestoreSnapshot(const std::wstring& name, HWND owner);
    // Everything read from the files again, as at start: the settings, the
    // hot key, the pin, the page list, the page shown and its icons.
    void ReloadFromFiles();

    // Life cycle, showing and hiding (frm_main.cpp).
    void OnTrayCallback(UINT mouseMessage);
    void OnResized();
    void ShowTrayMenu();
    // Runs the command chosen in the button menu or the tray menu.
    void RunMenuCommand(UINT command);
    // A show by the hot key may come while a drag is under way (frm_main_drop.cpp).
    void ToggleShown(bool dragMayBeUnderWay = false);
    void ShowAndActivate(bool dragMayBeUnderWay = false);
    void LoadPageList();
    void GiveRepeatedPagesTheirOwnIds();
    void SelectLastPage();
    void ApplyPinAtStart();
    void RegisterHotKeyIfUsed();
    void RestorePosition();
    void RecordPosition();
    void Unload(UnloadReason reason);

    // Start-up of the drawing resources and the controls, all for the
    // window's DPI; a WM_DPICHANGED makes them again for the new one.
    void UpdateGeometry();
    void CreateDrawingResources();
    void CreateFonts();
    void CreateFrameImage();
    void CreateControls();
    void PlaceControls();
    void LoadPictures();
    void SetWindowIcons();
    // The client area as the controls show it, from their pictures: the
    // background, the title strip's parts on it, the grid; the margin the
    // frame adjustment leaves in the button face.
    void PaintAllParts();
    void OnDpiChanged(int dpi, LPARAM suggestedRect);
    int CellOf(int coordinate) const;
    void PrepareGridImage();
    void DrawSunkenFrame(const clsPictureBox& control);
    IconCache::GridSpot SlotSpot(int slot) const;
    IconCache::GridSpot SelectedSlotSpot() const;
    bool StoreInSlot(SlotRef target, const ShellData& record);
    // Registers a path that a picker or a drop gave; an empty one is a cancel.
    // A failure is reported.
    void RegisterPath(SlotRef target, const std::wstring& path);
    void ReportUnstorablePath(const std::wstring& path);
    // The button of SelectedSlot onto the clipboard; false when it is not there.
    bool CopySelectedButton();
    void ReportClipboardBusy(const wchar_t* whatFailed);
    // Writes the record to the selected button's place; false when there is
    // none or the store could not be written.
    bool StoreInSelectedSlot(const ShellData& record);
    // The icon of a record just stored in the selected button's place becomes
    // its cell of that page's strip; a deletion empties the cell.
    void UpdateSelectedCell(const ShellData& record);
    void ClearSelectedCell();
    void ReportButtonSaveFailure();
    // The pin's picture as TopWindowFlag has it (drawing), and the window
    // order that goes with it.
    void SelectPinPicture();
    void ApplyWindowOrder();
    // Records the page shown and saves every setting; a failure is reported.
    bool SaveSettings();
    void DrawSlot(int column, int row, bool& stripChanged);
    void DrawSlotIcon(int slot, bool missing, bool answered, bool& stripChanged);
    bool DrawsAsMissing(const ShellData& record) const;
    void DrawAllCellsRaised();
    void RedrawCell(int column, int row);
    // The existence check's answers: icons redrawn, a launch waiting for its
    // answer finished (frm_main_drawing.cpp, frm_main_pointer.cpp).
    void TakeExistenceAnswers();
    void FinishLaunch(bool targetExists);
    void UpdatePageMenu();
    void FreeDrawingResources();

    COLORREF ButtonFaceColour() {
        return GU.GetSysColor(clsGraphicUtility::SystemColourFlag | COLOR_BTNFACE);
    }
    int GridWidth() const { return geometry_.GridWidth(); }
    int GridHeight() const { return geometry_.GridHeight(); }

    clsLauncher& launcher_;
    SettingsRecord& Settings; // launcher_.Settings
    clsHotKey hotKey_;
    ModalStack modals_;            // the settings dialog and the version box while open
    clsCommonDialog fileDialog_;   // the file picker, which keeps its last folder
    bool directEntry_ = false;     // the property dialog registers a typed path
    bool stripCellsTaken_ = false; // the last draw put icons into the page's strip

    bool unloading_ = false;
    UINT taskbarCreatedMessage_ = 0;
    int dpi_ = 96; // what the window is laid out and drawn for
    MainWindowGeometry geometry_;
    UINT showRequestMessage_ = 0;
    LRESULT AnswerShowRequest();
    bool ResizeEnabled = false;

    frmProperty PropertyForm; // loaded while a button is edited or typed in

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
    ScopedFont CaptionFont; // freed at unload
    ScopedFont TitleFont;
    HWND pinTooltip_ = nullptr;
    HWND gridTooltip_ = nullptr;
    std::unique_ptr<clsGridDropTarget> dropTarget_; // registered once a drag can reach it
    struct DroppedFile {
        SlotRef Target;
        std::wstring Path;
    };
    std::deque<DroppedFile> droppedFiles_; // dropped, registered at DroppedFileMessage
    static constexpr UINT DroppedFileMessage = WM_APP + 4;
    void RegisterDroppedFiles();
    static constexpr UINT_PTR AfterFirstPaintTimer = 1;
    void AfterFirstPaint();
    void AcceptDropsIfADragCanCome(bool dragMayBeUnderWay = false);
    void AcceptDrops();

    // The existence check of the buttons' targets runs away from this thread;
    // what it learns arrives as ExistenceAnswersMessage.
    static constexpr UINT ExistenceAnswersMessage = WM_APP + 2;
    std::unique_ptr<clsExistenceCheck> existence_;
    IconCache::Strip strip_; // the shown page's strip, for icons drawn later
    enum class DrawnIcon { None, Icon, Missing };
    std::vector<DrawnIcon> drawnIcons_;                   // by slot: what its icon place shows
    std::deque<clsExistenceCheck::Answer> answersToDraw_; // taken, not yet drawn
    // A button clicked whose target is being tested; it runs, or the user is
    // told it is missing, when the answer comes.
    std::optional<PendingLaunch> pendingLaunch_;
};
