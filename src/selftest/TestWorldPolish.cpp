/*
 * Generates pieces of world from fixed seeds and checks that a player could use them: school rooms
 * behind doors, a stairway up from an Ohio gate, a waterfall and cave passages. testWorldPolish
 * fills the block and item registries first, then runs the school check on its own Zodazed
 * generator and shares one Overworld generator among the other three. The school, gate and
 * waterfall are searched for before the chunks around them are generated and read back. Chunk
 * indices there come from polishFloorDiv, because the places found may have negative coordinates.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "collision/Physics.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/themed/SchoolDoor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

// Rounds toward minus infinity, where plain division rounds toward zero. Block -1 over 16 gives
// quotient 0 and remainder -1; the signs differ, so the result is -1, the chunk that holds it. b
// must not be zero.
int polishFloorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Whether a walker's body swept between two column centres meets a box of the
// blocks at y 63 and 64 of either column.
bool polishStepBlocked(const World& school, int ax, int az, int bx, int bz)
{
    // The swept area reaches 0.3 past both column centres, so a step from x 10 to x 11 covers 10.2
    // to 11.8. A step along z covers 0.2 to 0.8 of the column's width, so a thin panel flush with
    // its side does not block.
    const float loX = std::min(ax, bx) + 0.5f - 0.3f, hiX = std::max(ax, bx) + 0.5f + 0.3f;
    const float loZ = std::min(az, bz) + 0.5f - 0.3f, hiZ = std::max(az, bz) + 0.5f + 0.3f;
    for (const glm::ivec2 col : {glm::ivec2(bx, bz), glm::ivec2(ax, az)})
        for (int y = 63; y <= 64; ++y) {
            AABB boxes[Physics::kMaxBlockBoxes];
            const int n = Physics::blockCollisionBoxes(school.getBlock(col.x, y, col.y),
                                                       school.getBlockState(col.x, y, col.y),
                                                       glm::ivec3(col.x, y, col.y), boxes);
            for (int i = 0; i < n; ++i) {
                const AABB& b = boxes[i];
                // The body stands with its feet at 63.0 and its head at 64.8. The comparisons are
                // strict, so a box that merely touches it, such as one whose top is exactly 63.0,
                // does not block.
                if (b.max.x > loX && b.min.x < hiX && b.max.z > loZ && b.min.z < hiZ && b.max.y > 63.0f
                    && b.min.y < 64.8f)
                    return true;
            }
        }
    return false;
}

// How many of the eight room probes a walker reaches from the entrance.
int polishAccessibleRooms(const World& school, int sx, int sz)
{
    std::set<std::pair<int, int>> visited{{sx - 41, sz}};
    std::vector<std::pair<int, int>> open{{sx - 41, sz}};
    static constexpr int kPolishSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
        const auto [x, z] = open.back();
        open.pop_back();
        for (const auto& step : kPolishSteps) {
            const int nx = x + step[0], nz = z + step[1];
            if (nx < sx - 42 || nx > sx + 42 || nz < sz - 22 || nz > sz + 22 || visited.count({nx, nz}) != 0)
                continue;
            // A refused step leaves the cell unvisited, since a wall or shut door may block it
            // from this side while another neighbour still gives access.
            if (!school.isSolid(nx, 62, nz) || polishStepBlocked(school, x, z, nx, nz))
                continue;
            visited.insert({nx, nz});
            open.push_back({nx, nz});
        }
    }
    int rooms = 0;
    for (int dz : {-8, 8})
        for (int dx : {-32, -11, 10, 31})
            rooms += visited.count({sx + dx, sz + dz}) != 0;
    return rooms;
}

// Runs the same walk before and after opening the doors: 0 rooms reached when shut and 8 when open
// shows that the doors are what seals the rooms.
void polishSchoolDoors()
{
    const WorldGen zodazed(1337u, GenMode::Zodazed, SuperflatConfig{});
    int sx = 0, sz = 0;
    bool found = false;
    for (int z = -320; z <= 320 && !found; z += 16)
        for (int x = -320; x <= 320 && !found; x += 16)
            found = zodazed.zodazedSchoolCenterAt(x, z, sx, sz);
    CHECK(found);

    World school;
    for (int cz = polishFloorDiv(sz - 24, 16); cz <= polishFloorDiv(sz + 24, 16); ++cz)
        for (int cx = polishFloorDiv(sx - 80, 16); cx <= polishFloorDiv(sx + 44, 16); ++cx)
            zodazed.generateChunk(*school.getOrCreateChunk(ChunkPos{cx, cz}));
    std::vector<glm::ivec3> doors;
    for (int z = sz - 22; z <= sz + 22; ++z)
        for (int x = sx - 42; x <= sx + 42; ++x)
            if (school.getBlock(x, 63, z) == BlockId::ZodazedSchoolDoor)
                doors.push_back({x, 63, z});
    CHECK(doors.size() == 12);
    for (const glm::ivec3& d : doors) {
        CHECK(school.getBlock(d.x, 64, d.z) == BlockId::ZodazedSchoolDoor);
        // The two halves must agree in everything but the upper bit, so state s below requires s |
        // kUpper above.
        CHECK(school.getBlockState(d.x, 64, d.z) == (school.getBlockState(d.x, 63, d.z) | SchoolDoor::kUpper));
    }
    const auto accessible = [&] { return polishAccessibleRooms(school, sx, sz); };
    CHECK(accessible() == 0);

    int notified = 0;
    bool allOpen = true, allSucceeded = true;
    const auto countOpen = [&](const glm::ivec3&, BlockId, uint8_t state) {
        ++notified;
        allOpen &= (state & SchoolDoor::kOpen) != 0;
    };
    // Aiming at the upper half must move the whole door: 12 doors of two cells each give the 24
    // notifications checked below.
    for (const glm::ivec3& d : doors)
        allSucceeded &= SchoolDoor::setOpen(school, {d.x, 64, d.z}, true, countOpen);
    CHECK(allSucceeded);
    CHECK(allOpen && notified == 24);
    CHECK(accessible() == 8);
    CHECK(!SchoolDoor::setOpen(school, {sx, 20, sz}, true, [](const glm::ivec3&, BlockId, uint8_t) {}));

    // Facings 0 to 3 are combined with kOpen for the second pose. Its box must differ from the
    // shut one, or opening would change nothing for a walker.
    for (uint8_t facing = 0; facing < 4; ++facing) {
        AABB shut[Physics::kMaxBlockBoxes], opened[Physics::kMaxBlockBoxes];
        const int shutCount = Physics::blockCollisionBoxes(BlockId::ZodazedSchoolDoor, facing, {0, 0, 0}, shut);
        const int openCount = Physics::blockCollisionBoxes(
            BlockId::ZodazedSchoolDoor, static_cast<uint8_t>(facing | SchoolDoor::kOpen), {0, 0, 0}, opened);
        CHECK(shutCount == 1);
        CHECK(openCount == 1);
        CHECK(shut[0].min != opened[0].min || shut[0].max != opened[0].max);
    }
}

void polishOhioGate(const WorldGen& gen)
{
    bool found = false;
    glm::ivec3 gate{0};
    // Grows square rings around the origin, testing just the cells whose larger distance equals r,
    // so inner rings come first and no cell is tried twice.
    for (int r = 0; r <= 60 && !found; ++r)
        for (int cz = -r; cz <= r && !found; ++cz)
            for (int cx = -r; cx <= r && !found; ++cx)
                if (std::max(std::abs(cx), std::abs(cz)) == r && gen.ohioPortalCenter(cx, cz, gate))
                    found = true;
    CHECK(found);
    if (!found)
        return;
    std::printf("  Ohio gate: %d,%d,%d\n", gate.x, gate.y, gate.z);
    CHECK(gen.biomeAt(gate.x, gate.z) == Biome::Ohio);
    CHECK(gen.terrainHeightAt(gate.x, gate.z) >= gate.y + 12);

    World cave;
    // The range takes in the columns read below, from the portal at x - 3 to the end of the
    // stairway at x + 56.
    for (int cz = polishFloorDiv(gate.z - 12, 16); cz <= polishFloorDiv(gate.z + 12, 16); ++cz)
        for (int cx = polishFloorDiv(gate.x - 12, 16); cx <= polishFloorDiv(gate.x + 58, 16); ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            gen.generateChunk(*chunk);
            cave.insertChunk(chunk);
        }
    for (int z = -1; z <= 1; ++z)
        for (int y = 1; y <= 4; ++y)
            CHECK(cave.getBlock(gate.x - 3, gate.y + y, gate.z + z) == BlockId::ZodazedPortal);
    for (int x = 0; x <= 56; ++x) {
        // The floor is level up to x 9, then climbs one block for every two: x 10 and 11 give 1, x
        // 12 gives 2 and x 56 gives 24. A stair stands on the odd column before each rise, so the
        // cell at floor + 1 is left out of the clearance checks and the two cells above it must be
        // open.
        const int floor = gate.y + std::max(0, polishFloorDiv(x - 8, 2));
        CHECK(cave.isSolid(gate.x + x, floor, gate.z));
        CHECK(!cave.isSolid(gate.x + x, floor + 2, gate.z));
        CHECK(!cave.isSolid(gate.x + x, floor + 3, gate.z));
        if (x % 2 == 1 && x >= 9 && x <= 55)
            CHECK(cave.getBlock(gate.x + x, floor + 1, gate.z) == BlockId::StoneStairs);
    }
}

void polishWaterfall(const WorldGen& gen)
{
    bool found = false;
    RiverCrossing fall;
    for (int r = 0; r <= 8 && !found; ++r)
        for (int cz = -r; cz <= r && !found; ++cz)
            for (int cx = -r; cx <= r && !found; ++cx)
                if (std::max(std::abs(cx), std::abs(cz)) == r && gen.nearestWaterfall(1024 * cx, 1024 * cz, 1600, fall))
                    found = true;
    CHECK(found);
    if (!found)
        return;
    const int wx = static_cast<int>(std::round(fall.x)), wz = static_cast<int>(std::round(fall.z));
    const RiverSample s = gen.riverSampleAt(wx, wz);
    std::printf("  waterfall: %d,%d drop=%d\n", wx, wz, s.fallTopY - s.waterY);
    CHECK(s.waterfall);
    CHECK(s.fallTopY - s.waterY >= 3);
    const ChunkPos cp{polishFloorDiv(wx, 16), polishFloorDiv(wz, 16)};
    Chunk chunk(cp);
    gen.generateChunk(chunk);
    // Both ends count, from waterY up to fallTopY. Subtracting the chunk's corner gives local
    // coordinates, so x -5 in chunk -1 becomes 11.
    for (int y = s.waterY; y <= s.fallTopY; ++y)
        CHECK(chunk.getBlock(wx - cp.x * 16, y, wz - cp.z * 16) == BlockId::Water);
    // Seeds are world cells; getBlock reads air outside 0..255 and in empty sections.
    for (const glm::ivec3& seed : chunk.takeFluidSeeds())
        CHECK(chunk.getBlock(seed.x & 15, seed.y, seed.z & 15) != BlockId::Water);
    int rivers = 0;
    for (int dz = -40; dz <= 40; ++dz)
        for (int dx = -40; dx <= 40; ++dx) {
            const RiverSample r = gen.riverSampleAt(wx + dx, wz + dz);
            if (r.feature == 0)
                continue;
            ++rivers;
            CHECK(gen.terrainHeightAt(wx + dx, wz + dz) == r.bedY);
        }
    // Without this minimum the bed check above could pass with hardly a river column sampled.
    CHECK(rivers > 30);
}

void polishCaveHeadroom(const WorldGen& gen)
{
    int walkable = 0, tall = 0;
    for (int cz = -126; cz <= -123; ++cz)
        for (int cx = -126; cx <= -123; ++cx) {
            Chunk chunk(ChunkPos{cx, cz});
            gen.generateChunk(chunk);
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    CHECK(chunk.getBlock(x, 0, z) == BlockId::Bedrock);
                    // The cap at 106 bounds the scan under high ground. Below 18 there is no room
                    // for it: h 17 would end at y 7, while the loop starts at 8.
                    const int h = std::min(gen.terrainHeightAt(cx * 16 + x, cz * 16 + z), 106);
                    if (h < 18)
                        continue;
                    for (int y = 8; y <= h - 10; ++y) {
                        if (!BlockRegistry::get(chunk.getBlock(x, y - 1, z)).solid
                            || chunk.getBlock(x, y, z) != BlockId::Air)
                            continue;
                        int run = 0;
                        // The highest start, h - 10, leaves four cells below h - 6, just enough
                        // for a tall passage. A run of 4 or more counts in both totals.
                        for (int k = y; k < h - 6 && chunk.getBlock(x, k, z) == BlockId::Air; ++k)
                            ++run;
                        walkable += run >= 2;
                        tall += run >= 4;
                    }
                }
        }
    std::printf("  cave floors with headroom: %d, tall passages: %d\n", walkable, tall);
    CHECK(walkable >= 32 && tall >= 16);
}

} // namespace

void testWorldPolish()
{
    std::printf("[selftest] school doors and room access, natural Ohio gates, waterfalls and cave headroom\n");
    BlockRegistry::init();
    ItemRegistry::init();
    polishSchoolDoors();
    WorldGen gen(1337u, GenMode::Overworld, SuperflatConfig{});
    polishOhioGate(gen);
    polishWaterfall(gen);
    polishCaveHeadroom(gen);
}

} // namespace tevak2
