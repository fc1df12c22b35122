// Which generated structure put a chest at a position, and so what it holds:
// every family near the position recomputes its chest cells from the seed.

#include "world/structures/Structures.h"

#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkRules.h"
#include "world/structures/LootKind.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/SurfaceSites.h"
#include "world/themed/LatteIslands.h"

#include <algorithm>
#include <cstdlib>

namespace tevak2 {

namespace {

using K = LootKind;

// Rounds towards minus infinity, where C++ division rounds towards zero. Without the correction
// blocks -15..-1 would share cell 0 with blocks 0..15: -1 / 16 is 0 with remainder -1, so the
// result becomes -1, while -16 / 16 has no remainder and stays -1. The divisor must not be zero.
int lootFloorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Ties the hash to the world seed. The salt keeps families apart on the same cell, so it must
// equal the one used where the structure is stamped, or the recomputed chests will not line up
// with the placed ones.
uint32_t lootCell(const WorldGen& gen, int cx, int cz, uint32_t salt)
{
    return Structures::cellHash(gen.seed(), cx, cz, salt);
}

// Runs an emitter into a scratch chunk around p and reports whether it put a chest at p.
template <class Emit>
bool lootProbeChest(const glm::ivec3& p, Emit emit)
{
    // Rejects heights outside 1..255 before the scratch chunk is built and indexed.
    if (p.y < 1 || p.y > 255)
        return false;
    // Picks the chunk that holds p, so the local coordinates below fall in 0..15: x = -5 gives
    // chunk -1, base -16 and local x 11.
    const ChunkPos cp{lootFloorDiv(p.x, 16), lootFloorDiv(p.z, 16)};
    Chunk scratch(cp);
    const StampWriter w{scratch, cp.x * 16, cp.z * 16};
    emit(w);
    return scratch.getBlock(p.x - cp.x * 16, p.y, p.z - cp.z * 16) == BlockId::Chest;
}

// A square test, not a circle. The second component of at is a z coordinate. Callers use it to
// avoid running a whole emitter for positions far from the landmark.
bool lootNear(const glm::ivec3& p, glm::ivec2 at, int reach)
{
    return std::abs(p.x - at.x) <= reach && std::abs(p.z - at.y) <= reach;
}

// Looks at the 3 by 3 block of city cells around p, then at the sixteen tower spots of each city
// found. A tower counts only if its own centre lies in the city region.
bool lootJadeCity(const WorldGen& gen, const glm::ivec3& p)
{
    static constexpr int kTowerOffsets[4] = {-33, -11, 11, 33};
    const int pcx = lootFloorDiv(p.x, 384), pcz = lootFloorDiv(p.z, 384);
    for (int cz = pcz - 1; cz <= pcz + 1; ++cz)
        for (int cx = pcx - 1; cx <= pcx + 1; ++cx) {
            int ccx = 0, ccz = 0;
            if (!gen.jadeCityCenter(cx, cz, ccx, ccz))
                continue;
            const int y0 = gen.terrainHeightAt(ccx, ccz);
            for (int oz : kTowerOffsets)
                for (int ox : kTowerOffsets) {
                    const int tx = ccx + ox, tz = ccz + oz;
                    // The cheap column test comes first, so the region lookup and the storey
                    // hashes run only for a tower whose chest column is p's.
                    if (p.x != tx + 4 || p.z != tz - 3 || !gen.jadeCityRegionAt(tx, tz))
                        continue;
                    // Two hash bits give 4 to 7 storeys, five blocks apart. Each storey draws its
                    // own 42 in 100 chance from a shifted cell, so storeys of one tower differ.
                    // With y0 = 70, storey 2 has its chest at 70 + 1 + 10 = 81.
                    const int storeys = 4 + static_cast<int>(lootCell(gen, tx, tz, 0x070A3C17u) & 3u);
                    for (int s = 0; s < storeys; ++s)
                        if (p.y == y0 + 1 + 5 * s && lootCell(gen, tx + 19 * s, tz - 23 * s, 0x000C4E57u) % 100u < 42u)
                            return true;
                }
        }
    return false;
}

bool lootFirehouse(const WorldGen& gen, const glm::ivec3& p)
{
    glm::ivec3 f;
    if (!Structures::nearestFirehouse(gen, p.x, p.z, f))
        return false;
    // The height is read from the terrain at the firehouse's own position, not at the chest
    // column, so a slope under the building does not move the chest.
    return p.x == f.x + 5 && p.z == f.z + 2 && p.y == gen.terrainHeightAt(f.x, f.z) + 1;
}

// Must agree with the rooms emitDungeon builds, whose two chests stand at these offsets one block
// above the room floor.
bool lootDungeon(const WorldGen& gen, const glm::ivec3& p)
{
    const int pcx = lootFloorDiv(p.x, 28), pcz = lootFloorDiv(p.z, 28);
    for (int cz = pcz - 1; cz <= pcz + 1; ++cz)
        for (int cx = pcx - 1; cx <= pcx + 1; ++cx) {
            const uint32_t f = lootCell(gen, cx, cz, 0x00D0760Eu);
            if (f % 100u >= 30u)
                continue;
            // Places the centre 6..17 blocks into the 28-block cell. Z takes bits from 8 upwards
            // so that it does not simply repeat X.
            const int X = cx * 28 + 6 + static_cast<int>(f % 12u);
            const int Z = cz * 28 + 6 + static_cast<int>((f >> 8) % 12u);
            // Ground above 62 counts as 62, and the floor never goes below 5. Terrain 70 with
            // depth bits 9 gives 62 - 16 - 9 = 37, so chests at 38; terrain 20 gives -5, which is
            // raised to 5.
            const int Y = std::max(std::min(gen.terrainHeightAt(X, Z), 62) - 16 - static_cast<int>((f >> 16) & 15u), 5);
            if ((p == glm::ivec3(X - 3, Y + 1, Z - 2)) || (p == glm::ivec3(X + 3, Y + 1, Z + 2)))
                return true;
        }
    return false;
}

// One chest per cell at (cell·size + ax + f mod am, y, cell·size + az + (f >> shift) mod am).
struct LootGridFamily {
    int size;
    uint32_t salt;
    // Compared with the hash modulo 100: 58 means that remainders 0..57 have a chest.
    uint32_t percent;
    int offX;
    int offZ;
    // Both axes use the same span, so the chest lies offX .. offX + span - 1 into the cell, and
    // likewise for z.
    uint32_t span;
    // Drops low hash bits before the z remainder, which keeps z from following x.
    int shiftZ;
    LootKind kind;
};

// Shared search for families with a single chest per cell. The numbers in g and the height
// arguments are the family's placement rule, so they have to change together with its generator.
bool lootGridChest(const WorldGen& gen, const glm::ivec3& p, const LootGridFamily& g, int baseY, int ySpan, int yShift)
{
    const int pcx = lootFloorDiv(p.x, g.size), pcz = lootFloorDiv(p.z, g.size);
    for (int cz = pcz - 1; cz <= pcz + 1; ++cz)
        for (int cx = pcx - 1; cx <= pcx + 1; ++cx) {
            const uint32_t f = lootCell(gen, cx, cz, g.salt);
            if (f % 100u >= g.percent)
                continue;
            const int x = cx * g.size + g.offX + static_cast<int>(f % g.span);
            const int z = cz * g.size + g.offZ + static_cast<int>((f >> g.shiftZ) % g.span);
            // A span of 0 means a fixed height and also avoids a remainder by zero. Base 45, span
            // 7 and shift 21 give heights 45..51.
            const int y = ySpan > 0 ? baseY + static_cast<int>((f >> yShift) % static_cast<uint32_t>(ySpan)) : baseY;
            if (p == glm::ivec3(x, y, z))
                return true;
        }
    return false;
}

// Mirrors emitSewerPipe: the chests lie 18 blocks either way along the pipe, two to opposite
// sides, and two below its axis. That axis is at 47..53, hence the 45 here.
bool lootSewerPipe(const WorldGen& gen, const glm::ivec3& p)
{
    const int pcx = lootFloorDiv(p.x, 224), pcz = lootFloorDiv(p.z, 224);
    for (int cz = pcz - 1; cz <= pcz + 1; ++cz)
        for (int cx = pcx - 1; cx <= pcx + 1; ++cx) {
            const uint32_t f = lootCell(gen, cx, cz, 0x05EAE2D6u);
            if (f % 100u >= 44u)
                continue;
            const int x = cx * 224 + 48 + static_cast<int>(f & 127u);
            const int z = cz * 224 + 48 + static_cast<int>((f >> 9) & 127u);
            const int y = 45 + static_cast<int>((f >> 18) % 7u);
            // Bit 29 set means the pipe runs along z; emitSewerPipe tests the same bit the other
            // way round, for x.
            const bool alongZ = (f >> 29) & 1u;
            const glm::ivec3 a = alongZ ? glm::ivec3(x - 2, y, z - 18) : glm::ivec3(x - 18, y, z - 2);
            const glm::ivec3 b = alongZ ? glm::ivec3(x + 2, y, z + 18) : glm::ivec3(x + 18, y, z + 2);
            if (p == a || p == b)
                return true;
        }
    return false;
}

// Both chests share one x and one height and stand 22 blocks apart in z, so the height test can
// end the search before any hashing.
bool lootGarbageCompactor(const WorldGen& gen, const glm::ivec3& p)
{
    if (p.y != 66)
        return false;
    const int pcx = lootFloorDiv(p.x, 512), pcz = lootFloorDiv(p.z, 512);
    for (int cz = pcz - 1; cz <= pcz + 1; ++cz)
        for (int cx = pcx - 1; cx <= pcx + 1; ++cx) {
            const uint32_t f = lootCell(gen, cx, cz, 0x0C04FAC7u);
            if (f % 100u >= 54u)
                continue;
            const int x = cx * 512 + 83 + static_cast<int>(f % 368u);
            const int zOff = static_cast<int>((f >> 11) % 368u);
            if (p.x == x && (p.z == cz * 512 + 61 + zOff || p.z == cz * 512 + 83 + zOff))
                return true;
        }
    return false;
}

bool lootCloudRuin(const WorldGen& gen, const glm::ivec3& p)
{
    const int pcx = lootFloorDiv(p.x, 112), pcz = lootFloorDiv(p.z, 112);
    for (int cz = pcz - 1; cz <= pcz + 1; ++cz)
        for (int cx = pcx - 1; cx <= pcx + 1; ++cx) {
            const uint32_t f = lootCell(gen, cx, cz, 0xC10D5CA7u);
            if (f % 9u != 0u)
                continue;
            const int x = cx * 112 + 18 + static_cast<int>((f >> 4) % 76u);
            const int z = cz * 112 + 18 + static_cast<int>((f >> 13) % 76u);
            // The position is compared before the ground is looked up, so the surface height is
            // read only for a cell whose chest would be exactly at p.
            if (p != glm::ivec3(x + 2, 112 + static_cast<int>((f >> 22) % 25u), z))
                continue;
            // emitCloudRuin skips ruins over ground at 61 or lower; without the same test a chest
            // there would be credited to a ruin that was not built.
            if (gen.surfaceHeight(x, z) > 61)
                return true;
        }
    return false;
}

bool lootCornPalace(const WorldGen& gen, const glm::ivec3& p)
{
    const int pcx = lootFloorDiv(p.x, Structures::kCornPalaceCell), pcz = lootFloorDiv(p.z, Structures::kCornPalaceCell);
    for (int cz = pcz - 1; cz <= pcz + 1; ++cz)
        for (int cx = pcx - 1; cx <= pcx + 1; ++cx) {
            int x = 0, z = 0, y = 0, turn = 0;
            if (!Structures::cornPalaceInfo(gen, cx, cz, x, z, y, turn))
                continue;
            // Turns the same local offset (0, 14) that emitCornPalace uses for its chest, so the
            // two must be edited together.
            const glm::ivec2 o = Structures::rotateOffset({0, 14}, turn);
            if (p == glm::ivec3(x + o.x, y + 1, z + o.y))
                return true;
        }
    return false;
}

// Tries the families one by one and returns the first match, so the order decides if two could
// claim the same position.
LootKind lootScatlingFamilies(const WorldGen& gen, const glm::ivec3& p)
{
    if (lootCornPalace(gen, p))
        return K::CornPalaceChest;
    if (lootSewerPipe(gen, p))
        return K::SewerPipeChest;
    // The height test skips the nine-cell scan for positions off y 64, the fixed height of this
    // family.
    if (p.y == 64 && lootGridChest(gen, p, {320, 0x005E771Eu, 58, 56, 57, 192, 10, K::ScatlingSettlementChest}, 64, 0, 0))
        return K::ScatlingSettlementChest;
    if (lootGridChest(gen, p, {640, 0x05E971C7u, 66, 112, 122, 416, 11, K::SepticVaultChest}, 45, 7, 21))
        return K::SepticVaultChest;
    if (p.y == 64 && lootGridChest(gen, p, {384, 0x09A77A11u, 72, 61, 60, 272, 10, K::PumpStationChest}, 64, 0, 0))
        return K::PumpStationChest;
    if (lootGarbageCompactor(gen, p))
        return K::GarbageCompactorChest;
    if (lootGridChest(gen, p, {352, 0x0B0220A5u, 64, 80, 61, 236, 9, K::DungwormBurrowChest}, 23, 9, 19))
        return K::DungwormBurrowChest;
    glm::ivec3 cup{0}, purifier{0};
    // The landmark's chest cells are not listed here; the emitter itself is replayed into a
    // scratch chunk. The tests run left to right, so that work happens only within 96 blocks of
    // the location.
    if (Structures::worldCupStadiumLocation(gen, cup) && lootNear(p, {cup.x, cup.z}, 96) &&
        lootProbeChest(p, [&](const StampWriter& w) { Structures::emitWorldCupStadium(gen, w); }))
        return K::WorldCupStadiumChest;
    if (Structures::grandPurifierLocation(gen, purifier) && lootNear(p, {purifier.x, purifier.z}, 96) &&
        lootProbeChest(p, [&](const StampWriter& w) { Structures::emitGrandPurifier(gen, w); }))
        return K::GrandPurifierChest;
    if (lootCloudRuin(gen, p))
        return K::CloudRuinChest;
    return K::None;
}

// There is no chance test: each 1536-block cell yields a candidate. The twelve offsets give chest
// columns that share one height.
bool strongholdChestAt(const WorldGen& gen, const glm::ivec3& p)
{
    static constexpr glm::ivec2 kChestOffsets[12] = {{-44, -24}, {-44, 40}, {16, -44}, {28, -44}, {16, 44}, {28, 44},
                                                     {-64, -58}, {-64, 58}, {64, -58}, {64, 58}, {36, 0}, {60, 0}};
    if (gen.mode() != GenMode::Poop)
        return false;
    const int pcx = lootFloorDiv(p.x, 1536), pcz = lootFloorDiv(p.z, 1536);
    for (int cz = pcz - 1; cz <= pcz + 1; ++cz)
        for (int cx = pcx - 1; cx <= pcx + 1; ++cx) {
            const uint32_t f = lootCell(gen, cx, cz, 0x57A0A170u);
            const int X = cx * 1536 + 192 + static_cast<int>(f % 1152u);
            const int Z = cz * 1536 + 192 + static_cast<int>((f >> 9) % 1152u);
            bool offsetHit = false;
            // The && binds tighter than |=, so the whole column test is merged into offsetHit.
            for (const glm::ivec2& o : kChestOffsets)
                offsetHit |= p.x == X + o.x && p.z == Z + o.y;
            if (!offsetHit)
                continue;
            // Capped and floored like the dungeon depth: terrain 80 with a draw of 5 gives 62 - 5
            // - 30 = 27, so the chest is at 28, and y0 is never below 16.
            const int y0 = std::max(std::min(gen.terrainHeightAt(X, Z), 62) - static_cast<int>((f >> 20) % 12u) - 30, 16);
            if (p.y == y0 + 1)
                return true;
        }
    return false;
}

struct LootSiteChest {
    SurfaceStructureKind site;
    // Relative to the site's centre; the y component is the z offset.
    glm::ivec2 offset;
    LootKind kind;
};

// A site kind without a row here yields no loot kind. A kind may have several rows, since the
// search goes on after a row that does not match.
constexpr LootSiteChest kLootSiteChests[] = {
    {SurfaceStructureKind::BunPalace, {3, 2}, K::BunPalaceChest},
    {SurfaceStructureKind::FryDepot, {-3, 2}, K::FryDepotChest},
    {SurfaceStructureKind::MapleMug, {4, 2}, K::MapleMugChest},
    {SurfaceStructureKind::FarmersMarket, {3, 0}, K::FarmersMarketChest},
    {SurfaceStructureKind::BiscuitBarn, {4, 2}, K::BiscuitBarnChest},
    {SurfaceStructureKind::DataCenter, {-6, 4}, K::DataCenterChest},
    {SurfaceStructureKind::EVCODealership, {-7, 2}, K::BusStationChest},
    {SurfaceStructureKind::SteelMill, {4, -2}, K::SteelMillChest},
};

LootKind lootSurfaceSite(const WorldGen& gen, const glm::ivec3& p)
{
    // The table's offsets reach 7 blocks at most, well within the 32-block margin asked for around
    // p.
    for (const SurfaceStructureSite& s : Structures::surfaceSitesNear(gen, p.x - 32, p.x + 32, p.z - 32, p.z + 32))
        for (const LootSiteChest& c : kLootSiteChests) {
            if (c.site != s.kind)
                continue;
            const glm::ivec2 a = s.center;
            if (p.x == a.x + c.offset.x && p.z == a.y + c.offset.y && p.y == gen.terrainHeightAt(a.x, a.y) + 1)
                return c.kind;
        }
    return K::None;
}

// Dispatches on the world mode. Cirrus, Inferno, RevavAri and Jade return from their own branches
// and never reach the dungeon test. The other modes fall through from specific to general checks,
// and the first match wins.
LootKind lootKindOf(const WorldGen& gen, const glm::ivec3& p)
{
    const GenMode mode = gen.mode();
    if (mode == GenMode::Cirrus)
        return latte::roomChestAt(gen.seed(), p) ? K::LatteRoomChest : K::None;
    // Comes before the mode branches below, so a lair chest takes precedence over their families.
    if (gen.revavAriLairChest(p))
        return K::BobLairChest;
    if (mode == GenMode::Inferno) {
        glm::ivec3 c;
        // Limits the match to 32 blocks in x and 48 in z of the fortress centre before the three
        // chest cells are compared.
        if (!Structures::zodazedFortressAt(gen, p.x, p.z, c) || std::abs(p.x - c.x) > 32 || std::abs(p.z - c.z) > 48)
            return K::None;
        const bool hit = p == glm::ivec3(c.x - 7, c.y + 1, c.z + 7) || p == glm::ivec3(c.x + 24, c.y + 1, c.z - 24)
                      || p == glm::ivec3(c.x - 24, c.y + 1, c.z + 24);
        return hit ? K::ZodazedFortress : K::None;
    }
    if (mode == GenMode::RevavAri)
        return lootFirehouse(gen, p) ? K::FirehouseChest : K::None;
    if (mode == GenMode::Jade) {
        if (lootJadeCity(gen, p))
            return K::JadeCityChest;
        return lootFirehouse(gen, p) ? K::FirehouseChest : K::None;
    }
    // Does not return when the stadium misses, so dungeon chests are still found in this mode.
    if (mode == GenMode::Weed) {
        int sx = 0, sz = 0, floor = 0;
        if (Structures::bisonStadiumInfo(gen, sx, sz, floor) && lootNear(p, glm::ivec2(sx, sz), 96)
            && lootProbeChest(p, [&](const StampWriter& w) { Structures::emitBisonStadium(gen, w); }))
            return K::BisonStadiumChest;
    }
    // Runs ahead of the Scatling families and the stronghold, so a position claimed by both is
    // reported as a dungeon chest.
    if (lootDungeon(gen, p))
        return K::DungeonChest;
    if (mode == GenMode::Poop) {
        const LootKind k = lootScatlingFamilies(gen, p);
        if (k != K::None)
            return k;
    }
    if (strongholdChestAt(gen, p))
        return K::StrongholdChest;
    if (mode == GenMode::Overworld) {
        glm::ivec3 v;
        if (Structures::boymoderVillageNear(gen, p.x, p.z, 19, v) && p == glm::ivec3(v.x, v.y + 2, v.z))
            return K::BoymoderShrineChest;
        return lootSurfaceSite(gen, p);
    }
    return K::None;
}

} // namespace

// Gives callers outside this file access to the search. The result is computed anew from the
// generator and the cell, and is LootKind::None when no family claims the cell.
LootKind Structures::lootKindAt(const WorldGen& gen, const glm::ivec3& cell)
{
    return lootKindOf(gen, cell);
}

} // namespace tevak2
