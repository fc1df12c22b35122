#pragma once

// What the frame loop does for the world states around the HUD: the capture
// checks and the world list's picture before the HUD covers the frame, the pause
// and death menus with their actions, and the way back to the main menu. Main
// thread only.

#include <cstdint>

namespace tevak2 {

struct ScreenRefs;

// The capture self-checks that read the frame back and the world list's picture
// of this world, then the pass over the world for the HUD and the screens.
void beginOverWorld(ScreenRefs& s);

// After the HUD, in the state the pass began in: the pause menu or the death
// screen, the pass ended, then their answers and a pending travel's screen.
void drawMenusOverWorld(ScreenRefs& s, int32_t state);

// Quit to the main menu from the pause menu: the network session ends, the world
// is saved, the list of worlds is refreshed and the menus take the cursor.
void quitToMainMenu(ScreenRefs& s);

} // namespace tevak2
