/*
 * Builds the ordered key writes of OK from a copy of the dialog's fields, and maps the window size
 * between its stored value and its list position. Both builders pair Texts and FieldKeys by the
 * same index and append the window size after the boxes. Nothing here writes to the store.
 */
#include "property_rules.h"

namespace PropertyRules {

namespace {

constexpr int NormalWindow = 1; // SW_SHOWNORMAL
constexpr int Maximised = 3;    // SW_SHOWMAXIMIZED
constexpr int Minimised = 6;    // SW_MINIMIZE

KeyWrite WindowSizeWrite(const DialogFields& fields) {
    return {WindowSizeKey, std::to_wstring(WindowSizeForListPosition(fields.WindowSizePosition))};
}

} // namespace

int WindowSizeListPosition(int windowSize) {
    switch (windowSize) {
    case Maximised:
        return 1;
    case Minimised:
        return 2;
    default:
        return 0;
    }
}

int WindowSizeEntryOf(const std::wstring& text) {
    for (size_t position = 0; position < WindowSizeEntries.size(); ++position) {
        if (text == WindowSizeEntries[position])
            return static_cast<int>(position);
    }
    return -1;
}

// Not a full inverse of WindowSizeListPosition: a stored 2 opens at position 0 and goes back as 1.
int WindowSizeForListPosition(int position) {
    switch (position) {
    case 1:
        return Maximised;
    case 2:
        return Minimised;
    default:
        return NormalWindow;
    }
}

// Empty texts are written too, so that clearing a box replaces the value stored before.
OkWrites EditModeWrites(const DialogFields& fields) {
    OkWrites writes;
    for (int field = 0; field < FieldCount; ++field)
        writes.Keys.push_back({FieldKeys[field], fields.Texts[field]});
    writes.Keys.push_back(WindowSizeWrite(fields));
    writes.Keys.push_back({IconKey, fields.IconText});
    writes.SaveStrip = true;
    return writes;
}

// An empty box is skipped, as its write would blank what the registration stored.
OkWrites DirectEntryWrites(const DialogFields& fields) {
    OkWrites writes;
    for (int field = 0; field < FieldCount; ++field) {
        if (!fields.Texts[field].empty())
            writes.Keys.push_back({FieldKeys[field], fields.Texts[field]});
    }
    writes.Keys.push_back(WindowSizeWrite(fields));
    if (!fields.IconText.empty()) {
        writes.Keys.push_back({IconKey, fields.IconText});
        writes.SaveStrip = true;
    }
    return writes;
}

std::wstring FolderForRetry(const std::wstring& target, const std::wstring& containingFolder) {
    return target.size() == 3 ? target : containingFolder;
}

} // namespace PropertyRules
