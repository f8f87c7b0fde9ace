// The state of the Caps, Num and Scroll Lock keys for the status bar.
#pragma once

namespace k900 {

struct LockKeyState {
    bool known = false;  // false where the platform does not tell
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

LockKeyState QueryLockKeys();

}  // namespace k900
