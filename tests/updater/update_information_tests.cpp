// Taking the update server's information text apart, and the checks the
// updater makes on its fields before it uses them.

#include "update_information.h"

#include <gtest/gtest.h>

namespace {
// What the URL reader hands over: the text followed by NULs.
std::wstring Padded(const std::wstring& text) {
    // The NULs make the text longer than its content, so a scan that counted them in would show it
    // in the compared values.
    return text + std::wstring(64, L'\0');
}
} // namespace

TEST(UpdateInformation, SplitKeepsEmptyFields) {
    // A separator closes one field and opens the next, so the three in "A##B#" give four fields. A
    // text without any is still one field, even when it is empty.
    EXPECT_EQ(SplitUpdateFields(L"A##B#"), (std::vector<std::wstring>{L"A", L"", L"B", L""}));
    EXPECT_EQ(SplitUpdateFields(L""), (std::vector<std::wstring>{L""}));
}

TEST(UpdateInformation, ReadsTheNamedFieldsInAnyCase) {
    UpdateInformation info = ScanUpdateInformation(
        Padded(L"ABC#ver=1.21#Src=http://h/a.lzh#crc=cbf43926#SIZ=1234#ID=x##"));
    // The Id is taken by position: ID=x further on does not replace the ABC of the first field.
    EXPECT_EQ(info.Id, L"ABC");
    EXPECT_EQ(info.Version, L"1.21");
    EXPECT_EQ(info.Source, L"http://h/a.lzh");
    EXPECT_EQ(info.Crc, L"cbf43926");
    EXPECT_EQ(info.Size, L"1234");
}

TEST(UpdateInformation, ScanStopsAtTheFirstEmptyField) {
    // The fields are ABC, VER=1.21 and an empty one. Without the stop there, 9.99 would replace
    // 1.21, since a later field wins.
    UpdateInformation info = ScanUpdateInformation(Padded(L"ABC#VER=1.21##VER=9.99##"));
    EXPECT_EQ(info.Version, L"1.21");
}

TEST(UpdateInformation, LaterFieldWinsAndValueIsNotTrimmed) {
    // VER and VERSION both set the version. The blanks around the value stay, and
    // IsSafeVersionText then refuses such a text.
    UpdateInformation info = ScanUpdateInformation(Padded(L"ABC#VER=1.20#VERSION= 1.21 ##"));
    EXPECT_EQ(info.Version, L" 1.21 ");
}

TEST(UpdateInformation, FieldWithoutEqualsIsItsOwnValue) {
    // The name test passes on the leading VER alone. With no "=" to cut at, the name stays in the
    // value.
    EXPECT_EQ(ScanUpdateInformation(L"ABC#VER1.5##").Version, L"VER1.5");
}

TEST(UpdateInformation, AFieldEndsAtTheFirstNul) {
    UpdateInformation info = ScanUpdateInformation(Padded(L"ABC#SRC=x#VER=1.21#CRC=1"));
    EXPECT_EQ(info.Version, L"1.21");
    EXPECT_EQ(info.Crc, L"1") << "the padding is not part of the last field";
    // The explicit length carries the embedded NUL into the string, where a plain pointer would
    // end at it: 12 characters, the NUL, "##" and the literal's own terminator make 16.
    EXPECT_EQ(ScanUpdateInformation(std::wstring(L"ABC#VER=1.21\0##", 16)).Version, L"1.21");
}

