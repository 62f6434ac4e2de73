#pragma once
// The restore list: the snapshots of the launcher's INI files with their
// date, time, page count and button count, the newest first. A damaged one
// is shown greyed and cannot be chosen. Modal over the settings dialog; it
// asks before it gives the chosen snapshot back, and restores nothing itself.
// The rules it applies are in restore_rules.h.

#include "graphic_utility.h"
#include "modal_window.h"
#include "restore_rules.h"
#include "scoped_handle.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

class frmRestore : public ModalWindow {
public:
    frmRestore() = default;

    // Shows the list over `owner` and returns once it has closed: the name
    // of the snapshot chosen and confirmed, or nothing.
    std::optional<std::wstring> Show(HWND owner, const std::vector<SnapshotListing>& snapshots,
                                     ModalStack* modals);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CreateControls();
    void OnDpiChanged(LPARAM suggestedRect);
    // A row's height in the list's font.
    int ItemHeight() const;
    void MeasureItem(MEASUREITEMSTRUCT& item);
    void DrawItem(const DRAWITEMSTRUCT& item);
    int Selected() const;
    void UpdateCommand1();
    void Command1Click();

    std::vector<RestoreRules::Row> rows_;
    std::optional<std::wstring> chosen_;
    HWND list_ = nullptr;
    HWND command1_ = nullptr;
    ScopedFont font_;
    clsGraphicUtility GU;
};
