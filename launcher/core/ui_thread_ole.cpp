#include "ui_thread_ole.h"

#include <windows.h>
#include <ole2.h>

namespace UiThreadOle {

namespace {
// OLE is started once per thread and the platform keeps that state with the
// thread, not with an object of ours; this only mirrors it for End.
bool started = false;
} // namespace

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
