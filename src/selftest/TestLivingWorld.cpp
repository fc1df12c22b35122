/*
 * Exercises the plant and soil rules end to end: block and item tables, atlas pixels, chunk
 * sweeps, bone meal, plant meshes and generated terrain. Most checks build a small world, often
 * one flat chunk, and let a flora call describe its wishes in a TickOutput instead of reading a
 * return value. Where the outcome in the world matters, applyLivingEdits writes those wishes back
 * and the check then reads the blocks. Random behaviour runs from fixed seeds, so the numeric
 * bounds see the same draws on each run. testLivingWorld fills the registries before the first
 * check, because nearly all of them look blocks up there.
 */
#include "selftest/FloraCensusChecks.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "selftest/TileCheck.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "crafting/Crafting.h"
#include "render/AtlasBuilder.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSize.h"
#include "world/ChunkSnapshot.h"
#include "world/World.h"
#include "world/dynamics/Flora.h"
#include "world/dynamics/FloraSystem.h"
#include "world/gen/WorldGen.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Biome callback that answers Plains for any column, so sweeps and bone meal can run without a
// world generator.
Biome plainsBiome(int, int) { return Biome::Plains; }

// Fills chunk (0, 0) with stone from y 0 to 59 and puts the given block at y 60, so the first free
// cell is y 61. The coordinates in the checks below depend on those two levels. The returned
// pointer is the same chunk that was handed to the world, which lets a test edit through the world
// and sweep through the pointer.
std::shared_ptr<Chunk> makeFlatChunk(World& world, BlockId top)
{
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    for (int z = 0; z < CHUNK_W; ++z) {
        for (int x = 0; x < CHUNK_W; ++x) {
            for (int y = 0; y < 60; ++y)
                chunk->setBlock(x, y, z, BlockId::Stone);
            chunk->setBlock(x, 60, z, top);
        }
    }
    // The heightmap is computed once the columns are complete. Sweep tests that place more blocks
    // afterwards compute it again before their first sweep.
    chunk->computeHeightmap();
    chunk->setState(Chunk::State::Stitched);
    world.insertChunk(chunk);
    return chunk;
}

// Writes an edit only while the cell still holds the block the edit was planned against. If two
// edits in one batch target the same cell, the second is dropped unless its expected block is what
// the first one left there. Drops, grown crops and broken saplings are not handled here, so a test
// has to read those itself.
void applyLivingEdits(World& world, const Flora::TickOutput& out)
{
    for (const Flora::Edit& e : out.edits) {
        if (world.getBlock(e.pos.x, e.pos.y, e.pos.z) == e.expect)
            world.setBlock(e.pos.x, e.pos.y, e.pos.z, e.block);
    }
}

// Fixes the random state up front, which is what makes the count ranges in the sweep tests
// repeatable.
FloraSystem seededFlora(uint32_t seed)
{
    FloraSystem flora;
    flora.rng = seed;
    return flora;
}

// Looks only at y 60 of chunk (0, 0), the surface level laid by makeFlatChunk, so the result lies
// between 0 and CHUNK_W squared.
int countTopGrass(const World& w)
{
    int grass = 0;
    for (int z = 0; z < CHUNK_W; ++z)
        for (int x = 0; x < CHUNK_W; ++x)
            grass += w.getBlock(x, 60, z) == BlockId::Grass ? 1 : 0;
    return grass;
}

// Round-trips values through the packed vertex: what pushVert stores must come back from the
// accessors. The second push per layer flips the flags and uses the opposite extremes, so a field
// that spills into its neighbour shows up.
void checkFloraPackedVertices()
{
    MeshData md;
    CHECK(sizeof(ChunkVertex) == 8);
    CHECK(ChunkVertex{}.layer() == 0 && ChunkVertex{}.sky() == 0 && !ChunkVertex{}.explicitUv());
    // The layers sit around power-of-two edges: 1023 is the largest ten-bit value, 1024 needs an
    // eleventh bit, and 2047 fills all eleven.
    for (const uint16_t layer : {0, 7, 1023, 1024, 1060, 2047}) {
        // Light goes in as a fraction and comes out in fifteenths: 6 / 15 reads back as 6 and full
        // sky as 15. Height is compared with a small tolerance, while x and z must match exactly.
        pushVert(md, false, 3.5f, 70.0f, 7.25f, 0.0f, 0.0f, static_cast<float>(layer), 1.0f, 1.0f, 6 / 15.0f, 1,
                 false);
        ChunkVertex v = md.opaque.back();
        CHECK(v.layer() == layer);
        CHECK(v.x() == 3.5f && v.z() == 7.25f);
        CHECK(v.faceAxis() == 1 && !v.explicitUv() && !v.surface());
        CHECK(std::abs(v.y() - 70.0f) < 0.0001f && v.sky() == 15);
        CHECK(v.block() == 6 && v.shade() == 1.0f);
        // An x of 16.0 must survive packing without wrapping to 0, since faces on the far side of
        // a chunk end there.
        pushVert(md, false, 16.0f, 70.0f, 0.0f, 1.0f, 1.0f, static_cast<float>(layer), 0.0f, 1.0f, 0.0f, 2, true);
        v = md.opaque.back();
        CHECK(v.layer() == layer);
        CHECK(v.explicitUv() && v.uCorner() == 1 && v.vCorner() == 1 && !v.surface());
        CHECK(v.x() == 16.0f && v.z() == 0.0f && v.block() == 0 && v.shade() == 0.0f);
        CHECK(std::abs(v.y() - 70.0f) < 0.0001f && v.sky() == 15);
    }
    // Six layers with two pushes each give twelve vertices. They all land in the opaque list
    // because the second argument is false, and pushVert adds no indices of its own.
    CHECK(md.opaque.size() == 12 && md.transparent.empty());
    CHECK(md.opaqueIdx.empty() && md.transparentIdx.empty());
}

