/*
 * Turns the base64 text of a key or signature into 64 raw bytes, and builds the bytes that precede
 * the archive in the signed message. Both parsers go through DecodeBase64 and then FixedSize, so
 * bad base64 and a wrong length give the same empty result. No state is kept between calls.
 */
#include "update_signature.h"

#include <algorithm>
#include <string>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// 0 to 63, or -1 for a character outside the alphabet.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

template <size_t Size>
std::optional<std::array<std::uint8_t, Size>>
FixedSize(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes || bytes->size() != Size)
        return std::nullopt;
    std::array<std::uint8_t, Size> fixed;
    std::copy(bytes->begin(), bytes->end(), fixed.begin());
    return fixed;
}

} // namespace

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    std::string symbols;
    for (char c : text) {
        if (!IsBlank(c))
            symbols += c;
    }
    if (symbols.empty() || symbols.size() % 4 != 0)
        return std::nullopt;
    // For "====" find_last_not_of gives npos, which wraps to 0 when 1 is added, so padding is 4
    // and the text is refused.
    size_t padding = symbols.size() - (symbols.find_last_not_of('=') + 1);
    if (padding > 2)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (size_t i = 0; i < symbols.size() - padding; ++i) {
        int value = Base64Value(symbols[i]);
        if (value < 0)
            return std::nullopt; // also a "=" before the end
        // Old bits fall off the top harmlessly: at most 12 are still pending here. "QQ==" yields
        // 12 bits, giving the byte 0x41 and four leftover zeros.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
        }
    }
    // The bits that pad the last byte must be zero, so that every byte string
    // has exactly one encoding.
    if ((bits & ((1u << bitCount) - 1)) != 0)
        return std::nullopt;
    return bytes;
}

std::optional<UpdatePublicKey> ParseUpdatePublicKey(std::wstring_view text) {
    std::string narrow;
    for (wchar_t c : text) {
        // Must precede the cast, which could otherwise cut U+0141 down to "A" and accept it.
        if (c > 0x7F)
            return std::nullopt;
        narrow += static_cast<char>(c);
    }
    return FixedSize<64>(DecodeBase64(narrow));
}

std::optional<UpdateSignature> ParseUpdateSignature(std::string_view text) {
    return FixedSize<64>(DecodeBase64(text));
}

std::vector<std::uint8_t> SignedMessagePrefix(std::wstring_view version) {
    std::vector<std::uint8_t> prefix;
    const auto length = static_cast<std::uint32_t>(version.size());
    // Lowest byte first: "1.2" gives 03 00 00 00, then 31 2E 32. The count matches the bytes
    // because each character adds exactly one.
    for (int shift = 0; shift < 32; shift += 8)
        prefix.push_back(static_cast<std::uint8_t>(length >> shift));
    for (wchar_t c : version)
        prefix.push_back(static_cast<std::uint8_t>(c));
    return prefix;
}
