// The INI document held against the real profile routines: the same awkward
// files read through GetPrivateProfileStringA and through IniDocument must
// give the same answers, before and after the same edits. Where Wine departs
// from what Windows documents, or rewrites a whole file where an edit in place
// changes one line, the document follows Windows and the difference is named
// below.

#include "awkward_files.h"
#include "ini_document.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class ProfileFile {
public:
    ProfileFile() {
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        path_ = std::string(folder) + "kobachi-profile-" + std::to_string(GetCurrentProcessId()) +
                ".ini";
    }
    ~ProfileFile() { DeleteFileA(path_.c_str()); }

    void Write(const std::string& bytes) const {
        std::ofstream(std::filesystem::path(path_), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Value(const char* section, const char* key, const char* fallback) const {
        char buffer[1024] = {};
        GetPrivateProfileStringA(section, key, fallback, buffer, sizeof buffer, path_.c_str());
        return buffer;
    }
    // A list the routines give as names ended by NUL, the list by a second NUL.
    Names List(const char* section) const {
        std::vector<char> buffer(1 << 16);
        DWORD length = GetPrivateProfileStringA(section, nullptr, nullptr, buffer.data(),
                                                static_cast<DWORD>(buffer.size()), path_.c_str());
        Names names;
        for (size_t at = 0; at < length && buffer[at] != '\0';) {
            names.emplace_back(buffer.data() + at);
            at += names.back().size() + 1;
        }
        return names;
    }
    void Set(const char* section, const char* key, const char* value) const {
        WritePrivateProfileStringA(section, key, value, path_.c_str());
    }

private:
    std::string path_;
};

// GetPrivateProfileString: "If the string associated with lpKeyName is
// enclosed in single or double quotation marks, the marks are discarded".
// Wine 8 cuts a quoted value of exactly 1023 bytes to 1022, although all of
// it fits the 1024-byte buffer once its quotes are gone; Windows gives it whole.
bool WineCutsTheQuotedValue(const LongValue& c) {
    return c.stored.size() == 1025 && c.stored.front() == '"' && c.stored.back() == '"';
}

// What Wine does to a whole file when it writes one key, where an edit in
// place changes nothing but its own line:
// - it writes the file anew from what it read, leaving out the header of a
//   section without a name ("[]"), so that its keys join those before the
//   first header;
// - it deletes only the first of two sections of one name, so that the second
//   comes to light; the document deletes both, as a page's buttons must go
//   whatever copy of their section a hand edit made.
bool WineRewritesTheFileDifferently(const std::string& file, bool deletesASection,
                                    const IniDocument& before) {
    if (file.find("[]") != std::string::npos)
        return true;
    if (!deletesASection)
        return false;
    std::set<std::string> names;
    for (std::string name : before.SectionNames()) {
        for (char& c : name)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (!names.insert(name).second)
            return true;
    }
    return false;
}

// Files beyond those of the lookup table, for the cross-product below.
const char* const MoreFiles[] = {
    "K=top\r\n[First]\r\nB=1\r\n; comment=1\r\nNoValue\r\n\r\n=unnamed\r\na=2\r\n[Second]\r\n"
    "[first]\r\nC=3\r\n[]\r\nK=4\r\n",
    "[S]\r\n\x81\x40K\x81\x40=\x81\x40v\x81\x40\r\n",
    "[S]\r\n\x1C\x1D\x1E\x1FK\x1F=\x1Fv\x1F\r\n",
    "\r\n\r\n[S]\r\n\r\n\r\nK=v\r\n\r\n[T]\r\n\r\n",
    "[S]\r\n=\r\n==\r\nK==\r\n",
    "[S]\r\nK=v\r\n\x1A",
    "[S]\r\r\nK=v\r\r\n",
    "\n[S]\n\rK=v\n\r",
};

const char* const Sections[] = {"S",     "s",        " S ",       "T",        "",
                                "a]b",   "\x83\x41", "\x83\x61",  "\x81\x5d", "First",
                                "first", "Second",   "\x81\x40S", "Missing"};
const char* const Keys[] = {"K", "k",  "L",         "A",        "B",
                            "C", "a",  "NoValue",   "\x83\x41", "\x83\x61",
                            "=", ";K", "; comment", "",         "Missing"};

// What the edits below touch, and their neighbours.
const char* const EditedSections[] = {"S", "T", "First", "first", "Second", "NewSection", ""};
const char* const EditedKeys[] = {"K", "L", "NewKey", "B", "C"};

std::vector<std::string> AllFiles() {
    std::set<std::string> seen;
    std::vector<std::string> files;
    for (const Lookup& c : AwkwardLookups)
        if (seen.insert(c.file).second)
            files.emplace_back(c.file);
    for (const char* file : MoreFiles)
        if (seen.insert(file).second)
            files.emplace_back(file);
    return files;
}

// Every section and key of the lists given, and both lists.
template <size_t SectionCount, size_t KeyCount>
void ExpectSameAnswers(const ProfileFile& profile, const IniDocument& document,
                       const std::string& what, const char* const (&sections)[SectionCount],
                       const char* const (&keys)[KeyCount]) {
    EXPECT_EQ(profile.List(nullptr), document.SectionNames()) << what;
    for (const char* section : sections) {
        EXPECT_EQ(profile.List(section), document.KeyNames(section))
            << what << " [" << section << "]";
        for (const char* key : keys)
            EXPECT_EQ(profile.Value(section, key, "fb"), document.Value(section, key, "fb"))
                << what << " [" << section << "] " << key;
    }
}

} // namespace