void checkPlantBlocks()
{
    CHECK(std::string(BlockRegistry::get(BlockId::ShortGrass).name) == "short_grass");
    CHECK(std::string(BlockRegistry::get(BlockId::MossyCobblestone).name) == "mossy_cobblestone");
    // Pins the last block id, so appending a block after the roof tile stairs makes this line fail
    // until it names the new last block.
    CHECK(std::string(BlockRegistry::get(fromIndex((uint16_t)kBlockCount - 1)).name) == "roof_tiles_stairs");
    CHECK(BlockRegistry::get(BlockId::RoofTilesStairs).shape == BlockShape::Stairs);
    CHECK(BlockRegistry::get(BlockId::RoofTilesSlab).shape == BlockShape::Slab);

    // Walks seventeen plants by raw id, which holds only while 416 to 432 stay one unbroken run of
    // cross-shaped plants.
    for (uint16_t id = 416; id <= 432; ++id) {
        const BlockId plant = fromIndex(id);
        const BlockDef& def = BlockRegistry::get(plant);
        CHECK(def.shape == BlockShape::Cross && !def.solid && !def.opaque && def.flammability == 3);
        CHECK(Flora::isRootedPlant(plant));
        CHECK(ItemRegistry::get(itemOfBlock(plant)).isBlock);
    }

    // Lily pads and sugarcane are deliberately outside the rooted group; countChunkFlora therefore
    // needs its own branch for pads.
    CHECK(BlockRegistry::get(BlockId::LilyPad).shape == BlockShape::GroundQuad);
    CHECK(!Flora::isRootedPlant(BlockId::LilyPad) && !Flora::isRootedPlant(BlockId::Sugarcane));
    CHECK(Flora::isRootedPlant(BlockId::Flower) && Flora::isRootedPlant(BlockId::TallGrass));
    CHECK(Flora::isFlower(BlockId::Flower) && Flora::isFlower(BlockId::Edelweiss) && Flora::isFlower(BlockId::Dandelion));
    CHECK(!Flora::isFlower(BlockId::BrownMushroom) && !Flora::isFlower(BlockId::Fern));
    CHECK(Flora::isGroundCover(BlockId::Fern) && !Flora::isGroundCover(BlockId::DeadBush));

    // The same id range, 434 to 438, is counted as soil by countChunkFlora, so the two places have
    // to change together.
    for (uint16_t id = 434; id <= 438; ++id) {
        const BlockId soil = fromIndex(id);
        CHECK(BlockRegistry::get(soil).opaque && BlockRegistry::get(soil).shape == BlockShape::Cube);
    }
    CHECK(BlockRegistry::get(BlockId::Podzol).tiles[FACE_POS_Y] == Tile::PodzolTop);
    CHECK(BlockRegistry::get(BlockId::Podzol).tiles[FACE_NEG_Y] == Tile::Dirt);
    CHECK(BlockRegistry::get(BlockId::DirtPath).tiles[FACE_POS_X] == Tile::DirtPathSide);

    // soilOf names the soil a turf block turns into when it is covered. Air is the answer for a
    // block that is not turf, as with plain dirt.
    CHECK(Flora::soilOf(BlockId::Grass) == BlockId::Dirt && Flora::soilOf(BlockId::OhioGrass) == BlockId::CursedDirt);
    CHECK(Flora::soilOf(BlockId::SakuraGrass) == BlockId::SakuraDirt && Flora::soilOf(BlockId::Dirt) == BlockId::Air);
    CHECK(Flora::isTurf(BlockId::Grass) && !Flora::isTurf(BlockId::Podzol) && !Flora::isTurf(BlockId::DirtPath));
    CHECK(Flora::canStandOn(BlockId::Dandelion, BlockId::Grass) && Flora::canStandOn(BlockId::Flower, BlockId::StoneBricks));
    CHECK(!Flora::canStandOn(BlockId::Dandelion, BlockId::Air) && !Flora::canStandOn(BlockId::Fern, BlockId::Water));
    // A plant is not valid ground for another plant. The census allows for stacked plants
    // separately, by looking at whether the block below is itself rooted.
    CHECK(!Flora::canStandOn(BlockId::Fern, BlockId::TallGrass));
    CHECK(Flora::canStandOn(BlockId::LilyPad, BlockId::Water) && !Flora::canStandOn(BlockId::LilyPad, BlockId::Grass));

    CHECK(ItemRegistry::get(items::BoneMeal).icon == Tile::IconBoneMeal);
    CHECK(std::string(ItemRegistry::get(items::BoneMeal).name) == "bone_meal");
    // Only the output, its count of 3 and the hand station are matched; the ingredients may change
    // without failing this.
    bool recipe = false;
    for (const Recipe& r : Crafting::recipes())
        recipe = recipe || (r.out.id == items::BoneMeal && r.out.count == 3 && r.station == Station::Hand);
    CHECK(recipe);
}

