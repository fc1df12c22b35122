// The Scatling world's fixed landmarks: the arrival dock at the origin, the
// Grand Purifier and the Great Clog's place.

#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/Structures.h"

#include "world/gen/WorldGen.h"

#include <cstdlib>
#include <functional>

namespace tevak2 {

namespace {

// Every dock block in writing order, 1646 puts.
template <class Put>
void scatlingDockBlocks(Put&& put)
{
    // The platform and its cleared air come first, since the lamps and the terminal are put into
    // that air. The count is 225 columns of 7 blocks = 1575, then 56 for the legs, 12 for the
    // lamps and 3 for the terminal row.
    for (int z = -7; z <= 7; ++z)
        for (int x = -7; x <= 7; ++x) {
            put(x, 63, z, std::abs(x) == 7 || std::abs(z) == 7 ? BlockId::CornBricks : BlockId::SepticBrick);
            for (int y = 64; y <= 69; ++y)
                put(x, y, z, BlockId::Air);
        }
    for (int x : {-7, 7})
        for (int z : {-7, 7})
            for (int y = 49; y <= 62; ++y)
                put(x, y, z, BlockId::SewagePipe);
    for (int x : {-6, 6})
        for (int z : {-6, 6}) {
            put(x, 64, z, BlockId::CornBricks);
            put(x, 65, z, BlockId::CornBricks);
            put(x, 66, z, BlockId::TorchLit);
        }
    put(0, 64, -4, BlockId::SewerPipeTerminal);
    put(-1, 64, -4, BlockId::SewagePipe);
    put(1, 64, -4, BlockId::SewagePipe);
}

// Mixes seed and tag into two results: the return value, and through premix the state before the
// last fold. That fold changes only the low 16 bits, so the high 16 are equal in both.
uint32_t scatlingLandmarkHash(uint32_t seed, uint32_t tag, uint32_t mix, uint32_t& premix)
{
    uint32_t h = seed ^ tag;
    h += 0x9E3779B9u;
    h ^= mix;
    h ^= h >> 13;
    h *= 0x4BF19F61u;
    premix = h;
    return h ^ (h >> 16);
}

} // namespace

// Must match the terminal written by scatlingDockBlocks.
glm::ivec3 Structures::scatlingDockTerminal() { return {0, 64, -4}; }

// The centre of cell (0, 1) in x and z, at the top face of the floor blocks of y = 63.
glm::vec3 Structures::scatlingDockArrival() { return {0.5f, 64.0f, 1.5f}; }

void Structures::stampScatlingDock(const std::function<void(int, int, int, BlockId)>& put)
{
    scatlingDockBlocks(put);
}

void Structures::emitScatlingDock(const StampWriter& w)
{
    scatlingDockBlocks([&w](int x, int y, int z, BlockId b) { w.put(x, y, z, b); });
}

bool Structures::grandPurifierLocation(const WorldGen& gen, glm::ivec3& out)
{
    if (gen.mode() != GenMode::Poop)
        return false;
    uint32_t premix = 0;
    const uint32_t h = scatlingLandmarkHash(gen.seed(), 0xF02ECA57u, 0xBC623116u, premix);
    // The remainder is cast before it is negated, because negating an unsigned value would wrap. x
    // lies in -1179..-820 and z in 820..1179: h = 365 gives x = -825, z = 820.
    out = {-static_cast<int>(h % 360u) - 820, 65, static_cast<int>((h >> 11) % 360u) + 820};
    return true;
}

bool Structures::greatClogLocation(const WorldGen& gen, glm::ivec3& out)
{
    if (gen.mode() != GenMode::Poop)
        return false;
    uint32_t h = 0;
    const uint32_t v = scatlingLandmarkHash(gen.seed(), 0xC106B055u, 0x568B678Eu, h);
    // x lies in 760..1079, y in 39..45 and z in -1079..-760, the quadrant opposite the Grand
    // Purifier.
    out = {static_cast<int>(v % 320u) + 760, static_cast<int>((h >> 21) % 7u) + 39,
           -static_cast<int>((v >> 10) % 320u) - 760};
    return true;
}

bool Structures::worldCupStadiumLocation(const WorldGen& gen, glm::ivec3& out) { return greatClogLocation(gen, out); }

void Structures::emitGrandPurifier(const WorldGen& gen, const StampWriter& w)
{
    glm::ivec3 p;
    if (!grandPurifierLocation(gen, p))
        return;
    const int X = p.x;
    const int Z = p.z;
    for (int dz = -20; dz <= 20; ++dz)
        for (int dx = -20; dx <= 20; ++dx)
            if (dx * dx + dz * dz <= 400)
                w.put(X + dx, 64, Z + dz, BlockId::SepticBrick);
    for (int i = 1; i <= 19; ++i)
        for (int dz = -7; dz <= 7; ++dz)
            for (int dx = -7; dx <= 7; ++dx) {
                // Levels 1..18 are only the outer ring of a 15 by 15 square, and level 19 is the
                // solid cap at y = 83. Cells inside the ring are skipped, not cleared.
                if (i != 19 && std::max(std::abs(dx), std::abs(dz)) != 7)
                    continue;
                // Brings negative sums into 0..3, so the stripes run diagonally and shift one cell
                // per level: i = 1, dx = -7, dz = 2 sums to -4 and gives 0.
                const int stripe = ((i + dx + dz) % 4 + 4) % 4;
                w.put(X + dx, 64 + i, Z + dz, stripe == 0 ? BlockId::GrandPurifier : BlockId::SewagePipe);
            }
    w.put(X, 65, Z, BlockId::GrandPurifier);
    w.put(X, 66, Z - 8, BlockId::SewerPipeTerminal);
    // Still on the round base: 14 * 14 + 14 * 14 = 392, within the 400 limit.
    for (const glm::ivec2& s : {glm::ivec2{-14, -14}, glm::ivec2{14, -14}, glm::ivec2{-14, 14}, glm::ivec2{14, 14}})
        w.put(X + s.x, 65, Z + s.y, BlockId::PumpStation);
    w.putChest(X + 11, 65, Z);
    w.putChest(X - 11, 65, Z);
}

} // namespace tevak2
