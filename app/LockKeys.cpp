/*
 * Reads the keyboard's lock indicators from the X server through Xkb when built with X11 and
 * running under it; otherwise it returns the default state, with known left false.
 */
#include "LockKeys.h"

#include <QGuiApplication>

#if defined(K900_HAVE_X11)
#include <X11/XKBlib.h>
#endif

namespace k900 {

LockKeyState QueryLockKeys()
{
    LockKeyState state;
#if defined(K900_HAVE_X11)
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
        unsigned int indicators = 0;
        if (Display* display = x11->display(); display && XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) == Success) {
            state.known = true;
            state.caps = indicators & 0x01;
            state.num = indicators & 0x02;
            state.scroll = indicators & 0x04;
        }
    }
#endif
    return state;
}

}  // namespace k900
