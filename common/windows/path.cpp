#include "path.h"

#include "ansi_text.h"
#include "scoped_handle.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

constexpr wchar_t Yen = L'\\';

// ---- path text -------------------------------------------------------------

bool EndsWithYen(const std::wstring& text) {
    return !text.empty() && text.back() == Yen;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// Drops the last character, both halves of a surrogate pair together.
void DropLastCharacter(std::wstring& text) {
    if (text.empty())
        return;
    bool pair =
        text.size() >= 2 && IsLowSurrogate(text.back()) && IsHighSurrogate(text[text.size() - 2]);
    text.resize(text.size() - (pair ? 2 : 1));
}

// The first `count` characters, never ending inside a surrogate pair.
std::wstring FirstCharacters(const std::wstring& text, size_t count) {
    std::wstring head = text.substr(0, count);
    if (!head.empty() && IsHighSurrogate(head.back()))
        head.pop_back();
    return head;
}

size_t Width(const std::wstring& text) {
    return AnsiByteLength(text);
}

// Runs a shell path routine that edits a wide string in place on a copy of
// `text` and returns the copy up to its first NUL.
template <typename Routine> std::wstring EditedCopy(const std::wstring& text, Routine routine) {
    std::vector<wchar_t> buffer(text.begin(), text.end());
    buffer.resize(std::max<size_t>(text.size() + 1, MAX_PATH), L'\0');
    routine(buffer.data());
    return std::wstring(buffer.data());
}

// ---- file-system objects ---------------------------------------------------

DWORD Attributes(const std::wstring& path) {
    if (path.empty())
        return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(path.c_str());
}

bool IsFile(const std::wstring& path) {
    DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::wstring& path) {
    DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDriveRootText(const std::wstring& path) {
    return path.size() == 3 && path[1] == L':' && path[2] == Yen;
}

// The path of a file or folder as the file system names it: absolute, and
// without a trailing backslash except for a drive root (C:\).
std::wstring ObjectPath(const std::wstring& path) {
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    full.resize(length);
    while (EndsWithYen(full) && !IsDriveRootText(full) && full.size() > 1)
        full.pop_back();
    return full;
}

// The containing folder of an object path; empty for a drive root.
std::wstring ParentOf(const std::wstring& objectPath) {
    if (IsDriveRootText(objectPath))
        return {};
    size_t yen = objectPath.rfind(Yen);
    if (yen == std::wstring::npos)
        return {};
    std::wstring parent = objectPath.substr(0, yen);
    if (parent.size() == 2 && parent[1] == L':')
        parent += Yen;
    return parent;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    return EndsWithYen(folder) ? folder + name : folder + Yen + name;
}

// The name of an existing file or folder as stored on disk; the last part of
// its path when the search cannot tell (a drive root has an empty name).
std::wstring ObjectName(const std::wstring& path) {
    std::wstring objectPath = ObjectPath(path);
    if (IsDriveRootText(objectPath))
        return {};
    WIN32_FIND_DATAW found = {};
    ScopedFindHandle search(FindFirstFileW(objectPath.c_str(), &found));
    if (search)
        return found.cFileName;
    size_t yen = objectPath.rfind(Yen);
    return yen == std::wstring::npos ? objectPath : objectPath.substr(yen + 1);
}

struct Entry {
    std::wstring name;
    DWORD attributes;
    bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A junction or symbolic link: never entered, so that a walk cannot loop
    // and a deletion cannot reach what the link points to.
    bool IsLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

// Calls `visit` for each entry of a folder other than "." and "..", in the
// order the search returns them. False when the search cannot be started.
template <typename Visit> bool ForEachEntry(const std::wstring& folder, Visit visit) {
    WIN32_FIND_DATAW found = {};
    ScopedFindHandle search(FindFirstFileW(Join(folder, L"*.*").c_str(), &found));
    if (!search)
        return false;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (!visit(Entry{name, found.dwFileAttributes}))
            break;
    } while (FindNextFileW(search.Get(), &found));
    return true;
}

// A listing with nothing in it is one empty element, so that callers can test
// element 0 whatever happened.
std::vector<std::wstring> AsList(std::vector<std::wstring> paths) {
    if (paths.empty())
        paths.emplace_back();
    return paths;
}

std::vector<std::wstring> ListEntries(const std::wstring& folder, bool folders) {
    std::vector<std::wstring> paths;
    ForEachEntry(folder, [&](const Entry& entry) {
        if (entry.IsFolder() == folders)
            paths.push_back(Join(folder, entry.name));
        return true;
    });
    return AsList(std::move(paths));
}

// A junction or a link to a folder goes with RemoveDirectory, which removes
// the link and nothing it points to. (Wine cannot remove its host's links this
// way; deleting them then fails and says so.)
bool RemoveLink(const std::wstring& link) {
    return RemoveDirectoryW(link.c_str()) != FALSE;
}

// Deletes a folder with everything in it, stopping at the first member that
// cannot go (a read-only file, for one). Links are removed, not followed.
bool DeleteTree(const std::wstring& folder) {
    DWORD attributes = Attributes(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return RemoveLink(folder);
    bool deleted = true;
    ForEachEntry(folder, [&](const Entry& entry) {
        std::wstring path = Join(folder, entry.name);
        if (entry.IsFolder())
            deleted = entry.IsLink() ? RemoveLink(path) : DeleteTree(path);
        else
            deleted = ::DeleteFileW(path.c_str()) != FALSE;
        return deleted;
    });
    return deleted && RemoveDirectoryW(folder.c_str()) != FALSE;
}

bool CopyTree(const std::wstring& source, const std::wstring& target, bool overwrite) {
    if (!IsFolder(target) && !CreateDirectoryW(target.c_str(), nullptr))
        return false;
    bool copied = true;
    ForEachEntry(source, [&](const Entry& entry) {
        std::wstring from = Join(source, entry.name);
        std::wstring to = Join(target, entry.name);
        copied = entry.IsFolder() ? CopyTree(from, to, overwrite)
                                  : ::CopyFileW(from.c_str(), to.c_str(), !overwrite) != FALSE;
        return copied;
    });
    return copied;
}

// A destination that ends with a backslash names an existing folder to put the
// source into; any other destination is the new path itself.
std::wstring TargetPath(const std::wstring& source, const std::wstring& destination) {
    if (!EndsWithYen(destination))
        return destination;
    return destination + ObjectName(source);
}

bool IsBareName(const std::wstring& name) {
    return !name.empty() && name.find_first_of(L"\\/:") == std::wstring::npos;
}

bool RenameObject(const std::wstring& path, const std::wstring& newName) {
    if (!IsBareName(newName))
        return false;
    std::wstring parent = ParentOf(ObjectPath(path));
    if (parent.empty())
        return false;
    return ::MoveFileExW(ObjectPath(path).c_str(), Join(parent, newName).c_str(), 0) != FALSE;
}

// COM for the calls of one method; balanced only when this call started it.
class ScopedComApartment {
public:
    ScopedComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ScopedComApartment() {
        if (started_)
            CoUninitialize();
    }
    ScopedComApartment(const ScopedComApartment&) = delete;
    ScopedComApartment& operator=(const ScopedComApartment&) = delete;

private:
    bool started_;
};

} // namespace

// ---- path text -------------------------------------------------------------

std::wstring clsPath::AddYen(const std::wstring& strPath) const {
    return DelYen(strPath) + Yen;
}

std::wstring clsPath::DelYen(const std::wstring& strPath) const {
    size_t end = strPath.find_last_not_of(Yen);
    return end == std::wstring::npos ? std::wstring() : strPath.substr(0, end + 1);
}

std::wstring clsPath::CompactPath(const std::wstring& strPath, std::int16_t intMax) const {
    if (intMax < 7)
        return CompactPathFailure;
    const size_t limit = static_cast<size_t>(intMax);
    if (Width(strPath) <= limit)
        return strPath;

    size_t searchFrom = EndsWithYen(strPath) ? strPath.size() - 2 : std::wstring::npos;
    size_t yen = strPath.rfind(Yen, searchFrom);
    if (yen == std::wstring::npos) {
        // No folder part to keep: the text is cut at its end instead.
        std::wstring head = strPath;
        while (Width(head) + 3 > limit)
            DropLastCharacter(head);
        return head + L"...";
    }

    std::wstring tail = strPath.substr(yen);
    while (Width(tail) + 7 > limit)
        DropLastCharacter(tail);
    std::wstring head = FirstCharacters(strPath, limit - Width(tail) - 1);
    while (Width(head) + Width(tail) + 3 > limit)
        DropLastCharacter(head);
    return head + L"..." + tail;
}

std::wstring clsPath::GetExtentionEx(const std::wstring& strFileName) const {
    size_t stem = RemoveExtension(strFileName).size();
    return stem + 1 >= strFileName.size() ? std::wstring() : strFileName.substr(stem + 1);
}

std::wstring clsPath::GetJustFileName(const std::wstring& strFileName) const {
    if (IsFolder(strFileName))
        return ObjectName(strFileName);
    if (!IsFile(strFileName))
        return {};
    std::wstring name = ObjectName(strFileName);
    return name.substr(0, name.find(L'.'));
}

// ---- shell path routines ---------------------------------------------------

std::wstring clsPath::GetPathNameEx(const std::wstring& strPath) const {
    bool removed = false;
    std::wstring result =
        EditedCopy(strPath, [&](wchar_t* path) { removed = PathRemoveFileSpecW(path) != FALSE; });
    return removed ? result : std::wstring();
}

bool clsPath::MatchSpec(const std::wstring& strFileName, const std::wstring& strSpec) const {
    return PathMatchSpecW(strFileName.c_str(), strSpec.c_str()) != FALSE;
}

// Widths are bytes of the ANSI code page here, so the ANSI routine is the one
// that measures them.
std::wstring clsPath::CompactPathEx(const std::wstring& strPath, std::int16_t intMax) const {
    std::string source = ToAnsi(strPath);
    if (intMax < 0 || source.size() >= MAX_PATH)
        return strPath; // outside what the routine accepts
    if (source.size() <= static_cast<size_t>(intMax))
        return strPath; // what the routine gives, though not every version of it does
    std::vector<char> buffer(static_cast<size_t>(intMax) + 1, '\0');
    if (!PathCompactPathExA(buffer.data(), source.c_str(), static_cast<UINT>(buffer.size()), 0))
        return strPath;
    if (std::find(buffer.begin(), buffer.end(), '\0') == buffer.end())
        return strPath;
    return FromAnsiBuffer(buffer.data(), buffer.size());
}

std::wstring clsPath::RemoveExtension(const std::wstring& strFileName) const {
    return EditedCopy(strFileName, [](wchar_t* path) { PathRemoveExtensionW(path); });
}

// Quoted by hand rather than in the routine's fixed buffer, so that a long
// text is quoted too instead of coming back empty.
std::wstring clsPath::QuoteSpaces(const std::wstring& strFileName) const {
    std::wstring text = UnquoteSpaces(strFileName);
    if (text.find(L' ') == std::wstring::npos)
        return text;
    return L'"' + text + L'"';
}

std::wstring clsPath::UnquoteSpaces(const std::wstring& strFileName) const {
    return EditedCopy(strFileName, [](wchar_t* path) { PathUnquoteSpacesW(path); });
}

bool clsPath::IsFileExistsEx(const std::wstring& strFileName) const {
    return !strFileName.empty() && PathFileExistsW(strFileName.c_str()) != FALSE;
}

// ---- files and folders -----------------------------------------------------

bool clsPath::IsFileExists(const std::wstring& strFileName) const {
    return IsFile(strFileName);
}

bool clsPath::IsFolderExists(const std::wstring& strFolderName) const {
    return IsFolder(strFolderName);
}

bool clsPath::IsExists(const std::wstring& strTargetName) const {
    // An empty text would ask about the current drive, which always exists.
    if (program_ == Program::Launcher && !strTargetName.empty() &&
        GetDriveTypeW(strTargetName.c_str()) > DRIVE_NO_ROOT_DIR)
        return true;
    return IsFolder(strTargetName) || IsFile(strTargetName);
}

std::wstring clsPath::GetFileName(const std::wstring& strFileName) const {
    return IsFile(strFileName) || IsFolder(strFileName) ? ObjectName(strFileName) : std::wstring();
}

std::wstring clsPath::GetPathName(const std::wstring& strFileName) const {
    if (IsFolder(strFileName))
        return ParentOf(ObjectPath(strFileName));
    if (!IsFile(strFileName))
        return {};
    std::wstring path = ObjectPath(strFileName);
    return path.substr(0, path.rfind(Yen));
}

std::wstring clsPath::GetExtention(const std::wstring& strFileName) const {
    if (!IsFile(strFileName))
        return {};
    std::wstring name = ObjectName(strFileName);
    size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

std::vector<std::wstring> clsPath::GetFiles(const std::wstring& strFolderName) const {
    if (!IsFolder(strFolderName))
        return AsList({});
    return ListEntries(ObjectPath(strFolderName), false);
}

std::vector<std::wstring> clsPath::GetFolders(const std::wstring& strFolderName) const {
    if (!IsFolder(strFolderName))
        return AsList({});
    return ListEntries(ObjectPath(strFolderName), true);
}

bool clsPath::DeleteFile(const std::wstring& strFileName) const {
    if (!IsFile(strFileName))
        return false;
    if (::DeleteFileW(strFileName.c_str()))
        return true;
    return !IsFile(strFileName);
}

bool clsPath::DeleteFolder(const std::wstring& strFolderName) const {
    std::wstring folder = ObjectPath(strFolderName);
    // A drive root is never deleted: it is the whole drive.
    if (IsFolder(strFolderName) && !IsDriveRootText(folder))
        DeleteTree(folder);
    return !IsFolder(strFolderName);
}

bool clsPath::Delete(const std::wstring& strTargetName) const {
    if (IsFile(strTargetName)) {
        if (::DeleteFileW(strTargetName.c_str()))
            return true;
    } else if (IsFolder(strTargetName)) {
        std::wstring folder = ObjectPath(strTargetName);
        if (!IsDriveRootText(folder) && DeleteTree(folder))
            return true;
    } else {
        return false;
    }
    return !IsExists(strTargetName);
}

bool clsPath::ClearFolder(const std::wstring& strFolderName) const {
    if (!IsFolder(strFolderName))
        return false;
    std::wstring folder = ObjectPath(strFolderName);
    bool cleared = true;
    for (const std::wstring& sub : GetFolders(folder))
        if (!sub.empty() && !DeleteFolder(sub))
            cleared = false;
    for (const std::wstring& file : GetFiles(folder))
        if (!file.empty() && !DeleteFile(file))
            cleared = false;
    return cleared;
}

bool clsPath::RenameFile(const std::wstring& strTargetFileName,
                         const std::wstring& strFileName) const {
    return IsFile(strTargetFileName) && RenameObject(strTargetFileName, strFileName);
}

bool clsPath::RenameFolder(const std::wstring& strTargetFolderName,
                           const std::wstring& strFolderName) const {
    return IsFolder(strTargetFolderName) && RenameObject(strTargetFolderName, strFolderName);
}

bool clsPath::CopyFile(const std::wstring& strSrcFileName, const std::wstring& strDestName,
                       bool flgOverWrite) const {
    if (!IsFile(strSrcFileName))
        return false;
    std::wstring target = TargetPath(strSrcFileName, strDestName);
    return ::CopyFileW(strSrcFileName.c_str(), target.c_str(), !flgOverWrite) != FALSE;
}

bool clsPath::CopyFolder(const std::wstring& strSrcFolderName, const std::wstring& strDestName,
                         bool flgOverWrite) const {
    if (!IsFolder(strSrcFolderName))
        return false;
    if (EndsWithYen(strDestName) && !IsFolder(strDestName))
        return false;
    std::wstring source = ObjectPath(strSrcFolderName);
    std::wstring target = ObjectPath(TargetPath(source, strDestName));
    // A copy into the source itself would never end.
    if (target == source || target.rfind(source + Yen, 0) == 0 || IsFile(target))
        return false;
    return CopyTree(source, target, flgOverWrite);
}

bool clsPath::Copy(const std::wstring& strSrcName, const std::wstring& strDestName,
                   bool flgOverWrite) const {
    if (IsFile(strSrcName))
        return CopyFile(strSrcName, strDestName, flgOverWrite);
    return CopyFolder(strSrcName, strDestName, flgOverWrite);
}

bool clsPath::MoveFile(const std::wstring& strSrcFileName, const std::wstring& strDestName) const {
    if (!IsFile(strSrcFileName))
        return false;
    std::wstring target = TargetPath(strSrcFileName, strDestName);
    return ::MoveFileExW(strSrcFileName.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED) != FALSE;
}

bool clsPath::MoveFolder(const std::wstring& strSrcFolderName,
                         const std::wstring& strDestName) const {
    if (!IsFolder(strSrcFolderName))
        return false;
    std::wstring target = TargetPath(ObjectPath(strSrcFolderName), strDestName);
    return ::MoveFileExW(ObjectPath(strSrcFolderName).c_str(), target.c_str(), 0) != FALSE;
}

bool clsPath::Move(const std::wstring& strSrcName, const std::wstring& strDestName) const {
    if (IsFile(strSrcName))
        return MoveFile(strSrcName, strDestName);
    return MoveFolder(strSrcName, strDestName);
}

bool clsPath::CreateFolder(const std::wstring& strFolderName) const {
    size_t yen = strFolderName.rfind(Yen);
    if (yen != std::wstring::npos && yen > 0) {
        std::wstring parent = strFolderName.substr(0, yen);
        if (!IsFolder(parent) && !CreateFolder(parent))
            return false;
    }
    if (IsFolder(strFolderName))
        return true;
    return CreateDirectoryW(strFolderName.c_str(), nullptr) || IsFolder(strFolderName);
}

bool clsPath::CreateShortcut(const std::wstring& strFolderName, const std::wstring& strLinkName,
                             const std::wstring& strExeName) const {
    ScopedComApartment apartment;
    ScopedComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.Put()))))
        return false;
    if (FAILED(link->SetPath(strExeName.c_str())))
        return false;
    ScopedComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))))
        return false;
    std::wstring linkPath = strFolderName + Yen + strLinkName + L".lnk";
    return SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

