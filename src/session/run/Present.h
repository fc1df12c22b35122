#pragma once

// The tail of every pass: the menu pointer, the frame count, the end of a run
// of counted frames (the staging's report lines, then the image), the present,
// and the frame cap.

#include <cstdint>

namespace tevak2 {

struct Session;
struct Settings;

void presentFrame(Session& s);

// Whether the system cursor stays hidden while the pointer is free: the game
// draws its own over the menus and the inventory screen draws one of its own;
// only the other screens of play use the system's.
bool systemCursorHidden(int32_t gameState, bool inventoryOpen);

// The frame limit of the pass: the settings' cap with the background and
// stream-mode floors, and whether the software limiter holds the loop to it.
struct FrameCap {
    int cap = 0;
    bool limiter = false;
};
FrameCap frameCapOf(const Settings& settings, bool background, int benchFrames, bool capture, int pacing);

// The limiter's deadline step: the seconds to sleep now (0 for none), the deadline
// moved on by whole intervals, or restarted when far behind or implausibly ahead.
double frameCapSleep(double now, double interval, double& deadline);

} // namespace tevak2
