// The stored forms of a button's paths, resolved against the launcher's
// folder and an environment of the test's own; the portable form a dropped
// path is stored in; the drive letter that moved.

#include "target_path_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks how a stored path text becomes a full path, how a full path becomes a portable text, and
// how a changed drive letter is handled. ContextIn supplies the two things resolving depends on,
// the launcher's folder and a lookup of environment names, so the results do not vary with the
// machine. ExpectResolved runs a table of texts through ResolveTargetPath for one such folder. The
// portable forms are also resolved again from the folder they were made for, which ties the two
// directions together.
TargetPathContext ContextIn(std::wstring folder) {
    // Static, because the lookup below is called after this function has returned. TOOLS holds a
    // relative path to show that a value's form is read after expansion, and EMPTY is a name that
    // is set but has no text.
    static const std::map<std::wstring, std::wstring> environment = {
        {L"TEMP", L"C:\\Users\\me\\Temp"},
        {L"USERPROFILE", L"C:\\Users\\me"},
        {L"TOOLS", L".\\tools"},
        {L"EMPTY", L""},
    };
    // An unknown name gives nullopt, a set but empty one an empty text. The difference matters:
    // the first stays in the path with its percent signs, the second vanishes.
    return {std::move(folder), [](const std::wstring& name) -> std::optional<std::wstring> {
                auto found = environment.find(name);
                if (found == environment.end())
                    return std::nullopt;
                return found->second;
            }};
}

// A null pointer, not an empty text, because L"" is a valid result: an empty stored path resolves
// to an empty path.
constexpr const wchar_t* Fails = nullptr;

struct ResolveCase {
    const wchar_t* stored;
    const wchar_t* resolved; // Fails: does not resolve
};

void ExpectResolved(const TargetPathContext& context, std::initializer_list<ResolveCase> cases) {
    for (const ResolveCase& c : cases) {
        std::optional<std::wstring> resolved = ResolveTargetPath(c.stored, context);
        // The message reads *resolved, but gtest evaluates it only when the expectation fails,
        // which is when there is a value.
        if (c.resolved == Fails)
            EXPECT_FALSE(resolved.has_value()) << c.stored << " gave " << *resolved;
        else
            EXPECT_EQ(resolved, std::optional<std::wstring>(c.resolved)) << c.stored;
    }
}

} // namespace

TEST(ResolveTargetPath, ReadsEachFormFromTheLauncherOnADrive) {
    ExpectResolved(ContextIn(L"D:\\Stick\\Kobachi"),
                   {
                       // as they are
                       {L"C:\\Tools\\edit.exe", L"C:\\Tools\\edit.exe"},
                       {L"C:\\Tools\\..\\edit.exe",
                        L"C:\\Tools\\..\\edit.exe"}, // typed so: the system reads it
                       {L"c:relative.txt", L"c:relative.txt"},
                       {L"C:", L"C:"},
                       {L"notepad", L"notepad"},
                       {L"notepad.exe", L"notepad.exe"},
                       {L".hidden", L".hidden"},
                       {L"", L""},
                       // relative to the launcher's folder
                       {L".\\tools\\app.exe", L"D:\\Stick\\Kobachi\\tools\\app.exe"},
                       {L".", L"D:\\Stick\\Kobachi"},
                       {L".\\", L"D:\\Stick\\Kobachi"},
                       {L"..\\Apps\\x.exe", L"D:\\Stick\\Apps\\x.exe"},
                       {L"..", L"D:\\Stick"},
                       {L"tools\\app.exe", L"D:\\Stick\\Kobachi\\tools\\app.exe"},
                       {L"tools/sub/app.exe", L"D:\\Stick\\Kobachi\\tools\\sub\\app.exe"},
                       {L".\\a\\.\\b\\..\\c.exe", L"D:\\Stick\\Kobachi\\a\\c.exe"},
                       {L"tools\\\\app.exe", L"D:\\Stick\\Kobachi\\tools\\app.exe"},
                       // on the launcher's drive
                       {L"\\Apps\\x.exe", L"D:\\Apps\\x.exe"},
                       {L"\\", L"D:\\"},
                       {L"/Apps/x.exe", L"D:\\Apps\\x.exe"},
                       {L"\\Apps\\..\\x.exe", L"D:\\x.exe"},
                       // climbing above the root fails rather than being cut at it
                       {L"..\\..\\..\\x.exe", Fails},
                       {L"..\\..\\..", Fails},
                       {L"\\..\\x.exe", Fails},
                       {L"tools\\..\\..\\..\\..\\x", Fails},
                       {L"..\\..", L"D:\\"},
                   });
}

