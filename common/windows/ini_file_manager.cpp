#include "ini_file_manager.h"

#include "ansi_text.h"
#include "ini_document.h"
#include "scoped_handle.h"

#include <windows.h>

#include <algorithm>

namespace {

// Larger files are not read: a 32-bit process could not hold them twice.
constexpr ULONGLONG LargestFile = 512ull << 20;

const IniDocument::LeadBytes& SystemLeadBytes() {
    static const IniDocument::LeadBytes table = [] {
        IniDocument::LeadBytes lead = {};
        for (int b = 0; b < 256; ++b)
            lead[static_cast<size_t>(b)] = IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE;
        return lead;
    }();
    return table;
}

// What tells one state of a file from another: whoever saves it writes it
// anew or moves a new file into its place, which changes its size or times.
struct FileIdentity {
    bool exists = false;
    ULONGLONG size = 0;
    FILETIME written = {};
    FILETIME created = {};

    bool operator==(const FileIdentity& other) const {
        return exists == other.exists && size == other.size &&
               CompareFileTime(&written, &other.written) == 0 &&
               CompareFileTime(&created, &other.created) == 0;
    }
};

FileIdentity IdentityOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    FileIdentity identity;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return identity;
    identity.exists = true;
    identity.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    identity.written = data.ftLastWriteTime;
    identity.created = data.ftCreationTime;
    return identity;
}

ULONGLONG SizeOf(HANDLE file) {
    LARGE_INTEGER size = {};
    return GetFileSizeEx(file, &size) ? static_cast<ULONGLONG>(size.QuadPart) : 0;
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Reads the whole file; the error code when it cannot be read.
DWORD ReadWhole(const std::wstring& path, std::string& bytes) {
    ScopedFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return GetLastError();
    ULONGLONG size = SizeOf(file.Get());
    if (size > LargestFile)
        return ERROR_FILE_TOO_LARGE;
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD read = 0;
        if (!ReadFile(file.Get(), bytes.data() + done, chunk, &read, nullptr))
            return GetLastError();
        if (read == 0)
            break; // the file shrank while it was read
        done += read;
    }
    bytes.resize(done);
    return ERROR_SUCCESS;
}

DWORD WriteAndFlush(const std::wstring& path, const std::string& bytes, DWORD attributes) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); // a leftover read-only copy
    ScopedFileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
    if (!file)
        return GetLastError();
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr) ||
            written != chunk)
            return GetLastError() ? GetLastError() : ERROR_DISK_FULL;
        done += written;
    }
    if (!FlushFileBuffers(file.Get()))
        return GetLastError();
    return ERROR_SUCCESS;
}

// The file before this save becomes the backup, unless it is empty: an empty
// file is no state worth going back to, and the backup may be the last good one.
void KeepAsBackup(const std::wstring& path, const std::wstring& backup, ULONGLONG size) {
    if (size == 0)
        return;
    SetFileAttributesW(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(backup.c_str());
    // A second name for the old contents costs no copy; where the file system
    // has no links, a copy. Without a backup the save still goes ahead.
    if (!CreateHardLinkW(backup.c_str(), path.c_str(), nullptr))
        CopyFileW(path.c_str(), backup.c_str(), FALSE);
}

// A program that has the file open for a moment to read it without delete
// sharing (the profile routines, a virus scanner) stops the move: it is tried
// again for a little while before the save counts as failed.
DWORD MoveIntoPlace(const std::wstring& from, const std::wstring& to) {
    constexpr int Attempts = 10;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return ERROR_SUCCESS;
        DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) ||
            attempt == Attempts)
            return error;
        Sleep(10);
    }
}

