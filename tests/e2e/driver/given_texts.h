#pragma once
// The texts that the windows of a program's thread are given (SetWindowText),
// from the moment the recorder is made, read through the probe (texts.h):
// what a window shows only for a moment can be checked afterwards.

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

class GivenTexts {
public:
    // Records from now on in the thread of `programWindow`.
    explicit GivenTexts(HWND programWindow);
    ~GivenTexts();
    GivenTexts(const GivenTexts&) = delete;
    GivenTexts& operator=(const GivenTexts&) = delete;

    bool IsRecording() const { return hook_ != nullptr; }
    // The texts `window` was given so far, in order. The program is asked:
    // its thread must be taking messages.
    std::vector<std::wstring> Of(HWND window) const;

private:
    HWND programWindow_;
    HHOOK hook_;
};

} // namespace e2e
