#pragma once
// A top-level window shown modally over its owner: the owner is disabled while
// it is open, the window runs its own message loop (with dialog keys: Tab,
// Enter, Esc) until EndModal, and the owner is enabled again before the window
// goes, so that the owner becomes active again.

#include "window_base.h"

#include <windows.h>

class ModalWindow : public WindowBase {
public:
    // The window closes once the handler that called EndModal has returned.
    void EndModal(int result);
    bool IsModalOpen() const { return running_ && !ended_; }

protected:
    enum class Placement {
        CentredOnOwner,
        AsCreated, // where CreateBound put it, for instance where the system places new windows
    };

    // Shows the created window and runs until EndModal, until the window is
    // destroyed from outside (its owner went), or until the program is asked
    // to quit (the quit request is passed on). Returns the result given to
    // EndModal, or 0.
    int RunModal(HWND owner, Placement placement = Placement::CentredOnOwner);

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CentreOnOwner(HWND owner);

    bool running_ = false;
    bool ended_ = false;
    int result_ = 0;
    HWND focus_ = nullptr; // the control that had the focus when the window was deactivated
};
