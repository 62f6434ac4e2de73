#pragma once
// The parts of a signed update as the publisher writes them: the public key
// pinned in update.udi (`pubkey`), the signature file published beside the
// archive ("<archive address>.sig") and the bytes the signature covers.
// Portable: the check itself is the platform's (signature_verifier.h).
//
// The signed message is the version text's length in bytes (4 bytes, little
// endian), the version text (ASCII: a version is digits and dots), then
// every byte of the archive. It is hashed with SHA-256 and signed with ECDSA on the
// curve P-256. Key and signature are written as base64 (RFC 4648, with "="
// padding; blanks and line breaks are ignored) of 64 bytes each: the key as
// X then Y, the signature as r then s, each number 32 bytes big-endian.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

using UpdatePublicKey = std::array<std::uint8_t, 64>;
using UpdateSignature = std::array<std::uint8_t, 64>;

// Nothing when the text is not exactly one base64 encoding of some bytes.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

// `pubkey` of update.udi; nothing when it is not base64 of 64 bytes.
std::optional<UpdatePublicKey> ParseUpdatePublicKey(std::wstring_view text);
// The content of the signature file; nothing when it is not base64 of 64 bytes.
std::optional<UpdateSignature> ParseUpdateSignature(std::string_view text);

// What comes before the archive's bytes in the signed message, for a version
// that IsSafeVersionText took.
std::vector<std::uint8_t> SignedMessagePrefix(std::wstring_view version);

// The largest signature file read: a signature is 88 characters.
constexpr int LargestSignatureFile = 4096;
