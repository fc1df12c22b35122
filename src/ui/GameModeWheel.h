#pragma once

// The game-mode wheel held open over play: ten sectors, one per game mode,
// chosen by hold-point-release or by a click; the centre cancels. It only
// reports the choice; switching the mode is the game's.

#include <glm/vec2.hpp>

#include <cstdint>

namespace tevak2 {

enum class GameMode : int32_t;
class HudRenderer;

class GameModeWheel {
public:
    struct Result {
        bool chosen = false;
        bool closed = false;
        GameMode mode{};
    };

    double openTime = 0.0;
    bool holdPending = true;
    int hovered = -1; // a mode 0-9, -1 none, -2 the centre
    GameMode current{};

    bool isOpen() const { return open_; }
    void open(GameMode currentMode, double now);
    void close() { open_ = false; }
    // click: the primary button pressed this frame; held: the key is down;
    // pressed: the key went down this frame.
    Result update(glm::vec2 pointer, glm::vec2 screen, bool click, bool held, bool pressed, double now);
    void render(HudRenderer& hud) const;

private:
    bool open_ = false;
};

} // namespace tevak2
