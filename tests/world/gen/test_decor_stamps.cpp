#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/DecorFrame.h"
#include "world/gen/DecorPasses.h"
#include "world/gen/GenMath.h"
#include "world/gen/WorldGen.h"

#include "../../support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// What a pass left in a chunk: a hash of every cell and state, how many cells
// differ from the chunk as it was handed in, and the box around them.
using Cells = std::vector<uint32_t>;

Cells cellsOf(const Chunk& c)
{
    Cells out(16 * 256 * 16);
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                out[static_cast<size_t>((y * 16 + z) * 16 + x)] = static_cast<uint16_t>(c.getBlock(x, y, z)) |
                                                                  (static_cast<uint32_t>(c.getBlockState(x, y, z)) << 16);
    return out;
}

// A fresh chunk holding the given cells.
void fill(Chunk& c, const Cells& cells)
{
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                const uint32_t v = cells[static_cast<size_t>((y * 16 + z) * 16 + x)];
                if (v == 0)
                    continue;
                c.setBlock(x, y, z, static_cast<BlockId>(v & 0xffffu));
                if (v >> 16)
                    c.setBlockState(x, y, z, static_cast<uint8_t>(v >> 16));
            }
}

std::string stampedRow(const Chunk& c, const Cells& before)
{
    uint64_t h = testsupport::kRecordHashStart;
    int changed = 0;
    int lo[3] = {16, 256, 16}, hi[3] = {-1, -1, -1};
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                const uint32_t v = static_cast<uint16_t>(c.getBlock(x, y, z)) |
                                   (static_cast<uint32_t>(c.getBlockState(x, y, z)) << 16);
                h = testsupport::recordHashValue(h, v, 3);
                if (v == before[static_cast<size_t>((y * 16 + z) * 16 + x)])
                    continue;
                ++changed;
                const int at[3] = {x, y, z};
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], at[k]);
                    hi[k] = std::max(hi[k], at[k]);
                }
            }
    char buf[128];
    if (changed == 0)
        std::snprintf(buf, sizeof buf, "%016llx none", static_cast<unsigned long long>(h));
    else
        std::snprintf(buf, sizeof buf, "%016llx changed %d box %d,%d,%d..%d,%d,%d",
                      static_cast<unsigned long long>(h), changed, lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    return buf;
}

uint32_t spread(uint32_t i)
{
    return decor::cellHash(0x5EEDu, static_cast<int32_t>(i), 7);
}

// A pass over the grid cells of size `size` that a chunk's stamps can come
// from, each cell with a hash of this round in place of its own.
template <class Pass>
void overCells(decor::Stamper& st, const WorldGen& gen, int size, uint32_t round, Pass&& pass)
{
    const int before = size / 2 + 8;
    for (int cz = gen::floorDiv(st.z0 - before, size); cz <= gen::floorDiv(st.z0 + 15 + before, size); ++cz)
        for (int cx = gen::floorDiv(st.x0 - before, size); cx <= gen::floorDiv(st.x0 + 15 + before, size); ++cx)
            pass(st, gen, cx, cz, spread(round * 977u + static_cast<uint32_t>(cx * 31 + cz)));
}

} // namespace

