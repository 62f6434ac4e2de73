// The property dialog and the icon chooser read a button's paths in the
// forms the launcher resolves (".\x", "%NAME%\x", "\x"): the working-folder
// check finds a relative folder that is there, and its retry keeps the form;
// the chooser shows the icons of a relative icon file; a relative path typed
// in direct entry is registered in its own form.

#include "property_session.h"

#include <filesystem>

using namespace e2e;
using namespace property;
using use::MakeButton;
using use::SectionText;

namespace {

class StoredForms : public PropertyTest {
protected:
    void SetUp() override {
        folder.AddBuiltFile(L"kobachi_use_target.exe", L"marker.exe");
        std::filesystem::create_directories(std::filesystem::path(folder.PathOf(L"work")));
    }
};

} // namespace

TEST_F(StoredForms, TheWorkingFolderCheckResolvesARelativeFolderAndRetryKeepsTheForm) {
    StartWith(SectionText(0, 0, MakeButton(L"marker", L".\\marker.exe", L".\\work", L"")));
    PropertyWindow dialog = OpenProperties(0, 0);
    ASSERT_TRUE(dialog);
    ClickControl(dialog.ok);
    EXPECT_TRUE(WaitUntilGone(dialog.window)) << "the folder is there: no warning";
    EXPECT_FALSE(launcher.HasMessageBox());

    dialog = OpenProperties(0, 0);
    ASSERT_TRUE(dialog);
    Retype(dialog.text[FolderPath], L".\\not here");
    ClickControl(dialog.ok);
    MessageBoxInfo warning = WaitForBox(L"警告");
    ASSERT_NE(warning.window, nullptr);
    AnswerMessageBox(warning, IDRETRY);
    EXPECT_TRUE(WaitUntilGone(dialog.window));
    EXPECT_TRUE(WaitUntil([&] { return Stored(0, 0, L"FolderPath") == L"."; }))
        << Stored(0, 0, L"FolderPath");
}

TEST_F(StoredForms, TheChooserShowsTheIconsOfARelativeIconFile) {
    const std::wstring library = IconLibrary(12);
    const std::wstring name = library.substr(library.find_last_of(L'\\') + 1);
    CopyFileW(library.c_str(), folder.PathOf(name).c_str(), FALSE);
    const std::wstring icon = L".\\" + name + L",3";
    StartWithButton(L".\\marker.exe", icon);
    PropertyWindow dialog = OpenProperties(0, 0);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(WaitUntil([&] { return IconBoxCentre(dialog) == IconFill(library, 3); }));

    ChooserWindow chooser = OpenChooser(dialog);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(TextOf(chooser.text), icon);
    EXPECT_TRUE(WaitUntil([&] {
        return ChooserCellCentre(chooser, 3, 0) == Highlighted(IconFill(library, 3)) &&
               ChooserCellCentre(chooser, 1, 1) == IconFill(library, 11);
    }));
    Press(chooser, chooser.ok);
    ClickControl(dialog.ok);
    EXPECT_TRUE(WaitUntilGone(dialog.window));
    EXPECT_EQ(Stored(0, 0, L"Icon"), icon) << "stored as it was";
}

TEST_F(StoredForms, ARelativePathTypedInDirectEntryIsRegisteredInItsForm) {
    StartWith(L"");
    PropertyWindow dialog = OpenDirectEntry(1, 0);
    ASSERT_TRUE(dialog);
    Retype(dialog.text[FileName], L".\\marker.exe");
    ClickControl(dialog.ok);
    EXPECT_TRUE(WaitUntilGone(dialog.window)) << "the target is there";
    ExpectStored(0, 1, MakeButton(L"marker", L".\\marker.exe", L".", L".\\marker.exe,0"));
}
