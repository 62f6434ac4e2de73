#pragma once
// Reads and writes one text file at a time, line by line, in the system's
// ANSI code page. A line ends with CR LF or with a lone LF; written lines end
// with CR LF.

#include "scoped_handle.h"

#include <string>

class clsTextFileManager {
public:
    clsTextFileManager() = default;
    ~clsTextFileManager() { CloseText(); }
    clsTextFileManager(const clsTextFileManager&) = delete;
    clsTextFileManager& operator=(const clsTextFileManager&) = delete;

    // The file most recently opened or created through this instance.
    std::wstring TextFileName;

    bool OpenTextFile(const std::wstring& strFileName);
    bool OpenText();
    bool CreateTextFile(const std::wstring& strFileName, bool overwrite);
    bool CloseText();

    std::wstring ReadLine();
    std::wstring ReadAll();
    bool WriteLine(const std::wstring& strValue);
    bool WriteAll(const std::wstring& strValue);

    int TextLine() const;
    bool AtEndOfStream() const;
    bool AtEndOfLine() const;

private:
    enum class Mode { Closed, Reading, Writing };

    bool OpenForReading(const std::wstring& fileName);
    bool WriteBytes(const std::string& bytes);
    void CountLines(const std::string& bytes);

    Mode mode_ = Mode::Closed;
    std::string content_; // a file open for reading, whole
    size_t position_ = 0;
    int line_ = 1;
    ScopedKernelHandle file_; // a file open for writing
};
