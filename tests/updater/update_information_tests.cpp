// Taking the update server's information text apart, and the checks the
// updater makes on its fields before it uses them.

#include "update_information.h"

#include <gtest/gtest.h>

namespace {
// What the URL reader hands over: the text followed by NULs.
std::wstring Padded(const std::wstring& text) {
    return text + std::wstring(64, L'\0');
}
} // namespace

TEST(UpdateInformation, SplitKeepsEmptyFields) {
    EXPECT_EQ(SplitUpdateFields(L"A##B#"), (std::vector<std::wstring>{L"A", L"", L"B", L""}));
    EXPECT_EQ(SplitUpdateFields(L""), (std::vector<std::wstring>{L""}));
}

TEST(UpdateInformation, ReadsTheNamedFieldsInAnyCase) {
    UpdateInformation info = ScanUpdateInformation(
        Padded(L"ABC#ver=1.21#Src=http://h/a.lzh#crc=cbf43926#SIZ=1234#ID=x##"));
    EXPECT_EQ(info.Id, L"ABC");
    EXPECT_EQ(info.Version, L"1.21");
    EXPECT_EQ(info.Source, L"http://h/a.lzh");
    EXPECT_EQ(info.Crc, L"cbf43926");
    EXPECT_EQ(info.Size, L"1234");
}

TEST(UpdateInformation, ScanStopsAtTheFirstEmptyField) {
    UpdateInformation info = ScanUpdateInformation(Padded(L"ABC#VER=1.21##VER=9.99##"));
    EXPECT_EQ(info.Version, L"1.21");
}

TEST(UpdateInformation, LaterFieldWinsAndValueIsNotTrimmed) {
    UpdateInformation info = ScanUpdateInformation(Padded(L"ABC#VER=1.20#VERSION= 1.21 ##"));
    EXPECT_EQ(info.Version, L" 1.21 ");
}

TEST(UpdateInformation, FieldWithoutEqualsIsItsOwnValue) {
    EXPECT_EQ(ScanUpdateInformation(L"ABC#VER1.5##").Version, L"VER1.5");
}

TEST(UpdateInformation, WithoutAnEmptyFieldTheLastFieldIsScannedWithItsPadding) {
    UpdateInformation info = ScanUpdateInformation(Padded(L"ABC#SRC=x#VER=1.21#CRC=1"));
    EXPECT_EQ(info.Version, L"1.21");
    EXPECT_EQ(info.Crc, L"1" + std::wstring(64, L'\0'));
}

TEST(UpdateInformation, TheFirstFieldTakesPartInTheNameTest) {
    UpdateInformation info = ScanUpdateInformation(L"VERSION=3#X##");
    EXPECT_EQ(info.Id, L"VERSION=3");
    EXPECT_EQ(info.Version, L"3");
}

TEST(UpdateInformation, VersionMustBeDigitGroupsJoinedByDots) {
    for (const wchar_t* good : {L"1.21", L"2", L"10.0.3"})
        EXPECT_TRUE(IsSafeVersionText(good)) << good;
    for (const wchar_t* bad : {L"", L".", L"..", L"..\\..\\x", L"C:\\x", L"1.21:x", L"CON", L"1..2",
                               L".1", L"1.", L"1.21 ", L"1/2", L"１.２"})
        EXPECT_FALSE(IsSafeVersionText(bad)) << bad;
}

TEST(UpdateInformation, OnlyWebAddressesAreFetched) {
    for (const wchar_t* good : {L"http://127.0.0.1/a.lzh", L"HTTPS://x/a.lzh"})
        EXPECT_TRUE(IsWebAddress(good)) << good;
    for (const wchar_t* bad : {L"file:///C:/a.lzh", L"ftp://x/a.lzh", L"C:\\a.lzh", L"http:x", L""})
        EXPECT_FALSE(IsWebAddress(bad)) << bad;
}

TEST(UpdateInformation, SizeIsADecimalNumberOrZero) {
    EXPECT_EQ(ParseUpdateSize(L"1234"), 1234);
    EXPECT_EQ(ParseUpdateSize(L"2147483647"), 2147483647);
    for (const wchar_t* bad : {L"", L"-5", L"12a", L"2147483648", L" 12"})
        EXPECT_EQ(ParseUpdateSize(bad), 0) << bad;
}
