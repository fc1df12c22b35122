/*
 * Takes snapshots of small worlds with makeSnapshot and checks that the copy, a 16x256x16 chunk
 * plus a one-cell rim on every side, agrees with the world it came from. buildSection and
 * mixedChunk produce chunks whose sections differ in storage form, and expectMatchesWorld compares
 * them with the world's own getters as the reference. The other single-threaded tests pin down
 * wire masks, shared chisel volumes and independence from later edits. The last two tests call
 * makeSnapshot from worker threads, one against a running writer and one against results taken
 * beforehand on a single thread.
 */
#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/ChunkSnapshot.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace tevak2 {
namespace {

// Every padded cell equals what the world reads at that cell; the layers
// outside the world read as open air (sky 0 below, 15 above).
void expectMatchesWorld(const World& w, const ChunkSnapshot& snap)
{
    // The loops visit 18 * 258 * 18 = 83,592 cells, so a broken copy could flood the log; all
    // mismatches are counted but only the first five are printed.
    int mismatches = 0;
    for (int y = -1; y <= 256; ++y) {
        for (int z = -1; z <= 16; ++z) {
            for (int x = -1; x <= 16; ++x) {
                // Padded coordinates run from -1 to 16, so the rim lands in the neighbour: chunk x
                // -5 with x = -1 gives world x -81, which belongs to chunk -6.
                const int wx = snap.pos.x * 16 + x;
                const int wz = snap.pos.z * 16 + z;
                const bool inside = y >= 0 && y <= 255;
                const BlockId block = inside ? w.getBlock(wx, y, wz) : BlockId::Air;
                const uint8_t state = inside ? w.getBlockState(wx, y, wz) : 0;
                const uint8_t sky = inside ? w.getSky(wx, y, wz) : (y < 0 ? 0 : 15);
                const uint8_t light = inside ? w.getBlockLight(wx, y, wz) : 0;
                const bool same = snap.block(x, y, z) == block && snap.state(x, y, z) == state &&
                                  snap.getSky(x, y, z) == sky && snap.getBlockLight(x, y, z) == light;
                // The increment sits behind the && so that matching cells leave the count alone.
                if (!same && ++mismatches <= 5) {
                    ADD_FAILURE() << "cell " << x << "," << y << "," << z << ": block "
                                  << static_cast<int>(snap.block(x, y, z)) << " vs " << static_cast<int>(block)
                                  << ", state " << int(snap.state(x, y, z)) << " vs " << int(state) << ", sky "
                                  << int(snap.getSky(x, y, z)) << " vs " << int(sky) << ", light "
                                  << int(snap.getBlockLight(x, y, z)) << " vs " << int(light);
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Fills one section in one of the storage forms a chunk can hold.
void buildSection(ChunkSection& s, int form, int salt)
{
    switch (form) {
    case 0:  // all air with light fills
        // Both fills stay within 0 to 15, and the offset of 5 keeps them different: salt 17 gives
        // sky 1 and block light 6, so mixing up the two channels shows.
        s.fillSky(static_cast<uint8_t>(salt % 16));
        s.fillBlockLight(static_cast<uint8_t>((salt + 5) % 16));
        break;
    case 1: {  // uniform, no arrays
        // One id between 1 and 40 for the whole section, never 0.
        std::vector<uint16_t> raw(ChunkSection::VOL, static_cast<uint16_t>(1 + salt % 40));
        s.setBlocksFromRaw(raw.data());
        s.fillSky(static_cast<uint8_t>((salt + 3) % 16));
        break;
    }
    case 2: {  // indexed with state and light arrays
        // Ids 0 to 4 in a repeating pattern; 7 and 5 share no factor, so any five consecutive
        // cells hold all five ids.
        std::vector<uint16_t> raw(ChunkSection::VOL);
        for (int i = 0; i < ChunkSection::VOL; ++i)
            raw[i] = static_cast<uint16_t>((i * 7 + salt) % 5);
        s.setBlocksFromRaw(raw.data());
        for (int y = 0; y < 16; ++y) {
            for (int z = 0; z < 16; ++z) {
                for (int x = 0; x < 16; ++x) {
                    // The weights 1, 3 and 5 make the value change along each axis, so swapped
                    // axes show up. The state wraps at 256 (v = 20 gives 260, stored as 4), and
                    // the two light values can never be equal because they are 7 apart modulo 16.
                    const int v = x + 3 * z + 5 * y + salt;
                    s.setState(x, y, z, static_cast<uint8_t>(v * 13));
                    s.setSky(x, y, z, static_cast<uint8_t>(v % 16));
                    s.setBlockLight(x, y, z, static_cast<uint8_t>((v + 7) % 16));
                }
            }
        }
        break;
    }
    case 3: {  // more live ids than a byte index holds
        // 31 and 300 share no factor, so the ids 1 to 300 all occur, more than the 256 values of a
        // byte.
        std::vector<uint16_t> raw(ChunkSection::VOL);
        for (int i = 0; i < ChunkSection::VOL; ++i)
            raw[i] = static_cast<uint16_t>(1 + (i * 31 + salt) % 300);
        s.setBlocksFromRaw(raw.data());
        // Guards the premise of this case. ASSERT leaves only buildSection, which must therefore
        // return void; mixedChunk carries on with the next section.
        ASSERT_NE(s.wide, nullptr);
        break;
    }
    default: {  // sparse cells written one by one, stale palette entries left
        // The coordinates repeat every 16 steps, so 40 writes touch only 16 cells and later ids
        // replace earlier ones. With salt 0, cell (0, 0, 0) receives id 2 at i = 0, id 9 at i = 16
        // and id 7 at i = 32.
        for (int i = 0; i < 40; ++i)
            s.set((i * 5 + salt) & 15, (i * 3) & 15, (i * 11) & 15, static_cast<BlockId>(2 + (i + salt) % 9));
        // This is the cell that i = 0 wrote; Stone goes in and is replaced at once by Dirt.
        s.set(salt & 15, 0, 0, BlockId::Stone);
        s.set(salt & 15, 0, 0, BlockId::Dirt);
        break;
    }
    }
}

// Builds a chunk whose sections cycle through the five forms, starting at salt % 5. The salt must
// not be negative: % keeps the sign, and negative forms would all fall into the default case.
std::shared_ptr<Chunk> mixedChunk(ChunkPos p, int salt)
{
    auto c = std::make_shared<Chunk>(p);
    for (int si = 0; si < Chunk::NUM_SECTIONS; ++si)
        buildSection(c->section(si), (si + salt) % 5, salt * 17 + si);
    c->setState(Chunk::State::Stitched);
    return c;
}

TEST(Snapshot, DefaultAndEmptyWorldReadAsOpenAir)
{
    const ChunkSnapshot fresh;
    World w;
    std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(w, {7, -9});
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->pos, (ChunkPos{7, -9}));
    EXPECT_TRUE(snap->chisels.empty());
    // Taking a snapshot must not create the chunks it finds absent.
    EXPECT_EQ(w.loadedCount(), 0u);
    for (int y = -1; y <= 256; ++y) {
        const uint8_t sky = y < 0 ? 0 : 15;
        for (int z = -1; z <= 16; ++z) {
            for (int x = -1; x <= 16; ++x) {
                ASSERT_EQ(snap->block(x, y, z), BlockId::Air);
                ASSERT_EQ(snap->state(x, y, z), 0);
                ASSERT_EQ(snap->wireMask(x, y, z), 0);
                ASSERT_EQ(snap->getBlockLight(x, y, z), 0);
                ASSERT_EQ(snap->getSky(x, y, z), sky) << x << "," << y << "," << z;
                ASSERT_EQ(fresh.block(x, y, z), BlockId::Air);
                // A snapshot that was never filled has sky 15 everywhere, even at y = -1, where
                // makeSnapshot writes 0.
                ASSERT_EQ(fresh.getSky(x, y, z), 15);
                // The three values are ORed, so the result is 0 only if each of them is 0.
                ASSERT_EQ(fresh.state(x, y, z) | fresh.wireMask(x, y, z) | fresh.getBlockLight(x, y, z), 0);
            }
        }
    }
}

// Each of the nine chunks mixes every storage form across its sections; some
// neighbourhoods miss chunks, the centre included.
TEST(Snapshot, EveryCellMatchesTheWorldInEveryStorageForm)
{
    // Indices count the 3x3 neighbourhood with x running fastest, so 4 is the centre, 0 and 8 are
    // corners, and 3 and 5 are edges. The last set leaves the centre alone.
    const std::vector<std::vector<int>> absentSets = {{}, {0}, {3}, {8, 5}, {4}, {0, 1, 2, 3, 5, 6, 7, 8}};
    for (const std::vector<int>& absent : absentSets) {
        SCOPED_TRACE(testing::Message() << "absent chunks: " << absent.size());
        World w;
        const ChunkPos centre{-5, 12};
        for (int i = 0; i < 9; ++i) {
            if (std::find(absent.begin(), absent.end(), i) != absent.end())
                continue;
            // Index 5 gives x + 1 and z + 0, which is chunk (-4, 12) here.
            const ChunkPos p{centre.x + i % 3 - 1, centre.z + i / 3 - 1};
            // The salts 1, 4, 7, 10 and so on shift the cycle of forms, so at one height
            // neighbouring chunks use different forms: section 0 has form 1 in chunk 0, form 4 in
            // chunk 1 and form 2 in chunk 2.
            w.insertChunk(mixedChunk(p, i * 3 + 1));
        }
        std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(w, centre);
        expectMatchesWorld(w, *snap);
    }
}

TEST(Snapshot, LaterEditsDoNotReachATakenSnapshot)
{
    World w;
    w.setBlock(3, 70, 3, BlockId::Stone);
    std::shared_ptr<ChunkSnapshot> before = makeSnapshot(w, {0, 0});
    w.setBlock(3, 70, 3, BlockId::Dirt);
    // This cell belongs to chunk (-1, 0) and reaches the snapshot only through its rim, so both
    // the centre and a neighbour are edited.
    w.setBlock(-1, 70, 3, BlockId::Sand);
    EXPECT_EQ(before->block(3, 70, 3), BlockId::Stone);
    EXPECT_EQ(before->block(-1, 70, 3), BlockId::Air);
    // The second snapshot shows that the edits did land, so the old values in the first one come
    // from its being a separate copy.
    std::shared_ptr<ChunkSnapshot> after = makeSnapshot(w, {0, 0});
    EXPECT_EQ(after->block(3, 70, 3), BlockId::Dirt);
    EXPECT_EQ(after->block(-1, 70, 3), BlockId::Sand);
}

TEST(Snapshot, AcceptedBlocksAreExactlyTheMachines)
{
    for (int id = 0; id < kBlockCount; ++id) {
        // 263 to 309 without 275, 289 to 300, 306 and 308 leaves 32 ids. They are plain numbers on
        // purpose of the check: renumbering blocks, or letting another block accept the wire,
        // fails here until this list follows.
        const bool jadeMachine = id >= 263 && id <= 309 && id != 275 && !(id >= 289 && id <= 300) && id != 306 &&
                                 id != 308;
        const bool containerMachine = id == 200 || id == 227 || id == 228 || id == 229;
        EXPECT_EQ(JadeMachines::acceptsItemTransferWire(static_cast<BlockId>(id)), jadeMachine || containerMachine)
            << id;
        EXPECT_EQ(PowerGrid::isWire(static_cast<BlockId>(id)), id == 226 || id == 275) << id;
    }
}

TEST(Snapshot, WireMasksLinkWiresAndMachinesOfTheCentreOnly)
{
    World w;
    for (int z = -1; z <= 1; ++z) {
        for (int x = -1; x <= 1; ++x)
            w.getOrCreateChunk({x, z});
    }
    // A wire with a neighbour of every kind.
    w.setBlock(8, 64, 8, BlockId::ItemTransferWire);
    // Around the wire, the plain Wire at +x, the two chambers above and below and the second
    // transfer wire at -z must link; Stone at -x and DungeonFloor at +z must not.
    w.setBlock(9, 64, 8, BlockId::Wire);
    w.setBlock(7, 64, 8, BlockId::Stone);
    w.setBlock(8, 65, 8, BlockId::CombustionChamber);
    w.setBlock(8, 63, 8, BlockId::SaturationChamber);
    w.setBlock(8, 64, 9, BlockId::DungeonFloor);
    w.setBlock(8, 64, 7, BlockId::ItemTransferWire);
    // Across the chunk borders.
    w.setBlock(15, 70, 0, BlockId::ItemTransferWire);
    // x = 16 lies in chunk (1, 0) and z = -1 in chunk (0, -1), so the mask of the wire at (15, 70,
    // 0) depends on rim cells.
    w.setBlock(16, 70, 0, BlockId::Refinery);
    w.setBlock(15, 70, -1, BlockId::ItemTransferWire);
    // At the floor and the ceiling of the world.
    w.setBlock(3, 0, 3, BlockId::ItemTransferWire);
    w.setBlock(3, 255, 3, BlockId::ItemTransferWire);
    // A plain wire gets no mask; neither does a wire of a neighbour chunk.
    w.setBlock(1, 80, 1, BlockId::Wire);
    w.setBlock(2, 80, 1, BlockId::OilDerrick);
    // These two wires touch across the border, but only the one at x = 0, inside the centre chunk,
    // records the link.
    w.setBlock(-1, 90, 5, BlockId::ItemTransferWire);
    w.setBlock(0, 90, 5, BlockId::ItemTransferWire);

    std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(w, {0, 0});
    struct Case {
        int x, y, z;
        uint8_t mask;
    };
    const Case cases[] = {
        {8, 64, 8, PowerGrid::WirePosX | PowerGrid::WirePosY | PowerGrid::WireNegY | PowerGrid::WireNegZ},
        {8, 64, 7, PowerGrid::WirePosZ},
        {15, 70, 0, PowerGrid::WirePosX | PowerGrid::WireNegZ},
        {3, 0, 3, 0},
        {3, 255, 3, 0},
        {1, 80, 1, 0},
        {-1, 90, 5, 0},
        {0, 90, 5, PowerGrid::WireNegX},
        {15, 70, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snap->wireMask(c.x, c.y, c.z), c.mask) << c.x << "," << c.y << "," << c.z;
    // Scans the whole padded array, so a stray mask on a cell outside the table also fails. The
    // four expected are (8, 64, 8), (8, 64, 7), (15, 70, 0) and (0, 90, 5).
    int masked = 0;
    for (int i = 0; i < ChunkSnapshot::kCells; ++i)
        masked += snap->wireMasks[i] != 0;
    EXPECT_EQ(masked, 4);
}

TEST(Snapshot, OnlyTheCentreChiselsAreSharedIn)
{
    World w;
    BitVolume half;
    half.palette = {BlockId::Air, BlockId::Stone};
    // Each entry of bits is an index into the palette, so 1 means Stone.
    for (int i = 0; i < BitVolume::kBits / 2; ++i)
        half.bits[i] = 1;
    ASSERT_EQ(w.setChisel(2, 70, 3, half, 0), BlockId::ChiseledBlock);
    ASSERT_EQ(w.setChisel(-1, 70, 3, half, 0), BlockId::ChiseledBlock);
    ASSERT_EQ(w.setChisel(2, 70, 16, half, 0), BlockId::ChiseledBlock);

    std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(w, {0, 0});
    ASSERT_EQ(snap->chisels.size(), 1u);
    // The centre is chunk (0, 0), so world and chunk-local coordinates coincide and can be used
    // for the key directly.
    auto it = snap->chisels.find(Chunk::cellKey(2, 70, 3));
    ASSERT_NE(it, snap->chisels.end());
    // Pointers are compared: the snapshot must hold the very volume the world holds, not an equal
    // copy.
    EXPECT_EQ(it->second, w.chiselAt(2, 70, 3));
    // Rim cells keep their block id even though their volumes are left out of the map.
    EXPECT_EQ(snap->block(-1, 70, 3), BlockId::ChiseledBlock);
    EXPECT_EQ(snap->block(2, 70, 16), BlockId::ChiseledBlock);

    // The volume outlives its cell's overwrite.
    w.setBlock(2, 70, 3, BlockId::Stone);
    ASSERT_NE(it->second, nullptr);
    EXPECT_EQ(it->second->filled(), BitVolume::kBits / 2);
}

// A batch edit locks each chunk once for all its cells, so a snapshot holds
// every cell of one chunk from before or every cell from after.
TEST(SnapshotThreads, EditIsAllOrNothingPerChunk)
{
    World w;
    for (int z = -1; z <= 1; ++z) {
        for (int x = -1; x <= 1; ++x) {
            auto c = std::make_shared<Chunk>(ChunkPos{x, z});
            c->setState(Chunk::State::Stitched);
            w.insertChunk(c);
        }
    }
    std::vector<World::BlockChange> batch;
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x)
            batch.push_back({x, 100, z, BlockId::Stone, 0});
    }
    // Adds 32 cells in chunk (1, 0) to the 256 in chunk (0, 0). Those at x = 16 are visible to the
    // snapshot as rim, so the batch spans two separately locked chunks.
    for (int z = 0; z < 16; ++z) {
        for (int y = 100; y < 102; ++y)
            batch.push_back({16, y, z, BlockId::Stone, 0});
    }

    std::atomic<bool> stop{false};
    std::atomic<int> snaps{0};
    std::atomic<int> torn{0};
    std::thread worker([&] {
        while (!stop.load(std::memory_order_acquire)) {
            std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(w, {0, 0});
            snaps.fetch_add(1);
            auto cell = [&](int x, int y, int z) {
                return std::pair(snap->block(x, y, z), snap->state(x, y, z));
            };
            // Each chunk gets its own reference cell, because a snapshot may rightly catch the
            // centre before an edit and the neighbour after it.
            const auto centre = cell(0, 100, 0);
            const auto border = cell(16, 100, 0);
            bool whole = true;
            for (int z = 0; z < 16; ++z) {
                for (int x = 0; x < 16; ++x)
                    whole = whole && cell(x, 100, z) == centre;
                whole = whole && cell(16, 100, z) == border && cell(16, 101, z) == border;
            }
            if (!whole)
                torn.fetch_add(1);
        }
    });
    // Waits for the first finished snapshot; otherwise all edits could be over before the worker
    // starts.
    while (snaps.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < 1500; ++i) {
        // Id and state together repeat only every 200 rounds, so cells left from a neighbouring
        // round are told apart. The id alternates, so each round changes every cell and the
        // expected change count is the full batch.
        const BlockId id = (i & 1) ? BlockId::Dirt : BlockId::Stone;
        for (World::BlockChange& c : batch) {
            c.id = id;
            c.state = static_cast<uint8_t>(1 + i % 200);
        }
        // EXPECT, not ASSERT: returning early would destroy a joinable std::thread, which
        // terminates the program.
        EXPECT_EQ(w.setBlocks(batch, false).changes.size(), batch.size());
    }
    stop.store(true, std::memory_order_release);
    worker.join();
    EXPECT_GT(snaps.load(), 1);
    EXPECT_EQ(torn.load(), 0);
}

// Workers keep their copy buffers per thread; concurrent snapshots of
// different neighbourhoods must not see each other's cells.
TEST(SnapshotThreads, ManyWorkersAgreeWithOneThread)
{
    World w;
    // Positions reach from -1 to 1, so a 5x5 area gives each of them all nine chunks. The salts
    // run from 0 to 24 without repeats.
    for (int z = -2; z <= 2; ++z) {
        for (int x = -2; x <= 2; ++x)
            w.insertChunk(mixedChunk({x, z}, (x + 2) * 5 + (z + 2)));
    }
    const ChunkPos positions[] = {{-1, -1}, {0, 0}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}};
    std::vector<std::shared_ptr<ChunkSnapshot>> reference;
    for (ChunkPos p : positions)
        reference.push_back(makeSnapshot(w, p));

    constexpr int kThreads = 4;
    std::atomic<int> differences{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 12; ++round) {
                // In any round the four threads work on four different positions, and each thread
                // moves to another position every round, so leftovers in a reused buffer would
                // show. Twelve rounds visit each position twice per thread.
                const size_t i = (t + round) % std::size(positions);
                std::shared_ptr<ChunkSnapshot> s = makeSnapshot(w, positions[i]);
                const ChunkSnapshot& r = *reference[i];
                const size_t n = ChunkSnapshot::kCells;
                // The comparison covers the rim as well; blocks need the element size, while the
                // other arrays are counted in bytes.
                const bool same = std::memcmp(s->blocks, r.blocks, n * sizeof(BlockId)) == 0 &&
                                  std::memcmp(s->states, r.states, n) == 0 &&
                                  std::memcmp(s->skyLight, r.skyLight, n) == 0 &&
                                  std::memcmp(s->blockLight, r.blockLight, n) == 0 &&
                                  std::memcmp(s->wireMasks, r.wireMasks, n) == 0;
                if (!same)
                    differences.fetch_add(1);
            }
        });
    }
    // The threads hold references to the world and the reference list, so they must finish before
    // these go out of scope and before the count is read.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(differences.load(), 0);
}

} // namespace
} // namespace tevak2
