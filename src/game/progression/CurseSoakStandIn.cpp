// The curse soak's no-op body until the curse's own rules land.

#include "game/progression/CurseSoak.h"

namespace tevak2::CurseSoak {

bool tick(bool standingInBlood, float dt, bool alreadyCursed)
{
    (void)standingInBlood;
    (void)dt;
    (void)alreadyCursed;
    return false;
}

} // namespace tevak2::CurseSoak
