#pragma once
#include <windows.h>

#include <string>

#include "commands.h"

namespace unlha {

// A small window naming the file being worked on; closing it cancels the command.
class ProgressWindow : public ProgressListener {
public:
    ProgressWindow(HWND owner, int placement);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    bool OnFile(const std::string& ansiName) override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PumpMessages();

    HWND window_ = nullptr;
    HWND label_ = nullptr;
    bool cancelled_ = false;
};

} // namespace unlha
