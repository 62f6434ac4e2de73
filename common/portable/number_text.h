#pragma once
// Reading and writing the numbers that the INI files hold as decimal text.
// Portable: no Windows headers.

#include <optional>
#include <string>
#include <string_view>

// A whole number in decimal text; a fractional value rounds to the nearest
// integer with halves going to the even neighbour. Surrounding blanks are
// allowed; anything else that is not a number, or a value outside the 32-bit
// range, gives nothing.
std::optional<int> ParseWholeNumber(std::wstring_view text);
int ParseWholeNumber(std::wstring_view text, int fallback);

std::optional<float> ParseSingle(std::wstring_view text);
float ParseSingle(std::wstring_view text, float fallback);

// Shortest decimal text that reads back as the same single-precision value
// (10 gives "10", 2.5 gives "2.5").
std::wstring FormatSingle(float value);

// The two-digit form used in key, section and file names: the last two
// characters of "00" followed by the decimal digits (3 gives "03", 123 gives "23").
std::wstring TwoDigit(int number);
