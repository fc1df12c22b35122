/*
 * Computes landmark positions from the world seed and answers which one a column should be pointed
 * to. Most landmarks live on a grid: an Info method hashes the cell with its own salt, may reject
 * it by chance, mode or ground, and otherwise turns other parts of the hash into a position inside
 * the cell. The nearest methods floor-divide the column into a cell and call the matching Info
 * method on the cells around it, either taking the first hit or comparing distances. Nothing is
 * stored here, so the same world and arguments lead to the same steps, and changing a salt, shift
 * or span moves the landmarks.
 */
#include "world/structures/LandmarkRules.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tevak2 {

namespace {

// Floor division, so that cells keep equal width across zero: with cell 28, column -1 lies in cell
// -1 and -29 in cell -2. Plain division would put both sides of zero into cell 0.
int landmarkFloorDiv(int v, int cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }

// Tests a 3 by 3 grid of columns r apart, the centre included; a single biome outside the list
// rejects the place. Biomes between the samples are not looked at.
bool landmarkBiomes(const WorldGen& gen, int x, int z, int r, std::initializer_list<Biome> allowed)
{
    for (int ox : {-r, 0, r})
        for (int oz : {-r, 0, r})
            if (std::find(allowed.begin(), allowed.end(), gen.biomeAt(x + ox, z + oz)) == allowed.end())
                return false;
    return true;
}

int64_t landmarkDistance2(int ax, int az, int x, int z)
{
    // Widened before subtracting and squaring: 100000 blocks squared is 10000000000, too large for
    // 32 bits. Height plays no part in the distance.
    const int64_t dx = static_cast<int64_t>(ax) - x;
    const int64_t dz = static_cast<int64_t>(az) - z;
    return dx * dx + dz * dz;
}

// Rings 0..last of cells around the column's cell, dz ascending outer, dx
// inner; visit(x, z) true ends the search, and so does ringDone(i) true.
template <class Visit, class RingDone>
void landmarkRings(int cx, int cz, int last, Visit&& visit, RingDone&& ringDone)
{
    for (int i = 0; i <= last; ++i) {
        // Walks the full square but visits just its border: ring 0 is one cell, ring 1 the eight
        // around it, so no cell is visited twice. The fixed order also decides which cell is met
        // first within a ring.
        for (int dz = -i; dz <= i; ++dz)
            for (int dx = -i; dx <= i; ++dx)
                if (std::max(std::abs(dx), std::abs(dz)) == i && visit(cx + dx, cz + dz))
                    return;
        if (ringDone(i))
            return;
    }
}

// First-hit ring search: the first cell with a landmark answers.
template <class Info>
bool landmarkFirstHit(int cx, int cz, int last, glm::ivec3& out, Info&& info)
{
    bool found = false;
    landmarkRings(
        cx, cz, last,
        [&](int x, int z) {
            // Ring order alone picks the winner, no distance is measured. out is written on a hit
            // and keeps its old value when no ring has one.
            glm::ivec3 at;
            if (!info(x, z, at))
                return false;
            out = at;
            found = true;
            return true;
        },
        [](int) { return false; });
    return found;
}

// Nearest over rings 0..last; stop(ring, best) may end the search after a ring.
template <class Info, class Stop>
bool landmarkNearest(int x, int z, int cx, int cz, int last, glm::ivec3& out, Info&& info, Stop&& stop)
{
    bool found = false;
    int64_t best = 0;
    landmarkRings(
        cx, cz, last,
        [&](int gx, int gz) {
            glm::ivec3 at;
            if (!info(gx, gz, at))
                return false;
            // Returning false keeps the search going after a hit, so the whole ring is compared.
            // The strict comparison leaves the earlier cell in place on a tie.
            const int64_t d = landmarkDistance2(at.x, at.z, x, z);
            if (!found || d < best) {
                best = d;
                out = at;
                found = true;
            }
            return false;
        },
        [&](int ring) { return found && stop(ring, best); });
    return found;
}

// How one kind of site is spread: cell size, hash salt, chance in percent, and an offset of margin
// to margin + span - 1 on both axes. zShift picks the hash bits for z, so that z does not simply
// repeat x.
struct ScatlingSiteRule {
    int cell;
    uint32_t salt;
    uint32_t chance; // exists when H % 100 < chance
    int margin;
    int span;
    int zShift;
};

// Indexed by ScatlingSiteKind, so the rows must keep the enum's order. In each row cell equals
// margin + span + margin, as in 64 + 192 + 64 = 320, which keeps the anchor at least margin away
// from the cell's edges.
constexpr ScatlingSiteRule kScatlingSiteRules[] = {
    {320, 0x5E771Eu, 58, 64, 192, 10},   // settlement
    {640, 0x5E971C7u, 66, 112, 416, 11}, // septic vault
    {384, 0x9A77A11u, 72, 56, 272, 10},  // pump station
    {512, 0xC04FAC7u, 54, 72, 368, 11},  // garbage compactor
    {352, 0xB0220A5u, 64, 58, 236, 9},   // dungworm burrow
};

// Search radius in cells, in the same order as the rules above; the settlement's 5 rings cover 11
// by 11 cells of 320 blocks.
constexpr int kScatlingSiteRings[] = {5, 3, 5, 4, 5};

} // namespace

