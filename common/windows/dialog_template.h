#pragma once
// Builds a dialog template in memory, so that a small dialog needs no
// resource script: the dialog's frame first, then one control after another.

#include <windows.h>

#include <string>
#include <vector>

class DialogTemplate {
public:
    // Sizes and positions are dialog units; the font is given in points.
    DialogTemplate(DWORD style, const std::wstring& caption, short width, short height,
                   const std::wstring& fontFace, WORD fontPoints);

    // Predefined classes by name: L"BUTTON", L"EDIT", L"STATIC", ...
    void AddControl(const wchar_t* className, WORD id, DWORD style, short x, short y, short width,
                    short height, const std::wstring& text = std::wstring(), DWORD exStyle = 0);

    const DLGTEMPLATE* Get() const;

private:
    void Align(size_t boundary);
    void AddWord(WORD value);
    void AddDword(DWORD value);
    void AddText(const std::wstring& text);

    std::vector<WORD> words_;
    size_t controlCountIndex_ = 0;
};
