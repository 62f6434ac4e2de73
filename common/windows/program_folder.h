#pragma once
// Where the running program lies. Both programs keep their files beside
// themselves, so every path of theirs starts here.

#include <string>

// The full path of the program file (the .exe of this process).
std::wstring ProgramFile();
// The folder that holds the program file, without a trailing backslash.
std::wstring ProgramFolder();
// The program file's name without its folder and extension ("Kobachi").
std::wstring ProgramBaseName();
