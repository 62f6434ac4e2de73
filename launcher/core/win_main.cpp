// The launcher's entry point.

#include "main_module.h"

#include <windows.h>
#include <ole2.h>
#include <commctrl.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Drag and drop, the shell's pickers and its icon routines need OLE on the
    // user-interface thread.
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    int exitCode = mdlMain::Main();
    OleUninitialize();
    return exitCode;
}
