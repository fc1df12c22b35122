/*
 * Turns generated worlds into plain text and compares that text with stored records, so a change
 * in generator output shows up as a changed line. Each test builds one string from fixed seeds and
 * coordinates and hands it to testsupport::expectMatchesRecord once, at its end, under its own
 * record name. Chunks go through generatedRow, which fills a fresh one, or straight to chunkRow
 * when the test wrote the cells itself; both rest on the order-sensitive checksum in fold. Because
 * of that, the order of loops and of appended fields is part of the recorded result, and
 * reordering them changes the text even when the world is the same.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/Dodivuv.h"
#include "world/gen/EndlessSchool.h"
#include "world/gen/GenModeInfo.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvGenomeFile.h"
#include "world/gen/WorldGen.h"

#include "../../support/RecordedText.h"
#include "../../support/TempDir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// One checksum step in the manner of FNV-1a, except that it takes a whole value at a time instead
// of a byte. The result depends on order: folding a then b differs from b then a.
uint64_t fold(uint64_t h, uint64_t v)
{
    // The product wraps modulo 2^64, which is well defined for unsigned integers, so the result is
    // the same on every platform.
    return (h ^ v) * 0x100000001B3ull;
}

// One line per chunk: a checksum of every cell, state, height and fluid seed,
// the three commonest blocks with their counts, and a few column heights.
std::string chunkRow(Chunk& c)
{
    // The same starting value is used for every checksum in these tests. Changing it, or the
    // multiplier in fold, invalidates all the recorded hex strings at once.
    uint64_t h = 0xcbf29ce484222325ull;
    std::map<int, int> counts;
    // Cells are visited by y, then z, then x. The checksum depends on this order, so the loops
    // can't be swapped for speed without rewriting the records.
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                // Narrowing to an unsigned 16-bit value keeps the id non-negative, both for the
                // checksum and as the key in counts.
                const auto b = static_cast<uint16_t>(c.getBlock(x, y, z));
                h = fold(fold(h, b), c.getBlockState(x, y, z));
                ++counts[b];
            }
    // Heights are folded as the chunk stores them, so code that writes blocks by hand has to call
    // computeHeightmap before asking for a row.
    for (int i = 0; i < 256; ++i)
        h = fold(h, c.heightmap()[i]);
    // Taken once into a local because the row needs the list twice, for the checksum and for its
    // size. The seeds are folded in list order, so the same seeds queued in another order give
    // another checksum.
    const std::vector<glm::ivec3> seeds = c.takeFluidSeeds();
    for (const glm::ivec3& s : seeds)
        h = fold(fold(fold(h, static_cast<uint32_t>(s.x)), static_cast<uint32_t>(s.y)), static_cast<uint32_t>(s.z));
    // The map hands its pairs over in rising block id, and the stable sort keeps that order among
    // equal counts, so ties print the same way each time. Counts of 1:100, 2:300 and 3:100 come
    // out as 2x300 1x100 3x100.
    std::vector<std::pair<int, int>> byCount(counts.begin(), counts.end());
    std::stable_sort(byCount.begin(), byCount.end(), [](auto a, auto b) { return a.second > b.second; });
    std::ostringstream row;
    // Sixteen hex digits and the terminating zero need 17 bytes, so 20 is enough.
    char hex[20];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    row << hex << " kinds " << counts.size() << " seeds " << seeds.size() << " state " << static_cast<int>(c.state());
    // The limit covers chunks with fewer than three kinds of block; one that is all air prints a
    // single pair.
    for (size_t i = 0; i < std::min<size_t>(3, byCount.size()); ++i)
        row << " " << byCount[i].first << "x" << byCount[i].second;
    row << " h";
    // In a 16 by 16 map, 0, 15 and 255 are corners and 136 = 8 * 16 + 8 is a middle column. They
    // give a reader real heights to compare when the checksum alone has changed.
    for (int at : {0, 15, 136, 255})
        row << " " << c.heightmap()[at];
    return row.str();
}

// Generates into a new chunk on each call, so nothing carries over from an earlier row. The row
// names seed, mode and position so that it can be reproduced alone, and it already ends in a
// newline, which callers must not add again.
std::string generatedRow(const WorldGen& gen, int cx, int cz)
{
    Chunk c(ChunkPos{cx, cz});
    gen.generateChunk(c);
    std::ostringstream row;
    row << "seed " << gen.seed() << " mode " << static_cast<int>(gen.mode()) << " chunk " << cx << "," << cz << " "
        << chunkRow(c) << "\n";
    return row.str();
}

// Block coordinate to chunk coordinate, rounding down. The shift gives -1 for -1 and -2 for -17,
// where a division by 16 would give 0 and -1 and pick the wrong chunk west or north of the origin.
int chunkOf(int block)
{
    return block >> 4;
}

std::string f3(float v)
{
    char buf[32];
    // The size limit means a very large value is cut off at 31 characters instead of running past
    // the buffer.
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

} // namespace

// Every world kind at a few chunks spread over both signs of both axes and two
// seeds, well away from the origin too.
TEST(GeneratedRecords, EveryKindFillsItsChunksTheSameWay)
{
    BlockRegistry::init();
    // These chunks start at blocks 48,-32, at -144,208 and at -2400,-1552, so negative coordinates
    // are exercised on both axes.
    const ChunkPos spots[] = {{3, -2}, {-9, 13}, {-150, -97}};
    std::string text;
    for (uint32_t seed : {1337u, 90210u}) {
        // Kinds are walked by number up to and including Crucible. A kind numbered after it stays
        // out of this record until the bound is moved.
        for (int m = 0; m <= static_cast<int>(GenMode::Crucible); ++m) {
            WorldGen gen(seed, static_cast<GenMode>(m));
            for (ChunkPos p : spots)
                text += generatedRow(gen, p.x, p.z);
        }
    }
    testsupport::expectMatchesRecord("generated_kinds", text);
}

// The overworld's rarer ground: chunks picked by the generator's own searches
// (volcanoes, rivers, waterfalls, springs, special regions, trash heaps), so
// each feature's carving and decoration is in the record.
TEST(GeneratedRecords, OverworldFeaturesAreCarvedTheSameWay)
{
    BlockRegistry::init();
    std::string text;
    for (uint32_t seed : {1337u, 424242u}) {
        WorldGen gen(seed);
        // Writes the outcome of a search and, on success, the chunk that holds the place. A failed
        // search still leaves a "none" line, so a feature that vanishes changes the text instead
        // of silently dropping out. It captures gen by reference and is therefore declared anew
        // for each seed.
        auto add = [&](const char* what, bool found, int x, int z) {
            text += std::string(what) + (found ? " at " + std::to_string(x) + "," + std::to_string(z) : " none") + "\n";
            if (found)
                text += generatedRow(gen, chunkOf(x), chunkOf(z));
        };
        WorldGen::Volcano v;
        const bool volcano = gen.nearestVolcano(900, -700, 2500, v);
        add("volcano", volcano, v.cx, v.cz);
        // The shape is written only after a successful search, since v describes a volcano only
        // then.
        if (volcano)
            text += "  cone " + f3(v.coneR) + " crater " + f3(v.craterR) + " height " + f3(v.height) + " depth " +
                    f3(v.craterDepth) + " base " + f3(v.baseY) + " lava " + std::to_string(v.lavaY) + "\n";
        RiverCrossing r;
        const bool river = gen.nearestMainRiver(-1200, 800, 1500, r);
        // The casts drop the fraction toward zero, so -37.6 becomes -37. The sample grid and the
        // basin query below use the same casts and stay centred on the same column.
        add("river", river, static_cast<int>(r.x), static_cast<int>(r.z));
        if (river) {
            text += "  flow " + f3(r.dirX) + "," + f3(r.dirZ) + " width " + f3(r.width) + " water " +
                    std::to_string(r.waterY) + " order " + std::to_string(r.order) + "\n";
            // Seven rows of seven samples, 8 blocks apart, reach 24 blocks to either side of the
            // crossing, so the record shows the river's cross-section as well as its middle.
            for (int dz = -24; dz <= 24; dz += 8) {
                text += "  river row " + std::to_string(dz) + ":";
                for (int dx = -24; dx <= 24; dx += 8) {
                    // Each sample is one slash-separated group in a fixed field order. The letters
                    // s, c, w and o follow the last number only when their flag is set, so a plain
                    // river cell ends in its order number.
                    const RiverSample q = gen.riverSampleAt(static_cast<int>(r.x) + dx, static_cast<int>(r.z) + dz);
                    text += " " + std::to_string(q.feature) + "/" + f3(q.valley) + "/" + f3(q.depthFactor) + "/" +
                            f3(q.width) + "/" + std::to_string(q.waterY) + "/" + std::to_string(q.bedY) + "/" +
                            std::to_string(q.fallTopY) + "/" + std::to_string(q.order) +
                            (q.source ? "s" : "") + (q.confluence ? "c" : "") + (q.waterfall ? "w" : "") +
                            (q.outlet ? "o" : "");
                }
                text += "\n";
            }
            // Asked at the crossing, so the figures belong to the river recorded above. The three
            // properties at the end appear as words only while they hold; losing one shortens the
            // line.
            const RiverGraphStats st = gen.riverGraphStatsNear(static_cast<int>(r.x), static_cast<int>(r.z));
            text += "  basin nodes " + std::to_string(st.nodes) + " edges " + std::to_string(st.edges) + " sources " +
                    std::to_string(st.sources) + " confluences " + std::to_string(st.confluences) + " outlets " +
                    std::to_string(st.outlets) + " lakes " + std::to_string(st.lakes) + " widest " +
                    f3(st.maxWidth) + (st.acyclic ? " acyclic" : "") + (st.allReachOcean ? " drained" : "") +
                    (st.downstreamWidthMonotonic ? " widening" : "") + "\n";
        }
        // A crossing of its own, separate from r, which holds the river found above.
        RiverCrossing w;
        const bool fall = gen.nearestWaterfall(1500, 1500, 2000, w);
        add("waterfall", fall, static_cast<int>(w.x), static_cast<int>(w.z));
        WorldGen::CliffSpring s;
        const bool spring = gen.nearestCliffSpring(-600, -600, 1500, s);
        add("spring", spring, s.x, s.z);
        if (spring)
            text += "  top " + std::to_string(s.topY) + " dir " + std::to_string(s.dirX) + "," +
                    std::to_string(s.dirZ) + " foot " + std::to_string(s.footX) + "," + std::to_string(s.footY) +
                    "," + std::to_string(s.footZ) + " width " + std::to_string(s.width) + "\n";
        // Both loops test patch before the next call, so px and pz still hold the centre that the
        // successful call wrote. Without that test a later cell could overwrite them.
        int px = 0, pz = 0;
        bool patch = false;
        for (int cz = -8; cz <= 8 && !patch; ++cz)
            for (int cx = -8; cx <= 8 && !patch; ++cx)
                patch = gen.rudovovPatchCenter(cx, cz, px, pz);
        add("trash heap", patch, px, pz);
        // The first few special regions along a diagonal, each a chunk at its centre.
        int regions = 0;
        // Kept outside the region loop so that one portal per seed is enough. Once ohio is true,
        // later Ohio regions skip the search; if the search fails, the next Ohio region tries
        // again.
        glm::ivec3 portal{};
        bool ohio = false;
        // Integer division makes the second coordinate step every other cell: c = -6 gives 3, -5
        // gives 2, 1 gives 0 and 5 gives -2. The walk ends early once four regions have been
        // found.
        for (int c = -6; c <= 6 && regions < 4; ++c) {
            Biome b = Biome::Plains;
            int rx = 0, rz = 0;
            float radius = 0.0f;
            if (!gen.specialRegionCell(c, -c / 2, b, rx, rz, radius))
                continue;
            ++regions;
            add(WorldGen::biomeStats(b).name, true, rx, rz);
            text += "  radius " + f3(radius) + "\n";
            // Only an Ohio region goes on to the portal search, and only while no portal has been
            // recorded for this seed.
            if (b != Biome::Ohio || ohio)
                continue;
            // Turns the span of 400 blocks on either side of the region's centre into the cell
            // numbers ohioPortalCenter takes. For rz = 1000 that is 600 / 192 = 3 up to 1400 / 192
            // = 7. This pz is a loop counter and hides the trash heap's pz.
            for (int pz = (rz - 400) / 192; pz <= (rz + 400) / 192 && !ohio; ++pz)
                for (int px2 = (rx - 400) / 192; px2 <= (rx + 400) / 192 && !ohio; ++px2)
                    ohio = gen.ohioPortalCenter(px2, pz, portal);
            add("ohio portal", ohio, portal.x, portal.z);
            if (ohio)
                text += "  portal y " + std::to_string(portal.y) + "\n";
        }
    }
    // Shells along the first stretch of beach met walking east, column by column.
    {
        WorldGen gen(1337u);
        int bx = 0, bz = 0;
        bool beach = false;
        // Rows lie 97 blocks apart and are probed every 7 blocks, which finds a beach without
        // visiting each column. Changing either step may settle on another beach and so change the
        // whole shell list.
        for (int z = -2000; z <= 2000 && !beach; z += 97)
            for (int x = -3000; x <= 3000 && !beach; x += 7)
                if (gen.biomeAt(x, z) == Biome::Beach) {
                    beach = true;
                    bx = x;
                    bz = z;
                }
        // If no column matched, bx and bz are still zero and the scan below runs around the
        // origin.
        text += "beach at " + std::to_string(bx) + "," + std::to_string(bz) + " shells";
        // Covers offsets -160 to 159 on both axes, 102400 columns. Shells are written as offsets
        // from the beach column, so world positions are found by adding the two.
        for (int dz = -160; dz < 160; ++dz)
            for (int dx = -160; dx < 160; ++dx)
                if (gen.seashellAt(bx + dx, bz + dz))
                    text += " " + std::to_string(dx) + "," + std::to_string(dz);
        text += "\n";
    }
    // Every special region cell of a square, both seeds: which biome, where, how wide.
    for (uint32_t seed : {1337u, 424242u}) {
        WorldGen gen(seed);
        // Fifteen rows of fifteen cells per seed, one line for each cz, so the record reads like a
        // map.
        for (int cz = -7; cz <= 7; ++cz) {
            text += "regions " + std::to_string(seed) + " row " + std::to_string(cz) + ":";
            for (int cx = -7; cx <= 7; ++cx) {
                // Reset for each cell, so a value written for one region can't leak into the next.
                Biome b = Biome::Plains;
                int rx = 0, rz = 0;
                float radius = 0.0f;
                // The call is the condition, so its outputs are filled in before the first branch
                // reads them. A region of biome 3 at -1200,450 with radius 87.9 prints as
                // 3@-1200,450r87, while an empty cell prints a dash to keep its place in the row.
                text += gen.specialRegionCell(cx, cz, b, rx, rz, radius)
                            ? " " + std::to_string(static_cast<int>(b)) + "@" + std::to_string(rx) + "," +
                                  std::to_string(rz) + "r" + std::to_string(static_cast<int>(radius))
                            : " -";
            }
            text += "\n";
        }
    }
    testsupport::expectMatchesRecord("generated_features", text);
}

// The column answers every other system asks of the overworld and the themed
// kinds, on a coarse grid over both signs.
TEST(GeneratedRecords, ColumnAnswersOverAWideGrid)
{
    BlockRegistry::init();
    std::string text;
    // The bound is inclusive, so the number equal to kGenModeCount is asked as well and its
    // answers are recorded beside those of the lower numbers.
    for (int modeNumber = 0; modeNumber <= kGenModeCount; ++modeNumber) {
        const auto mode = static_cast<GenMode>(modeNumber);
        WorldGen gen(77u, mode);
        // Nine by nine columns, 600 blocks apart, for each mode: wide enough to cross regions
        // while the record stays of a readable size.
        for (int z = -2400; z <= 2400; z += 600) {
            for (int x = -2400; x <= 2400; x += 600) {
                const ClimateSample cl = gen.climateAt(x, z);
                const WorldGen::DistantColumn d = gen.distantColumnAt(x, z);
                text += "mode " + std::to_string(static_cast<int>(mode)) + " " + std::to_string(x) + "," +
                        std::to_string(z) + " biome " + std::to_string(static_cast<int>(gen.biomeAt(x, z))) +
                        " climate " + std::to_string(static_cast<int>(cl.climate)) + " " + f3(cl.temperature) +
                        " " + f3(cl.humidity) + " surface " + std::to_string(gen.surfaceHeight(x, z)) +
                        " terrain " + std::to_string(gen.terrainHeightAt(x, z)) + " distant " +
                        std::to_string(d.top) + "/" + std::to_string(d.bottom) + "/" +
                        std::to_string(d.extraUnderside) + "/" + std::to_string(d.surface) + "/" +
                        std::to_string(d.biome) + "\n";
                // Extra lines are written only for the kind whose query they use, indented under
                // the common line of the same column.
                if (mode == GenMode::Inferno) {
                    const InfernoTerrain t = gen.infernoTerrainAt(x, z);
                    text += "  inferno " + std::to_string(t.floorY) + " " + std::to_string(t.ceilingY) + " " +
                            std::to_string(t.lavaY) + " " + std::to_string(t.ledgeY) + " " + f3(t.pillar) +
                            (gen.infernoHairdryerRegionAt(x, z) ? " hairdryer\n" : "\n");
                }
                if (mode == GenMode::Weed)
                    text += "  weed " + std::to_string(static_cast<int>(gen.weedBiomeAt(x, z))) + "\n";
                // Everything below is overworld data, so the other kinds go on to the next column
                // here.
                if (mode != GenMode::Overworld)
                    continue;
                const MacroTerrain m = gen.macroTerrainAt(x, z, true);
                const WorldGen::FaultSample fs = gen.faultAt(x, z);
                const SpecialRegionSample sr = gen.specialRegionAt(x, z);
                // The six answers after "masks" are joined without separators in the order ohio,
                // tevak creek, rudovov, ravine, seashell, safe spawn. A column where only
                // seashellAt answers 1 and the rest 0 reads 000010, so a new mask belongs at the
                // end.
                text += "  macro " + f3(m.continentalness) + " " + f3(m.tectonic) + " " + f3(m.erosion) + " " +
                        f3(m.temperature) + " " + f3(m.humidity) + " " + f3(m.riverWetness) + " " +
                        std::to_string(m.height) + " fault " + f3(fs.distance) + " " + f3(fs.strength) + " " +
                        f3(fs.width) + " " + f3(fs.offset) + " region " + std::to_string(static_cast<int>(sr.biome)) +
                        " " + f3(sr.weight) + " amp " + f3(gen.terrainAmpAt(x, z)) + " base " +
                        std::to_string(gen.baseSurfaceHeight(x, z)) + " masks " +
                        std::to_string(gen.ohioMaskAt(x, z)) + std::to_string(gen.tevakCreekRegionAt(x, z)) +
                        std::to_string(gen.rudovovRegionAt(x, z)) + std::to_string(gen.ravineColumn(x, z)) +
                        std::to_string(gen.seashellAt(x, z)) + std::to_string(gen.safeOverworldSpawnColumn(x, z)) +
                        "\n";
            }
        }
    }
    // Biome::COUNT itself is included, so what biomeStats returns for that value is held to the
    // record too.
    for (int b = 0; b <= static_cast<int>(Biome::COUNT); ++b) {
        const BiomeStats& st = WorldGen::biomeStats(static_cast<Biome>(b));
        text += "biome " + std::to_string(b) + " " + st.name + " " + f3(st.temperature) + " " + f3(st.humidity) + " " +
                f3(st.roughness) + " " + f3(st.danger) + (st.aquatic ? " aquatic\n" : "\n");
    }
    for (int m = 0; m <= kGenModeCount; ++m) {
        const GenModeInfo& info = genModeInfo(static_cast<GenMode>(m));
        // The number asked for stands beside the mode stored in the returned row, so a table entry
        // out of its place shows as two different numbers.
        text += "mode row " + std::to_string(m) + " " + std::to_string(static_cast<int>(info.mode)) + " " +
                std::to_string(static_cast<int>(info.climate)) + (info.overworldSurfaceRule ? " overworld\n" : "\n");
    }
    for (int c = 0; c <= 5; ++c)
        text += std::string("climate ") + std::to_string(c) + " " + climateName(static_cast<Climate>(c)) + "\n";
    testsupport::expectMatchesRecord("generated_columns", text);
}

// The story valley written into blank chunks over its whole box, and its
// authored ground, roads and objectives column by column.
TEST(GeneratedRecords, StoryTownStampsEveryChunkOfTheValley)
{
    BlockRegistry::init();
    std::string text;
    // Together the loops cover 12 by 25 chunks, blocks -96 to 303 on x and -96 to 95 on z.
    for (int cz = -6; cz <= 5; ++cz) {
        for (int cx = -6; cx <= 18; ++cx) {
            Chunk c(ChunkPos{cx, cz});
            // A marker fill, so that the cells the town clears show too.
            for (int y = 70; y <= 100; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        c.setBlock(x, y, z, BlockId::Sponge);
            Dodivuv::stamp(c);
            // Has to follow the stamp, because chunkRow reads the stored heights and the record
            // should show the ground after the town is written.
            c.computeHeightmap();
            text += "chunk " + std::to_string(cx) + "," + std::to_string(cz) + " " + chunkRow(c) + "\n";
        }
    }
    // This grid reaches past the stamped chunks, to x 360 and z 150 in either direction, so the
    // answers outside the box are recorded as well. The letter c marks city and k marks core.
    for (int z = -150; z <= 150; z += 15) {
        text += "z " + std::to_string(z) + ":";
        for (int x = -140; x <= 360; x += 20)
            text += " " + std::to_string(Dodivuv::surfaceY(x, z)) + (Dodivuv::city(x, z) ? "c" : "") +
                    (Dodivuv::core(x, z) ? "k" : "") + "/" + f3(Dodivuv::roadDistance(x, z)) + "/" +
                    f3(Dodivuv::terrainWeight(x, z));
        text += "\n";
    }
    for (int s = 0; s < Dodivuv::kStageCount; ++s) {
        const Dodivuv::TargetColumn t = Dodivuv::targetColumn(s);
        text += "stage " + std::to_string(s) + " " + f3(t.x) + "," + f3(t.z) + " clear";
        const int tx = static_cast<int>(t.x), tz = static_cast<int>(t.z);
        // Six digits per stage: offsets -3, -2, 2 and 3 along x at height 84, then the target
        // column itself at heights 82 and 86. A change in the extent of the clear space flips one
        // or more of them.
        for (int d : {-3, -2, 2, 3})
            text += Dodivuv::objectiveClearance(tx + d, 84, tz) ? " 1" : " 0";
        text += Dodivuv::objectiveClearance(tx, 82, tz) ? " 1" : " 0";
        text += Dodivuv::objectiveClearance(tx, 86, tz) ? " 1\n" : " 0\n";
    }
    // Receives a building's cells as buildingCells puts them and keeps only a running checksum and
    // a count, so no chunk is needed to hold the building.
    struct Sink : Dodivuv::CellSink {
        uint64_t h = 0xcbf29ce484222325ull;
        int n = 0;
        // The checksum follows the order in which cells arrive, and a cell put twice is counted
        // twice. Negative coordinates pass through uint32_t, so -1 is folded as 4294967295 and not
        // sign-extended to 64 bits.
        void put(int x, int y, int z, BlockId block) override
        {
            h = fold(fold(fold(fold(h, static_cast<uint32_t>(x)), static_cast<uint32_t>(y)), static_cast<uint32_t>(z)),
                     static_cast<uint16_t>(block));
            ++n;
        }
    };
    for (int i = 0; i < Dodivuv::kBuildingCount; ++i) {
        const Dodivuv::Building& b = Dodivuv::building(i);
        // A new sink per building restarts the checksum, which lets a mismatch be traced to one
        // building.
        Sink sink;
        Dodivuv::buildingCells(b, sink);
        char hex[20];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sink.h));
        text += "building " + std::to_string(i) + " kind " + std::to_string(b.kind) + " at " + std::to_string(b.x) +
                "," + std::to_string(b.z) + " cells " + std::to_string(sink.n) + " " + hex + "\n";
    }
    testsupport::expectMatchesRecord("story_valley", text);
}

// The themed kinds at the places their own searches name: Jade cities, oil
// fields, landings and charged caves, the schools and gates of the Zodazed,
// the lairs of Revav Ari and rolled pockets.
TEST(GeneratedRecords, ThemedKindsAtTheirOwnPlaces)
{
    BlockRegistry::init();
    std::string text;
    // Takes the generator as an argument because this test uses several. It has no "none" case, so
    // callers call it only after a place has been found.
    auto add = [&](const WorldGen& gen, const std::string& what, int x, int z) {
        text += what + " at " + std::to_string(x) + "," + std::to_string(z) + "\n";
        text += generatedRow(gen, chunkOf(x), chunkOf(z));
    };
    {
        WorldGen jade(4242u, GenMode::Jade);
        int x = 0, z = 0, cities = 0, fields = 0;
        for (int cz = -4; cz <= 4; ++cz)
            for (int cx = -4; cx <= 4; ++cx) {
                // The counter is tested first, so the search stops being called after two finds,
                // and raised last, so only a find counts. The increment yields at least 1 and
                // doesn't affect the condition. Both searches write into the same x and z, which
                // is why each result is used straight away.
                if (cities < 2 && jade.jadeCityCenter(cx, cz, x, z) && ++cities)
                    add(jade, "jade city", x, z);
                if (fields < 2 && jade.jadeOilFieldCenter(cx, cz, x, z) && ++fields)
                    add(jade, "oil field", x, z);
            }
        if (jade.nearestJadeOilField(700, -300, x, z))
            text += "nearest oil field " + std::to_string(x) + "," + std::to_string(z) + "\n";
        if (jade.nearestMoonAsteroidLanding(-500, 200, x, z))
            add(jade, "landing", x, z);
        int caves = 0;
        // One counter walks a grid 15 cells wide: c = 0 is cell -7,-7, c = 16 is -6,-6 and c = 199
        // is -3,6. The walk ends at two caves.
        for (int c = 0; c < 200 && caves < 2; ++c) {
            WorldGen::JadeElectricCave cave;
            if (!jade.jadeElectricCave(c % 15 - 7, c / 15 - 7, cave))
                continue;
            ++caves;
            uint64_t h = 0xcbf29ce484222325ull;
            // The path is reduced to its length and a checksum of its points in order, so a path
            // with the same cells reversed counts as a change.
            for (const glm::ivec3& p : cave.path)
                h = fold(fold(fold(h, static_cast<uint32_t>(p.x)), static_cast<uint32_t>(p.y)),
                         static_cast<uint32_t>(p.z));
            char hx[20];
            std::snprintf(hx, sizeof hx, "%016llx", static_cast<unsigned long long>(h));
            text += "cave mouth " + std::to_string(cave.mouth.x) + "," + std::to_string(cave.mouth.y) + "," +
                    std::to_string(cave.mouth.z) + " dir " + std::to_string(cave.dir.x) + "," +
                    std::to_string(cave.dir.y) + " path " + std::to_string(cave.path.size()) + " " + hx + "\n";
            add(jade, "cave", cave.mouth.x, cave.mouth.z);
        }
        // Predictions are written in the order they are returned, so that order is part of the
        // record.
        for (const JadeOrePrediction& o : jade.predictJadeOres(ChunkPos{-3, 7}))
            text += "ore " + std::to_string(static_cast<int>(o.ore)) + " " + std::to_string(o.position.x) + "," +
                    std::to_string(o.position.y) + "," + std::to_string(o.position.z) + "\n";
        for (int z2 = -1500; z2 <= 1500; z2 += 500)
            for (int x2 = -1500; x2 <= 1500; x2 += 500)
                text += "jade column " + std::to_string(x2) + "," + std::to_string(z2) + " natural " +
                        std::to_string(jade.jadeNaturalHeight(x2, z2)) + " cliff " +
                        std::to_string(jade.lavenderCliffRegionAt(x2, z2)) + "/" +
                        std::to_string(jade.lavenderCliffHeightAt(x2, z2)) + "/" +
                        std::to_string(jade.lavenderCliffBaseHeightAt(x2, z2)) + " lowland " +
                        std::to_string(static_cast<int>(jade.jadeLowlandBiomeAt(x2, z2))) + "\n";
    }
    {
        WorldGen zodazed(1179604306u, GenMode::Zodazed);
        int gx = 0, gz = 0, gy = 0;
        // The height comes back last, after x and z, and goes into the label because add writes
        // only the column.
        if (zodazed.zodazedLatteGateNear(900, -900, gx, gz, gy))
            add(zodazed, "latte gate y " + std::to_string(gy), gx, gz);
        int sx = 0, sz = 0, schools = 0, firstX = 0, firstZ = 0;
        for (int z = -600; z <= 600 && schools < 2; z += 40)
            for (int x = -600; x <= 600 && schools < 2; x += 40)
                if (zodazed.zodazedSchoolCenterAt(x, z, sx, sz) && !(schools == 1 && sx == firstX && sz == firstZ)) {
                    text += "school at " + std::to_string(sx) + "," + std::to_string(sz) + "\n";
                    // Only the first school is written in full, from 90 blocks west of its centre
                    // to 44 east and 24 to either side on z. With the centre at 0,0 that is chunks
                    // -6 to 2 by -2 to 1, 36 rows; the second school gets one row.
                    if (schools++ == 0) {
                        firstX = sx;
                        firstZ = sz;
                        // The whole school with its tower and path.
                        for (int cz = chunkOf(sz - 24); cz <= chunkOf(sz + 24); ++cz)
                            for (int cx = chunkOf(sx - 90); cx <= chunkOf(sx + 44); ++cx)
                                text += generatedRow(zodazed, cx, cz);
                    } else {
                        text += generatedRow(zodazed, chunkOf(sx), chunkOf(sz));
                    }
                }
        // The columns run along a slanted line, z being three quarters of x: 400 pairs with 300
        // and -2000 with -1500. Only x is printed.
        for (int x = -2000; x <= 2000; x += 400)
            text += "zodazed height " + std::to_string(x) + " " + std::to_string(zodazed.zodazedHeight(x, 3 * x / 4)) +
                    "\n";
    }
    {
        WorldGen revav(515u, GenMode::RevavAri);
        int n = 0;
        text += "lairs";
        // Lairs come as two-part vectors, so lair.y holds the z coordinate.
        for (const glm::ivec2& lair : revav.revavAriLairsNear(200, -300, 2500))
            text += " " + std::to_string(lair.x) + "," + std::to_string(lair.y);
        text += "\n";
        // A second, narrower search picks which lairs get a chunk row, at most the first two it
        // returns.
        for (const glm::ivec2& lair : revav.revavAriLairsNear(200, -300, 900)) {
            if (n++ >= 2)
                break;
            add(revav, "lair", lair.x, lair.y);
        }
        int lx = 0, lz = 0;
        // The same point is asked with growing reach, so the record shows at which distance a lair
        // first comes into range.
        for (int r : {0, 50, 400, 900})
            text += "lair within " + std::to_string(r) +
                    (revav.revavAriLairCenterNear(-700, 450, r, lx, lz)
                         ? " " + std::to_string(lx) + "," + std::to_string(lz) + "\n"
                         : " none\n");
    }
    // Pockets picked so that every terrain, tree and landmark shape appears.
    std::vector<uint32_t> addresses;
    {
        // Three banks of 256 counters, one each for terrain, tree and landmark shape. This needs
        // all three genome values to stay between 0 and 255.
        std::vector<int> have(3 * 256, 0);
        for (uint32_t address = 1; address < 3000 && addresses.size() < 40; ++address) {
            const JorvGenome g = jorvGenomeRoll(address, JorvBias{});
            // The offsets keep equal numbers from different genes apart: tree 3 counts at 259 and
            // landmark shape 3 at 515.
            const int keys[] = {g.terrainA, 256 + g.treeA, 512 + g.landmarkShape};
            bool fresh = false;
            // All three counters are raised even after one proves new, so no value is mistaken for
            // new at a later address. An address is kept if it brings at least one value not met
            // before.
            for (int k : keys)
                if (!have[k]++)
                    fresh = true;
            if (fresh)
                addresses.push_back(address);
        }
        // And for every tree kind a pocket on ground that holds its trees.
        for (int kind = 1; kind <= static_cast<int>(JorvTree::Biscotti); ++kind)
            for (uint32_t address = 1; address < 3000; ++address) {
                // Takes the lowest address whose main tree is this kind, with a density of at
                // least 0.25 on one of the four accepted terrains. These come on top of the 40
                // above, an address may be listed twice, and a kind without a match adds nothing.
                const JorvGenome g = jorvGenomeRoll(address, JorvBias{});
                const bool ground = g.terrainA == 0 || g.terrainA == 2 || g.terrainA == 4 || g.terrainA == 6;
                if (g.treeA == kind && g.treeDensity >= 0.25f && ground) {
                    addresses.push_back(address);
                    break;
                }
            }
    }
    for (uint32_t address : addresses) {
        WorldGen pocket(address, GenMode::JorvPocket);
        const JorvGenome genome = jorvGenomeRoll(address, JorvBias{});
        // The genome must be in place before the arrival height and the chunks are asked for. It
        // is rolled from the same address and the same default bias that the selection used, so
        // the pocket is the one that was picked.
        pocket.setJorvGenome(genome);
        text += "genome terrain " + std::to_string(genome.terrainA) + "/" + std::to_string(genome.terrainB) +
                " trees " + std::to_string(genome.treeA) + "/" + std::to_string(genome.treeB) + " landmark " +
                std::to_string(genome.landmarkShape) + "\n";
        text += "pocket " + std::to_string(address) + " arrival " + std::to_string(pocket.jorvArrivalY()) + "\n";
        text += generatedRow(pocket, 0, 0);
        text += generatedRow(pocket, 1, 1);
        text += generatedRow(pocket, -5, 9);
    }
    // A landmark of every shape: the chunks of one landmark cell of a pocket
    // that places one in most cells.
    for (int shape = 1; shape <= static_cast<int>(JorvLandmark::Arch); ++shape)
        for (uint32_t address = 1; address < 5000; ++address) {
            const JorvGenome g = jorvGenomeRoll(address, JorvBias{});
            const bool ground = g.terrainA == 0 || g.terrainA == 2 || g.terrainA == 4;
            // The address is passed over unless it has the wanted shape, a landmarkChance of 3 or
            // more and terrain 0, 2 or 4.
            if (g.landmarkShape != shape || g.landmarkChance < 3 || !ground)
                continue;
            WorldGen pocket(address, GenMode::JorvPocket);
            pocket.setJorvGenome(g);
            text += "landmark " + std::to_string(shape) + " pocket " + std::to_string(address) + " weirdness " +
                    std::to_string(g.weirdness) + "\n";
            // Chunks 5 to 7 on both axes, blocks 80 to 127, give nine rows per landmark.
            for (int cz = 5; cz <= 7; ++cz)
                for (int cx = 5; cx <= 7; ++cx)
                    text += generatedRow(pocket, cx, cz);
            // Leaves the address loop at the first match, so there is at most one pocket per
            // shape.
            break;
        }
    // The school's plan written column by column for two theme rotations.
    for (uint32_t seed : {0u, 5u}) {
        for (int cz = -2; cz <= 1; ++cz)
            for (int cx = -6; cx <= 5; ++cx) {
                Chunk c(ChunkPos{cx, cz});
                for (int lz = 0; lz < 16; ++lz)
                    for (int lx = 0; lx < 16; ++lx) {
                        // Takes the column twice, as a position within the chunk and in world
                        // blocks. In chunk -6, local x 3 is world x -96 + 3 = -93; the two must
                        // agree or the plan tears at chunk borders.
                        school::buildColumn(c, lx, lz, cx * 16 + lx, cz * 16 + lz, 64, seed);
                    }
                c.computeHeightmap();
                text += "school " + std::to_string(seed) + " chunk " + std::to_string(cx) + "," + std::to_string(cz) +
                        " " + chunkRow(c) + "\n";
            }
    }
    testsupport::expectMatchesRecord("generated_themed_places", text);
}

// The ark's ship cell by cell through its hull, a layered flat world, and old
// chunks brought up to date in both kinds that migrate.
TEST(GeneratedRecords, ArkFlatLayersAndOldChunks)
{
    BlockRegistry::init();
    std::string text;
    const WorldGen ark(31u, GenMode::NoahsArk);
    // Every cell of the ship's box and one past it, a layer a line.
    for (int y = 50; y <= 105; ++y) {
        uint64_t h = 0xcbf29ce484222325ull;
        int ship = 0;
        for (int z = -22; z <= 22; ++z)
            for (int x = -62; x <= 56; ++x) {
                // Each layer is 119 by 45 cells, 5355 answers, folded with z outside and x inside.
                const BlockId b = ark.arkBlockAt(x, y, z);
                h = fold(h, static_cast<uint16_t>(b));
                // The comparison adds 1 for ids below kBlockCount and 0 for the rest. Answers at
                // or above it are still in the checksum, but not in the count of cells.
                ship += static_cast<int>(b) < kBlockCount;
            }
        char hx[20];
        std::snprintf(hx, sizeof hx, "%016llx", static_cast<unsigned long long>(h));
        text += "ark y " + std::to_string(y) + " cells " + std::to_string(ship) + " " + hx + "\n";
    }
    SuperflatConfig flat;
    // The layers add up to 47 blocks, with three of air between the sand and the glass, so a gap
    // inside the stack is covered.
    flat.layers = {{BlockId::Bedrock, 1}, {BlockId::Stone, 40}, {BlockId::Sand, 2}, {BlockId::Air, 3},
                   {BlockId::Glass, 1}};
    flat.biome = Biome::Desert;
    const WorldGen layered(5u, GenMode::Superflat, flat);
    text += "flat biome " + std::to_string(static_cast<int>(layered.biomeAt(100, -100))) + " surface " +
            std::to_string(layered.surfaceHeight(100, -100)) + "\n";
    text += generatedRow(layered, -7, 4);
    for (GenMode mode : {GenMode::Poop, GenMode::Overworld, GenMode::Inferno}) {
        const WorldGen gen(12u, mode);
        Chunk c(ChunkPos{0, 0});
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 16; ++x) {
                // The cell's z is (x + y) % 16, so a kind depends on z alone: x 5, y 3 lands on z
                // 8 and gets kinds[0]. The 20 layers hold 320 cells, 80 of each kind.
                const BlockId kinds[] = {BlockId::MobSpawner, BlockId::Sludge, BlockId::CornGuardSpawner,
                                         BlockId::Stone};
                c.setBlock(x, y, (x + y) % 16, kinds[(x + y) % 4]);
            }
        // Runs on the hand-filled chunk, and its return value is written as "changed" or "kept".
        // The heights are computed afterwards, so they describe the chunk as migration left it.
        const bool changed = gen.migrateLegacyChunk(c);
        c.computeHeightmap();
        text += "migrate mode " + std::to_string(static_cast<int>(mode)) + (changed ? " changed " : " kept ") +
                chunkRow(c) + "\n";
    }
    testsupport::expectMatchesRecord("generated_ark_flat_old", text);
}

// Both exported maps read back from their files: size, channels, a checksum of
// every pixel and every eighth pixel of a few rows.
TEST(GeneratedRecords, ExportedMapsReadBackWhole)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_generated_maps");
    const WorldGen gen(2718u);
    std::string text;
    for (int which = 0; which < 2; ++which) {
        const std::string path = (dir / (which == 0 ? "world.png" : "rivers.png")).string();
        const bool ok = which == 0 ? gen.exportWorldMap(path, -300, 500, 1536, 64)
                                   : gen.exportRiverGraphMap(path, -300, 500, 1536, 128);
        // Stops the test here, because without an exported file there is nothing for the loader to
        // read.
        ASSERT_TRUE(ok) << path;
        int w = 0, h = 0, channels = 0;
        // The last argument of 0 keeps the number of channels stored in the file, so channels is
        // also the number of bytes per pixel in px.
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &channels, 0);
        // The loader returns null on failure, and the loops below would read through it.
        ASSERT_NE(px, nullptr) << path;
        uint64_t sum = 0xcbf29ce484222325ull;
        // Runs over bytes, not pixels, from the first row to the last, so a change in one channel
        // of one pixel alters the sum.
        for (int i = 0; i < w * h * channels; ++i)
            sum = fold(sum, px[i]);
        char hx[20];
        std::snprintf(hx, sizeof hx, "%016llx", static_cast<unsigned long long>(sum));
        text += std::string(which == 0 ? "world" : "rivers") + " " + std::to_string(w) + "x" + std::to_string(h) +
                " channels " + std::to_string(channels) + " " + hx + "\n";
        // Rows a quarter of the height apart: a height of 64 gives rows 0, 16, 32 and 48, while 66
        // adds row 64. The image needs at least four rows, since h / 4 is the step.
        for (int row = 0; row < h; row += h / 4) {
            text += " row " + std::to_string(row) + ":";
            for (int col = 0; col < w; col += 8) {
                const unsigned char* p = px + (static_cast<size_t>(row) * w + col) * channels;
                // The remainder keeps the reads inside the pixel. With one channel all three
                // numbers are p[0], with two they are p[0], p[1] and p[0], and with three or more
                // they are the first three.
                text += " " + std::to_string(p[0]) + "," + std::to_string(p[1 % channels]) + "," +
                        std::to_string(p[2 % channels]);
            }
            text += "\n";
        }
        // The pixels belong to stb_image and are released after the last read, once per map.
        stbi_image_free(px);
    }
    std::filesystem::remove_all(dir);
    testsupport::expectMatchesRecord("generated_maps", text);
}

// Every layer kind sampled where the lattice's own ties fall: on the diagonal,
// where the two triangles of a cell meet, on whole lattice coordinates and
// half steps in three dimensions, and on a plain grid over both signs.
TEST(GeneratedRecords, NoiseOnTheLatticeTies)
{
    // Fields not named here keep the defaults of NoiseDesc, so changing a default also changes
    // these records.
    const NoiseDesc descs[] = {
        {.seed = 11, .frequency = 1.0f},
        {.seed = -3, .frequency = 0.013f},
        {.seed = 404, .frequency = 0.021f, .fractal = FractalType::FBm, .octaves = 4},
        {.seed = 9, .frequency = 0.0077f, .fractal = FractalType::Ridged, .octaves = 3, .lacunarity = 2.3f,
         .gain = 0.45f},
    };
    std::string text;
    // Copies the float's exact bit pattern, so the checksums catch a difference in the last bit
    // that f3 would round away. It also tells 0.0 from -0.0. The copy through memcpy avoids
    // reading a float through a pointer of another type.
    auto bits = [](float v) {
        uint32_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    for (const NoiseDesc& d : descs) {
        const NoiseLayer layer(d);
        // Four sums are kept apart so that a mismatch points to one group: the plane's diagonals,
        // the half steps in three dimensions, the flat grid or the three-dimensional grid.
        uint64_t diagonal = 0xcbf29ce484222325ull, half = diagonal, grid = diagonal, grid3 = diagonal;
        std::string some;
        for (int k = -300; k <= 300; ++k) {
            // Runs from -150 to 150 in steps of 0.5, which float holds exactly, so equal
            // coordinates are truly equal and the ties are really hit.
            const float v = 0.5f * static_cast<float>(k);
            diagonal = fold(fold(diagonal, bits(layer.sample(v, v))), bits(layer.sample(v, -v)));
            half = fold(fold(fold(half, bits(layer.sample(v, v, v))), bits(layer.sample(v, 0.5f, -v))),
                        bits(layer.sample(0.25f * v, v, 0.0f)));
            // Eleven of the 601 points are also printed as decimals, to show how far the values
            // moved when a checksum differs.
            if (k % 60 == 0)
                some += " " + f3(layer.sample(v, v)) + "/" + f3(layer.sample(v, v, v));
        }
        for (int z = -64; z <= 64; z += 4)
            for (int x = -64; x <= 64; x += 4) {
                grid = fold(grid, bits(layer.sample(static_cast<float>(x) * 3.7f, static_cast<float>(z) * 3.7f)));
                grid3 = fold(grid3, bits(layer.sample(static_cast<float>(x) * 2.3f, static_cast<float>(z),
                                                      static_cast<float>(x - z) * 1.9f)));
            }
        char hx[80];
        // Four numbers of 16 digits, three spaces and the final zero take 68 of the 80 bytes.
        std::snprintf(hx, sizeof hx, "%016llx %016llx %016llx %016llx", static_cast<unsigned long long>(diagonal),
                      static_cast<unsigned long long>(half), static_cast<unsigned long long>(grid),
                      static_cast<unsigned long long>(grid3));
        text += "layer " + std::to_string(d.seed) + " " + hx + some + "\n";
    }
    // The seed mixing is recorded at both zeros, at the largest 32-bit value and at an ordinary
    // seed with a large second argument.
    text += "seeds " + std::to_string(noiseSeed(0u, 0u)) + " " + std::to_string(noiseSeed(0xffffffffu, 2u)) + " " +
            std::to_string(noiseSeed(1337u, 0x9e3779b9u)) + "\n";
    testsupport::expectMatchesRecord("generated_noise", text);
}

// Every biome each kind grows, generated at the first column of it met on a
// coarse grid: each biome's surface and decoration is in the record.
TEST(GeneratedRecords, EveryBiomeOfEveryKindAtItsFirstColumn)
{
    BlockRegistry::init();
    std::string text;
    for (GenMode mode : {GenMode::Overworld, GenMode::Inferno, GenMode::Second, GenMode::RevavAri, GenMode::Jade,
                         GenMode::Weed, GenMode::Poop, GenMode::Zodazed, GenMode::Cirrus, GenMode::NoahsArk}) {
        const WorldGen gen(2468u, mode);
        // The themed kinds' features stand on a sparse grid: two places each.
        const int places = mode == GenMode::Overworld ? 1 : 2;
        // One slot per biome number and one more for Biome::COUNT itself, so that index is valid
        // too.
        std::vector<int> seen(static_cast<size_t>(Biome::COUNT) + 1, 0);
        for (int z = -2048; z <= 2048; z += 64)
            for (int x = -2048; x <= 2048; x += 64) {
                const auto b = static_cast<size_t>(gen.biomeAt(x, z));
                // The range test comes first and guards the lookup after it. Biomes that already
                // have their places are passed over, so the chunks written are the first ones met
                // going along x within rows of rising z.
                if (b >= seen.size() || seen[b] >= places)
                    continue;
                ++seen[b];
                // generatedRow supplies the newline that ends this line.
                text += "biome " + std::to_string(b) + " at " + std::to_string(x) + "," + std::to_string(z) + " " +
                        generatedRow(gen, chunkOf(x), chunkOf(z));
            }
    }
    testsupport::expectMatchesRecord("generated_biomes", text);
}

// Pockets rolled leaning hard toward each source: what they become (source,
// biome, terrains, trees, surface) and their stored inputs, which read back
// into the same roll.
TEST(GeneratedRecords, PocketsRolledTowardEverySource)
{
    std::string text;
    for (int source = 0; source < kJorvSourceCount; ++source) {
        // A fresh bias per source, so exactly one source is pushed at a time.
        JorvBias bias;
        bias.source[source] = 1.0f;
        // The remainder wraps around when there are more sources than terrains, which keeps the
        // index valid.
        bias.terrain[source % kJorvTerrainCount] = 0.5f;
        bias.blocks = {BlockId::Stone, BlockId::Sand};
        bias.mobs = {3, 40};
        // Even sources lean warm and odd ones cold, so both signs of the temperature are
        // exercised.
        bias.temperature = source % 2 == 0 ? 0.6f : -0.6f;
        bias.temperaturePull = 2.0f;
        text += "source " + std::to_string(source) + ":";
        uint64_t inputs = 0xcbf29ce484222325ull;
        for (uint32_t address = 1; address <= 12; ++address) {
            // Spreads the twelve addresses out and shifts them by source: address 2 with source 3
            // rolls 2 * 977 + 3 = 1957.
            const JorvGenome g = jorvGenomeRoll(address * 977u + static_cast<uint32_t>(source), bias);
            text += " " + std::to_string(g.primary) + "/" + std::to_string(g.biome) + "/" +
                    std::to_string(g.terrainA) + "," + std::to_string(g.terrainB) + "/" + std::to_string(g.treeA) +
                    "/" + std::to_string(static_cast<int>(g.surface));
            const std::vector<uint8_t> bytes = serializeJorvGenomeInputs(g);
            // One checksum gathers the stored bytes of all twelve pockets of a source, in address
            // order.
            for (uint8_t b : bytes)
                inputs = fold(inputs, b);
            JorvGenome back;
            const bool read = deserializeJorvGenomeInputs(bytes.data(), bytes.size(), back);
            // Biome, main terrain and surface are compared after reading back. A failure puts an
            // exclamation mark after the pocket, so it surfaces as a difference from the record
            // and the remaining pockets are still written.
            if (!read || back.biome != g.biome || back.terrainA != g.terrainA || back.surface != g.surface)
                text += "!";
            // The byte count is written once per source, for its first pocket, in square brackets.
            if (address == 1)
                text += "[" + std::to_string(bytes.size()) + "]";
        }
        char hx[20];
        std::snprintf(hx, sizeof hx, "%016llx", static_cast<unsigned long long>(inputs));
        text += std::string(" inputs ") + hx + "\n";
    }
    testsupport::expectMatchesRecord("generated_pocket_rolls", text);
}
