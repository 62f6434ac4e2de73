#pragma once
// Conversions between the wide strings used inside the programs and the bytes
// of the system's ANSI code page (932 on the systems the interface is written
// for), used only where a file format or a buffer is defined in bytes.

#include <string>
#include <string_view>

std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view bytes);

// Text before the first NUL of a buffer that a platform routine filled.
std::wstring FromAnsiBuffer(const char* buffer, size_t capacity);

// Number of bytes the text takes in the ANSI code page.
size_t AnsiByteLength(std::wstring_view text);

// The characters of the text that do not come back unchanged from the ANSI
// code page (é, 한 in code page 932), each once, in the order they first
// appear; a surrogate pair counts as one character. Empty when the whole text
// survives the round trip.
std::wstring CharactersOutsideAnsi(std::wstring_view text);