// Every biome's trees, shrubs, ponds, water plants and ground cover, each
// pass stamped on its own into an empty chunk and into the generated one at
// the first column of the biome, with a run of hashes in place of the cells' own.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(DecorStamps, EveryPassInEveryBiomeRecord)
{
    BlockRegistry::init();
    const WorldGen gen(4242u);
    std::vector<bool> met(static_cast<size_t>(Biome::COUNT), false);
    std::string text;
    for (int z = -6000; z <= 6000; z += 120) {
        for (int x = -6000; x <= 6000; x += 120) {
            const auto b = static_cast<size_t>(gen.biomeAt(x, z));
            if (b >= met.size() || met[b])
                continue;
            met[b] = true;
            const ChunkPos p{x >> 4, z >> 4};
            Chunk generated(p);
            gen.generateChunk(generated);
            const Cells ground = cellsOf(generated);
            const Cells blank(ground.size(), 0u);
            text += "biome " + std::to_string(b) + " chunk " + std::to_string(p.x) + "," + std::to_string(p.z) + "\n";
            struct Named {
                const char* name;
                int size;
                void (*pass)(decor::Stamper&, const WorldGen&, int, int, uint32_t);
            };
            const Named passes[] = {{"tree", 5, decor::treeCell},       {"shrub", 9, decor::shrubCell},
                                    {"pond", 37, decor::pondCell},      {"hairdryer", 13, decor::hairdryerCell},
                                    {"cavern", 13, decor::ohioCavernCell}, {"sinkhole", 17, decor::ohioSinkholeCell},
                                    {"spire", 82, decor::purpleIceSpireCell}};
            for (const Named& n : passes) {
                for (bool empty : {true, false}) {
                    Chunk c(p);
                    const Cells& before = empty ? blank : ground;
                    fill(c, before);
                    decor::Stamper st(c);
                    for (uint32_t round = 0; round < 3; ++round)
                        overCells(st, gen, n.size, round, n.pass);
                    text += std::string("  ") + n.name + (empty ? " empty " : " ground ") + stampedRow(c, before) +
                            "\n";
                }
            }
            {
                // A pond needs a flat square of ground, which few random centres meet: every
                // centre of each cell, with low bits that pass the biome's chance and pick the
                // smallest pond, so any flat square of the chunk gets its pond.
                Chunk c(p);
                fill(c, ground);
                decor::Stamper st(c);
                for (int cz = gen::floorDiv(st.z0 - 12, 37); cz <= gen::floorDiv(st.z0 + 27, 37); ++cz)
                    for (int cx = gen::floorDiv(st.x0 - 12, 37); cx <= gen::floorDiv(st.x0 + 27, 37); ++cx)
                        for (uint32_t b = 0; b < 25; ++b)
                            for (uint32_t a = 0; a < 25; ++a) {
                                uint32_t h = (b << 16) | (a << 8);
                                while ((h >> 3) % 3u != 0 || h % 100u >= 8u)
                                    ++h;
                                decor::pondCell(st, gen, cx, cz, h);
                            }
                text += "  ponds " + stampedRow(c, ground) + "\n";
            }
            for (bool empty : {true, false}) {
                Chunk c(p);
                const Cells& before = empty ? blank : ground;
                fill(c, before);
                decor::Stamper st(c);
                for (int lz = 0; lz < 16; ++lz)
                    for (int lx = 0; lx < 16; ++lx) {
                        decor::waterPlantColumn(st, gen, st.x0 + lx, st.z0 + lz, spread(lx + 16u * lz));
                        decor::ohioCaveFloorColumn(st, gen, st.x0 + lx, st.z0 + lz);
                        decor::groundColumn(st, gen, st.x0 + lx, st.z0 + lz);
                    }
                text += std::string("  columns") + (empty ? " empty " : " ground ") + stampedRow(c, before) + "\n";
            }
            for (uint32_t i = 0; i < 6; ++i) {
                Chunk c(p);
                fill(c, ground);
                decor::Stamper st(c);
                // Hashes that pass the rare once-a-chunk draws, so their shapes are seen.
                decor::desertOasis(st, gen, spread(i) - spread(i) % 700u);
                decor::purpleIceRing(st, gen, spread(i + 100u) - spread(i + 100u) % 75u);
                decor::DecorStream ores(spread(i + 200u));
                decor::oreVeins(st, ores);
                decor::DecorStream uranium(spread(i + 300u));
                decor::uraniumDeposits(st, gen, uranium);
                decor::DecorStream meme(spread(i + 400u));
                decor::ohioMemeOre(st, gen, meme);
                text += "  chunk passes " + std::to_string(i) + " " + stampedRow(c, ground) + "\n";
            }
        }
    }
    testsupport::expectMatchesRecord("decor_stamps", text);
}
