/*
 * Splits icon text into a path and an index, and joins the two again. The split walks the commas
 * from the right and accepts one only if everything after it parses as an index.
 */
#include "icon_text.h"

#include <charconv>

namespace {

std::optional<int> ParseIndex(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ')
        text.remove_suffix(1);
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    std::string narrow;
    for (wchar_t c : text) {
        if (!((c >= L'0' && c <= L'9') || c == L'-' || c == L'+'))
            return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    if (narrow.front() == '+')
        narrow.erase(0, 1);
    int value = 0;
    auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // Refuses numbers too large for int, and text such as "5-3", where parsing stops after the 5.
    if (error != std::errc() || end != narrow.data() + narrow.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<IconSource> SplitIconText(std::wstring_view iconText) {
    // At comma 0 the step must end the loop, because comma - 1 would wrap around and start the
    // search from the end again.
    for (size_t comma = iconText.rfind(L','); comma != std::wstring_view::npos;
         comma = comma == 0 ? std::wstring_view::npos : iconText.rfind(L',', comma - 1)) {
        auto index = ParseIndex(iconText.substr(comma + 1));
        if (!index)
            continue;
        if (comma == 0)
            return std::nullopt;
        return IconSource{std::wstring(iconText.substr(0, comma)), *index};
    }
    return std::nullopt;
}

std::wstring MakeIconText(const std::wstring& path, int index) {
    return path + L"," + std::to_wstring(index);
}
