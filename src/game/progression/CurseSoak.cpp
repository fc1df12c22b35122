/*
 * Adds dt to the soak while standing, drains it at 0.35 of that rate otherwise, and starts again
 * from zero after firing.
 */
#include "game/progression/CurseSoak.h"

#include <algorithm>

namespace tevak2 {

bool CurseSoak::tick(bool standing, float dt, bool immune)
{
    if (immune) {
        soak = 0.0f;
        return false;
    }
    if (!standing) {
        soak = std::max(soak - 0.35f * dt, 0.0f);
        return false;
    }
    soak += dt;
    if (soak < kCurseSoakSeconds)
        return false;
    soak = 0.0f;
    return true;
}

} // namespace tevak2