// Only a list that ends with its empty field is update information; a cut
// text would otherwise read its last field with whatever the cut left.
TEST(UpdateInformation, ReadableOnlyWithTheClosingEmptyFieldAndAShortVersion) {
    struct Case {
        std::wstring text;
        bool readable;
    };
    // A version of 32 characters is the longest that is readable, and a missing one is accepted
    // too. In the row with the embedded NUL the field ends there, so the "##" behind it does not
    // close the list.
    const Case cases[] = {
        {L"ABC#VER=1.21#CRC=1##", true},
        {L"ABC##", true},
        {L"ABC#VER=1.21##VER=9##", true},
        {L"ABC#VER=1.21#CRC=1", false},
        {L"ABC#VER=1.21#CRC=1#", false}, // one "#" ends the field, not the list
        {std::wstring(L"ABC#VER=1.21\0##", 16), false},
        {L"ABC#VER=" + std::wstring(32, L'1') + L"##", true},
        {L"ABC#VER=" + std::wstring(33, L'1') + L"##", false},
        {L"ABC#VER=" + std::wstring(5000, L'9') + L"##", false},
    };
    for (const Case& c : cases) {
        // The cut keeps the row of 5000 digits from flooding a failure message.
        SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 40)));
        EXPECT_EQ(IsReadableUpdateInformation(ScanUpdateInformation(Padded(c.text))), c.readable);
    }
}

TEST(UpdateInformation, VersionsCompareNumberByNumber) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int order;
    };
    // Missing groups count as zero and leading zeros do not matter. The last pair has 30 digits a
    // number, more than a 64-bit integer holds, so the groups cannot simply be converted and
    // compared.
    const Case cases[] = {
        {L"1.21", L"1.20", 1},
        {L"1.9", L"1.10", -1},
        {L"1.2", L"1.2.0", 0},
        {L"01.2", L"1.02", 0},
        {L"2", L"1.99", 1},
        {L"1.0.1", L"1", 1},
        {L"10.0", L"9.99", 1},
        {L"1.10", L"1.10", 0},
        {L"123456789012345678901234567890", L"123456789012345678901234567891", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVersionNumbers(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Swapping the sides must turn the sign round, which also holds equal versions to 0 both
        // ways.
        EXPECT_EQ(CompareVersionNumbers(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST(UpdateInformation, TheFirstFieldTakesPartInTheNameTest) {
    UpdateInformation info = ScanUpdateInformation(L"VERSION=3#X##");
    EXPECT_EQ(info.Id, L"VERSION=3");
    EXPECT_EQ(info.Version, L"3");
}

TEST(UpdateInformation, VersionMustBeDigitGroupsJoinedByDots) {
    for (const wchar_t* good : {L"1.21", L"2", L"10.0.3"})
        EXPECT_TRUE(IsSafeVersionText(good)) << good;
    // The list mixes path pieces, a device name and misplaced dots. The last entry is written in
    // full-width digits, which do not count as digits here.
    for (const wchar_t* bad : {L"", L".", L"..", L"..\\..\\x", L"C:\\x", L"1.21:x", L"CON", L"1..2",
                               L".1", L"1.", L"1.21 ", L"1/2", L"１.２"})
        EXPECT_FALSE(IsSafeVersionText(bad)) << bad;
}

TEST(UpdateInformation, OnlyWebAddressesAreFetched) {
    for (const wchar_t* good : {L"http://127.0.0.1/a.lzh", L"HTTPS://x/a.lzh"})
        EXPECT_TRUE(IsWebAddress(good)) << good;
    // The last two entries show that "http:" without its slashes is not enough and that an empty
    // address is refused.
    for (const wchar_t* bad : {L"file:///C:/a.lzh", L"ftp://x/a.lzh", L"C:\\a.lzh", L"http:x", L""})
        EXPECT_FALSE(IsWebAddress(bad)) << bad;
}

TEST(UpdateInformation, SizeIsADecimalNumberOrZero) {
    EXPECT_EQ(ParseUpdateSize(L"1234"), 1234);
    EXPECT_EQ(ParseUpdateSize(L"2147483647"), 2147483647);
    // 2147483648 is one more than an int holds and gives 0 instead of a wrapped negative number. A
    // caller cannot tell a refused text from a real 0.
    for (const wchar_t* bad : {L"", L"-5", L"12a", L"2147483648", L" 12"})
        EXPECT_EQ(ParseUpdateSize(bad), 0) << bad;
}
