/*
 * Copies text between wide strings and the clipboard's ANSI text format. Both directions open the
 * clipboard with the same limited retry and close it again before they return.
 */
#include "clipboard_text.h"

#include "ansi_text.h"

#include <cstring>

namespace {

// Another program may hold the clipboard for a moment.
bool OpenClipboardPatiently(HWND owner) {
    // Ten tries with a 20 ms pause after each failure hold the calling thread for about 200 ms at
    // most before giving up.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(owner))
            return true;
        Sleep(20);
    }
    return false;
}

} // namespace

std::optional<std::wstring> ReadClipboardText() {
    if (!IsClipboardFormatAvailable(CF_TEXT))
        return std::wstring();
    if (!OpenClipboardPatiently(nullptr))
        return std::nullopt;
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = FromAnsiBuffer(bytes, GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool WriteClipboardText(HWND owner, const std::wstring& text) {
    std::string bytes = ToAnsi(text);
    if (!OpenClipboardPatiently(owner))
        return false;
    EmptyClipboard();
    bool stored = false;
    // One byte more than the text, for the terminating zero.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1)) {
        if (char* target = static_cast<char*>(GlobalLock(memory))) {
            std::memcpy(target, bytes.c_str(), bytes.size() + 1);
            GlobalUnlock(memory);
            stored = SetClipboardData(CF_TEXT, memory) != nullptr;
        }
        // Once SetClipboardData succeeds the system owns the block, so it is freed here only when
        // it was not handed over.
        if (!stored)
            GlobalFree(memory);
    }
    CloseClipboard();
    return stored;
}