bool Structures::dungeonInfo(const WorldGen& gen, int cellX, int cellZ, glm::ivec3& at)
{
    const uint32_t h = cellHash(gen.seed(), cellX, cellZ, 0xD0760Eu);
    if (h % 100u >= 30u)
        return false;
    const int x = cellX * kDungeonCell + 6 + static_cast<int>(h % 12u);
    const int z = cellZ * kDungeonCell + 6 + static_cast<int>((h >> 8) % 12u);
    const int t = gen.terrainHeightAt(x, z);
    // The depth counts from the ground or from 62, whichever is lower. Ground 70 with hash bits 4
    // gives 62 - 4 - 16 + 1 = 43; low ground is held at 6 by the inner floor of 5.
    at = {x, std::max(std::min(t, 62) - static_cast<int>((h >> 16) & 15u) - 16, 5) + 1, z};
    return true;
}

bool Structures::firehouseInfo(const WorldGen& gen, int cellX, int cellZ, int& x, int& z)
{
    const GenMode mode = gen.mode();
    if (mode != GenMode::Jade && mode != GenMode::RevavAri)
        return false;
    const uint32_t h = cellHash(gen.seed(), cellX, cellZ, 0xF12E405Eu);
    // Twelve cells in a hundred pass in the Jade world, seven in Revav Ari. This comes before the
    // biome samples, so most cells are rejected by the hash alone.
    if (h % 100u >= (mode == GenMode::Jade ? 12u : 7u))
        return false;
    const int fx = cellX * kFirehouseCell + 24 + static_cast<int>(h % 208u);
    const int fz = cellZ * kFirehouseCell + 24 + static_cast<int>((h >> 9) % 208u);
    // A Jade house must also keep clear of the city area; its samples, 10 and 8 blocks out, lie
    // beyond the walls at 6 and 4. x and z are written only after all tests pass.
    if (mode == GenMode::Jade) {
        for (int ox : {-10, 0, 10})
            for (int oz : {-8, 0, 8})
                if (gen.jadeCityRegionAt(fx + ox, fz + oz))
                    return false;
        if (!landmarkBiomes(gen, fx, fz, 10, {Biome::SakuraForest, Biome::LavenderGravelDunes, Biome::NylonHills}))
            return false;
    } else if (!landmarkBiomes(gen, fx, fz, 10, {Biome::RevavAriForest, Biome::RevavAriWastes})) {
        return false;
    }
    x = fx;
    z = fz;
    return true;
}

