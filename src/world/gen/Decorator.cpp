#include "world/gen/Decorator.h"

#include "world/Chunk.h"
#include "world/structures/Structures.h"
#include "world/gen/DecorPasses.h"
#include "world/gen/GenMath.h"
#include "world/gen/WorldGen.h"

namespace tevak2 {
namespace {

using decor::DecorStream;
using decor::Stamper;

// A jittered grid of square cells anchored at the world origin. The margins
// reach far enough that every feature able to touch the chunk is visited.
struct Grid {
    int size;
    int before;    // blocks before the chunk's first column
    int after;     // blocks after the chunk's first column
    uint32_t salt; // 0: the pass draws its own hash
};

// Five before: a savanna canopy leans five columns past its trunk.
constexpr Grid kTreeGrid{5, 5, 20, 0x7EEu};
constexpr Grid kShrubGrid{9, 4, 20, 0xB0517u};
constexpr Grid kPondGrid{37, 6, 22, 0x90D0u};
constexpr Grid kHairdryerGrid{13, 6, 22, 0xA17D2E2u};
constexpr Grid kOhioCavernGrid{13, 8, 24, 0xCA11u};
constexpr Grid kOhioSinkholeGrid{17, 8, 24, 0xA10u};
constexpr Grid kPurpleIceSpireGrid{82, 10, 26, 0x1C1C1E5u};
constexpr Grid kRoadsideStoreGrid{1024, 14, 30, 0x48765431u};
constexpr Grid kCliffSpringGrid{40, 8, 24, 0u};

constexpr uint32_t kWaterPlantSalt = 0xCEA4u;
constexpr uint32_t kOreSalt = 0x5Eu;
constexpr uint32_t kUraniumSalt = 0xA70C1u;
constexpr uint32_t kOhioMemeOreSalt = 0xD1Du;
constexpr uint32_t kOasisSalt = 0xA515u;
constexpr uint32_t kPurpleIceRingSalt = 0x1CEB00u;

// Cells in ascending order, z outer, x inner.
template <class Visit>
void forEachCell(const Stamper& st, const Grid& g, Visit&& visit)
{
    const int cx0 = gen::floorDiv(st.x0 - g.before, g.size), cx1 = gen::floorDiv(st.x0 + g.after, g.size);
    const int cz0 = gen::floorDiv(st.z0 - g.before, g.size), cz1 = gen::floorDiv(st.z0 + g.after, g.size);
    for (int cz = cz0; cz <= cz1; ++cz)
        for (int cx = cx0; cx <= cx1; ++cx)
            visit(cx, cz);
}

using CellPass = void (*)(Stamper&, const WorldGen&, int, int, uint32_t);

void runGrid(Stamper& st, const WorldGen& gen, const Grid& g, CellPass pass)
{
    const uint32_t key = gen.seed() ^ g.salt;
    forEachCell(st, g, [&](int cx, int cz) { pass(st, gen, cx, cz, decor::cellHash(key, cx, cz)); });
}

// The chunk's own columns, z outer, x inner.
template <class Visit>
void forEachColumn(const Stamper& st, Visit&& visit)
{
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx)
            visit(st.x0 + lx, st.z0 + lz);
}

} // namespace

void Decorator::decorate(const WorldGen& gen, Chunk& chunk)
{
    Stamper st(chunk);
    const uint32_t seed = gen.seed();
    const ChunkPos pos = chunk.pos();

    runGrid(st, gen, kTreeGrid, decor::treeCell);
    runGrid(st, gen, kShrubGrid, decor::shrubCell);
    runGrid(st, gen, kPondGrid, decor::pondCell);
    runGrid(st, gen, kHairdryerGrid, decor::hairdryerCell);

    const uint32_t plantKey = seed ^ kWaterPlantSalt;
    forEachColumn(st, [&](int x, int z) { decor::waterPlantColumn(st, gen, x, z, decor::cellHash(plantKey, x, z)); });

    DecorStream ores = DecorStream::forChunk(seed, pos.x, pos.z, kOreSalt);
    decor::oreVeins(st, ores);
    DecorStream uranium = DecorStream::forChunk(seed, pos.x, pos.z, kUraniumSalt);
    decor::uraniumDeposits(st, gen, uranium);
    DecorStream memeOre = DecorStream::forChunk(seed, pos.x, pos.z, kOhioMemeOreSalt);
    decor::ohioMemeOre(st, gen, memeOre);
    forEachColumn(st, [&](int x, int z) { decor::ohioCaveFloorColumn(st, gen, x, z); });
    runGrid(st, gen, kOhioCavernGrid, decor::ohioCavernCell);
    runGrid(st, gen, kOhioSinkholeGrid, decor::ohioSinkholeCell);

    decor::desertOasis(st, gen, decor::cellHash(seed ^ kOasisSalt, pos.x, pos.z));
    decor::purpleIceRing(st, gen, decor::cellHash(seed ^ kPurpleIceRingSalt, pos.x, pos.z));
    runGrid(st, gen, kPurpleIceSpireGrid, decor::purpleIceSpireCell);
    runGrid(st, gen, kRoadsideStoreGrid, decor::roadsideStoreCell);

    forEachColumn(st, [&](int x, int z) { decor::groundColumn(st, gen, x, z); });
    forEachCell(st, kCliffSpringGrid, [&](int cx, int cz) { decor::cliffSpringFalls(st, gen, cx, cz); });

    // Last, so buildings overwrite decoration where they stand.
    Structures::stamp(gen, chunk);
}

void Decorator::decorateHairdryerFields(const WorldGen& gen, Chunk& chunk)
{
    Stamper st(chunk);
    runGrid(st, gen, kHairdryerGrid, decor::hairdryerCell);
}

} // namespace tevak2
