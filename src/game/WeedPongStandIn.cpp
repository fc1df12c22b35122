// The pong game's no-op bodies until it lands.

#include "game/WeedPong.h"

namespace tevak2 {

int32_t weedPongUpdate(WeedPongState& state, Input& input, float dt)
{
    return 0;
}

void startWeedPong(WeedPongState& state, const glm::ivec3& altar, bool challenge) {}

void renderWeedPong(HudRenderer& hud, WeedPongState& state) {}

} // namespace tevak2
