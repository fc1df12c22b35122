#pragma once

// The full-screen screen shown while a world is generated or loaded, while a
// client waits for its host, and during dimension travel. Its look follows the
// menu skin: a square of blocks under the Corvanel skin, a plain window under
// Whitespace, a dashboard with a turning globe under every other. Main thread only.

#include <glm/vec4.hpp>

#include <array>
#include <string>

namespace tevak2 {

class HudRenderer;

// The dashboard's colours, derived from the skin's accent on every call.
struct LoadingPalette {
    std::array<glm::vec4, 16> colours;
    const glm::vec4& operator[](size_t i) const { return colours[i]; }
};
LoadingPalette loadingPalette();

// The seconds clamped to 0..86400; not-a-number and infinities count as 0.
float loadingElapsed(float seconds);
// floor(0.8 x elapsed) modulo the tip count (0 for no tips).
int loadingTipIndex(float seconds, int tipCount);
// round(100 x progress clamped to 0..1) and "%"; a progress that is not a number counts as 0.
std::string loadingPercent(float progress);
// How many of the progress square's 225 cells are lit.
int loadingLitCells(float progress);

// title, progress 0..1, detail line, seconds since the screen appeared.
void renderDashboardLoading(HudRenderer& hud, const std::string& title, float progress, const std::string& detail,
                            float seconds);

} // namespace tevak2
