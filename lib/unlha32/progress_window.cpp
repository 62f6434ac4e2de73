/*
 * Shows a small window with the current file name while a command runs on the same thread. There
 * is no message loop of its own: the constructor and each OnFile call drain the thread's queue, so
 * painting and the close button are served just at those moments. Closing sets cancelled_, which
 * OnFile then reports to the running command by returning false.
 */
#include "progress_window.h"

namespace unlha {
namespace {

constexpr wchar_t kClassName[] = L"UnLHA32Progress";
constexpr int kWidth = 420;
constexpr int kHeight = 90;

// Finds the module holding this code from the address of a function in it, which in a DLL differs
// from the host program's instance. The reference count is left alone, so nothing needs freeing.
HINSTANCE ModuleInstance() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ModuleInstance), &module);
    return module;
}

} // namespace

ProgressWindow::ProgressWindow(HWND owner, int placement) {
    const HINSTANCE instance = ModuleInstance();
    WNDCLASSW wc{};
    wc.lpfnWndProc = &ProgressWindow::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_WAIT);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc); // fails harmlessly when already registered

    // The screen is the area to centre in unless a live owner window replaces it.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner && IsWindow(owner)) {
        GetWindowRect(owner, &area);
    }
    int x = 0;
    int y = 0;
    // An owner spanning 100 to 900 gives x = 100 + (800 - 420) / 2 = 290. Other placements keep
    // the top left corner of the screen.
    if (placement == 0) {
        x = area.left + (area.right - area.left - kWidth) / 2;
        y = area.top + (area.bottom - area.top - kHeight) / 2;
    }
    // Without a window the command still runs; progress is a courtesy.
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"UnLHA32",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, x, y, kWidth,
                              kHeight, owner, nullptr, instance, this);
    // The label is a child window, so destroying window_ removes it too.
    if (window_) {
        label_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, 12,
                                 16, kWidth - 30, 20, window_, nullptr, instance, nullptr);
        PumpMessages();
    }
}

ProgressWindow::~ProgressWindow() {
    if (window_) {
        DestroyWindow(window_);
    }
}

bool ProgressWindow::OnFile(const std::string& ansiName) {
    if (label_) {
        SetWindowTextA(label_, ansiName.c_str());
    }
    PumpMessages();
    // Stays false once the window was closed, since cancelled_ is not reset.
    return !cancelled_;
}

void ProgressWindow::PumpMessages() {
    MSG msg;
    // The null window handle takes messages for every window of this thread, so the host's own
    // windows keep responding and may call back into the DLL.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

LRESULT CALLBACK ProgressWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The this pointer given to CreateWindowExW arrives here and is kept with the window. Messages
    // sent earlier find no pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->OnMessage(hwnd, message, wParam, lParam)
                : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT ProgressWindow::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // DefWindowProcW would destroy the window on WM_CLOSE and leave window_ stale for the
        // destructor.
        cancelled_ = true; // the command stops at the next file and the owner destroys us
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace unlha
