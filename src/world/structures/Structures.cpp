/*
 * Writes the parts of buildings that fall inside one chunk, with the world mode choosing which
 * groups of stamps run. stamp wraps the chunk and its block origin in a StampWriter and passes it
 * down; several helpers first test whether a landmark can reach the chunk at all. Coordinates stay
 * in world space, and put and putState drop whatever falls outside the chunk. A building that
 * spans several chunks is emitted once for each, so it must come out the same each time.
 */
#include "world/structures/Structures.h"

#include "world/Chunk.h"
#include "world/gen/RiverGraph.h"
#include "world/gen/WorldGen.h"
#include "world/structures/BuildingKit.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/SurfaceSites.h"

#include <cmath>
#include <cstdlib>

namespace tevak2 {

namespace {

constexpr uint32_t kRiverBridgeSalt = 0xB21D6E5u;

void stampInferno(const WorldGen& gen, const StampWriter& w)
{
    Structures::stampJadeCastles(gen, w);
    Structures::stampZodazedFortresses(gen, w);
}

void stampWeedStadium(const WorldGen& gen, const StampWriter& w)
{
    int sx = 0;
    int sz = 0;
    int floor = 0;
    if (!Structures::bisonStadiumInfo(gen, sx, sz, floor))
        return;
    // A coarse overlap test, 44 blocks on x and 34 on z around the centre; put does the exact
    // clipping.
    if (w.baseX + 16 >= sx - 44 && w.baseX <= sx + 44 && w.baseZ + 16 >= sz - 34 && w.baseZ <= sz + 34)
        Structures::emitBisonStadium(gen, w);
}

void stampScatlingWorld(const WorldGen& gen, const StampWriter& w)
{
    const int bx = w.baseX;
    const int bz = w.baseZ;
    Structures::stampCornPalaces(gen, w);
    Structures::stampSewerPipes(gen, w);
    Structures::stampScatlingSettlements(gen, w);
    glm::ivec3 cup;
    // bx is the chunk's low corner, so the low side reaches 16 blocks further than the high side:
    // a chunk that starts at cup.x - 48 ends at cup.x - 33.
    if (Structures::worldCupStadiumLocation(gen, cup) && cup.x - 48 <= bx && bx <= cup.x + 32 && cup.z - 38 <= bz &&
        bz <= cup.z + 22)
        Structures::emitWorldCupStadium(gen, w);
    glm::ivec3 purifier;
    if (Structures::grandPurifierLocation(gen, purifier) && purifier.x - 40 <= bx && bx <= purifier.x + 24 &&
        purifier.z - 40 <= bz && bz <= purifier.z + 24)
        Structures::emitGrandPurifier(gen, w);
    Structures::stampCornTowersAndCloudRuins(gen, w);
    // The four chunks that meet at the world origin, covering -16 to 15 on both axes.
    if ((bx == -16 || bx == 0) && (bz == -16 || bz == 0))
        Structures::emitScatlingDock(w);
    Structures::stampStrongholds(gen, w);
}

void stampVillages(const WorldGen& gen, const StampWriter& w)
{
    // Village cells are 256 blocks wide, and the window adds 19 blocks on either side of the chunk
    // (35 is 16 + 19). A chunk at 240 visits cells 0 and 1. The shift rounds down, so negative
    // coordinates land in the right cell.
    for (int cz = (w.baseZ - 19) >> 8; cz <= (w.baseZ + 35) >> 8; ++cz)
        for (int cx = (w.baseX - 19) >> 8; cx <= (w.baseX + 35) >> 8; ++cx)
            Structures::emitBoymoderVillage(gen, cx, cz, w);
}

void stampSurfaceSites(const WorldGen& gen, const StampWriter& w)
{
    // This window spans 80 blocks, under the 192 at which acceptedSurfaceSites gives up its tile
    // cache. Outside the overworld the list is empty.
    const auto sites =
        Structures::acceptedSurfaceSites(gen, w.baseX - 32, w.baseX + 48, w.baseZ - 32, w.baseZ + 48, false);
    for (const SurfaceStructureSite& site : sites)
        Structures::emitSurfaceSite(gen, site, w);
}

void stampRiverBridges(const WorldGen& gen, const StampWriter& w)
{
    for (int cz = (w.baseZ - 128) >> 10; cz <= (w.baseZ + 144) >> 10; ++cz)
        for (int cx = (w.baseX - 128) >> 10; cx <= (w.baseX + 144) >> 10; ++cx) {
            const uint32_t f = Structures::cellHash(gen.seed(), cx, cz, kRiverBridgeSalt);
            // Remainders 0 to 57 pass, which is 58 cells in 100.
            if (f % 100u > 57u)
                continue;
            // The point lies 448 to 576 blocks into the cell.
            const int px = cx * 1024 + 448 + static_cast<int>(f % 129u);
            const int pz = cz * 1024 + 448 + static_cast<int>((f >> 9) % 129u);
            // A bridge reaches at most 96 + 20 blocks from its cell's point.
            if (std::abs(px - (w.baseX + 8)) > 128 || std::abs(pz - (w.baseZ + 8)) > 128)
                continue;
            RiverCrossing crossing;
            if (Structures::riverBridgeOfCell(gen, cx, cz, crossing))
                Structures::emitRiverBridge(gen, crossing, w);
        }
}

// Modes 0, 5 and 9, and any mode the generator does not know.
void stampDefault(const WorldGen& gen, const StampWriter& w)
{
    const GenMode mode = gen.mode();
    Structures::stampDungeons(gen, w);
    if (mode == GenMode::Poop)
        stampScatlingWorld(gen, w);
    if (mode != GenMode::Weed && mode != GenMode::Poop)
        stampVillages(gen, w);
    stampSurfaceSites(gen, w);
    stampRiverBridges(gen, w);
}

} // namespace

bool StampWriter::put(int x, int y, int z, BlockId id) const
{
    if (y < 1 || y > 255 || x < baseX || x > baseX + 15 || z < baseZ || z > baseZ + 15)
        return false;
    const int lx = x - baseX;
    const int lz = z - baseZ;
    const uint16_t raw = static_cast<uint16_t>(id);
    // Ids 71 and 72 are not stored as such: they become SweetPotatoCrop0 with state 1 or 2.
    if (raw == 71 || raw == 72) {
        chunk.setBlock(lx, y, lz, BlockId::SweetPotatoCrop0);
        chunk.setBlockState(lx, y, lz, raw == 71 ? 1 : 2);
        return true;
    }
    chunk.setBlock(lx, y, lz, id);
    return true;
}

void StampWriter::putState(int x, int y, int z, uint8_t state) const
{
    // The bounds match put, so a put and a putState on one cell land or are dropped together.
    if (y < 1 || y > 255 || x < baseX || x > baseX + 15 || z < baseZ || z > baseZ + 15)
        return;
    chunk.setBlockState(x - baseX, y, z - baseZ, state);
}

int kitTerrainHeight(const WorldGen& gen, int x, int z) { return gen.terrainHeightAt(x, z); }

void Structures::stamp(const WorldGen& gen, Chunk& chunk)
{
    const ChunkPos pos = chunk.pos();
    const StampWriter w{chunk, pos.x * 16, pos.z * 16};
    switch (gen.mode()) {
    case GenMode::Inferno: stampInferno(gen, w); return;
    case GenMode::Jade:
        Structures::stampJadeCity(gen, w);
        Structures::stampFirehouses(gen, w);
        return;
    case GenMode::RevavAri:
        Structures::stampFirehouses(gen, w);
        Structures::stampRevavAriHuts(gen, w);
        return;
    case GenMode::Weed:
        // The stadium goes first, so anything stampDefault puts on the same cells replaces it.
        stampWeedStadium(gen, w);
        stampDefault(gen, w);
        return;
    case GenMode::Second:
    case GenMode::Skyblock:
    case GenMode::NoahsArk:
    case GenMode::Fractal:
    case GenMode::Skygrid:
    case GenMode::Superflat:
    case GenMode::Dungeon:
    case GenMode::Cirrus:
    case GenMode::Zodazed:
    case GenMode::JorvPocket:
    case GenMode::Crucible:
        return;
    default: stampDefault(gen, w); return;
    }
}

bool Structures::nearSurfaceStructure(const WorldGen& gen, int x, int z, int r)
{
    if (gen.mode() != GenMode::Overworld)
        return false;
    // The query lets through sites up to two blocks too far; the test below narrows that to radius
    // + r. center.y holds the z coordinate.
    for (const SurfaceStructureSite& s : surfaceSitesNear(gen, x - r, x + r, z - r, z + r))
        if (std::abs(s.center.x - x) <= s.radius + r && std::abs(s.center.y - z) <= s.radius + r)
            return true;
    return false;
}

} // namespace tevak2
