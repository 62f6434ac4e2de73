#pragma once
// The rules of the restore list, apart from its window: what each row shows
// of a snapshot, which rows can be restored, and the question asked before.
// Portable.

#include "snapshot_rules.h"

#include <string>
#include <vector>

namespace RestoreRules {

// The columns of a row, and whether it can be chosen.
struct Row {
    std::wstring Name; // the snapshot's folder
    std::wstring Date; // "2026/05/21"
    std::wstring Time; // "09:30:15"
    std::wstring Pages;
    std::wstring Buttons;
    bool Damaged = false;
};
constexpr int ColumnCount = 4;
// The column captions, and where each column starts in the list (96 DPI).
constexpr const wchar_t* ColumnCaptions[ColumnCount] = {L"日付", L"時刻", L"ページ数", L"ボタン数"};
constexpr int ColumnLefts[ColumnCount] = {6, 86, 156, 222};

const wchar_t* const DamagedText = L"破損しています";

// A damaged snapshot shows DamagedText where its counts would be.
Row RowOf(const SnapshotListing& snapshot);
std::vector<Row> RowsOf(const std::vector<SnapshotListing>& snapshots);

// The text the list holds for a row: its columns separated by tabs.
std::wstring ItemText(const Row& row);

// Whether the row at `selected` (-1: none) can be restored: a row that
// exists and is not damaged.
bool CanRestore(const std::vector<Row>& rows, int selected);
// The row selected when the list opens: the newest one that can be restored.
int FirstRestorable(const std::vector<Row>& rows);

// The question asked before the restore.
std::wstring Question(const Row& row);

} // namespace RestoreRules
