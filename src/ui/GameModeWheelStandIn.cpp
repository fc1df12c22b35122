// No-op bodies of the game-mode wheel until the in-game overlays land.

#include "ui/GameModeWheel.h"

namespace tevak2 {

void GameModeWheel::open(GameMode current, double now) {}

bool GameModeWheel::isOpen() const
{
    return false;
}

void GameModeWheel::close() {}

GameModeWheelResult GameModeWheel::update(bool leftClick, bool held, bool pressed, glm::vec2 pointer,
                                          glm::vec2 screen, double now)
{
    return {};
}

void GameModeWheel::render(HudRenderer& hud) {}

} // namespace tevak2
