/*
 * Keeps one text file in one of three modes: closed, reading or writing. A file to be read is
 * loaded whole and its handle closed at once; reading then moves position_ through the bytes and
 * converts each piece to wide text. Writing converts to bytes and goes straight to the open
 * handle. Opening or creating first closes what was open, so a failed attempt leaves the object
 * closed. line_ counts the line feeds passed in either direction.
 */
#include "text_file_manager.h"

#include "ansi_text.h"

#include <algorithm>

namespace {

// A folder of that name does not count as a file.
bool FileExists(const std::wstring& name) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadWholeFile(const std::wstring& name, std::string& content) {
    ScopedKernelHandle file(CreateFileW(name.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        // Takes the invalid value out of the wrapper, so that it is not treated as an open handle.
        file.Release();
        return false;
    }
    LARGE_INTEGER size = {};
    // Text files of the updater are small; a file that does not fit in memory
    // is not one of them.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x10000000)
        return false;
    content.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file needs no read; read stays 0 and the content stays empty.
    if (!content.empty() &&
        !ReadFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr))
        return false;
    // Drops the filler at the end if the file became shorter after its size was taken.
    content.resize(read);
    return true;
}

} // namespace

bool clsTextFileManager::OpenTextFile(const std::wstring& strFileName) {
    CloseText();
    if (!FileExists(strFileName))
        return false;
    TextFileName = strFileName;
    return OpenForReading(strFileName);
}

// Opens the file named in TextFileName again, from its beginning.
bool clsTextFileManager::OpenText() {
    CloseText();
    if (!FileExists(TextFileName))
        return false;
    return OpenForReading(TextFileName);
}

bool clsTextFileManager::OpenForReading(const std::wstring& fileName) {
    if (!ReadWholeFile(fileName, content_))
        return false;
    position_ = 0;
    line_ = 1;
    mode_ = Mode::Reading;
    return true;
}

bool clsTextFileManager::CreateTextFile(const std::wstring& strFileName, bool overwrite) {
    CloseText();
    if (!overwrite && GetFileAttributesW(strFileName.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    // CREATE_NEW still refuses a file that appears after the check above. Others may read the file
    // while it is being written.
    file_.Reset(CreateFileW(strFileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            overwrite ? CREATE_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (file_.Get() == INVALID_HANDLE_VALUE) {
        file_.Release();
        return false;
    }
    TextFileName = strFileName;
    line_ = 1;
    mode_ = Mode::Writing;
    return true;
}

// False means that nothing was open. TextFileName is kept, so OpenText can follow.
bool clsTextFileManager::CloseText() {
    if (mode_ == Mode::Closed)
        return false;
    file_.Reset();
    content_.clear();
    position_ = 0;
    mode_ = Mode::Closed;
    return true;
}

// An empty result can be a blank line or the end of the text; AtEndOfStream tells them apart. With
// "ab\r\ncd" the first call finds the line feed at 3, returns "ab" and moves to 4; the second
// returns "cd" and leaves the line number at 2, as no break follows.
std::wstring clsTextFileManager::ReadLine() {
    if (mode_ != Mode::Reading || position_ >= content_.size())
        return std::wstring();
    // CR and LF never occur inside a double-byte character of code page 932,
    // so the line can be found in the bytes.
    size_t lineFeed = content_.find('\n', position_);
    bool hasBreak = lineFeed != std::string::npos;
    size_t end = hasBreak ? lineFeed : content_.size();
    size_t next = hasBreak ? lineFeed + 1 : content_.size();
    // The comparison keeps the look back within this line: for a blank line, the byte before
    // belongs to the previous line or does not exist.
    if (hasBreak && end > position_ && content_[end - 1] == '\r')
        --end;
    std::wstring line = FromAnsi(std::string_view(content_).substr(position_, end - position_));
    if (hasBreak)
        ++line_;
    position_ = next;
    return line;
}

// Returns what is left from the current position, with its line breaks unchanged.
std::wstring clsTextFileManager::ReadAll() {
    if (mode_ != Mode::Reading)
        return std::wstring();
    std::string_view rest = std::string_view(content_).substr(position_);
    line_ += static_cast<int>(std::count(rest.begin(), rest.end(), '\n'));
    position_ = content_.size();
    return FromAnsi(rest);
}

bool clsTextFileManager::WriteLine(const std::wstring& strValue) {
    return WriteBytes(ToAnsi(strValue) + "\r\n");
}

bool clsTextFileManager::WriteAll(const std::wstring& strValue) {
    return WriteBytes(ToAnsi(strValue));
}

bool clsTextFileManager::WriteBytes(const std::string& bytes) {
    // Text counts as written only if all its bytes were; after a failure the line number stays as
    // it was.
    if (mode_ != Mode::Writing)
        return false;
    DWORD written = 0;
    if (!bytes.empty() && (!WriteFile(file_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                      &written, nullptr) ||
                           written != bytes.size()))
        return false;
    CountLines(bytes);
    return true;
}

void clsTextFileManager::CountLines(const std::string& bytes) {
    line_ += static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Lines are numbered from 1; 0 means that no file is open.
int clsTextFileManager::TextLine() const {
    return mode_ == Mode::Closed ? 0 : line_;
}

// Also false when no file is open, so a reading loop must first know that opening succeeded.
bool clsTextFileManager::AtEndOfStream() const {
    return mode_ == Mode::Reading && position_ >= content_.size();
}

bool clsTextFileManager::AtEndOfLine() const {
    if (mode_ != Mode::Reading)
        return false;
    if (position_ >= content_.size())
        return true;
    char next = content_[position_];
    // As in ReadLine, a CR ends a line only when an LF follows it.
    return next == '\n' ||
           (next == '\r' && position_ + 1 < content_.size() && content_[position_ + 1] == '\n');
}
