#pragma once

// The two-picture splash before the menus: on white, each picture fades in,
// holds and fades out over five seconds. The caller ends it after ten seconds
// or at any key or pad press.

namespace tevak2 {

class HudRenderer;
class Texture;

// The picture's opacity at s seconds into its own five: a smooth 1.25-second
// fade at each end.
float firstRunSplashAlpha(float s);

void renderFirstRunSplash(HudRenderer& hud, const Texture& first, const Texture& second, float seconds);

} // namespace tevak2
