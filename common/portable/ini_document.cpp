/*
 * Splits INI bytes into sections, whose line records hold offsets into their section's own text,
 * and edits that text in place. Parse builds the sections with Classify, which reads a single line
 * and is run again on each line an edit writes. Lookups find the section through an index of
 * folded names and the key by a scan of its lines. An edit has to move the offsets of the later
 * lines in its section by the change in length; other sections are not affected. When an edited
 * line does not read back as intended, the whole document is parsed again.
 */
#include "ini_document.h"

#include <algorithm>

// How the profile routines read a file: a line ends at CR LF, at LF or at a
// lone CR. Blanks (tab to CR, ^Z and space) around a line, a name or a value
// do not count. A line whose first character is "[" and that has a "]" later
// is a section header naming what lies between "[" and the last "]"; any
// other line that is not blank is a key, named by what comes before its first
// "=" and valued by what follows it. A key without "=" has no value.

namespace {

bool IsBlank(char c) {
    auto b = static_cast<unsigned char>(c);
    return (b >= 0x09 && b <= 0x0D) || b == 0x1A || b == 0x20;
}

// A trail byte can equal a letter or a bracket, but not a blank or "=", which lie below 0x40. So
// trimming and the search for "=" may go byte by byte, while the search for "]" and the folding of
// case have to step over two-byte characters.
bool IsTrailByte(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 0x40 && b != 0x7F && b != 0xFF;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// What the profile routines are given is a C string, and a file cannot hold
// a line break inside a value: the text ends at a NUL, CR and LF become blanks.
std::string Sanitized(std::string_view text) {
    std::string clean(text.substr(0, text.find('\0')));
    std::replace(clean.begin(), clean.end(), '\r', ' ');
    std::replace(clean.begin(), clean.end(), '\n', ' ');
    return clean;
}

std::string_view Unquoted(std::string_view value) {
    // The size test keeps a lone quote from matching itself as both ends. A value that opens with
    // " and closes with ' stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

uint32_t Offset(size_t value) {
    return static_cast<uint32_t>(value);
}

uint32_t Moved(uint32_t offset, int64_t delta) {
    return static_cast<uint32_t>(static_cast<int64_t>(offset) + delta);
}

} // namespace

const IniDocument::LeadBytes& IniDocument::ShiftJisLeadBytes() {
    static const LeadBytes table = [] {
        LeadBytes lead = {};
        for (int b = 0x81; b <= 0x9F; ++b)
            lead[static_cast<size_t>(b)] = true;
        for (int b = 0xE0; b <= 0xFC; ++b)
            lead[static_cast<size_t>(b)] = true;
        return lead;
    }();
    return table;
}

// lead_ must be set before Parse runs, because Classify and Fold read the table through it.
IniDocument::IniDocument(std::string_view bytes, const LeadBytes& leadBytes) : lead_(&leadBytes) {
    Parse(bytes);
}

std::string_view IniDocument::Section::Name() const {
    // A named section has its header as its first line: Parse and AppendSection put it there, and
    // DeleteKey removes Entry lines only.
    return named ? NameOf(lines.front()) : std::string_view();
}

std::string_view IniDocument::Section::NameOf(const Line& line) const {
    return std::string_view(text).substr(line.nameBegin, line.nameEnd - line.nameBegin);
}

std::string_view IniDocument::Section::ValueOf(const Line& line) const {
    return std::string_view(text).substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

bool IniDocument::IsDoubleByte(std::string_view text, size_t at) const {
    return (*lead_)[static_cast<unsigned char>(text[at])] && at + 1 < text.size() &&
           IsTrailByte(text[at + 1]);
}

void IniDocument::Parse(std::string_view bytes) {
    sections_.clear();
    // Section 0 is there even for an empty file; FindSection, DeleteSection and SectionCount rely
    // on it.
    sections_.emplace_back();
    const size_t size = bytes.size();
    // The first line break decides what edits will write: CR LF, LF or a lone CR, with CR LF when
    // the text has no break.
    size_t firstEnd = bytes.find_first_of("\r\n");
    lineEnd_ = firstEnd == std::string_view::npos ? "\r\n" : std::string(1, bytes[firstEnd]);
    if (lineEnd_ == "\r" && firstEnd + 1 < size && bytes[firstEnd + 1] == '\n')
        lineEnd_ = "\r\n";

    size_t position = 0;
    while (position < size) {
        size_t contentEnd = bytes.find_first_of("\r\n", position);
        size_t end = size;
        if (contentEnd == std::string_view::npos)
            contentEnd = size;
        else if (bytes[contentEnd] == '\r' && contentEnd + 1 < size &&
                 bytes[contentEnd + 1] == '\n')
            end = contentEnd + 2;
        else
            end = contentEnd + 1;
        std::string_view lineBytes = bytes.substr(position, end - position);
        Line line = Classify(lineBytes, 0, Offset(contentEnd - position), Offset(end - position));
        if (line.kind == Kind::Header) {
            sections_.emplace_back();
            sections_.back().named = true;
        }
        Section& section = sections_.back();
        // The offsets so far count from the start of the line. In "[a]" CR LF "k=1" CR LF the
        // second line has its value at 2 to 3 and is moved by the 5 bytes already in its section,
        // to 7 to 8.
        line.Move(static_cast<int64_t>(section.text.size()));
        section.text.append(lineBytes);
        section.lines.push_back(line);
        position = end;
    }
    // The document is kept for as long as its file is used: what growing it
    // line by line reserved beyond its bytes and lines is given back.
    for (Section& section : sections_) {
        section.text.shrink_to_fit();
        section.lines.shrink_to_fit();
    }
    sections_.shrink_to_fit();
    RebuildIndex();
}

IniDocument::Line IniDocument::Classify(std::string_view text, uint32_t begin, uint32_t contentEnd,
                                        uint32_t end) const {
    Line line;
    line.begin = begin;
    line.contentEnd = contentEnd;
    line.end = end;
    size_t first = begin;
    size_t last = contentEnd;
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    line.nameBegin = line.nameEnd = line.valueBegin = line.valueEnd = Offset(first);
    if (first == last)
        return line;
    if (text[first] == '[') {
        size_t close = std::string_view::npos;
        std::string_view content = text.substr(0, last);
        // The scan does not stop at the first "]": "[a]b] x" closes at index 4 and is named a]b. A
        // "]" that is the second half of a two-byte character is stepped over.
        for (size_t i = first + 1; i < last; i += IsDoubleByte(content, i) ? 2 : 1)
            if (text[i] == ']')
                close = i;
        if (close != std::string_view::npos) {
            size_t nameBegin = first + 1;
            size_t nameEnd = close;
            while (nameBegin < nameEnd && IsBlank(text[nameBegin]))
                ++nameBegin;
            while (nameEnd > nameBegin && IsBlank(text[nameEnd - 1]))
                --nameEnd;
            line.kind = Kind::Header;
            line.nameBegin = Offset(nameBegin);
            line.nameEnd = Offset(nameEnd);
            return line;
        }
    }
    line.kind = Kind::Entry;
    size_t equals = text.substr(0, last).find('=', first);
    if (equals == std::string_view::npos) {
        line.nameEnd = line.valueBegin = line.valueEnd = Offset(last);
        return line;
    }
    // In "k = 1" the "=" is at 2, so the name is 0 to 1 and the value 4 to 5; the blanks between
    // them stay in the text but belong to neither range.
    size_t nameEnd = equals;
    while (nameEnd > first && IsBlank(text[nameEnd - 1]))
        --nameEnd;
    size_t valueBegin = equals + 1;
    while (valueBegin < last && IsBlank(text[valueBegin]))
        ++valueBegin;
    line.hasValue = true;
    line.nameEnd = Offset(nameEnd);
    line.valueBegin = Offset(valueBegin);
    line.valueEnd = Offset(last);
    return line;
}

std::string IniDocument::Fold(std::string_view name) const {
    std::string folded(name);
    // With the Shift-JIS table the bytes 0x83 0x41 are one character; lowering the 0x41 as if it
    // were "A" would turn it into another.
    for (size_t i = 0; i < folded.size(); i += IsDoubleByte(name, i) ? 2 : 1)
        folded[i] = AsciiLower(folded[i]);
    return folded;
}

// Must agree with Fold on which names are equal: FindSection goes by folded names, while
// FindEntry, DeleteKey and DeleteSection compare with this.
bool IniDocument::SameName(std::string_view a, std::string_view b) const {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size();) {
        if (IsDoubleByte(a, i)) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            i += 2;
        } else {
            if (AsciiLower(a[i]) != AsciiLower(b[i]))
                return false;
            ++i;
        }
    }
    return true;
}

std::string IniDocument::CutToLimit(std::string_view text) const {
    if (text.size() <= ValueLimit)
        return std::string(text);
    // With 1022 single bytes followed by a two-byte character, next would be 1024, so the cut
    // falls at 1022.
    size_t length = 0;
    while (length < text.size()) {
        size_t next = length + (IsDoubleByte(text, length) ? 2 : 1);
        if (next > ValueLimit)
            break;
        length = next;
    }
    return std::string(text.substr(0, length));
}

void IniDocument::RebuildIndex() {
    firstSection_.clear();
    // emplace keeps an existing entry, so the first of equal names wins, and the empty name stays
    // with section 0 even if the file has a "[]" header.
    firstSection_.emplace(std::string(), 0);
    for (size_t i = 1; i < sections_.size(); ++i)
        firstSection_.emplace(Fold(sections_[i].Name()), Offset(i));
}

int IniDocument::FindSection(std::string_view name) const {
    auto found = firstSection_.find(Fold(name));
    return found == firstSection_.end() ? -1 : static_cast<int>(found->second);
}

int IniDocument::FindEntry(const Section& section, std::string_view key) const {
    for (size_t i = 0; i < section.lines.size(); ++i) {
        const Line& line = section.lines[i];
        if (line.kind == Kind::Entry && SameName(section.NameOf(line), key))
            return static_cast<int>(i);
    }
    return -1;
}

std::string IniDocument::Value(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    int s = FindSection(Trim(section));
    if (s >= 0) {
        const Section& found = sections_[static_cast<size_t>(s)];
        int l = FindEntry(found, Trim(key));
        // The first matching key decides: if it has no "=", the fallback is given even when a
        // later line of that name has a value.
        if (l >= 0 && found.lines[static_cast<size_t>(l)].hasValue) {
            std::string_view value = found.ValueOf(found.lines[static_cast<size_t>(l)]);
            return CutToLimit(Unquoted(value.substr(0, value.find('\0'))));
        }
    }
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.remove_suffix(1);
    return CutToLimit(Unquoted(fallback));
}

bool IniDocument::HasValue(std::string_view section, std::string_view key) const {
    int s = FindSection(Trim(section));
    if (s < 0)
        return false;
    const Section& found = sections_[static_cast<size_t>(s)];
    int l = FindEntry(found, Trim(key));
    return l >= 0 && found.lines[static_cast<size_t>(l)].hasValue;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    for (size_t i = 1; i < sections_.size(); ++i)
        if (!sections_[i].Name().empty())
            names.emplace_back(sections_[i].Name());
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    int s = FindSection(section);
    if (s < 0)
        return names;
    const Section& found = sections_[static_cast<size_t>(s)];
    for (const Line& line : found.lines) {
        std::string_view name = found.NameOf(line);
        // The kind is tested first because a blank line has an empty name too and must be skipped,
        // not end the list.
        if (line.kind != Kind::Entry || !line.hasValue || (!name.empty() && name.front() == ';'))
            continue;
        if (name.empty())
            break; // its empty name reads as the end of the list
        names.emplace_back(name);
    }
    return names;
}

void IniDocument::Splice(Section& section, size_t lineIndex, uint32_t from, uint32_t to,
                         std::string_view bytes) {
    section.text.replace(from, to - from, bytes);
    // Setting "k=1" to 250 replaces offsets 2 to 3 and gives a delta of 2, so the contentEnd of a
    // line at the start goes from 3 to 5 and every later line of the section moves by 2.
    const auto delta = static_cast<int64_t>(bytes.size()) - static_cast<int64_t>(to - from);
    // Every splice edits a line's content, never its line end.
    Line& line = section.lines[lineIndex];
    line =
        Classify(section.text, line.begin, Moved(line.contentEnd, delta), Moved(line.end, delta));
    MoveLines(section, lineIndex + 1, delta);
}

void IniDocument::MoveLines(Section& section, size_t firstLine, int64_t delta) {
    for (size_t i = firstLine; i < section.lines.size(); ++i)
        section.lines[i].Move(delta);
}

void IniDocument::Line::Move(int64_t delta) {
    // An offset added to Line has to be listed here, or it goes stale when the text before it
    // changes length.
    for (uint32_t* offset :
         {&begin, &contentEnd, &end, &nameBegin, &nameEnd, &valueBegin, &valueEnd})
        *offset = Moved(*offset, delta);
}

void IniDocument::EnsureLineEnd(Section& section, size_t lineIndex) {
    Line& line = section.lines[lineIndex];
    // Equal offsets mean that the line has no line end, as the last line of a file may; text put
    // after it would otherwise run on into it.
    if (line.contentEnd != line.end)
        return;
    section.text.insert(line.end, lineEnd_);
    line.end += Offset(lineEnd_.size());
    MoveLines(section, lineIndex + 1, static_cast<int64_t>(lineEnd_.size()));
}

// After the section's last line that is not blank, so that blank lines
// before the next header stay where they are.
void IniDocument::InsertLine(Section& section, std::string_view content) {
    int last = static_cast<int>(section.lines.size()) - 1;
    while (last >= 0 && section.lines[static_cast<size_t>(last)].kind == Kind::Blank)
        --last;
    uint32_t at = 0;
    if (last >= 0) {
        EnsureLineEnd(section, static_cast<size_t>(last));
        at = section.lines[static_cast<size_t>(last)].end;
    }
    std::string bytes(content);
    bytes += lineEnd_;
    section.text.insert(at, bytes);
    const uint32_t length = Offset(bytes.size());
    // The later lines move before the new one joins the list, or the new line would be shifted as
    // well.
    MoveLines(section, static_cast<size_t>(last + 1), length);
    section.lines.insert(section.lines.begin() + (last + 1),
                         Classify(section.text, at, at + Offset(content.size()), at + length));
}

void IniDocument::AppendSection(std::string_view name, std::string_view key,
                                std::string_view value) {
    Section* last = nullptr;
    for (auto s = sections_.rbegin(); s != sections_.rend() && !last; ++s)
        if (!s->lines.empty())
            last = &*s;
    if (last)
        EnsureLineEnd(*last, last->lines.size() - 1);
    const std::string& lineEnd = lineEnd_;
    Section section;
    section.named = true;
    std::string header(1, '[');
    header.append(name).append(1, ']');
    std::string entry(key);
    entry.append(1, '=').append(value);
    section.text = header + lineEnd + entry + lineEnd;
    uint32_t headerEnd = Offset(header.size() + lineEnd.size());
    section.lines.push_back(Classify(section.text, 0, Offset(header.size()), headerEnd));
    section.lines.push_back(Classify(section.text, headerEnd, headerEnd + Offset(entry.size()),
                                     Offset(section.text.size())));
    sections_.push_back(std::move(section));
    firstSection_.emplace(Fold(name), Offset(sections_.size() - 1));
    // After a failed check the document has been parsed anew and its last section may be a
    // different one, so the key is not checked.
    if (!Verify(sections_.back(), 0, Kind::Header, name))
        return;
    Verify(sections_.back(), 1, Kind::Entry, key);
}

// A name that the file cannot hold as given (a key that reads as a header, a
// section name with blanks the reader drops) makes the edited line read
// differently from what was meant; the document then reads the bytes anew so
// that it answers as the file will.
bool IniDocument::Verify(const Section& section, size_t lineIndex, Kind kind,
                         std::string_view name) {
    const Line& line = section.lines[lineIndex];
    if (line.kind == kind && SameName(section.NameOf(line), name))
        return true;
    // Parse replaces every section, so references into sections_, here section and line, are void
    // from this call on.
    Reparse();
    return false;
}

void IniDocument::Reparse() {
    Parse(Bytes());
}

bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    // Trim gives a view into the temporary from Sanitized, so the result is copied into a string
    // before that temporary ends.
    std::string sectionName(Trim(Sanitized(section)));
    std::string keyName(Trim(Sanitized(key)));
    std::string text = Sanitized(value);
    int s = FindSection(sectionName);
    if (s < 0) {
        AppendSection(sectionName, keyName, text);
        return true;
    }
    Section& found = sections_[static_cast<size_t>(s)];
    int l = FindEntry(found, keyName);
    if (l < 0) {
        InsertLine(found, keyName + "=" + text);
        // The new line may not read as this key: a key given as "a=b" with the value c is read as
        // key a. The lookup then finds nothing and the document is parsed again.
        int inserted = FindEntry(found, keyName);
        if (inserted >= 0)
            Verify(found, static_cast<size_t>(inserted), Kind::Entry, keyName);
        else
            Reparse();
        return true;
    }
    auto index = static_cast<size_t>(l);
    const Line& line = found.lines[index];
    if (line.hasValue) {
        if (found.ValueOf(line) == text)
            return false;
        Splice(found, index, line.valueBegin, line.valueEnd, text);
    } else {
        // A bare key gets "=" and the text right after its name; blanks that followed the name now
        // follow the value.
        Splice(found, index, line.nameEnd, line.nameEnd, "=" + text);
    }
    // A value can change what the line is: the key "[a" set to "b]" gives "[a=b]", which reads as
    // a header, so Verify parses the document again.
    Verify(found, index, Kind::Entry, keyName);
    return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    std::string sectionName(Trim(Sanitized(section)));
    std::string keyName(Trim(Sanitized(key)));
    // Looks past the first section of that name, unlike Value, so a key that stands only in a
    // later one is deleted too.
    for (Section& candidate : sections_) {
        if (!SameName(candidate.Name(), sectionName))
            continue;
        int l = FindEntry(candidate, keyName);
        if (l < 0)
            continue;
        auto index = static_cast<size_t>(l);
        const Line line = candidate.lines[index];
        candidate.text.erase(line.begin, line.end - line.begin);
        candidate.lines.erase(candidate.lines.begin() + l);
        // After the erase, index is the line that followed the deleted one.
        MoveLines(candidate, index, -static_cast<int64_t>(line.end - line.begin));
        return true;
    }
    return false;
}

bool IniDocument::DeleteSection(std::string_view section) {
    std::string name(Trim(Sanitized(section)));
    bool changed = false;
    if (name.empty() && !sections_.front().lines.empty()) {
        // Section 0 is emptied and not removed, because index 0 must stay the part before the
        // first header.
        sections_.front() = Section();
        changed = true;
    }
    auto gone = std::remove_if(sections_.begin() + 1, sections_.end(),
                               [&](const Section& s) { return SameName(s.Name(), name); });
    if (gone != sections_.end()) {
        sections_.erase(gone, sections_.end());
        changed = true;
    }
    // Removing sections shifts the indexes of those behind them, so the map has to be made anew.
    if (changed)
        RebuildIndex();
    return changed;
}

std::string IniDocument::Bytes() const {
    std::string bytes;
    bytes.reserve(ByteCount());
    for (const Section& section : sections_)
        bytes += section.text;
    return bytes;
}

size_t IniDocument::ByteCount() const {
    size_t count = 0;
    for (const Section& section : sections_)
        count += section.text.size();
    return count;
}
