// The index over the button store: which buttons a query finds on which
// pages, in which order, and that it follows changes without growing.

#include "button_index.h"

#include <gtest/gtest.h>

namespace {

// One row of a test's table. Texts a case doesn't need are empty strings, and they go to Set as
// they are.
struct Button {
    ButtonPlace place;
    const wchar_t* name;
    const wchar_t* toolTip;
    const wchar_t* target;
};

// Sets the buttons in the order of the list. The tests list them out of result order, so an order
// they expect has to come from Find and not from the order of insertion.
ButtonIndex IndexOf(std::initializer_list<Button> buttons) {
    ButtonIndex index;
    for (const Button& button : buttons)
        index.Set(button.place, button.name, button.toolTip, button.target);
    return index;
}

// Reduces the hits to page and slot in the order found, so one comparison checks both which
// buttons matched and their order. The rank is dropped here and has to be compared separately.
std::vector<std::pair<int, int>> Places(const std::vector<SearchHit>& hits) {
    std::vector<std::pair<int, int>> places;
    for (const SearchHit& hit : hits)
        places.emplace_back(hit.Place.PageId, hit.Place.Slot);
    return places;
}

using Places_ = std::vector<std::pair<int, int>>;

} // namespace

TEST(ButtonIndex, RanksThenKeepsPageAndSlotOrder) {
    ButtonIndex index = IndexOf({
        {{0, 4}, L"Editor tools", L"", L"C:\\x\\a.exe"},   // name start
        {{0, 1}, L"Text editor", L"", L"C:\\x\\b.exe"},    // word start
        {{5, 0}, L"Editor", L"", L"C:\\x\\c.exe"},         // name start
        {{5, 2}, L"MyEditor", L"", L"C:\\x\\d.exe"},       // word start (camel case)
        {{2, 9}, L"Reeditorial", L"", L"C:\\x\\e.exe"},    // in the name
        {{2, 3}, L"Notes", L"an editor", L"C:\\x\\f.exe"}, // in the tooltip
        {{2, 0}, L"Files", L"", L"C:\\x\\editor.exe"},     // in the file name
        {{2, 1}, L"えでぃたー", L"", L""},                 // no match
    });
    // Page 2 is listed first, yet its hits come last below: the rank decides first, and the page
    // order only among hits of equal rank.
    const int pageOrder[] = {2, 0, 5};
    std::vector<SearchHit> hits = index.Find(L"ＥＤＩＴＯＲ", pageOrder, 100);
    // Within one rank and page the lower slot comes first. (2, 0) matches by its file name and (2,
    // 3) by its tooltip, which is the same rank, so slot 0 leads although slot 3 was set before
    // it.
    EXPECT_EQ(Places(hits), (Places_{{0, 4}, {5, 0}, {0, 1}, {5, 2}, {2, 9}, {2, 0}, {2, 3}}));
    std::vector<MatchRank> ranks;
    for (const SearchHit& hit : hits)
        ranks.push_back(hit.Rank);
    EXPECT_EQ(ranks,
              (std::vector<MatchRank>{MatchRank::NameStart, MatchRank::NameStart,
                                      MatchRank::WordStart, MatchRank::WordStart, MatchRank::InName,
                                      MatchRank::InToolTipOrFile, MatchRank::InToolTipOrFile}));
    EXPECT_EQ(Places(index.Find(L"エディター", pageOrder, 100)), (Places_{{2, 1}}))
        << "katakana finds hiragana";
}

TEST(ButtonIndex, LooksOnlyAtTheListedPagesAndTheGridsSlots) {
    ButtonIndex index = IndexOf({
        {{3, 0}, L"tool a", L"", L""},
        {{3, 14}, L"tool b", L"", L""}, // the last slot of a 5 × 3 grid
        {{3, 15}, L"tool c", L"", L""}, // beyond it
        {{7, 0}, L"tool d", L"", L""},  // a page not in the list
        {{99, 99}, L"tool e", L"", L""},
    });
    const int pageOrder[] = {3, 3, 99, -1, 100}; // a repeated id counts once
    // A count of 15 covers slots 0 to 14, so slot 14 is found and slot 15 is not. (7, 0) stays out
    // because its page is not listed.
    EXPECT_EQ(Places(index.Find(L"tool", pageOrder, 15)), (Places_{{3, 0}, {3, 14}}));
    EXPECT_EQ(Places(index.Find(L"tool", pageOrder, 100)),
              (Places_{{3, 0}, {3, 14}, {3, 15}, {99, 99}}));
    EXPECT_TRUE(index.Find(L"", pageOrder, 100).empty()) << "an empty query finds nothing";
    // This query would only fit if the names of slots 0 and 14 were read as one text. A match may
    // not run from one button into the next.
    EXPECT_TRUE(index.Find(L"tool a tool b", pageOrder, 100).empty());
    EXPECT_TRUE(index.Find(L"tool", {}, 100).empty());
}

