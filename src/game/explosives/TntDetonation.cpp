/*
 * Carries out the explosion of one TNT charge, from broken terrain to the delayed sound. detonate
 * settles the centre, measures the surroundings and picks a terrain routine: a box for Silicon,
 * nine ray blasts for Cluster, one ray blast otherwise. It then sends the wave through the
 * entities, dresses the crater, raises the flash and queues the boom. The routines share report_,
 * which is cleared at the start and then filled in along the way. Other TNT that is hit is not
 * removed as terrain but ignited with a short fuse.
 */
#include "game/explosives/TntSystem.h"

#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "util/Numeric.h"
#include "world/World.h"
#include "world/dynamics/BlastPhysics.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace tevak2 {

namespace {

// Distance is divided by this to delay both the boom and the fuses of chained charges.
constexpr float kSpeedOfSound = 343.0f;
// Limits the drops of one blastRays call, so each of the nine blasts of a Cluster has its own
// allowance; Mining ignores it.
constexpr int kYieldCap = 96;

// The list holds raw block numbers, so renumbering blocks changes what a Mining charge breaks.
bool miningBreaks(BlockId b)
{
    const uint16_t id = static_cast<uint16_t>(b);
    switch (id) {
    case 1: case 4: case 18: case 19: case 20: case 21: case 22: case 23: case 38: case 42: case 65: case 66:
    case 74: case 82: case 83: case 98: case 114: case 119: case 122: case 141: case 144:
        return true;
    default:
        return false;
    }
}

struct BlastCellHash {
    size_t operator()(const glm::ivec3& c) const
    {
        // Coordinates go through uint32_t first, so negative ones wrap to the same 32-bit value
        // whatever the width of size_t.
        return (static_cast<size_t>(static_cast<uint32_t>(c.x)) * 73856093u) ^
               (static_cast<size_t>(static_cast<uint32_t>(c.y)) * 19349663u) ^
               (static_cast<size_t>(static_cast<uint32_t>(c.z)) * 83492791u);
    }
};

// Scans the whole registry and returns Air for a name it lacks, which aftermath takes as a pass to
// skip.
BlockId blockNamed(const char* name)
{
    for (int i = 0; i < BlockRegistry::count(); ++i) {
        const BlockDef& d = BlockRegistry::get(static_cast<BlockId>(i));
        if (std::strcmp(d.name, name) == 0)
            return d.id;
    }
    return BlockId::Air;
}

struct Dressing {
    const char* block;
    int percent;
    bool fill;
};

// The crater dressing of a kind: at most two passes.
void dressingOf(TntEffect e, Dressing out[2], int& n)
{
    n = 0;
    // Nothing here checks the bound: out has room for two entries, so a third add in one case
    // would write past it. Where an effect has two, the larger percentage comes first, because the
    // passes pick nested sets of columns and the later one replaces part of the earlier.
    auto add = [&](const char* b, int p, bool fill) { out[n++] = {b, p, fill}; };
    switch (e) {
    case TntEffect::Nuclear: add("sludge", 55, false); add("uranium_deposit", 6, false); break;
    case TntEffect::Ohio: add("cursed_dirt", 62, false); add("cursed_meme_block", 12, false); break;
    case TntEffect::Inferno: add("ashrock", 70, false); add("magma", 12, false); break;
    case TntEffect::Second: add("second_stone", 55, false); add("obsidian", 8, false); break;
    case TntEffect::IceAge: add("purple_ice", 64, false); add("snow", 18, false); break;
    case TntEffect::Ocean: add("water", 100, true); add("coral_sand", 28, false); break;
    case TntEffect::Lava: add("lava", 100, true); add("magma", 35, false); break;
    case TntEffect::Sludge: add("sludge", 100, true); break;
    case TntEffect::Coral: add("coral_sand", 70, false); add("coral", 30, false); break;
    case TntEffect::Sakura: add("sakura_grass", 70, false); add("sakura_leaves", 22, false); break;
    case TntEffect::Poop: add("watery_stool", 80, true); add("fluffy_manure", 38, false); break;
    case TntEffect::Weed: add("weed_grass", 70, false); add("ultra_dank_deepfried_meme_block", 9, false); break;
    case TntEffect::Silicon: add("block_of_silicon", 22, false); add("fabco_foundry", 4, false); break;
    case TntEffect::Zuvovoz: break;
    default: break;
    }
}

} // namespace

