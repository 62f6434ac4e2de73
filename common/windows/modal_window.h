#pragma once
// A top-level window shown modally over its owner: the owner is disabled while
// it is open, the window runs its own message loop (with dialog keys: Tab,
// Enter, Esc) until EndModal, and the owner is enabled again before the window
// goes, so that the owner becomes active again.

#include "window_base.h"

#include <windows.h>

#include <vector>

class ModalWindow;

// The modal windows open over one owner, the one on top last. Each window
// given the stack joins it while its loop runs, so the owner can tell which
// is open and close them all (before the program ends) without knowing
// their classes.
class ModalStack {
public:
    // The window on top, null when none is open.
    HWND Top() const;
    // The open window of this window class, null when there is none.
    HWND Find(const wchar_t* className) const;
    // Asks each open window, the top one first, to close as its user would
    // dismiss it (CloseFromOutside); they close as their handlers return.
    void CloseAll();

private:
    friend class ModalWindow;
    std::vector<ModalWindow*> windows_;
};

class ModalWindow : public WindowBase {
public:
    // The window closes once the handler that called EndModal has returned.
    void EndModal(int result);
    bool IsModalOpen() const { return running_ && !ended_; }
    // Closes the window as dismissing it would, for the owner that must end
    // (ModalStack::CloseAll). By default Cancel.
    virtual void CloseFromOutside();

protected:
    enum class Placement {
        CentredOnOwner,
        AsCreated, // where CreateBound put it, for instance where the system places new windows
    };

    // Shows the created window and runs until EndModal, until the window is
    // destroyed from outside (its owner went), or until the program is asked
    // to quit (the quit request is passed on). Returns the result given to
    // EndModal, or 0. While it runs the window is on `stack`, when one is given.
    int RunModal(HWND owner, ModalStack* stack = nullptr,
                 Placement placement = Placement::CentredOnOwner);

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CentreOnOwner(HWND owner);

    bool running_ = false;
    bool ended_ = false;
    int result_ = 0;
    HWND focus_ = nullptr; // the control that had the focus when the window was deactivated
};