TEST(ButtonIndex, FollowsChangesAndIgnoresPlacesOutsideTheStore) {
    ButtonIndex index;
    const int pageOrder[] = {0};
    EXPECT_TRUE(index.Find(L"a", pageOrder, 100).empty()) << "nothing indexed yet";
    index.Set({0, 1}, L"alpha", L"", L"");
    index.Set({0, 2}, L"beta", L"", L"");
    index.Set({0, 1}, L"gamma", L"", L""); // the slot's new button
    // Slot 100 and page -1 lie outside the store. The count of 2 below shows that neither was
    // taken in; the search for "alpha" alone could not, as it covers only slots 0 to 99 of page 0.
    index.Set({0, 100}, L"alpha", L"", L"");
    index.Set({-1, 0}, L"alpha", L"", L"");
    EXPECT_EQ(index.Count(), 2u);
    EXPECT_TRUE(index.Find(L"alpha", pageOrder, 100).empty());
    EXPECT_EQ(Places(index.Find(L"gamma", pageOrder, 100)), (Places_{{0, 1}}));
    index.Clear({0, 2});
    // Clearing a slot that is already empty must not lower the count a second time.
    index.Clear({0, 2});
    EXPECT_EQ(index.Count(), 1u);
    EXPECT_TRUE(index.Find(L"beta", pageOrder, 100).empty());
    index.ClearAll();
    EXPECT_EQ(index.Count(), 0u);
    EXPECT_TRUE(index.Find(L"gamma", pageOrder, 100).empty());
}

TEST(ButtonIndex, RewritingButtonsDoesNotGrowIt) {
    ButtonIndex index;
    // The long tooltip makes up most of each button's text, so replaced texts that were kept would
    // show clearly in MemoryBytes.
    const std::wstring tip(200, L'x');
    for (int slot = 0; slot < 100; ++slot)
        index.Set({1, slot}, L"button " + std::to_wstring(slot), tip, L"C:\\a.exe");
    const size_t full = index.MemoryBytes();
    // 50 rounds over 100 slots make 5000 writes. Keeping every replaced text would take about
    // fifty times the first fill, while the limit below is three times.
    for (int round = 0; round < 50; ++round)
        for (int slot = 0; slot < 100; ++slot)
            index.Set({1, slot},
                      L"round " + std::to_wstring(round) + L" slot " + std::to_wstring(slot) + L";",
                      tip, L"C:\\a.exe");
    EXPECT_LT(index.MemoryBytes(), 3 * full);
    const int pageOrder[] = {1};
    // The semicolon ends the slot number: without it "slot 7" would also match slots 70 to 79.
    EXPECT_EQ(Places(index.Find(L"round 49 slot 7;", pageOrder, 100)), (Places_{{1, 7}}));
    EXPECT_EQ(index.Find(L"slot", pageOrder, 100).size(), 100u);
    // The texts of round 48 were replaced in the last round and must not be found, even if their
    // memory has not been given back yet.
    EXPECT_TRUE(index.Find(L"round 48", pageOrder, 100).empty());
    const size_t before = index.MemoryBytes();
    index.ShrinkToFit();
    // Not strictly less, as there may be nothing to give back. The searches after it check that
    // shrinking kept the texts and their places.
    EXPECT_LE(index.MemoryBytes(), before);
    EXPECT_EQ(Places(index.Find(L"round 49 slot 7;", pageOrder, 100)), (Places_{{1, 7}}));
    EXPECT_EQ(index.Find(L"x", pageOrder, 100).size(), 100u) << "the tooltips";
}
