/*
 * Checks that snapshots and mesh results taken from live chunks agree with the world while it
 * changes. Snapshots are made on a second thread during relighting, and are compared cell by cell
 * with their source chunks, including the rim owned by neighbour chunks. The last test drives a
 * ChunkManager through repeated updates and follows its result queue and the world's mesh epoch
 * after edits. Each test builds its chunks by hand and inserts them into a world of its own.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/ChunkSnapshot.h"
#include "world/Lighting.h"
#include "world/machines/PowerGrid.h"
#include "world/World.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace tevak2 {

// One thread keeps taking snapshots while this one places and removes a block and relights. A
// snapshot that catches the light between two settled states counts as a hit. A second,
// single-threaded part checks the wire mask in a snapshot.
void testSnapshotLightRace()
{
    selftest::describe("snapshot vs relight race");
    std::atomic<int> snaps{0};
    std::atomic<int> raceHits{0};
    {
        World w;
        // The centre chunk gets all eight neighbours, so both the light edits and the snapshot's
        // rim find real chunks around it.
        for (int z = -1; z <= 1; ++z) {
            for (int x = -1; x <= 1; ++x) {
                auto c = std::make_shared<Chunk>(ChunkPos{x, z});
                for (int lz = 0; lz < 16; ++lz) {
                    for (int lx = 0; lx < 16; ++lx)
                        c->setBlock(lx, 0, lz, BlockId::Stone);
                }
                Lighting::computeChunk(*c);
                c->setState(Chunk::State::Stitched);
                w.insertChunk(c);
            }
        }

        std::atomic<bool> stop{false};
        // The lambda holds references to the world, the stop flag and the counters, so the thread
        // must be joined before this block ends.
        std::thread reader([&stop, &w, &snaps, &raceHits] {
            while (!stop.load(std::memory_order_acquire)) {
                std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(w, {0, 0});
                snaps.fetch_add(1);
                // Settled light there is 15 (open) or 14 (stone above); less is a relight half done.
                if (snap->getSky(8, 50, 8) <= 13)
                    raceHits.fetch_add(1);
            }
        });
        // Stone at y 100 shades the column below it. Full light of 15 in the open columns beside
        // it then reaches the cell at y 50 as 15 - 1 = 14, and removing the stone brings back 15.
        // Each round ends as it began, so the rounds can repeat.
        for (int i = 0; i < 3000; ++i) {
            w.setBlock(8, 100, 8, BlockId::Stone);
            // Relighting follows the block change and is given the old and the new block, in that
            // order.
            Lighting::editLight(w, 8, 100, 8, BlockId::Air, BlockId::Stone);
            w.setBlock(8, 100, 8, BlockId::Air);
            Lighting::editLight(w, 8, 100, 8, BlockId::Stone, BlockId::Air);
        }
        // The release store pairs with the reader's acquire load. Joining is required as well:
        // destroying a thread that is still joinable ends the program.
        stop.store(true, std::memory_order_release);
        reader.join();
    }
    // Without at least one snapshot, zero hits would prove nothing.
    CHECK(snaps.load() > 0);
    CHECK(raceHits.load() == 0);

    World w2;
    auto c = std::make_shared<Chunk>(ChunkPos{0, 0});
    c->setBlock(8, 64, 8, BlockId::ItemTransferWire);
    // The machine is the wire's neighbour on the +X side, so the snapshot has to report a
    // connection in that direction.
    c->setBlock(9, 64, 8, BlockId::CombustionChamber);
    Lighting::computeChunk(*c);
    c->setState(Chunk::State::Stitched);
    w2.insertChunk(c);
    std::shared_ptr<ChunkSnapshot> wireSnap = makeSnapshot(w2, {0, 0});
    CHECK(wireSnap->block(8, 64, 8) == BlockId::ItemTransferWire);
    CHECK((wireSnap->wireMask(8, 64, 8) & PowerGrid::WirePosX) != 0);
}

namespace {

// The border fixture's cell value of the chunk at (-3 + g, 5 + e).
int borderValue(int g, int e, int x, int y, int z) { return 18 + 11 * e + 7 * g + 5 * y + 3 * z + x; }

} // namespace

// Uses a centre chunk at (-3, 5), so negative coordinates are covered too. The expected values are
// read back from the live chunks, not recomputed from the pattern.
void testSnapshotBorders()
{
    selftest::describe("compact snapshot edges match live cells");
    World w;
    for (int e = -1; e <= 1; ++e) {
        for (int g = -1; g <= 1; ++g) {
            auto c = std::make_shared<Chunk>(ChunkPos{-3 + g, 5 + e});
            for (int y = 0; y < 256; ++y) {
                for (int z = 0; z < 16; ++z) {
                    for (int x = 0; x < 16; ++x) {
                        // The three height bands give compact() different sections to handle: 0
                        // and 1 are plain stone, 2 to 13 are mixed, and 14 and 15 are never
                        // written.
                        if (y < 32) {
                            c->setBlock(x, y, z, BlockId::Stone);
                        } else if (y < 224) {
                            // The value changes with each coordinate, so a cell copied from the
                            // wrong place tends to show. Its minimum here, with e and g at -1 and
                            // y at 32, is 18 - 11 - 7 + 160 = 160, so the remainders are never
                            // negative.
                            const int v = borderValue(g, e, x, y, z);
                            c->setBlock(x, y, z, v % 3 == 0 ? BlockId::Sand : BlockId::Dirt);
                            c->setBlockState(x, y, z, static_cast<uint8_t>(v % 16));
                            c->section(y >> 4).setSky(x, y & 15, z, static_cast<uint8_t>(v % 16));
                            c->section(y >> 4).setBlockLight(x, y & 15, z, static_cast<uint8_t>((v + 9) % 16));
                        }
                    }
                }
            }
            c->compact();
            w.insertChunk(c);
        }
    }
    // These wires are written after compact(), so compacted chunks must still accept edits. Seen
    // from the centre chunk they lie at x 0, at x -1, and at the corner x -1, z -1.
    w.getChunk({-3, 5})->setBlock(0, 64, 0, BlockId::ItemTransferWire);
    w.getChunk({-4, 5})->setBlock(15, 64, 0, BlockId::ItemTransferWire);
    w.getChunk({-4, 4})->setBlock(15, 64, 15, BlockId::ItemTransferWire);

    std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(w, {-3, 5});
    bool blocksMatch = true;
    bool statesMatch = true;
    bool lightMatches = true;
    // The ranges go one cell past the chunk on each side, which is the rim the snapshot must also
    // hold.
    for (int y = -1; y <= 256; ++y) {
        for (int z = -1; z <= 16; ++z) {
            for (int x = -1; x <= 16; ++x) {
                BlockId block = BlockId::Air;
                uint8_t state = 0;
                // Outside the world's height no chunk is asked: below it is dark, above it has
                // full sky light, and both are air.
                uint8_t sky = y < 0 ? 0 : 15;
                uint8_t light = 0;
                if (y >= 0 && y <= 255) {
                    // A rim cell maps to the neighbour chunk's opposite edge. For x -1, g is -1
                    // and lx is 15; for x 16, g is 1 and lx is 0.
                    const int g = x < 0 ? -1 : (x > 15 ? 1 : 0);
                    const int e = z < 0 ? -1 : (z > 15 ? 1 : 0);
                    std::shared_ptr<Chunk> c = w.getChunk({-3 + g, 5 + e});
                    const int lx = x & 15;
                    const int lz = z & 15;
                    block = c->getBlock(lx, y, lz);
                    state = c->getBlockState(lx, y, lz);
                    sky = c->getSky(lx, y, lz);
                    light = c->getBlockLight(lx, y, lz);
                }
                blocksMatch = blocksMatch && snap->block(x, y, z) == block;
                statesMatch = statesMatch && snap->state(x, y, z) == state;
                lightMatches = lightMatches && snap->getSky(x, y, z) == sky && snap->getBlockLight(x, y, z) == light;
            }
        }
    }
    CHECK(blocksMatch && statesMatch && lightMatches);
    // The wire at x 0 connects to one in the chunk to the west, so the mask has to look across the
    // border.
    CHECK((snap->wireMask(0, 64, 0) & PowerGrid::WireNegX) != 0);

    // With no chunks at all a snapshot is still returned, and it reads as air under open sky.
    World emptyWorld;
    std::shared_ptr<ChunkSnapshot> empty = makeSnapshot(emptyWorld, {-3, 5});
    CHECK(empty->block(-1, 64, -1) == BlockId::Air);
    CHECK(empty->getSky(-1, 64, -1) == 15 && empty->getSky(0, -1, 0) == 0);
}

void testMeshSchedulerWakesOnEdit()
{
    selftest::describe("block edits wake idle mesh scheduler");
    World world;
    // The chunks start out clean, so the first update below should find nothing to mesh.
    for (int z = -2; z <= 2; ++z) {
        for (int x = -2; x <= 2; ++x) {
            auto c = std::make_shared<Chunk>(ChunkPos{x, z});
            c->setState(Chunk::State::Stitched);
            c->setMeshDirty(false);
            world.insertChunk(c);
        }
    }
    {
        ChunkManager cm(world, 60695, static_cast<GenMode>(0), 1, SuperflatConfig{});
        const glm::vec3 p(0.5f, 65.0f, 0.5f);
        // Streams until a mesh of the centre chunk waits to be drained.
        auto waitForResult = [&] {
            // At most 400 tries with a short sleep between them, so a missing result fails the
            // check instead of hanging the suite. The wait reads only the diagnostic text and
            // leaves the result queued for the caller to drain.
            for (int pass = 0; pass < 400; ++pass) {
                cm.update(p, 1, 2);
                if (cm.meshDiag({0, 0}, p, 1).find("resultQ=1") != std::string::npos)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return false;
        };

        cm.update(p, 1, 2);
        CHECK(!cm.busy());
        const uint64_t before = world.meshEpoch();
        // Block and state change in one call, and the epoch must rise by exactly one for the pair.
        world.setBlockWithState(1, 64, 1, BlockId::Water, 7);
        CHECK(world.meshEpoch() == before + 1);
        CHECK(world.getBlock(1, 64, 1) == BlockId::Water && world.getBlockState(1, 64, 1) == 7);

        cm.update(p, 1, 2);
        CHECK(cm.busy());
        const bool oldResultReady = waitForResult();
        CHECK(oldResultReady);

        // The result built before the urgent request is stale.
        cm.markUrgentRemesh({0, 0});
        CHECK(cm.drainMeshResults(8).empty());
        const bool urgentResultReady = waitForResult();
        CHECK(urgentResultReady);
        CHECK(!cm.drainMeshResults(8).empty());

        // This result is left in the queue on purpose, so that it is waiting when its chunk gets
        // replaced below.
        world.setBlock(1, 65, 1, BlockId::Stone);
        const bool replacedResultReady = waitForResult();
        CHECK(replacedResultReady);

        // A result of a chunk object that is no longer in the world is dropped.
        auto fresh = std::make_shared<Chunk>(ChunkPos{0, 0});
        fresh->setState(Chunk::State::Stitched);
        fresh->setMeshDirty(true);
        world.insertChunk(fresh);
        CHECK(cm.drainMeshResults(8).empty());

        // The replacement chunk is empty, so the first write is a real change. Repeating it
        // changes nothing and must leave the epoch alone.
        world.setBlockWithState(1, 64, 1, BlockId::Water, 7);
        const uint64_t changed = world.meshEpoch();
        world.setBlockWithState(1, 64, 1, BlockId::Water, 7);
        CHECK(world.meshEpoch() == changed);
    }
}

} // namespace tevak2
