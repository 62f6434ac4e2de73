#pragma once
// Plain text on the system clipboard, in the ANSI code page.

#include <windows.h>

#include <string>

// The clipboard's text, or the empty string when it holds none.
std::wstring ReadClipboardText();
// Empties the clipboard and puts the text there.
bool WriteClipboardText(HWND owner, const std::wstring& text);
