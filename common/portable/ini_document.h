#pragma once
// An INI file held in memory as its bytes (text in the ANSI code page).
// Lookups answer as the Windows profile routines do with a buffer of 1024
// bytes; edits change only the lines they concern, so that every other byte
// of the file (order, comments, unknown keys, line ends) stays as it was. A
// new key goes at the end of its section and a new section at the end of the
// file. Portable: no Windows headers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniDocument {
public:
    // The bytes that start a two-byte character in the file's code page.
    using LeadBytes = std::array<bool, 256>;
    static const LeadBytes& ShiftJisLeadBytes();

    // The longest value a lookup gives, in bytes: what a 1024-byte buffer
    // holds before its terminating NUL. A two-byte character is never split.
    static constexpr size_t ValueLimit = 1023;

    IniDocument() : IniDocument(std::string_view()) {}
    // `leadBytes` must outlive the document.
    explicit IniDocument(std::string_view bytes, const LeadBytes& leadBytes = ShiftJisLeadBytes());

    // The value of a key with blanks around it dropped and one pair of
    // enclosing quotes (" or ') removed, cut to ValueLimit. `fallback` (with
    // its trailing spaces dropped, unquoted and cut the same way) when the
    // section, the key or the key's "=" is missing. Names match without
    // regard to ASCII case and with blanks around them dropped; of two equal
    // section names the first wins, and of two equal keys in it the first.
    std::string Value(std::string_view section, std::string_view key,
                      std::string_view fallback = {}) const;
    bool HasValue(std::string_view section, std::string_view key) const;

    // The names of the sections in file order (a section that comes twice is
    // listed twice), and the keys of the first section of that name: lines
    // with "=", other than comments (";"), up to the first unnamed one ("=x"),
    // which ends the list the profile routines give. The section name is
    // taken as it is given, blanks included, as those routines take it.
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Each returns whether the bytes changed. A value cannot hold a line
    // break: each CR or LF becomes a blank, and a NUL ends it, as it would
    // end the text the profile routines are given.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // The first line of that key in the sections of that name.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Every section of that name, from its header to the next one.
    bool DeleteSection(std::string_view section);

    std::string Bytes() const;
    size_t ByteCount() const;
    size_t SectionCount() const { return sections_.size() - 1; }

private:
    enum class Kind : uint8_t { Blank, Header, Entry };
    struct Line {
        uint32_t begin = 0;      // offsets into the section's text
        uint32_t contentEnd = 0; // where the line end starts
        uint32_t end = 0;        // after the line end
        uint32_t nameBegin = 0;  // a key's name or a header's name, without blanks
        uint32_t nameEnd = 0;
        uint32_t valueBegin = 0; // a key's value without blanks around it
        uint32_t valueEnd = 0;
        Kind kind = Kind::Blank;
        bool hasValue = false; // the line has "="
        void Move(int64_t delta);
    };
    struct Section {
        std::string text; // every byte of the section, its header line first
        std::vector<Line> lines;
        bool named = false; // the lines before the first header are not
        std::string_view Name() const;
        std::string_view NameOf(const Line& line) const;
        std::string_view ValueOf(const Line& line) const;
    };

    void Parse(std::string_view bytes);
    Line Classify(std::string_view text, uint32_t begin, uint32_t contentEnd, uint32_t end) const;
    std::string Fold(std::string_view name) const;
    bool SameName(std::string_view a, std::string_view b) const;
    bool IsDoubleByte(std::string_view text, size_t at) const;
    std::string CutToLimit(std::string_view text) const;

    int FindSection(std::string_view name) const;
    int FindEntry(const Section& section, std::string_view key) const;
    void RebuildIndex();

    static void MoveLines(Section& section, size_t firstLine, int64_t delta);
    void Splice(Section& section, size_t lineIndex, uint32_t from, uint32_t to,
                std::string_view bytes);
    void InsertLine(Section& section, std::string_view content);
    void EnsureLineEnd(Section& section, size_t lineIndex);
    void AppendSection(std::string_view name, std::string_view key, std::string_view value);
    bool Verify(const Section& section, size_t lineIndex, Kind kind, std::string_view name);
    void Reparse();

    const LeadBytes* lead_;
    std::vector<Section> sections_; // [0] holds the lines before the first header
    std::unordered_map<std::string, uint32_t> firstSection_; // folded name → index
    std::string lineEnd_ = "\r\n";                           // the file's own line end
};
