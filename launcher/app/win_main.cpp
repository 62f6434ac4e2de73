// The launcher's entry point: one launcher per install folder, the one
// launcher object, its files beside the program, and the main window working
// on it.

#include "frm_main.h"
#include "instance_lock.h"
#include "launcher_state.h"
#include "program_folder.h"
#include "show_request.h"
#include "ui_thread_ole.h"

#include <windows.h>

namespace {

// A start that finds the folder's launcher running shows that one's window
// and ends. One that finds it ending (a start by the updater, or right after
// a quit) waits for it and then runs; so does one that finds it still
// starting, for a while, in case it ends.
bool BecomeTheFoldersLauncher(clsInstanceLock& lock, const std::wstring& folderKey) {
    if (lock.TryTake(0))
        return true;
    ULONGLONG patience = 10 * 1000;
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < patience) {
        switch (ShowRequest::Ask(folderKey)) {
        case ShowRequest::Shown:
            return false;
        case ShowRequest::Ending:
            patience = 2 * 60 * 1000; // its last save may wait on a box the user answers
            break;
        default:
            break;
        }
        if (lock.TryTake(250))
            return true;
    }
    return false;
}

int RunLauncher(const std::wstring& folder, const std::wstring& folderKey) {
    clsLauncher launcher(folder);
    launcher.RestoreLostFiles();
    launcher.LoadSettings();
    frmMain form(launcher);
    form.AnswerShowRequests(ShowRequest::Message(folderKey));
    form.Load(launcher.Settings.HideRun != 1);
    return form.RunMessageLoop();
}

} // namespace

// Neither OLE nor the common controls are started here: the first paint does
// without them (UiThreadOle, frmMain::PrepareForInput).
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::wstring folder = ProgramFolder();
    const std::wstring folderKey = InstanceKey(folder);
    clsInstanceLock lock(folderKey); // held until the launcher has saved and gone
    if (!BecomeTheFoldersLauncher(lock, folderKey))
        return 0;
    int exitCode = RunLauncher(folder, folderKey);
    UiThreadOle::End();
    return exitCode;
}
