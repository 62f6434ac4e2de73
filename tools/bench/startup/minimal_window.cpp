// The start-up benchmark's baseline: the least a Win32 program does to show a
// window. It creates one window of the size given on its command line,
// paints it in the button face colour with one line of text, and waits to be
// closed. Given a hot key (RegisterHotKey's modifiers and key), the key hides
// and shows the window, as the launcher's hot key does.
// Usage: kobachi_minimal_window WIDTH HEIGHT [MODIFIERS KEY]

#include <windows.h>

#include <cstdio>

namespace {

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 4, 4, L"Kobachi", 7);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_HOTKEY:
        ShowWindow(window, IsWindowVisible(window) ? SW_HIDE : SW_SHOW);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    int width = 300;
    int height = 250;
    unsigned modifiers = 0;
    unsigned key = 0;
    std::sscanf(commandLine, "%d %d %u %u", &width, &height, &modifiers, &key);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"KobachiMinimal";
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowExW(0, L"KobachiMinimal", L"Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, width, height, nullptr, nullptr, instance, nullptr);
    if (key)
        RegisterHotKey(window, 1, modifiers, key);
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