// ---- listings and tree walks -----------------------------------------------

std::vector<std::wstring> clsPath::GetFilesEx(const std::wstring& strFolderName) const {
    return ListEntries(AddYen(strFolderName), false);
}

std::vector<std::wstring> clsPath::GetFoldersEx(const std::wstring& strFolderName) const {
    return ListEntries(AddYen(strFolderName), true);
}

bool clsPath::GetTree(const std::wstring& strFolderName) {
    GetTreeReflexive(strFolderName);
    return true;
}

void clsPath::GetTreeReflexive(const std::wstring& strFolderName) {
    std::wstring folder = AddYen(strFolderName);
    RaiseFolder(folder);
    ForEachEntry(folder, [&](const Entry& entry) {
        if (!entry.IsFolder())
            RaiseFile(folder + entry.name);
        return true;
    });
    ForEachEntry(folder, [&](const Entry& entry) {
        if (entry.IsFolder() && entry.IsLink())
            RaiseFolder(AddYen(folder + entry.name));
        else if (entry.IsFolder())
            GetTreeReflexive(folder + entry.name);
        return true;
    });
}

bool clsPath::GetTreeEx(const std::wstring& strFolderName) {
    return GetTreeExReflexive(strFolderName);
}

bool clsPath::GetTreeExReflexive(const std::wstring& strFolderName) {
    if (!IsFolder(strFolderName))
        return false;
    std::wstring folder = ObjectPath(strFolderName);
    RaiseFolder(strFolderName);
    std::vector<Entry> subFolders;
    ForEachEntry(folder, [&](const Entry& entry) {
        if (entry.IsFolder())
            subFolders.push_back(entry);
        else
            RaiseFile(Join(folder, entry.name));
        return true;
    });
    bool walked = true;
    for (const Entry& sub : subFolders) {
        std::wstring path = Join(folder, sub.name);
        if (sub.IsLink())
            RaiseFolder(path);
        else
            walked = GetTreeExReflexive(path) && walked;
    }
    return walked;
}

void clsPath::RaiseFolder(const std::wstring& path) const {
    if (GetTreeFolder)
        GetTreeFolder(path);
}

void clsPath::RaiseFile(const std::wstring& path) const {
    if (GetTreeFile)
        GetTreeFile(path);
}