// Has no mode test of its own, so callers check for the Inferno first. Offsets of 80 to 479 in a
// 560 cell leave 80 blocks to either edge, more than the castle's reach of 42.
glm::ivec3 Structures::jadeCastleInfo(const WorldGen& gen, int cellX, int cellZ)
{
    const uint32_t h = cellHash(gen.seed(), cellX, cellZ, 0x4A4ADEu);
    return {cellX * kJadeCastleCell + 80 + static_cast<int>(h % 400u), 48,
            cellZ * kJadeCastleCell + 80 + static_cast<int>((h >> 10) % 400u)};
}

bool Structures::zodazedFortressInfo(const WorldGen& gen, int cellX, int cellZ, glm::ivec3& at)
{
    if (gen.mode() != GenMode::Inferno)
        return false;
    const uint32_t h = cellHash(gen.seed(), cellX, cellZ, 0xF047AE55u);
    if (h % 100u >= 70u)
        return false;
    const int x = cellX * kZodazedFortressCell + 88 + static_cast<int>((h >> 7) % 208u);
    const int z = cellZ * kZodazedFortressCell + 88 + static_cast<int>((h >> 18) % 208u);
    const int kx = landmarkFloorDiv(x, kJadeCastleCell);
    const int kz = landmarkFloorDiv(z, kJadeCastleCell);
    // A castle within 111 blocks on both axes rejects the fortress: 111 east and 50 south is too
    // close, 112 east is far enough. As a castle cell is wider than 111, the cell and its eight
    // neighbours hold all castles that could matter.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const glm::ivec3 castle = jadeCastleInfo(gen, kx + dx, kz + dz);
            if (std::abs(castle.x - x) <= 111 && std::abs(castle.z - z) <= 111)
                return false;
        }
    const InfernoTerrain t = gen.infernoTerrainAt(x, z);
    // Stands 4 above the floor or 12 above the lava, whichever is higher: floor 30 and lava 31
    // give 43. The lava decides once the floor is less than 8 above it.
    at = {x, std::max(t.floorY + 4, t.lavaY + 12), z};
    return true;
}

bool Structures::jadeCityInfo(const WorldGen& gen, int cellX, int cellZ, glm::ivec3& at)
{
    if (gen.mode() != GenMode::Jade)
        return false;
    int x = 0;
    int z = 0;
    if (!gen.jadeCityCenter(cellX, cellZ, x, z))
        return false;
    at = {x, gen.terrainHeightAt(x, z) + 1, z};
    return true;
}

// Three cells in ten have a palace. cornPalaceInfo hashes with the same salt, so this test and the
// position read one and the same value.
bool Structures::cornPalaceCellEnabled(const WorldGen& gen, int cellX, int cellZ)
{
    return gen.mode() == GenMode::Poop && cellHash(gen.seed(), cellX, cellZ, 0xC02AFA1Au) % 10u < 3u;
}

bool Structures::cornPalaceInfo(const WorldGen& gen, int cellX, int cellZ, int& x, int& z, int& y, int& turn)
{
    if (!cornPalaceCellEnabled(gen, cellX, cellZ))
        return false;
    const uint32_t h = cellHash(gen.seed(), cellX, cellZ, 0xC02AFA1Au);
    const int x0 = cellX * kCornPalaceCell + 72 + static_cast<int>(h % 240u);
    const int z0 = cellZ * kCornPalaceCell + 72 + static_cast<int>((h >> 10) % 240u);
    auto land = [&](int px, int pz) { return gen.surfaceHeight(px, pz) > 61; };
    // Searches outwards in square rings 8 blocks apart for ground above 61, starting at the hashed
    // column. The first fit wins, so the loop order fixes the result. With offsets starting at 72
    // and shifts of up to 128, a palace may stand up to 56 blocks outside its own cell.
    for (int d = 0; d <= 128; d += 8)
        for (int dz = -d; dz <= d; dz += 8)
            for (int dx = -d; dx <= d; dx += 8) {
                if (std::max(std::abs(dx), std::abs(dz)) != d)
                    continue;
                const int px = x0 + dx;
                const int pz = z0 + dz;
                const int sh = gen.surfaceHeight(px, pz);
                if (sh <= 61)
                    continue;
                bool ok = true;
                // Eight points 17 blocks out must be land as well; the centre is skipped because
                // its height was tested just above. Once one fails, ok saves the remaining height
                // lookups.
                for (int oz : {-17, 0, 17})
                    for (int ox : {-17, 0, 17})
                        if (ok && (ox != 0 || oz != 0))
                            ok = land(px + ox, pz + oz);
                if (!ok)
                    continue;
                x = px;
                z = pz;
                y = sh + 1;
                // Two bits above those used for the position give a turn of 0 to 3. The four
                // outputs are set only here, so a cell without a fitting place leaves them
                // untouched.
                turn = static_cast<int>((h >> 28) & 3u);
                return true;
            }
    return false;
}

