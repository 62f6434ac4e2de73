/*
 * Makes an ECDSA P-256 key pair through CNG and signs update archives with it, giving the key and
 * the signatures as Base64 text. The constructor finishes the key, which PublicKeyText and Sign
 * then only read. Sign hashes the version's prefix together with the archive, so a signature
 * belongs to that pair and not to the archive alone. A failing CNG call throws through Check.
 */
#include "update_signer.h"

#include "update_signature.h"

#include <stdexcept>
#include <vector>

namespace e2e {

namespace {

// An NTSTATUS with its top bit set, a warning or an error, reads as negative; success and
// informational codes pass.
void Check(NTSTATUS status, const char* what) {
    if (status < 0)
        throw std::runtime_error(std::string(what) + " failed");
}

std::vector<std::uint8_t> Sha256(const std::vector<std::uint8_t>& bytes) {
    BCRYPT_ALG_HANDLE opened = nullptr;
    Check(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0), "SHA-256");
    ScopedBCryptAlgorithm sha(opened);
    BCRYPT_HASH_HANDLE created = nullptr;
    Check(BCryptCreateHash(sha.Get(), &created, nullptr, 0, nullptr, 0, 0), "BCryptCreateHash");
    ScopedBCryptHash hash(created);
    Check(BCryptHashData(hash.Get(), const_cast<PUCHAR>(bytes.data()),
                         static_cast<ULONG>(bytes.size()), 0),
          "BCryptHashData");
    std::vector<std::uint8_t> digest(32);
    Check(BCryptFinishHash(hash.Get(), digest.data(), 32, 0), "BCryptFinishHash");
    return digest;
}

} // namespace

UpdateSigner::UpdateSigner() {
    BCRYPT_ALG_HANDLE opened = nullptr;
    Check(BCryptOpenAlgorithmProvider(&opened, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0), "ECDSA");
    algorithm_.Reset(opened);
    BCRYPT_KEY_HANDLE made = nullptr;
    Check(BCryptGenerateKeyPair(algorithm_.Get(), &made, 256, 0), "BCryptGenerateKeyPair");
    key_.Reset(made);
    // CNG lets a generated pair be exported or used for signing only after it is finalized.
    Check(BCryptFinalizeKeyPair(key_.Get(), 0), "BCryptFinalizeKeyPair");
}

std::wstring UpdateSigner::PublicKeyText() const {
    std::uint8_t blob[sizeof(BCRYPT_ECCKEY_BLOB) + 64] = {};
    ULONG size = 0;
    Check(BCryptExportKey(key_.Get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, blob, sizeof blob, &size, 0),
          "BCryptExportKey");
    // The blob is a header followed by X and Y, 32 bytes each, and the text carries just those 64
    // bytes. Base64 is plain ASCII, so each char widens unchanged.
    std::string text = Base64(blob + sizeof(BCRYPT_ECCKEY_BLOB), 64);
    return std::wstring(text.begin(), text.end());
}

std::string UpdateSigner::Sign(const std::wstring& version, const std::string& archive) const {
    std::vector<std::uint8_t> message = SignedMessagePrefix(version);
    message.insert(message.end(), archive.begin(), archive.end());
    std::vector<std::uint8_t> digest = Sha256(message);
    // CNG gives a P-256 signature as raw r and s, 32 bytes each, without DER around them.
    std::uint8_t signature[64] = {};
    ULONG size = 0;
    Check(BCryptSignHash(key_.Get(), nullptr, digest.data(), static_cast<ULONG>(digest.size()),
                         signature, sizeof signature, &size, 0),
          "BCryptSignHash");
    return Base64(signature, size) + "\r\n";
}

// Cuts each three bytes into four 6-bit indexes. Missing bytes count as zero and show as '=': the
// single byte 0x4D gives "TQ==", and 64 bytes give 88 characters ending in "==".
std::string Base64(const std::uint8_t* bytes, size_t size) {
    static const char Alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < size; i += 3) {
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < size)
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < size)
            group |= bytes[i + 2];
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += i + 1 < size ? Alphabet[(group >> 6) & 63] : '=';
        text += i + 2 < size ? Alphabet[group & 63] : '=';
    }
    return text;
}

} // namespace e2e
