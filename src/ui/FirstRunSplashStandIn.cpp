// The splash's drawing is the UI toolkit's; until it lands nothing is drawn.

#include "ui/FirstRunSplash.h"

namespace tevak2 {

float firstRunSplashAlpha(float)
{
    return 0.0f;
}

void renderFirstRunSplash(HudRenderer&, const Texture&, const Texture&, float)
{
}

} // namespace tevak2
