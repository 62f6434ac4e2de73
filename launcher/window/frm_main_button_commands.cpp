// frmMain: the commands that put buttons into slots and take them out:
// registering a path, the button clipboard and deletion. Each writes the slot
// to the button store, keeps the icon cache in step, then reloads and redraws.
// While a search shows its results, the slot is that of the result chosen, on
// whichever page it lives, and the results are shown again afterwards.

#include "frm_main.h"

#include "ansi_text.h"
#include "button_clipboard.h"
#include "clipboard_text.h"
#include "common_dialog.h"
#include "drive_root.h"
#include "folder_select_dialog.h"
#include "icon_cache.h"
#include "icon_text.h"
#include "save_failure.h"
#include "storable_path.h"
#include "target_path_rules.h"
#include "unstorable_text.h"
#include "version_text.h"

#include <cwctype>

namespace {

const wchar_t* DriveTypeText(UINT driveType) {
    switch (driveType) {
    case DRIVE_REMOVABLE:
        return L"リムーバブル ディスク";
    case DRIVE_FIXED:
        return L"ローカル ディスク";
    case DRIVE_REMOTE:
        return L"ネットワーク ドライブ";
    case DRIVE_CDROM:
        return L"CD-ROM";
    case DRIVE_RAMDISK:
        return L"RAM ディスク";
    default:
        return L"ドライブ";
    }
}

std::wstring VolumeLabel(const std::wstring& root) {
    char label[256] = {};
    char fileSystem[32] = {};
    if (!GetVolumeInformationA(ToAnsi(root).c_str(), label, sizeof label, nullptr, nullptr, nullptr,
                               fileSystem, sizeof fileSystem))
        return {};
    return FromAnsiBuffer(label, sizeof label);
}

void DescribeDrive(ShellData& record, const std::wstring& path) {
    std::wstring root = CompleteDriveRoot(path);
    std::wstring letter(1, static_cast<wchar_t>(std::towupper(root.front())));
    std::wstring label = VolumeLabel(root);
    record.FolderPath = root;
    record.Name = label.empty() ? letter + L"ドライブ" : label;
    record.ToolTip =
        std::wstring(DriveTypeText(GetDriveTypeA(ToAnsi(root).c_str()))) + L"(" + letter + L":)";
}

} // namespace

IconCache::GridSpot frmMain::SlotSpot(int slot) const {
    int column = slot % Settings.ButtonX;
    int row = slot / Settings.ButtonX;
    return {GridImage.hDC, geometry_.CellLeft(column) + geometry_.IconLeft,
            geometry_.CellTop(row) + geometry_.IconTop, geometry_.IconSize, geometry_.Cell};
}

IconCache::GridSpot frmMain::SelectedSlotSpot() const {
    return SlotSpot(SelectedSlot);
}

// A record that could not be saved is not there: the icon cache is left alone,
// and the reload shows the slot as the file has it. The caller tells the user.
bool frmMain::StoreInSlot(SlotRef target, const ShellData& record) {
    return WriteShellData(launcher_.ShellDataIni, ShellDataSection(target.PageId, target.Slot),
                          record);
}

void frmMain::UpdateSelectedCell(const ShellData& record) {
    if (std::optional<ButtonPlace> place = SelectedPlace())
        IconCache::UpdateCell(place->PageId, place->Slot, Settings.ButtonX * Settings.ButtonY,
                              SelectedSlotSpot(), launcher_.Targets.ResolveIconText(record.Icon),
                              GetIcon, GU);
}

void frmMain::ClearSelectedCell() {
    if (std::optional<ButtonPlace> place = SelectedPlace())
        IconCache::ClearCell(place->PageId, place->Slot, Settings.ButtonX * Settings.ButtonY,
                             SelectedSlotSpot(), GU);
}

bool frmMain::StoreInSelectedSlot(const ShellData& record) {
    SlotRef target = SelectedSlotRef();
    return target.Slot >= 0 && StoreInSlot(target, record);
}

void frmMain::ReportButtonSaveFailure() {
    ReportSaveFailure(Handle(), launcher_.ShellDataIni, L"ボタンの変更");
}

// A path typed in one of the stored forms (".\x", "%NAME%\x", "\x") is
// kept in that form, its working folder too; a dropped or picked path on the
// launcher's drive is stored without the drive letter when the launcher
// registers portably.
bool frmMain::AddShellData(const std::wstring& path) {
    return AddShellData(SelectedSlotRef(), path);
}

bool frmMain::AddShellData(SlotRef target, const std::wstring& path) {
    const int slots = Settings.ButtonX * Settings.ButtonY;
    if (path.empty() || target.Slot < 0 || target.Slot >= slots)
        return false;
    const clsTargetPaths& targets = launcher_.Targets;
    ShellData record = EmptyShellData;
    record.FileName = path;
    record.Icon = MakeIconText(path, 0);
    if (IsDrivePath(path)) {
        DescribeDrive(record, path);
    } else {
        std::wstring resolved = targets.Resolve(path);
        bool typedForm = resolved != path;
        std::wstring typedFolder = typedForm ? StoredFolderPart(path) : std::wstring();
        record.FolderPath =
            typedFolder.empty() ? launcher_.Path.GetPathName(resolved) : typedFolder;
        // A file stored by its short name is named after its long one, as
        // far as the code page can show it (résumé.pdf gives resume).
        record.Name = FromAnsi(ToAnsi(launcher_.Path.GetJustFileName(NamingPath(resolved))));
        record.ToolTip = record.Name;
        if (Settings.UsePortablePath == 1 && !typedForm) {
            record.FileName = targets.PortableForm(path);
            record.FolderPath = targets.PortableForm(record.FolderPath);
            record.Icon = MakeIconText(record.FileName, 0);
        }
    }
    record.Existence = true;
    record.Parameter.clear();
    record.Verb = L"open";
    record.WindowSize = 1;
    bool stored = StoreInSlot(target, record);
    if (stored)
        IconCache::UpdateCell(target.PageId, target.Slot, slots, SlotSpot(target.Slot),
                              launcher_.Targets.ResolveIconText(record.Icon), GetIcon, GU);
    ShowStoreChange();
    return stored;
}

