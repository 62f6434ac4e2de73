#pragma once
// One line of an install script: a keyword, one space, and an argument that
// runs to the end of the line. Portable: no Windows headers.

#include <optional>
#include <string>
#include <string_view>

enum class ScriptKeyword { Update, Execute, Remove, Program, Parameters, Other };

struct ScriptLine {
    ScriptKeyword Keyword = ScriptKeyword::Other;
    std::wstring Argument; // everything after the first space, unchanged
};

// Nothing for an empty line or a line without a space. Keywords are compared
// without regard to case.
std::optional<ScriptLine> SplitScriptLine(std::wstring_view line);

// Whether a script argument names a place inside the folder it is joined to:
// a relative path with no ".." (or other dots-only) component, no drive, no
// root, no UNC or device prefix, no ":" (which also rules out streams), no
// wildcard or control character, and no reserved device name. A trailing
// separator is allowed; spaces inside and at the start are kept as they are.
bool IsContainedRelativePath(std::wstring_view argument);
