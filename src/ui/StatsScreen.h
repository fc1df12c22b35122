#pragma once

// The stats overlay: the player's five trained stats with their level, the
// bonus it grants and the progress towards the next. Reads the player only.

#include <string>

namespace tevak2 {

class HudRenderer;
struct Player;

class StatsScreen {
public:
    static constexpr int kMaxLevel = 180;

    void render(HudRenderer& hud, const Player& player, const std::string& hint);

    // The row's bonus text at a level, e.g. "+3% DAMAGE" for ATTACK 1.
    static std::string bonusText(int kind, int level);
    // 0..1 towards the next level; 1 at the highest.
    static float progress(int level, float xp);

    bool open = false; // the screen is drawn
};

} // namespace tevak2
