#pragma once
// Real OLE drag and drop from the test driver onto a window of another
// process: the driver's own small window is pressed, DoDragDrop runs in this
// thread while another thread moves the pointer to the target and releases.

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// What the target answered: the effect DoDragDrop reports (DROPEFFECT_NONE
// when the drop was refused) and whether the drop happened at all.
struct DragResult {
    HRESULT result = E_FAIL;
    DWORD effect = DROPEFFECT_NONE;
    bool dropped() const { return result == DRAGDROP_S_DROP && effect != DROPEFFECT_NONE; }
};

// Drags a file list (CF_HDROP) and releases it at `screenTarget`.
DragResult DragFilesOnto(POINT screenTarget, const std::vector<std::wstring>& paths);
// Drags plain text (CF_TEXT) and releases it at `screenTarget`.
DragResult DragTextOnto(POINT screenTarget, const std::string& text);

} // namespace e2e