bool Structures::strongholdInfo(const WorldGen& gen, int cellX, int cellZ, glm::ivec3& at)
{
    if (gen.mode() != GenMode::Poop)
        return false;
    const uint32_t h = cellHash(gen.seed(), cellX, cellZ, 0x57A0A170u);
    // No chance test: every Poop cell has a stronghold. The centre's offset is 192 to 1343, so
    // even with 48 added the anchor stays inside its 1536 cell.
    const int cx = cellX * kStrongholdCell + 192 + static_cast<int>(h % 1152u);
    const int cz = cellZ * kStrongholdCell + 192 + static_cast<int>((h >> 9) % 1152u);
    const int t = gen.terrainHeightAt(cx, cz);
    // Ground 70 with a hash part of 5 gives 62 - 5 - 30 + 1 = 28; over low ground the result is
    // held at 17. The height is read at the centre, not at the shifted anchor.
    at = {cx + 48, std::max(std::min(t, 62) - static_cast<int>((h >> 20) % 12u) - 30, 16) + 1, cz};
    return true;
}

int Structures::scatlingSiteCell(ScatlingSiteKind kind) { return kScatlingSiteRules[static_cast<int>(kind)].cell; }

bool Structures::scatlingSiteInfo(const WorldGen& gen, ScatlingSiteKind kind, int cellX, int cellZ, glm::ivec3& at)
{
    if (gen.mode() != GenMode::Poop)
        return false;
    const ScatlingSiteRule& r = kScatlingSiteRules[static_cast<int>(kind)];
    const uint32_t h = cellHash(gen.seed(), cellX, cellZ, r.salt);
    if (h % 100u >= r.chance)
        return false;
    // Settlements and pump stations keep 64. Vaults lie at 45 to 51, burrows at 26 to 34 and
    // compactors at 66; no terrain height is read, so this y is no promise about the ground there.
    int y = 64;
    switch (kind) {
    case ScatlingSiteKind::SepticVault: y = 45 + static_cast<int>((h >> 21) % 7u); break;
    case ScatlingSiteKind::GarbageCompactor: y = 66; break;
    case ScatlingSiteKind::DungwormBurrow: y = 26 + static_cast<int>((h >> 19) % 9u); break;
    default: break;
    }
    // A burrow with h = 1000 passes its chance as 0 < 64, gets x offset 58 + 1000 % 236 = 114 and,
    // from 1000 >> 9 = 1, z offset 59.
    at = {cellX * r.cell + r.margin + static_cast<int>(h % static_cast<uint32_t>(r.span)), y,
          cellZ * r.cell + r.margin + static_cast<int>((h >> r.zShift) % static_cast<uint32_t>(r.span))};
    return true;
}

bool Structures::nearestDungeon(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    // Forty rings of 28-block cells reach about 1120 blocks; the first cell with a dungeon
    // answers.
    return landmarkFirstHit(landmarkFloorDiv(x, kDungeonCell), landmarkFloorDiv(z, kDungeonCell), 40, out,
                            [&](int cx, int cz, glm::ivec3& at) { return dungeonInfo(gen, cx, cz, at); });
}

