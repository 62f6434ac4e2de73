// clsLink bound to a label of this process: the caption and look it gives
// the label, and what a click does with and without BeforeJump.

#include "link.h"

#include "scoped_handle.h"
#include "window_base.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Binds a clsLink to a real static control and judges it from outside, by the label's text, its
// client size and the colours of the pixels it paints. The fixture makes a fresh parent window and
// label for each test. Mouse messages are sent and not posted, so they are handled before the call
// returns and no message loop is needed.
class LinkLabel : public ::testing::Test {
protected:
    void SetUp() override {
        // The parent is never shown; painting is checked through a memory surface instead of the
        // screen.
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr,
                                 nullptr, nullptr);
        // The 5 by 5 size is smaller than any caption needs, so growth beyond 5 shows that the
        // link has resized the label.
        label =
            CreateWindowExW(0, L"STATIC", L"design-time text", WS_CHILD | WS_VISIBLE | SS_NOTIFY,
                            10, 10, 5, 5, window, nullptr, nullptr, nullptr);
    }
    // Destroying the parent destroys the label with it, if it still exists.
    void TearDown() override { DestroyWindow(window); }

    SIZE LabelSize() const {
        RECT client = {};
        GetClientRect(label, &client);
        return SIZE{client.right, client.bottom};
    }
    // The pixels the label paints, counted by colour.
    int PaintedPixels(COLORREF colour) const {
        SIZE size = LabelSize();
        ScopedMemorySurface surface =
            ScopedMemorySurface::Compatible(ScreenSurface(), size.cx, size.cy);
        // Makes the label draw its client area into the memory surface, whether or not it can be
        // seen.
        SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.Dc()), PRF_CLIENT);
        int count = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                count += GetPixel(surface.Dc(), x, y) == colour;
        return count;
    }
    void ClickLabel() const {
        // The point (1, 1) lies inside the label even at its initial size.
        SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    }

    HWND window = nullptr;
    HWND label = nullptr;
};

std::wstring Text(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// An address that nothing can open: the shell fails and says nothing.
const wchar_t* const Nowhere = L"C:\\no such folder\\no such file.kobachi-test";

} // namespace

TEST_F(LinkLabel, ACaptionSetBeforeBindingShowsOnceALabelIsBound) {
    clsLink link;
    link.Caption(L"Kobachi のページ");
    link.ToolTipText(L"tip");
    // Caption and tip can be given with no label bound; the link has to keep them until there is
    // one.
    EXPECT_EQ(link.InternetLink(), nullptr);
    link.InternetLink(label);
    EXPECT_EQ(link.InternetLink(), label);
    EXPECT_EQ(Text(label), L"Kobachi のページ");
    SIZE fitted = LabelSize();
    EXPECT_GT(fitted.cx, 5) << "the label fits its text";
    EXPECT_GT(fitted.cy, 5);
    EXPECT_GT(PaintedPixels(clsLink::LinkColour), 0);
    EXPECT_EQ(PaintedPixels(clsLink::VisitedColour), 0);

    link.Caption(L"K");
    EXPECT_EQ(Text(label), L"K");
    EXPECT_LT(LabelSize().cx, fitted.cx) << "and follows a new caption";
}

TEST_F(LinkLabel, AClickAsksBeforeJumpingAndACancelledJumpIsNoVisit) {
    clsLink link;
    link.InternetLink(label);
    link.Caption(L"オンラインアップデート");
    link.URL(Nowhere);
    int asked = 0;
    link.BeforeJump = [&](bool& cancel) {
        ++asked;
        cancel = true;
    };
    ClickLabel();
    EXPECT_EQ(asked, 1);
    // The cancelled jump leaves the link in its unvisited colour, both as reported and as painted.
    EXPECT_EQ(link.ForeColor(), clsLink::LinkColour);
    EXPECT_EQ(PaintedPixels(clsLink::VisitedColour), 0);

    // A press that ends outside the label is no click.
    SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    // The negative position lies above and to the left of the label, so the count stays at 1 from
    // the earlier click.
    SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(-20, -20));
    EXPECT_EQ(asked, 1);
}

TEST_F(LinkLabel, AnAddressThatCannotBeOpenedStillCountsAsFollowed) {
    clsLink link;
    link.InternetLink(label);
    link.Caption(L"http://127.0.0.1/");
    link.URL(Nowhere);
    // BeforeJump is left unset here, so nothing asks or cancels and the click goes straight on to
    // the jump.
    ClickLabel();
    EXPECT_EQ(link.ForeColor(), clsLink::VisitedColour);
    EXPECT_GT(PaintedPixels(clsLink::VisitedColour), 0);
    EXPECT_EQ(PaintedPixels(clsLink::LinkColour), 0);
}

TEST_F(LinkLabel, TheLinkLetsGoOfALabelThatIsDestroyed) {
    clsLink link;
    link.InternetLink(label);
    // The label goes while the link is still bound to it. The link has to drop the handle by
    // itself, since Windows may later reuse its value for another window.
    DestroyWindow(label);
    EXPECT_EQ(link.InternetLink(), nullptr);
    link.Caption(L"still fine"); // nothing bound: only remembered
    EXPECT_EQ(link.Caption(), L"still fine");
}
