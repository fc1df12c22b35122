/*
 * Fires live as blocks in the world, and a time-ordered queue decides when each is looked at
 * again. Scheduling calls put a burning cell into the queue at most once, tick takes out the cells
 * that are due, and handle lets each one go out, spread or age before queueing it for one second
 * later. Block changes made here go through setFireBlock, which also updates light, tells the
 * listener and wakes neighbouring fires. Chance comes from a hash of seed, cell, age and salt
 * instead of a running generator, so equal inputs give equal outcomes.
 */
#include "world/dynamics/FireSystem.h"

#include "block/BlockRegistry.h"
#include "block/FaceSteps.h"
#include "block/ItemIds.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "util/Numeric.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace tevak2 {

bool validFireIgnition(const World& world, const glm::ivec3& cell, const glm::vec3& eye, uint16_t item,
                       bool allowed, float reach)
{
    if (item != items::FlintAndSteel || !allowed)
        return false;
    // The shift rounds down for negative coordinates, so x = -1 falls in chunk -1, where a
    // division by 16 would give 0. Height and chunk are checked before the block is read.
    if (cell.y < 0 || cell.y > 255 || !world.getChunk(ChunkPos{cell.x >> 4, cell.z >> 4}))
        return false;
    const glm::vec3 off = glm::vec3(cell) + glm::vec3(0.5f) - eye;
    // Distance runs from the eye to the cell's centre and is compared squared, so a reach of 6
    // admits up to 36. The negated form also rejects a NaN eye position, since every comparison
    // with NaN is false.
    if (!(glm::dot(off, off) <= reach * reach))
        return false;
    const BlockDef& there = BlockRegistry::get(world.getBlock(cell.x, cell.y, cell.z));
    return there.replaceable && !there.liquid;
}

} // namespace tevak2

