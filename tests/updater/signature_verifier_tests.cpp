// The CNG check of update signatures against a key pair made and an archive
// signed by tools/sign-update at build time (bin\signed_sample). Under Wine
// the check needs the 32-bit GnuTLS library: without it nothing verifies.

#include "signature_verifier.h"

#include "scoped_handle.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The sample is found next to the test program, so the tests do not depend on the current
// directory.
std::filesystem::path SampleFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    return std::filesystem::path(path).parent_path() / L"signed_sample";
}

// Binary mode matters for the archive: translated line ends would change the bytes that were
// signed.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

UpdatePublicKey SampleKey() {
    std::string line = ReadBytes(SampleFolder() / L"pubkey.txt");
    // The key is the part after the first '='. Without one, npos + 1 wraps to 0 and the whole line
    // goes to the parser.
    std::string text = line.substr(line.find('=') + 1);
    std::optional<UpdatePublicKey> key =
        ParseUpdatePublicKey(std::wstring(text.begin(), text.end()));
    // An unreadable sample stops the test with its cause, so it is not mistaken for a refused
    // signature.
    if (!key)
        throw std::runtime_error("pubkey.txt holds no key: " + line);
    return *key;
}

UpdateSignature SampleSignature() {
    std::optional<UpdateSignature> signature =
        ParseUpdateSignature(ReadBytes(SampleFolder() / L"1.21.lzh.sig"));
    if (!signature)
        throw std::runtime_error("1.21.lzh.sig holds no signature");
    return *signature;
}

// The public half of a fresh P-256 key pair made by CNG.
UpdatePublicKey OtherKey() {
    BCRYPT_ALG_HANDLE opened = nullptr;
    BCryptOpenAlgorithmProvider(&opened, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0);
    // The provider is declared before the key pair, so it is destroyed after it.
    ScopedBCryptAlgorithm algorithm(opened);
    BCRYPT_KEY_HANDLE made = nullptr;
    BCryptGenerateKeyPair(algorithm.Get(), &made, 256, 0);
    ScopedBCryptKey pair(made);
    // A generated pair must be finalized before it can be used, so this has to come before the
    // export.
    BCryptFinalizeKeyPair(pair.Get(), 0);
    // The exported blob is a header followed by the two coordinates of the point, 32 bytes each
    // for P-256. Only those 64 bytes are copied into the key.
    unsigned char blob[sizeof(BCRYPT_ECCKEY_BLOB) + 64] = {};
    ULONG size = 0;
    BCryptExportKey(pair.Get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, blob, sizeof blob, &size, 0);
    UpdatePublicKey key;
    std::copy(blob + sizeof(BCRYPT_ECCKEY_BLOB), blob + sizeof blob, key.begin());
    return key;
}

} // namespace

// The version is an input of the check beside the archive, so the text must be exactly the one
// used for signing.
TEST(SignatureVerifier, TakesWhatThePublishersToolSigned) {
    EXPECT_EQ(VerifyUpdateSignature(SampleKey(), SampleSignature(), L"1.21",
                                    (SampleFolder() / L"1.21.lzh").wstring()),
              SignatureCheck::Valid);
}

TEST(SignatureVerifier, RefusesEveryChangeOfKeyVersionArchiveOrSignature) {
    TempFolder folder;
    std::string archive = ReadBytes(SampleFolder() / L"1.21.lzh");
    std::string changed = archive;
    // Flipping one bit in the middle keeps the size, so only a check over the content can notice
    // it.
    changed[changed.size() / 2] ^= 1;
    folder.Write(L"changed.lzh", changed);
    // The signed bytes are all still there, followed by a single NUL. This shows that data after
    // the expected end is noticed too.
    folder.Write(L"longer.lzh", archive + '\0');
    const std::wstring original = (SampleFolder() / L"1.21.lzh").wstring();
    UpdateSignature flipped = SampleSignature();
    flipped[40] ^= 0x80;

    // Each case changes one input and leaves the others as signed, so a wrong result points to the
    // input that was not checked. The version 1.210 equals 1.21 as a number and must still be
    // refused. A missing archive has a result of its own, apart from Invalid.
    struct Case {
        const char* name;
        UpdatePublicKey key;
        UpdateSignature signature;
        std::wstring version;
        std::wstring archive;
        SignatureCheck expected;
    };
    const Case cases[] = {
        {"another key", OtherKey(), SampleSignature(), L"1.21", original, SignatureCheck::Invalid},
        {"another version", SampleKey(), SampleSignature(), L"1.22", original,
         SignatureCheck::Invalid},
        {"the version as 1.210", SampleKey(), SampleSignature(), L"1.210", original,
         SignatureCheck::Invalid},
        {"one bit of the archive", SampleKey(), SampleSignature(), L"1.21",
         folder.PathOf(L"changed.lzh"), SignatureCheck::Invalid},
        {"a byte added to the archive", SampleKey(), SampleSignature(), L"1.21",
         folder.PathOf(L"longer.lzh"), SignatureCheck::Invalid},
        {"one bit of the signature", SampleKey(), flipped, L"1.21", original,
         SignatureCheck::Invalid},
        {"a missing archive", SampleKey(), SampleSignature(), L"1.21",
         folder.PathOf(L"missing.lzh"), SignatureCheck::NoArchive},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerifyUpdateSignature(c.key, c.signature, c.version, c.archive), c.expected)
            << c.name;
    }
}

// Only Valid is ruled out here. The test leaves open which other result comes back, since a key
// may be refused before a signature is compared at all.
TEST(SignatureVerifier, AKeyOffTheCurveIsNeverTaken) {
    UpdatePublicKey offCurve;
    offCurve.fill(0x01);
    SignatureCheck result = VerifyUpdateSignature(offCurve, SampleSignature(), L"1.21",
                                                  (SampleFolder() / L"1.21.lzh").wstring());
    EXPECT_NE(result, SignatureCheck::Valid);
}
