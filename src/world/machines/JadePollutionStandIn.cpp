// The machine tick's pollution, declared with no effect until machines land.

#include "world/machines/JadePollution.h"

namespace tevak2 {

std::vector<ChunkPos> JadePollution::sampleMachineTick(const std::vector<ChunkPos>& /*loaded*/,
                                                       const std::vector<ChunkPos>& /*active*/)
{
    return {};
}

} // namespace tevak2
