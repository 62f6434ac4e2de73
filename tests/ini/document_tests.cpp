// The INI document natively: lookups on awkward files, edits that keep every
// other byte, and values that come back as they went in. The same lookups are
// held against the real profile routines under Wine (profile_difference_tests).

#include "awkward_files.h"
#include "ini_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Checks IniDocument both by the values it answers and by the exact bytes it would write. Most
// cases come from tables that pair a file's text with a call and its result, the lookups from
// awkward_files.h and the edits from the table below. Edits are compared as whole files, so a lost
// blank or a changed line end fails. The last test mixes edits and parses the bytes again after
// each one, which keeps the document in memory and its written form in step.
TEST(IniDocumentLookup, AnswersAsTheProfileRoutines) {
    for (const Lookup& c : AwkwardLookups) {
        IniDocument document(c.file);
        EXPECT_EQ(document.Value(c.section, c.key, c.fallback), c.expected)
            << "file \"" << c.file << "\" [" << c.section << "] " << c.key;
    }
}

TEST(IniDocumentLookup, ValuesAreCutAt1023BytesWithoutSplittingACharacter) {
    for (const LongValue& c : LongValues()) {
        IniDocument document("[S]\r\nK=" + c.stored + "\r\n");
        EXPECT_EQ(document.Value("S", "K").size(), c.expectedBytes) << c.stored.size();
        // An empty document answers with the fallback, which is unquoted and cut like a stored
        // value. The quotes come off before the cut: 1023 letters in quotes are 1025 bytes and
        // still give 1023.
        EXPECT_EQ(IniDocument().Value("S", "K", c.stored).size(), c.expectedBytes) << "fallback";
    }
}

TEST(IniDocumentLookup, ListsSectionsAndTheKeysOfTheFirstOne) {
    IniDocument document("K=top\r\n"
                         "[First]\r\n"
                         "B=1\r\n"
                         "; comment=1\r\n"
                         "NoValue\r\n"
                         "\r\n"
                         "=unnamed\r\n"
                         "a=2\r\n"
                         "[Second]\r\n"
                         "[first]\r\n"
                         "C=3\r\n"
                         "[]\r\n");
    // Names keep their case, and First and first are both listed. The empty header and the keys
    // above the first header add no name.
    EXPECT_EQ(document.SectionNames(), (Names{"First", "Second", "first"}));
    // The section is found without regard to case, and only its first occurrence is read, so C is
    // missing. The comment and the line without "=" are skipped, and the unnamed key ends the list
    // before a=2.
    EXPECT_EQ(document.KeyNames("FIRST"), (Names{"B"})) << "up to the unnamed key";
    // Value trims the blanks around a section name; KeyNames does not.
    EXPECT_TRUE(document.KeyNames(" First ").empty()) << "taken as given";
    // The empty name stands for the lines above the first header, not for the later [].
    EXPECT_EQ(document.KeyNames(""), (Names{"K"}));
    EXPECT_TRUE(document.KeyNames("Second").empty());
    EXPECT_TRUE(document.KeyNames("Missing").empty());
    EXPECT_TRUE(IniDocument().SectionNames().empty());
}

// One edit and the complete file expected after it; key and value stay empty where the action has
// no use for them.
struct Edit {
    const char* file;
    enum { Set, DeleteKey, DeleteSection } action;
    const char* section;
    const char* key;
    // A view can carry a NUL, as the last case does in its 8 bytes; what is stored ends there. CR
    // and LF each become a blank, so CR LF leaves two.
    std::string_view value;
    const char* expected;
};

