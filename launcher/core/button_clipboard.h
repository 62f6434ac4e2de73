#pragma once
// The clipboard text of a copied button: eleven lines, each ended by CR LF,
// the first of them "Format=KobachiShellData". Portable.

#include "shell_data_keys.h"

#include <string>

std::wstring ButtonClipboardText(const ShellData& record, const std::wstring& versionText);

// Whether clipboard text is a copied button: its first line is exactly the
// format line.
bool IsButtonClipboardText(const std::wstring& text);

// The record a copied button's text describes. Lines that are missing, and
// values that cannot be read, take the defaults of an empty slot.
ShellData ParseButtonClipboardText(const std::wstring& text);
