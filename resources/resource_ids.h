#pragma once
// Resource ids shared by the resource scripts and the code.

#define IDI_PROGRAM 101

#define KOBACHI_VERSION_MAJOR 1
#define KOBACHI_VERSION_MINOR 0
#define KOBACHI_VERSION_REVISION 0