bool Structures::nearestFirehouse(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    // firehouseInfo would refuse each cell in other modes anyway; asking first saves a walk over
    // 97 by 97 cells.
    if (gen.mode() != GenMode::Jade && gen.mode() != GenMode::RevavAri)
        return false;
    return landmarkFirstHit(x >> 8, z >> 8, 48, out, [&](int cx, int cz, glm::ivec3& at) {
        int fx = 0;
        int fz = 0;
        if (!firehouseInfo(gen, cx, cz, fx, fz))
            return false;
        // firehouseInfo yields only a column, so the height is added here, one above the ground
        // that emitFirehouse uses as floor.
        at = {fx, gen.terrainHeightAt(fx, fz) + 1, fz};
        return true;
    });
}

bool Structures::nearestJadeCity(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    if (gen.mode() != GenMode::Jade)
        return false;
    return landmarkFirstHit(landmarkFloorDiv(x, kJadeCityCell), landmarkFloorDiv(z, kJadeCityCell), 64, out,
                            [&](int cx, int cz, glm::ivec3& at) { return jadeCityInfo(gen, cx, cz, at); });
}

bool Structures::nearestJadeCastle(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    if (gen.mode() != GenMode::Inferno)
        return false;
    // Each cell has a castle, so no search is needed: the answer is the one of the column's own
    // cell, neighbours are not compared.
    out = jadeCastleInfo(gen, landmarkFloorDiv(x, kJadeCastleCell), landmarkFloorDiv(z, kJadeCastleCell));
    return true;
}

bool Structures::nearestZodazedFortress(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    if (gen.mode() != GenMode::Inferno)
        return false;
    const int cx = landmarkFloorDiv(x, kZodazedFortressCell);
    const int cz = landmarkFloorDiv(z, kZodazedFortressCell);
    bool found = false;
    float best = 0.0f;
    // Compares all 81 cells up to 4 away without stopping early. found guards the first
    // comparison, as best starts at 0.
    for (int dz = -4; dz <= 4; ++dz)
        for (int dx = -4; dx <= 4; ++dx) {
            glm::ivec3 at;
            if (!zodazedFortressInfo(gen, cx + dx, cz + dz, at))
                continue;
            const float fx = static_cast<float>(at.x - x);
            const float fz = static_cast<float>(at.z - z);
            const float d = std::sqrt(fx * fx + fz * fz);
            if (!found || d < best) {
                best = d;
                out = at;
                found = true;
            }
        }
    return found;
}

bool Structures::zodazedFortressAt(const WorldGen& gen, int x, int z, glm::ivec3& cell)
{
    glm::ivec3 at;
    if (!zodazedFortressInfo(gen, landmarkFloorDiv(x, kZodazedFortressCell), landmarkFloorDiv(z, kZodazedFortressCell),
                             at))
        return false;
    // cell is filled as soon as this grid cell has a fortress, even if the answer is then false.
    // Looking at one cell is enough: offsets of 88 to 295 with a reach of 32 or 48 never leave the
    // 384 cell.
    cell = at;
    return std::abs(x - at.x) <= 32 && std::abs(z - at.z) <= 48;
}

bool Structures::nearestCornPalace(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    if (gen.mode() != GenMode::Poop)
        return false;
    return landmarkNearest(
        x, z, landmarkFloorDiv(x, kCornPalaceCell), landmarkFloorDiv(z, kCornPalaceCell), 12, out,
        [&](int cx, int cz, glm::ivec3& at) {
            int turn = 0;
            // cornPalaceInfo takes its outputs in the order x, z, y, hence at.z before at.y. The
            // turn is not needed here.
            return cornPalaceInfo(gen, cx, cz, at.x, at.z, at.y, turn);
        },
        [](int ring, int64_t best) {
            // 147456 is 384 squared, so rings 0 and 1 can never end the search. After ring 2 the
            // reach is 768 and the search ends if best is below 442368, a palace within about 665
            // blocks.
            const int64_t reach = static_cast<int64_t>(kCornPalaceCell) * ring;
            return best + 147456 < reach * reach;
        });
}

