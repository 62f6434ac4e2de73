/*
 * Implements the platform layer twice, once on the Win32 API and once on iconv and the standard
 * library, with one set of signatures. Text passes through UTF-16 on Windows, by Widen and Narrow,
 * while the other branch converts directly with Convert. Names meant for display fall back to
 * something printable, whereas names used for extracting or storing give nullopt when they do not
 * convert. Times travel as 64-bit FILETIME ticks and are split or converted at the system call.
 * Failures to set times or attributes are not reported to the caller.
 */
#include "platform.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "lzh/entry.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace unlha::platform {
namespace {

// Names in a code page we do not take are still listed, as Shift_JIS.
std::uint32_t CodePageOf(std::uint32_t codePage) {
    // Both 0 and any unknown code page end up as 932.
    return codePage == 65001 ? 65001 : 932;
}

#ifdef _WIN32
// Lenient conversion for display and command lines: without MB_ERR_INVALID_CHARS, malformed bytes
// do not make the call fail. DecodeArchiveName is the strict counterpart.
std::wstring Widen(const std::string& text, UINT codePage) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    // The first call just measures. As the length is passed explicitly, n counts no terminator and
    // fits the string exactly.
    const int n =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// Converts in two passes, measuring and then writing, and gives nullopt if a character has no
// equivalent in the code page.
std::optional<std::string> Narrow(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) {
        return std::string();
    }
    // UTF-8 takes neither the best-fit flag nor the lossy report.
    const bool utf8 = codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8);
    // Without this flag an unmappable character could turn into a similar-looking one and lossy
    // would stay FALSE.
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    // WideCharToMultiByte fails for UTF-8 if this pointer is not null.
    BOOL* lossyOut = utf8 ? nullptr : &lossy;
    const int n = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, lossyOut);
    if (n <= 0) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                        nullptr, lossyOut);
    if (lossy) {
        return std::nullopt;
    }
    return text;
}

// Splits the ticks into the two 32-bit halves of a FILETIME; the first cast keeps the low half.
// FromFileTime is the inverse.
FILETIME ToFileTime(std::uint64_t ticks) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

std::uint64_t FromFileTime(const FILETIME& ft) {
    // The high half must be widened before the shift, as shifting a 32-bit value by 32 is
    // undefined.
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// Owns a handle from CreateFileW.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : handle_(h) {}
    ~FileHandle() {
        // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null, so that is the value
        // tested.
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    // A copy would close the same handle twice.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};
#else
// Converts the whole text in a single iconv call and gives nullopt for an unknown encoding,
// invalid or cut-off input, or a character the target lacks.
std::optional<std::string> Convert(const std::string& text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // Four bytes for each input byte cover the conversions used here. A half-width katakana, for
    // instance, is one byte in CP932 and three in UTF-8.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Closed before the result is examined, so the failure path does not leak the descriptor.
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    // outLeft is the unused tail; cutting it off leaves just the converted bytes.
    out.resize(out.size() - outLeft);
    return out;
}
#endif

} // namespace

#ifdef _WIN32

bool IsAnsiLeadByte(unsigned char c) {
    return IsDBCSLeadByte(c) != FALSE;
}

bool AnsiIsShiftJis() {
    return GetACP() == 932;
}

std::filesystem::path PathFromAnsi(const std::string& ansi) {
    return std::filesystem::path(Widen(ansi, CP_ACP));
}

std::string AnsiFromPath(const std::filesystem::path& path) {
    // A path the ANSI code page cannot express comes back as an empty string, not as a near match.
    return Narrow(path.wstring(), CP_ACP).value_or(std::string());
}

std::string AnsiFromArchiveName(const std::string& bytes, std::uint32_t codePage) {
    // If the name does not fit the ANSI code page, the archive's own bytes are returned, so a
    // listing still has something to show.
    return Narrow(Widen(bytes, CodePageOf(codePage)), CP_ACP).value_or(bytes);
}

// Strict, unlike Widen: MB_ERR_INVALID_CHARS makes malformed bytes fail in the measuring call, so
// a path check sees the name as it was really encoded.
std::optional<std::u16string> DecodeArchiveName(const std::string& bytes, std::uint32_t codePage) {
    if (bytes.empty()) {
        return std::u16string();
    }
    const UINT from = CodePageOf(codePage);
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (n <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), n);
    // wchar_t is 16 bits on Windows, so units are copied one for one and surrogate pairs stay
    // intact.
    return std::u16string(wide.begin(), wide.end());
}

