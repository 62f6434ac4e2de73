/*
 * Keeps the one object in a function-local static, which C++ initialises thread-safely.
 */
#include "shared_path.h"

clsPath& SharedPath() {
    static clsPath path(clsPath::Program::Launcher);
    return path;
}