// Puts `bytes` in the file's place in one step; the error code when it cannot.
DWORD ReplaceContents(const std::wstring& path, const std::wstring& temporary,
                      const std::wstring& backup, const std::string& bytes) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    ULONGLONG size = 0;
    if (exists) {
        // Windows refuses to replace a read-only file; Wine running as root
        // would not, so the attribute is respected here.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return ERROR_ACCESS_DENIED;
        // A program that holds the file open without write sharing keeps it.
        ScopedFileHandle probe(
            CreateFileW(path.c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe)
            return GetLastError();
        size = SizeOf(probe.Get());
    }
    const DWORD kept =
        exists
            ? attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE)
            : 0;
    DWORD error = WriteAndFlush(temporary, bytes, kept ? kept : FILE_ATTRIBUTE_NORMAL);
    if (error) {
        DeleteFileW(temporary.c_str());
        return error;
    }
    if (exists && !backup.empty())
        KeepAsBackup(path, backup, size);
    error = MoveIntoPlace(temporary, path);
    if (error)
        DeleteFileW(temporary.c_str());
    return error;
}

// The profile routines gave a list as names ended by NUL; callers trimmed
// blanks from the ends of the whole list, not from each name.
std::vector<std::wstring> NameList(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty())
            joined += '\0';
        joined += name;
    }
    std::wstring text = FromAnsi(joined);
    size_t first = text.find_first_not_of(L' ');
    std::vector<std::wstring> list;
    if (first == std::wstring::npos)
        return list;
    text = text.substr(first, text.find_last_not_of(L' ') - first + 1);
    for (size_t start = 0;;) {
        size_t nul = text.find(L'\0', start);
        list.push_back(text.substr(start, nul == std::wstring::npos ? nul : nul - start));
        if (nul == std::wstring::npos)
            return list;
        start = nul + 1;
    }
}

std::wstring UpToNul(std::wstring text) {
    text.resize(std::min(text.size(), text.find(L'\0')));
    return text;
}

} // namespace

struct clsIniFileManager::State {
    IniDocument document{std::string_view(), SystemLeadBytes()};
    FileIdentity identity;
    bool loaded = false;  // `document` holds the file as `identity` says
    DWORD readError = 0;  // the file exists and could not be read
    int depth = 0;        // of the batches open
    bool dirty = false;   // changed since the last save
    bool refused = false; // a change of the batch could not be made
    DWORD lastSaveError = 0;

    // The state is taken before the bytes are read: a change in between is
    // read again next time. True when the document was read anew.
    bool Refresh(const std::wstring& path) {
        FileIdentity now = IdentityOf(path);
        if (loaded && now == identity)
            return false;
        std::string bytes;
        DWORD error = now.exists ? ReadWhole(path, bytes) : ERROR_SUCCESS;
        if (error && IsMissing(error)) {
            error = ERROR_SUCCESS; // gone in between
            now = FileIdentity();
        }
        document = IniDocument(bytes, SystemLeadBytes());
        readError = error;
        // An unreadable file is tried again the next time.
        loaded = error == ERROR_SUCCESS;
        identity = now;
        dirty = false;
        return true;
    }

    bool Save(const std::wstring& path, const std::wstring& temporary, const std::wstring& backup) {
        DWORD error = ReplaceContents(path, temporary, backup, document.Bytes());
        dirty = false;
        lastSaveError = error;
        if (error) {
            loaded = false; // the file stays the master copy
            return false;
        }
        identity = IdentityOf(path);
        return true;
    }
};

clsIniFileManager::clsIniFileManager() : state_(std::make_unique<State>()) {}

clsIniFileManager::clsIniFileManager(std::wstring iniFileName)
    : strIniFileName(std::move(iniFileName)), state_(std::make_unique<State>()) {}

clsIniFileManager::~clsIniFileManager() = default;

clsIniFileManager::clsIniFileManager(const clsIniFileManager& other)
    : strIniFileName(other.strIniFileName), state_(std::make_unique<State>()) {}

clsIniFileManager& clsIniFileManager::operator=(const clsIniFileManager& other) {
    if (this != &other)
        IniFileName(other.strIniFileName);
    return *this;
}

void clsIniFileManager::IniFileName(std::wstring iniFileName) {
    strIniFileName = std::move(iniFileName);
    state_ = std::make_unique<State>();
}

