#pragma once

// The window of the scripted play tests: 640 x 360 keeps the game's 16:9 and
// draws a quarter of the pixels of its 1280 x 720, which on the software
// renderer is most of a play test's time.

#include "server/Args.h"

namespace testsupport {

inline constexpr int kPlayWindowWidth = 640;
inline constexpr int kPlayWindowHeight = 360;

inline void usePlayWindow(tevak2::Args& args)
{
    args.windowWidth = kPlayWindowWidth;
    args.windowHeight = kPlayWindowHeight;
}

} // namespace testsupport
