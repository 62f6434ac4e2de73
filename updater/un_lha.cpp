/*
 * Drives UnLHA32.DLL to extract, pack, list and test LZH archives. The DLL is loaded once, on
 * first use, and its functions are taken over only if all of them are found. Extracting, packing
 * and deleting each build a command line from switches, the archive, a folder and file names, and
 * pass it to Run, which needs SetParentForm to have been called. Listing and testing call the
 * library directly and need no parent window. Without the library, operations return false or an
 * empty list.
 */
#include "un_lha.h"

#include "ansi_text.h"
#include "program_folder.h"

#include <cstring>

namespace {

constexpr DWORD kOutputSize = 1024;
// Each switch group ends with a space, so the pieces of a command can simply be joined.
const wchar_t kExtractSwitches[] = L"-a2 -r2 -x1 -l1 -jycn ";
const wchar_t kFileSwitches[] = L"-a2 -r2 -x1 -l1 -jycn -02 ";
const wchar_t kFolderSwitches[] = L"-a2 -r2 -x1 -l1 -jycn -o2 ";

#pragma pack(push, 1)
// The library's per-entry record; only the name is read here.
struct IndividualInfo {
    DWORD dwOriginalSize;
    DWORD dwCompressedSize;
    DWORD dwCRC;
    UINT uFlag;
    UINT uOSType;
    WORD wRatio;
    WORD wDate;
    WORD wTime;
    char szFileName[513];
    char dummy1[3];
    char szAttribute[8];
    char szMode[8];
};
#pragma pack(pop)
// 20 bytes of 32-bit fields, 6 of 16-bit fields, 513 + 3 for the name and 16 for the last two
// fields make 558. Without the packing, padding at the end would make it 560 and no longer match.
static_assert(sizeof(IndividualInfo) == 558);

// Owns the loaded library for the life of the process.
class LibraryModule {
public:
    LibraryModule() {
        module_ = LoadLibraryW((ProgramFolder() + L"\\UnLHA32.DLL").c_str());
        if (!module_) {
            return;
        }
        Get(functions_.Unlha, "Unlha");
        Get(functions_.CheckArchive, "UnlhaCheckArchive");
        Get(functions_.GetCursorMode, "UnlhaGetCursorMode");
        Get(functions_.SetCursorMode, "UnlhaSetCursorMode");
        Get(functions_.OpenArchive, "UnlhaOpenArchive");
        Get(functions_.FindFirst, "UnlhaFindFirst");
        Get(functions_.FindNext, "UnlhaFindNext");
        Get(functions_.CloseArchive, "UnlhaCloseArchive");
        // A library that lacks even one function is treated like none at all, so users of the
        // table need not check each pointer.
        complete_ = functions_.Unlha && functions_.CheckArchive && functions_.GetCursorMode &&
                    functions_.SetCursorMode && functions_.OpenArchive && functions_.FindFirst &&
                    functions_.FindNext && functions_.CloseArchive;
    }
    ~LibraryModule() {
        if (module_) {
            FreeLibrary(module_);
        }
    }
    LibraryModule(const LibraryModule&) = delete;
    LibraryModule& operator=(const LibraryModule&) = delete;

    const clsUnLha::Functions* Functions() const { return complete_ ? &functions_ : nullptr; }

private:
    // Copies the address: a cast between function types draws a warning.
    template <typename Function> void Get(Function& function, const char* name) const {
        const FARPROC address = GetProcAddress(module_, name);
        static_assert(sizeof function == sizeof address);
        std::memcpy(&function, &address, sizeof address);
    }

