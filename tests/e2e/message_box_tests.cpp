// The driver's reading of message boxes, on boxes of its own process: what the
// tests of both programs rely on to tell the icon kinds apart.

#include "desktop.h"

#include <gtest/gtest.h>

#include <future>

using namespace e2e;

TEST(MessageBoxReader, TellsEveryIconKindApart) {
    struct Case {
        UINT style;
        BoxIcon kind;
    } cases[] = {
        {MB_OK, BoxIcon::None},
        {MB_OK | MB_ICONINFORMATION, BoxIcon::Information},
        {MB_OK | MB_ICONWARNING, BoxIcon::Warning},
        {MB_OK | MB_ICONERROR, BoxIcon::Error},
        {MB_YESNO | MB_ICONQUESTION, BoxIcon::Question},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BoxIconName(c.kind));
        auto shown = std::async(std::launch::async, [&] {
            return MessageBoxW(nullptr, L"本文", L"Kobachi driver", c.style);
        });
        MessageBoxInfo box;
        ASSERT_TRUE(WaitForMessageBox(GetCurrentProcessId(), box));
        EXPECT_EQ(box.hasIcon, c.kind != BoxIcon::None);
        EXPECT_EQ(IconKindOf(box), c.kind);
        AnswerMessageBox(box, (c.style & MB_YESNO) ? IDYES : IDOK);
        EXPECT_NE(shown.get(), 0);
    }
}
