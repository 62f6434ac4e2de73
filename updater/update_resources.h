#pragma once
// Resource ids of update.exe.

#define IDI_UPDATER 101
