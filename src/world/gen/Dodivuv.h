#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class Chunk;

// The story town's saved state.
struct DodivuvState {
    bool enabled = false;
    uint8_t stage = 0; // DodivuvStage, below 32
    uint8_t ruins = 0; // below 16
    bool recovered = false;
    uint32_t revision = 0;

    bool operator==(const DodivuvState&) const = default;
};

// The Dodivuv story valley: a fixed stretch of the overworld from x -72 to 292
// and z -80 to 80 whose authored ground the overworld blends into. All column
// queries are pure, allocate nothing and may run on any thread.
namespace Dodivuv {

// The stage is below 32 and the ruins value below 16.
inline bool valid(const DodivuvState& s)
{
    return s.stage < 32 && s.ruins < 16;
}

constexpr int groundY = 82;

// The column lies in the core box: -72 <= x <= 292 and |z| <= 80.
bool core(int x, int z);
// Euclidean distance from the column to the core box; 0 inside.
float coreDistance(int x, int z);
// 1 inside the core box, falling smoothly to 0 at 64 blocks from it.
float terrainWeight(int x, int z);
// The town proper: x < 80 and terrainWeight above 0.3.
bool city(int x, int z);
// Shortest distance from the column to the road network and the town street.
float roadDistance(int x, int z);
// The authored ground height of the valley at the column.
int surfaceY(int x, int z);
// Writes the town and its ruins into a freshly generated overworld chunk.
void stamp(Chunk& chunk);

} // namespace Dodivuv
} // namespace tevak2
