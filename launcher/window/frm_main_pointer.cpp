// frmMain: the pointer on the grid. A left press draws the cell pressed; the
// release on the same cell runs the button; the right button opens the cell's
// menu. Moving over the background puts a pressed cell back.

#include "frm_main.h"

#include "ansi_text.h"
#include "button_clipboard.h"
#include "clipboard_text.h"

#include <shellapi.h>

#include <commctrl.h>

// Divisions that cut towards zero, so that a point a little left of or above
// the grid still falls in the first column or row.
int frmMain::CellOf(int coordinate) const {
    return coordinate / geometry_.Cell;
}

void frmMain::GridMouseDown(UINT button, int x, int y) {
    HoverCell = Cell{CellOf(x), CellOf(y)};
    if (button != clsPictureBox::LeftButton)
        return;
    PressCell = *HoverCell;
    DrawCellPressed(PressCell->Column, PressCell->Row);
    ShowGrid();
}

void frmMain::GridMouseMove(int x, int y) {
    Cell cell{CellOf(x), CellOf(y)};
    if (cell.Column < 0 || cell.Row < 0 || (HoverCell && *HoverCell == cell))
        return;
    cell.Column = std::min(cell.Column, Settings.ButtonX - 1);
    cell.Row = std::min(cell.Row, Settings.ButtonY - 1);
    SetGridTooltip(CellTooltip(cell.Column + cell.Row * Settings.ButtonX));
    HoverCell = cell;
    if (PressCell && *PressCell == cell)
        return;
    if (PressCell) {
        DrawCellRaised(PressCell->Column, PressCell->Row);
        ShowGrid();
    }
}

void frmMain::GridMouseUp(UINT button, int x, int y) {
    Cell cell{CellOf(x), CellOf(y)};
    if (x < 0 || y < 0 || cell.Column >= Settings.ButtonX || cell.Row >= Settings.ButtonY)
        return;
    int slot = cell.Column + cell.Row * Settings.ButtonX;
    if (button == clsPictureBox::LeftButton) {
        if (!PressCell || !(*PressCell == cell))
            return;
        DrawCellRaised(cell.Column, cell.Row);
        ShowGrid();
        RunButton(ShellDataList[static_cast<size_t>(slot)]);
    } else if (button == clsPictureBox::RightButton) {
        SelectedSlot = slot;
        if (!SelectedPlace())
            return; // a cell of the results that holds none
        POINT pointer = {};
        GetCursorPos(&pointer);
        ShowButtonMenu(pointer);
    }
}

// The target is tested afresh at every click, away from this thread: a
// button whose target is gone never starts, and one on a share that does not
// answer leaves the other buttons and pages usable while it waits. The path
// tested is the path started: resolved once, here.
void frmMain::RunButton(const ShellData& record, bool asAdministrator) {
    if (!record.Existence)
        return;
    pendingLaunch_ = PendingLaunch{record, TargetOf(record)};
    if (asAdministrator)
        pendingLaunch_->Record.Verb = L"runas";
    existence_->Ask(pendingLaunch_->Target);
}

void frmMain::FinishLaunch(bool targetExists) {
    PendingLaunch launch = *pendingLaunch_;
    pendingLaunch_.reset();
    if (!targetExists) {
        if (!OfferDriveRepair(launch))
            ReportMissingTarget(launch.Record);
        return;
    }
    Launch(launch);
}

void frmMain::ReportMissingTarget(const ShellData& record) {
    std::wstring text = L"\"" + record.FileName + L"\" が見つかりません";
    MessageBoxW(Handle(), text.c_str(), L"Kobachi - ファイルが見つかりません",
                MB_OK | MB_ICONWARNING);
}

// The shell is called with the ANSI texts of the resolved target and working
// folder; the verb and the parameters go as the button store holds them.
// Whether the shell could start the target is not looked at.
void frmMain::Launch(const PendingLaunch& launch) {
    const ShellData& record = launch.Record;
    ShellExecuteA(Handle(), ToAnsi(record.Verb).c_str(), ToAnsi(launch.Target).c_str(),
                  ToAnsi(record.Parameter).c_str(),
                  ToAnsi(launcher_.Targets.Resolve(record.FolderPath)).c_str(), record.WindowSize);
    ShowWindow(Handle(), SW_HIDE);
    // A search has done its work: the window comes back with the page.
    if (search_)
        CloseSearch();
}

std::wstring frmMain::TargetOf(const ShellData& record) const {
    return launcher_.Targets.Resolve(record.FileName);
}

void frmMain::ShowButtonMenu(POINT at) {
    HMENU menu = PopUpMenu.menuButtonMenu();
    bool occupied = ShellDataList[static_cast<size_t>(SelectedSlot)].Existence;
    EnableMenuItem(menu, CmdProperty, MF_BYCOMMAND | (occupied ? MF_ENABLED : MF_GRAYED));
    // A clipboard that another program holds at this moment offers nothing.
    bool pasteable = IsButtonClipboardText(ReadClipboardText().value_or(std::wstring()));
    EnableMenuItem(menu, CmdPaste, MF_BYCOMMAND | (pasteable ? MF_ENABLED : MF_GRAYED));
    RunMenuCommand(PopUpMenu.PopUp(HolderMenu::ButtonMenu, Handle(), at));
}

void frmMain::BackgroundMouseMove() {
    if (HoverCell) {
        DrawCellRaised(HoverCell->Column, HoverCell->Row);
        HoverCell.reset();
        ShowGrid();
    }
    if (PinHover) {
        DrawPinPlain();
        PinHover = false;
    }
}

void frmMain::SetGridTooltip(const std::wstring& text) {
    if (!gridTooltip_)
        return;
    TTTOOLINFOW tool = {sizeof tool};
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Pic1.Handle());
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(gridTooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // A tip on show whose text is gone (the results changed under the
    // pointer) goes, rather than stay as an empty box.
    if (text.empty())
        SendMessageW(gridTooltip_, TTM_POP, 0, 0);
}
