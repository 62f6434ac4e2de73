// The button menu and the tray menu of the real launcher as they appear on
// the screen: every row measured and drawn by the launcher, pictures, captions,
// the selected and the disabled states, and the tray menu's banner.

#include "launcher_menus.h"
#include "window_shot.h"

using namespace e2e;
using namespace menus;

namespace {

constexpr int None = -1;

// The pictures of the items by position (Image1 indexes); None for a
// separator.
const int ButtonMenuPictures[] = {4, 3, 2, 1, None, 9, 8, 0, None, 7};
const int TrayMenuPictures[] = {10, None, 14, 11, 13, None, 12};
constexpr int CopyPosition = 1;
constexpr int PastePosition = 2;
constexpr int SettingsPosition = 2;

using MenuPixels = LauncherMenus;

} // namespace

TEST_F(MenuPixels, ButtonMenuRowsShowTheirPicturesAndCaptions) {
    OpenMenu menu = OpenButtonMenu();
    ASSERT_EQ(menu.items.size(), std::size(ButtonMenuPictures));
    ScreenCapture shot = menu.Capture();
    for (size_t position = 0; position < menu.items.size(); ++position) {
        SCOPED_TRACE(::testing::Message() << "position " << position);
        const int picture = ButtonMenuPictures[position];
        if (picture == None) {
            EXPECT_TRUE(SeparatorRowLooks(shot, menu.RowOf(position)));
            continue;
        }
        // The cell holds a button, so only paste is unavailable.
        RowState state = position == PastePosition ? RowState::Greyed : RowState::Plain;
        EXPECT_TRUE(ItemRowLooks(shot, menu.RowOf(position), LoadPicture(picture), state));
    }
}

TEST_F(MenuPixels, ButtonMenuShowsTheSelectedRowInTheHighlight) {
    OpenMenu menu = OpenButtonMenu();
    ASSERT_EQ(menu.items.size(), std::size(ButtonMenuPictures));
    struct Case {
        size_t position;
        RowState state;
    };
    // The disabled paste item selected: a flat grey shape and a grey caption.
    for (Case c :
         {Case{PastePosition, RowState::SelectedGreyed}, Case{CopyPosition, RowState::Selected}}) {
        SCOPED_TRACE(::testing::Message() << "position " << c.position);
        ASSERT_TRUE(Select(menu, c.position));
        auto selectedRow = [&](const ScreenCapture& shot) {
            return ItemRowLooks(shot, menu.RowOf(c.position),
                                LoadPicture(ButtonMenuPictures[c.position]), c.state);
        };
        auto firstRow = [&](const ScreenCapture& shot) {
            return ItemRowLooks(shot, menu.RowOf(0), LoadPicture(ButtonMenuPictures[0]),
                                RowState::Plain);
        };
        // The highlight's corner shows before the rest of the row is drawn:
        // on a loaded machine the menu is looked at until the rows are drawn.
        ScreenCapture shot = menu.Capture();
        WaitUntil([&] {
            shot = menu.Capture();
            return selectedRow(shot) && firstRow(shot);
        });
        EXPECT_TRUE(selectedRow(shot));
        EXPECT_TRUE(firstRow(shot)) << "the other rows stay as they are";
        if (c.state == RowState::Selected) {
            RECT area = menu.bounds;
            InflateRect(&area, 24, 24);
            e2e::SaveScreenshot(e2e::StableCapture(area), L"button-menu");
        }
    }
}

TEST_F(MenuPixels, TrayMenuCarriesTheBannerOnEveryRow) {
    OpenMenu menu = OpenTrayMenu();
    ASSERT_EQ(menu.items.size(), std::size(TrayMenuPictures));
    ScreenCapture shot = menu.Capture();
    const int banner = metrics.bannerWidth;
    for (size_t position = 0; position < menu.items.size(); ++position) {
        SCOPED_TRACE(::testing::Message() << "position " << position);
        const int picture = TrayMenuPictures[position];
        if (picture == None)
            EXPECT_TRUE(SeparatorRowLooks(shot, menu.RowOf(position, banner)));
        else
            EXPECT_TRUE(ItemRowLooks(shot, menu.RowOf(position, banner), LoadPicture(picture),
                                     RowState::Plain));
    }
    const RECT first = menu.RowOf(0).rect;
    const RECT last = menu.RowOf(menu.items.size() - 1).rect;
    EXPECT_TRUE(BannerLooks(shot, first.left, first.top, last.bottom));

    // A selected row keeps its slice of the banner.
    ASSERT_TRUE(Select(menu, SettingsPosition));
    shot = menu.Capture();
    EXPECT_TRUE(ItemRowLooks(shot, menu.RowOf(SettingsPosition, banner),
                             LoadPicture(TrayMenuPictures[SettingsPosition]), RowState::Selected));
    EXPECT_TRUE(BannerLooks(shot, first.left, first.top, last.bottom));
    RECT area = menu.bounds;
    InflateRect(&area, 24, 24);
    e2e::SaveScreenshot(e2e::StableCapture(area), L"tray-menu");
}
