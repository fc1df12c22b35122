/*
 * Brings living ground to life around the anchors by sweeping their chunks in shuffled order, a
 * few per tick. tick earns credit from elapsed time, spends it on queued chunks and rebuilds the
 * queue once the cursor has reached its end. sweepChunk picks the cells near each column's
 * surface, and visit hands each to the rule for its kind. The world is only read; wanted changes
 * are appended to the caller's output. All chance comes from the one generator state in rng, so an
 * added or removed draw shifts every later result.
 */
#include "world/dynamics/FloraSystem.h"

#include "block/BlockRegistry.h"
#include "util/Numeric.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

constexpr int kFloraSurfaceSearch = 40;

bool floraGrowing(BlockId b)
{
    // The same four blocks as Flora::isCropOrSapling. A new crop belongs in both lists, or sweeps
    // and bone meal would treat it differently.
    return b == BlockId::SweetPotatoCrop0 || b == BlockId::GarlicCrop || b == BlockId::BerrySapling ||
           b == BlockId::GoldwoodSapling;
}

bool floraSweepCell(BlockId b)
{
    // Filters cells before visit is called, so a kind missing here never reaches its rule there.
    return Flora::isTurf(b) || Flora::isRootedPlant(b) || b == BlockId::LilyPad || b == BlockId::DirtPath ||
           floraGrowing(b);
}

// The chance in percent that a crop or sapling grows on this visit.
int floraGrowChance(BlockId block, BlockId below)
{
    // The default case is the goldwood sapling, the only other block that gets here. A berry
    // sapling always passes, since the roll is at most 99.
    switch (block) {
    case BlockId::SweetPotatoCrop0: return below == BlockId::Manure ? 55 : 16;
    case BlockId::GarlicCrop: return 22;
    case BlockId::BerrySapling: return 100;
    default: return 85;
    }
}

BlockId floraBelow(const World& world, const glm::ivec3& cell)
{
    // A height of 256 is allowed because the cell below it, 255, still exists. Outside the range
    // the answer is air, which supports nothing.
    return cell.y >= 1 && cell.y <= 256 ? world.getBlock(cell.x, cell.y - 1, cell.z) : BlockId::Air;
}

bool floraCovers(BlockId b)
{
    const BlockDef& d = BlockRegistry::get(b);
    return d.opaque || d.liquid;
}

} // namespace

uint32_t FloraSystem::seedFor(uint32_t worldSeed)
{
    const uint32_t state = worldSeed ^ 0x00F10A17u;
    // An xorshift generator never leaves zero, so a world seed equal to the mixing constant, which
    // would give zero, gets a fixed replacement.
    return state != 0 ? state : 0x51F10A17u;
}

uint32_t FloraSystem::step()
{
    rng = xorshift32(rng);
    return rng;
}

void FloraSystem::rebuild(const std::vector<ChunkPos>& anchors, int radius)
{
    queue.clear();
    cursor = 0;
    if (radius < 0)
        return;
    for (const ChunkPos& a : anchors) {
        for (int dz = -radius; dz <= radius; ++dz) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const ChunkPos p{a.x + dx, a.z + dz};
                // Areas of nearby anchors overlap, and a chunk listed twice would be swept twice
                // per pass. With radius 1, two anchors in adjoining chunks give 12 entries, not
                // 18.
                if (std::find(queue.begin(), queue.end(), p) == queue.end())
                    queue.push_back(p);
            }
        }
    }
    // A Fisher-Yates shuffle: each round swaps a random one of the first n entries into place n -
    // 1. Plants then do not grow in a visible wave across the area.
    for (size_t n = queue.size(); n >= 2; --n) {
        const size_t k = step() % n;
        std::swap(queue[n - 1], queue[k]);
    }
}

