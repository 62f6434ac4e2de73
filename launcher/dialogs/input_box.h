#pragma once
// A modal box asking for one line of text: a title, a prompt of one or more
// lines, one edit field that starts filled and selected, OK and Cancel.

#include <windows.h>

#include <string>

class clsInputBox {
public:
    // The text in the field when OK was pressed; the empty string for Cancel
    // (or the close box, or Esc) and for an emptied field.
    static std::wstring Show(HWND owner, const std::wstring& prompt, const std::wstring& title,
                             const std::wstring& initialText);

    static constexpr WORD PromptId = 100;
    static constexpr WORD TextId = 101;

private:
    clsInputBox(const std::wstring& prompt, const std::wstring& title,
                const std::wstring& initialText)
        : prompt_(prompt), title_(title), text_(initialText) {}

    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam);
    void OnInit(HWND dialog);
    void OnCommand(HWND dialog, WORD command);

    std::wstring prompt_;
    std::wstring title_;
    std::wstring text_;
    std::wstring result_;
};
