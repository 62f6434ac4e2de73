// The launcher's entry point.

#include "launcher.h"
#include "ui_thread_ole.h"

#include <windows.h>

// Neither OLE nor the common controls are started here: the first paint does
// without them (UiThreadOle, frmMain::PrepareForInput).
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int exitCode = mdlMain::Main();
    UiThreadOle::End();
    return exitCode;
}
