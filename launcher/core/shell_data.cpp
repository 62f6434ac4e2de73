/*
 * Carries button records between ShellData and INI sections by looping over the key table or the
 * slots under one Batch. For writes and deletes, the result is that of the Batch's Save.
 */
#include "shell_data.h"

ShellData ReadShellData(const clsIniFileManager& ini, const std::wstring& section) {
    clsIniFileManager::Batch reading(ini);
    ShellData record;
    for (const ShellDataKey& key : ShellDataKeys())
        ReadShellDataValue(record, key, ini.GetSetting(section, key.name, DefaultShellDataText(key)));
    return record;
}

bool WriteShellData(const clsIniFileManager& ini, const std::wstring& section,
                    const ShellData& record) {
    clsIniFileManager::Batch batch(ini);
    for (const ShellDataKey& key : ShellDataKeys())
        ini.SaveSetting(section, key.name, StoredShellDataValue(record, key));
    return batch.Save();
}

bool DeletePageSections(const clsIniFileManager& ini, int pageId) {
    clsIniFileManager::Batch saving(ini);
    // Slots run from 0 to 99, so page 3 covers "03_00" to "03_99".
    for (int slot = 0; slot < SlotsPerPage; ++slot)
        ini.DelSection(ShellDataSection(pageId, slot));
    return saving.Save();
}