std::filesystem::path PathFromDecodedName(const std::u16string& name) {
    return std::filesystem::path(std::wstring(name.begin(), name.end()));
}

std::optional<std::string> ArchiveNameFromPath(const std::filesystem::path& relative) {
    return Narrow(relative.wstring(), 932);
}

bool ReadFileTimes(const std::filesystem::path& path, FileTimes& times) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // On failure times is left untouched.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return false;
    }
    times.create = FromFileTime(data.ftCreationTime);
    times.modify = FromFileTime(data.ftLastWriteTime);
    times.access = FromFileTime(data.ftLastAccessTime);
    return true;
}

void WriteFileTimes(const std::filesystem::path& path, const FileTimes& times) {
    // FILE_WRITE_ATTRIBUTES is all SetFileTime needs, and FILE_FLAG_BACKUP_SEMANTICS lets the call
    // open a folder as well as a file.
    FileHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        return; // times are a courtesy; the data is already in place
    }
    const FILETIME create = ToFileTime(times.create);
    const FILETIME access = ToFileTime(times.access);
    const FILETIME modify = ToFileTime(times.modify);
    // A null pointer leaves that time as it is, so a create or access time of 0 means "not given".
    // The modify time is passed in every case.
    SetFileTime(file.get(), times.create ? &create : nullptr, times.access ? &access : nullptr,
                &modify);
}

std::uint16_t ReadAttributes(const std::filesystem::path& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    // A failed query gives 0, which a caller cannot tell from a file with none of the masked bits
    // set.
    return a == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<std::uint16_t>(a & 0x37);
}

void WriteAttributes(const std::filesystem::path& path, std::uint16_t attributes) {
    const DWORD a = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is used just when no other bit
    // remains.
    SetFileAttributesW(path.c_str(), a == 0 ? FILE_ATTRIBUTE_NORMAL : a);
}

void MakeWritable(const std::filesystem::path& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY)) {
        // The other attributes are written back unchanged.
        SetFileAttributesW(path.c_str(), a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
}

std::uint32_t DosDateTimeFromFileTime(std::uint64_t fileTime) {
    const FILETIME utc = ToFileTime(fileTime);
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    // The ticks are UTC but DOS times are local, so the shift comes first. A date the DOS format
    // cannot hold fails the second call and gives 0.
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToDosDateTime(&local, &date, &time)) {
        return 0;
    }
    return (static_cast<std::uint32_t>(date) << 16) | time;
}

std::uint64_t FileTimeFromDosDateTime(std::uint32_t dosDateTime) {
    FILETIME local;
    FILETIME utc;
    // The same two steps in reverse; a date or time word that is not valid gives 0.
    if (!DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16),
                               static_cast<WORD>(dosDateTime & 0xFFFF), &local) ||
        !LocalFileTimeToFileTime(&local, &utc)) {
        return 0;
    }
    return FromFileTime(utc);
}

#else

bool IsAnsiLeadByte(unsigned char) {
    return false; // the host's command lines are UTF-8
}

bool AnsiIsShiftJis() {
    return false;
}

std::filesystem::path PathFromAnsi(const std::string& ansi) {
    // Command lines are written for Windows: "\\" separates folders here too.
    std::string path = ansi;
    std::replace(path.begin(), path.end(), '\\', '/');
    return std::filesystem::path(path);
}

std::string AnsiFromPath(const std::filesystem::path& path) {
    return path.string();
}

std::string AnsiFromArchiveName(const std::string& bytes, std::uint32_t codePage) {
    // The ANSI side is UTF-8 in this branch, so such a name needs no conversion.
    if (CodePageOf(codePage) == 65001) {
        return bytes;
    }
    return Convert(bytes, "UTF-8", "CP932").value_or(bytes);
}

std::optional<std::u16string> DecodeArchiveName(const std::string& bytes, std::uint32_t codePage) {
    const char* from = CodePageOf(codePage) == 65001 ? "UTF-8" : "CP932";
    // Naming the byte order keeps iconv from writing a byte order mark, which would become the
    // name's first character.
    const std::optional<std::string> utf16 = Convert(bytes, "UTF-16LE", from);
    if (!utf16) {
        return std::nullopt;
    }
    std::u16string name;
    for (std::size_t i = 0; i + 1 < utf16->size(); i += 2) {
        // Joins the low and high byte: 0x42 and 0x30 give 0x3042. The casts to unsigned char
        // prevent sign extension, which would fill the upper bits for bytes from 0x80 on.
        name += static_cast<char16_t>(static_cast<unsigned char>((*utf16)[i]) |
                                      (static_cast<unsigned char>((*utf16)[i + 1]) << 8));
    }
    return name;
}

