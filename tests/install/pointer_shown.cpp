// Tells whether the mouse pointer can be seen where it stands: exits 0 when
// the image the X server now shows for it has a pixel that is not wholly
// transparent, 1 when every pixel is, and 2 when it cannot ask. The game
// hides the pointer over its picture by giving its window a blank one.
//   pointer_shown
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    int event_base = 0;
    int error_base = 0;
    if (display == nullptr || !XFixesQueryExtension(display, &event_base, &error_base)) {
        std::fprintf(stderr, "pointer_shown: no display with the XFIXES extension\n");
        return 2;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr) {
        std::fprintf(stderr, "pointer_shown: the X server gave no pointer image\n");
        XCloseDisplay(display);
        return 2;
    }
    bool seen = false;
    for (int i = 0; i < image->width * image->height; ++i) {
        seen = seen || (image->pixels[i] >> 24) != 0;  // ARGB, alpha on top
    }
    std::printf("pointer %ux%u, %s\n", image->width, image->height, seen ? "shown" : "blank");
    XFree(image);
    XCloseDisplay(display);
    return seen ? 0 : 1;
}