    HMODULE module_ = nullptr;
    clsUnLha::Functions functions_{};
    bool complete_ = false;
};

// Loaded at the first call. A static clsUnLha that gets its functions here is destroyed before the
// library is freed, as the library was completed first.
const LibraryModule& Library() {
    static LibraryModule library;
    return library;
}

// An item of a command line: quoted when it holds a comma or a space, then one space.
std::wstring Item(const std::wstring& text) {
    if (text.find_first_of(L", ") != std::wstring::npos) {
        return L"\"" + text + L"\" ";
    }
    return text + L" ";
}

std::wstring FolderForm(std::wstring folder) {
    while (!folder.empty() && folder.back() == L' ') {
        folder.pop_back();
    }
    if (folder.empty()) {
        // A bare archive name has no folder: its folder is the current one,
        // not the root of the drive that a lone "\" would name.
        return L".\\";
    }
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    return folder;
}

// Index of the first character after the last separator, or 0 for a bare name. FileNameOf and
// FolderOf cut at this same place, so together they give back the whole path.
std::wstring::size_type NameStart(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? 0 : slash + 1;
}

std::wstring FileNameOf(const std::wstring& path) {
    return path.substr(NameStart(path));
}

std::wstring FolderOf(const std::wstring& path) {
    return path.substr(0, NameStart(path));
}

// An empty list adds nothing to the command.
std::wstring Items(const std::vector<std::wstring>& names) {
    std::wstring line;
    for (const auto& name : names) {
        line += Item(name);
    }
    return line;
}

std::wstring LastComponent(std::wstring folder) {
    while (!folder.empty() &&
           (folder.back() == L' ' || folder.back() == L'\\' || folder.back() == L'/')) {
        folder.pop_back();
    }
    return FileNameOf(folder);
}

} // namespace

// An empty table stands for a library that could not be used.
clsUnLha::clsUnLha() : clsUnLha(Library().Functions() ? *Library().Functions() : Functions{}) {}

// Only Unlha is tested for null, so a table that has it must have the other functions too.
clsUnLha::clsUnLha(const Functions& functions)
    : functions_(functions), loaded_(functions.Unlha != nullptr) {
    if (loaded_) {
        // The cursor mode belongs to the library, not to this object, so it is remembered here and
        // put back by the destructor.
        keptCursorMode_ = functions_.GetCursorMode();
    }
}

clsUnLha::~clsUnLha() {
    if (loaded_) {
        functions_.SetCursorMode(keptCursorMode_);
    }
}

bool clsUnLha::IsLibraryLoaded() {
    return Library().Functions() != nullptr;
}

void clsUnLha::SetParentForm(HWND frmParentForm) {
    parentForm_ = frmParentForm;
    // A separate flag, because a null window is also accepted as a deliberate choice.
    parentSet_ = true;
}

long clsUnLha::CursorMode() const {
    return loaded_ ? functions_.GetCursorMode() : 0;
}

void clsUnLha::SetCursorMode(long flgFlag) {
    if (loaded_) {
        functions_.SetCursorMode(flgFlag ? TRUE : FALSE);
    }
}

std::wstring clsUnLha::ExtraA() const {
    return ProgressVisible ? L"" : L"-n1 -gp0 ";
}

// The switches of every extracting command.
std::wstring clsUnLha::ExtractSwitches() const {
    // A limit of 0 leaves the switch out; 64 adds "-jl64 ".
    std::wstring limit =
        ExtractLimitMiB == 0 ? L"" : L"-jl" + std::to_wstring(ExtractLimitMiB) + L" ";
    return kExtractSwitches + ExtraA() + limit;
}

std::wstring clsUnLha::ExtraB() const {
    return ProgressVisible ? L"" : L"-n1 -gp0 -jp0 -gq0 -go0 ";
}

// True only when the library returns 0. The text it writes to output is not passed on.
bool clsUnLha::Run(const std::wstring& commandLine) {
    if (!loaded_ || !parentSet_) {
        return false;
    }
    char output[kOutputSize] = {};
    return functions_.Unlha(parentForm_, ToAnsi(commandLine).c_str(), output, kOutputSize) == 0;
}

// Extracts into a folder beside the archive, named after it without its last extension: for
// C:\t\a.b.lzh the destination is C:\t\a.b\.
bool clsUnLha::Melt(const std::wstring& strLzhFileName) {
    const std::wstring name = FileNameOf(strLzhFileName);
    const auto dot = name.rfind(L'.');
    const std::wstring destination =
        FolderOf(strLzhFileName) + (dot == std::wstring::npos ? name : name.substr(0, dot));
    return Run(L"e " + ExtractSwitches() + Item(name) + Item(FolderForm(destination)));
}

// Extracts the named entries into the archive's own folder.
bool clsUnLha::MeltFiles(const std::wstring& strLzhFileName,
                         const std::vector<std::wstring>& strFiles) {
    return Run(L"e " + ExtractSwitches() + Item(FileNameOf(strLzhFileName)) +
               Item(FolderForm(FolderOf(strLzhFileName))) + Items(strFiles));
}

