// The restore list's rules: what a row shows of a snapshot, which rows can be
// restored, and the question asked before.

#include "restore_rules.h"

#include <gtest/gtest.h>

using namespace RestoreRules;

namespace {

// Checks the path from snapshot listings to the restore list: RowsOf makes rows in the order
// given, and the item text, the question and the choice of a row all work on those rows. Listing
// takes date and time from the name and dereferences the parsed result at once, so a test must
// pass a well-formed snapshot name.
SnapshotListing Listing(const wchar_t* name, bool damaged, int pages, int buttons) {
    return {name, *ParseSnapshotName(name), SnapshotSummary{damaged, pages, buttons}};
}

} // namespace

TEST(RestoreRows, ShowDateTimeAndCountsOrThatTheSnapshotIsDamaged) {
    std::vector<Row> rows = RowsOf(
        {Listing(L"20260521-093015-2", false, 9, 12), Listing(L"20260107-000500", true, 0, 0)});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, L"20260521-093015-2");
    EXPECT_EQ(ItemText(rows[0]), L"2026/05/21\t09:30:15\t9\t12");
    // A damaged snapshot has one message in place of both counts, so its text has three columns,
    // not four.
    EXPECT_EQ(ItemText(rows[1]), L"2026/01/07\t00:05:00\t破損しています");
    EXPECT_EQ(Question(rows[0]), L"2026/05/21 09:30:15 の設定とボタン (9 ページ、12 個のボタン) "
                                 L"に戻します。\r\n\r\n"
                                 L"今の設定とボタンは、その前にスナップショットとして残ります。"
                                 L"\r\n復元しますか？");
}

TEST(RestoreRows, OnlyAWholeSnapshotCanBeChosen) {
    std::vector<Row> rows =
        RowsOf({Listing(L"20260521-093015", true, 0, 0), Listing(L"20260520-093015", false, 1, 0),
                Listing(L"20260519-093015", false, 2, 3)});
    struct Case {
        int selected;
        bool restorable;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}, {3, false}};
    // Row 1 has a page but no buttons and can still be restored. Positions -1 and 3 lie outside
    // the rows and are refused.
    for (const Case& c : cases)
        EXPECT_EQ(CanRestore(rows, c.selected), c.restorable) << c.selected;
    EXPECT_EQ(FirstRestorable(rows), 1);
    EXPECT_EQ(FirstRestorable(RowsOf({Listing(L"20260521-093015", true, 0, 0)})), -1);
    EXPECT_EQ(FirstRestorable({}), -1);
}
