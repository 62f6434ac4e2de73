#pragma once
// Plain text on the system clipboard, in the ANSI code page.

#include <windows.h>

#include <optional>
#include <string>

// The clipboard's text, or the empty string when it holds none; nothing when
// another program keeps the clipboard open longer than a moment.
std::optional<std::wstring> ReadClipboardText();
// Empties the clipboard and puts the text there. False when the clipboard
// could not be opened (nothing changed then) or did not take the text.
bool WriteClipboardText(HWND owner, const std::wstring& text);
