#pragma once
// The program's version as its version resource states it.

#include <string>

struct ProgramVersion {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};

// Reads the fixed file version of the running program.
ProgramVersion ReadProgramVersion();

// Major in decimal, ".", and the last two digits of the minor number padded to
// two digits: 1 and 20 give "1.20", 1 and 5 give "1.05".
std::wstring FormatVersionText(int major, int minor);

// The running program's version as the launcher shows and stores it ("1.00").
std::wstring GetVersionText();
