#pragma once
// Keeping a window where the user can see it.

#include <windows.h>

// `bounds` moved, size kept, so that it lies on the work area of `monitor`
// (the monitor nearest to `bounds` when null) as far as its size allows; a
// bounds wider or taller than the work area keeps its left or top edge on it.
RECT KeepOnWorkArea(RECT bounds, HMONITOR monitor);
