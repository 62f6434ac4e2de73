#pragma once
// irf.dll, loaded by its full path from the updater's folder.

#include "scoped_handle.h"

#include <string>

class clsIrfLibrary {
public:
    // False when the library or one of its two functions is missing.
    bool Load(const std::wstring& folder);
    bool IsLoaded() const { return first_ && next_; }

    int SaveInternetFileFirst(const std::string& url, const std::string& localPath,
                              int blockSize) const;
    int SaveInternetFileNext() const;

private:
    using FirstFunction = int(__stdcall*)(const char*, const char*, int);
    using NextFunction = int(__stdcall*)();

    ScopedModule module_;
    FirstFunction first_ = nullptr;
    NextFunction next_ = nullptr;
};