void TntSystem::detonate(Player& listener, const Active& charge)
{
    const TntSpec& s = spec(charge.block);
    glm::vec3 center = charge.center;
    // A charge with a live entity explodes at the middle of that entity's height, wherever it has
    // moved to; otherwise the stored centre is used.
    if (Entity* e = chargeEntity(charge)) {
        center = e->pos + glm::vec3(0.0f, e->size.y / 2.0f, 0.0f);
        e->alive = false;
    }
    const glm::ivec3 cell(glm::floor(center));
    const bool implosion = s.effect == TntEffect::Gravity || s.effect == TntEffect::BlackHole;
    // Cleared before anything else because blastRays adds to its counters.
    report_ = {};
    report_.confinement = BlastPhysics::confinement(world_, cell);
    report_.submerged = BlastPhysics::submerged(world_, center);
    // Enclosed charges reach further: a terrain radius of 8 at confinement 1 gives 11.6.
    report_.reach = s.terrainRadius * (1.0f + 0.45f * report_.confinement);
    report_.chargeKg = BlastPhysics::chargeKgFor(s.damageRadius);
    if (s.effect == TntEffect::Silicon) {
        blastSilicon(cell, s);
    } else if (s.effect == TntEffect::Cluster) {
        blastRays(center, 3.5f, report_.confinement, s.effect, charge.seed);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4.0f;
            // Eight smaller blasts sit on a ring of radius 5, 45 degrees apart, alternating
            // between 1 below the centre and 1.5 above it.
            const glm::vec3 sub = center + glm::vec3(5.0f * std::cos(a), (i & 1) ? 1.5f : -1.0f, 5.0f * std::sin(a));
            const float c = BlastPhysics::confinement(world_, glm::ivec3(glm::floor(sub)));
            blastRays(sub, 3.0f * (1.0f + 0.45f * c), c, s.effect, 991u * static_cast<uint32_t>(i) + charge.seed);
            if (onFlash)
                onFlash(sub, s.tint(), 34, 0.72f);
        }
    } else {
        blastRays(center, report_.reach, report_.confinement, s.effect, charge.seed);
    }
    entities_.blastWave(listener, center, s.damageRadius, s.maxDamage, s.knockback, implosion,
                         1.0f - 0.5f * report_.confinement);
    // Comes after the terrain routines, because dress looks for the surface in the world as it
    // then stands.
    aftermath(center, s, charge.seed);
    const float power = std::max(s.terrainRadius * 0.25f, 1.0f);
    const int count = s.effect == TntEffect::Nuclear || s.effect == TntEffect::BlackHole ? 220
                      : s.effect == TntEffect::Cluster                                   ? 140
                                                                                         : 80;
    if (onFlash)
        onFlash(center, s.tint(), count, power);
    const glm::vec3 ear = listener.pos + glm::vec3(0.0f, 0.9f * listener.size.y, 0.0f);
    const float d = glm::length(ear - center);
    PendingBoom boom;
    boom.pos = center;
    boom.power = power;
    boom.distance = d;
    // The flash is immediate but the boom waits for its distance: 171.5 units away means half a
    // second.
    boom.delay = d > 0.0f ? d / kSpeedOfSound : 0.0f;
    boom.shake = std::min(BlastPhysics::harmFraction(d, 4.0f * s.damageRadius) * 1.4f * power, 1.2f);
    booms_.push_back(boom);
}

// Clears a box instead of following rays, with no drops and no regard to confinement. The radius
// is cut to a whole number and the height halved by integer division, so 7 gives a box 15 wide, 15
// deep and 7 high.
void TntSystem::blastSilicon(const glm::ivec3& cell, const TntSpec& s)
{
    const int g = static_cast<int>(s.terrainRadius);
    std::vector<TntBlockEdit> edits;
    std::vector<glm::ivec3> chain;
    for (int dy = -(g / 2); dy <= g / 2; ++dy)
        for (int dz = -g; dz <= g; ++dz)
            for (int dx = -g; dx <= g; ++dx) {
                const glm::ivec3 c = cell + glm::ivec3(dx, dy, dz);
                if (c.y < 0 || c.y > 255)
                    continue;
                const BlockId b = world_.getBlock(c.x, c.y, c.z);
                if (b == BlockId::Air || BlockRegistry::get(b).isAir() || BlastPhysics::unbreakable(b))
                    continue;
                if (isTnt(b))
                    chain.push_back(c);
                else
                    edits.push_back({c, BlockId::Air, false});
            }
    report_.destroyed = static_cast<int>(edits.size());
    editBatch(edits);
    // TNT was left out of the edits above, so it is still there to be lit; only charges that
    // ignite accepts are counted.
    for (const glm::ivec3& c : chain)
        if (ignite(c, 0.25f))
            ++report_.chained;
}