// Counts the pixels with non-zero alpha in each flora layer, which catches blank tiles as well as
// cut-out tiles that were filled in, or solid tiles with holes.
void checkFloraAtlas()
{
    int tileSize = 0;
    int layers = 0;
    const std::vector<uint8_t> pixels = AtlasBuilder::buildPixels(tileSize, layers);
    CHECK(layers == kTileCount);
    // Four bytes per pixel, with alpha as the fourth; that is why the scan below starts at byte 3
    // and steps by 4.
    const size_t layerBytes = static_cast<size_t>(tileSize) * tileSize * 4;
    for (int layer = 1036; layer <= 1068; ++layer) {
        int opaque = 0;
        // If the buffer is too short for this layer, the count stays 0 and the minimum of 12
        // fails, rather than the loop reading past the end.
        if (tileSize > 0 && pixels.size() >= layerBytes * (layer + 1)) {
            const uint8_t* p = pixels.data() + layerBytes * layer;
            for (size_t i = 3; i < layerBytes; i += 4)
                opaque += p[i] != 0 ? 1 : 0;
        }
        CHECK(opaque >= 12);
        // Layers 1054 to 1060 and from 1062 up must be solid. The others, 1036 to 1053 and 1061,
        // need at least one see-through pixel.
        if ((layer >= 1054 && layer <= 1060) || layer >= 1062)
            CHECK(opaque == tileSize * tileSize);
        else
            CHECK(opaque < tileSize * tileSize);
    }
}

// Draws thousands of flowers per biome and compares the sets that come out, so both missing
// species and species from the wrong biome are noticed.
void checkBiomePicks()
{
    std::set<BlockId> plains;
    std::set<BlockId> taiga;
    std::set<BlockId> mountains;
    for (uint32_t h = 0; h < 4000; ++h) {
        // The unsigned product wraps at 32 bits and spreads consecutive counters over the whole
        // range. Small raw values of h could leave the high bits nearly constant and miss some
        // species.
        const uint32_t hash = h * 2654435761u;
        const BlockId a = Flora::pickFlower(Biome::Plains, hash);
        const BlockId b = Flora::pickFlower(Biome::Taiga, hash);
        const BlockId c = Flora::pickFlower(Biome::Mountains, hash);
        CHECK(Flora::isRootedPlant(a) && Flora::isRootedPlant(b) && Flora::isRootedPlant(c));
        CHECK(Flora::isRootedPlant(Flora::pickGroundCover(Biome::Savanna, h * 40503u)));
        plains.insert(a);
        taiga.insert(b);
        mountains.insert(c);
    }
    std::set<BlockId> bands;
    // Steps the patch value from 0.00 to 0.99. Each of the six meadow flowers must own a band wide
    // enough to be hit by a step of 0.01.
    for (int m = 0; m < 100; ++m)
        bands.insert(Flora::patchFlower(Biome::Meadow, static_cast<float>(m) / 100.0f));
    CHECK(plains.size() == 6 && plains.count(BlockId::Sunflower) && !plains.count(BlockId::Edelweiss));
    CHECK(taiga.count(BlockId::Foxglove) && !taiga.count(BlockId::Sunflower));
    CHECK(mountains.count(BlockId::Edelweiss));
    CHECK(bands.size() == 6);
    CHECK(Flora::patchFlower(Biome::Meadow, 0.0f) == BlockId::Lavender);
    // A value beyond 1 falls into the last band instead of indexing past it, so 5.0 and 0.9999
    // agree.
    CHECK(Flora::patchFlower(Biome::Meadow, 5.0f) == Flora::patchFlower(Biome::Meadow, 0.9999f));
}

