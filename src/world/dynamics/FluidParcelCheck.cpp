// The check of a parcel read from a file or a peer, apart from the simulation
// so that the level file's reader links it alone.

#include "world/dynamics/Fluid.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

bool Fluid::validParcel(const FluidParcel& p)
{
    if (p.fluid != BlockId::Water && p.fluid != BlockId::Lava)
        return false;
    if (p.volume < 1 || p.volume > fullVolume(p.fluid))
        return false;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(p.pos[i]) || !std::isfinite(p.vel[i]))
            return false;
    if (std::fabs(p.pos.x) >= 10000000.0f || std::fabs(p.pos.z) >= 10000000.0f)
        return false;
    if (p.pos.y < -64.0f || p.pos.y > 512.0f)
        return false;
    if (!std::isfinite(p.age) || p.age < 0.0f)
        return false;
    return glm::dot(p.vel, p.vel) <= 64.01f * 64.01f;
}

} // namespace tevak2
