/*
 * Maps settings between a SettingsRecord and stored text by way of one table, whose rows pair a
 * key name with a member pointer and a default. Construction, reading and writing loop over that
 * table and let the variant in each row choose between whole-number, float and text handling.
 * Storage is reached only through the callbacks the caller passes. Reading checks no ranges, so
 * KeepInRange is a separate step after it.
 */
#include "settings.h"

#include "number_text.h"

#include <algorithm>

namespace {

// Joins several lambdas into one callable from which std::visit picks by the row's type. A new
// variant alternative without a matching lambda fails to compile.
template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

using R = SettingsRecord;
// A new field needs a row here: SettingsRecord gives its members no initial values, so a number
// without a row would stay uninitialized and be neither read nor saved.
const SettingsKey Keys[] = {
    {L"Top", WholeNumberKey{&R::Top, 0}},
    {L"Left", WholeNumberKey{&R::Left, 0}},
    {L"AdjustWindow", WholeNumberKey{&R::AdjustWindow, 0}},
    {L"AdjustX", WholeNumberKey{&R::AdjustX, 0}},
    {L"AdjustY", WholeNumberKey{&R::AdjustY, 0}},
    {L"ButtonX", WholeNumberKey{&R::ButtonX, 5}},
    {L"ButtonY", WholeNumberKey{&R::ButtonY, 3}},
    {L"PageNum", WholeNumberKey{&R::PageNum, 9}},
    {L"LastPage", WholeNumberKey{&R::LastPage, 0}},
    {L"AlwaysOnTop", WholeNumberKey{&R::AlwaysOnTop, 0}},
    {L"TopWindowFlag", WholeNumberKey{&R::TopWindowFlag, 0}},
    {L"PositionMemorized", WholeNumberKey{&R::PositionMemorized, 0}},
    {L"ExistCeck", WholeNumberKey{&R::ExistCeck, 1}},
    {L"UR", TextKey{&R::UR, L"0"}},
    {L"UL", TextKey{&R::UL, L"0"}},
    {L"DR", TextKey{&R::DR, L"0"}},
    {L"DL", TextKey{&R::DL, L"0"}},
    {L"Wait", SingleKey{&R::Wait, 10.0f}},
    {L"MouseShow", WholeNumberKey{&R::MouseShow, 0}},
    {L"HideRun", WholeNumberKey{&R::HideRun, 0}},
    {L"UseHotkey", WholeNumberKey{&R::UseHotkey, 0}},
    {L"HotkeyModifiers", WholeNumberKey{&R::HotkeyModifiers, DefaultHotkeyModifier}},
    {L"HotkeyKey", WholeNumberKey{&R::HotkeyKey, DefaultHotkeyKey}},
    {L"UsePageShortcut", WholeNumberKey{&R::UsePageShortcut, 0}},
    {L"StartUpName", TextKey{&R::StartUpName, L"Kobachi"}},
    {L"UsePortablePath", WholeNumberKey{&R::UsePortablePath, 0}},
};

} // namespace

std::span<const SettingsKey> SettingsKeys() {
    return Keys;
}

SettingsRecord::SettingsRecord() {
    // One generic lambda is enough because the row types share the member names `field` and
    // `fallback`.
    for (const SettingsKey& key : Keys)
        std::visit([this](const auto& type) { this->*type.field = type.fallback; }, key.type);
}

SettingsRecord ReadSettings(const ReadSettingText& read) {
    SettingsRecord settings;
    for (const SettingsKey& key : Keys) {
        std::visit(
            Overloaded{
                [&](const WholeNumberKey& type) {
                    // The default serves as text for a missing key and as a number for text that
                    // does not parse: ButtonX becomes 5 in both cases.
                    settings.*type.field = ParseWholeNumber(
                        read(key.name, std::to_wstring(type.fallback)), type.fallback);
                },
                [&](const SingleKey& type) {
                    settings.*type.field =
                        ParseSingle(read(key.name, FormatSingle(type.fallback)), type.fallback);
                },
                [&](const TextKey& type) { settings.*type.field = read(key.name, type.fallback); },
            },
            key.type);
    }
    return settings;
}

void WriteSettings(const SettingsRecord& settings, const WriteSettingText& write) {
    for (const SettingsKey& key : Keys) {
        std::visit(
            Overloaded{
                [&](const WholeNumberKey& type) {
                    write(key.name, std::to_wstring(settings.*type.field));
                },
                [&](const SingleKey& type) { write(key.name, FormatSingle(settings.*type.field)); },
                [&](const TextKey& type) { write(key.name, settings.*type.field); },
            },
            key.type);
    }
}

void WriteSettingsFields(const SettingsRecord& settings,
                         std::initializer_list<int SettingsRecord::*> fields,
                         const WriteSettingText& write) {
    // Looping over the fields outside and the table inside keeps the caller's order. The pointer
    // type admits int members only, so text and float settings cannot be passed.
    for (int SettingsRecord::*field : fields) {
        for (const SettingsKey& key : Keys) {
            // get_if gives null for float and text rows, which are skipped.
            const auto* number = std::get_if<WholeNumberKey>(&key.type);
            if (number && number->field == field)
                write(key.name, std::to_wstring(settings.*field));
        }
    }
}

void KeepGridInRange(int& buttonX, int& buttonY) {
    buttonX = std::clamp(buttonX, MinButtonX, MaxSlots / MinButtonY);
    // The columns have to be clamped first, because they set the row limit and the clamp keeps the
    // divisor above zero. 30 columns and 8 rows become 30 and 100 / 30 = 3, which is 90 slots.
    buttonY = std::clamp(buttonY, MinButtonY, MaxSlots / buttonX);
}

void SettingsRecord::KeepInRange() {
    PageNum = std::clamp(PageNum, MinPageNum, MaxPageNum);
    KeepGridInRange(ButtonX, ButtonY);
    // Page count and grid move to the nearest bound, but a hotkey value out of range goes back to
    // its default.
    if (HotkeyModifiers < 0 || HotkeyModifiers >= HotkeyModifierCount)
        HotkeyModifiers = DefaultHotkeyModifier;
    if (HotkeyKey < 0 || HotkeyKey >= HotkeyKeyCount)
        HotkeyKey = DefaultHotkeyKey;
}
