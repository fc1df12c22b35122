/*
 * Runs the world generator with fixed seeds and checks what comes out, through five tests covering
 * landforms, river water at rest, caves, and two biomes. The tests follow one pattern: scan the
 * generator's column queries on a coarse grid until a feature turns up, then build the chunks
 * around that spot and read their blocks. Flags and coordinates from the scan carry over into the
 * later checks, so the search has to come first. Most chunks are built alone, outside a World. The
 * water test is the exception: it loads nine chunks into a World and runs the fluid simulation
 * over them.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/WorldGen.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

// The chunk is not lit or put into a World, so a caller can read only this column of cells and
// needs another chunk for a neighbour across the border.
std::unique_ptr<Chunk> generated(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

// Block of a world cell in a chunk that holds its column; air above and below the world.
BlockId cellOf(const Chunk& c, int x, int y, int z)
{
    // The mask gives the local coordinate for negative positions too: x = -1 lies in chunk -1 >> 4
    // = -1 at local -1 & 15 = 15. The caller must pick the chunk with the same shift, as nothing
    // here checks that the column belongs to it.
    return c.getBlock(x & 15, y, z & 15);
}

// Compares id and state of all 65536 cells and stops at the first difference, so two chunks with
// equal blocks but, say, different water levels count as different.
bool sameCells(const Chunk& a, const Chunk& b)
{
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                if (a.getBlock(x, y, z) != b.getBlock(x, y, z) || a.getBlockState(x, y, z) != b.getBlockState(x, y, z))
                    return false;
    return true;
}

} // namespace

void testOverworldV22Features()
{
    selftest::describe("v22 overworld: volcanoes, faults, rifts, cliff springs");
    // The block tables are set up before the first chunk is generated, as in the other tests here.
    BlockRegistry::init();
    WorldGen gen(1337u, GenMode::Overworld, SuperflatConfig{});

    // Filled by the radius search and read again only at the end, for the determinism check. The
    // cone loop further down has its own v, which hides this one.
    WorldGen::Volcano v{};
    bool foundVolcano = false;
    // The radius doubles so that a near volcano ends the search early and the widest search runs
    // only when the smaller ones found nothing.
    for (int radius : {1024, 2048, 4096, 8192}) {
        if (gen.nearestVolcano(0, 0, radius, v)) {
            foundVolcano = true;
            break;
        }
    }
    CHECK(foundVolcano);

    // Looks through at most 13 x 13 = 169 volcano cells. Both loops test the size, so the
    // collection stops at six cones and limits how many chunk windows are generated below.
    std::vector<WorldGen::Volcano> cones;
    for (int cellZ = -6; cellZ <= 6 && cones.size() < 6; ++cellZ) {
        for (int cellX = -6; cellX <= 6 && cones.size() < 6; ++cellX) {
            WorldGen::Volcano cone{};
            if (gen.volcanoCell(cellX, cellZ, cone))
                cones.push_back(cone);
        }
    }
    CHECK(cones.size() >= 5);

    for (const WorldGen::Volcano& cone : cones) {
        const WorldGen::Volcano& v = cone;
        // The flank sample sits half a cone radius east of the centre, where a river or lake may
        // replace the volcanic biome. The rim sample is one block outside the crater radius. The
        // rim has to stand above the lava level and the centre below it, which together make the
        // crater a bowl that can hold the pool.
        Biome flank = gen.biomeAt(v.cx + static_cast<int>(v.coneR * 0.5f), v.cz);
        int rimH = gen.terrainHeightAt(v.cx + static_cast<int>(v.craterR) + 1, v.cz);
        CHECK(gen.biomeAt(v.cx, v.cz) == Biome::Volcanic);
        CHECK(flank == Biome::Volcanic || flank == Biome::River || flank == Biome::Lake);
        CHECK(gen.terrainAmpAt(v.cx, v.cz) < 0.5f);
        CHECK(rimH > v.lavaY);
        CHECK(gen.terrainHeightAt(v.cx, v.cz) < v.lavaY);

        // Holds the chunks that cover 24 blocks around the centre. The scan below reaches 20
        // blocks and looks one further for neighbours, so its reads at 21 still fall inside the
        // window.
        std::map<std::pair<int, int>, std::unique_ptr<Chunk>> window;
        for (int cz = (v.cz - 24) >> 4; cz <= (v.cz + 24) >> 4; ++cz)
            for (int cx = (v.cx - 24) >> 4; cx <= (v.cx + 24) >> 4; ++cx)
                window[{cx, cz}] = generated(gen, cx, cz);
        // A cell outside the window reads as solid; outside the world as air.
        auto isAir = [&](int x, int y, int z) {
            if (y < 0 || y > 255)
                return true;
            auto it = window.find({x >> 4, z >> 4});
            return it != window.end() && cellOf(*it->second, x, y, z) == BlockId::Air;
        };
        // Outside the window this gives air while isAir gives false. The scan stays inside, so the
        // two do not disagree there.
        auto blockAt = [&](int x, int y, int z) {
            auto it = window.find({x >> 4, z >> 4});
            return it == window.end() ? BlockId::Air : cellOf(*it->second, x, y, z);
        };
        int magma = 0, lava = 0, leaks = 0;
        for (int z = v.cz - 20; z <= v.cz + 20; ++z) {
            for (int x = v.cx - 20; x <= v.cx + 20; ++x) {
                // Starts 16 layers under the lava level and ends two above it, so lava that stands
                // too high is counted as well.
                for (int y = v.lavaY - 16; y <= v.lavaY + 2; ++y) {
                    BlockId id = blockAt(x, y, z);
                    if (id == BlockId::Magma)
                        ++magma;
                    if (id != BlockId::Lava)
                        continue;
                    ++lava;
                    // Each bool adds 0 or 1, so one lava cell can add up to five leaks: four sides
                    // and the cell below. The cell above is left out because the surface of an
                    // open pool has air over it.
                    leaks += isAir(x + 1, y, z) + isAir(x - 1, y, z) + isAir(x, y, z + 1) + isAir(x, y, z - 1)
                           + isAir(x, y - 1, z);
                }
            }
        }
        std::printf("[selftest] v22 volcano (%d,%d) coneR %.0f lava cells %d leaks %d\n", v.cx, v.cz,
                    static_cast<double>(v.coneR), lava, leaks);
        CHECK(lava > 150);
        CHECK(leaks == 0);
        CHECK(magma > 20);
        // Taking the seeds shows where generation asked for fluid updates. None may lie within the
        // crater radius plus two blocks, measured horizontally, so the pool has to be generated at
        // rest.
        for (auto& entry : window) {
            for (const glm::ivec3& p : entry.second->takeFluidSeeds())
                CHECK(std::hypot(float(p.x - v.cx), float(p.z - v.cz)) > v.craterR + 2.0f);
        }
    }

    // Samples about a million columns, 501 rows of 2001, and keeps those close to a strong fault
    // trace. Columns in a river valley are skipped so that the height differences measured are not
    // those of the valley.
    int scarps = 0, worstFaultStep = 0;
    for (int z = -3000; z <= 3000; z += 12) {
        for (int x = -3000; x <= 3000; x += 3) {
            WorldGen::FaultSample f = gen.faultAt(x, z);
            if (f.strength < 0.6f || std::fabs(f.distance) > 0.8f)
                continue;
            if (gen.riverSampleAt(x, z).valley > 0.0f)
                continue;
            // The distance is signed, so its change over two blocks along x and z points across
            // the fault toward the positive side. Changes of 2 and 0 give the unit vector (1, 0)
            // and offsets ox = 6, oz = 0. A length near zero has no usable direction and would
            // blow up in the division, hence the skip above it.
            float gx = gen.faultAt(x + 2, z).distance - f.distance;
            float gz = gen.faultAt(x, z + 2).distance - f.distance;
            float len = std::sqrt(gx * gx + gz * gz);
            if (len < 0.0001f)
                continue;
            gx /= len;
            gz /= len;
            int ox = static_cast<int>(std::round(6.0f * gx));
            int oz = static_cast<int>(std::round(6.0f * gz));
            // Compares the ground six blocks away on either side. The difference is not made
            // absolute, so a sample counts only if the positive side is the higher one, by at
            // least four blocks.
            if (gen.surfaceHeight(x + ox, z + oz) - gen.surfaceHeight(x - ox, z - oz) > 3)
                ++scarps;
            // Walks across the trace from four blocks before to three after and compares every
            // stop with its +x and +z neighbours. The worst step then bounds how sheer the scarp
            // may be between adjacent columns.
            for (int t = -4; t <= 3; ++t) {
                int px = x + static_cast<int>(std::round(static_cast<float>(t) * gx));
                int pz = z + static_cast<int>(std::round(static_cast<float>(t) * gz));
                int h = gen.surfaceHeight(px, pz);
                int step = std::max(std::abs(h - gen.surfaceHeight(px + 1, pz)), std::abs(h - gen.surfaceHeight(px, pz + 1)));
                worstFaultStep = std::max(worstFaultStep, step);
            }
        }
    }
    std::printf("[selftest] v22 fault scarp samples %d, worst step on a trace %d\n", scarps, worstFaultStep);
    CHECK(scarps > 40);
    CHECK(worstFaultStep <= 16);

    bool rift = false;
    int rx = 0, rz = 0, floorY = 0;
    // The break leaves only the x loop; the rift flag in the z loop's condition ends the rest. The
    // surface limit of 68 passes over slots in low ground.
    for (int z = -4000; z <= 4000 && !rift; z += 2) {
        for (int x = -4000; x <= 4000; x += 5) {
            int f = 0;
            if (gen.faultRiftSlot(x, z, f) && gen.surfaceHeight(x, z) > 68) {
                rift = true;
                rx = x;
                rz = z;
                floorY = f;
                break;
            }
        }
    }
    CHECK(rift);
    if (rift) {
        CHECK(gen.ravineColumn(rx, rz));
        CHECK(!gen.safeOverworldSpawnColumn(rx, rz));
        std::unique_ptr<Chunk> c = generated(gen, rx >> 4, rz >> 4);
        // Counts the air from the slot's floor to the block under the surface height. At least 15
        // cells must be open, so a slot that the query reports but the chunk leaves filled fails
        // here.
        int air = 0;
        for (int y = floorY; y <= gen.surfaceHeight(rx, rz) - 1; ++y)
            air += cellOf(*c, rx, y, rz) == BlockId::Air;
        CHECK(air >= 15);
    }

    WorldGen::CliffSpring sp;
    bool spring = false;
    for (int radius : {256, 512, 1024, 2048, 4096}) {
        if (gen.nearestCliffSpring(0, 0, radius, sp)) {
            spring = true;
            break;
        }
    }
    // Asks all 80 x 80 = 6400 cells around the origin; the bool result adds one per spring. This
    // is separate from the radius search above, which only supplies one spring to inspect.
    int springs = 0;
    for (int cellZ = -40; cellZ <= 39; ++cellZ) {
        for (int cellX = -40; cellX <= 39; ++cellX) {
            WorldGen::CliffSpring s;
            springs += gen.cliffSpringCell(cellX, cellZ, s);
        }
    }
    std::printf("[selftest] v22 cliff springs in a 3.2 km square: %d\n", springs);
    CHECK(spring);
    CHECK(springs >= 10);
    if (spring) {
        CHECK(sp.topY - sp.footY >= 9);
        int falling = 0;
        // Looks at the three columns next to the spring in its outward direction. The chunk is
        // chosen anew for each because a step can cross a chunk border.
        for (int i = 1; i <= 3; ++i) {
            const int x = sp.x + i * sp.dirX, z = sp.z + i * sp.dirZ;
            std::unique_ptr<Chunk> c = generated(gen, x >> 4, z >> 4);
            // Only water with state 255 counts, and the top is capped at the last layer of the
            // chunk. With footY 70 and topY 79 the three columns together must hold at least 79 -
            // 70 - 2 = 7 such cells.
            for (int y = sp.footY; y <= std::min(sp.topY, 255); ++y)
                falling += cellOf(*c, x, y, z) == BlockId::Water && c->getBlockState(x & 15, y, z & 15) == 255;
        }
        std::unique_ptr<Chunk> foot = generated(gen, sp.footX >> 4, sp.footZ >> 4);
        const bool pool = cellOf(*foot, sp.footX, sp.footY, sp.footZ) == BlockId::Water;
        CHECK(falling >= sp.topY - sp.footY - 2);
        CHECK(pool);
    }

    // The drop is measured from the water level to the top of the fall. The tallest one must lie
    // between 13 and 24, so falls that are all low fail as much as one that is too high.
    int falls = 0, tallest = 0;
    for (int z = -3000; z <= 3000; z += 3) {
        for (int x = -3000; x <= 3000; x += 3) {
            RiverSample s = gen.riverSampleAt(x, z);
            if (s.waterfall) {
                ++falls;
                tallest = std::max(tallest, s.fallTopY - s.waterY);
            }
        }
    }
    std::printf("[selftest] v22 river waterfall samples %d, tallest drop %d\n", falls, tallest);
    CHECK(falls > 0);
    CHECK(tallest > 12 && tallest <= 24);

    // This generator has the same seed but has answered no queries, while gen has been through all
    // the scans above. Equal chunks therefore show that the output does not depend on what was
    // asked before.
    WorldGen fresh(1337u, GenMode::Overworld, SuperflatConfig{});
    // Only sites that were found are added, since the coordinates of a failed search mean nothing.
    std::vector<ChunkPos> determinism;
    if (foundVolcano)
        determinism.push_back({v.cx >> 4, v.cz >> 4});
    if (rift)
        determinism.push_back({rx >> 4, rz >> 4});
    if (spring)
        determinism.push_back({sp.footX >> 4, sp.footZ >> 4});
    for (ChunkPos p : determinism) {
        std::unique_ptr<Chunk> first = generated(gen, p.x, p.z);
        std::unique_ptr<Chunk> second = generated(fresh, p.x, p.z);
        bool same = sameCells(*first, *second);
        CHECK(same);
    }
}

// Puts a generated stretch of river under the fluid simulation and checks that one water column
// comes out as it went in.
void testGeneratedWaterSurvivesFlow()
{
    selftest::describe("generated rivers/oceans survive conserving flow");
    BlockRegistry::init();
    WorldGen g(1337u, GenMode::Overworld, SuperflatConfig{});

    bool foundRiver = false;
    int rx = 0, rz = 0;
    for (int z = -3000; z <= 3000 && !foundRiver; z += 8)
        for (int x = -3000; x <= 3000 && !foundRiver; x += 8)
            if (g.biomeAt(x, z) == Biome::River) {
                foundRiver = true;
                rx = x;
                rz = z;
            }
    CHECK(foundRiver);
    // Without a river column there is no bed or water level to measure, so the test ends here.
    if (!foundRiver)
        return;
    const RiverSample rs = g.riverSampleAt(rx, rz);

    // Generated water must already be at rest: the simulation over it may move nothing.
    World w;
    Fluid fluid(w);
    std::vector<glm::ivec3> seeds;
    // Loads 3 x 3 chunks with the river column in the middle one, which leaves at least 16 loaded
    // blocks between it and the edge on every side.
    for (int cz = (rz >> 4) - 1; cz <= (rz >> 4) + 1; ++cz)
        for (int cx = (rx >> 4) - 1; cx <= (rx >> 4) + 1; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            g.generateChunk(*chunk);
            Lighting::computeChunk(*chunk);
            // No loading pipeline runs here, so the chunk is lit and given its state by hand
            // before it enters the world. Its fluid seeds are gathered into one list and scheduled
            // later, when all nine chunks are in place.
            chunk->setState(Chunk::State::Stitched);
            std::vector<glm::ivec3> own = chunk->takeFluidSeeds();
            seeds.insert(seeds.end(), own.begin(), own.end());
            w.insertChunk(chunk);
        }
    // Counts the water from bed to surface, both included. It reads the world afresh at each call,
    // so the same lambda serves before and after the simulation.
    auto waterColumn = [&] {
        int n = 0;
        for (int y = rs.bedY; y <= rs.waterY; ++y)
            n += w.getBlock(rx, y, rz) == BlockId::Water ? 1 : 0;
        return n;
    };
    const int before = waterColumn();
    CHECK(before > 0);
    for (const glm::ivec3& seed : seeds)
        fluid.scheduleAround(seed, 0.0);
    // The time passed in goes from 0.25 to 4000 * 0.25 = 1000, long enough for slow changes to
    // show up.
    for (int j = 1; j <= 4000; ++j)
        fluid.tick(j * 0.25, 2.0);
    CHECK(waterColumn() == before);
    // An equal count could hide a surface cell that kept its block but changed its level, so block
    // and state are checked too. The state must be 0.
    CHECK(w.getBlock(rx, rs.waterY, rz) == BlockId::Water);
    CHECK(w.getBlockState(rx, rs.waterY, rz) == 0);
}

void testOverworldCavesAndAnthills()
{
    selftest::describe("overworld caves + anthills");
    BlockRegistry::init();
    WorldGen g(24680u, GenMode::Overworld, SuperflatConfig{});

    // All four loops test both flags, so the search ends as soon as a cave and an anthill have
    // been seen, or after 37 x 37 = 1369 chunks.
    bool sawCave = false, sawAnthill = false;
    for (int cz = -18; cz <= 18 && !(sawCave && sawAnthill); ++cz) {
        for (int cx = -18; cx <= 18 && !(sawCave && sawAnthill); ++cx) {
            std::unique_ptr<Chunk> c = generated(g, cx, cz);
            for (int lz = 0; lz < 16 && !(sawCave && sawAnthill); ++lz) {
                for (int lx = 0; lx < 16 && !(sawCave && sawAnthill); ++lx) {
                    int x = cx * 16 + lx, z = cz * 16 + lz;
                    int t = g.terrainHeightAt(x, z);
                    if (g.biomeAt(x, z) == Biome::Plains && c->getBlock(lx, t + 1, lz) == BlockId::Anthill)
                        sawAnthill = true;
                    // Below height 9 the cave range 5 to t - 4 is empty; at t = 9 it holds just y
                    // = 5.
                    if (t < 9)
                        continue;
                    for (int y = 5; y <= t - 4; ++y) {
                        // Matches air exactly one block high between two stones. Taller caves do
                        // not count in this column, but the search needs only one such spot.
                        if (c->getBlock(lx, y, lz) == BlockId::Air && c->getBlock(lx, y - 1, lz) == BlockId::Stone
                            && c->getBlock(lx, y + 1, lz) == BlockId::Stone) {
                            sawCave = true;
                            break;
                        }
                    }
                }
            }
        }
    }
    CHECK(sawCave);
    CHECK(sawAnthill);
}

void testOhioBiome()
{
    selftest::describe("ohio biome");
    BlockRegistry::init();
    WorldGen g(1337u, GenMode::Overworld, SuperflatConfig{});

    // The inspect calls only ever set these flags to true, so they add up over all chunks and are
    // checked together at the end. sawOhioBlockOutsideOhio is the one that must stay false.
    bool sawOhio = false, sawOhioSurface = false, sawOhioMountain = false, sawOhioPeakRock = false;
    bool sawOhioCavestone = false, sawOhioMemeOre = false, sawOhioCaveAir = false, sawOhioMountainMouth = false;
    bool sawOhioCavePool = false, sawOhioUndergroundRelic = false, sawOhioBlockOutsideOhio = false;
    bool sawMemeBlock = false, sawCorn = false;
    auto isOhioRock = [](BlockId id) { return id == BlockId::OhioCavestone || id == BlockId::OhioMemeOre; };
    auto inspect = [&](int cx, int cz) {
        std::unique_ptr<Chunk> chunk = generated(g, cx, cz);
        const Chunk& c = *chunk;
        for (int lz = 0; lz < 16; ++lz) {
            for (int lx = 0; lx < 16; ++lx) {
                int x = cx * 16 + lx, z = cz * 16 + lz;
                int t = g.terrainHeightAt(x, z);
                bool inOhio = g.biomeAt(x, z) == Biome::Ohio;
                if (inOhio) {
                    sawOhio = true;
                    if (t >= 104) {
                        sawOhioMountain = true;
                        if (t >= 114 && c.getBlock(lx, t, lz) == BlockId::OhioCavestone)
                            sawOhioPeakRock = true;
                    }
                    if (c.getBlock(lx, t, lz) == BlockId::OhioGrass && t > 0
                        && c.getBlock(lx, t - 1, lz) == BlockId::CursedDirt)
                        sawOhioSurface = true;
                }
                // The cap of 259 keeps y at 254 or lower, so the read of y + 1 below stays inside
                // the chunk. A height of 100 scans up to 95, a height of 300 up to 254.
                for (int y = 3; y <= std::min(t, 259) - 5; ++y) {
                    BlockId id = c.getBlock(lx, y, lz);
                    // Runs before the biome test on purpose: the rock has to be seen in columns of
                    // other biomes for the leak flag to work.
                    if (isOhioRock(id)) {
                        if (!inOhio)
                            sawOhioBlockOutsideOhio = true;
                        else if (id == BlockId::OhioCavestone)
                            sawOhioCavestone = true;
                        else
                            sawOhioMemeOre = true;
                    }
                    if (!inOhio)
                        continue;
                    if ((id == BlockId::Water || id == BlockId::Lava) && y < t - 5)
                        sawOhioCavePool = true;
                    if ((id == BlockId::CursedMemeBlock || id == BlockId::UltraDankDeepfriedMemeBlock) && y < t - 5)
                        sawOhioUndergroundRelic = true;
                    // Cave air needs Ohio rock directly above or below it. A mountain mouth needs
                    // only depth: with t = 110 it is air between y = 100 and y = 105.
                    if (id == BlockId::Air && y >= 9) {
                        if (isOhioRock(c.getBlock(lx, y - 1, lz)) || isOhioRock(c.getBlock(lx, y + 1, lz)))
                            sawOhioCaveAir = true;
                        if (t >= 104 && y >= t - 10)
                            sawOhioMountainMouth = true;
                    }
                }
                // Reads up to five cells above the ground, in columns of any biome, for what
                // stands on the surface.
                for (int y = t + 1; y <= std::min(t + 5, 255); ++y) {
                    BlockId id = c.getBlock(lx, y, lz);
                    sawMemeBlock = sawMemeBlock || id == BlockId::CursedMemeBlock;
                    sawCorn = sawCorn || id == BlockId::Corn;
                }
            }
        }
    };

    bool located = false;
    int ox = 0, oz = 0;
    for (int z = -4000; z <= 3992 && !located; z += 12) {
        for (int x = -4000; x <= 3992; x += 12) {
            if (g.biomeAt(x, z) == Biome::Ohio) {
                located = true;
                ox = x;
                oz = z;
                break;
            }
        }
    }
    CHECK(located);
    // A second, wider and finer scan looks for the highest Ohio column, because the first one
    // found may lie in flat land. Starting at -1 lets any height from 0 up win, and without a hit
    // the centre stays at ox, oz.
    int px = ox, pz = oz, peak = -1;
    for (int z = -5000; z <= 5000; z += 8) {
        for (int x = -5000; x <= 5000; x += 8) {
            if (g.biomeAt(x, z) != Biome::Ohio)
                continue;
            int h = g.surfaceHeight(x, z);
            if (h > peak) {
                peak = h;
                px = x;
                pz = z;
            }
        }
    }
    // Inspects 25 chunks around the first hit and 81 around the peak. An overlap costs time but
    // changes nothing, as the flags are only set.
    for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx)
            inspect((ox >> 4) + dx, (oz >> 4) + dz);
    for (int dz = -4; dz <= 4; ++dz)
        for (int dx = -4; dx <= 4; ++dx)
            inspect((px >> 4) + dx, (pz >> 4) + dz);

    CHECK(sawOhio);
    CHECK(sawOhioSurface);
    CHECK(sawOhioMountain);
    CHECK(sawOhioPeakRock);
    CHECK(sawOhioCavestone);
    CHECK(sawOhioMemeOre);
    CHECK(sawOhioCaveAir);
    CHECK(sawOhioMountainMouth);
    CHECK(sawOhioCavePool);
    CHECK(sawOhioUndergroundRelic);
    CHECK(!sawOhioBlockOutsideOhio);
    CHECK(sawMemeBlock);
    CHECK(sawCorn);
}

void testWhitespaceBiome()
{
    selftest::describe("whitespace biome");
    BlockRegistry::init();
    WorldGen g(1337u, GenMode::Overworld, SuperflatConfig{});

    bool sawWhitespace = false;
    int wx = 0, wz = 0;
    // The start and the step are multiples of 16, since -6000 = -375 * 16. A hit is thus the first
    // column of its chunk, and wx + lx below matches local column lx. Another step would break
    // that match.
    for (int z = -6000; z <= 6000 && !sawWhitespace; z += 16) {
        for (int x = -6000; x <= 6000; x += 16) {
            if (g.biomeAt(x, z) == Biome::BlankRoom) {
                sawWhitespace = true;
                wx = x;
                wz = z;
                break;
            }
        }
    }
    CHECK(sawWhitespace);
    if (!sawWhitespace)
        return;
    std::unique_ptr<Chunk> c = generated(g, wx >> 4, wz >> 4);
    bool sawWhiteSurface = false;
    for (int lz = 0; lz < 16 && !sawWhiteSurface; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            int x = wx + lx, z = wz + lz;
            if (g.biomeAt(x, z) != Biome::BlankRoom)
                continue;
            int t = g.terrainHeightAt(x, z);
            // Ground above layer 255 has no block in the chunk to read.
            if (t > 255)
                continue;
            if (c->getBlock(lx, t, lz) == BlockId::Snow) {
                sawWhiteSurface = true;
                break;
            }
        }
    }
    CHECK(sawWhiteSurface);
}

} // namespace tevak2
