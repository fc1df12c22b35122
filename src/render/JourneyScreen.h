#pragma once

// The fractal journey's own overlay: the phase name, the impossible inventory
// before contact, then the passage, the answers while choosing, the page-turn
// flash and the glowing point.

namespace tevak2 {

class FractalJourney;
class HudRenderer;

void renderAveldra(HudRenderer& hud, const FractalJourney& journey, bool reduceMotion);

} // namespace tevak2
