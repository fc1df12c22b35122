#pragma once

// The wipe that plays over a menu screen just after the current screen changed,
// in the look of the current menu skin. Drawn last, over that screen. Main thread only.

namespace tevak2 {

class HudRenderer;

// seconds: since the screen changed; nothing is drawn once the wipe has run out.
void renderMenuTransition(HudRenderer& hud, float seconds);

} // namespace tevak2
