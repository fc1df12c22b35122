#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/GenModeInfo.h"
#include "world/gen/JadeFeatures.h"
#include "world/gen/WorldGen.h"

#include "../../support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// A chunk as one line: a hash of every cell and state, one hash per quarter
// (so a diff says which corner moved), the kinds met and the four corner heights.
std::string scatterRow(Chunk& c)
{
    uint64_t whole = testsupport::kRecordHashStart;
    uint64_t quarter[4] = {whole, whole, whole, whole};
    std::map<int, int> counts;
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                const uint64_t cell = static_cast<uint64_t>(static_cast<uint16_t>(c.getBlock(x, y, z))) |
                                      (static_cast<uint64_t>(c.getBlockState(x, y, z)) << 16);
                whole = testsupport::recordHashValue(whole, cell, 3);
                uint64_t& q = quarter[(x >> 3) + 2 * (z >> 3)];
                q = testsupport::recordHashValue(q, cell, 3);
                ++counts[static_cast<uint16_t>(c.getBlock(x, y, z))];
            }
    for (int i = 0; i < 256; ++i)
        whole = testsupport::recordHashValue(whole, static_cast<uint64_t>(c.heightmap()[i]), 2);
    for (const glm::ivec3& s : c.takeFluidSeeds())
        whole = testsupport::recordHashValue(
            whole, (static_cast<uint64_t>(static_cast<uint32_t>(s.x)) << 32) ^ static_cast<uint32_t>(s.z) ^
                       (static_cast<uint64_t>(s.y) << 20));
    char buf[128];
    std::snprintf(buf, sizeof buf, "%016llx q %04llx %04llx %04llx %04llx kinds %zu h %d %d %d %d",
                  static_cast<unsigned long long>(whole), static_cast<unsigned long long>(quarter[0] & 0xffff),
                  static_cast<unsigned long long>(quarter[1] & 0xffff),
                  static_cast<unsigned long long>(quarter[2] & 0xffff),
                  static_cast<unsigned long long>(quarter[3] & 0xffff), counts.size(), c.heightmap()[0],
                  c.heightmap()[15], c.heightmap()[240], c.heightmap()[255]);
    return buf;
}

} // namespace

// Every world kind over chunks strewn far and wide, on both signs, and a
// block of three by three neighbours, so that rare features and the ones
// reaching over a chunk seam both land in some recorded chunk.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(GeneratedScatter, EveryKindOverChunksFarAndWideRecord)
{
    BlockRegistry::init();
    std::vector<ChunkPos> spots;
    uint32_t r = 0x2545F491u;
    auto next = [&r](int span) {
        r = r * 1664525u + 1013904223u;
        return static_cast<int>((r >> 8) % static_cast<uint32_t>(2 * span + 1)) - span;
    };
    for (int i = 0; i < 20; ++i) {
        const int span = i < 10 ? 120 : 4000;
        const int cx = next(span);
        spots.push_back({cx, next(span)});
    }
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            spots.push_back({-37 + dx, 58 + dz});

    std::string text;
    for (int m = 0; m < kGenModeCount; ++m) {
        WorldGen gen(4242u, static_cast<GenMode>(m));
        for (ChunkPos p : spots) {
            Chunk c(p);
            gen.generateChunk(c);
            text += "mode " + std::to_string(m) + " chunk " + std::to_string(p.x) + "," + std::to_string(p.z) + " " +
                    scatterRow(c) + "\n";
        }
    }
    testsupport::expectMatchesRecord("generated_scatter", text);
}