// Checks the clean-up after generation, in which turf under a covering block becomes its soil. It
// works directly on a chunk, with no world and no sweeps.
void checkFloraSettling()
{
    auto chunk = std::make_unique<Chunk>(ChunkPos{0, 0});
    Chunk& c = *chunk;
    // Each row uses one number for both x and z, so the columns sit apart on the diagonal. A log,
    // water and cobblestone bury the turf below them, while leaves and a dandelion let it live.
    const struct {
        int at;
        BlockId ground;
        BlockId above;
    } columns[] = {
        {4, BlockId::Grass, BlockId::WoodOak},           {6, BlockId::Grass, BlockId::LeavesOak},
        {8, BlockId::Grass, BlockId::Water},             {10, BlockId::OhioGrass, BlockId::Cobblestone},
        {12, BlockId::Grass, BlockId::Dandelion},
    };
    for (const auto& col : columns) {
        for (int y = 0; y < 60; ++y)
            c.setBlock(col.at, y, col.at, BlockId::Stone);
        c.setBlock(col.at, 60, col.at, col.ground);
        c.setBlock(col.at, 61, col.at, col.above);
    }
    c.computeHeightmap();
    Flora::settleGenerated(c);
    CHECK(c.getBlock(4, 60, 4) == BlockId::Dirt);
    CHECK(c.getBlock(6, 60, 6) == BlockId::Grass);
    CHECK(c.getBlock(8, 60, 8) == BlockId::Dirt);
    CHECK(c.getBlock(10, 60, 10) == BlockId::CursedDirt);
    CHECK(c.getBlock(12, 60, 12) == BlockId::Grass && c.getBlock(12, 61, 12) == BlockId::Dandelion);
}

// Starts from one strip of grass at x 0 and lets it creep across bare dirt, checking both the pace
// and the final state.
void checkGrassSpread()
{
    World w;
    std::shared_ptr<Chunk> chunk = makeFlatChunk(w, BlockId::Dirt);
    for (int z = 0; z < CHUNK_W; ++z)
        w.setBlock(0, 60, z, BlockId::Grass);
    // Covers a single dirt cell. It must still be dirt at the end, which is where the minus one in
    // the final count comes from.
    w.setBlock(8, 61, 8, BlockId::Stone);
    chunk->computeHeightmap();
    FloraSystem flora = seededFlora(0xC0FFEEu);
    Flora::TickOutput out;
    int grassAfter10 = 0;
    for (int sweep = 1; sweep <= 400; ++sweep) {
        // Cleared per sweep so that edits already applied are not examined and applied a second
        // time.
        out.clear();
        flora.sweepChunk(w, *chunk, plainsBiome, out);
        for (const Flora::Edit& e : out.edits) {
            // Only the surface and the cell above it may change: turf spreads at y 60, and a plant
            // can appear at y 61.
            CHECK(e.pos.y == 60 || e.pos.y == 61);
            if (e.block == BlockId::Grass)
                CHECK(e.expect == BlockId::Dirt);
        }
        applyLivingEdits(w, out);
        if (sweep == 10)
            grassAfter10 = countTopGrass(w);
    }
    const int grass = countTopGrass(w);
    // The lower bound says the strip has not shrunk; the upper bound says spreading is gradual and
    // does not fill the chunk within ten sweeps.
    CHECK(grassAfter10 >= 16 && grassAfter10 < 120);
    CHECK(grass == CHUNK_W * CHUNK_W - 1);
    CHECK(w.getBlock(8, 60, 8) == BlockId::Dirt);
}

