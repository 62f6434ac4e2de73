#pragma once
// Reads the first block of a short text from a web address through WinINet.
// The launcher and the updater wait for the server differently and word their
// failure differently; each names itself when it creates a reader.

#include "scoped_handle.h"

#include <string>

enum class UrlReaderProgram { Launcher, Updater };

class clsInternet {
public:
    explicit clsInternet(UrlReaderProgram program) : program_(program) {}

    // Opens the internet handle; an empty AppName sends the program's file
    // name without extension as the user agent.
    bool Connect(const std::wstring& AppName);
    // The text read by one read of at most 4095 bytes, fitted to exactly 4096
    // characters (NULs after the text); empty when the address could not be
    // opened.
    std::wstring OpenURL(const std::wstring& strURL);
    // The last failure; a later success leaves it as it is.
    const std::wstring& GetLastError() const { return lastError_; }

    static constexpr size_t ResultLength = 4096;

private:
    UrlReaderProgram program_;
    ScopedInternetHandle internet_;
    std::wstring lastError_;
};
