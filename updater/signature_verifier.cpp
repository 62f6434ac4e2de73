/*
 * Decides whether a signature fits a version and an archive. It first hashes the message prefix
 * built from the version, followed by the archive's bytes, then imports the public key and lets
 * CNG check the signature against that digest. Each stage that fails ends the check with its own
 * result, so only a completed verification can give Valid. CNG handles and the file handle are
 * held by scoped wrappers, which cover the early returns.
 */
#include "signature_verifier.h"

#include "scoped_handle.h"

#include <cstring>
#include <vector>

namespace {

constexpr ULONG DigestSize = 32;
constexpr DWORD ReadBlock = 64 * 1024;

// NTSTATUS errors are negative; success and informational codes are not.
bool Succeeded(NTSTATUS status) {
    return status >= 0;
}

bool HashBytes(BCRYPT_HASH_HANDLE hash, const std::uint8_t* bytes, size_t size) {
    return Succeeded(BCryptHashData(hash, const_cast<PUCHAR>(bytes), static_cast<ULONG>(size), 0));
}

// VerifyUpdateSignature translates the two failures into the SignatureCheck values of the same
// names.
enum class DigestResult { Done, NoArchive, NoCryptography };

// SHA-256 of the prefix followed by the file, read block by block.
DigestResult DigestOf(const std::vector<std::uint8_t>& prefix, const std::wstring& path,
                      std::uint8_t (&digest)[DigestSize]) {
    // Declared before the hash, so that the hash is destroyed before its provider is closed.
    ScopedBCryptAlgorithm sha;
    BCRYPT_ALG_HANDLE opened = nullptr;
    if (!Succeeded(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return DigestResult::NoCryptography;
    sha.Reset(opened);
    // BCryptCreateHash with BCryptHashData rather than the one-call BCryptHash,
    // which Windows 7 does not have; CNG owns the hash object's memory.
    BCRYPT_HASH_HANDLE created = nullptr;
    if (!Succeeded(BCryptCreateHash(sha.Get(), &created, nullptr, 0, nullptr, 0, 0)))
        return DigestResult::NoCryptography;
    ScopedBCryptHash hash(created);
    // Hashing the version ahead of the archive binds the two: the same archive under another
    // version gives another digest.
    if (!HashBytes(hash.Get(), prefix.data(), prefix.size()))
        return DigestResult::NoCryptography;

    // While this handle is open, others can read the archive but not open it for writing, so its
    // bytes stay put during the hashing.
    ScopedFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return DigestResult::NoArchive;
    std::vector<std::uint8_t> block(ReadBlock);
    for (;;) {
        DWORD read = 0;
        // An error midway also counts as NoArchive, so a partly read file never yields a digest.
        if (!ReadFile(file.Get(), block.data(), ReadBlock, &read, nullptr))
            return DigestResult::NoArchive;
        // A successful read of 0 bytes marks the end of the file.
        if (read == 0)
            break;
        if (!HashBytes(hash.Get(), block.data(), read))
            return DigestResult::NoCryptography;
    }
    return Succeeded(BCryptFinishHash(hash.Get(), digest, DigestSize, 0))
               ? DigestResult::Done
               : DigestResult::NoCryptography;
}

} // namespace

SignatureCheck VerifyUpdateSignature(const UpdatePublicKey& key, const UpdateSignature& signature,
                                     std::wstring_view version, const std::wstring& archivePath) {
    std::uint8_t digest[DigestSize] = {};
    switch (DigestOf(SignedMessagePrefix(version), archivePath, digest)) {
    case DigestResult::Done:
        break;
    case DigestResult::NoArchive:
        return SignatureCheck::NoArchive;
    case DigestResult::NoCryptography:
        return SignatureCheck::NoCryptography;
    }

    ScopedBCryptAlgorithm ecdsa;
    BCRYPT_ALG_HANDLE opened = nullptr;
    if (!Succeeded(BCryptOpenAlgorithmProvider(&opened, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0)))
        return SignatureCheck::NoCryptography;
    ecdsa.Reset(opened);

    // BCRYPT_ECCPUBLIC_BLOB: the header, then X and Y.
    std::vector<std::uint8_t> blob(sizeof(BCRYPT_ECCKEY_BLOB) + key.size());
    // 32 is the length in bytes of one P-256 coordinate, so 64 key bytes must follow the 8-byte
    // header, 72 in all.
    BCRYPT_ECCKEY_BLOB header = {BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
    std::memcpy(blob.data(), &header, sizeof header);
    std::memcpy(blob.data() + sizeof header, key.data(), key.size());
    BCRYPT_KEY_HANDLE imported = nullptr;
    // CNG refuses a malformed key here, which is reported apart from a signature that does not
    // match.
    if (!Succeeded(BCryptImportKeyPair(ecdsa.Get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &imported,
                                       blob.data(), static_cast<ULONG>(blob.size()), 0)))
        return SignatureCheck::KeyRejected;
    ScopedBCryptKey publicKey(imported);

    UpdateSignature copy = signature; // the call takes non-const buffers
    // ECDSA takes no padding information, hence the null. Any failing status, not just a mismatch,
    // ends as Invalid.
    NTSTATUS status = BCryptVerifySignature(publicKey.Get(), nullptr, digest, DigestSize,
                                            copy.data(), static_cast<ULONG>(copy.size()), 0);
    return Succeeded(status) ? SignatureCheck::Valid : SignatureCheck::Invalid;
}
