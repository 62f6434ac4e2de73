// clsExistenceCheck: answers come to the window as messages while the
// window's thread goes on, a path that does not answer holds up no other, and
// a path is never tested twice at once.

#include "existence_check.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>

namespace {

constexpr UINT AnswerMessage = WM_APP + 7;

class ExistenceCheck : public ::testing::Test {
protected:
    void SetUp() override {
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(window, nullptr);
        released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    void TearDown() override {
        SetEvent(released); // a waiting probe must not outlive the test's state
        check.reset();
        DestroyWindow(window);
        CloseHandle(released);
    }

    // Targets under \\slow\ wait until released, as a share that does not
    // answer would; the others answer by their name.
    void MakeCheck() {
        check = std::make_unique<clsExistenceCheck>(
            window, AnswerMessage, [this](const std::wstring& path) {
                ++probes[path];
                if (path.rfind(L"\\\\slow\\", 0) == 0)
                    WaitForSingleObject(released, 10000);
                return path.find(L"gone") == std::wstring::npos;
            });
    }

    // Takes the answers the window is sent until there are `count` of them
    // (or a long while has passed).
    std::map<std::wstring, bool> Answers(size_t count) {
        std::map<std::wstring, bool> answers;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (answers.size() < count && std::chrono::steady_clock::now() < end) {
            MSG message;
            while (PeekMessageW(&message, window, AnswerMessage, AnswerMessage, PM_REMOVE))
                for (const auto& answer : check->TakeAnswers())
                    answers[answer.path] = answer.exists;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_POSTMESSAGE);
        }
        return answers;
    }

    HWND window = nullptr;
    HANDLE released = nullptr;
    std::map<std::wstring, std::atomic<int>> probes;
    std::unique_ptr<clsExistenceCheck> check;
};

} // namespace

TEST_F(ExistenceCheck, ASlowTargetHoldsUpNoOtherAndItsAnswerComesLater) {
    probes[L"\\\\slow\\share\\tool.exe"];
    probes[L"C:\\there.exe"];
    probes[L"C:\\gone.exe"];
    MakeCheck();
    check->Ask(L"\\\\slow\\share\\tool.exe");
    check->Ask(L"\\\\slow\\share\\tool.exe"); // already being tested
    check->Ask(L"C:\\there.exe");
    check->Ask(L"C:\\gone.exe");
    std::map<std::wstring, bool> answers = Answers(2);
    EXPECT_EQ(answers,
              (std::map<std::wstring, bool>{{L"C:\\there.exe", true}, {L"C:\\gone.exe", false}}));
    EXPECT_EQ(check->Known(L"C:\\gone.exe"), false);
    EXPECT_EQ(check->Known(L"\\\\slow\\share\\tool.exe"), std::nullopt);
    EXPECT_TRUE(check->IsAsking(L"\\\\slow\\share\\tool.exe"));

    SetEvent(released);
    answers = Answers(1);
    EXPECT_EQ(answers, (std::map<std::wstring, bool>{{L"\\\\slow\\share\\tool.exe", true}}));
    EXPECT_FALSE(check->IsAsking(L"\\\\slow\\share\\tool.exe"));
    EXPECT_EQ(probes[L"\\\\slow\\share\\tool.exe"], 1) << "tested once for both requests";
}

TEST_F(ExistenceCheck, EachAskAfterAnAnswerTestsAfresh) {
    probes[L"C:\\there.exe"];
    MakeCheck();
    for (int i = 0; i < 3; ++i) {
        check->Ask(L"C:\\there.exe");
        EXPECT_EQ(Answers(1).size(), 1u);
    }
    EXPECT_EQ(probes[L"C:\\there.exe"], 3);
}

TEST_F(ExistenceCheck, TheLaunchersProbeFollowsTheFileSystem) {
    check = std::make_unique<clsExistenceCheck>(window, AnswerMessage);
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring there = std::wstring(windows) + L"\\notepad.exe";
    const std::wstring gone = std::wstring(windows) + L"\\no such program.exe";
    check->Ask(there);
    check->Ask(gone);
    check->Ask(L"C:\\");
    EXPECT_EQ(Answers(3),
              (std::map<std::wstring, bool>{{there, true}, {gone, false}, {L"C:\\", true}}));
}