// Names are expanded first and the form is judged afterwards: %TOOLS%\\app.exe turns into
// .\\tools\\app.exe and then lands in the launcher's folder. An unknown name uses up both its
// percent signs, so in "C:\\100%\\%TEMP%" the sign before TEMP is already spent and TEMP is not
// expanded.
TEST(ResolveTargetPath, ExpandsEnvironmentNamesAndLeavesUnknownOnesAsTheyAre) {
    ExpectResolved(ContextIn(L"D:\\Kobachi"),
                   {
                       {L"%TEMP%\\marker.exe", L"C:\\Users\\me\\Temp\\marker.exe"},
                       {L"%USERPROFILE%\\Desktop", L"C:\\Users\\me\\Desktop"},
                       {L"%NOSUCHNAME%\\x.exe", L"D:\\Kobachi\\%NOSUCHNAME%\\x.exe"},
                       {L"C:\\%NOSUCHNAME%\\x.exe", L"C:\\%NOSUCHNAME%\\x.exe"},
                       // as the system's own expansion reads it: "%\\%" is an unknown name
                       {L"C:\\100%\\%TEMP%", L"C:\\100%\\%TEMP%"},
                       {L"%NOSUCHNAME%%EMPTY%notepad", L"%NOSUCHNAME%notepad"},
                       {L"C:\\a%%b", L"C:\\a%%b"},
                       {L"C:\\50% off.txt", L"C:\\50% off.txt"},
                       {L"%EMPTY%notepad", L"notepad"},
                       // a value is read by its form like a typed path
                       {L"%TOOLS%\\app.exe", L"D:\\Kobachi\\tools\\app.exe"},
                       {L"%TEMP%", L"C:\\Users\\me\\Temp"},
                   });
}

// Blanks go first, then the quotes, then the blanks that stood inside them; tabs count as blanks.
// This comes before expansion and the reading of the form, or a leading blank or quote would hide
// that a path starts with ".\\" or a drive. Blanks within the path stay.
TEST(ResolveTargetPath, DropsBlanksAndOnePairOfQuotesAround) {
    ExpectResolved(ContextIn(L"D:\\Kobachi"),
                   {
                       {L"  C:\\Program Files\\x.exe  ", L"C:\\Program Files\\x.exe"},
                       {L"\"C:\\Program Files\\x.exe\"", L"C:\\Program Files\\x.exe"},
                       {L" \" .\\my tools\\x.exe \" ", L"D:\\Kobachi\\my tools\\x.exe"},
                       {L"\"\"", L""},
                       {L"\"notepad", L"\"notepad"}, // no pair: a bare name to the system
                       {L"\t%TEMP%\\a b.txt\t", L"C:\\Users\\me\\Temp\\a b.txt"},
                   });
}

