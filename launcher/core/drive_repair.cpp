/*
 * Walks the store's button sections and exchanges the drive letter at the start of their path
 * texts. Counting and changing share one walk, and a flag decides whether anything is written.
 * Both public functions open a batch first, and the changing one ends with a single save.
 */
#include "drive_repair.h"

#include "shell_data_keys.h"
#include "target_path_rules.h"

namespace {

// The keys whose texts hold a path at their start.
constexpr const wchar_t* PathKeys[] = {ShellDataKeyName(&ShellData::FileName),
                                       ShellDataKeyName(&ShellData::FolderPath),
                                       ShellDataKeyName(&ShellData::Icon)};

// Changes a button's texts, or only tells whether it would; true when it has
// one on drive `from`.
bool RepointButton(const clsIniFileManager& store, const std::wstring& section, wchar_t from,
                   wchar_t to, bool write) {
    bool found = false;
    for (const wchar_t* key : PathKeys) {
        std::optional<std::wstring> changed =
            WithDriveLetter(store.GetSetting(section, key), from, to);
        if (!changed)
            continue;
        found = true;
        // One hit is enough to count the button. When writing, the loop goes on, since the other
        // keys may name the drive too.
        if (!write)
            return true;
        store.SaveSetting(section, key, StoredIniText(*changed));
    }
    return found;
}

int ForEachButtonOnDrive(const clsIniFileManager& store, wchar_t from, wchar_t to, bool write) {
    int buttons = 0;
    for (const std::wstring& section : store.GetSections())
        if (IsShellDataSection(section) && RepointButton(store, section, from, to, write))
            ++buttons;
    return buttons;
}

} // namespace

int CountButtonsOnDrive(const clsIniFileManager& store, wchar_t from) {
    clsIniFileManager::Batch reading(store);
    // The letter stands in for itself: only whether a text matches counts here.
    return ForEachButtonOnDrive(store, from, from, false);
}

bool RepointButtons(const clsIniFileManager& store, wchar_t from, wchar_t to, int& changed) {
    clsIniFileManager::Batch saving(store);
    // Set before the save, so it holds the count even when false is returned.
    changed = ForEachButtonOnDrive(store, from, to, true);
    return saving.Save();
}