// Places one example of each support rule on grass and sweeps until every one has settled. The
// tulip and the uncovered path are the controls that have to stay unchanged.
void checkSupportAndDrops()
{
    World w;
    std::shared_ptr<Chunk> chunk = makeFlatChunk(w, BlockId::Grass);
    w.setBlock(3, 61, 3, BlockId::Stone);
    // These two plants are set at y 62 with air at y 61, so they float from the start and must be
    // removed by the sweep.
    w.setBlock(5, 62, 5, BlockId::Dandelion);
    w.setBlock(7, 62, 7, BlockId::DeadBush);
    w.setBlock(9, 61, 9, BlockId::LilyPad);
    w.setBlock(11, 61, 11, BlockId::Tulip);
    w.setBlock(13, 60, 13, BlockId::DirtPath);
    w.setBlock(13, 61, 13, BlockId::Planks);
    w.setBlock(1, 60, 1, BlockId::DirtPath);
    chunk->computeHeightmap();
    FloraSystem flora = seededFlora(0x5EEDu);
    Flora::TickOutput out;
    std::map<ItemId, int> dropped;
    for (int sweep = 0; sweep < 40; ++sweep) {
        out.clear();
        flora.sweepChunk(w, *chunk, plainsBiome, out);
        for (const Flora::Edit& e : out.edits) {
            // Same condition as in applyLivingEdits, tested before the edits are applied.
            // Afterwards the cell would already be air, and a stale edit would count drops for a
            // block that never broke.
            if (e.block != BlockId::Air || w.getBlock(e.pos.x, e.pos.y, e.pos.z) != e.expect)
                continue;
            for (const Flora::Drop& d : out.drops) {
                if (d.pos == e.pos)
                    dropped[d.id] += d.count;
            }
        }
        applyLivingEdits(w, out);
    }
    CHECK(w.getBlock(3, 60, 3) == BlockId::Dirt);
    CHECK(w.getBlock(5, 62, 5) == BlockId::Air && dropped[itemOfBlock(BlockId::Dandelion)] == 1);
    // Indexing the map yields 0 for an item that never dropped, so a missing drop fails the check
    // instead of throwing.
    CHECK(w.getBlock(7, 62, 7) == BlockId::Air && dropped[items::Stick] >= 1 && dropped[items::Stick] <= 2);
    CHECK(w.getBlock(9, 61, 9) == BlockId::Air && dropped[itemOfBlock(BlockId::LilyPad)] == 1);
    CHECK(w.getBlock(11, 61, 11) == BlockId::Tulip);
    CHECK(w.getBlock(13, 60, 13) == BlockId::Dirt && w.getBlock(1, 60, 1) == BlockId::DirtPath);
}

// Measures growth rates. Nothing from the output is written back, so every crop keeps its starting
// state and each sweep is a fresh trial under equal conditions.
void checkCropsAndSaplings()
{
    World w;
    std::shared_ptr<Chunk> chunk = makeFlatChunk(w, BlockId::Grass);
    for (int x = 0; x < CHUNK_W; ++x) {
        // Three rows to compare: z 2 on grass, z 4 on manure, and z 6 already at state 2, the last
        // one.
        w.setBlockWithState(x, 61, 2, BlockId::SweetPotatoCrop0, 0);
        w.setBlock(x, 60, 4, BlockId::Manure);
        w.setBlockWithState(x, 61, 4, BlockId::SweetPotatoCrop0, 0);
        w.setBlockWithState(x, 61, 6, BlockId::SweetPotatoCrop0, 2);
    }
    w.setBlockWithState(8, 61, 10, BlockId::BerrySapling, 0);
    chunk->computeHeightmap();
    FloraSystem flora = seededFlora(0xA11CEu);
    Flora::TickOutput out;
    int plain = 0;
    int manured = 0;
    int ripe = 0;
    int broken = 0;
    for (int sweep = 0; sweep < 200; ++sweep) {
        out.clear();
        flora.sweepChunk(w, *chunk, plainsBiome, out);
        for (const auto& g : out.cropGrown) {
            // The second value is the new state. All growing crops start at 0, so it can only be 1
            // here.
            CHECK(g.second == 1);
            if (g.first.z == 2)
                ++plain;
            else if (g.first.z == 4)
                ++manured;
            else
                ++ripe;
        }
        for (const auto& b : out.brokenSaplings)
            CHECK(b.second == items::BerrySeeds);
        broken += static_cast<int>(out.brokenSaplings.size());
    }
    // With CHUNK_W at 16, each row gets 16 × 200 = 3200 trials. The plain row must therefore grow
    // in 12.5 to 20 percent of them and the manured row in 50 to 60 percent.
    CHECK(plain > 400 && plain < 640);
    CHECK(manured > 1600 && manured < 1920);
    // Ripe crops report no growth. The berry sapling is reported broken once per sweep, 200 times,
    // because the test leaves it standing.
    CHECK(ripe == 0 && broken == 200);
}

