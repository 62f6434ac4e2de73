#pragma once
// The texts that the windows of a program's thread are given (SetWindowText),
// from the moment the recorder is made, read through the probe (texts.h):
// what a window shows only for a moment can be checked afterwards. Wine sees
// a hook set on a thread that already handles window messages only once that
// thread next takes messages from its queue: a program that works without
// taking any (the updater) is recorded from its start (a process started
// suspended, resumed once the recorder is made).

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

class GivenTexts {
public:
    // Records from now on in the thread `thread` of the program.
    explicit GivenTexts(DWORD thread);
    ~GivenTexts();
    GivenTexts(const GivenTexts&) = delete;
    GivenTexts& operator=(const GivenTexts&) = delete;

    bool IsRecording() const { return hook_ != nullptr; }
    // The texts `window` (of that thread) was given so far, in order. The
    // program is asked: its thread must be taking messages.
    std::vector<std::wstring> Of(HWND window) const;

private:
    HHOOK hook_;
};

} // namespace e2e
