// The launcher's entry point.

#include "main_module.h"

#include <windows.h>
#include <ole2.h>

// The common controls are made ready on the first input (frmMain::RunMessageLoop),
// not here: the first paint does without them.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Drag and drop, the shell's pickers and its icon routines need OLE on the
    // user-interface thread.
    OleInitialize(nullptr);
    int exitCode = mdlMain::Main();
    OleUninitialize();
    return exitCode;
}
