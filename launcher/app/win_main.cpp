// The launcher's entry point: the one launcher object, its files beside the
// program, and the main window working on it.

#include "frm_main.h"
#include "launcher_state.h"
#include "program_folder.h"
#include "ui_thread_ole.h"

#include <windows.h>

namespace {

int RunLauncher() {
    clsLauncher launcher(ProgramFolder());
    launcher.RestoreLostFiles();
    launcher.LoadSettings();
    frmMain form(launcher);
    form.Load(launcher.Settings.HideRun != 1);
    return form.RunMessageLoop();
}

} // namespace

// Neither OLE nor the common controls are started here: the first paint does
// without them (UiThreadOle, frmMain::PrepareForInput).
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int exitCode = RunLauncher();
    UiThreadOle::End();
    return exitCode;
}