// Checks how the sweep work is spread over time: which chunks are queued, how long a full pass
// takes, and how much a single tick may do.
void checkFloraTickPacing()
{
    World w;
    makeFlatChunk(w, BlockId::Grass);
    FloraSystem flora = seededFlora(7u);
    const std::vector<ChunkPos> anchors{{0, 0}, {1, 0}};
    Flora::TickOutput out;
    // A tick of zero seconds fills the queue without using any of it up. Radius 2 gives 5 × 5
    // chunks per anchor, and since the anchors are neighbours the union is 6 × 5 = 30, with shared
    // chunks queued once.
    flora.tick(w, anchors, 2, 0.0f, plainsBiome, out);
    CHECK(flora.queued() == 30);
    float seconds = 0.0f;
    const float dt = 1.0f / 60.0f;
    // The tick limit ends the loop if the queue ever stops draining, so the time check fails
    // instead of the test hanging.
    for (int ticks = 0; flora.queued() > 0 && ticks < 100000; ++ticks) {
        flora.tick(w, anchors, 2, dt, plainsBiome, out);
        seconds += dt;
    }
    CHECK(std::abs(seconds - FloraSystem::kSweepSeconds) < 0.5f);
    flora.tick(w, anchors, 2, 0.0f, plainsBiome, out);
    const size_t before = flora.queued();
    // Thirty seconds in one step, as after a long stall, still takes no more than
    // kMaxChunksPerTick chunks off the queue.
    flora.tick(w, anchors, 2, 30.0f, plainsBiome, out);
    CHECK(before - flora.queued() == (size_t)FloraSystem::kMaxChunksPerTick);
}

// Covers the targets bone meal reacts to: turf, a flower, a crop and a sapling. It also covers the
// refusals, which return false; for bad ground the output must stay empty too.
void checkBoneMealUses()
{
    World w;
    makeFlatChunk(w, BlockId::Grass);
    Flora::TickOutput out;
    CHECK(Flora::applyBoneMeal(w, {8, 60, 8}, plainsBiome, 99u, out));
    // The area is a 7 × 7 square of 49 cells, three to each side of the target, and only part of
    // it gets planted.
    CHECK(out.edits.size() >= 8 && out.edits.size() <= 37);
    bool centre = false;
    for (const Flora::Edit& e : out.edits) {
        CHECK(e.expect == BlockId::Air && e.pos.y == 61 && Flora::isRootedPlant(e.block));
        CHECK(std::abs(e.pos.x - 8) <= 3 && std::abs(e.pos.z - 8) <= 3);
        CHECK(e.block != BlockId::DeadBush);
        // The cell right above the clicked block must always be among the planted ones, so the
        // player sees a result where they aimed.
        centre = centre || e.pos == glm::ivec3(8, 61, 8);
    }
    CHECK(centre);
    applyLivingEdits(w, out);

    // Stone is no turf, and the grass at (14, 60, 14) has a block on top; both must be refused.
    w.setBlock(2, 60, 2, BlockId::Stone);
    out.clear();
    CHECK(!Flora::applyBoneMeal(w, {2, 60, 2}, plainsBiome, 99u, out) && out.empty());
    w.setBlock(14, 61, 14, BlockId::Cobblestone);
    out.clear();
    CHECK(!Flora::applyBoneMeal(w, {14, 60, 14}, plainsBiome, 99u, out) && out.empty());

    // A new world, because the first one is now covered with the plants applied above.
    World f;
    makeFlatChunk(f, BlockId::Grass);
    f.setBlock(8, 61, 8, BlockId::Cornflower);
    out.clear();
    // Used on a flower, bone meal spreads that same species rather than picking from the biome.
    CHECK(Flora::applyBoneMeal(f, {8, 61, 8}, plainsBiome, 5u, out));
    CHECK(!out.edits.empty());
    for (const Flora::Edit& e : out.edits)
        CHECK(e.block == BlockId::Cornflower && e.pos.y == 61);

    f.setBlockWithState(3, 61, 3, BlockId::SweetPotatoCrop0, 1);
    out.clear();
    CHECK(Flora::applyBoneMeal(f, {3, 61, 3}, plainsBiome, 5u, out));
    // The crop moves from state 1 to 2, and the output carries the new state. State 2 is the end,
    // so the next call is refused.
    CHECK(out.cropGrown.size() == 1 && out.cropGrown[0].second == 2);
    f.setBlockWithState(3, 61, 3, BlockId::SweetPotatoCrop0, 2);
    out.clear();
    CHECK(!Flora::applyBoneMeal(f, {3, 61, 3}, plainsBiome, 5u, out));

    f.setBlockWithState(5, 61, 5, BlockId::GoldwoodSapling, 2);
    out.clear();
    // A sapling at state 2 is only reported as ready to become a tree; the test expects one entry
    // and places nothing.
    CHECK(Flora::applyBoneMeal(f, {5, 61, 5}, plainsBiome, 5u, out) && out.readyTrees.size() == 1);
}

