/*
 * Names, checks, counts and thins out snapshots, and restores the file pair through a journal.
 * Names become SnapshotId values, on which ordering, the daily check and the choice of what to
 * remove rest. SummarizeSnapshot holds the files against the parsed manifest before it counts
 * pages and buttons. RestoreFilePair stages copies, puts the journal in place and hands over to
 * ApplyJournal; CompleteInterruptedRestore uses the same ApplyJournal at the next start, so a
 * restore has one way forward whether or not it was cut short. No state is kept here between
 * calls: progress is read from which files exist.
 */
#include "snapshot_rules.h"

#include "ini_document.h"
#include "number_text.h"
#include "page_order.h"
#include "settings.h"
#include "shell_data_keys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>

namespace {

// These words are both written and compared exactly, case included, by the text and parse
// functions below, so changing one makes manifests or journals already on disk unreadable.
const char* const ManifestSection = "Snapshot";
const char* const JournalSection = "Restore";
const char* const Absent = "none";
const char* const Replace = "replace";
const char* const Removal = "remove";

// For ASCII only: the cast keeps just the low byte of each character. File names, section names
// and numbers meet that.
std::string Narrow(std::wstring_view ascii) {
    std::string text;
    for (wchar_t c : ascii)
        text += static_cast<char>(c);
    return text;
}

std::wstring Widen(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// Reads exactly `count` digits and takes no sign or blank. On failure `value` may hold a partial
// number, so callers must drop it.
bool ReadDigits(std::wstring_view text, size_t at, size_t count, int& value) {
    if (at + count > text.size())
        return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
    }
    return true;
}

// The fields come from ReadDigits and cannot be negative, so hour, minute and second need only an
// upper bound.
bool IsValidTime(const SnapshotTime& t) {
    return t.Year >= 1601 && t.Month >= 1 && t.Month <= 12 && t.Day >= 1 && t.Day <= 31 &&
           t.Hour <= 23 && t.Minute <= 59 && t.Second <= 59;
}

std::wstring Digits(int value, int width) {
    std::wstring text = std::to_wstring(value);
    // Pads but never cuts: 5 at width 2 gives "05", 123 stays "123". The max stops a negative
    // difference from turning into a huge size_t.
    return std::wstring(static_cast<size_t>(std::max(0, width - static_cast<int>(text.size()))),
                        L'0') +
           text;
}

std::optional<std::uint64_t> ParseSize(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" is caught by the end
    // test, while a number too large for 64 bits is caught by the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The pages of a settings file: PageNum of them, each position's id as the
// launcher reads [PageIndex] (an id that is no page id reads as the position).
std::set<int> PageIdsOf(const IniDocument& settings, int& pageCount) {
    pageCount = std::clamp(ParseWholeNumber(Widen(settings.Value("Settings", "PageNum", "9")), 9),
                           MinPageNum, MaxPageNum);
    // A set, so an id that two positions share is counted once and its buttons are not added
    // twice.
    std::set<int> ids;
    for (int position = 0; position < pageCount; ++position) {
        int id = ParseWholeNumber(Widen(settings.Value("PageIndex", Narrow(TwoDigit(position)),
                                                       Narrow(std::to_wstring(position)))),
                                  position);
        // An id outside 0 to MaxPageId falls back like unreadable text does: -4 at position 2
        // gives page 2.
        ids.insert(id >= 0 && id <= PageOrder::MaxPageId ? id : position);
    }
    return ids;
}

int ButtonsOf(const IniDocument& store, const std::set<int>& pageIds) {
    // The Existence key is looked up in the table so that the value is parsed by the launcher's
    // own rule. The pointer is used unchecked below, so the table must keep a key of that kind.
    const ShellDataKey* existence = nullptr;
    for (const ShellDataKey& key : ShellDataKeys())
        if (key.kind == ShellDataKind::Existence)
            existence = &key;
    int buttons = 0;
    for (int pageId : pageIds) {
        for (int slot = 0; slot < MaxSlots; ++slot) {
            std::string section = Narrow(ShellDataSection(pageId, slot));
            // A slot without the key is empty, so no record is built for it.
            if (!store.HasValue(section, "Existence"))
                continue;
            ShellData record;
            ReadShellDataValue(record, *existence, Widen(store.Value(section, "Existence")));
            buttons += record.Existence ? 1 : 0;
        }
    }
    return buttons;
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
    return folder + L"\\" + name;
}
std::wstring Staged(const std::wstring& folder, size_t file) {
    return InFolder(folder, SnapshotFiles[file]) + L".new";
}
std::wstring Live(const std::wstring& folder, size_t file) {
    return InFolder(folder, SnapshotFiles[file]);
}
std::wstring Backup(const std::wstring& folder, size_t file) {
    return Live(folder, file) + L".bak";
}
std::wstring Journal(const std::wstring& folder) {
    return InFolder(folder, RestoreJournalName);
}
std::wstring JournalTemporary(const std::wstring& folder) {
    return Journal(folder) + L".tmp";
}

// For each file, whether the restore replaces it (true) or removes it.
using JournalEntries = std::array<bool, SnapshotFileCount>;

// One line for each file, such as "ShellData.ini=remove", in the form ParseJournal expects.
std::string JournalText(const JournalEntries& replaces) {
    std::string text = std::string("[") + JournalSection + "]\r\n";
    for (size_t file = 0; file < SnapshotFileCount; ++file)
        text += Narrow(SnapshotFiles[file]) + "=" + (replaces[file] ? Replace : Removal) + "\r\n";
    return text;
}

std::optional<JournalEntries> ParseJournal(const std::optional<std::string>& bytes) {
    if (!bytes)
        return std::nullopt;
    IniDocument journal(*bytes);
    JournalEntries replaces = {};
    for (size_t file = 0; file < SnapshotFileCount; ++file) {
        std::string value = journal.Value(JournalSection, Narrow(SnapshotFiles[file]));
        // One missing or unknown entry rejects the whole journal; a half-read one could remove a
        // file that was to be replaced.
        if (value != Replace && value != Removal)
            return std::nullopt;
        replaces[file] = value == Replace;
    }
    return replaces;
}

// What the journal says, done: each staged copy moved over its file, each
// file the snapshot did not hold removed. Done again after a kill, it goes on
// from where it stopped.
bool ApplyJournal(PairFileOperations& files, const std::wstring& folder,
                  const JournalEntries& replaces) {
    // The order makes a second run harmless. While a staged copy exists its file has not been
    // replaced yet, so backup and move can both be done again; once it is gone that file is
    // finished, and a new backup would overwrite the old state with the restored one.
    for (size_t file = 0; file < SnapshotFileCount; ++file) {
        if (replaces[file]) {
            if (!files.Exists(Staged(folder, file)))
                continue; // moved before a kill
            files.KeepAsBackup(Live(folder, file), Backup(folder, file));
            if (!files.MoveReplacing(Staged(folder, file), Live(folder, file)))
                return false;
        } else if (!files.Remove(Live(folder, file)) || !files.Remove(Backup(folder, file))) {
            // The journal stays where it is on failure, so the next start tries again.
            return false;
        }
    }
    // The journal goes last, after both files are done; removed earlier, a kill would leave staged
    // copies that the next start throws away.
    return files.Remove(Journal(folder));
}

// Results are ignored: with no journal in place, whatever stays behind is found and removed by
// CompleteInterruptedRestore. Must not run once the journal is in place, as the staged copies are
// then the only source for finishing.
void RemoveStaged(PairFileOperations& files, const std::wstring& folder) {
    for (size_t file = 0; file < SnapshotFileCount; ++file)
        files.Remove(Staged(folder, file));
    files.Remove(JournalTemporary(folder));
}

} // namespace

std::wstring SnapshotName(const SnapshotTime& t, int serial) {
    std::wstring name = Digits(t.Year, 4) + Digits(t.Month, 2) + Digits(t.Day, 2) + L"-" +
                        Digits(t.Hour, 2) + Digits(t.Minute, 2) + Digits(t.Second, 2);
    // The first snapshot of a second carries no suffix; ParseSnapshotName relies on that and
    // refuses "-1".
    if (serial > 1)
        name += L"-" + std::to_wstring(serial);
    return name;
}

std::optional<SnapshotId> ParseSnapshotName(std::wstring_view name) {
    SnapshotId id;
    SnapshotTime& t = id.Time;
    // The length is tested first, which keeps name[8] in range. Year, month and day fill positions
    // 0 to 7, the hyphen is at 8, and hour, minute and second fill 9 to 14.
    if (name.size() < 15 || name[8] != L'-' || !ReadDigits(name, 0, 4, t.Year) ||
        !ReadDigits(name, 4, 2, t.Month) || !ReadDigits(name, 6, 2, t.Day) ||
        !ReadDigits(name, 9, 2, t.Hour) || !ReadDigits(name, 11, 2, t.Minute) ||
        !ReadDigits(name, 13, 2, t.Second) || !IsValidTime(t))
        return std::nullopt;
    if (name.size() == 15)
        return id;
    std::wstring_view serial = name.substr(15);
    // Accepts "-2" to "-9999". Refusing a leading zero and any serial below 2 leaves one spelling
    // for each id, so two different names never parse to the same snapshot.
    if (serial.size() < 2 || serial.size() > 5 || serial[0] != L'-' || serial[1] == L'0' ||
        !ReadDigits(serial, 1, serial.size() - 1, id.Serial) || id.Serial < 2)
        return std::nullopt;
    return id;
}

std::wstring NextSnapshotName(const std::vector<std::wstring>& existing, const SnapshotTime& now) {
    // Tries serials upwards until one is free: with "20260521-093015" and "20260521-093015-2"
    // present, the result ends in "-3". Gaps are filled, so a removed serial can be used again.
    for (int serial = 1;; ++serial) {
        std::wstring name = SnapshotName(now, serial);
        bool taken = std::any_of(existing.begin(), existing.end(), [&](const std::wstring& other) {
            return ParseSnapshotName(other) == ParseSnapshotName(name);
        });
        if (!taken)
            return name;
    }
}

bool HasSnapshotOfDay(const std::vector<std::wstring>& existing, const SnapshotTime& now) {
    return std::any_of(existing.begin(), existing.end(), [&](const std::wstring& name) {
        std::optional<SnapshotId> id = ParseSnapshotName(name);
        // Names that do not parse are passed over here, so a foreign folder never counts as
        // today's snapshot.
        return id && id->Time.Year == now.Year && id->Time.Month == now.Month &&
               id->Time.Day == now.Day;
    });
}

std::vector<std::wstring> NewestFirst(const std::vector<std::wstring>& names) {
    std::vector<std::pair<SnapshotId, std::wstring>> snapshots;
    for (const std::wstring& name : names)
        if (std::optional<SnapshotId> id = ParseSnapshotName(name))
            snapshots.emplace_back(*id, name);
    // Sorts by parsed id, time first and then serial. Sorting the names as text would put "-10"
    // below "-9".
    std::sort(snapshots.begin(), snapshots.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::wstring> sorted;
    for (auto& snapshot : snapshots)
        sorted.push_back(std::move(snapshot.second));
    return sorted;
}

std::vector<std::wstring> SnapshotsToRemove(const std::vector<std::wstring>& existing,
                                            const std::wstring& taken, size_t kept) {
    std::vector<std::wstring> newest = NewestFirst(existing);
    std::vector<std::wstring> removed;
    size_t keeping = 0;
    // While `taken` is still ahead in the list, one place is held back for it. If it is not in the
    // list at all, this starts as true and no place is reserved.
    bool takenKept = std::find(newest.begin(), newest.end(), taken) == newest.end();
    // Example with a clock set back: kept is 2, the list is C, B, A and A was just taken. C stays
    // because 0 + 1 < 2, B goes because 1 + 1 is not below 2, and A stays as the taken one.
    for (const std::wstring& name : newest) {
        if (name == taken) {
            takenKept = true;
            ++keeping;
        } else if (keeping + (takenKept ? 0 : 1) < kept) {
            ++keeping;
        } else {
            removed.push_back(name);
        }
    }
    return removed;
}

bool SnapshotManifest::operator==(const SnapshotManifest& other) const {
    return std::equal(std::begin(Sizes), std::end(Sizes), std::begin(other.Sizes));
}

std::string ManifestText(const SnapshotManifest& manifest) {
    std::string text = std::string("[") + ManifestSection + "]\r\n";
    // A size of 0 is written as "0" and is distinct from "none", which stands for an empty
    // optional.
    for (size_t file = 0; file < SnapshotFileCount; ++file) {
        const auto& size = manifest.Sizes[file];
        text +=
            Narrow(SnapshotFiles[file]) + "=" + (size ? std::to_string(*size) : Absent) + "\r\n";
    }
    return text;
}

std::optional<SnapshotManifest> ParseManifest(std::string_view bytes) {
    IniDocument document(bytes);
    SnapshotManifest manifest;
    for (size_t file = 0; file < SnapshotFileCount; ++file) {
        std::string key = Narrow(SnapshotFiles[file]);
        // A key that is not there differs from "none": it means the manifest is incomplete, and
        // the whole of it is refused.
        if (!document.HasValue(ManifestSection, key))
            return std::nullopt;
        std::string value = document.Value(ManifestSection, key);
        if (value == Absent)
            continue;
        manifest.Sizes[file] = ParseSize(value);
        // Without this check a size that does not parse would leave the optional empty and pass
        // for "none".
        if (!manifest.Sizes[file])
            return std::nullopt;
    }
    return manifest;
}

bool IsIniText(std::string_view bytes) {
    // Splits at each CR or LF, so a CRLF yields an extra empty line, which passes as blank. Empty
    // input passes as well.
    for (size_t begin = 0; begin < bytes.size();) {
        size_t end = bytes.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(begin, end - begin);
        if (line.find('\0') != std::string_view::npos)
            return false;
        size_t first = line.find_first_not_of(" \t");
        // The npos test has to come first, because line[first] is read right after it.
        bool fits = first == std::string_view::npos || line[first] == ';' || line[first] == '[' ||
                    line.find('=') != std::string_view::npos;
        if (!fits)
            return false;
        // For a last line without a line end this gives size + 1, which ends the loop.
        begin = end + 1;
    }
    return true;
}

SnapshotSummary SummarizeSnapshot(const std::optional<std::string>& manifestBytes,
                                  const std::optional<std::string> (&files)[SnapshotFileCount]) {
    // Starts out damaged, and each early return hands it back that way with zero pages and
    // buttons; only a run through all checks clears the flag.
    SnapshotSummary summary;
    std::optional<SnapshotManifest> manifest =
        manifestBytes ? ParseManifest(*manifestBytes) : std::nullopt;
    if (!manifest)
        return summary;
    bool anyFile = false;
    for (size_t file = 0; file < SnapshotFileCount; ++file) {
        const auto& size = manifest->Sizes[file];
        if (!size)
            continue;
        // Presence is tested before the size and text are read. A file the manifest gives as
        // "none" is skipped above, even if bytes for it were passed in.
        if (!files[file] || files[file]->size() != *size || !IsIniText(*files[file]))
            return summary;
        anyFile = true;
    }
    if (!anyFile)
        return summary;
    // A file the snapshot does not hold is read as empty text, so defaults apply: without
    // ShellData.ini no slot has a value and the count is 0. The views point into `files`, which
    // outlives them.
    auto held = [&](size_t file) {
        return manifest->Sizes[file] ? std::string_view(*files[file]) : std::string_view();
    };
    IniDocument settings(held(0));
    IniDocument store(held(1));
    // PageIdsOf also sets summary.Pages, which can be larger than the number of ids when positions
    // share one.
    std::set<int> pageIds = PageIdsOf(settings, summary.Pages);
    summary.Buttons = ButtonsOf(store, pageIds);
    summary.Damaged = false;
    return summary;
}

PairRestore RestoreFilePair(PairFileOperations& files, const std::wstring& folder,
                            const std::wstring& snapshotFolder, const SnapshotManifest& manifest) {
    // Up to the journal's move only ".new" files and the journal's temporary are touched, so every
    // failure until then can be undone by RemoveStaged and reported as NotStarted.
    JournalEntries replaces = {};
    for (size_t file = 0; file < SnapshotFileCount; ++file) {
        replaces[file] = manifest.Sizes[file].has_value();
        // For a file the snapshot does not hold, an old staged copy is cleared away. Left there,
        // it would be moved in as live data if the journal later proved unreadable, since every
        // staged copy is then applied.
        bool staged = replaces[file]
                          ? files.CopyFlushed(InFolder(snapshotFolder, SnapshotFiles[file]),
                                              Staged(folder, file))
                          : files.Remove(Staged(folder, file));
        if (!staged) {
            RemoveStaged(files, folder);
            return PairRestore::NotStarted;
        }
    }
    // The journal comes into place in one step: from here on the restore is
    // one that the next start completes.
    if (!files.WriteFlushed(JournalTemporary(folder), JournalText(replaces)) ||
        !files.MoveReplacing(JournalTemporary(folder), Journal(folder))) {
        RemoveStaged(files, folder);
        return PairRestore::NotStarted;
    }
    // A failure from here on cleans up nothing: journal and staged copies are what the next start
    // needs to finish.
    return ApplyJournal(files, folder, replaces) ? PairRestore::Restored : PairRestore::Pending;
}

InterruptedRestore CompleteInterruptedRestore(PairFileOperations& files,
                                              const std::wstring& folder) {
    // The journal is looked for before the staged copies, because it decides what they mean: with
    // it they must go in, without it they are leftovers to remove.
    if (files.Exists(Journal(folder))) {
        // A journal is moved into place whole; one that does not read (a hand
        // at work) still says that the staged copies were meant to go in.
        JournalEntries everyStaged;
        // Marking every file as replaced removes nothing: ApplyJournal skips a file that has no
        // staged copy, so only copies that exist take effect.
        everyStaged.fill(true);
        JournalEntries replaces = ParseJournal(files.Read(Journal(folder))).value_or(everyStaged);
        return ApplyJournal(files, folder, replaces) ? InterruptedRestore::Completed
                                                     : InterruptedRestore::Pending;
    }
    bool staged = false;
    for (size_t file = 0; file < SnapshotFileCount; ++file)
        staged = staged || files.Exists(Staged(folder, file));
    // A temporary journal alone also counts as an interrupted restore; it was never moved into
    // place, so it is dropped rather than applied.
    staged = staged || files.Exists(JournalTemporary(folder));
    if (!staged)
        return InterruptedRestore::None;
    RemoveStaged(files, folder);
    return InterruptedRestore::RolledBack;
}