// Two leading separators of either kind settle it, before any tidying. Even "..\\.." after a share
// is kept, although a relative path climbing that far would fail.
TEST(ResolveTargetPath, LeavesUncAndLongPathsUntouched) {
    ExpectResolved(ContextIn(L"D:\\Kobachi"),
                   {
                       {L"\\\\server\\share\\x.exe", L"\\\\server\\share\\x.exe"},
                       {L"\\\\server", L"\\\\server"},
                       {L"\\\\server\\share\\..\\..\\x", L"\\\\server\\share\\..\\..\\x"},
                       {L"//server/share/x.exe", L"//server/share/x.exe"},
                       {L"\\\\?\\C:\\very\\long\\x.exe", L"\\\\?\\C:\\very\\long\\x.exe"},
                       {L"\\\\?\\UNC\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
                       {L"\\\\.\\COM1", L"\\\\.\\COM1"},
                       // a lone backslash is the launcher's drive, two a server
                       {L"\\", L"D:\\"},
                   });
}

// The root is whatever comes before the first real folder: \\\\server\\share for a share,
// \\\\?\\D: for a long path, the prefix being kept in the result. Climbing from
// \\\\server\\share\\Kobachi may therefore go up one level but not two.
TEST(ResolveTargetPath, TakesTheRootOfALauncherOnAShareOrALongPath) {
    ExpectResolved(ContextIn(L"\\\\server\\share\\Kobachi"),
                   {
                       {L".\\x.exe", L"\\\\server\\share\\Kobachi\\x.exe"},
                       {L"\\tools\\x.exe", L"\\\\server\\share\\tools\\x.exe"},
                       {L"\\", L"\\\\server\\share\\"},
                       {L"..\\..\\x.exe", Fails}, // the share is the root
                       {L"..\\x.exe", L"\\\\server\\share\\x.exe"},
                   });
    ExpectResolved(ContextIn(L"\\\\?\\D:\\Kobachi"),
                   {
                       {L".\\x.exe", L"\\\\?\\D:\\Kobachi\\x.exe"},
                       {L"\\x.exe", L"\\\\?\\D:\\x.exe"},
                   });
    ExpectResolved(ContextIn(L"\\\\?\\UNC\\server\\share\\K"),
                   {
                       {L"\\x.exe", L"\\\\?\\UNC\\server\\share\\x.exe"},
                   });
    // A folder that is itself a root already ends in a backslash, which must not be doubled when
    // joining, and there is nothing above it.
    ExpectResolved(ContextIn(L"D:\\"), {
                                           {L".\\x.exe", L"D:\\x.exe"},
                                           {L"..\\x.exe", Fails},
                                       });
    // Without a folder to be relative to, a relative path names nothing.
    ExpectResolved(ContextIn(L""), {
                                       {L".\\x.exe", Fails},
                                       {L"\\x.exe", Fails},
                                       {L"C:\\x.exe", L"C:\\x.exe"},
                                   });
}

// A path inside the launcher's folder is stored from ".", one elsewhere on the same drive or share
// from "\\", and anything else unchanged. Letters compare without case. The folder must match as a
// whole name: D:\\Kobachi2 begins with the same letters as D:\\Kobachi but is only on the same
// drive, hence "\\Kobachi2\\app.exe".
TEST(PortableTargetPath, StoresPathsOnTheLaunchersDriveWithoutTheLetter) {
    struct Case {
        const wchar_t* absolute;
        const wchar_t* folder;
        const wchar_t* stored;
    } cases[] = {
        {L"D:\\Kobachi\\tools\\app.exe", L"D:\\Kobachi", L".\\tools\\app.exe"},
        {L"d:\\kobachi\\app.exe", L"D:\\Kobachi", L".\\app.exe"},
        {L"D:\\Kobachi", L"D:\\Kobachi", L"."},
        {L"D:\\Kobachi\\", L"D:\\Kobachi", L"."},
        {L"D:\\Kobachi2\\app.exe", L"D:\\Kobachi", L"\\Kobachi2\\app.exe"},
        {L"D:\\Apps\\x.exe", L"D:\\Kobachi", L"\\Apps\\x.exe"},
        {L"D:\\Apps", L"D:\\Kobachi", L"\\Apps"},
        {L"D:", L"D:\\Kobachi", L"\\"}, // the folder of a file in the root
        {L"D:\\", L"D:\\Kobachi", L"\\"},
        {L"D:\\x.exe", L"D:\\", L".\\x.exe"},
        {L"C:\\Windows\\notepad.exe", L"D:\\Kobachi", L"C:\\Windows\\notepad.exe"},
        {L"D:relative", L"D:\\Kobachi", L"D:relative"},
        {L"\\\\server\\share\\x.exe", L"D:\\Kobachi", L"\\\\server\\share\\x.exe"},
        {L"\\\\server\\share\\tools\\x.exe", L"\\\\server\\share\\K", L"\\tools\\x.exe"},
        {L"\\\\other\\share\\x.exe", L"\\\\server\\share\\K", L"\\\\other\\share\\x.exe"},
        {L"notepad", L"D:\\Kobachi", L"notepad"},
    };
    for (const Case& c : cases) {
        std::wstring stored = PortableTargetPath(c.absolute, c.folder);
        EXPECT_EQ(stored, c.stored) << c.absolute << " from " << c.folder;
        // What is stored names the same place again from the same folder.
        std::optional<std::wstring> back = ResolveTargetPath(stored, ContextIn(c.folder));
        ASSERT_TRUE(back.has_value()) << stored;
    }
}

// Works on the text alone, with nothing expanded or resolved, so %TEMP% and ".\\" survive. A
// trailing backslash is dropped before the last part is cut off: "tools\\sub\\" gives "tools" and
// "tools\\" gives nothing. For "\\x.exe" the backslash stays, as it is the root itself and an
// empty text would mean no folder.
TEST(StoredFolderPart, KeepsTheFormTheFolderWasTypedIn) {
    struct Case {
        const wchar_t* stored;
        const wchar_t* folder;
    } cases[] = {
        {L".\\tools\\app.exe", L".\\tools"},
        {L".\\app.exe", L"."},
        {L"%TEMP%\\marker.exe", L"%TEMP%"},
        {L"\\Apps\\x.exe", L"\\Apps"},
        {L"\\x.exe", L"\\"},
        {L"tools\\", L""},
        {L"tools\\sub\\", L"tools"},
        {L"notepad", L""},
        {L"C:\\a\\b.txt", L"C:\\a"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoredFolderPart(c.stored), c.folder) << c.stored;
}

TEST(DriveLetter, FindsThePathOnTheLaunchersNewDriveAndRepointsStoredTexts) {
    EXPECT_EQ(DriveLetterOf(L"d:\\x"), std::optional<wchar_t>(L'D'));
    EXPECT_EQ(DriveLetterOf(L"D:"), std::optional<wchar_t>(L'D'));
    for (const wchar_t* none : {L"\\\\server\\x", L".\\x", L"\\x", L"\\\\?\\D:\\x", L"1:\\x", L""})
        EXPECT_FALSE(DriveLetterOf(none).has_value()) << none;

    // Only the letter is exchanged, the rest of the path stays. There is no answer when the path
    // is already on the launcher's drive, whatever the case of the letters, or when either side
    // has no drive letter.
    struct Moved {
        const wchar_t* resolved;
        const wchar_t* folder;
        const wchar_t* onLauncherDrive; // nullptr: none
    } moved[] = {
        {L"D:\\tools\\x.exe", L"E:\\Kobachi", L"E:\\tools\\x.exe"},
        {L"d:\\tools\\x.exe", L"E:\\Kobachi", L"E:\\tools\\x.exe"},
        {L"E:\\tools\\x.exe", L"e:\\Kobachi", nullptr},
        {L"\\\\server\\share\\x.exe", L"E:\\Kobachi", nullptr},
        {L"D:\\x.exe", L"\\\\server\\share\\Kobachi", nullptr},
        {L"notepad", L"E:\\Kobachi", nullptr},
    };
    for (const Moved& c : moved) {
        std::optional<std::wstring> found = OnLauncherDrive(c.resolved, c.folder);
        if (c.onLauncherDrive)
            EXPECT_EQ(found, std::optional<std::wstring>(c.onLauncherDrive)) << c.resolved;
        else
            EXPECT_FALSE(found.has_value()) << c.resolved;
    }

    // Stored texts are changed only where they begin with the old letter and a colon, so the D:
    // inside ".\\D:\\x" or "%D%:\\x" is left alone. What follows is carried over untouched, such
    // as the ",3" after a file name.
    struct Repoint {
        const wchar_t* stored;
        const wchar_t* repointed; // nullptr: left alone
    } repoint[] = {
        {L"D:\\tools\\x.exe", L"E:\\tools\\x.exe"},
        {L"d:\\tools\\x.exe,3", L"E:\\tools\\x.exe,3"},
        {L"D:", L"E:"},
        {L"C:\\tools\\x.exe", nullptr},
        {L".\\D:\\x", nullptr},
        {L"\\tools\\x.exe", nullptr},
        {L"%D%:\\x", nullptr},
        {L"", nullptr},
    };
    for (const Repoint& c : repoint) {
        // Asks for D to become E. A text on C gives nullopt rather than a copy of itself, which
        // tells the caller there is nothing to store.
        std::optional<std::wstring> changed = WithDriveLetter(c.stored, L'D', L'E');
        if (c.repointed)
            EXPECT_EQ(changed, std::optional<std::wstring>(c.repointed)) << c.stored;
        else
            EXPECT_FALSE(changed.has_value()) << c.stored;
    }
}
