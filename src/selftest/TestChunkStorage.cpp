/*
 * Checks voxel storage from the bottom up: index arithmetic first, then block reads and writes
 * through World, then the palette and light arrays inside one ChunkSection. The last two tests
 * bring in the generator, one adding up the storage of lit chunks and the other waiting for worker
 * threads to fill a chunk that an edit created. Each test builds its own world or sections, so no
 * voxel state passes between them. The tests that need block data call BlockRegistry::init
 * themselves, so they don't rely on an earlier test having done so.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <cstdint>
#include <cstdio>
#include <chrono>
#include <memory>
#include <thread>

namespace tevak2 {

void testCoords()
{
    selftest::describe("coords");
    // Block to chunk: arithmetic shift, so negative blocks floor toward minus infinity.
    CHECK((0 >> 4) == 0);
    CHECK((15 >> 4) == 0);
    CHECK((16 >> 4) == 1);
    // Division would truncate to 0 here and put blocks -1 and 0 in the same chunk.
    CHECK((-1 >> 4) == -1);
    CHECK((-16 >> 4) == -1);
    CHECK((-17 >> 4) == -2);
    // Block to chunk-local cell.
    CHECK((0 & 15) == 0);
    CHECK((17 & 15) == 1);
    CHECK((-1 & 15) == 15);
    CHECK((-16 & 15) == 0);
    // Shift and mask must agree: block -17 is chunk -2, cell 15, and -2 * 16 + 15 gives -17 back.
    CHECK((-17 & 15) == 15);
    // Section cell index x + z*16 + y*256.
    CHECK((15 + 15 * 16 + 15 * 256) == 4095);
    CHECK((1 + 3 * 16 + 2 * 256) == 561);
    CHECK((5 + 5 * 16 + 5 * 256) == 1365);
    // Section of a height, and the local height inside it.
    CHECK((255 >> 4) == 15);
    CHECK((80 >> 4) == 5);
    CHECK((80 & 15) == 0);
    // Region of a chunk: 32 x 32 chunks.
    CHECK((3 >> 5) == 0);
    CHECK((-2 >> 5) == -1);
    CHECK((1281 >> 5) == 40);
    // Chunk index inside a region.
    CHECK(((3 & 31) + 32 * (-2 & 31)) == 963);
    // The largest index, 31 + 32 * 31 = 1023, so a region's 1024 chunks fill 0..1023 without gaps.
    CHECK(((-1 & 31) + 32 * (-1 & 31)) == 1023);
}

} // namespace tevak2

namespace tevak2 {

void testChunkWorld()
{
    selftest::describe("chunk + world");
    World w;
    // Reading a chunk that isn't loaded gives Air and must not create it, hence the count of 0
    // afterwards.
    CHECK(w.getBlock(0, 64, 0) == BlockId::Air);
    CHECK(w.loadedCount() == 0);

    // Heights 15 and 16 lie in sections 0 and 1 of the same chunk, so two writes load only one
    // chunk.
    w.setBlock(3, 15, 4, BlockId::Stone);
    w.setBlock(3, 16, 4, BlockId::Dirt);
    CHECK(w.getBlock(3, 15, 4) == BlockId::Stone);
    CHECK(w.getBlock(3, 16, 4) == BlockId::Dirt);
    CHECK(w.loadedCount() == 1);

    // Neighbouring blocks across a chunk border: x 15 belongs to chunk 0 and x 16 to chunk 1,
    // which raises the count to 2.
    w.setBlock(15, 70, 0, BlockId::CoalOre);
    w.setBlock(16, 70, 0, BlockId::IronOre);
    CHECK(w.getBlock(15, 70, 0) == BlockId::CoalOre);
    CHECK(w.getBlock(16, 70, 0) == BlockId::IronOre);
    CHECK(w.loadedCount() == 2);
    CHECK((w.getChunk({0, 0}) != nullptr));
    CHECK((w.getChunk({1, 0}) != nullptr));

    w.setBlock(-1, 80, -1, BlockId::GoldOre);
    CHECK(w.getBlock(-1, 80, -1) == BlockId::GoldOre);
    CHECK((w.getChunk({-1, -1}) != nullptr));
    {
        // Reads the same block through the chunk itself: -1 & 15 is 15 on both axes.
        std::shared_ptr<Chunk> c = w.getChunk({-1, -1});
        CHECK(c && c->getBlock(15, 80, 15) == BlockId::GoldOre);
    }

    // Heights outside the world read as Air instead of wrapping into a valid section.
    CHECK(w.getBlock(0, -5, 0) == BlockId::Air);
    CHECK(w.getBlock(0, 999, 0) == BlockId::Air);

    w.setBlock(3, 15, 4, BlockId::Air);
    CHECK(w.getBlock(3, 15, 4) == BlockId::Air);
    CHECK(w.getSky(3, 200, 4) == 15);
    CHECK(w.getBlockLight(3, 200, 4) == 0);

    std::shared_ptr<Chunk> c00 = w.getChunk({0, 0});
    if (c00) {
        // The heightmap is computed explicitly before it is read. With the stone at 15 removed,
        // the dirt at 16 tops column (3, 4), and the height is the cell above it, 17.
        c00->computeHeightmap();
        CHECK(c00->height(3, 4) == 17);
    } else {
        // A missing chunk counts as a failure, so the check can't vanish silently.
        selftest::report(false, "c00->height(3, 4) == 17", __FILE__, __LINE__);
    }

    {
        World w2;
        w2.setBlock(0, 5, 0, BlockId::Stone);
        std::shared_ptr<Chunk> c = w2.getChunk({0, 0});
        if (c) {
            CHECK(c->section(0).empty() == false);
            CHECK(c->section(15).empty() == true);
            CHECK(c->section(0).nonAir == 1);
        } else {
            // Without the chunk the three checks cannot run; they all fail.
            selftest::report(false, "c->section(0).empty() == false", __FILE__, __LINE__);
            selftest::report(false, "c->section(15).empty() == true", __FILE__, __LINE__);
            selftest::report(false, "c->section(0).nonAir == 1", __FILE__, __LINE__);
        }
    }

    // Block writes alone allocate no light or state arrays. While an array is null the getters
    // answer with a default, 15 for sky and 0 for block light.
    ChunkSection partial;
    partial.set(0, 0, 0, BlockId::Stone);
    CHECK(partial.getSky(15, 15, 15) == 15);
    CHECK(partial.getBlockLight(15, 15, 15) == 0);
    CHECK(partial.skyLight == nullptr);
    CHECK(partial.blockLight == nullptr);
    CHECK(partial.states == nullptr);

    // The first value that differs from the default allocates the sky array, and the untouched
    // cells must still read 15 from it.
    partial.setSky(1, 2, 3, 7);
    CHECK(partial.skyLight != nullptr);
    CHECK(partial.getSky(1, 2, 3) == 7);
    CHECK(partial.getSky(0, 0, 0) == 15);
    CHECK(partial.blockLight == nullptr);

    // Writing the value a cell already reads as must not allocate.
    partial.setBlockLight(4, 5, 6, 0);
    CHECK(partial.blockLight == nullptr);

    // A uniform fill drops the array again and changes the value that all cells share, so the 7
    // written above now reads 4.
    partial.fillSky(4);
    CHECK(partial.skyLight == nullptr);
    CHECK(partial.getSky(1, 2, 3) == 4);
}

void testPaletteSection()
{
    selftest::describe("section palette");
    BlockRegistry::init();
    static const BlockId P[5] = {BlockId::Air, BlockId::Stone, BlockId::Dirt, BlockId::Sand, BlockId::Grass};

    ChunkSection s;
    CHECK(s.empty());
    CHECK(s.idx == nullptr);
    CHECK(s.nonAir == 0);

    for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                s.set(x, y, z, BlockId::Stone);
    CHECK(!s.empty());
    CHECK(s.nonAir == ChunkSection::VOL);

    // After compacting, a section of one block needs no index array: a null idx means every cell
    // is palette[0].
    s.compact();
    CHECK(s.idx == nullptr);
    CHECK(s.palette.size() == 1);
    CHECK(s.get(5, 5, 5) == BlockId::Stone);

    // Writing into a uniform section has to bring the index array back. Only the Air write changes
    // nonAir, since Dirt and Sand replace Stone one for one.
    s.set(1, 1, 1, BlockId::Dirt);
    s.set(2, 2, 2, BlockId::Sand);
    s.set(3, 3, 3, BlockId::Air);
    CHECK(s.idx != nullptr);
    CHECK(s.get(1, 1, 1) == BlockId::Dirt);
    CHECK(s.get(2, 2, 2) == BlockId::Sand);
    CHECK(s.get(3, 3, 3) == BlockId::Air);
    CHECK(s.nonAir == ChunkSection::VOL - 1);

    // Decodes palette and idx directly instead of calling get, so the stored layout itself is
    // tested. Cell 561 is x 1, z 3, y 2, and (7 + 2 + 9) % 5 = 3 expects Sand.
    auto allMatch = [&](const ChunkSection& sec) {
        for (int i = 0; i < ChunkSection::VOL; ++i) {
            const int x = i & 15;
            const int z = (i >> 4) & 15;
            const int y = i >> 8;
            BlockId got;
            if (sec.idx)
                got = sec.palette[sec.idx[i]];
            else if (sec.palette.empty())
                return false;
            else
                got = sec.palette[0];
            if (got != P[(7 * x + y + 3 * z) % 5])
                return false;
        }
        return true;
    };

    ChunkSection m;
    int expectNonAir = 0;
    for (int i = 0; i < ChunkSection::VOL; ++i) {
        const int x = i & 15;
        const int z = (i >> 4) & 15;
        const int y = i >> 8;
        const BlockId id = P[(7 * x + y + 3 * z) % 5];
        m.set(x, y, z, id);
        if (id != BlockId::Air)
            ++expectNonAir;
    }
    CHECK(allMatch(m));
    CHECK(m.nonAir == expectNonAir);

    // Compacting may rearrange the palette, but no cell may decode differently and the count must
    // hold.
    m.compact();
    CHECK(allMatch(m));
    CHECK(m.nonAir == expectNonAir);

    // Clearing cell by cell must end with no index array even though compact isn't called.
    for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                m.set(x, y, z, BlockId::Air);
    CHECK(m.empty());
    CHECK(m.idx == nullptr);
    CHECK(m.nonAir == 0);

    // The bulk path takes one 16-bit id per cell, in cell index order.
    uint16_t raw[ChunkSection::VOL];
    for (int i = 0; i < ChunkSection::VOL; ++i)
        raw[i] = static_cast<uint16_t>(P[i % 5]);
    ChunkSection b;
    b.setBlocksFromRaw(raw);
    bool bulkOk = true;
    for (int i = 0; i < ChunkSection::VOL && bulkOk; ++i) {
        BlockId got;
        // An empty palette stands for all Air here, whereas allMatch rejects it because its
        // pattern always holds solid blocks.
        if (b.idx)
            got = b.palette[b.idx[i]];
        else if (b.palette.empty())
            got = BlockId::Air;
        else
            got = b.palette[0];
        bulkOk = got == static_cast<BlockId>(raw[i]);
    }
    CHECK(bulkOk);
}

void testSectionMemory()
{
    selftest::describe("section memory (lazy arrays)");
    BlockRegistry::init();
    WorldGen gen(1337, static_cast<GenMode>(0), SuperflatConfig{});

    // Storage of generated, lit land chunks against five flat bytes per cell.
    uint64_t newTotal = 0;
    uint64_t oldTotal = 0;
    int sampled = 0;
    // Tries up to 4096 spread-out positions and stops after four land chunks. For example, j = 65
    // gives chunk (3, 16).
    for (int j = 0; j < 4096 && sampled < 4; ++j) {
        const int cx = (j % 64) * 3;
        const int cz = (j / 64) * 5 + 11;
        // Tests the height at the chunk's centre column first, so rejected positions cost no
        // generation.
        if (gen.terrainHeightAt(cx * 16 + 8, cz * 16 + 8) < 62)
            continue;
        auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
        gen.generateChunk(*c);
        // Compacted before measuring and then lit, so the totals include whatever light arrays the
        // lighting pass allocates.
        c->compact();
        Lighting::computeChunk(*c);
        for (int i = 0; i < Chunk::NUM_SECTIONS; ++i) {
            const ChunkSection& s = c->section(i);
            // Counts capacity rather than size, because spare room in the vector is allocated
            // memory too.
            newTotal += s.palette.capacity() * sizeof(BlockId);
            newTotal += s.idx ? ChunkSection::VOL : 0;
            newTotal += s.states ? ChunkSection::VOL : 0;
            newTotal += s.skyLight ? ChunkSection::VOL : 0;
            newTotal += s.blockLight ? ChunkSection::VOL : 0;
            if (!s.palette.empty())
                oldTotal += 20480;
        }
        ++sampled;
    }
    const uint64_t avgNew = sampled > 0 ? newTotal / static_cast<uint64_t>(sampled) : 0;
    const uint64_t avgOld = sampled > 0 ? oldTotal / static_cast<uint64_t>(sampled) : 0;

    CHECK(sampled > 0);
    std::printf("[selftest]   lit land chunk: ~%zu KB voxel data (old layout ~%zu KB) = %d%% of old\n",
                static_cast<size_t>(avgNew >> 10), static_cast<size_t>(avgOld >> 10),
                avgOld > 0 ? static_cast<int>(avgNew * 100 / avgOld) : 0);
    CHECK(avgOld > 0);
    // Cross-multiplied to avoid rounding: new storage must stay below 75% of the old layout.
    CHECK(avgNew * 100 < avgOld * 75);
}

void testPhantomChunkHeal()
{
    selftest::describe("phantom empty chunk regenerates");
    BlockRegistry::init();
    World w;
    {
        ChunkManager cm(w, 12648430, static_cast<GenMode>(0), 2, SuperflatConfig{});

        // An edit ahead of the generator creates a bare chunk.
        w.setBlock(1000, 64, 1000, BlockId::Water);
        // 1000 >> 4 is 62, so the edit landed in chunk (62, 62).
        const std::shared_ptr<Chunk> phantom = w.getChunk({62, 62});
        CHECK(phantom && phantom->state() == Chunk::State::Empty);

        bool healed = false;
        for (int pass = 0; pass < 400 && !healed; ++pass) {
            cm.update(glm::vec3(1000.5f, 64.0f, 1000.5f), 3, 2);
            // Gives the workers up to 200 ms per pass; the next update then carries on from
            // whatever they finished.
            for (int poll = 0; poll < 200 && cm.busy(); ++poll)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const std::shared_ptr<Chunk> c = w.getChunk({62, 62});
            // Relies on the order of the State enum: anything after Generating counts as
            // generated.
            healed = c && c->state() > Chunk::State::Generating;
        }
        CHECK(healed);
    }
}

} // namespace tevak2
