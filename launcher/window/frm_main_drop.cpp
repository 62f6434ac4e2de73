// frmMain: when the grid starts taking dropped files. Registering it as an
// OLE drop target starts an RPC server for it (about 1 MB under Wine), which
// a launcher that is only called up and put away never needs. A drag begins
// in another window, which takes the activation from ours when it is pressed,
// or is already under way when the window comes up, so the grid registers
// the first time the window loses the activation, or is shown without it or
// while a mouse button is held; registered once, it stays so until the end.

#include "frm_main.h"

#include "ui_thread_ole.h"

namespace {
bool MouseButtonHeld() {
    for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
        if (GetAsyncKeyState(button) & 0x8000)
            return true;
    return false;
}
} // namespace

// A drag may be under way when the hot key calls the window up; a press on the
// tray icon holds a button too, but begins no drag.
void frmMain::AcceptDropsIfADragCanCome(bool dragMayBeUnderWay) {
    if (!dropTarget_ || dropTarget_->IsRegistered())
        return; // nothing left to look at
    if (IsShown() &&
        (GetForegroundWindow() != Handle() || (dragMayBeUnderWay && MouseButtonHeld())))
        AcceptDrops();
}

void frmMain::AcceptDrops() {
    if (!dropTarget_ || dropTarget_->IsRegistered() || unloading_)
        return;
    UiThreadOle::Ensure();
    dropTarget_->Register();
}
