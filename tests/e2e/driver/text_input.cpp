/*
 * Builds a key press and a release for each UTF-16 unit of the text and passes them to SendInput
 * in one call, which keeps other input from slipping in between.
 */
#include "text_input.h"

#include "desktop.h"

#include <windows.h>

#include <vector>

namespace e2e {

void TypeText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE the character travels in the scan code, and the virtual key
            // stays 0.
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

} // namespace e2e