namespace {

std::string fixed3(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

} // namespace

// The overworld's placed features asked cell by cell over a square on both
// signs: where each volcano, spring, altar and slot stands and how it is shaped.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(GeneratedScatter, OverworldFeatureCellsOfASquareRecord)
{
    BlockRegistry::init();
    std::string text;
    for (uint32_t seed : {4242u, 77u}) {
        const WorldGen gen(seed);
        for (int cz = -6; cz <= 6; ++cz) {
            for (int cx = -6; cx <= 6; ++cx) {
                std::string row;
                WorldGen::Volcano v;
                if (gen.volcanoCell(cx, cz, v))
                    row += " volcano " + std::to_string(v.cx) + "," + std::to_string(v.cz) + " " + fixed3(v.coneR) +
                           " " + fixed3(v.craterR) + " " + fixed3(v.height) + " " + fixed3(v.craterDepth) + " " +
                           fixed3(v.baseY) + " " + std::to_string(v.lavaY);
                WorldGen::CliffSpring s;
                if (gen.cliffSpringCell(cx, cz, s))
                    row += " spring " + std::to_string(s.x) + "," + std::to_string(s.z) + " top " +
                           std::to_string(s.topY) + " dir " + std::to_string(s.dirX) + "," + std::to_string(s.dirZ) +
                           " foot " + std::to_string(s.footX) + "," + std::to_string(s.footY) + "," +
                           std::to_string(s.footZ) + " w " + std::to_string(s.width);
                glm::ivec3 altar{};
                if (gen.raidAltarAtCell(cx, cz, altar))
                    row += " altar " + std::to_string(altar.x) + "," + std::to_string(altar.y) + "," +
                           std::to_string(altar.z);
                glm::ivec3 portal{};
                if (gen.ohioPortalCenter(cx, cz, portal))
                    row += " portal " + std::to_string(portal.x) + "," + std::to_string(portal.y) + "," +
                           std::to_string(portal.z);
                int px = 0, pz = 0;
                if (gen.rudovovPatchCenter(cx, cz, px, pz))
                    row += " heap " + std::to_string(px) + "," + std::to_string(pz);
                if (!row.empty())
                    text += "seed " + std::to_string(seed) + " cell " + std::to_string(cx) + "," +
                            std::to_string(cz) + row + "\n";
            }
        }
        // Springs are rarer: a sparse wider square, and the chunks the first few pour into.
        int poured = 0;
        for (int cz = -60; cz <= 60; cz += 4) {
            for (int cx = -60; cx <= 60; cx += 4) {
                WorldGen::CliffSpring s;
                if (!gen.cliffSpringCell(cx, cz, s))
                    continue;
                text += "seed " + std::to_string(seed) + " spring cell " + std::to_string(cx) + "," +
                        std::to_string(cz) + " at " + std::to_string(s.x) + "," + std::to_string(s.z) + " top " +
                        std::to_string(s.topY) + " dir " + std::to_string(s.dirX) + "," + std::to_string(s.dirZ) +
                        " foot " + std::to_string(s.footX) + "," + std::to_string(s.footY) + "," +
                        std::to_string(s.footZ) + " w " + std::to_string(s.width) + "\n";
                if (poured++ >= 3)
                    continue;
                std::vector<ChunkPos> chunks{{s.x >> 4, s.z >> 4}};
                const ChunkPos below{(s.footX + 4 * s.dirX) >> 4, (s.footZ + 4 * s.dirZ) >> 4};
                if (below.x != chunks[0].x || below.z != chunks[0].z)
                    chunks.push_back(below);
                for (ChunkPos p : chunks) {
                    Chunk c(p);
                    gen.generateChunk(c);
                    text += "  chunk " + std::to_string(p.x) + "," + std::to_string(p.z) + " " + scatterRow(c) + "\n";
                }
            }
        }
        // Slots cut into the ground along two crossing lines of columns.
        for (int axis = 0; axis < 2; ++axis) {
            text += "seed " + std::to_string(seed) + (axis == 0 ? " slots along x:" : " slots along z:");
            for (int t = -3000; t <= 3000; t += 3) {
                const int x = axis == 0 ? t : 211;
                const int z = axis == 0 ? -173 : t;
                int ravine = 0, rift = 0;
                const bool r = gen.ravineSlot(x, z, ravine);
                const bool f = gen.faultRiftSlot(x, z, rift);
                if (r || f)
                    text += " " + std::to_string(t) + (r ? "r" + std::to_string(ravine) : "") +
                            (f ? "f" + std::to_string(rift) : "");
            }
            text += "\n";
        }
    }
    testsupport::expectMatchesRecord("generated_feature_cells", text);
}

// A chunk at the middle and one near the rim of the first region of each
// special kind met over a wide square: their ores, caverns, ice and ground
// are laid only inside such regions.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(GeneratedScatter, EverySpecialRegionKindAtItsMiddleAndRimRecord)
{
    BlockRegistry::init();
    std::string text;
    const WorldGen gen(4242u);
    std::map<int, int> seen;
    for (int cz = -12; cz <= 12; ++cz) {
        for (int cx = -12; cx <= 12; ++cx) {
            Biome b = Biome::Plains;
            int rx = 0, rz = 0;
            float radius = 0.0f;
            if (!gen.specialRegionCell(cx, cz, b, rx, rz, radius) || seen[static_cast<int>(b)]++ > 0)
                continue;
            text += "region " + std::to_string(static_cast<int>(b)) + " cell " + std::to_string(cx) + "," +
                    std::to_string(cz) + " at " + std::to_string(rx) + "," + std::to_string(rz) + " r " +
                    fixed3(radius) + "\n";
            const int rim = static_cast<int>(radius * 0.75f);
            for (ChunkPos p : {ChunkPos{rx >> 4, rz >> 4}, ChunkPos{(rx + rim) >> 4, (rz - rim / 2) >> 4}}) {
                Chunk c(p);
                gen.generateChunk(c);
                text += "  chunk " + std::to_string(p.x) + "," + std::to_string(p.z) + " " + scatterRow(c) + "\n";
            }
        }
    }
    for (const auto& [biome, count] : seen)
        text += "kind " + std::to_string(biome) + " cells " + std::to_string(count) + "\n";
    testsupport::expectMatchesRecord("generated_region_chunks", text);
}

// The fiery kind's groves, grottos and dunes grow only on the rare floors the
// lava leaves dry: the first few such chunks of each, walking out from the origin.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(GeneratedScatter, InfernoFeaturesOnTheirDryFloorsRecord)
{
    BlockRegistry::init();
    const WorldGen gen(4242u, GenMode::Inferno);
    std::string text;
    for (Biome wanted : {Biome::EmberGrove, Biome::LumeniteGrotto, Biome::SoulDunes}) {
        int found = 0;
        for (int j = -120; j <= 120 && found < 4; ++j) {
            for (int i = -120; i <= 120 && found < 4; i += 3) {
                const int x = 12 * i + 5, z = 12 * j + 5;
                const InfernoTerrain t = gen.infernoTerrainAt(x, z);
                if (t.lavaY >= t.floorY || gen.biomeAt(x, z) != wanted)
                    continue;
                ++found;
                Chunk c(ChunkPos{x >> 4, z >> 4});
                gen.generateChunk(c);
                text += "biome " + std::to_string(static_cast<int>(wanted)) + " floor " + std::to_string(t.floorY) +
                        " lava " + std::to_string(t.lavaY) + " chunk " + std::to_string(x >> 4) + "," +
                        std::to_string(z >> 4) + " " + scatterRow(c) + "\n";
            }
        }
    }
    testsupport::expectMatchesRecord("generated_inferno_floors", text);
}

namespace {

// One feature cell of the fiery kind's 12-block grid: its point, floor and hash.
struct InfernoFeatureCell {
    glm::ivec2 point;
    InfernoTerrain terrain;
    Biome biome;
    uint32_t hash;
};

// The first `count` feature cells walking out from the origin that `take` accepts.
std::vector<InfernoFeatureCell> infernoCells(const WorldGen& gen, int count,
                                             bool (*take)(const InfernoFeatureCell&))
{
    std::vector<InfernoFeatureCell> cells;
    for (int j = -120; j <= 120 && static_cast<int>(cells.size()) < count; ++j)
        for (int i = -120; i <= 120 && static_cast<int>(cells.size()) < count; ++i) {
            const uint32_t h = gen.cellHash(i, j, 0x0E8B3A61u);
            const glm::ivec2 f{12 * i + 3 + static_cast<int>(h % 6u), 12 * j + 3 + static_cast<int>((h >> 8) % 6u)};
            const InfernoFeatureCell cell{f, gen.infernoTerrainAt(f.x, f.y), gen.biomeAt(f.x, f.y), h};
            if (take(cell))
                cells.push_back(cell);
        }
    return cells;
}

bool dryFloor(const InfernoFeatureCell& c)
{
    return c.terrain.lavaY < c.terrain.floorY;
}

// The block a generated chunk holds at a world cell.
BlockId infernoBlock(const WorldGen& gen, std::map<std::pair<int, int>, std::unique_ptr<Chunk>>& chunks, int x, int y,
                     int z)
{
    std::unique_ptr<Chunk>& c = chunks[{x >> 4, z >> 4}];
    if (!c) {
        c = std::make_unique<Chunk>(ChunkPos{x >> 4, z >> 4});
        gen.generateChunk(*c);
    }
    return c->getBlock(x & 15, y, z & 15);
}

// A feature block is written only into air: the rock or lava the columns left
// keeps its cell.
bool featureOrGround(BlockId got, BlockId want)
{
    return got == want || got == BlockId::Ashrock || got == BlockId::AshSand || got == BlockId::ZodazedSoil ||
           got == BlockId::ZodazedStone || got == BlockId::Lava;
}

} // namespace

// The fiery kind's glow trees, glow spires and quartz crosses stand on the
// feature point of a 12-block cell whose floor the lava leaves dry, each in its
// own biome and on its share of the cell hashes; a floor under lava, or a hash
// outside the share, grows none.
TEST(GeneratedScatter, InfernoFeaturesOnTheirDryFloors)
{
    BlockRegistry::init();
    const WorldGen gen(4242u, GenMode::Inferno);
    std::map<std::pair<int, int>, std::unique_ptr<Chunk>> chunks;
    const auto at = [&](glm::ivec2 f, int dx, int y, int dz) { return infernoBlock(gen, chunks, f.x + dx, y, f.y + dz); };
    // Cells of each kind of feature found as laid: a run that laid none checks nothing.
    int laid[3] = {};
    const auto expect = [&](int kind, BlockId got, BlockId want, const std::string& what) {
        EXPECT_PRED2(featureOrGround, got, want) << what;
        laid[kind] += got == want ? 1 : 0;
    };
    struct Cell {
        int dx, dy, dz;
        BlockId block;
    };
    const auto where = [](const Cell& e) {
        return "at " + std::to_string(e.dx) + "," + std::to_string(e.dy) + "," + std::to_string(e.dz);
    };
    // A glow tree: a bark trunk 4 to 7 tall, lumenite round its top, canopy above.
    for (const InfernoFeatureCell& c : infernoCells(gen, 6, [](const InfernoFeatureCell& c) {
             return dryFloor(c) && c.biome == Biome::EmberGrove && (c.hash & 3u) != 0;
         })) {
        SCOPED_TRACE("glow tree at " + std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        const int y0 = c.terrain.floorY + 1, height = 4 + static_cast<int>((c.hash >> 18) & 3u);
        for (int k = 0; k < height; ++k)
            expect(0, at(c.point, 0, y0 + k, 0), BlockId::ZodazedBark, "trunk cell " + std::to_string(k));
        expect(0, at(c.point, 0, y0 + height, 0), BlockId::ZodazedCanopy, "canopy over the trunk");
        for (int dz = -3; dz <= 3; ++dz)
            for (int dx = -3; dx <= 3; ++dx) {
                const Cell top{dx, height - 1, dz, BlockId::Lumenite}, canopy{dx, height, dz, BlockId::ZodazedCanopy};
                if (std::abs(dx) + std::abs(dz) > 2) {
                    EXPECT_NE(at(c.point, dx, y0 + top.dy, dz), top.block) << where(top) << " is past the diamond";
                } else if (dx != 0 || dz != 0) {
                    expect(0, at(c.point, dx, y0 + top.dy, dz), top.block, where(top));
                }
                if (dx * dx + dz * dz <= 10) {
                    expect(0, at(c.point, dx, y0 + height, dz), canopy.block, where(canopy));
                } else {
                    EXPECT_NE(at(c.point, dx, y0 + height, dz), canopy.block) << where(canopy) << " is past the disc";
                }
            }
        for (const Cell& e : {Cell{-3, 0, -1, BlockId::ZodazedGlowcap}, Cell{3, 0, 1, BlockId::ZodazedGlowcap}})
            expect(0, at(c.point, e.dx, y0 + e.dy, e.dz), e.block, where(e));
    }
    // A glow spire: lumenite, two quartz, then one more cell per step of the hash's low bits.
    for (const InfernoFeatureCell& c : infernoCells(gen, 6, [](const InfernoFeatureCell& c) {
             return dryFloor(c) && c.biome == Biome::LumeniteGrotto && c.hash % 3u != 0;
         })) {
        SCOPED_TRACE("glow spire at " + std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        const int y0 = c.terrain.floorY + 1, q = static_cast<int>(c.hash & 3u);
        const BlockId column[] = {BlockId::Lumenite, BlockId::InfernoQuartzOre, BlockId::InfernoQuartzOre,
                                  BlockId::Lumenite, BlockId::InfernoQuartzOre, BlockId::InfernoQuartzOre};
        for (int k = 0; k < 3 + q; ++k)
            expect(1, at(c.point, 0, y0 + k, 0), column[k], "spire cell " + std::to_string(k));
        EXPECT_NE(at(c.point, 0, y0 + 3 + q, 0), column[3 + q < 6 ? 3 + q : 5]) << "the spire is 3 + q tall";
        for (const Cell& e : {Cell{1, 0, 0, BlockId::Lumenite}, Cell{-1, 0, 0, BlockId::Lumenite},
                              Cell{-3, 0, 1, BlockId::ZodazedGlowcap}, Cell{3, 0, 1, BlockId::ZodazedGlowcap}})
            expect(1, at(c.point, e.dx, y0 + e.dy, e.dz), e.block, where(e));
    }
    // A quartz cross: three quartz up from the floor, arms at the top.
    for (const InfernoFeatureCell& c : infernoCells(gen, 6, [](const InfernoFeatureCell& c) {
             return dryFloor(c) && c.biome == Biome::SoulDunes && (c.hash & 3u) == 0;
         })) {
        SCOPED_TRACE("quartz cross at " + std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        const int y0 = c.terrain.floorY + 1;
        for (const Cell& e : {Cell{0, 0, 0, BlockId::InfernoQuartzOre}, Cell{0, 1, 0, BlockId::InfernoQuartzOre},
                              Cell{0, 2, 0, BlockId::InfernoQuartzOre}, Cell{1, 2, 0, BlockId::InfernoQuartzOre},
                              Cell{-1, 2, 0, BlockId::InfernoQuartzOre}})
            expect(2, at(c.point, e.dx, y0 + e.dy, e.dz), e.block, where(e));
        EXPECT_NE(at(c.point, 0, y0 + 3, 0), BlockId::InfernoQuartzOre) << "the cross is 3 tall";
    }
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_GT(laid[kind], 4) << "feature kind " << kind << " laid almost nothing";
    // None: each biome's point under lava, and outside each biome's share of the hashes.
    struct None {
        const char* name;
        bool (*take)(const InfernoFeatureCell&);
        BlockId block;
    };
    const None none[] = {
        {"a grove under lava", [](const InfernoFeatureCell& c) { return !dryFloor(c) && c.biome == Biome::EmberGrove; },
         BlockId::ZodazedBark},
        {"a grotto under lava",
         [](const InfernoFeatureCell& c) { return !dryFloor(c) && c.biome == Biome::LumeniteGrotto; },
         BlockId::Lumenite},
        {"dunes under lava", [](const InfernoFeatureCell& c) { return !dryFloor(c) && c.biome == Biome::SoulDunes; },
         BlockId::InfernoQuartzOre},
        {"a dry grove, hash low bits 0",
         [](const InfernoFeatureCell& c) { return dryFloor(c) && c.biome == Biome::EmberGrove && (c.hash & 3u) == 0; },
         BlockId::ZodazedBark},
        {"a dry grotto, hash a multiple of 3",
         [](const InfernoFeatureCell& c) {
             return dryFloor(c) && c.biome == Biome::LumeniteGrotto && c.hash % 3u == 0;
         },
         BlockId::InfernoQuartzOre},
        {"dry dunes, hash low bits not 0",
         [](const InfernoFeatureCell& c) { return dryFloor(c) && c.biome == Biome::SoulDunes && (c.hash & 3u) != 0; },
         BlockId::InfernoQuartzOre},
    };
    for (const None& row : none) {
        const std::vector<InfernoFeatureCell> cells = infernoCells(gen, 2, row.take);
        EXPECT_FALSE(cells.empty()) << row.name << ": none met";
        for (const InfernoFeatureCell& c : cells) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(c.point.x) + "," + std::to_string(c.point.y));
            const int y = std::max(c.terrain.floorY, c.terrain.lavaY) + 1;
            EXPECT_NE(at(c.point, 0, y + 1, 0), row.block);
            EXPECT_NE(at(c.point, 0, c.terrain.floorY + 2, 0), row.block);
        }
    }
}

// The Jade world's grid features cell by cell over a square on both signs:
// each hash test, and whether the clearance tests let it be built.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(GeneratedScatter, JadeFeatureCellsOfASquareRecord)
{
    BlockRegistry::init();
    const WorldGen gen(4242u, GenMode::Jade);
    std::string text;
    for (int j = -14; j <= 14; ++j) {
        text += "pits row " + std::to_string(j) + ":";
        for (int i = -14; i <= 14; ++i) {
            jade::VibraphonePit pit;
            if (!jade::vibraphonePitCandidate(gen, i, j, pit)) {
                text += " -";
                continue;
            }
            text += " " + std::to_string(pit.cx) + "," + std::to_string(pit.cz) + "/" + std::to_string(pit.ri) + "/" +
                    std::to_string(pit.ro) + "/" + std::to_string(pit.depth) +
                    (jade::vibraphonePitValid(gen, pit) ? "v" : "");
        }
        text += "\n";
    }
    for (int j = -8; j <= 8; ++j) {
        for (int i = -8; i <= 8; ++i) {
            std::string row;
            int x = 0, z = 0;
            if (jade::cityCandidate(gen, i, j, x, z))
                row += " city " + std::to_string(x) + "," + std::to_string(z) + (jade::cityClear(gen, x, z) ? "c" : "");
            if (jade::oilFieldCandidate(gen, i, j, x, z))
                row += " oil " + std::to_string(x) + "," + std::to_string(z);
            jade::CliffSlab slabs[jade::kSlabsPerCell];
            jade::buildCellSlabs(gen, i, j, slabs);
            uint64_t h = testsupport::kRecordHashStart;
            for (const jade::CliffSlab& s : slabs) {
                h = testsupport::recordHashValue(h, static_cast<uint32_t>(s.cx), 4);
                h = testsupport::recordHashValue(h, static_cast<uint32_t>(s.cz), 4);
                h = testsupport::recordHashValue(h, static_cast<uint32_t>(std::lround(s.cosA * 1000.0f)), 4);
                h = testsupport::recordHashValue(h, static_cast<uint32_t>(std::lround(s.sinA * 1000.0f)), 4);
                h = testsupport::recordHashValue(h, static_cast<uint32_t>(s.halfLength), 4);
                h = testsupport::recordHashValue(h, static_cast<uint32_t>(s.halfWidth), 4);
                h = testsupport::recordHashValue(h, static_cast<uint32_t>(s.raise), 4);
            }
            char hex[24];
            std::snprintf(hex, sizeof hex, " slabs %016llx", static_cast<unsigned long long>(h));
            row += hex;
            text += "cell " + std::to_string(i) + "," + std::to_string(j) + row + "\n";
        }
    }
    // The per-chunk tests over a square of chunks.
    std::vector<ChunkPos> built;
    for (int cz = -40; cz <= 40; ++cz) {
        for (int cx = -40; cx <= 40; ++cx) {
            std::string row;
            jade::FlintBoulder f;
            if (jade::flintBoulderOf(gen, cx, cz, f))
                row += " flint " + std::to_string(f.px) + "," + std::to_string(f.pz) + " " + std::to_string(f.a) +
                       "/" + std::to_string(f.c) + " " + std::to_string(f.offX) + "," + std::to_string(f.offZ) +
                       " base " + std::to_string(f.base);
            jade::SiliconCluster s;
            if (jade::siliconClusterOf(gen, cx, cz, s))
                row += " silicon " + std::to_string(s.px) + "," + std::to_string(s.pz) + " " + std::to_string(s.s) +
                       " " + std::to_string(s.h);
            jade::KineticGeode g;
            if (jade::kineticGeodeOf(gen, cx, cz, g))
                row += " geode " + std::to_string(g.gx) + "," + std::to_string(g.gy) + "," + std::to_string(g.gz) +
                       " " + std::to_string(g.e);
            for (int k = 0; k < 10; ++k) {
                jade::ElementalOre o;
                if (jade::elementalOreOf(gen, cx, cz, k, o))
                    row += " ore" + std::to_string(k) + " " + std::to_string(static_cast<int>(o.ore)) + " " +
                           std::to_string(o.x) + "," + std::to_string(o.z) + " " + std::to_string(o.y0);
            }
            if (!row.empty())
                text += "chunk " + std::to_string(cx) + "," + std::to_string(cz) + row + "\n";
            if (!row.empty() && built.size() < 6)
                built.push_back({cx, cz});
        }
    }
    // The first few of those chunks generated, so each feature is seen laid into the ground.
    for (ChunkPos p : built) {
        Chunk c(p);
        gen.generateChunk(c);
        text += "built " + std::to_string(p.x) + "," + std::to_string(p.z) + " " + scatterRow(c) + "\n";
    }
    // Cliff raises, shell ore and conductive bits along a line of columns.
    text += "cliff raise:";
    for (int x = -3000; x <= 3000; x += 7)
        if (const int r = jade::cliffRaiseAt(gen, x, 401 - x / 3); r != 0)
            text += " " + std::to_string(x) + ":" + std::to_string(r);
    text += "\nshell and conductive:";
    for (int i = -40; i <= 40; ++i)
        text += " " + std::to_string(jade::kineticShellOre(4242u, i, 30 + i, -2 * i)) +
                std::to_string(jade::conductiveHash(4242u, 3 * i, 20 - i, i) & 0xffu);
    text += "\n";
    testsupport::expectMatchesRecord("generated_jade_cells", text);
}

// The floating islands' falls: found through the island cells' own hash (a
// third of the islands pour one), each recorded with the chunk it pours into
// and the chunk's neighbours to the east and south.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(GeneratedScatter, ZodazedIslandFallsWhereTheyPourRecord)
{
    BlockRegistry::init();
    const WorldGen gen(4242u, GenMode::Zodazed);
    constexpr uint32_t kIslandCellSalt = 0xF0BE5701u;
    std::string text;
    int falls = 0;
    for (int cz = -3; cz <= 3 && falls < 5; ++cz) {
        for (int cx = -3; cx <= 3 && falls < 5; ++cx) {
            const uint32_t h = gen.cellHash(cx, cz, kIslandCellSalt);
            if (h % 3u != 0)
                continue;
            ++falls;
            const int x = 96 * cx + 16 + static_cast<int>((h >> 3) & 63u);
            const int z = 96 * cz + 16 + static_cast<int>((h >> 11) & 63u);
            const ChunkPos at{x >> 4, z >> 4};
            for (ChunkPos p : {at, ChunkPos{at.x + 1, at.z}, ChunkPos{at.x, at.z + 1}}) {
                Chunk c(p);
                gen.generateChunk(c);
                int poured = 0;
                for (int y = 0; y < 256; ++y)
                    for (int lz = 0; lz < 16; ++lz)
                        for (int lx = 0; lx < 16; ++lx)
                            poured += c.getBlock(lx, y, lz) == BlockId::ZodazedFall;
                text += "island " + std::to_string(cx) + "," + std::to_string(cz) + " chunk " + std::to_string(p.x) +
                        "," + std::to_string(p.z) + " fall cells " + std::to_string(poured) + " " + scatterRow(c) +
                        "\n";
            }
        }
    }
    testsupport::expectMatchesRecord("generated_zodazed_falls", text);
}

// The altars and the Ohio gates stamped over the ground: the chunk each stands
// in and its neighbours, so both the middle and the clipped edges are held,
// and for a gate every chunk its causeway climbs through.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(GeneratedScatter, AltarsAndGatesAcrossTheirChunksRecord)
{
    BlockRegistry::init();
    const WorldGen gen(4242u);
    std::string text;
    auto record = [&](const std::string& what, int x, int z) {
        Chunk c(ChunkPos{x >> 4, z >> 4});
        gen.generateChunk(c);
        text += "  " + what + " chunk " + std::to_string(x >> 4) + "," + std::to_string(z >> 4) + " " +
                scatterRow(c) + "\n";
    };
    int altars = 0;
    for (int cz = -6; cz <= 6 && altars < 3; ++cz) {
        for (int cx = -6; cx <= 6 && altars < 3; ++cx) {
            glm::ivec3 a{};
            if (!gen.raidAltarAtCell(cx, cz, a))
                continue;
            ++altars;
            text += "altar " + std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.z) + "\n";
            record("middle", a.x, a.z);
            for (int side : {-6, 6}) {
                if ((a.x + side) >> 4 != a.x >> 4)
                    record("side x" + std::to_string(side), a.x + side, a.z);
                if ((a.z + side) >> 4 != a.z >> 4)
                    record("side z" + std::to_string(side), a.x, a.z + side);
            }
        }
    }
    int gates = 0;
    for (int cz = -40; cz <= 40 && gates < 2; ++cz) {
        for (int cx = -40; cx <= 40 && gates < 2; ++cx) {
            glm::ivec3 g{};
            if (!gen.ohioPortalCenter(cx, cz, g))
                continue;
            ++gates;
            text += "gate " + std::to_string(g.x) + "," + std::to_string(g.y) + "," + std::to_string(g.z) + "\n";
            for (int dx = -16; dx <= 64; dx += 16)
                record("along " + std::to_string(dx), g.x + dx, g.z);
            record("north", g.x, g.z - 8);
            record("south", g.x, g.z + 8);
        }
    }
    testsupport::expectMatchesRecord("generated_altars_gates", text);
}
