// irf.dll, loaded the way the updater loads it, against a server of the test.

#include "irf_library.h"
#include "loopback_http_server.h"
#include "temp_folder.h"

#include "ansi_text.h"

#include <gtest/gtest.h>

namespace {

// A null module handle stands for the running program, so the library is looked for relative to it
// and not to the current directory. The folder is returned without its last backslash.
std::wstring TestFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\'));
}

// The term i / 251 makes the blocks differ. i * 7 alone repeats every 256 bytes, so all blocks of
// 1024 would be equal and a swapped or repeated one would go unnoticed. With it, byte 0 is 0 and
// byte 1024 is 4.
std::string Body(size_t size) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>(i * 7 + i / 251);
    return body;
}

class Irf : public ::testing::Test {
protected:
    // A failed assertion here is fatal, so the test body does not run without the library.
    void SetUp() override { ASSERT_TRUE(irf.Load(TestFolder())); }

    // The calling pattern of the updater; gives every result in order.
    std::vector<int> Fetch(const std::wstring& url, const std::wstring& target) {
        std::vector<int> results{irf.SaveInternetFileFirst(ToAnsi(url), ToAnsi(target), 1024)};
        // Positive results are byte counts and ask for another call. Zero or a negative number
        // ends the transfer and is kept as the last element, so a failure at the start gives a
        // list of one.
        while (results.back() > 0)
            results.push_back(irf.SaveInternetFileNext());
        return results;
    }

    clsIrfLibrary irf;
    e2e::LoopbackHttpServer server;
    TempFolder folder;
};

} // namespace

TEST_F(Irf, SavesTheWholeBodyInBlocksAndClosesTheFile) {
    std::string body = Body(2500);
    server.Serve("/a.lzh", body);
    std::wstring target = folder.PathOf(L"a.lzh");
    // 2500 bytes arrive as 1024 + 1024 + 452, and one more call gives the 0 that ends the
    // transfer.
    EXPECT_EQ(Fetch(server.Url("/a.lzh"), target), (std::vector<int>{1024, 1024, 452, 0}));
    EXPECT_EQ(folder.Read(L"a.lzh"), body);
    // Closed: the file can be opened exclusively.
    HANDLE file = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

TEST_F(Irf, OverwritesAnExistingFile) {
    // The old content is longer than the new body, so a file that was not truncated would show
    // leftover x characters.
    folder.Write(L"a.lzh", std::string(5000, 'x'));
    server.Serve("/a.lzh", "new");
    EXPECT_EQ(Fetch(server.Url("/a.lzh"), folder.PathOf(L"a.lzh")), (std::vector<int>{3, 0}));
    EXPECT_EQ(folder.Read(L"a.lzh"), "new");
}

TEST_F(Irf, FailuresEndAtOnceWithAnEmptyFile) {
    struct Case {
        std::wstring url;
    };
    server.Serve("/empty", "");
    const Case cases[] = {
        {server.Url("/missing")}, // 404
        {server.Url("/empty")},
        {L"http://127.0.0.1:" + std::to_wstring(e2e::ClosedLoopbackPort()) + L"/a"},
        {L"file:///C:/windows/win.ini"},
        {L"ftp://127.0.0.1/a"},
    };
    for (const Case& c : cases) {
        // The target is filled again before each case. Reading it back empty then proves that this
        // call truncated it, even when nothing was received.
        folder.Write(L"a.lzh", "old");
        std::vector<int> results = Fetch(c.url, folder.PathOf(L"a.lzh"));
        EXPECT_EQ(results.size(), 1u);
        EXPECT_LE(results.front(), 0);
        EXPECT_EQ(folder.Read(L"a.lzh"), "");
    }
}

TEST_F(Irf, NextWithoutATransferGivesNothing) {
    EXPECT_LE(irf.SaveInternetFileNext(), 0);
}

TEST_F(Irf, ANewTransferAbandonsTheOneRunning) {
    // 10000 bytes need ten blocks, so the transfer is still running after the first call.
    server.Serve("/big", Body(10000));
    std::wstring target = folder.PathOf(L"a.lzh");
    EXPECT_EQ(irf.SaveInternetFileFirst(ToAnsi(server.Url("/big")), ToAnsi(target), 1024), 1024);
    // The empty URL fails, yet the attempt has already ended the running transfer: the next call
    // gives no data, and the file can be deleted.
    EXPECT_LE(irf.SaveInternetFileFirst("", ToAnsi(target), 1024), 0);
    EXPECT_LE(irf.SaveInternetFileNext(), 0);
    EXPECT_TRUE(DeleteFileW(target.c_str())) << "the abandoned file is closed";
}
