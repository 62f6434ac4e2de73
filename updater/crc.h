#pragma once
// CRC-32 (ISO-HDLC, the CRC of zlib) and CRC-16 (MCRF4XX) of byte arrays and
// files, written as upper-case hexadecimal text. Portable: no Windows headers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class clsCRC {
public:
    std::wstring GetCRC32(std::span<const std::uint8_t> buf) const;
    std::wstring GetCRC16(std::span<const std::uint8_t> buf) const;

    // Empty text for an empty name, "--------" for a file of length 0, nothing
    // when the file cannot be read.
    std::optional<std::wstring> GetFileCRC32(const std::wstring& fn) const;
    // Empty text for an empty name or a file of length 0.
    std::optional<std::wstring> GetFileCRC16(const std::wstring& fn) const;

    // The running register, for callers that feed a stream in pieces. Start
    // with Crc32Start, finish with Crc32Finish.
    static constexpr std::uint32_t Crc32Start = 0xFFFFFFFFu;
    static std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes);
    static std::uint32_t Crc32Finish(std::uint32_t crc) { return ~crc; }

    static constexpr std::uint16_t Crc16Start = 0xFFFFu;
    static std::uint16_t Crc16Update(std::uint16_t crc, std::span<const std::uint8_t> bytes);

    static std::wstring HexText(std::uint32_t value, int digits);
};
