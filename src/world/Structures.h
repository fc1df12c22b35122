#pragma once

#include <glm/vec3.hpp>

namespace tevak2 {

class Chunk;
class WorldGen;

// Deterministic buildings and landmarks, stamped chunk by chunk during generation.
namespace Structures {

// Stamps every structure whose footprint overlaps the chunk, writing only blocks inside it.
void stamp(const WorldGen& gen, Chunk& chunk);
// An accepted surface structure site reaches within radius r of the column.
bool nearSurfaceStructure(const WorldGen& gen, int x, int z, int r);
// The centre of a village within radius of the column. Declared with no
// effect until villages are placed: no village is ever found.
inline bool villageNear(const WorldGen& gen, int x, int z, int radius, glm::ivec3& centre)
{
    return false;
}

} // namespace Structures
} // namespace tevak2
