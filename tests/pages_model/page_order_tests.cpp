// Moving pages within the list and choosing the id of a new page.

#include "page_order.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int>;
using Texts = std::vector<std::wstring>;

// Pages with ids 10, 11, … so that ids and positions differ.
PageOrder ListOf(int count) {
    PageOrder pages;
    for (int i = 0; i < count; ++i)
        pages.Append(10 + i, L"P" + std::to_wstring(10 + i), std::wstring(1, L'a' + i));
    return pages;
}

// For the tests that look at ids alone; names and shortcuts stay empty.
PageOrder ListWithIds(const Ids& ids) {
    PageOrder pages;
    for (int id : ids)
        pages.Append(id, L"", L"");
    return pages;
}

} // namespace

// Move returns the position where the page ends up. A target outside the list is clamped to its
// nearest end, so -1 lands at 0 and 5 lands at 4 in a list of five.
TEST(PageOrderMove, NamesAndShortcutsTravelWithTheirPage) {
    struct Case {
        int from, to, landsAt;
        Ids ids;
        Texts shortcuts;
    } cases[] = {
        {2, 0, 0, {12, 10, 11, 13, 14}, {L"c", L"a", L"b", L"d", L"e"}},  // to the top
        {1, 4, 4, {10, 12, 13, 14, 11}, {L"a", L"c", L"d", L"e", L"b"}},  // to the end
        {3, 2, 2, {10, 11, 13, 12, 14}, {L"a", L"b", L"d", L"c", L"e"}},  // one forward
        {3, 4, 4, {10, 11, 12, 14, 13}, {L"a", L"b", L"c", L"e", L"d"}},  // one back
        {0, -1, 0, {10, 11, 12, 13, 14}, {L"a", L"b", L"c", L"d", L"e"}}, // before the top
        {4, 5, 4, {10, 11, 12, 13, 14}, {L"a", L"b", L"c", L"d", L"e"}},  // past the end
    };
    for (const Case& c : cases) {
        PageOrder pages = ListOf(5);
        EXPECT_EQ(pages.Move(c.from, c.to), c.landsAt) << c.from << " to " << c.to;
        EXPECT_EQ(pages.PageIds, c.ids) << c.from << " to " << c.to;
        EXPECT_EQ(pages.PageShortcutList, c.shortcuts) << c.from << " to " << c.to;
        // ListOf derives each name from its id, so the names can be checked against the moved ids
        // without an expected list of their own.
        for (int p = 0; p < pages.Count(); ++p)
            EXPECT_EQ(pages.PageNameList[p], L"P" + std::to_wstring(pages.PageIds[p]));
    }
}

TEST(PageOrderMove, AMoveFromNoPositionChangesNothing) {
    PageOrder pages = ListOf(3);
    EXPECT_EQ(pages.Move(7, 0), 7);
    // With three pages, position 3 is one past the end, so the swap is ignored.
    pages.Swap(0, 3);
    EXPECT_EQ(pages.PageIds, (Ids{10, 11, 12}));
}

// The freed ids are tried from the last one back, skipping those in use or out of range. Next
// comes the number of pages, and if that is taken, the smallest unused id: pages 0, 1 and 3 give
// 2.
TEST(PageOrderNewPageId, TheLastUsableFreedIdComesFirst) {
    struct Case {
        const char* what;
        Ids pages, freeIds;
        int expected;
    } cases[] = {
        {"nothing freed: the number of pages", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, 9},
        {"the most recently freed", {0, 1, 2, 4}, {3, 5}, 5},
        {"a freed id back in use is passed over", {0, 1, 2, 5}, {3, 5}, 3},
        {"the number of pages in use: the smallest free id", {0, 1, 3}, {}, 2},
        {"freed ids outside the two-digit form are passed over", {0, 1}, {100, -1}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListWithIds(c.pages).NewPageId(c.freeIds), c.expected) << c.what;
}

TEST(PageOrderNewPageId, AFullListHasNoNewId) {
    Ids all;
    for (int id = 0; id < PageOrder::MaxPages; ++id)
        all.push_back(id);
    PageOrder pages = ListWithIds(all);
    EXPECT_FALSE(pages.CanAdd());
    EXPECT_EQ(pages.NewPageId({}), -1);
    // Drops the page with id 99. The 99 pages left make 99 the next id to try, and it is free
    // again.
    pages.RemoveLast();
    EXPECT_TRUE(pages.CanAdd());
    EXPECT_EQ(pages.NewPageId({}), 99);
}

// The first page with an id keeps it and later ones are renumbered in list order, each seeing the
// ids given before it. With three pages of id 2, the second gets the count, 3; the third finds 3
// taken and gets the smallest free id, 0.
TEST(PageOrderRepeatedIds, EachRepeatGetsTheIdOfANewPage) {
    struct Case {
        Ids ids;
        Ids freeIds;
        Ids expectedIds;
        // Positions of the renumbered pages, not their ids.
        Ids expectedChanged;
        // What is left of the freed ids: one that was handed out is removed, one passed over
        // because it is in use stays. From {2, 8} the 8 is taken and the 2 remains.
        Ids expectedFree;
    } cases[] = {
        {{0, 1, 2}, {5}, {0, 1, 2}, {}, {5}},                  // nothing repeats
        {{0, 1, 1, 3}, {}, {0, 1, 4, 3}, {2}, {}},             // the count is free
        {{0, 1, 1, 3}, {7, 9}, {0, 1, 9, 3}, {2}, {7}},        // the last freed id
        {{4, 0, 1, 2, 3, 4}, {}, {4, 0, 1, 2, 3, 6}, {5}, {}}, // the later one moves
        {{2, 2, 2}, {}, {2, 3, 0}, {1, 2}, {}},                // then the smallest
        {{1, 2, 1, 2}, {2, 8}, {1, 2, 8, 4}, {2, 3}, {2}},     // a used freed id stays
    };
    for (const Case& c : cases) {
        PageOrder pages = ListWithIds(c.ids);
        // A copy, because the call edits the list it is given and the case is const.
        Ids freeIds = c.freeIds;
        EXPECT_EQ(pages.GiveRepeatedIdsNewOnes(freeIds), c.expectedChanged);
        EXPECT_EQ(pages.PageIds, c.expectedIds);
        EXPECT_EQ(freeIds, c.expectedFree);
    }
}
