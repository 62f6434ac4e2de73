/*
 * Builds the Japanese messages for a path or dialog fields that the settings file cannot hold,
 * both listing the lost characters through SpacedCharacters.
 */
#include "unstorable_text.h"

namespace {
bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
} // namespace

std::wstring SpacedCharacters(std::wstring_view characters) {
    std::wstring spaced;
    for (wchar_t c : characters) {
        // A character beyond U+FFFF arrives as two UTF-16 units, and a blank between them would
        // break it: D83D DE00 0041 becomes D83D DE00 0020 0041.
        if (!spaced.empty() && !IsLowSurrogate(c))
            spaced += L' ';
        spaced += c;
    }
    return spaced;
}

std::wstring UnstorablePathMessage(const std::wstring& path, std::wstring_view lostCharacters) {
    return L"\"" + path +
           L"\" はボタンに登録できません。\r\n名前に設定ファイルに保存できない文字 (" +
           SpacedCharacters(lostCharacters) +
           L") があり、短い名前 (8.3 形式) も使えません。\r\n"
           L"ファイルやフォルダの名前を変えてから、もう一度登録してください。";
}

std::wstring UnstorableFieldsMessage(const std::vector<UnstorableField>& fields) {
    std::wstring text = L"次の欄には、設定ファイルに保存できない文字があります。\r\n\r\n";
    for (const UnstorableField& field : fields)
        text += field.Caption + L"： " + SpacedCharacters(field.LostCharacters) + L"\r\n";
    return text + L"\r\n別の文字に直してから、もう一度 OK を押してください。";
}
