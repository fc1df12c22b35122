#pragma once

// The stats screen. Declared with no effect until the feature screens land:
// it never opens.

#include <string>

namespace tevak2 {

class HudRenderer;
struct Player;

class StatsScreen {
public:
    bool isOpen() const;
    void open();
    void close();
    void render(HudRenderer& hud, Player& player, const std::string& hint);
};

} // namespace tevak2
