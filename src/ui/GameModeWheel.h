#pragma once

// The game-mode wheel held open over play. Declared with no effect until the
// wheel lands with the in-game overlays: it never opens.

#include <cstdint>

namespace tevak2 {

enum class GameMode : int32_t;
class HudRenderer;

class GameModeWheel {
public:
    void open(GameMode current, double now) {}
    bool isOpen() const { return false; }
    void render(HudRenderer& hud) {}
};

} // namespace tevak2
