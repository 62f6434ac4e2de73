#pragma once
// Messages of the probe's second hook, ProbeInspectCallWndProc (inspect.cpp).

#define KOBACHI_PROBE_INSPECT_HOOK "ProbeInspectCallWndProc"
#define KOBACHI_PROBE_ITEM_RECTS L"KobachiProbe.MenuItemRects"
#define KOBACHI_PROBE_GDI_COUNT L"KobachiProbe.GdiObjectCount"
#define KOBACHI_PROBE_CONTROL_TEXTS L"KobachiProbe.ControlTexts"
#define KOBACHI_PROBE_DPI_CHANGED L"KobachiProbe.DpiChanged"