// A path that the button store cannot hold as it is goes in by its short
// name; without one it is refused rather than stored altered.
void frmMain::RegisterPath(SlotRef target, const std::wstring& path) {
    if (path.empty() || target.Slot < 0)
        return;
    std::optional<std::wstring> storable = StorablePath(path);
    if (!storable) {
        ReportUnstorablePath(path);
        return;
    }
    if (!AddShellData(target, *storable))
        ReportButtonSaveFailure();
}

void frmMain::ReportUnstorablePath(const std::wstring& path) {
    MessageBoxW(Handle(), UnstorablePathMessage(path, CharactersOutsideAnsi(path)).c_str(),
                UnstorablePathTitle, MB_OK | MB_ICONWARNING);
}

// The pickers are modal to the main window, and what they return goes to the
// slot whose menu opened them.
void frmMain::menuFileNewClick() {
    SlotRef target = SelectedSlotRef();
    fileDialog_.Owner = Handle();
    RegisterPath(target, fileDialog_.ShowOpenOne());
}

void frmMain::menuFolderNewClick() {
    SlotRef target = SelectedSlotRef();
    RegisterPath(target, mdlFolderSelectDialog::ShowFolderSelectDialog(Handle(), L"", L"", 0));
}

void frmMain::menuStringNewClick() {
    directEntry_ = true;
    menuPropertyClick();
}

void frmMain::menuPropertyClick() {
    std::optional<ButtonPlace> place = SelectedPlace();
    if (!place)
        return;
    EnableWindow(Handle(), FALSE);
    PropertyTarget target;
    target.Owner = Handle();
    target.Store = &launcher_.ShellDataIni;
    target.Path = &launcher_.Path;
    target.Targets = &launcher_.Targets;
    target.PortablePaths = Settings.UsePortablePath == 1;
    target.Menus = &PopUpMenu;
    target.PageId = place->PageId;
    target.Slot = place->Slot;
    target.Slots = Settings.ButtonX * Settings.ButtonY;
    target.DirectEntry = directEntry_;
    target.Register = [this, slot = SelectedSlotRef()](const std::wstring& path) {
        return AddShellData(slot, path);
    };
    target.Unloaded = [this] {
        EnableWindow(Handle(), TRUE);
        ShowStoreChange();
        directEntry_ = false;
    };
    PropertyForm.Show(std::move(target));
}

bool frmMain::CopySelectedButton() {
    const ShellData& record = ShellDataList[static_cast<size_t>(SelectedSlot)];
    return WriteClipboardText(Handle(), ButtonClipboardText(record, GetVersionText()));
}

// Clipboard managers and remote-desktop clients hold the clipboard open for
// moments; a command that cannot reach it says so and changes nothing.
void frmMain::ReportClipboardBusy(const wchar_t* whatFailed) {
    std::wstring text = std::wstring(L"ほかのプログラムがクリップボードを使っているため、") +
                        whatFailed + L"少し待ってから、もう一度やり直してください。";
    MessageBoxW(Handle(), text.c_str(), L"Kobachi - クリップボードを開けません",
                MB_OK | MB_ICONWARNING);
}

void frmMain::menuCopyClick() {
    if (!CopySelectedButton())
        ReportClipboardBusy(L"ボタンをコピーできませんでした。\r\n");
}

// The slot is emptied only once its button is on the clipboard.
void frmMain::menuCutClick() {
    if (!CopySelectedButton()) {
        ReportClipboardBusy(L"ボタンを切り取れませんでした。\r\nボタンはそのまま残っています。");
        return;
    }
    menuDeleteClick();
}

void frmMain::menuPasteClick() {
    std::optional<std::wstring> text = ReadClipboardText();
    if (!text) {
        ReportClipboardBusy(L"ボタンを貼り付けられませんでした。\r\n");
        return;
    }
    if (!IsButtonClipboardText(*text))
        return; // the clipboard changed since the menu was opened
    ShellData record = ParseButtonClipboardText(*text);
    if (StoreInSelectedSlot(record))
        UpdateSelectedCell(record);
    else
        ReportButtonSaveFailure();
    ShowStoreChange();
}

void frmMain::menuDeleteClick() {
    if (StoreInSelectedSlot(EmptyShellData))
        ClearSelectedCell();
    else
        ReportButtonSaveFailure();
    ShowStoreChange();
}

void frmMain::DropFiles(POINT gridPoint, const std::wstring& firstPath) {
    if (gridPoint.x < 0 || gridPoint.y < 0)
        return;
    int column = CellOf(gridPoint.x);
    int row = CellOf(gridPoint.y);
    if (column >= Settings.ButtonX || row >= Settings.ButtonY)
        return;
    SelectedSlot = column + Settings.ButtonX * row;
    if (!SelectedPlace())
        return; // a cell of the results that holds none
    // Registered once the drop has returned: the program the file came from
    // waits for it, and must not wait for a box this may show.
    droppedFiles_.push_back({SelectedSlotRef(), firstPath});
    PostMessageW(Handle(), DroppedFileMessage, 0, 0);
}

void frmMain::RegisterDroppedFiles() {
    while (!droppedFiles_.empty()) {
        DroppedFile dropped = droppedFiles_.front();
        droppedFiles_.pop_front();
        RegisterPath(dropped.Target, dropped.Path);
    }
}