// popUnsupported is given the position of the removed support and judges the block above it. The
// support must already be gone from the world when it is called.
void checkFloraPopping()
{
    World w;
    makeFlatChunk(w, BlockId::Grass);
    w.setBlock(4, 61, 4, BlockId::Fern);
    w.setBlock(6, 61, 6, BlockId::RedMushroom);
    w.setBlock(8, 61, 8, BlockId::Planks);
    Flora::TickOutput out;

    w.setBlock(4, 60, 4, BlockId::Air);
    Flora::popUnsupported(w, {4, 60, 4}, 1u, out);
    // The fern vanishes without a drop for this seed, whereas the mushroom below leaves a fly
    // agaric.
    CHECK(out.edits.size() == 1 && out.edits[0].block == BlockId::Air && out.drops.empty());
    out.clear();

    w.setBlock(6, 60, 6, BlockId::Air);
    Flora::popUnsupported(w, {6, 60, 6}, 1u, out);
    CHECK(out.edits.size() == 1 && out.drops.size() == 1 && out.drops[0].id == items::FlyAgaric);
    out.clear();

    // Planks are no plant, so they may hang in the air and produce no output.
    w.setBlock(8, 60, 8, BlockId::Air);
    Flora::popUnsupported(w, {8, 60, 8}, 1u, out);
    CHECK(out.empty());
    out.clear();

    Flora::popUnsupported(w, {10, 60, 10}, 1u, out);
    CHECK(out.empty());
}

// Meshes one flower and one lily pad and picks out their vertices by texture layer, 1040 and 1053,
// so the stone and water beneath do not disturb the counts.
void checkFloraPlantMesh()
{
    World w;
    w.setBlock(1, 64, 1, BlockId::Stone);
    w.setBlock(1, 65, 1, BlockId::Dandelion);
    w.setBlock(5, 64, 5, BlockId::Water);
    w.setBlock(5, 65, 5, BlockId::LilyPad);
    const MeshData md = ChunkMesher::mesh(*makeSnapshot(w, {0, 0}));
    int flower = 0;
    int pad = 0;
    for (const ChunkVertex& v : md.opaque) {
        if (v.layer() == 1040) {
            ++flower;
            CHECK(v.x() >= 1.0f && v.x() <= 2.0f && v.z() >= 1.0f && v.z() <= 2.0f);
            selftest::report(v.y() >= 65.0f && v.y() <= 66.0f && v.explicitUv() && !v.liquidWave(),
                             "v.y() >= 65.0f && v.y() <= 66.0f && v.explicitUV() && !v.liquidWave()", __FILE__,
                             __LINE__);
        } else if (v.layer() == 1053) {
            ++pad;
            // The pad lies slightly above the bottom of its cell at y 65, which keeps it clear of
            // the water surface without looking as if it hovers.
            CHECK(v.y() > 65.03f && v.y() < 65.1f);
            CHECK(v.x() >= 5.0f && v.x() <= 6.0f && v.z() >= 5.0f && v.z() <= 6.0f);
        }
    }
    // At four vertices per quad, the flower has four quads and the pad two.
    CHECK(flower == 16 && pad == 8);
    const MeshData again = ChunkMesher::mesh(*makeSnapshot(w, {0, 0}));
    CHECK(again.opaque.size() == md.opaque.size());
    // Starting from the size comparison keeps the loop from indexing a shorter second mesh. The
    // packed bits are then compared exactly, as meshing the same world twice must give identical
    // output.
    bool same = again.opaque.size() == md.opaque.size();
    for (size_t i = 0; same && i < md.opaque.size(); ++i)
        same = again.opaque[i].bits == md.opaque[i].bits;
    CHECK(same);
}

// Totals per block kind, plus three counters for broken placement rules that should all end at
// zero.
struct FloraCensus {
    std::map<BlockId, int> flora;
    int buriedTurf = 0;
    int floating = 0;
    int strayPads = 0;
};

// Scans the upper part of each column and sorts blocks into turf, rooted plants, pads and special
// soils; anything else is ignored.
void countChunkFlora(const Chunk& chunk, FloraCensus& census)
{
    for (int z = 0; z < CHUNK_W; ++z) {
        for (int x = 0; x < CHUNK_W; ++x) {
            // Capped so that the look at y + 1 below never goes past 255.
            const int h = std::min<int>(chunk.height(x, z), 255);
            // Covers up to 48 cells below the height and never starts under y 1, so y - 1 stays
            // valid. A height of 80 scans 32 to 79, and a height of 10 scans 1 to 9.
            for (int y = std::max(h, 49) - 48; y <= h - 1; ++y) {
                const BlockId b = chunk.getBlock(x, y, z);
                if (b == BlockId::Air)
                    continue;
                const BlockId below = chunk.getBlock(x, y - 1, z);
                if (Flora::isTurf(b)) {
                    const BlockDef& above = BlockRegistry::get(chunk.getBlock(x, y + 1, z));
                    census.buriedTurf += above.opaque || above.liquid ? 1 : 0;
                } else if (Flora::isRootedPlant(b)) {
                    ++census.flora[b];
                    // A plant on another rooted plant is not counted as floating; the lower one is
                    // judged by its own ground.
                    census.floating += !Flora::canStandOn(b, below) && !Flora::isRootedPlant(below) ? 1 : 0;
                } else if (b == BlockId::LilyPad) {
                    ++census.flora[b];
                    census.strayPads += below != BlockId::Water ? 1 : 0;
                } else if (toIndex(b) >= 434 && toIndex(b) <= 438) {
                    ++census.flora[b];
                }
            }
        }
    }
}

