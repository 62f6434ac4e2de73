// Reading the publisher's key and signature texts, and the layout of the
// signed message.

#include "update_signature.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that key and signature texts are accepted only as strict Base64 of the right length, and
// that the signed message opens with a fixed byte layout. Bytes turns a literal into the vector
// that the decoder and the prefix builder are compared with. Counting64 goes through both 64-byte
// parsers; its bytes equal their positions, so a shifted result would show.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Base64 of the 64 bytes 0, 1, ..., 63.
const std::string Counting64 =
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+Pw==";

} // namespace

TEST(UpdateSignature, Base64IsDecodedStrictly) {
    struct Good {
        const char* text;
        std::string bytes;
    };
    const Good good[] = {
        {"TWFu", "Man"},          {"TWE=", "Ma"},         {"TQ==", "M"},
        {"+/+/", "\xFB\xFF\xBF"}, {" TW\r\nFu\n", "Man"}, // blanks and line breaks anywhere are
                                                          // skipped
    };
    for (const Good& c : good)
        EXPECT_EQ(DecodeBase64(c.text), Bytes(c.bytes)) << c.text;
    // "TR==" has the right shape, but R leaves bits set that belong to no byte, where the Q of
    // "TQ==" leaves zeros. "TWE-" and "TWE_" use the URL alphabet, which is not accepted.
    for (const char* bad : {"", "TWF", "TWFuT", "TW=u", "TQ=", "T===", "TR==", "TWE-", "TWE_",
                            "TWFu\x01", "TQ==TQ=="})
        EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
}

TEST(UpdateSignature, KeyAndSignatureAreExactly64Bytes) {
    std::optional<UpdatePublicKey> key =
        ParseUpdatePublicKey(std::wstring(Counting64.begin(), Counting64.end()));
    ASSERT_TRUE(key);
    EXPECT_EQ((*key)[0], 0);
    EXPECT_EQ((*key)[63], 63);
    EXPECT_TRUE(ParseUpdateSignature(Counting64 + "\r\n"));

    const std::string cut = Counting64.substr(0, 44);             // 33 bytes
    const std::string longer = Counting64.substr(0, 84) + "QEA="; // 65 bytes
    // "OnlineUpdate" is valid Base64 of 9 bytes, so it is the length that refuses it.
    for (const std::string& bad : {cut, longer, std::string("OnlineUpdate"), std::string()}) {
        EXPECT_FALSE(ParseUpdatePublicKey(std::wstring(bad.begin(), bad.end()))) << bad;
        EXPECT_FALSE(ParseUpdateSignature(bad)) << bad;
    }
    // Full-width letters replace the leading AAEC, so the length stays right and the characters
    // alone are wrong.
    EXPECT_FALSE(
        ParseUpdatePublicKey(L"ＡＡＥＣ" + std::wstring(Counting64.begin() + 4, Counting64.end())));
}

TEST(UpdateSignature, MessageStartsWithTheVersionLengthAndText) {
    // The length is four bytes, lowest first. The literal is split so that "\0" and the following
    // "1" are not read as one octal escape, and the count of 8 keeps the NULs in the string.
    EXPECT_EQ(SignedMessagePrefix(L"1.21"), Bytes(std::string("\x04\0\0\0"
                                                              "1.21",
                                                              8)));
    EXPECT_EQ(SignedMessagePrefix(L""), Bytes(std::string(4, '\0')));
    EXPECT_EQ(SignedMessagePrefix(std::wstring(300, L'1')).front(), 0x2C) << "300 is 0x12C";
}
