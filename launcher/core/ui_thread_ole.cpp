#include "ui_thread_ole.h"

#include <windows.h>
#include <ole2.h>

namespace UiThreadOle {

namespace {
bool started = false;
}

void Ensure() {
    if (started)
        return;
    started = SUCCEEDED(OleInitialize(nullptr));
}

void End() {
    if (started)
        OleUninitialize();
    started = false;
}

} // namespace UiThreadOle
