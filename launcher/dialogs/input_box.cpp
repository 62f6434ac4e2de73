/*
 * Builds a dialog template in memory and runs it as a modal box. Show keeps the object on its
 * stack and hands its address to the dialog; DialogProc stores that address in the window and
 * passes each message on to OnMessage. OnCommand fills result_ before it ends the dialog, and Show
 * returns it afterwards.
 */
#include "input_box.h"

#include "dialog_template.h"

namespace {

DialogTemplate BuildTemplate(const std::wstring& title) {
    DialogTemplate layout(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, title,
                          240, 86, L"ＭＳ Ｐゴシック", 9);
    layout.AddControl(L"STATIC", clsInputBox::PromptId, SS_LEFT | SS_NOPREFIX, 7, 7, 170, 50);
    layout.AddControl(L"BUTTON", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 183, 7, 50, 14, L"OK");
    layout.AddControl(L"BUTTON", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 183, 25, 50, 14,
                      L"キャンセル");
    layout.AddControl(L"EDIT", clsInputBox::TextId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 64,
                      226, 14);
    return layout;
}

std::wstring ControlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // One character more for the closing NUL that GetWindowTextW writes; the resize then cuts the
    // string to the count really copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

std::wstring clsInputBox::Show(HWND owner, const std::wstring& prompt, const std::wstring& title,
                               const std::wstring& initialText) {
    clsInputBox box(prompt, title, initialText);
    DialogTemplate layout = BuildTemplate(title);
    // Returns only once the box is closed, so box and layout outlive it. If no dialog can be
    // created, result_ is still empty, as after Cancel.
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.Get(), owner, DialogProc,
                            reinterpret_cast<LPARAM>(&box));
    return box.result_;
}

INT_PTR CALLBACK clsInputBox::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    // Messages sent before WM_INITDIALOG find no pointer yet and get the default handling.
    auto* self = reinterpret_cast<clsInputBox*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self ? self->OnMessage(dialog, message, wParam) : FALSE;
}

INT_PTR clsInputBox::OnMessage(HWND dialog, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit(dialog);
        return FALSE; // the focus is set already
    case WM_COMMAND:
        OnCommand(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

void clsInputBox::OnInit(HWND dialog) {
    SetDlgItemTextW(dialog, PromptId, prompt_.c_str());
    SetDlgItemTextW(dialog, TextId, text_.c_str());
    HWND field = GetDlgItem(dialog, TextId);
    SendMessageW(field, EM_SETSEL, 0, -1);
    SetFocus(field);
}

void clsInputBox::OnCommand(HWND dialog, WORD command) {
    if (command == IDOK) {
        result_ = ControlText(dialog, TextId);
        EndDialog(dialog, IDOK);
    } else if (command == IDCANCEL) {
        result_.clear();
        EndDialog(dialog, IDCANCEL);
    }
}
