#pragma once

// The game-mode wheel held open over play. Declared with no effect until the
// wheel lands with the in-game overlays: it never opens.

#include <glm/vec2.hpp>

#include <cstdint>

namespace tevak2 {

enum class GameMode : int32_t;
class HudRenderer;

// A pass of the open wheel: the mode chosen (-1 none), and whether it closed.
struct GameModeWheelResult {
    int32_t selected = -1;
    bool closed = false;
};

class GameModeWheel {
public:
    void open(GameMode current, double now);
    bool isOpen() const;
    void close();
    GameModeWheelResult update(bool leftClick, bool held, bool pressed, glm::vec2 pointer, glm::vec2 screen,
                               double now);
    void render(HudRenderer& hud);
};

} // namespace tevak2
