/*
 * Turns stored paths into ones the system can use, handing ResolveTargetPath the launcher's folder
 * and a lookup in the process environment. IsExists and ResolveIconText both go through Resolve,
 * so they agree on what a stored path means.
 */
#include "target_paths.h"

#include "icon_text.h"
#include "target_path_rules.h"

#include <windows.h>

#include <vector>

namespace {

std::optional<std::wstring> EnvironmentValue(const std::wstring& name) {
    std::vector<wchar_t> value(256);
    for (;;) {
        // A length of 0 means either unset or empty, and only the last error tells them apart;
        // clearing it first keeps a stale ERROR_ENVVAR_NOT_FOUND from making an empty variable
        // look unset.
        SetLastError(ERROR_SUCCESS);
        DWORD length =
            GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND)
                return std::nullopt;
            return std::wstring(); // set, and empty
        }
        // On success the length leaves out the NUL: 255 characters fit the first buffer, while 256
        // report 257 and take another round.
        if (length < value.size())
            return std::wstring(value.data(), length);
        value.resize(length); // the size needed, its NUL included
    }
}

} // namespace

clsTargetPaths::clsTargetPaths(std::wstring launcherFolder)
    : launcherFolder_(std::move(launcherFolder)) {}

std::wstring clsTargetPaths::Resolve(const std::wstring& stored) const {
    TargetPathContext context{launcherFolder_, EnvironmentValue};
    return ResolveTargetPath(stored, context).value_or(std::wstring());
}

bool clsTargetPaths::IsExists(const std::wstring& stored) const {
    return path_.IsExists(Resolve(stored));
}

std::wstring clsTargetPaths::ResolveIconText(const std::wstring& iconText) const {
    std::optional<IconSource> source = SplitIconText(iconText);
    if (!source)
        return iconText;
    return MakeIconText(Resolve(source->Path), source->Index);
}

std::wstring clsTargetPaths::PortableForm(const std::wstring& absolute) const {
    return PortableTargetPath(absolute, launcherFolder_);
}
