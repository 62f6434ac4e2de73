#pragma once
// What the user is told about texts that the button store, kept in the ANSI
// code page, cannot hold as they are: a path with no short name to stand in
// for it, and typed boxes of the property dialog. Portable.

#include <string>
#include <string_view>
#include <vector>

constexpr const wchar_t* UnstorablePathTitle = L"Kobachi - 登録できません";
constexpr const wchar_t* UnstorableFieldsTitle = L"Kobachi - 保存できない文字";

// The characters with a blank between each two ("é 한"); a surrogate pair
// stays one character.
std::wstring SpacedCharacters(std::wstring_view characters);

// A path refused for registering, and the characters it would lose.
std::wstring UnstorablePathMessage(const std::wstring& path, std::wstring_view lostCharacters);

struct UnstorableField {
    std::wstring Caption;        // the box's name, as its label shows it
    std::wstring LostCharacters; // what the code page lacks of its text
};
// The boxes whose texts cannot be saved as typed, one line each.
std::wstring UnstorableFieldsMessage(const std::vector<UnstorableField>& fields);