void FloraSystem::tick(const World& world, const std::vector<ChunkPos>& anchors, int radius, float dt,
                       const Flora::BiomeAt& biomeAt, Flora::TickOutput& out)
{
    if (cursor >= queue.size())
        rebuild(anchors, radius);
    if (queue.empty())
        return;
    // A negative or non-finite time step counts as zero, since a NaN would otherwise stay in
    // credit for good.
    const float step = std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
    // The rate grows with the queue, so a full pass takes about kSweepSeconds however many chunks
    // it holds, as long as the cap per tick is not reached.
    credit += step * static_cast<float>(queue.size()) / kSweepSeconds;
    const float whole = std::floor(credit);
    // The limit is applied before the cast, because converting a float too large for int is
    // undefined.
    const int n = static_cast<int>(std::min(whole, static_cast<float>(kMaxChunksPerTick)));
    // The fraction carries over to the next tick. Capping the rest keeps one long frame from
    // causing a long run of full ticks afterwards.
    credit = std::min(credit - static_cast<float>(n), static_cast<float>(kMaxChunksPerTick));
    World::ReadScope scope(world);
    for (int i = 0; i < n && cursor < queue.size(); ++i) {
        const ChunkPos p = queue[cursor++];
        const std::shared_ptr<Chunk> chunk = world.getChunk(p);
        // Chunks that are absent or not yet stitched use up their turn and wait for the next pass.
        if (chunk && static_cast<uint8_t>(chunk->state()) >= static_cast<uint8_t>(Chunk::State::Stitched))
            sweepChunk(world, *chunk, biomeAt, out);
    }
}

void FloraSystem::sweepChunk(const World& world, const Chunk& chunk, const Flora::BiomeAt& biomeAt,
                             Flora::TickOutput& out)
{
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            const int top = std::min<int>(chunk.height(x, z), 255);
            int ground = top;
            if (top > 1) {
                // Searches down from the top for the first opaque or liquid block, at most 40
                // below and never under layer 1. Without one, ground stays at the last height
                // tried.
                const int steps = std::min(top - 1, kFloraSurfaceSearch);
                for (int i = 0; i <= steps; ++i) {
                    ground = top - i;
                    if (floraCovers(chunk.getBlock(x, ground, z)))
                        break;
                }
            }
            // The window reaches from three below that ground to two above the top: a top of 80
            // over ground at 70 gives 67 to 82. The limits 1 and 254 leave every visited cell a
            // neighbour above and below within the world.
            const int lo = std::max(ground - 3, 1);
            const int hi = std::min(std::max(top, ground) + 2, 254);
            for (int y = lo; y <= hi; ++y) {
                const BlockId b = chunk.getBlock(x, y, z);
                if (floraSweepCell(b))
                    visit(world, chunk, x, y, z, b, biomeAt, out);
            }
        }
    }
}

void FloraSystem::visit(const World& world, const Chunk& chunk, int lx, int y, int lz, BlockId block,
                        const Flora::BiomeAt& biomeAt, Flora::TickOutput& out)
{
    const glm::ivec3 cell{chunk.pos().x * 16 + lx, y, chunk.pos().z * 16 + lz};
    if (floraGrowing(block)) {
        visitGrowing(world, cell, block, out);
    } else if (Flora::isRootedPlant(block) || block == BlockId::LilyPad) {
        visitPlant(world, cell, block, out);
    } else if (block == BlockId::DirtPath) {
        const BlockDef& above = BlockRegistry::get(world.getBlock(cell.x, cell.y + 1, cell.z));
        if (above.opaque && above.solid)
            out.edits.push_back({cell, BlockId::DirtPath, BlockId::Dirt});
    } else if (Flora::isTurf(block)) {
        visitTurf(world, cell, block, biomeAt, out);
    }
}

void FloraSystem::visitGrowing(const World& world, const glm::ivec3& cell, BlockId block, Flora::TickOutput& out)
{
    const uint8_t stage = world.getBlockState(cell.x, cell.y, cell.z);
    const BlockId below = floraBelow(world, cell);
    const bool sapling = block == BlockId::BerrySapling || block == BlockId::GoldwoodSapling;
    // A sapling off its tilled soil breaks before any chance is rolled, whatever its stage.
    if (sapling && below != BlockId::TilledSakuraGrass) {
        out.brokenSaplings.emplace_back(cell, block == BlockId::BerrySapling ? items::BerrySeeds
                                                                             : items::GoldenAppleSeeds);
        return;
    }
    if ((!sapling && stage >= 2) || (block == BlockId::GarlicCrop && below != BlockId::SakuraGrass))
        return;
    // A ripe sapling has to pass this roll too before it is reported as ready.
    if (static_cast<int>(step() % 100u) >= floraGrowChance(block, below))
        return;
    if (sapling && stage >= 2)
        out.readyTrees.emplace_back(cell, block);
    else
        out.cropGrown.emplace_back(cell, static_cast<uint8_t>(stage + 1));
}

