// The page list from the settings file and the page menu built from it.

#include "ini_fixture.h"
#include "page_list.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::wstring>;

// A page's command is FirstPage plus its id, not its position: page 4 is 41004 wherever it stands.
// Cancel lies below this range, so no page can collide with it.
constexpr UINT FirstPage = 41000;
constexpr UINT Cancel = 40100;

// GoogleTest builds a new fixture for each test, so the settings file is absent until a test
// writes it.
class Pages : public ::testing::Test {
protected:
    IniFixture settings;
};

struct MenuItem {
    UINT id;
    std::wstring caption;
    bool separator;
    bool checked;
};

// Reads the items by position, since a separator has no id of its own to ask for. The structure is
// filled anew in each round because GetMenuItemInfoW overwrites cch with the length of the text.
std::vector<MenuItem> ItemsOf(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t caption[256] = {};
        MENUITEMINFOW info = {sizeof info};
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = caption;
        info.cch = static_cast<UINT>(std::size(caption));
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({info.wID, caption, (info.fType & MFT_SEPARATOR) != 0,
                         (info.fState & MFS_CHECKED) != 0});
    }
    return items;
}

} // namespace

TEST_F(Pages, WithoutASettingsFileNinePagesInIdOrder) {
    PageList pages = PageList::Load(settings.ini, 9);
    EXPECT_EQ(pages.PageIds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pages.PageNameList, (Texts{L"Page00", L"Page01", L"Page02", L"Page03", L"Page04",
                                         L"Page05", L"Page06", L"Page07", L"Page08"}));
    EXPECT_EQ(pages.PageShortcutList,
              (Texts{L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i"}));
}

// Position 0 holds page 4 and position 4 holds page 0; the keys 01 to 03 are missing and read as
// their own position. The name 04 therefore comes first, while the shortcut x stays at position 0
// although the name 00 has moved to the end.
TEST_F(Pages, NamesFollowTheIdAndShortcutsThePosition) {
    settings.Write(L"[PageIndex]\n00=04\n04=0\n[PageNames]\n00=最初\n04=ツール\n"
                   L"[PageShortcut]\n00=x\n");
    PageList pages = PageList::Load(settings.ini, 5);
    EXPECT_EQ(pages.PageIds, (std::vector<int>{4, 1, 2, 3, 0}));
    EXPECT_EQ(pages.PageNameList, (Texts{L"ツール", L"Page01", L"Page02", L"Page03", L"最初"}));
    EXPECT_EQ(pages.PageShortcutList, (Texts{L"x", L"b", L"c", L"d", L"e"}));
    EXPECT_EQ(pages.PositionOf(4), 0);
    EXPECT_EQ(pages.PositionOf(0), 4);
    EXPECT_EQ(pages.PositionOf(7), -1);
}

// "abc", 150, -1 and an empty value fall back to the positions 0 to 3. 99 is accepted, and the
// blanks around 7 do not matter.
TEST_F(Pages, IdsThatNoPageCanHaveReadAsThePosition) {
    settings.Write(L"[PageIndex]\n00=abc\n01=150\n02=-1\n03=\n04=99\n05= 7 \n");
    PageList pages = PageList::Load(settings.ini, 6);
    EXPECT_EQ(pages.PageIds, (std::vector<int>{0, 1, 2, 3, 99, 7}));
    EXPECT_EQ(pages.PageNameList[4], L"Page99");
}

TEST_F(Pages, ThereIsAlwaysAPageAndNeverMoreThanTheFormNames) {
    EXPECT_EQ(PageList::Load(settings.ini, 0).Count(), 1);
    EXPECT_EQ(PageList::Load(settings.ini, 500).Count(), 100);
}

// Position 25 takes the last letter; from 26 on the shortcut is empty and the caption has no
// access key.
TEST_F(Pages, ShortcutsPastZAreNone) {
    PageList pages = PageList::Load(settings.ini, 30);
    EXPECT_EQ(pages.PageShortcutList[25], L"z");
    EXPECT_EQ(pages.PageShortcutList[26], L"");
    EXPECT_EQ(pages.MenuCaption(26, true), L"Page26");
}

// An empty shortcut differs from a missing one: page 1 has "01=" and gets no access key, while
// page 2 has no key and gets its default c, shown as a capital.
TEST_F(Pages, CaptionsCarryTheShortcutAsAccessKeyOnlyWhenShortcutsAreUsed) {
    settings.Write(L"[PageNames]\n00=Tools\n01=R&D\n[PageShortcut]\n00=x\n01=\n");
    PageList pages = PageList::Load(settings.ini, 3);
    EXPECT_EQ(pages.MenuCaption(0, true), L"Tools(&X)");
    EXPECT_EQ(pages.MenuCaption(0, false), L"Tools");
    EXPECT_EQ(pages.MenuCaption(1, true), L"R&&D") << "an ampersand of a name is shown as such";
    EXPECT_EQ(pages.MenuCaption(2, true), L"Page02(&C)");
}

// Key 00 holds how many ids follow, so "00=1" reads 20 and leaves 21, and a count that is no
// number reads nothing. Unusable values use up a place but do not end the reading: with "00=3", x
// and 150 are passed over and 10 is kept. The nine pages have ids 0 to 8, which makes 9 the first
// free one.
TEST_F(Pages, FreedIdsAreReadInKeyOrderWithoutIdsInUse) {
    const struct {
        const wchar_t* section;
        std::vector<int> expected;
    } cases[] = {
        {L"00=2\n01=09\n02=12\n", {9, 12}},
        {L"", {}},
        {L"00=abc\n01=09\n", {}},
        {L"00=3\n01=x\n02=150\n03=10\n", {10}},
        {L"00=4\n01=03\n02=11\n03=11\n04=-1\n", {11}}, // 3 is a page, 11 comes once
        {L"00=99999\n01=20\n", {20}},
        {L"00=1\n01=20\n02=21\n", {20}},
    };
    for (const auto& c : cases) {
        // Each write replaces the whole file, so no case sees the keys of the one before.
        settings.Write(std::wstring(L"[DeletePage]\n") + c.section);
        PageList pages = PageList::Load(settings.ini, 9);
        EXPECT_EQ(pages.ReadFreeIds(settings.ini), c.expected) << ToAnsi(c.section);
    }
}

TEST_F(Pages, ThePageMenuCarriesPageIdsThenASeparatorAndCancel) {
    settings.Write(L"[PageIndex]\n00=4\n04=0\n[PageNames]\n04=ツール\n");
    PageList pages = PageList::Load(settings.ini, 5);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | MF_CHECKED, FirstPage, L"Page00"); // as the holder starts
    pages.FillPageMenu(menu, FirstPage, Cancel, false);

    std::vector<MenuItem> items = ItemsOf(menu);
    // Five pages, the separator and Cancel: the item the menu started with is gone, and its check
    // mark with it.
    ASSERT_EQ(items.size(), 7u);
    const UINT ids[] = {4, 1, 2, 3, 0};
    const wchar_t* captions[] = {L"ツール", L"Page01", L"Page02", L"Page03", L"Page00"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].id, FirstPage + ids[i]) << i;
        EXPECT_EQ(items[i].caption, captions[i]) << i;
        EXPECT_FALSE(items[i].checked) << i;
    }
    EXPECT_TRUE(items[5].separator);
    EXPECT_EQ(items[6].id, Cancel);
    EXPECT_EQ(items[6].caption, L"キャンセル");

    pages.FillPageMenu(menu, FirstPage, Cancel, true);
    EXPECT_EQ(ItemsOf(menu).size(), 7u) << "building again replaces the items";
    // The default shortcut goes by position, so page 4 in first place gets A.
    EXPECT_EQ(ItemsOf(menu)[0].caption, L"ツール(&A)");
    DestroyMenu(menu);
}
