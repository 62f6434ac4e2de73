/*
 * Loads irf.dll, looks up its two download functions and forwards calls to them. Load must succeed
 * first; until a function is found, its wrapper returns -1. The function pointers are valid only
 * while module_ keeps the library loaded.
 */
#include "irf_library.h"

#include <cstring>

namespace {
// Copies the address: a cast between function types draws a warning.
template <typename Function> Function Lookup(HMODULE module, const char* name) {
    FARPROC address = GetProcAddress(module, name);
    Function function = nullptr;
    static_assert(sizeof function == sizeof address);
    std::memcpy(&function, &address, sizeof address);
    return function;
}
} // namespace

bool clsIrfLibrary::Load(const std::wstring& folder) {
    // With this flag Windows looks for the DLLs that irf.dll itself needs in irf.dll's folder; it
    // requires an absolute path.
    module_.Reset(
        LoadLibraryExW((folder + L"\\irf.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module_)
        return false;
    first_ = Lookup<FirstFunction>(module_.Get(), "SaveInternetFileFirst");
    next_ = Lookup<NextFunction>(module_.Get(), "SaveInternetFileNext");
    return IsLoaded();
}

int clsIrfLibrary::SaveInternetFileFirst(const std::string& url, const std::string& localPath,
                                         int blockSize) const {
    return first_ ? first_(url.c_str(), localPath.c_str(), blockSize) : -1;
}

int clsIrfLibrary::SaveInternetFileNext() const {
    return next_ ? next_() : -1;
}
