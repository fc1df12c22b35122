// The fishing game's no-op bodies until it lands.

#include "game/sidemodes/FishingGame.h"

namespace tevak2 {

float FishingGame::marker() const
{
    return 0.0f;
}

int FishingGame::update(float dt)
{
    return 0;
}

void FishingGame::beginCharge() {}

bool FishingGame::cast(const World& world, const glm::vec3& eye, const glm::vec3& direction, uint32_t seed)
{
    return false;
}

int FishingGame::hook()
{
    return 0;
}

} // namespace tevak2