std::filesystem::path PathFromDecodedName(const std::u16string& name) {
    return std::filesystem::path(name);
}

std::optional<std::string> ArchiveNameFromPath(const std::filesystem::path& relative) {
    return Convert(relative.generic_string(), "CP932", "UTF-8");
}

bool ReadFileTimes(const std::filesystem::path& path, FileTimes& times) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(path, ec);
    if (ec) {
        return false;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::file_clock::to_sys(t).time_since_epoch())
                             .count();
    // All three times get the last write time, cut to whole seconds.
    times.modify = times.create = times.access = lzh::FileTimeFromUnix(seconds);
    return true;
}

// Applies the modify time alone; create and access are ignored in this branch.
void WriteFileTimes(const std::filesystem::path& path, const FileTimes& times) {
    // The file clock counts nanoseconds: a time an archive can state but the
    // clock cannot hold (before 1900, after 2200) is left as the system set it.
    const std::int64_t seconds = lzh::UnixFromFileTime(times.modify);
    if (seconds < -2208988800 || seconds > 7258118400) {
        return;
    }
    const auto sys = std::chrono::sys_seconds(std::chrono::seconds(seconds));
    std::error_code ec; // times are a courtesy; the data is already in place
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(sys), ec);
}

std::uint16_t ReadAttributes(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // There is no archive bit to read, so it is reported for every path. Read-only is added when
    // the owner may not write; if the status query fails, it is left out.
    std::uint16_t a = lzh::kAttrArchive;
    if (!ec && (status.permissions() & std::filesystem::perms::owner_write) ==
                   std::filesystem::perms::none) {
        a |= lzh::kAttrReadOnly;
    }
    return a;
}

void WriteAttributes(const std::filesystem::path& path, std::uint16_t attributes) {
    std::error_code ec;
    // Read-only is the one attribute carried over, and it changes just the owner's write
    // permission. Write permissions of group and others stay as they are.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 (attributes & lzh::kAttrReadOnly)
                                     ? std::filesystem::perm_options::remove
                                     : std::filesystem::perm_options::add,
                                 ec);
}

void MakeWritable(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
}

std::uint32_t DosDateTimeFromFileTime(std::uint64_t fileTime) {
    const std::time_t t = static_cast<std::time_t>(lzh::UnixFromFileTime(fileTime));
    std::tm tm{};
    // tm_year counts from 1900 and the DOS format starts at 80; anything earlier would make the
    // year field negative.
    if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) {
        return 0;
    }
    // Seven bits of year, four of month, five of day. A tm_year of 124 with month 3 and day 15
    // gives 44, 3 and 15, packed as 0x586F.
    const std::uint32_t date =
        static_cast<std::uint32_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    // Five bits of hour, six of minute, five of seconds in steps of two. 13:45:31 packs to 0x6DAF
    // and reads back as 13:45:30.
    const std::uint32_t time =
        static_cast<std::uint32_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    return (date << 16) | time;
}

std::uint64_t FileTimeFromDosDateTime(std::uint32_t dosDateTime) {
    std::tm tm{};
    const std::uint32_t date = dosDateTime >> 16;
    const std::uint32_t time = dosDateTime & 0xFFFF;
    tm.tm_year = static_cast<int>((date >> 9) + 80);
    // DOS months start at 1, tm_mon at 0.
    tm.tm_mon = static_cast<int>(((date >> 5) & 15) - 1);
    tm.tm_mday = static_cast<int>(date & 31);
    tm.tm_hour = static_cast<int>(time >> 11);
    tm.tm_min = static_cast<int>((time >> 5) & 63);
    tm.tm_sec = static_cast<int>((time & 31) * 2);
    // Lets mktime work out whether daylight saving time applied on that date; the 0 left by the
    // initializer would claim that it did not.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return t == static_cast<std::time_t>(-1) ? 0 : lzh::FileTimeFromUnix(t);
}

#endif

} // namespace unlha::platform
