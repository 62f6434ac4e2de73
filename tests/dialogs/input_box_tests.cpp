// The text-input box, answered by typing into it.

#include "desktop.h"
#include "input_box.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <future>

using namespace e2e;

namespace {

// Drives the modal input box from outside: Show blocks, so Open runs it on a worker thread and
// waits for its window. Close types the final key and returns what Show gave back. The two share
// the future and the window handle, so each Open needs its Close before the next.
class InputBox : public ::testing::Test {
protected:
    void Open(const std::wstring& initialText) {
        // The text is copied into the worker, which may outlive the caller's temporary string.
        pending = std::async(std::launch::async, [=] {
            return clsInputBox::Show(nullptr, L"一行目です。\r\n二行目です。", L"ページ名の変更",
                                     initialText);
        });
        WaitUntil([&] {
            for (HWND window : TopLevelWindows(GetCurrentProcessId(), L"#32770"))
                if (IsWindowVisible(window) && WindowText(window) == L"ページ名の変更")
                    box = window;
            return box != nullptr;
        });
        ASSERT_NE(box, nullptr);
        // The box must be in front for typed keys to reach it.
        SetForegroundWindow(box);
        WaitUntil([&] { return GetForegroundWindow() == box; }, std::chrono::seconds(2));
    }
    std::wstring Close(WORD key) {
        TypeKey(key);
        EXPECT_TRUE(WaitUntil([&] {
            return pending.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        }));
        return pending.get();
    }
    HWND Field() const { return GetDlgItem(box, clsInputBox::TextId); }

    std::future<std::wstring> pending;
    HWND box = nullptr;
};

} // namespace

TEST_F(InputBox, ShowsPromptAndSelectedInitialText) {
    Open(L"Page03");
    EXPECT_EQ(WindowText(GetDlgItem(box, clsInputBox::PromptId)), L"一行目です。\r\n二行目です。");
    EXPECT_EQ(WindowText(Field()), L"Page03");
    DWORD start = 0, end = 0;
    SendMessageW(Field(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // Six is the length of Page03, so the whole text is selected.
    EXPECT_EQ(end, 6u);
    EXPECT_EQ(Close(VK_RETURN), L"Page03");
}

TEST_F(InputBox, TypingReplacesTheSelection) {
    Open(L"Page03");
    // Virtual key codes of letters equal their capitals; typed without Shift they give lower case.
    for (WORD key : {'M', 'A', 'I', 'L'})
        TypeKey(key);
    EXPECT_EQ(Close(VK_RETURN), L"mail");
}

TEST_F(InputBox, CancelAndAnEmptiedFieldGiveTheEmptyText) {
    Open(L"Page03");
    EXPECT_EQ(Close(VK_ESCAPE), L"");
    // The old handle would end the next wait at once, before the new box exists.
    box = nullptr;
    Open(L"Page03");
    // One Delete empties the field because all of it is selected.
    TypeKey(VK_DELETE);
    EXPECT_EQ(Close(VK_RETURN), L"");
}
