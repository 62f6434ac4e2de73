/*
 * Converts between wide text and ANSI bytes. Each direction calls Windows twice, first for the
 * length and then to fill a string of exactly that size. The other functions build on these two,
 * so byte counts and the search for lost characters follow the same conversion.
 */
#include "ansi_text.h"

#include <windows.h>

#include <cstring>

std::string ToAnsi(std::wstring_view text) {
    // Windows treats a source length of 0 as an error, so empty text is answered here.
    if (text.empty())
        return {};
    int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                     0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length,
                        nullptr, nullptr);
    return bytes;
}

std::wstring FromAnsi(std::string_view bytes) {
    if (bytes.empty())
        return {};
    int length =
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                        length);
    return text;
}

std::wstring FromAnsiBuffer(const char* buffer, size_t capacity) {
    const void* nul = std::memchr(buffer, '\0', capacity);
    // A buffer filled to the end without a NUL is taken whole, never read past capacity.
    size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - buffer) : capacity;
    return FromAnsi(std::string_view(buffer, length));
}

size_t AnsiByteLength(std::wstring_view text) {
    return ToAnsi(text).size();
}

std::wstring CharactersOutsideAnsi(std::wstring_view text) {
    if (FromAnsi(ToAnsi(text)) == text)
        return {};
    std::wstring lost;
    for (size_t at = 0; at < text.size();) {
        // A surrogate pair is tested as one unit, since neither half is a character alone.
        const bool pair =
            IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1]);
        std::wstring_view character = text.substr(at, pair ? 2 : 1);
        at += character.size();
        if (FromAnsi(ToAnsi(character)) != character && lost.find(character) == std::wstring::npos)
            lost += character;
    }
    return lost;
}
