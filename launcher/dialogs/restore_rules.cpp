/*
 * Turns snapshot listings into display rows and decides which of them can be chosen. Rows keep the
 * order of the listings, and an index into them is what CanRestore takes and FirstRestorable
 * returns.
 */
#include "restore_rules.h"

namespace RestoreRules {

namespace {

// 5 gives "05" and 12 gives "12".
std::wstring TwoDigits(int value) {
    return (value < 10 ? L"0" : L"") + std::to_wstring(value);
}

} // namespace

Row RowOf(const SnapshotListing& snapshot) {
    const SnapshotTime& t = snapshot.Id.Time;
    Row row;
    row.Name = snapshot.Name;
    row.Date = std::to_wstring(t.Year) + L"/" + TwoDigits(t.Month) + L"/" + TwoDigits(t.Day);
    row.Time = TwoDigits(t.Hour) + L":" + TwoDigits(t.Minute) + L":" + TwoDigits(t.Second);
    row.Damaged = snapshot.Summary.Damaged;
    // Buttons stays empty for a damaged snapshot; ItemText then leaves out the fourth column and
    // its tab.
    if (row.Damaged) {
        row.Pages = DamagedText;
    } else {
        row.Pages = std::to_wstring(snapshot.Summary.Pages);
        row.Buttons = std::to_wstring(snapshot.Summary.Buttons);
    }
    return row;
}

std::vector<Row> RowsOf(const std::vector<SnapshotListing>& snapshots) {
    std::vector<Row> rows;
    for (const SnapshotListing& snapshot : snapshots)
        rows.push_back(RowOf(snapshot));
    return rows;
}

std::wstring ItemText(const Row& row) {
    std::wstring text = row.Date + L"\t" + row.Time + L"\t" + row.Pages;
    if (!row.Buttons.empty())
        text += L"\t" + row.Buttons;
    return text;
}

// The bounds are tested before the row is read, so -1 and an empty list give false.
bool CanRestore(const std::vector<Row>& rows, int selected) {
    return selected >= 0 && static_cast<size_t>(selected) < rows.size() &&
           !rows[static_cast<size_t>(selected)].Damaged;
}

// Gives -1 when the list is empty or every row is damaged.
int FirstRestorable(const std::vector<Row>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].Damaged)
            return static_cast<int>(i);
    return -1;
}

// Meant for a row that passed CanRestore: a damaged one has no counts to put into the sentence.
std::wstring Question(const Row& row) {
    return row.Date + L" " + row.Time + L" の設定とボタン (" + row.Pages + L" ページ、" +
           row.Buttons + L" 個のボタン) に戻します。\r\n\r\n" +
           L"今の設定とボタンは、その前にスナップショットとして残ります。\r\n" + L"復元しますか？";
}

} // namespace RestoreRules