namespace tevak2 {

namespace {

// One salt for each kind of decision, so that a cell's crackle, rain, spread and gust rolls at the
// same age differ from one another.
constexpr uint32_t kFireCrackleSalt = 0x63726163u;
constexpr uint32_t kFireRainSalt = 0x7261696Eu;
constexpr uint32_t kFireSpreadSalt = 0x66697265u;
constexpr uint32_t kFireGustSalt = 0x67757375u;
constexpr int kFireBurnOutAge = 12;

FireSystem::Key fireKey(const glm::ivec3& c) { return {c.x, c.y, c.z}; }

} // namespace

size_t FireSystem::KeyHash::operator()(const Key& k) const
{
    // The casts make negative coordinates wrap to large unsigned values, which keeps the
    // multiplications well defined.
    const uint64_t x = static_cast<uint32_t>(k.x);
    const uint64_t y = static_cast<uint32_t>(k.y);
    const uint64_t z = static_cast<uint32_t>(k.z);
    uint64_t h = (x * 0x9E3779B185EBCA87ull) ^ (y * 0xC2B2AE3D27D4EB4Full) ^ (z * 0x165667B19E3779F9ull);
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
    return static_cast<size_t>(h ^ (h >> 33));
}

FireSystem::FireSystem(World& world, uint32_t seed) : world_(world), seed_(seed)
{
    pendingKeys_.max_load_factor(1.0f);
}

uint32_t FireSystem::hash(const glm::ivec3& cell, uint32_t age, uint32_t salt) const
{
    const uint32_t v = seed_ ^ (static_cast<uint32_t>(cell.x) * 0x9E3779B9u) ^ (static_cast<uint32_t>(cell.y) * 0x85EBCA6Bu) ^
                       (static_cast<uint32_t>(cell.z) * 0xC2B2AE35u) ^ salt ^ (age * 0x27D4EB2Fu);
    return lowbias32(v);
}

bool FireSystem::loaded(const glm::ivec3& cell) const
{
    // A placeholder's air is no land: fire spread into it would be laid over
    // the land made under it.
    return cell.y >= 0 && cell.y <= 255 && world_.landLoaded(ChunkPos{cell.x >> 4, cell.z >> 4});
}

void FireSystem::enqueue(const glm::ivec3& cell, double t)
{
    if (!loaded(cell))
        return;
    // A cell that is already pending keeps its first due time; a later request neither delays it
    // nor adds a second entry. The key set and the queue must therefore change together.
    const Key k = fireKey(cell);
    if (pendingKeys_.insert(k).second)
        queue_.push({cell, t, k});
}

void FireSystem::schedule(const glm::ivec3& cell, double wallTime) { scheduleAt(cell, WorldClock::get().offset + wallTime); }

void FireSystem::scheduleAt(const glm::ivec3& cell, double t)
{
    // Cells that hold no fire are dropped here, so callers may pass neighbours without looking at
    // them first.
    if (loaded(cell) && world_.getBlock(cell.x, cell.y, cell.z) == BlockId::Fire)
        enqueue(cell, t + 1.0);
}

void FireSystem::scheduleAround(const glm::ivec3& cell, double wallTime)
{
    const double t = WorldClock::get().offset + wallTime;
    scheduleAt(cell, t);
    for (const glm::ivec3& d : kNeighbourSteps)
        scheduleAt(cell + d, t);
}

void FireSystem::seedChunk(Chunk& chunk, double wallTime)
{
    const double base = WorldClock::get().offset + wallTime;
    const ChunkPos cp = chunk.pos();
    // A chunk that is not the one the world holds at this position queues nothing, because later
    // updates read the cell through the world.
    const bool registered = world_.getChunk(cp).get() == &chunk;
    int n = 0;
    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
        const ChunkSection& sec = chunk.section(s);
        // The palette lookup spares the scan of 4096 cells in sections without fire.
        if (sec.empty() || std::find(sec.palette.begin(), sec.palette.end(), BlockId::Fire) == sec.palette.end())
            continue;
        for (int i = 0; i < 4096; ++i) {
            // The index packs x in the low four bits, then z, then y: 291 gives x 3, z 2, y 1.
            const int x = i & 15;
            const int z = (i >> 4) & 15;
            const int y = i >> 8;
            if (sec.get(x, y, z) != BlockId::Fire)
                continue;
            const glm::ivec3 cell(cp.x * 16 + x, s * 16 + y, cp.z * 16 + z);
            const Key k = fireKey(cell);
            // First updates are staggered over twenty steps, from 0.2 s to 1.15 s after base, then
            // start over, so a chunk full of fire does not come due all at once.
            if (registered && pendingKeys_.insert(k).second)
                queue_.push({cell, base + 0.2 + static_cast<double>(n % 20) * 0.05, k});
            ++n;
        }
    }
}

void FireSystem::setFireBlock(const glm::ivec3& cell, BlockId id, uint8_t state, double t)
{
    if (!loaded(cell))
        return;
    // The old block must be read before the write, because the light edit needs both the old and
    // the new one.
    const BlockId old = world_.getBlock(cell.x, cell.y, cell.z);
    world_.setBlock(cell.x, cell.y, cell.z, id);
    if (id == BlockId::Fire)
        world_.setBlockState(cell.x, cell.y, cell.z, state);
    Lighting::editLight(world_, cell.x, cell.y, cell.z, old, id);
    if (onBlockChanged)
        onBlockChanged(cell, id, id == BlockId::Fire ? state : 0);
    if (id == BlockId::Fire)
        scheduleAt(cell, t);
    // Fires beside the change get a new look, since their fuel or an adjoining liquid may have
    // changed.
    for (const glm::ivec3& d : kNeighbourSteps)
        scheduleAt(cell + d, t);
}

