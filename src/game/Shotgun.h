#pragma once

// The pump shotgun of the side modes. Declared with no effect until the side
// modes land: nothing is ever loaded, pumped or fired.

#include <cstdint>

namespace tevak2 {

struct ShotgunState {
    int32_t loaded = 0;  // rounds in the magazine
    bool reloading = false;
    bool operator==(const ShotgunState&) const = default;
};

// One pass of the shotgun: bit 0 pump sound, bit 8 a round was loaded, bit 16
// that round was a slug.
inline uint32_t tickShotgun(ShotgunState&, float /*dt*/, int32_t /*shells*/, int32_t /*slugs*/)
{
    return 0;
}
inline void shotgunBeginReload(ShotgunState&, int32_t /*shells*/, int32_t /*slugs*/) {}
inline bool shotgunCanFire(const ShotgunState&)
{
    return false;
}
inline void shotgunCancelReload(ShotgunState& s)
{
    s.reloading = false;
}

} // namespace tevak2
