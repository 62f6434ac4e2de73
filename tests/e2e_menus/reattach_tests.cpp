// The menu holder loaded and given its pictures as the main window's first
// load step does, its menus popped up, and unloaded as the main window's
// unload does; then all of it once more in the same process, as when the main
// window is loaded a second time (the main window itself cannot be: its
// unload ends the program).

#include "menu_fixture.h"

#include "desktop.h"
#include "gdi_count.h"
#include "pop_up_menu.h"

#include <thread>

using namespace e2e;
using namespace menus;

namespace {

const POINT PopUpPoint = {300, 200};
const HolderMenu Shown[] = {HolderMenu::ButtonMenu, HolderMenu::Tray};

// One life of the holder, given its pictures `attachments` times. The
// pop-ups' modal loops hold the thread, so it runs on a thread of its own
// while the test's thread looks at the menus.
void HolderLife(int attachments) {
    frmPopUpMenu holder;
    holder.Load();
    for (int i = 0; i < attachments; ++i)
        holder.SetMenuImage();
    // Disabling an item changes only its state: it stays owner-drawn.
    EnableMenuItem(holder.menuButtonMenu(), CmdPaste, MF_BYCOMMAND | MF_GRAYED);
    for (HolderMenu which : Shown)
        holder.PopUp(which, nullptr, PopUpPoint);
    holder.Unload();
}

struct Shot {
    ScreenCapture capture{RECT{}};
    Row firstItem;
};

// Captures each menu the holder pops up and closes it.
std::vector<Shot> WatchHolderLife(int attachments) {
    std::vector<Shot> shots;
    std::thread life(HolderLife, attachments);
    for (size_t i = 0; i < std::size(Shown); ++i) {
        HWND window = nullptr;
        if (!WaitUntil([&] { return (window = OpenPopupMenuWindow()) != nullptr; }))
            break;
        RECT bounds = {};
        GetWindowRect(window, &bounds);
        auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        RECT first = {};
        GetMenuItemRect(nullptr, menu, 0, &first);
        shots.push_back({e2e::StableCapture(bounds), {Offset(first, -bounds.left, -bounds.top)}});
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
        WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); });
    }
    life.join();
    return shots;
}

} // namespace

TEST(MenuHolder, LoadedAgainItShowsTheSameMenusAndFreesWhatItMade) {
    SetCursorPos(4, 4); // no item under the pointer
    std::vector<Shot> first = WatchHolderLife(1);
    const int objectsAfterFirst = CountGdiObjects();
    // Attaching once more while attached starts the owner drawing afresh.
    std::vector<Shot> second = WatchHolderLife(2);
    const int objectsAfterSecond = CountGdiObjects();

    ASSERT_EQ(first.size(), std::size(Shown));
    ASSERT_EQ(second.size(), std::size(Shown));
    const Metrics metrics = Metrics::FromSystem();
    // The cut item of the button menu and the show item of the tray menu.
    EXPECT_TRUE(
        ItemRowLooks(first[0].capture, first[0].firstItem, LoadPicture(4), RowState::Plain));
    Row tray = first[1].firstItem;
    tray.bannerWidth = metrics.bannerWidth;
    EXPECT_TRUE(ItemRowLooks(first[1].capture, tray, LoadPicture(10), RowState::Plain));
    for (size_t i = 0; i < std::size(Shown); ++i)
        EXPECT_TRUE(SamePixels(first[i].capture, second[i].capture)) << "menu " << i;
    EXPECT_EQ(objectsAfterSecond, objectsAfterFirst);
}
