// The car heist's no-op bodies until the side modes land.

#include "game/sidemodes/Heist.h"

namespace tevak2 {

bool insideDealership(const DealershipSite&, int /*x*/, int /*z*/, int /*margin*/)
{
    return false;
}

void heistDealershipSite(DealershipSite& site, const World& world, uint32_t seed, const glm::vec3& player) {}

void heistStep(HeistTarget, int32_t, const glm::vec3&) {}

void pickUpShotgun() {}

void buyOrReleaseDealershipCar(int32_t /*slot*/, bool /*paid*/) {}

void lockHeistDifficulty(HeistTarget) {}

bool payEvcoDrugPrice(Inventory&)
{
    return false;
}

int64_t evcoDrugBalance(const Inventory&)
{
    return 0;
}

const char* heistTargetNoun(int target)
{
    return "";
}

int heistWarningLineCount(int target)
{
    return 0;
}

const char* heistWarningLine(int target, int index)
{
    return "";
}

} // namespace tevak2
