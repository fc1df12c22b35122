// No-op bodies of the World Cup match until the feature screens land.

#include "ui/WorldCupMatch.h"

namespace tevak2 {

bool WorldCupMatch::active() const
{
    return false;
}

int32_t WorldCupMatch::update(bool kick, bool secondary, float dt, glm::vec2 move)
{
    return 0;
}

void WorldCupMatch::start() {}

void WorldCupMatch::stop() {}

void WorldCupMatch::render(HudRenderer& hud) {}

} // namespace tevak2