void clsIniFileManager::Begin() const {
    if (state_->depth++ == 0) {
        state_->refused = false;
        if (state_->Refresh(strIniFileName) && watcher_)
            watcher_->DocumentReread();
    }
}

bool clsIniFileManager::End() const {
    State& state = *state_;
    if (--state.depth > 0)
        return !state.refused;
    if (state.refused) {
        state.loaded = false;
        state.dirty = false;
        return false;
    }
    if (!state.dirty)
        return true;
    if (beforeSave_)
        beforeSave_();
    return state.Save(strIniFileName, TemporaryFileName(), BackupFileName());
}

void clsIniFileManager::ReadAgain() const {
    if (state_->depth == 0)
        state_->loaded = false;
}

template <typename Edit>
int clsIniFileManager::Change(const std::wstring& section, Edit edit) const {
    Begin();
    State& state = *state_;
    if (state.readError) {
        // Saving over a file that could not be read would lose what it holds.
        state.refused = true;
        state.lastSaveError = state.readError;
    } else if (edit(state.document)) {
        state.dirty = true;
        if (watcher_)
            watcher_->SectionChanged(section);
    }
    bool refused = state.refused;
    bool saved = End();
    return !refused && saved ? 1 : 0;
}

clsIniFileManager::Batch::Batch(const clsIniFileManager& ini) : ini_(&ini) {
    ini_->Begin();
}

clsIniFileManager::Batch::~Batch() {
    Save();
}

bool clsIniFileManager::Batch::Save() {
    if (!ini_)
        return true;
    const clsIniFileManager* ini = ini_;
    ini_ = nullptr;
    return ini->End();
}

unsigned long clsIniFileManager::LastSaveError() const {
    return state_->lastSaveError;
}

int clsIniFileManager::SaveSetting(const std::wstring& Section, const std::wstring& Entry,
                                   const std::wstring& WriteData) const {
    std::string section = ToAnsi(Section), entry = ToAnsi(Entry), value = ToAnsi(WriteData);
    return Change(Section,
                  [&](IniDocument& document) { return document.SetValue(section, entry, value); });
}

std::wstring clsIniFileManager::GetSetting(const std::wstring& Section, const std::wstring& Entry,
                                           const std::wstring& perValue) const {
    Batch read(*this);
    return UpToNul(
        FromAnsi(state_->document.Value(ToAnsi(Section), ToAnsi(Entry), ToAnsi(perValue))));
}

int clsIniFileManager::DelEntry(const std::wstring& Section, const std::wstring& Entry) const {
    std::string section = ToAnsi(Section), entry = ToAnsi(Entry);
    return Change(Section,
                  [&](IniDocument& document) { return document.DeleteKey(section, entry); });
}

int clsIniFileManager::DelSection(const std::wstring& Section) const {
    std::string section = ToAnsi(Section);
    return Change(Section, [&](IniDocument& document) { return document.DeleteSection(section); });
}

std::vector<std::wstring> clsIniFileManager::GetSections() const {
    Batch read(*this);
    return NameList(state_->document.SectionNames());
}

std::vector<std::wstring> clsIniFileManager::GetEntries(const std::wstring& Section) const {
    Batch read(*this);
    return NameList(state_->document.KeyNames(ToAnsi(Section)));
}

bool clsIniFileManager::RestoreFromBackup() const {
    WIN32_FILE_ATTRIBUTE_DATA file = {};
    bool present = GetFileAttributesExW(strIniFileName.c_str(), GetFileExInfoStandard, &file) &&
                   (file.nFileSizeLow != 0 || file.nFileSizeHigh != 0);
    if (present)
        return false;
    std::string bytes;
    if (ReadWhole(BackupFileName(), bytes) != ERROR_SUCCESS || bytes.empty())
        return false;
    // The empty file is not kept: the backup stays as it is.
    bool restored =
        ReplaceContents(strIniFileName, TemporaryFileName(), std::wstring(), bytes) == 0;
    state_->loaded = false;
    return restored;
}
