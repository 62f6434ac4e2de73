#pragma once
// OLE on the user-interface thread, which drag and drop, the shell's pickers,
// its icon routines and ShellExecute need. Starting it makes Wine talk to its
// RPC service, which costs more than the rest of the first paint together, so
// the main window starts it once its page is on screen, and whatever needs it
// before then starts it there and then.

namespace UiThreadOle {

// Starts OLE on the calling thread unless it was started already.
void Ensure();
// Ends what Ensure started; called once, as the program ends.
void End();

} // namespace UiThreadOle
