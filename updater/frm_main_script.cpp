// One line of an install script. The script comes in the downloaded archive,
// so a path in it may only name a place inside the folder it is meant for;
// any other line is skipped like a line that failed.

#include "frm_main.h"

#include "script_line.h"

#include <shellapi.h>

namespace {

std::wstring FullPath(const std::wstring& path) {
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return std::wstring();
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    full.resize(length);
    return full;
}

// The folder joined with the argument, or nothing when the result would lie
// outside the folder. The lexical rule is checked first; the system's own
// normalisation of the joined path is checked as well.
std::wstring Inside(const std::wstring& folder, const std::wstring& relative) {
    if (folder.empty() || !IsContainedRelativePath(relative))
        return std::wstring();
    std::wstring joined = folder + L"\\" + relative;
    std::wstring base = FullPath(folder);
    std::wstring full = FullPath(joined);
    if (base.empty() || full.size() <= base.size() + 1 ||
        CompareStringOrdinal(full.c_str(), static_cast<int>(base.size()), base.c_str(),
                             static_cast<int>(base.size()), TRUE) != CSTR_EQUAL ||
        full[base.size()] != L'\\')
        return std::wstring();
    return joined;
}

} // namespace

std::wstring frmMain::InsideInstallFolder(const std::wstring& relative) const {
    return Inside(InstallFolder, relative);
}

std::wstring frmMain::InsideWorkFolder(const std::wstring& relative) const {
    return Inside(WorkFolder, relative);
}

void frmMain::RunScriptLine(const std::wstring& line) {
    auto parsed = SplitScriptLine(line);
    if (!parsed)
        return;
    const std::wstring& argument = parsed->Argument;
    // Every failure inside a line is ignored; the next line runs.
    switch (parsed->Keyword) {
    case ScriptKeyword::Update: {
        std::wstring source = InsideWorkFolder(argument);
        std::wstring target = InsideInstallFolder(argument);
        if (!source.empty() && !target.empty())
            path_.Copy(source, target, true);
        break;
    }
    case ScriptKeyword::Execute: {
        std::wstring file = InsideInstallFolder(argument);
        if (!file.empty())
            ShellExecuteW(Handle(), L"open", file.c_str(), nullptr,
                          path_.GetPathNameEx(file).c_str(), SW_SHOWNORMAL);
        break;
    }
    case ScriptKeyword::Remove: {
        std::wstring target = InsideInstallFolder(argument);
        if (!target.empty())
            path_.Delete(target);
        break;
    }
    case ScriptKeyword::Program:
        if (!InsideInstallFolder(argument).empty())
            StartProgram = argument;
        break;
    case ScriptKeyword::Parameters:
        StartParameters = argument;
        break;
    case ScriptKeyword::Other:
        break;
    }
}
