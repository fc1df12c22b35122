/*
 * Tests chunk lighting from a single computed chunk up to light crossing borders, queued relights
 * and incremental edits. computeChunk lights a chunk by itself, stitchBorders then carries light
 * between neighbours, and a queued relight does the work again after blocks change. The
 * incremental tests keep two copies of the same blocks, update one with editLight and recompute
 * the other in full, and require equal light in the cells they compare. Random scenes come from a
 * small seeded generator, so a failure can be repeated. Each test fills the block registry first
 * because lighting depends on block properties.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/World.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace tevak2 {

namespace {

// Stone up to y 70 with a lit torch in a small closed cavity at y 40.
template <typename SetFn>
void buildTorchCavity(SetFn set)
{
    // The setter is passed in so that the same cavity can be written straight into a Chunk or
    // through a World.
    for (int y = 0; y <= 70; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                set(x, y, z, BlockId::Stone);
    set(8, 40, 8, BlockId::TorchLit);
    set(9, 40, 8, BlockId::Air);
    set(8, 40, 9, BlockId::Air);
}

// Linear congruential generator of the lighting suites.
uint32_t nextState(uint32_t& state)
{
    // Unsigned arithmetic wraps modulo 2^32 by definition, so a seed gives the same sequence on
    // every platform.
    state = state * 1664525u + 1013904223u;
    return state;
}

// Compares every cell's sky and block light; prints the first difference.
bool sameLight(const Chunk& incr, const Chunk& full, const char* label)
{
    // Stops at the first difference, so one bad edit prints one line and not thousands.
    for (int y = 0; y < 256; ++y) {
        for (int z = 0; z < 16; ++z) {
            for (int x = 0; x < 16; ++x) {
                const int is = incr.getSky(x, y, z);
                const int ib = incr.getBlockLight(x, y, z);
                const int fs = full.getSky(x, y, z);
                const int fb = full.getBlockLight(x, y, z);
                if (is != fs || ib != fb) {
                    std::printf("  [incr-light MISMATCH @%s] (%d,%d,%d): incr sky=%d blk=%d | full sky=%d blk=%d\n",
                                label, x, y, z, is, ib, fs, fb);
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace

void testLighting()
{
    selftest::describe("lighting");
    BlockRegistry::init();
    Chunk c({0, 0});
    buildTorchCavity([&](int x, int y, int z, BlockId id) { c.setBlock(x, y, z, id); });
    Lighting::computeChunk(c);

    CHECK(c.getSky(8, 72, 8) == 15);
    CHECK(c.getSky(0, 71, 0) == 15);
    // The cavity is sealed by stone, so no sky light gets in, and its torch cannot light the
    // surface either.
    CHECK(c.getSky(8, 40, 8) == 0);
    CHECK(c.getSky(8, 35, 8) == 0);
    // A torch gives 14 in its own cell and loses one per step, so the cell beside it has 13.
    CHECK(c.getBlockLight(8, 40, 8) == 14);
    CHECK(c.getBlockLight(9, 40, 8) == 13);
    CHECK(c.getBlockLight(8, 72, 8) == 0);
}

void testCrossChunkLighting()
{
    selftest::describe("cross-chunk lighting");
    BlockRegistry::init();

    // Block light across a border.
    {
        World w;
        std::shared_ptr<Chunk> a = w.getOrCreateChunk({0, 0});
        std::shared_ptr<Chunk> b = w.getOrCreateChunk({1, 0});
        a->setBlock(15, 40, 8, BlockId::TorchLit);
        // Each chunk is lit alone here, so the torch at x = 15 leaves x = 16 dark until the
        // borders are stitched.
        Lighting::computeChunk(*a);
        Lighting::computeChunk(*b);
        CHECK(w.getBlockLight(16, 40, 8) == 0);

        // Cleared so that the check below proves the stitch itself marks the neighbour for
        // remeshing.
        b->setMeshDirty(false);
        Lighting::stitchBorders(w, {0, 0}, 1);
        CHECK(w.getBlockLight(16, 40, 8) == 13);
        CHECK(w.getBlockLight(17, 40, 8) == 12);
        CHECK(b->meshDirty());

        w.setBlock(15, 40, 8, BlockId::Air);
        // Only the torch's own chunk is queued, yet the light it had spread into the neighbour
        // must go too. A relight that only added light would leave 13 and 12 behind.
        w.queueRelight({0, 0});
        CHECK(w.processRelights(1) == 1);
        CHECK(w.getBlockLight(16, 40, 8) == 0);
        CHECK(w.getBlockLight(17, 40, 8) == 0);
    }

    // Sky light across a border: a shaft at a's east edge and a tunnel into b.
    {
        World w;
        std::shared_ptr<Chunk> a = w.getOrCreateChunk({0, 0});
        std::shared_ptr<Chunk> b = w.getOrCreateChunk({1, 0});
        for (int y = 0; y <= 70; ++y) {
            for (int z = 0; z < 16; ++z) {
                for (int x = 0; x < 16; ++x) {
                    a->setBlock(x, y, z, BlockId::Stone);
                    b->setBlock(x, y, z, BlockId::Stone);
                }
            }
        }
        // Opens column x = 15 from y 40 up to the sky. Sky light falls down it at a full 15, then
        // loses one per sideways step into the tunnel: 14 at x = 16 and 13 at x = 17.
        for (int y = 40; y <= 255; ++y)
            a->setBlock(15, y, 8, BlockId::Air);
        b->setBlock(0, 40, 8, BlockId::Air);
        b->setBlock(1, 40, 8, BlockId::Air);
        Lighting::computeChunk(*a);
        Lighting::computeChunk(*b);
        CHECK(w.getSky(16, 40, 8) == 0);

        Lighting::stitchBorders(w, {0, 0}, 1);
        CHECK(w.getSky(16, 40, 8) == 14);
        CHECK(w.getSky(17, 40, 8) == 13);

        // Plugging the shaft at y 60 cuts off the tunnel's only sky light, so both cells across
        // the border must return to 0.
        w.setBlock(15, 60, 8, BlockId::Stone);
        w.queueRelight({0, 0});
        w.processRelights(1);
        CHECK(w.getSky(16, 40, 8) == 0);
        CHECK(w.getSky(17, 40, 8) == 0);
    }

    // Random stitch audit around the centre chunk (1, 1).
    uint32_t state = 12648430u;
    // Multiplier and increment are both odd, so the lowest bit of the state simply alternates.
    // Dropping the low 8 bits keeps that pattern out of the draws, which are used with & 1 and
    // small remainders.
    auto draw = [&]() { return nextState(state) >> 8; };
    int violations = 0;
    int lit = 0;
    for (int trial = 0; trial < 6; ++trial) {
        World w;
        for (int cz = 0; cz <= 2; ++cz) {
            for (int cx = 0; cx <= 2; ++cx) {
                std::shared_ptr<Chunk> c = w.getOrCreateChunk({cx, cz});
                // Ground height is 20 to 79 per chunk plus 0 to 5 per column, so chunk borders get
                // steps and cliffs.
                const int base = 20 + static_cast<int>(draw() % 60);
                for (int z = 0; z < 16; ++z) {
                    for (int x = 0; x < 16; ++x) {
                        const int top = base + static_cast<int>(draw() % 6);
                        for (int y = 0; y <= top; ++y)
                            c->setBlock(x, y, z, BlockId::Stone);
                        // About one column in five gets a hollow four cells high. The lowest
                        // possible top is 20, so the hollow never starts below y 11.
                        if (draw() % 5 == 0) {
                            for (int y = top - 9; y <= top - 6; ++y)
                                c->setBlock(x, y, z, BlockId::Air);
                        }
                    }
                }
                for (int t = 0; t < 6; ++t) {
                    // Torches go on columns at a chunk's edge, where their light has to cross the
                    // border. Their y runs from 8 to 107, so they may be buried or hang in the
                    // air.
                    const int edge = (draw() & 1) ? 0 : 15;
                    const int along = static_cast<int>(draw() % 16);
                    const int y = static_cast<int>(draw() % 100) + 8;
                    if (draw() & 1)
                        c->setBlock(edge, y, along, BlockId::TorchLit);
                    else
                        c->setBlock(along, y, edge, BlockId::TorchLit);
                }
                Lighting::computeChunk(*c);
            }
        }

        // Runs after all nine chunks are lit, since stitching works with the light its neighbours
        // already hold.
        Lighting::stitchBorders(w, {1, 1}, 1);

        auto inCentre = [](int x, int z) { return x >= 16 && x <= 31 && z >= 16 && z <= 31; };
        static constexpr int kDirs[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (int y = 0; y < 256; ++y) {
            // Covers the centre chunk, 16 to 31, and one ring of cells around it. The ring's
            // corners are skipped because they share no face with a centre cell.
            for (int z = 15; z <= 32; ++z) {
                for (int x = 15; x <= 32; ++x) {
                    const bool xIn = x >= 16 && x <= 31;
                    const bool zIn = z >= 16 && z <= 31;
                    if (!xIn && !zIn)
                        continue;
                    const int sky = w.getSky(x, y, z);
                    const int blk = w.getBlockLight(x, y, z);
                    for (int d = 0; d < 6; ++d) {
                        const int nx = x + kDirs[d][0];
                        const int ny = y + kDirs[d][1];
                        const int nz = z + kDirs[d][2];
                        // Pairs with neither cell in the centre chunk are left out; the stitch was
                        // requested around the centre, and borders elsewhere are not under test.
                        if (!inCentre(x, z) && !inCentre(nx, nz))
                            continue;
                        if (ny < 0 || ny > 255)
                            continue;
                        if (BlockRegistry::get(w.getBlock(nx, ny, nz)).opaque)
                            continue;
                        // Full sky light going straight down (d == 3) stays 15, and any other step
                        // loses one: 15 sideways gives 14, and 14 down gives 13. Only darker cells
                        // count as violations, because a cell may be brighter thanks to another
                        // source.
                        const int expectSky = (sky == 15 && d == 3) ? 15 : (sky > 0 ? sky - 1 : 0);
                        if (w.getSky(nx, ny, nz) < expectSky)
                            ++violations;
                        if (w.getBlockLight(nx, ny, nz) < (blk > 0 ? blk - 1 : 0))
                            ++violations;
                        if (blk > 0)
                            ++lit;
                    }
                }
            }
        }
    }
    CHECK(violations == 0);
    // Without this, a world with no block light at all would pass the audit.
    CHECK(lit > 0);
}

void testRelightQueue()
{
    selftest::describe("relight queue (coalesced)");
    BlockRegistry::init();
    World w;
    buildTorchCavity([&](int x, int y, int z, BlockId id) { w.setBlock(x, y, z, id); });

    std::shared_ptr<Chunk> ch = w.getChunk({0, 0});
    CHECK(ch != nullptr);
    if (ch)
        ch->setMeshDirty(false);

    // Two requests for the same chunk must merge into one entry, so a budget of 2 still finds only
    // one to process.
    w.queueRelight({0, 0});
    w.queueRelight({0, 0});
    CHECK(w.pendingRelights() == 1);
    const int done = w.processRelights(2);
    CHECK(done == 1);
    CHECK(w.pendingRelights() == 0);
    if (ch)
        CHECK(ch->meshDirty());

    // No computeChunk call was made here, so these values, the same as in the single chunk test,
    // must come from the queued relight.
    CHECK(w.getSky(8, 72, 8) == 15);
    CHECK(w.getSky(8, 40, 8) == 0);
    CHECK(w.getBlockLight(8, 40, 8) == 14);
    CHECK(w.getBlockLight(9, 40, 8) == 13);

    // The test puts no blocks into (1, 0) or (0, 1), yet their requests still count. Three entries
    // with a budget of 2 leave one for the next call.
    w.queueRelight({0, 0});
    w.queueRelight({1, 0});
    w.queueRelight({0, 1});
    CHECK(w.pendingRelights() == 3);
    CHECK(w.processRelights(2) == 2);
    CHECK(w.pendingRelights() == 1);
    CHECK(w.processRelights(2) == 1);
    CHECK(w.pendingRelights() == 0);
}

void testIncrementalLightingMatchesFull()
{
    selftest::describe("incremental lighting == full recompute");
    BlockRegistry::init();
    // Setting the environment variable raises the attempts from 60 to 200 per scenario and
    // compares after every applied edit instead of every 20th.
    const bool fuzz = std::getenv("TEVAK2_LIGHT_FUZZ") != nullptr;
    const int attempts = fuzz ? 200 : 60;
    const int interval = fuzz ? 1 : 20;
    static constexpr int kDensity[5] = {15, 30, 45, 60, 80};
    static constexpr BlockId kPalette[5] = {BlockId::Air, BlockId::Stone, BlockId::Glass, BlockId::TorchLit,
                                            BlockId::Lumenite};

    bool allOk = true;
    int totalApplied = 0;
    for (int s = 0; s < 5; ++s) {
        const int d = kDensity[s];
        // Each density gets its own seed, so a failing scenario can be replayed without the ones
        // before it.
        uint32_t state = 0xA53C9E17u + static_cast<uint32_t>(s) * 0x9E3779B9u;
        auto incr = std::make_unique<Chunk>(ChunkPos{2, -3});
        auto full = std::make_unique<Chunk>(ChunkPos{2, -3});
        for (int z = 0; z < 16; ++z) {
            for (int x = 0; x < 16; ++x) {
                for (int y = 0; y <= 179; ++y) {
                    incr->setBlock(x, y, z, BlockId::Stone);
                    full->setBlock(x, y, z, BlockId::Stone);
                }
            }
        }
        // Random blocks fill y 180 to 235 above solid stone, with open sky over them. Of the
        // filled cells about 50 percent are stone, 22 glass, 16 torches and 12 Lumenite.
        for (int y = 180; y <= 235; ++y) {
            for (int z = 0; z < 16; ++z) {
                for (int x = 0; x < 16; ++x) {
                    if (nextState(state) % 100 >= static_cast<uint32_t>(d))
                        continue;
                    const uint32_t r = nextState(state) % 100;
                    const BlockId id = r < 50 ? BlockId::Stone
                                       : r < 72 ? BlockId::Glass
                                       : r < 88 ? BlockId::TorchLit
                                                : BlockId::Lumenite;
                    incr->setBlock(x, y, z, id);
                    full->setBlock(x, y, z, id);
                }
            }
        }
        Lighting::computeChunk(*incr);
        Lighting::computeChunk(*full);

        bool ok = sameLight(*incr, *full, "baseline");
        int applied = 0;
        if (ok) {
            for (int attempt = 0; attempt < attempts; ++attempt) {
                const int x = static_cast<int>(nextState(state) % 16);
                const int z = static_cast<int>(nextState(state) % 16);
                // Gives y 178 to 238, which takes in the top two stone layers and three cells
                // above the random band, so edits also hit both of its edges.
                const int y = 178 + static_cast<int>(nextState(state) % 61);
                const BlockId oldId = incr->getBlock(x, y, z);
                const BlockId newId = kPalette[nextState(state) % 5];
                if (newId != oldId) {
                    // The old id is read before the overwrite, and the block is already in place
                    // when editLight runs. The full copy receives only the block, so its light is
                    // out of date until the next computeChunk.
                    incr->setBlock(x, y, z, newId);
                    Lighting::editLight(*incr, x, y, z, oldId, newId);
                    full->setBlock(x, y, z, newId);
                    ++applied;
                }
                // Compares after the last attempt and at each interval of applied edits. The id
                // test stops an attempt that changed nothing from repeating the comparison while
                // applied still sits on a multiple such as 20.
                if (attempt == attempts - 1 || (newId != oldId && applied % interval == 0)) {
                    Lighting::computeChunk(*full);
                    if (!sameLight(*incr, *full, "edit")) {
                        ok = false;
                        break;
                    }
                }
            }
        }
        totalApplied += applied;
        if (!ok) {
            std::printf("  [incr-light] scenario %d (density %d) FAILED\n", s, d);
            allOk = false;
        }
    }

    CHECK(allOk);
    // Five scenarios of 60 attempts make 300, of which about one in five picks the block already
    // there. That leaves around 240 edits, so a total under 200 would mean the test did too
    // little.
    CHECK(totalApplied > 200);
}

void testIncrementalCrossChunkLightingMatchesFull()
{
    selftest::describe("incremental cross-chunk lighting == full region");
    BlockRegistry::init();

    auto makeWorld = []() {
        auto w = std::make_unique<World>();
        // Builds 5 by 5 chunks although only the inner 3 by 3 are compared, so each compared chunk
        // has all its neighbours.
        for (int z = -2; z <= 2; ++z) {
            for (int x = -2; x <= 2; ++x) {
                auto c = std::make_shared<Chunk>(ChunkPos{x, z});
                for (int y = 0; y <= 63; ++y)
                    for (int lz = 0; lz < 16; ++lz)
                        for (int lx = 0; lx < 16; ++lx)
                            c->setBlock(lx, y, lz, BlockId::Stone);
                Lighting::computeChunk(*c);
                // Marked as stitched without a stitch. Flat stone under open sky has the same
                // light on both sides of every border, so there is nothing to carry across.
                c->setState(Chunk::State::Stitched);
                w->insertChunk(c);
            }
        }
        return w;
    };

    std::unique_ptr<World> incr = makeWorld();
    std::unique_ptr<World> full = makeWorld();
    auto compare3x3 = [&]() {
        bool ok = true;
        for (int z = -1; z <= 1; ++z) {
            for (int x = -1; x <= 1; ++x) {
                std::shared_ptr<Chunk> a = incr->getChunk({x, z});
                std::shared_ptr<Chunk> b = full->getChunk({x, z});
                const std::string label = "cross(" + std::to_string(x) + "," + std::to_string(z) + ")";
                // A mismatch does not end the loop, so every chunk that differs prints its own
                // label.
                if (!a || !b || !sameLight(*a, *b, label.c_str()))
                    ok = false;
            }
        }
        return ok;
    };

    // x = 15 is the last column of chunk (0, 0), so an edit here has to consider chunk (1, 0) as
    // well. The first edit opens a hole in the surface to the sky.
    incr->setBlock(15, 63, 8, BlockId::Air);
    Lighting::editLight(*incr, 15, 63, 8, BlockId::Stone, BlockId::Air);
    full->setBlock(15, 63, 8, BlockId::Air);
    Lighting::computeRegion(*full, {0, 0}, 1);
    CHECK(compare3x3());

    // The torch stands over that hole, on top of the light left by the first edit, so an error
    // from either step would show. Its light crosses the border at once, with 13 at x = 16.
    incr->setBlock(15, 64, 8, BlockId::TorchLit);
    Lighting::editLight(*incr, 15, 64, 8, BlockId::Air, BlockId::TorchLit);
    full->setBlock(15, 64, 8, BlockId::TorchLit);
    Lighting::computeRegion(*full, {0, 0}, 1);
    CHECK(compare3x3());
}

} // namespace tevak2
