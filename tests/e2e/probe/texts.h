#pragma once
// The probe's third hook, ProbeTextsCallWndProc (texts.cpp): while it is set on
// a thread of the program under test, it keeps every text that a window of
// that thread is given (WM_SETTEXT, as SetWindowText sends it), so that texts
// shown only for a moment can be checked afterwards. On its message (lParam:
// the driver's process id) it reports them, one line each,
// "<window handle in hexadecimal>\t<text>", in the order they were given.

#define KOBACHI_PROBE_TEXTS_HOOK "ProbeTextsCallWndProc"
#define KOBACHI_PROBE_TEXTS L"KobachiProbe.GivenTexts"