TEST(ProfileDifference, TheLookupTableHoldsForTheProfileRoutines) {
    ProfileFile profile;
    for (const Lookup& c : AwkwardLookups) {
        profile.Write(c.file);
        EXPECT_EQ(profile.Value(c.section, c.key, c.fallback), c.expected)
            << "file \"" << c.file << "\" [" << c.section << "] " << c.key;
    }
}

TEST(ProfileDifference, LongValuesAreCutAlike) {
    ProfileFile profile;
    for (const LongValue& c : LongValues()) {
        profile.Write("[S]\r\nK=" + c.stored + "\r\n");
        size_t expected = WineCutsTheQuotedValue(c) ? c.expectedBytes - 1 : c.expectedBytes;
        EXPECT_EQ(profile.Value("S", "K", "").size(), expected) << c.stored.size();
        EXPECT_EQ(IniDocument("[S]\r\nK=" + c.stored).Value("S", "K").size(), c.expectedBytes);
        profile.Write("");
        EXPECT_EQ(profile.Value("S", "K", c.stored.c_str()).size(), expected) << "fallback";
    }
}

TEST(ProfileDifference, EveryNameOfEveryAwkwardFileReadsAlike) {
    ProfileFile profile;
    for (const std::string& file : AllFiles()) {
        profile.Write(file);
        ExpectSameAnswers(profile, IniDocument(file), "file \"" + file + "\"", Sections, Keys);
    }
}

TEST(ProfileDifference, FilesReadAlikeAfterTheSameEdits) {
    struct Change {
        enum { Set, DeleteKey, DeleteSection } action;
        const char* section;
        const char* key;
        const char* value;
    } changes[] = {
        {Change::Set, "S", "K", "new"},
        {Change::Set, "s", "NewKey", "1"},
        {Change::Set, "NewSection", "K", "1"},
        {Change::Set, "S", "K", "\"quoted \""},
        {Change::DeleteKey, "S", "K", nullptr},
        {Change::DeleteKey, "First", "B", nullptr},
        {Change::DeleteSection, "S", nullptr, nullptr},
        {Change::DeleteSection, "first", nullptr, nullptr},
        {Change::Set, "T", "L", ""},
    };
    ProfileFile profile;
    for (const std::string& file : AllFiles()) {
        for (const Change& change : changes) {
            profile.Write(file);
            IniDocument document(file);
            if (WineRewritesTheFileDifferently(file, change.action == Change::DeleteSection,
                                               document))
                continue;
            switch (change.action) {
            case Change::Set:
                profile.Set(change.section, change.key, change.value);
                document.SetValue(change.section, change.key, change.value);
                break;
            case Change::DeleteKey:
                profile.Set(change.section, change.key, nullptr);
                document.DeleteKey(change.section, change.key);
                break;
            case Change::DeleteSection:
                profile.Set(change.section, nullptr, nullptr);
                document.DeleteSection(change.section);
                break;
            }
            ExpectSameAnswers(profile, document,
                              "file \"" + file + "\" after a change of [" + change.section + "]",
                              EditedSections, EditedKeys);
        }
    }
}