// Traces the rays once, then gives each hit cell one fate: thrown as debris, dropped as an item,
// or simply removed. All cells go into a single batch, so the world still shows the old blocks
// while the list is built.
void TntSystem::blastRays(const glm::vec3& center, float reach, float confinement, TntEffect effect, uint32_t seed)
{
    const bool mining = effect == TntEffect::Mining;
    std::function<bool(BlockId)> breakFilter;
    if (mining)
        breakFilter = miningBreaks;
    const BlastPhysics::Propagation p =
        BlastPhysics::propagate(world_, center, reach, seed, breakFilter, [](BlockId b) { return isTnt(b); });
    report_.rays += p.rays;
    report_.destroyed += static_cast<int>(p.hits.size());

    std::vector<size_t> order(p.hits.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The strongest eighth of the hits is thrown, at most 20: 100 hits throw 12 and fewer than 8
    // throw none. Mining throws none, so that everything it breaks drops.
    const size_t k = mining ? 0 : std::min<size_t>(p.hits.size() / 8, 20);
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(k), order.end(),
                      [&](size_t a, size_t b) { return p.hits[a].energy > p.hits[b].energy; });
    std::vector<bool> ejecta(p.hits.size(), false);
    for (size_t i = 0; i < k; ++i)
        ejecta[order[i]] = true;

    // A wider blast drops a smaller share: a reach of 8 gives each cell a chance of 0.125.
    const float chance = reach > 1.0f ? 1.0f / reach : 1.0f;
    std::vector<TntBlockEdit> edits;
    edits.reserve(p.hits.size() * 2);
    std::unordered_set<glm::ivec3, BlastCellHash> listed;
    int yielded = 0;
    for (size_t i = 0; i < p.hits.size(); ++i) {
        const BlastPhysics::Hit& h = p.hits[i];
        bool yields = false;
        if (!ejecta[i] && (mining || yielded < kYieldCap)) {
            if (mining) {
                yields = true;
            } else {
                // The roll depends only on the cell and the seed, so the same cell hit with the
                // same seed rolls the same again.
                const uint32_t r = lowbias32((static_cast<uint32_t>(h.cell.x) * 92821u) ^
                                                (static_cast<uint32_t>(h.cell.y) * 68917u) ^
                                                (static_cast<uint32_t>(h.cell.z) * 31337u) ^ seed);
                yields = static_cast<float>(r & 0xFFFFu) / 65535.0f < chance;
            }
        }
        yielded += yields ? 1 : 0;
        edits.push_back({h.cell, BlockId::Air, yields});
        listed.insert(h.cell);
    }
    if (!mining)
        for (const BlastPhysics::Hit& h : p.hits) {
            const glm::ivec3 below = h.cell - glm::ivec3(0, 1, 0);
            // Grass just under a removed cell turns to dirt. The set keeps out cells that are
            // being removed, which would otherwise still read as grass and be put back as dirt.
            if (listed.count(below) == 0 && below.y >= 0 && world_.getBlock(below.x, below.y, below.z) == BlockId::Grass) {
                edits.push_back({below, BlockId::Dirt, false});
                listed.insert(below);
            }
        }
    editBatch(edits);
    report_.yielded += yielded;
    for (size_t i = 0; i < k; ++i) {
        const BlastPhysics::Hit& h = p.hits[order[i]];
        // Speed runs from 5 to 20 with the energy left: half the reach gives 12.5. The floor of
        // 0.1 avoids dividing by zero.
        const float speed = 5.0f + 15.0f * std::clamp(h.energy / std::max(reach, 0.1f), 0.0f, 1.0f);
        const glm::vec3 v = glm::normalize(glm::vec3(h.dir.x, h.dir.y + 0.55f + 0.8f * confinement, h.dir.z)) * speed;
        entities_.spawnBlastEjecta(glm::vec3(h.cell) + glm::vec3(0.5f), h.block, v);
        ++report_.ejected;
    }
    for (const glm::ivec3& c : p.primed) {
        const float d = glm::length(glm::vec3(c) + glm::vec3(0.5f) - center);
        const uint32_t h = lowbias32(static_cast<uint32_t>(17 * c.x + 31 * c.y + 47 * c.z) ^ seed);
        // The fuse is the sound's travel time plus 0.15 and a seeded spread of up to 0.75 seconds,
        // so charges at equal distance need not go off together. At 34.3 units it lies between
        // 0.25 and 1 second.
        if (ignite(c, d / kSpeedOfSound + static_cast<float>(h & 0xFFu) / 255.0f * 0.75f + 0.15f))
            ++report_.chained;
    }
}