void FloraSystem::visitPlant(const World& world, const glm::ivec3& cell, BlockId block, Flora::TickOutput& out)
{
    const BlockId below = floraBelow(world, cell);
    // A plant standing on another rooted plant is left alone. If the lower one is removed, the
    // upper finds air below on a later visit and pops then.
    if (Flora::canStandOn(block, below) || Flora::isRootedPlant(below))
        return;
    out.edits.push_back({cell, block, BlockId::Air});
    for (const auto& [id, count] : Flora::looseDrops(block, step()))
        out.drops.push_back({cell, id, count});
}

void FloraSystem::visitTurf(const World& world, const glm::ivec3& cell, BlockId block, const Flora::BiomeAt& biomeAt,
                            Flora::TickOutput& out)
{
    const BlockId soil = Flora::soilOf(block);
    const uint32_t r = step();
    const BlockId above = world.getBlock(cell.x, cell.y + 1, cell.z);
    if (floraCovers(above)) {
        // Covered turf decays on one visit in three on average, and it neither spreads nor sprouts
        // meanwhile.
        if (r % 3u == 0)
            out.edits.push_back({cell, block, soil});
        return;
    }
    if ((r & 1u) == 0) {
        for (int i = 0; i < 2; ++i) {
            const uint32_t s = step();
            // Picks a cell up to one step sideways and from two below to one above. For s = 309
            // the offsets are -1 in x, +1 in y and 0 in z.
            const glm::ivec3 t{cell.x - 1 + static_cast<int>(s % 3u), cell.y - 2 + static_cast<int>((s >> 4) & 3u),
                               cell.z - 1 + static_cast<int>((s >> 8) % 3u)};
            // Turf spreads only onto its own kind of soil, so different turfs do not overgrow each
            // other's ground.
            if (t.y < 1 || t.y > 254 || world.getBlock(t.x, t.y, t.z) != soil ||
                floraCovers(world.getBlock(t.x, t.y + 1, t.z)))
                continue;
            const uint8_t light = std::max(world.getSky(t.x, t.y + 1, t.z), world.getBlockLight(t.x, t.y + 1, t.z));
            // The brighter of sky and block light above the target must be at least 9, so lamps
            // let turf spread underground.
            if (light > 8)
                out.edits.push_back({t, soil, block});
        }
    }
    if (block != BlockId::Grass || above != BlockId::Air)
        return;
    // About one visit in 420 gets past the roll, and only full sky light lets a plant sprout.
    if (step() % 420u != 0 || world.getSky(cell.x, cell.y + 1, cell.z) != 15)
        return;
    int plants = 0;
    // Counts plants in the 5 by 5 square at sprouting height and stops at three, which is already
    // too crowded for another.
    for (int dz = -2; dz <= 2 && plants < 3; ++dz)
        for (int dx = -2; dx <= 2 && plants < 3; ++dx)
            if (Flora::isRootedPlant(world.getBlock(cell.x + dx, cell.y + 1, cell.z + dz)))
                ++plants;
    if (plants >= 3)
        return;
    const Biome biome = biomeAt ? biomeAt(cell.x, cell.z) : Biome::Plains;
    const uint32_t p = step();
    BlockId plant = p % 12u == 0 ? Flora::pickFlower(biome, p >> 8) : Flora::pickGroundCover(biome, p >> 8);
    // The cold and swamp flower rows contain a brown mushroom and the savanna cover a dead bush;
    // on open grass both become short grass.
    if (plant == BlockId::BrownMushroom || plant == BlockId::DeadBush)
        plant = BlockId::ShortGrass;
    out.edits.push_back({{cell.x, cell.y + 1, cell.z}, BlockId::Air, plant});
}

} // namespace tevak2
