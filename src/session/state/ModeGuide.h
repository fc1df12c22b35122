#pragma once

// The mode guide and the short mode action bar, read by the HUD.

#include <cstdint>

namespace tevak2 {

struct Args;
struct Settings;
enum class GameMode : int32_t;

struct ModeGuideState {
    int32_t guideMode = 0;
    int32_t hudMode = 0;
    bool open = false;
    double actionBarUntil = 0.0;
};

// forced: at world entry. The caller sets the player's own game mode.
void switchGameMode(ModeGuideState& guide, GameMode mode, bool forced, const Args& args, const Settings& settings,
                    double now);

} // namespace tevak2
