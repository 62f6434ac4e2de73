#pragma once
// Resource ids of update.exe.

#define IDI_UPDATER 101

#define UPDATER_VERSION_MAJOR 1
#define UPDATER_VERSION_MINOR 0
#define UPDATER_VERSION_REVISION 0
