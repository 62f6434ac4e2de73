#pragma once
// Runs inside the program under test: hands an answer of the probe's hooks
// to the driver.

#include <windows.h>

#include <string>

// Writes `text` into the shared memory of the driver with this process id,
// cut to the buffer's size; does nothing when the driver has none open.
void ReportToDriver(DWORD driverProcessId, const std::wstring& text);
// What the driver wrote into its shared memory before asking.
std::wstring ReadFromDriver(DWORD driverProcessId);
