#pragma once
// The one path-utility instance that the whole launcher shares, made the first
// time it is asked for.

#include "path.h"

clsPath& SharedPath();
