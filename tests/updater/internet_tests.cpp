// The URL reader against a server of the test itself on 127.0.0.1.

#include "internet.h"
#include "loopback_http_server.h"

#include <gtest/gtest.h>

namespace {

// The text is compared whole with GetLastError, so the line breaks and the full-width colon are
// part of what is expected.
const std::wstring LauncherFailure =
    L"インターネット接続に失敗しました。\r\n\r\nError ： CONNECT_TIMEOUT [20 seconds]";
const std::wstring UpdaterFailure = L"接続失敗";

// The address is on the loopback interface, so the failure does not depend on an outside network.
// A port is asked for on each call.
std::wstring ClosedPortUrl() {
    return L"http://127.0.0.1:" + std::to_wstring(e2e::ClosedLoopbackPort()) + L"/info.txt";
}

} // namespace

TEST(Internet, ShortTextIsPaddedWithNulsToTheFullLength) {
    e2e::LoopbackHttpServer server;
    server.Serve("/info.txt", "ABC#VER=1#");
    clsInternet reader(UrlReaderProgram::Updater);
    ASSERT_TRUE(reader.Connect(L""));
    std::wstring text = reader.OpenURL(server.Url("/info.txt"));
    // The size is always the full buffer, so it says nothing about how much was received. Here ten
    // characters are content, and the search from index 10 proves that the rest is NUL.
    ASSERT_EQ(text.size(), 4096u);
    EXPECT_EQ(text.substr(0, 10), L"ABC#VER=1#");
    EXPECT_EQ(text.find_first_not_of(L'\0', 10), std::wstring::npos);
    EXPECT_EQ(reader.GetLastError(), L"");
}

TEST(Internet, TextIsDecodedFromTheAnsiCodePage) {
    e2e::LoopbackHttpServer server;
    // The seven bytes are three double-byte characters and a '#', so they decode to four
    // characters. The result needs 932 as the ANSI code page, and the length of 4096 counts
    // characters, not bytes.
    server.Serve("/info.txt", "\x83\x52\x83\x6f\x83\x60#"); // コバチ in Shift_JIS
    clsInternet reader(UrlReaderProgram::Launcher);
    reader.Connect(L"");
    std::wstring text = reader.OpenURL(server.Url("/info.txt"));
    EXPECT_EQ(text.substr(0, 4), L"コバチ#");
    EXPECT_EQ(text.size(), 4096u);
}

TEST(Internet, LongTextIsCutAfterOneRead) {
    e2e::LoopbackHttpServer server;
    server.Serve("/long.txt", std::string(5000, 'x'));
    clsInternet reader(UrlReaderProgram::Updater);
    reader.Connect(L"");
    std::wstring text = reader.OpenURL(server.Url("/long.txt"));
    ASSERT_EQ(text.size(), 4096u);
    // A single read may deliver less than the buffer holds, so the test accepts a count from 1 to
    // 4095 instead of an exact one. The next checks demand an unbroken run of x followed by
    // nothing but NULs.
    size_t read = text.find(L'\0');
    ASSERT_NE(read, std::wstring::npos) << "the last buffer byte stays NUL";
    EXPECT_LE(read, 4095u);
    EXPECT_GT(read, 0u);
    EXPECT_EQ(text.find_first_not_of(L'x'), read);
    EXPECT_EQ(text.find_first_not_of(L'\0', read), std::wstring::npos);
}

// Success with an empty body still gives 4096 NULs, while a failed open gives a text of length 0.
// That length is how a caller tells the two apart.
TEST(Internet, EmptyResourceGivesOnlyNuls) {
    e2e::LoopbackHttpServer server;
    server.Serve("/empty.txt", "");
    clsInternet reader(UrlReaderProgram::Updater);
    reader.Connect(L"");
    EXPECT_EQ(reader.OpenURL(server.Url("/empty.txt")), std::wstring(4096, L'\0'));
}

TEST(Internet, UnreachablePortGivesEachProgramsFailureText) {
    struct Case {
        UrlReaderProgram program;
        // A reference is enough here, because the two texts have namespace scope and outlive the
        // cases.
        const std::wstring& text;
    };
    for (const Case& c : {Case{UrlReaderProgram::Launcher, LauncherFailure},
                          Case{UrlReaderProgram::Updater, UpdaterFailure}}) {
        clsInternet reader(c.program);
        // Connect succeeds although the port is closed: the failure appears only when the URL is
        // opened.
        ASSERT_TRUE(reader.Connect(L""));
        EXPECT_EQ(reader.OpenURL(ClosedPortUrl()), L"");
        EXPECT_EQ(reader.GetLastError(), c.text);
    }
}

// A later success does not clear the error text. Callers must judge by the result of OpenURL and
// read GetLastError only after a failure.
TEST(Internet, SuccessAfterAFailureKeepsTheOldText) {
    e2e::LoopbackHttpServer server;
    server.Serve("/info.txt", "ABC#");
    clsInternet reader(UrlReaderProgram::Launcher);
    reader.Connect(L"");
    EXPECT_EQ(reader.OpenURL(ClosedPortUrl()), L"");
    EXPECT_EQ(reader.OpenURL(server.Url("/info.txt")).substr(0, 4), L"ABC#");
    EXPECT_EQ(reader.GetLastError(), LauncherFailure);
}

// The server is running and has the resource, so the missing call to Connect is the only cause of
// the failure.
TEST(Internet, WithoutConnectTheOpenFailsWithTheProgramsText) {
    e2e::LoopbackHttpServer server;
    server.Serve("/info.txt", "ABC#");
    clsInternet reader(UrlReaderProgram::Updater);
    EXPECT_EQ(reader.OpenURL(server.Url("/info.txt")), L"");
    EXPECT_EQ(reader.GetLastError(), UpdaterFailure);
}
