#pragma once

// The 2D layer of the Fractal journey: the parody HUD that loosens and fades
// in phases 0 to 2, then the quiet page where the world speaks, with its three
// replies and the return hint. Draws only; the journey is read, never changed.

namespace tevak2 {

class FractalJourney;
class HudRenderer;
class Inventory;
class Texture;

// padPrompts: gamepad button names in the prompts.
void renderAveldra(HudRenderer& hud, const FractalJourney& journey, const Inventory& inventory,
                   const Texture& items, bool padPrompts);
// The reply row 0..2 under a drop at fractions (x, y) of the screen, -1 none.
int aveldraAnswerAt(float x, float y);

} // namespace tevak2