void TntSystem::dress(const glm::vec3& center, int r, uint32_t seed, BlockId block, int percent, bool fill)
{
    std::vector<TntBlockEdit> edits;
    const glm::ivec3 c(glm::floor(center));
    // Fill depth below the centre: 2 for a radius up to 5, then half the radius, so 9 gives 4.
    const int h = r / 2 < 3 ? 2 : r / 2;
    for (int dz = -r; dz <= r; ++dz)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dz * dz > r * r)
                continue;
            // The column's roll is the seed's and the offset's alone, so the
            // same charge dresses the same pattern and a smaller pass lands
            // on columns a larger one dressed.
            const uint32_t roll =
                lowbias32(seed ^ static_cast<uint32_t>(9127 * dx + 3253 * dz + 210460)) % 100u;
            if (roll >= static_cast<uint32_t>(percent))
                continue;
            const int x = c.x + dx;
            const int z = c.z + dz;
            if (fill) {
                // Only air is replaced, from the fill depth up to the centre's height and never
                // below y = 1.
                for (int y = std::max(c.y - h, 1); y <= c.y; ++y)
                    if (y <= 255 && world_.getBlock(x, y, z) == BlockId::Air)
                        edits.push_back({glm::ivec3(x, y, z), block, false});
                continue;
            }
            // Walks down to the first air cell resting on a breakable block and replaces that
            // block, not the air. Ground that cannot be broken is passed over and the search goes
            // on below it, so a column may end with no edit.
            for (int y = std::min(c.y + r, 254); y >= 2; --y) {
                if (world_.getBlock(x, y, z) != BlockId::Air)
                    continue;
                const BlockId under = world_.getBlock(x, y - 1, z);
                if (under != BlockId::Air && !BlastPhysics::unbreakable(under)) {
                    edits.push_back({glm::ivec3(x, y - 1, z), block, false});
                    break;
                }
            }
        }
    editBatch(edits);
}

void TntSystem::aftermath(const glm::vec3& center, const TntSpec& s, uint32_t seed)
{
    // The dressed disc stops at radius 9 however large the blast was.
    const int r = static_cast<int>(std::ceil(std::min(s.terrainRadius, 9.0f)));
    if (s.effect == TntEffect::BlackHole) {
        const glm::ivec3 c(glm::floor(center));
        edit(glm::ivec3(c.x, std::max(c.y - r / 2, 1), c.z), BlockId::Obsidian);
        return;
    }
    if (s.effect == TntEffect::Zuvovoz) {
        // A column's roll is the same in all three passes: 0 to 5 ends as wool, 6 to 9 as oak and
        // 10 to 44 as planks. Running the planks last would cover the other two.
        dress(center, r, seed, BlockId::Planks, 45, false);
        dress(center, r, seed, BlockId::WoodOak, 10, false);
        dress(center, r, seed, BlockId::Wool, 6, false);
        return;
    }
    Dressing passes[2];
    int n = 0;
    dressingOf(s.effect, passes, n);
    for (int i = 0; i < n; ++i) {
        const BlockId b = blockNamed(passes[i].block);
        if (b != BlockId::Air)
            dress(center, r, seed, b, passes[i].percent, passes[i].fill);
    }
}

} // namespace tevak2
