#pragma once
// The install folder and the server that every story of update.exe starts
// from, and what those stories check the updater for.

#include "fixtures.h"
#include "update_fixtures.h"
#include "updater_process.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

inline const std::wstring FailedText = L"アップデートに失敗しました。";

inline std::wstring CaptionOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

inline BOOL CALLBACK CollectText(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(CaptionOf(child));
    return TRUE;
}

inline std::vector<std::wstring> ChildTexts(HWND window) {
    std::vector<std::wstring> texts;
    EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// An install folder with the updater, its two libraries and update.udi; the
// launcher is a recorder, so the test sees how the updater starts it.
class Updater : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteText(L"Kobachi.ini", SavedSettings());
        AddRecorder(folder, L"Kobachi.exe");
        folder.AddBuiltFile(L"update.exe", L"update\\update.exe");
        folder.AddBuiltFile(L"irf.dll", L"update\\irf.dll");
        folder.AddBuiltFile(L"UnLHA32.dll", L"update\\UnLHA32.dll");
        WriteUpdateDescription(folder, L"ABC", server.Url("/info.txt"), L"Kobachi.exe", L"コバチ");
    }

    void ServeUpdate(const std::string& archive, const std::wstring& version = L"1.21") {
        server.Serve("/a.lzh", archive);
        server.Serve("/info.txt", ToAnsiBytes(L"ABC#VER=" + version + L"#SRC=" +
                                              server.Url("/a.lzh") + L"#CRC=" + Crc32Text(archive) +
                                              L"#SIZ=" + std::to_wstring(archive.size()) + L"##"));
    }

    MessageBoxInfo ExpectBox(const UpdaterProcess& updater, const std::wstring& text,
                             const wchar_t* title, BoxIcon icon, std::vector<int> buttons) {
        auto box = updater.WaitForMessageBox(40s);
        if (!box)
            throw std::runtime_error("no message box came");
        EXPECT_EQ(box->text, text);
        EXPECT_EQ(box->title, title);
        EXPECT_EQ(IconKindOf(*box), icon);
        EXPECT_EQ(box->buttons, buttons);
        return *box;
    }

    // The failure end: its message, then the launcher started, then the end.
    void ExpectFailureEnd(const UpdaterProcess& updater) {
        MessageBoxInfo box =
            ExpectBox(updater, FailedText, L"アップデートエラー", BoxIcon::None, {IDOK});
        AnswerAndWaitUntilGone(box, IDOK);
        EXPECT_TRUE(updater.WaitForExit());
        ASSERT_TRUE(WaitForStarts(folder, L"Kobachi.exe"));
        std::vector<StartRecord> starts = StartsOf(folder, L"Kobachi.exe");
        EXPECT_EQ(starts.size(), 1u);
        EXPECT_EQ(_wcsicmp(starts[0].currentFolder.c_str(), folder.Path().c_str()), 0);
    }

    std::string Script(const std::vector<std::wstring>& lines) {
        std::wstring text;
        for (const std::wstring& line : lines)
            text += line + L"\r\n";
        return ToAnsiBytes(text);
    }

    LoopbackHttpServer server;
    InstallFolder folder;
};

} // namespace e2e
