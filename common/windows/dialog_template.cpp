/*
 * Lays out a dialog template as one run of 16-bit words, in the order Windows reads it. The
 * constructor writes the header, menu, class, caption and font; each AddControl then appends one
 * item and counts it in the header. Get hands out the words in place, so it belongs after the last
 * AddControl.
 */
#include "dialog_template.h"

DialogTemplate::DialogTemplate(DWORD style, const std::wstring& caption, short width, short height,
                               const std::wstring& fontFace, WORD fontPoints) {
    AddDword(style | DS_SETFONT);
    AddDword(0); // extended style
    // Two DWORDs precede the count, so this index is 4.
    controlCountIndex_ = words_.size();
    AddWord(0); // control count, counted up by AddControl
    AddWord(0); // x
    AddWord(0); // y
    AddWord(static_cast<WORD>(width));
    AddWord(static_cast<WORD>(height));
    AddWord(0); // no menu
    AddWord(0); // the standard dialog class
    AddText(caption);
    AddWord(fontPoints);
    AddText(fontFace);
}

void DialogTemplate::AddControl(const wchar_t* className, WORD id, DWORD style, short x, short y,
                                short width, short height, const std::wstring& text,
                                DWORD exStyle) {
    // Windows expects each item on a DWORD boundary, and the texts before it can end on an odd
    // word.
    Align(sizeof(DWORD));
    AddDword(style | WS_CHILD | WS_VISIBLE);
    AddDword(exStyle);
    AddWord(static_cast<WORD>(x));
    AddWord(static_cast<WORD>(y));
    AddWord(static_cast<WORD>(width));
    AddWord(static_cast<WORD>(height));
    AddWord(id);
    AddText(className);
    AddText(text);
    AddWord(0); // no creation data
    ++words_[controlCountIndex_];
}

const DLGTEMPLATE* DialogTemplate::Get() const {
    // Points into words_: a later AddControl may move the storage and leave the pointer dangling.
    return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
}

void DialogTemplate::Align(size_t boundary) {
    while ((words_.size() * sizeof(WORD)) % boundary != 0)
        words_.push_back(0);
}

void DialogTemplate::AddWord(WORD value) {
    words_.push_back(value);
}

void DialogTemplate::AddDword(DWORD value) {
    AddWord(LOWORD(value));
    AddWord(HIWORD(value));
}

void DialogTemplate::AddText(const std::wstring& text) {
    for (wchar_t c : text)
        words_.push_back(static_cast<WORD>(c));
    words_.push_back(0);
}