// Takes a census over real generated terrain, times the sweep on it, and confirms that generation
// is repeatable.
void checkGeneratedFlora()
{
    auto gen = std::make_unique<WorldGen>(1337u, GenMode::Overworld, SuperflatConfig{});
    FloraCensus census;
    // Eight values on each axis give 64 chunks, five apart, to reach more varied terrain than one
    // solid block of chunks would.
    const int spots[] = {-20, -15, -10, -5, 0, 5, 10, 15};
    int chunks = 0;
    for (const int cz : spots) {
        for (const int cx : spots) {
            auto chunk = std::make_unique<Chunk>(ChunkPos{cx, cz});
            gen->generateChunk(*chunk);
            countChunkFlora(*chunk, census);
            ++chunks;
        }
    }

    {
        World w2;
        std::vector<std::shared_ptr<Chunk>> swept;
        for (int i = 0; i < 16; ++i) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{(i % 4) * 5, (i / 4) * 5});
            gen->generateChunk(*chunk);
            chunk->setState(Chunk::State::Stitched);
            w2.insertChunk(chunk);
            swept.push_back(chunk);
        }
        FloraSystem flora = seededFlora(3u);
        Flora::TickOutput out;
        // The clock starts after the sixteen chunks are generated, so only sweeping is measured.
        // Eight passes over sixteen chunks make the 128 in the division below.
        const auto start = std::chrono::steady_clock::now();
        for (int pass = 0; pass < 8; ++pass)
            for (const std::shared_ptr<Chunk>& chunk : swept)
                flora.sweepChunk(w2, *chunk, plainsBiome, out);
        const double ns =
            static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                                     start).count());
        const double us = ns / 1000.0 / 128.0;
        std::printf("    flora sweep: %.0f us per chunk (a 289-chunk pass spread over %.0f s; the old scan did it in one "
                    "frame)\n",
                    us, 7.0);
        CHECK(us < 4000.0);
    }

    checkGeneratedFloraRules(census.buriedTurf, census.floating, census.strayPads);
    const int kinds = static_cast<int>(census.flora.size());
    int flowers = 0;
    for (const auto& entry : census.flora)
        flowers += Flora::isFlower(entry.first) ? 1 : 0;
    std::printf("    flora census over %d chunks: %d kinds, %d flower species\n", chunks, kinds, flowers);
    // Not const, because indexing a map may insert a key. The kinds were counted before this, so
    // an inserted zero cannot raise them.
    std::map<BlockId, int>& flora = census.flora;
    CHECK(kinds >= 10);
    CHECK(flowers >= 5);
    CHECK(flora[BlockId::ShortGrass] > 100);

    // Both chunks use the same position and the same generator, which has built many others by
    // now. Any state carried over from one chunk to the next would show as a difference.
    auto first = std::make_unique<Chunk>(ChunkPos{5, -10});
    auto second = std::make_unique<Chunk>(ChunkPos{5, -10});
    gen->generateChunk(*first);
    gen->generateChunk(*second);
    bool same = true;
    for (int y = 0; y < 256 && same; ++y)
        for (int z = 0; z < CHUNK_W; ++z)
            for (int x = 0; x < CHUNK_W; ++x)
                same = same && first->getBlock(x, y, z) == second->getBlock(x, y, z);
    CHECK(same);
}

} // namespace

// Sits outside the unnamed namespace so other code can call it, and takes plain counts so a caller
// needs no FloraCensus.
void checkGeneratedFloraRules(int buriedTurf, int floating, int strayPads)
{
    CHECK(buriedTurf == 0);
    CHECK(floating == 0);
    CHECK(strayPads == 0);
}

// Entry point of the suite. The three init calls come first because the checks read blocks, items
// and recipes from those tables.
void testLivingWorld()
{
    selftest::describe("living world flora");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    checkFloraPackedVertices();
    checkPlantBlocks();
    checkFloraAtlas();
    checkBiomePicks();
    checkFloraSettling();
    checkGrassSpread();
    checkSupportAndDrops();
    checkCropsAndSaplings();
    checkFloraTickPacing();
    checkBoneMealUses();
    checkFloraPopping();
    checkFloraPlantMesh();
    checkGeneratedFlora();
}

} // namespace tevak2