bool Structures::nearestStronghold(const WorldGen& gen, int x, int z, glm::ivec3& cell)
{
    if (gen.mode() != GenMode::Poop)
        return false;
    const int cx = landmarkFloorDiv(x, kStrongholdCell);
    const int cz = landmarkFloorDiv(z, kStrongholdCell);
    int64_t best = int64_t{1} << 62;
    bool found = false;
    // Scans 5 by 5 cells and measures to the portal room, not to the stronghold's centre, since
    // that is what strongholdInfo returns.
    for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx) {
            glm::ivec3 at;
            if (!strongholdInfo(gen, cx + dx, cz + dz, at))
                continue;
            const int64_t d = landmarkDistance2(at.x, at.z, x, z);
            if (d < best) {
                best = d;
                cell = at;
                found = true;
            }
        }
    return found;
}

bool Structures::nearestScatlingSite(const WorldGen& gen, ScatlingSiteKind kind, int x, int z, glm::ivec3& out)
{
    if (gen.mode() != GenMode::Poop)
        return false;
    const int size = scatlingSiteCell(kind);
    // The stop test is always false, so all rings of the kind are compared, 121 cells for a
    // settlement. A site beyond them is reported as not found.
    return landmarkNearest(
        x, z, landmarkFloorDiv(x, size), landmarkFloorDiv(z, size), kScatlingSiteRings[static_cast<int>(kind)], out,
        [&](int cx, int cz, glm::ivec3& at) { return scatlingSiteInfo(gen, kind, cx, cz, at); },
        [](int, int64_t) { return false; });
}

bool Structures::nearestScatlingSettlement(const WorldGen& gen, int x, int z, glm::ivec3& cell)
{
    return nearestScatlingSite(gen, ScatlingSiteKind::Settlement, x, z, cell);
}

bool Structures::nearestSepticVault(const WorldGen& gen, int x, int z, glm::ivec3& cell)
{
    return nearestScatlingSite(gen, ScatlingSiteKind::SepticVault, x, z, cell);
}

bool Structures::nearestPumpStation(const WorldGen& gen, int x, int z, glm::ivec3& cell)
{
    return nearestScatlingSite(gen, ScatlingSiteKind::PumpStation, x, z, cell);
}

bool Structures::nearestGarbageCompactor(const WorldGen& gen, int x, int z, glm::ivec3& cell)
{
    return nearestScatlingSite(gen, ScatlingSiteKind::GarbageCompactor, x, z, cell);
}

bool Structures::nearestDungwormBurrow(const WorldGen& gen, int x, int z, glm::ivec3& cell)
{
    return nearestScatlingSite(gen, ScatlingSiteKind::DungwormBurrow, x, z, cell);
}

// One site per Overworld, not one per cell; centre holds x and z, with z in its y component.
bool Structures::evcoDealershipSite(const WorldGen& gen, glm::ivec2& centre)
{
    if (gen.mode() != GenMode::Overworld)
        return false;
    centre = evcoUniqueSite(gen).anchor;
    return true;
}

// The column asked from is ignored, as there is just one site to answer with. Its height is one
// above the terrain at the anchor.
bool Structures::nearestEVCODealership(const WorldGen& gen, int, int, glm::ivec3& out)
{
    glm::ivec2 centre{0};
    if (!evcoDealershipSite(gen, centre))
        return false;
    out = {centre.x, gen.terrainHeightAt(centre.x, centre.y) + 1, centre.y};
    return true;
}

// Answers with the dealership's position, so the two queries agree wherever they are asked.
bool Structures::nearestBusStation(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestEVCODealership(gen, x, z, out);
}

} // namespace tevak2
