#pragma once
// Typing text as a keyboard with an input method would: each character sent
// through SendInput as a Unicode key (WM_CHAR in the program).

#include <string>

namespace e2e {

void TypeText(const std::wstring& text);

} // namespace e2e
