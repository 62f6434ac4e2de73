/*
 * Keeps a search index in step with the button store by noting changes as they are told and
 * applying them at the next look. The watcher calls only take notes: a set of page and slot pairs
 * for single sections, or a flag for the whole store. Current then does the reading inside one
 * batch and returns the index.
 */
#include "button_store_index.h"

#include "shell_data.h"

namespace {

int Digit(wchar_t c) {
    return c >= L'0' && c <= L'9' ? c - L'0' : -1;
}

// Matches on kind and, for texts, on the member the key fills. When nothing matches, the table's
// first entry is returned, so the table must not be empty.
const ShellDataKey& KeyOf(ShellDataKind kind, std::wstring ShellData::*field = nullptr) {
    for (const ShellDataKey& key : ShellDataKeys())
        if (key.kind == kind && key.text == field)
            return key;
    return ShellDataKeys().front();
}

} // namespace

bool ParseShellDataSection(const std::wstring& section, ButtonPlace& place) {
    size_t first = section.find_first_not_of(L" \t");
    size_t last = section.find_last_not_of(L" \t");
    // An empty or blank name leaves first at npos, which is tested before the length. For "
    // 07_12", first is 1 and last is 5, which makes five characters with the underscore at index
    // 3.
    if (first == std::wstring::npos || last - first + 1 != 5 || section[first + 2] != L'_')
        return false;
    const wchar_t* name = section.c_str() + first;
    int digits[] = {Digit(name[0]), Digit(name[1]), Digit(name[3]), Digit(name[4])};
    for (int digit : digits)
        if (digit < 0)
            return false;
    place = {digits[0] * 10 + digits[1], digits[2] * 10 + digits[3]};
    return true;
}

clsButtonStoreIndex::clsButtonStoreIndex(clsIniFileManager& store) : store_(store) {
    store_.SetWatcher(this);
}

clsButtonStoreIndex::~clsButtonStoreIndex() {
    store_.SetWatcher(nullptr);
}

void clsButtonStoreIndex::SectionChanged(const std::wstring& section) {
    ButtonPlace place;
    if (ParseShellDataSection(section, place))
        changed_.insert({place.PageId, place.Slot});
}

void clsButtonStoreIndex::DocumentReread() {
    wholeStore_ = true;
}

// Reading inside the batch does not look at the file again, so nothing is
// told meanwhile except by the look that opens it.
const ButtonIndex& clsButtonStoreIndex::Current() {
    // Opened before the flag is tested, because the look it takes at the file may set that flag.
    clsIniFileManager::Batch look(store_);
    if (wholeStore_) {
        wholeStore_ = false;
        // The full pass reads these slots anyway.
        changed_.clear();
        IndexEverything();
    }
    std::set<std::pair<int, int>> changed;
    // The swap empties the member, so each noted slot is read once, and the loop runs over a set
    // the watcher calls do not touch.
    changed.swap(changed_);
    for (const auto& [pageId, slot] : changed)
        IndexSlot({pageId, slot});
    return index_;
}

void clsButtonStoreIndex::IndexEverything() {
    ++builds_;
    index_.ClearAll();
    for (const std::wstring& section : store_.GetSections()) {
        ButtonPlace place;
        if (ParseShellDataSection(section, place))
            IndexSlot(place);
    }
    index_.ShrinkToFit();
}

// Only the keys the search compares are read, as ReadShellData reads them.
void clsButtonStoreIndex::IndexSlot(ButtonPlace place) {
    static const ShellDataKey& existence = KeyOf(ShellDataKind::Existence);
    static const ShellDataKey& name = KeyOf(ShellDataKind::Text, &ShellData::Name);
    static const ShellDataKey& toolTip = KeyOf(ShellDataKind::Text, &ShellData::ToolTip);
    static const ShellDataKey& fileName = KeyOf(ShellDataKind::Text, &ShellData::FileName);
    const std::wstring section = ShellDataSection(place.PageId, place.Slot);
    auto read = [&](const ShellDataKey& key) {
        return store_.GetSetting(section, key.name, DefaultShellDataText(key));
    };
    ShellData record;
    ReadShellDataValue(record, existence, read(existence));
    // A slot without a button is taken out of the index, which is how a removed button disappears
    // from the search.
    if (!record.Existence) {
        index_.Clear(place);
        return;
    }
    index_.Set(place, read(name), read(toolTip), read(fileName));
}