// An added line ends in CR or LF if the file uses only that one, and in CR LF if the file mixes CR
// LF with CR or has no line end yet. Setting works on the first section of a name: C=4 is added
// there although a second [S] holds C=3. Deleting reaches further: a key is also removed from a
// later [S], and a deleted section goes with its repeats.
const Edit edits[] = {
    // A changed value changes only its own line.
    {"; kept\r\n[S]\r\nA = old ; not a comment\r\n\r\nUnknown=1\r\n", Edit::Set, "s", "a", "new",
     "; kept\r\n[S]\r\nA = new\r\n\r\nUnknown=1\r\n"},
    {"[S]\r\n  Name=  old  \r\nB=2", Edit::Set, "S", "NAME", "new", "[S]\r\n  Name=  new  \r\nB=2"},
    {"[S]\r\nK=\r\n", Edit::Set, "S", "K", "v", "[S]\r\nK=v\r\n"},
    {"[S]\r\nK\r\n", Edit::Set, "S", "K", "v", "[S]\r\nK=v\r\n"},
    {"[S]\nK=1\nK=2\n", Edit::Set, "S", "K", "3", "[S]\nK=3\nK=2\n"},
    // A new key goes after the section's last line that is not blank.
    {"[S]\r\nA=1\r\n; last\r\n\r\n\r\n[T]\r\n", Edit::Set, "S", "B", "2",
     "[S]\r\nA=1\r\n; last\r\nB=2\r\n\r\n\r\n[T]\r\n"},
    {"[S]\r\nA=1", Edit::Set, "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
    {"[S]", Edit::Set, "S", "B", "2", "[S]\r\nB=2\r\n"},
    {"[S]\nA=1\n", Edit::Set, "S", "B", "2", "[S]\nA=1\nB=2\n"},
    {"[S]\rA=1\r", Edit::Set, "S", "B", "2", "[S]\rA=1\rB=2\r"},
    {"[S]\rA=1", Edit::Set, "S", "B", "2", "[S]\rA=1\rB=2\r"},
    {"[S]\r\nA=1\r\n[S]\r\nC=3\r\n", Edit::Set, "S", "C", "4",
     "[S]\r\nA=1\r\nC=4\r\n[S]\r\nC=3\r\n"},
    // A new section goes at the end of the file.
    {"", Edit::Set, "S", "K", "v", "[S]\r\nK=v\r\n"},
    {"[S]\r\nA=1\r\n", Edit::Set, "T", "K", "v", "[S]\r\nA=1\r\n[T]\r\nK=v\r\n"},
    {"[S]\r\nA=1", Edit::Set, "T", "K", "v", "[S]\r\nA=1\r\n[T]\r\nK=v\r\n"},
    {"[S]\nA=1\n\n", Edit::Set, "T", "K", "v", "[S]\nA=1\n\n[T]\nK=v\n"},
    {"[S]\r\nA=1\r\n[U]\rB=2", Edit::Set, "T", "K", "v",
     "[S]\r\nA=1\r\n[U]\rB=2\r\n[T]\r\nK=v\r\n"},
    // Deletions take whole lines; a section reaches to the next header.
    {"[S]\r\nA=1\r\nB=2\r\n", Edit::DeleteKey, "s", "a", "", "[S]\r\nB=2\r\n"},
    {"[S]\r\nA=1\r\nB=2", Edit::DeleteKey, "S", "B", "", "[S]\r\nA=1\r\n"},
    {"[S]\r\nB=1\r\n[S]\r\nA=1\r\n", Edit::DeleteKey, "S", "A", "", "[S]\r\nB=1\r\n[S]\r\n"},
    {"; head\r\n[S]\r\nA=1\r\n; about T\r\n\r\n[T]\r\nB=2\r\n[s]\r\nC=3\r\n", Edit::DeleteSection,
     "S", "", "", "; head\r\n[T]\r\nB=2\r\n"},
    {"[S]\r\nA=1\r\n[T]\r\nB=2", Edit::DeleteSection, "T", "", "", "[S]\r\nA=1\r\n"},
    // A line break cannot reach the file: the record keeps its own keys.
    {"[S]\r\nName=a\r\nFileName=b\r\n", Edit::Set, "S", "Name", "x\r\nFileName=evil\ny",
     "[S]\r\nName=x  FileName=evil y\r\nFileName=b\r\n"},
    {"[S]\r\n", Edit::Set, "S", "K", std::string_view("cut\0here", 8), "[S]\r\nK=cut\r\n"},
};

TEST(IniDocumentEdit, KeepsEveryByteItDoesNotConcern) {
    for (const Edit& c : edits) {
        IniDocument document(c.file);
        switch (c.action) {
        case Edit::Set:
            EXPECT_TRUE(document.SetValue(c.section, c.key, c.value)) << c.file;
            break;
        case Edit::DeleteKey:
            EXPECT_TRUE(document.DeleteKey(c.section, c.key)) << c.file;
            break;
        case Edit::DeleteSection:
            EXPECT_TRUE(document.DeleteSection(c.section)) << c.file;
            break;
        }
        EXPECT_EQ(document.Bytes(), c.expected) << c.file;
    }
}

TEST(IniDocumentEdit, ReadingAndSameValuesChangeNothing) {
    // Irregular throughout: blanks around "=" and after the value, mixed line ends and none at the
    // end. Rewriting any line in a tidy form would show.
    const std::string file = "; c\r\n[S]\r\nK = v \r\n\r\n[T]\rL=w";
    IniDocument document(file);
    EXPECT_EQ(document.Bytes(), file);
    // K reads as v once its blanks are trimmed, so this is no change: the call returns false and
    // the blank after v stays. False from the deletions likewise means that nothing was found to
    // remove.
    EXPECT_FALSE(document.SetValue("s", "k", "v"));
    EXPECT_FALSE(document.DeleteKey("S", "Missing"));
    EXPECT_FALSE(document.DeleteKey("Missing", "K"));
    EXPECT_FALSE(document.DeleteSection("Missing"));
    EXPECT_EQ(document.Bytes(), file);
}

// The button store writes a text that starts or ends with a blank, or is
// enclosed in quotes, inside one more pair of double quotes.
TEST(IniDocumentEdit, QuotedValuesReadBackUnchanged) {
    // Reading trims outer blanks and takes off one pair of enclosing quotes. The added pair
    // absorbs that: "both" with its quotes is stored with two pairs and comes back with one.
    const char* values[] = {" lead", "trail ", "\t",     "\"both\"", "'single'", "\"",
                            "'",     "a\"b",   "\"open", "\"\"",     "  "};
    for (const char* value : values) {
        IniDocument document;
        document.SetValue("S", "K", "\"" + std::string(value) + "\"");
        EXPECT_EQ(document.Value("S", "K"), value);
        // Parsed again from the bytes, so the value must survive in the written text and not only
        // in memory.
        EXPECT_EQ(IniDocument(document.Bytes()).Value("S", "K"), value);
    }
}

// After any edits the document answers as the bytes it would write do.
TEST(IniDocumentEdit, AnswersAsItsOwnBytesAfterEdits) {
    const char* files[] = {"", "[S]\r\nA=1", "[S]\rA=1\r[T]\rB=2", "X=0\n[S]\nA=1\n\n[T]\n",
                           "[S]\r\nA=1\r\n[T]\rB=2"};
    // Used as sections and as keys, so each file gets 5 * 5 = 25 edits, some of them on the part
    // above the first header.
    const char* names[] = {"S", "T", "U", "", "A"};
    for (const char* file : files) {
        IniDocument document(file);
        int step = 0;
        for (const char* section : names) {
            for (const char* key : names) {
                // The number grows with each edit, so a value left over from an earlier one is
                // recognised.
                std::string value = "v" + std::to_string(step++);
                // step is already raised here and runs from 1 to 25 for each file: 3, 10, 17 and
                // 24 delete a key, 5 and 16 delete a section, and the other 19 set a value. The
                // pattern is fixed, so a failure repeats.
                if (step % 7 == 3)
                    document.DeleteKey(section, key);
                else if (step % 11 == 5)
                    document.DeleteSection(section);
                else
                    document.SetValue(section, key, value);
                // Done after each edit, so the first one that sets the two apart is caught; ASSERT
                // then stops the test, as later edits would build on that difference.
                IniDocument reread(document.Bytes());
                for (const char* s : names) {
                    ASSERT_EQ(document.KeyNames(s), reread.KeyNames(s)) << file << " " << s;
                    // The fallback "-" is no value in these files, so a missing key differs from
                    // an empty one.
                    for (const char* k : names)
                        ASSERT_EQ(document.Value(s, k, "-"), reread.Value(s, k, "-"))
                            << file << " [" << s << "] " << k;
                }
                ASSERT_EQ(document.SectionNames(), reread.SectionNames()) << file;
            }
        }
    }
}

} // namespace