int FireSystem::handle(const glm::ivec3& cell, double now, bool raining)
{
    // The cell may have changed or been unloaded while it waited in the queue, so it is checked
    // again.
    if (!loaded(cell) || world_.getBlock(cell.x, cell.y, cell.z) != BlockId::Fire)
        return 0;
    const uint8_t state = world_.getBlockState(cell.x, cell.y, cell.z);
    const uint32_t age = std::min<uint32_t>(state & 15u, 12u);
    if (onFlicker)
        onFlicker(cell, (hash(cell, age, kFireCrackleSalt) & 31u) == 0);
    bool anyLiquid = false;
    bool anyFlammable = false;
    for (const glm::ivec3& d : kNeighbourSteps) {
        const glm::ivec3 n = cell + d;
        const BlockDef& def = BlockRegistry::get(world_.getBlock(n.x, n.y, n.z));
        anyLiquid = anyLiquid || def.liquid;
        anyFlammable = anyFlammable || def.flammability > 0;
    }
    auto goOut = [&] {
        setFireBlock(cell, BlockId::Air, 0, now);
        return 1;
    };
    if (anyLiquid)
        return goOut();
    // Only fire under full sky light feels the rain, and about half of the rolls put it out. The
    // persistent flag protects neither from this nor from liquid.
    if (raining && world_.getSky(cell.x, cell.y, cell.z) == 15 && (hash(cell, age, kFireRainSalt) & 1u) == 0)
        return goOut();
    const bool persistent = (state & kPersistent) != 0;
    const BlockDef& below = BlockRegistry::get(world_.getBlock(cell.x, cell.y - 1, cell.z));
    // Without solid or flammable ground or a flammable neighbour, only persistent fire stays.
    if (!(below.solid || persistent || below.flammability > 0 || anyFlammable))
        return goOut();
    bool spread = false;
    for (int i = 0; i < 6; ++i) {
        const glm::ivec3 n = cell + kNeighbourSteps[i];
        if (!loaded(n))
            continue;
        const uint32_t f = BlockRegistry::get(world_.getBlock(n.x, n.y, n.z)).flammability;
        // The chance is ten percent per point of flammability: 3 gives 30 percent, and 10 or more
        // always catches. The burning block itself is replaced by the fire.
        if (f > 0 && hash(n, age, kFireSpreadSalt + static_cast<uint32_t>(i)) % 100u < 10u * f) {
            setFireBlock(n, BlockId::Fire, 0, now);
            spread = true;
        }
    }
    if (!persistent) {
        // Spreading makes the fire young again. One that never spreads starts at age 0, reaches 11
        // after eleven updates and goes out on the twelfth.
        const uint32_t newAge = spread ? 0u : age + 1u;
        if (newAge >= static_cast<uint32_t>(kFireBurnOutAge))
            return goOut();
        world_.setBlockState(cell.x, cell.y, cell.z, static_cast<uint8_t>(newAge));
        if (onBlockChanged)
            onBlockChanged(cell, BlockId::Fire, static_cast<uint8_t>(newAge));
    }
    enqueue(cell, now + 1.0);
    return 1;
}

int FireSystem::tick(double wallTime, bool raining)
{
    const double now = WorldClock::get().offset + wallTime;
    int count = 0;
    while (count < kUpdateBudget && !queue_.empty() && queue_.top().due <= now) {
        const Update u = queue_.top();
        queue_.pop();
        // The key has to go before handle runs, or the fire could not queue itself again. Its next
        // update is due a second after now, so it cannot come up again in this tick.
        pendingKeys_.erase(u.key);
        ++count;
        handle(u.pos, now, raining);
    }
    return count;
}

bool FireSystem::windGust(const glm::ivec3& cell, const glm::ivec3& dir, double wallTime)
{
    if (!loaded(cell) || world_.getBlock(cell.x, cell.y, cell.z) != BlockId::Fire || (dir.x == 0 && dir.z == 0))
        return false;
    const uint32_t age = world_.getBlockState(cell.x, cell.y, cell.z) & 15u;
    // Looks one, two and three steps along dir and stops at the first cell lit. A cell that cannot
    // burn does not block the gust, but an unloaded one ends it. Each flammable cell has a 45
    // percent chance.
    for (int k = 1; k <= 3; ++k) {
        const glm::ivec3 target = cell + dir * k;
        if (!loaded(target))
            return false;
        if (BlockRegistry::get(world_.getBlock(target.x, target.y, target.z)).flammability > 0 &&
            hash(target, age, kFireGustSalt + static_cast<uint32_t>(k - 1)) % 100u < 45u) {
            setFireBlock(target, BlockId::Fire, 0, WorldClock::get().offset + wallTime);
            return true;
        }
    }
    return false;
}

} // namespace tevak2
