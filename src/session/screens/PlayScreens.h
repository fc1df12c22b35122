#pragma once

// What the frame loop does for the world states beyond the input phase and the
// world step: the pause on Escape, the survival HUD over the world, and the pause
// and death menus with their actions. Main thread only.

namespace tevak2 {

struct Session;

// Escape in play with the chat closed: the first open screen or game closes, else the pause menu opens.
void pauseOnEscape(Session& s);

// The HUD over the world while playing, paused or dead, then the pause menu or
// the death screen and their answers.
void drawOverWorld(Session& s);

// Quit to the main menu from the pause menu: the network session ends, the world
// is saved, the list of worlds is refreshed and the menus take the cursor.
void quitToMainMenu(Session& s);

} // namespace tevak2