bool clsUnLha::MeltToFolder(const std::wstring& strLzhFileName,
                            const std::wstring& strDestFolderName) {
    return Run(L"e " + ExtractSwitches() + Item(strLzhFileName) +
               Item(FolderForm(strDestFolderName)));
}

bool clsUnLha::MeltFilesToFolder(const std::wstring& strLzhFileName,
                                 const std::vector<std::wstring>& strFiles,
                                 const std::wstring& strDestFolderName) {
    return Run(L"e " + ExtractSwitches() + Item(strLzhFileName) +
               Item(FolderForm(strDestFolderName)) + Items(strFiles));
}

bool clsUnLha::PackFile(const std::wstring& strFileName) {
    const std::wstring name = FileNameOf(strFileName);
    const std::wstring archive = name.substr(0, name.find(L'.')) + L".lzh";
    return Run(L"u " + std::wstring(kFileSwitches) + ExtraA() + Item(archive) +
               Item(FolderForm(FolderOf(strFileName))) + Item(name));
}

bool clsUnLha::PackFiles(const std::wstring& strLzhFileName, const std::wstring& strFolderName,
                         const std::vector<std::wstring>& strFiles) {
    return Run(L"u " + std::wstring(kFileSwitches) + ExtraA() + Item(strLzhFileName) +
               Item(FolderForm(strFolderName)) + Items(strFiles));
}

// The archive is named after the folder: C:\data\docs gives docs.lzh.
bool clsUnLha::PackFolder(const std::wstring& strFolderName) {
    return Run(L"u " + std::wstring(kFolderSwitches) + ExtraB() +
               Item(LastComponent(strFolderName) + L".lzh") + Item(FolderForm(strFolderName)) +
               L"*.* ");
}

bool clsUnLha::PackFolderEx(const std::wstring& strFolderName, const std::wstring& strDestName) {
    return Run(L"u " + std::wstring(kFolderSwitches) + ExtraB() + Item(strDestName) +
               Item(FolderForm(strFolderName)) + L"*.* ");
}

bool clsUnLha::DeleteFiles(const std::wstring& strLzhFileName,
                           const std::vector<std::wstring>& strFiles) {
    return Run(L"d " + std::wstring(kFileSwitches) + ExtraA() + Item(strLzhFileName) +
               Items(strFiles));
}

// Gives bare file names without their folders, so entries from different folders can appear under
// the same name.
std::vector<std::wstring> clsUnLha::GetPackList(const std::wstring& strLzhFileName) {
    std::vector<std::wstring> names;
    if (!loaded_) {
        return names;
    }
    const HANDLE archive = functions_.OpenArchive(parentForm_, ToAnsi(strLzhFileName).c_str(), 0);
    if (!archive) {
        return names;
    }
    IndividualInfo info{};
    // Both find functions return 0 for as long as they deliver an entry.
    for (int found = functions_.FindFirst(archive, "*.*", &info); found == 0;
         found = functions_.FindNext(archive, &info)) {
        // Guarantees an end to the name even if the library filled the whole field.
        info.szFileName[sizeof info.szFileName - 1] = '\0';
        // Converted before separators are searched, because the second byte of a double-byte
        // character can have the value of a backslash.
        std::wstring name = FromAnsiBuffer(info.szFileName, sizeof info.szFileName);
        if (name.find_first_of(L"\\/") != std::wstring::npos) {
            for (auto& c : name) {
                if (c == L'/') {
                    c = L'\\';
                }
            }
            // Cuts up to each backslash in turn, and then up to a colon: a/b:c.txt becomes
            // a\b:c.txt, then b:c.txt, then c.txt. A name without any separator skips this, even
            // if it has a colon.
            for (;;) {
                auto cut = name.find(L'\\');
                if (cut == std::wstring::npos) {
                    cut = name.find(L':');
                }
                if (cut == std::wstring::npos) {
                    break;
                }
                name.erase(0, cut + 1);
            }
        }
        names.push_back(name);
    }
    // Reached however many entries were found, so an archive that was opened is closed again.
    functions_.CloseArchive(archive);
    return names;
}

bool clsUnLha::IsLzhFile(const std::wstring& strLzhFileName, long lngTestMode) {
    return loaded_ && functions_.CheckArchive(ToAnsi(strLzhFileName).c_str(),
                                              static_cast<int>(lngTestMode)) != 0;
}
