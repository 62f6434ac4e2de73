#pragma once
// The probe DLL that the test driver hooks into a program under test, so that
// it can read what only the program's own process can read (pop-up menus).

#include <windows.h>

#define KOBACHI_PROBE_MENU_HOOK "ProbeCallWndProc"
#define KOBACHI_PROBE_MESSAGE L"KobachiProbe.ReadMenu"
#define KOBACHI_PROBE_BUFFER_SIZE 65536

// Name of the shared memory that the probe fills for the driver with this id.
inline void ProbeMemoryName(DWORD driverProcessId, wchar_t* name, size_t capacity) {
    wsprintfW(name, L"Local\\KobachiProbe-%lu", static_cast<unsigned long>(driverProcessId));
    (void)capacity;
}
