// The school mini-game's no-op bodies until it lands.

#include "game/school/Tevak4Game.h"

namespace tevak2 {

bool Tevak4Game::active() const
{
    return false;
}

void Tevak4Game::start(double now) {}

int32_t Tevak4Game::update(Input& input, AudioManager& audio, double now, float dt)
{
    return 0;
}

bool Tevak4Game::escape(double now)
{
    return false;
}

bool Tevak4Game::consumePrizePending()
{
    return false;
}

void Tevak4Game::render(HudRenderer& hud, rhi::Device& device, double now) {}

} // namespace tevak2
