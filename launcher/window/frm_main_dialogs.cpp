// frmMain: the settings dialog and the version box, both modal over the main
// window. Only one of each is open at a time.

#include "frm_main.h"

#include "setting.h"
#include "version.h"

void frmMain::SettingsShow() {
    if (frmSetting* open = frmSetting::OpenInstance()) {
        SetForegroundWindow(open->Handle());
        return;
    }
    frmSetting dialog;
    dialog.Show(Handle(), [this](HWND owner) { VersionShow(owner); });
    if (unloading_)
        return;
    // The pin as the dialog left it, then the frame adjustment.
    DrawMainDc();
    RebuildLayout();
}

void frmMain::VersionShow(HWND owner) {
    if (frmVersion* open = frmVersion::OpenInstance()) {
        SetForegroundWindow(open->Handle());
        return;
    }
    frmVersion box;
    box.Show(owner ? owner : Handle(), [this] { CheckUpdate(); });
}

HWND frmMain::OpenModalWindow() const {
    if (frmVersion* box = frmVersion::OpenInstance())
        return box->Handle();
    if (frmSetting* dialog = frmSetting::OpenInstance())
        return dialog->Handle();
    return nullptr;
}
