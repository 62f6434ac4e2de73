// frmMain: the keyboard selection of the grid. A focus rectangle on one cell
// (DrawCellRaised draws it), moved by the keys; Enter runs the selected
// button as a click would, Ctrl+Enter as administrator, and Shift+F10 or the
// menu key open the button menu for it. During a search it moves among the
// results, and the first result is selected.

#include "frm_main.h"

int frmMain::SelectableCells() const {
    if (ShowsResults())
        return static_cast<int>(search_->Shown.size());
    return Settings.ButtonX * Settings.ButtonY;
}

void frmMain::MoveKeyboardSelection(SelectionKey key) {
    const std::optional<int> before = keyboardCell_;
    keyboardCell_ = MoveSelection(keyboardCell_, key, Settings.ButtonX, SelectableCells());
    if (keyboardCell_ == before)
        return;
    const int cells = Settings.ButtonX * Settings.ButtonY;
    for (std::optional<int> cell : {before, keyboardCell_})
        if (cell && *cell < cells)
            DrawCellRaised(*cell % Settings.ButtonX, *cell / Settings.ButtonX);
    ShowGrid();
}

void frmMain::RunKeyboardSelection(bool asAdministrator) {
    if (!keyboardCell_ || *keyboardCell_ >= SelectableCells())
        return;
    RunButton(ShellDataList[static_cast<size_t>(*keyboardCell_)], asAdministrator);
}

// The menu opens at the selected cell, whatever lies under the pointer.
void frmMain::ShowKeyboardSelectionMenu() {
    if (!keyboardCell_ || *keyboardCell_ >= SelectableCells())
        return;
    SelectedSlot = *keyboardCell_;
    if (!SelectedPlace())
        return;
    POINT at = {geometry_.CellLeft(SelectedSlot % Settings.ButtonX) + geometry_.Cell / 2,
                geometry_.CellTop(SelectedSlot / Settings.ButtonX) + geometry_.Cell / 2};
    ClientToScreen(Pic1.Handle(), &at);
    ShowButtonMenu(at);
}
