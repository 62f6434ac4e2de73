#pragma once
// Letter case of the plain ASCII letters only, for keywords and schemes that
// must not follow the system's case rules for other characters. Portable.

#include <string>
#include <string_view>

std::wstring UpperAscii(std::wstring_view text);
