/*
 * Turns wide decimal text into integers or floats and back. The readers share one path: blanks are
 * trimmed, characters are checked and narrowed, std::from_chars parses a double, and the public
 * function converts it to its own type after a range check. The overloads with a fallback only
 * replace a missing result. std::from_chars and std::to_chars ignore the locale, so the decimal
 * separator is a dot on every system.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(wchar_t c) {
    // 0x3000 is the full-width space of East Asian text.
    return c == L' ' || c == L'\t' || c == 0x3000;
}

std::wstring_view TrimBlanks(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The decimal forms we accept are plain ASCII; anything else is not a number.
std::optional<std::string> NarrowDecimal(std::wstring_view text) {
    text = TrimBlanks(text);
    if (text.empty())
        return std::nullopt;
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text) {
        bool allowed = (c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'+' ||
                       c == L'e' || c == L'E';
        if (!allowed)
            return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    // std::from_chars accepts a leading minus but no plus. A lone "+" becomes empty text here and
    // then fails to parse.
    if (narrow.front() == '+')
        narrow.erase(0, 1);
    return narrow;
}

std::optional<double> ParseDouble(std::wstring_view text) {
    auto narrow = NarrowDecimal(text);
    if (!narrow)
        return std::nullopt;
    double value = 0;
    const char* first = narrow->data();
    const char* last = first + narrow->size();
    auto [end, error] = std::from_chars(first, last, value);
    // The end test refuses text that only starts as a number: "1.2.3" stops after 1.2.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> ParseWholeNumber(std::wstring_view text) {
    auto value = ParseDouble(text);
    if (!value)
        return std::nullopt;
    double rounded = std::nearbyint(*value); // the default rounding mode sends halves to even
    // Checked before the cast, because converting a double outside the range of int is undefined.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(rounded);
}

int ParseWholeNumber(std::wstring_view text, int fallback) {
    return ParseWholeNumber(text).value_or(fallback);
}

std::optional<float> ParseSingle(std::wstring_view text) {
    auto value = ParseDouble(text);
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

float ParseSingle(std::wstring_view text, float fallback) {
    return ParseSingle(text).value_or(fallback);
}

std::wstring FormatSingle(float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return L"0";
    return std::wstring(buffer, end);
}

std::wstring TwoDigit(int number) {
    std::wstring digits = L"00" + std::to_wstring(number);
    return digits.substr(digits.size() - 2);
}
