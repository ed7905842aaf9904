/*
 * Sends a WM_DELETE_WINDOW client message to the window over its own connection to the X server,
 * and returns whether XSendEvent accepted it.
 */
#include "window_close.h"

#include <X11/Xlib.h>

namespace testing_support {

bool askWindowToClose(unsigned long window) {
  // A null name makes Xlib take the display from $DISPLAY.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  XCloseDisplay(display);
  return sent;
}

}  // namespace testing_support
