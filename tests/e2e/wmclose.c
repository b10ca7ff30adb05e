/* wmclose: asks a window to close as a window manager does, by sending it
 * the WM_DELETE_WINDOW message of the WM_PROTOCOLS client message.
 *
 *   wmclose WINDOW_ID        (the id as xdotool prints it)
 */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    puts(
        "usage: wmclose WINDOW_ID\nSends WM_DELETE_WINDOW to the window, as a window manager's "
        "close does.");
    return 0;
  }
  if (argc != 2) {
    fputs("usage: wmclose WINDOW_ID\n", stderr);
    return 2;
  }
  char* end = NULL;
  unsigned long id = strtoul(argv[1], &end, 0);
  if (*end != '\0' || id == 0) {
    fprintf(stderr, "wmclose: bad window id %s\n", argv[1]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fputs("wmclose: no display\n", stderr);
    return 1;
  }
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = (Window)id;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(display, (Window)id, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
