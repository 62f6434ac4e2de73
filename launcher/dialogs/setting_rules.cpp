/*
 * Converts between the settings record and the plain values the dialog's controls show, and
 * decides on shortcut names and the Close item's state. FormFromSettings fills the form, and
 * ApplyForm writes an edited form back over a record, whose old values stand in for list positions
 * out of range. Nothing here touches a window or a file.
 */
#include "setting_rules.h"

#include "number_text.h"

#include <algorithm>

namespace {

const SettingsRecord Defaults;

bool InList(int position, int count) {
    return position >= 0 && position < count;
}

// Any value but 1 shows as unticked, so a stored 2 becomes 0 in the form and is written back as 0
// by ApplyForm.
int CheckedWhenOne(int value) {
    return value == 1 ? 1 : 0;
}

int CheckedWhenOne(const std::wstring& text) {
    return ParseWholeNumber(text) == 1 ? 1 : 0;
}

// Full-width digits, signs, point and blanks (what a Japanese input method
// types) in their ASCII forms; everything else as it is.
std::wstring NarrowNumberText(std::wstring_view text) {
    // Characters are replaced one for one, so the length stays the same: "－１２" becomes "-12".
    std::wstring narrow(text);
    for (wchar_t& c : narrow) {
        if (c >= L'\xFF10' && c <= L'\xFF19')
            c = static_cast<wchar_t>(L'0' + (c - L'\xFF10'));
        else if (c == L'\xFF0E')
            c = L'.';
        else if (c == L'\xFF0D' || c == L'\x2212')
            c = L'-';
        else if (c == L'\xFF0B')
            c = L'+';
    }
    return narrow;
}

} // namespace

SettingsForm FormFromSettings(const SettingsRecord& s) {
    SettingsForm form;
    for (const SwitchBinding& binding : SwitchBindings)
        form.*binding.form = CheckedWhenOne(s.*binding.setting);
    for (size_t i = 0; i < form.Corners.size(); ++i)
        form.Corners[i] = CheckedWhenOne(s.*CornerBindings[i].setting);
    form.WaitText = FormatSingle(s.Wait);
    form.AdjustXText = std::to_wstring(s.AdjustX);
    form.AdjustYText = std::to_wstring(s.AdjustY);
    // A stored position outside its list would select nothing, so the default position is shown
    // instead.
    form.ModifierPosition = InList(s.HotkeyModifiers, HotkeyModifierCount)
                                ? s.HotkeyModifiers
                                : Defaults.HotkeyModifiers;
    form.KeyPosition = InList(s.HotkeyKey, HotkeyKeyCount) ? s.HotkeyKey : Defaults.HotkeyKey;
    return form;
}

void ApplyForm(const SettingsForm& form, SettingsRecord& s) {
    // Works on a record that already holds the current settings: the old value goes to the parser
    // along with the text.
    s.Wait = ReadSingleBox(form.WaitText, s.Wait);

    for (size_t i = 0; i < form.Corners.size(); ++i)
        s.*CornerBindings[i].setting = form.Corners[i] == 1 ? L"1" : L"0";

    for (const SwitchBinding& binding : SwitchBindings)
        s.*binding.setting = form.*binding.form;
    // Ticking also sets TopWindowFlag; unticking leaves that flag as it was.
    if (form.AlwaysOnTop == 1)
        s.TopWindowFlag = 1;

    s.AdjustX = ReadWholeNumberBox(form.AdjustXText, s.AdjustX);
    s.AdjustY = ReadWholeNumberBox(form.AdjustYText, s.AdjustY);

    // A list with no selection reports -1, which fails the range test and keeps the earlier hot
    // key.
    if (InList(form.ModifierPosition, HotkeyModifierCount))
        s.HotkeyModifiers = form.ModifierPosition;
    if (InList(form.KeyPosition, HotkeyKeyCount))
        s.HotkeyKey = form.KeyPosition;
}

int ReadWholeNumberBox(std::wstring_view text, int previous) {
    return ParseWholeNumber(NarrowNumberText(text), previous);
}

float ReadSingleBox(std::wstring_view text, float previous) {
    return ParseSingle(NarrowNumberText(text), previous);
}

namespace {

bool IsDeviceName(std::wstring_view name) {
    // Only the part before the first dot counts, without trailing spaces and in upper case: "nul
    // .txt" is cut to "nul " and then compared as "NUL".
    std::wstring base(name.substr(0, name.find(L'.')));
    while (!base.empty() && base.back() == L' ')
        base.pop_back();
    for (wchar_t& c : base)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (base == device)
            return true;
    // Exactly one digit must follow, so "COM1" matches and "COM10" does not.
    return base.size() == 4 && (base.starts_with(L"COM") || base.starts_with(L"LPT")) &&
           base[3] >= L'0' && base[3] <= L'9';
}

} // namespace

bool IsUsableShortcutName(std::wstring_view name) {
    // An empty name ends here too, as the search finds no other character in it.
    if (name.find_first_not_of(L". \x3000") == std::wstring_view::npos)
        return false;
    bool forbidden = std::any_of(name.begin(), name.end(), [](wchar_t c) {
        return c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos;
    });
    return !forbidden && !IsDeviceName(name);
}

std::wstring ShortcutPath(const std::wstring& folder, const std::wstring& name) {
    return folder + L"\\" + name + L".lnk";
}

unsigned CloseItemIdAfterSwap(unsigned state, int direction) {
    // Direction 1 hides the id of an item that is not greyed, and direction 2 that of a greyed
    // one; every other pair gives CloseCommand.
    bool greyed = (state & GreyedState) != 0;
    if ((!greyed && direction == 1) || (greyed && direction == 2))
        return CloseItemHiddenId;
    return CloseCommand;
}

unsigned FlipGreyed(unsigned state) {
    // Changes only the bits of GreyedState and keeps the rest of the state.
    if ((state & GreyedState) == GreyedState)
        return state & ~GreyedState;
    return state | GreyedState;
}
