#pragma once
// Asks a window of the X server named by $DISPLAY to close, as a window manager's close button does: the
// WM_DELETE_WINDOW message of the window-manager protocols. False when the message cannot be sent. Kept apart
// from the tests, since Xlib's macros clash with GoogleTest's names.
namespace testing_support {

bool askWindowToClose(unsigned long window);

}  // namespace testing_support
