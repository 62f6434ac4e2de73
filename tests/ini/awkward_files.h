#pragma once
// Awkward INI files and what a lookup in them gives: the document's tests
// check the answers natively, the profile tests under Wine check them against
// GetPrivateProfileStringA.

#include <string>
#include <vector>

struct Lookup {
    const char* file;
    const char* section;
    const char* key;
    const char* fallback;
    const char* expected;
};

// Shift_JIS: ア 83 41 and ヂ 83 61 differ only in an ASCII letter's case in
// their second byte; ‐ 81 5D ends in "]".
inline const Lookup AwkwardLookups[] = {
    {"[S]\r\nK=v\r\n", "S", "K", "d", "v"},
    {"[S]\r\nK=v\r\n", "s", "k", "d", "v"},
    {"[S]\r\nK=v\r\n", " S\t", " K ", "d", "v"},
    {"[S]\r\nK=v\r\n", "S", "Other", "d", "d"},
    {"[S]\r\nK=v\r\n", "T", "K", "d", "d"},
    {"[S]\r\nK=\r\n", "S", "K", "d", ""},
    {"[S]\r\nK\r\n", "S", "K", "d", "d"},
    {"  [S]  \r\n \t K \t = \t v w \t \r\n", "S", "K", "d", "v w"},
    {"[S]\r\nK=\"quoted\"\r\n", "S", "K", "", "quoted"},
    {"[S]\r\nK='single'\r\n", "S", "K", "", "single"},
    {"[S]\r\nK=\"\"\"twice\"\"\"\r\n", "S", "K", "", "\"\"twice\"\""},
    {"[S]\r\nK=\"open\r\n", "S", "K", "", "\"open"},
    {"[S]\r\nK=\"mixed'\r\n", "S", "K", "", "\"mixed'"},
    {"[S]\r\nK=\"\r\n", "S", "K", "", "\""},
    {"[S]\r\nK=\"  inside  \"\r\n", "S", "K", "", "  inside  "},
    {"[S]\r\nK=a=b\r\n", "S", "K", "", "a=b"},
    {"[S]\r\nK=1\r\n[S]\r\nL=2\r\n", "S", "L", "d", "d"},
    {"[S]\r\nK=1\r\nk=2\r\n", "S", "K", "", "1"},
    {"[S]\r\nK\r\nK=2\r\n", "S", "K", "d", "d"},
    {"[S]\r\n;K=1\r\nK=2\r\n", "S", "K", "", "2"},
    {"[S]\r\nK=v", "S", "K", "", "v"},
    {"[S]\nK=v\n", "S", "K", "", "v"},
    {"[S]\rK=v\rL=w", "S", "L", "", "w"},
    {"[S]\r\nK=v\rL=w\r\n", "S", "K", "", "v"},
    {"[S]\r\nK=v\rL=w\r\n", "S", "L", "d", "w"},
    {"[S]\r\nA=1\r\n[T]\rK=v\rL=w", "T", "L", "", "w"},
    {"K=top\r\n[S]\r\n", "", "K", "", "top"},
    {"[S] tail\r\nK=v\r\n", "S", "K", "", "v"},
    {"[a]b]\r\nK=v\r\n", "a]b", "K", "", "v"},
    {"[S\r\nK=v\r\n", "S", "K", "d", "d"},
    {"[ S ]\r\nK=v\r\n", "S", "K", "d", "v"},
    {"[]\r\nK=v\r\n", "", "K", "d", "d"},
    {"\x1A[S]\x1A\r\n\x0BK\x0C=v\r\n", "S", "K", "", "v"},
    {"[\x83\x41]\r\nK=v\r\n", "\x83\x41", "K", "d", "v"},
    {"[\x83\x41]\r\nK=v\r\n", "\x83\x61", "K", "d", "d"},
    {"[S]\r\n\x83\x41=v\r\n", "S", "\x83\x61", "d", "d"},
    {"[\x81\x5d\r\nK=v\r\n", "", "K", "d", "v"},
    {"[\x81\x5d]\r\nK=v\r\n", "\x81\x5d", "K", "d", "v"},
    {"", "S", "K", "fallback", "fallback"},
    {"", "S", "K", "fallback  ", "fallback"},
    {"", "S", "K", "\"quoted fallback\"", "quoted fallback"},
    {"[S]\r\nK=v\r\n", "S", "K", "", "v"},
};

// Values near the 1023-byte limit and how many bytes a lookup gives of them.
struct LongValue {
    std::string stored;
    size_t expectedBytes;
};

inline std::vector<LongValue> LongValues() {
    return {
        {std::string(1022, 'x'), 1022},
        {std::string(1023, 'x'), 1023},
        {std::string(1024, 'x'), 1023},
        {std::string(3000, 'x'), 1023},
        {"\"" + std::string(1022, 'x') + "\"", 1022},
        {"\"" + std::string(1023, 'x') + "\"", 1023},
        {std::string(1022, 'x') + "\x83\x41", 1022},               // ア would end at byte 1024
        {std::string(1021, 'x') + "\x83\x41z", 1023},              // ア fits exactly
        {std::string(1000, 'x') + std::string(600, '\x81'), 1022}, // pairs of 81 81
    };
}
