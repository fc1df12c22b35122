/*
 * Tears blocks out of the ground under the tornado and throws water into the air. damageTerrain
 * draws random columns under the funnel, finds the top cell of each, sends fire there a gust, and
 * otherwise rolls a chance that falls with hardness. Cells that win the roll go to damageCell,
 * which rechecks wind, exposure and breakability before it edits the world, light, fire and
 * debris. liftWater is a separate, single attempt that works only through the fluid. Both read the
 * tornado's position, radius and category from state_.
 */
#include "game/storms/TornadoSystem.h"

#include "block/BlockRegistry.h"
#include "block/FaceSteps.h"
#include "entity/EntityManager.h"
#include "util/Numeric.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

// Light loose blocks a tornado may take even where mobs may not mine.
bool twisterLoose(BlockId b)
{
    switch (b) {
    case BlockId::LeavesOak:
    case BlockId::LeavesBirch:
    case BlockId::SpruceLeaves:
    case BlockId::Sugarcane:
    case BlockId::Flower:
    case BlockId::TallGrass:
    case BlockId::Cobweb:
    case BlockId::Corn:
    case BlockId::Bamboo:
    case BlockId::JungleLeaves:
    case BlockId::PalmLeaves:
    case BlockId::RubberLeaves:
    case BlockId::VeinyLeaves:
    case BlockId::Kelp:
    case BlockId::SakuraLeaves:
    case BlockId::EphedraSinica:
    case BlockId::GarlicCrop:
    case BlockId::Carpet:
    case BlockId::Rug: return true;
    default: return false;
    }
}

// Mostly the block's own hardness with a floor set by its sound material, but a fixed value for
// glass, snow, leaves, cloth and plants. Stone defined as 1.5 counts as 2.2, while leaves count as
// 0.12 whatever their definition says.
float twisterHardness(const BlockDef& d)
{
    const float h = d.hardness;
    switch (d.sfxMaterial) {
    case SfxMaterial::Grass:
    case SfxMaterial::Dirt:
    case SfxMaterial::Sand:
    case SfxMaterial::Gravel: return std::max(h, 0.45f);
    case SfxMaterial::Stone: return std::max(h, 2.2f);
    case SfxMaterial::Wood: return std::max(h, 0.8f);
    case SfxMaterial::Glass: return 0.28f;
    case SfxMaterial::Metal: return std::max(h, 5.5f);
    case SfxMaterial::Snow: return 0.35f;
    case SfxMaterial::Leaves: return 0.12f;
    case SfxMaterial::Cloth: return 0.4f;
    case SfxMaterial::Plant: return 0.08f;
    default: return std::max(h, 0.75f);
    }
}

// Maps the low 16 bits of a hash to 0..1 with both ends included: 0xFFFF gives exactly 1.
float twisterUnit(uint32_t h)
{
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

} // namespace

bool TornadoSystem::canBreak(BlockId block, uint8_t category)
{
    const BlockDef& d = BlockRegistry::get(block);
    if (block == BlockId::Air || d.liquid || d.hardness < 0.0f)
        return false;
    // Being on the loose list replaces the mob rule only; such a block must still pass the
    // hardness limit below.
    if (!twisterLoose(block) && !EntityManager::canMobMineBlock(block))
        return false;
    return twisterHardness(d) <= tornadoCategoryDef(category).maxLiftHardness;
}

bool TornadoSystem::exposedBlock(const glm::ivec3& cell) const
{
    for (const glm::ivec3& f : kNeighbourSteps) {
        const glm::ivec3 n = cell + f;
        // A placeholder's air is no land: it exposes nothing.
        if (n.y < 0 || n.y > 255 || !world_.landLoaded({n.x >> 4, n.z >> 4}))
            continue;
        const BlockDef& d = BlockRegistry::get(world_.getBlock(n.x, n.y, n.z));
        if (!d.solid || d.replaceable || d.liquid)
            return true;
    }
    // Sides outside 0..255 or in unloaded land were skipped, so a block open only there counts as
    // buried.
    return false;
}

// edits and debris are running totals of the calling pass, raised here, so both caps hold over the
// whole pass and not per cell.
bool TornadoSystem::damageCell(const glm::ivec3& cell, double now, int& edits, int budget, int& debris,
                               int debrisCap)
{
    if (edits >= budget || !world_.landLoaded({cell.x >> 4, cell.z >> 4}))
        return false;
    const TornadoWindSample s = sampleTornadoWind(state_, glm::vec3(cell) + glm::vec3(0.5f), 1.0f);
    if (!s.affected || !exposedBlock(cell))
        return false;
    const float c = static_cast<float>(state_.category);
    // The upward speed never drops below 6. In category 2 an upward acceleration of 10 gives 3.2 +
    // 3 + 2 = 8.2, while 0 gives 5 and is raised to 6.
    const glm::vec3 v(0.32f * s.acceleration.x, std::max(0.32f * s.acceleration.y + 3.0f + c, 6.0f),
                      0.32f * s.acceleration.z);
    const BlockId block = world_.getBlock(cell.x, cell.y, cell.z);
    // Liquids must branch off before canBreak, which refuses them. A lifted cell counts as an edit
    // but makes no debris.
    if (block == BlockId::Water || block == BlockId::Lava) {
        if (fluid && fluid->liftCell(cell, v, now)) {
            ++edits;
            return true;
        }
        return false;
    }
    if (!canBreak(block, state_.category) || world_.editRefused(cell.x, cell.y, cell.z))
        return false;
    world_.setBlockWithState(cell.x, cell.y, cell.z, BlockId::Air, 0);
    // Lighting needs the block that stood here, which is why it was read before the cell became
    // air.
    Lighting::editLight(world_, cell.x, cell.y, cell.z, block, BlockId::Air);
    fire_.scheduleAround(cell, now);
    if (onBlockChanged)
        onBlockChanged(cell, BlockId::Air, 0);
    ++edits;
    // Past either debris limit the block still disappears, only without a flying piece.
    if (debris < debrisCap && entities_.tornadoDebrisCount() < kMaxActiveDebris) {
        entities_.spawnTornadoDebris(glm::vec3(cell) + glm::vec3(0.5f), block, v);
        ++debris;
    }
    return true;
}

int TornadoSystem::damageTerrain(double now)
{
    const uint8_t cat = state_.category;
    const TornadoCategoryDef& c = tornadoCategoryDef(cat);
    const TornadoVariantDef& k = tornadoVariantDef(state_.kind);
    const float I = state_.intensity;
    // With scale 1, terrain budget 10 and category 2, full intensity gives 10 * 1 * 1.4 = 14 edits
    // and zero intensity 6.3, rounded to 6. A result that is not finite counts as 1.
    const float raw = k.terrainScale * static_cast<float>(c.terrainBudget) * (0.45f + 0.55f * I) *
                      (1.0f + 0.2f * static_cast<float>(cat));
    const int budget = std::clamp(static_cast<int>(std::lround(std::isfinite(raw) ? raw : 1.0f)), 1, kFrameBlockBudget);
    const int debrisCap = std::min(4 * static_cast<int>(cat) + 8, budget);
    const float H = c.maxLiftHardness > 0.1f ? 1.5f * c.maxLiftHardness : 0.15f;
    int edits = 0;
    int debris = 0;
    // Many draws hit nothing, so a pass gets three tries per budgeted edit and then stops even if
    // budget is left.
    for (int a = 0; a < 3 * budget && edits < budget; ++a) {
        const uint32_t ka = static_cast<uint32_t>(a);
        ++terrainCounter_;
        const float angle = static_cast<float>(hash(41239u + ka) % 6284u) * 0.001f;
        // The square root pushes draws outward, since a wider ring has more area; distances run
        // from 0.1 to 1.15 radii.
        const float dist = state_.radius * (0.1f + 1.05f * std::sqrt(twisterUnit(hash(45324u + ka))));
        const int x = floorToInt(state_.pos.x + std::cos(angle) * dist);
        const int z = floorToInt(state_.pos.z + std::sin(angle) * dist);
        const int y = surfaceY(x, z);
        if (y <= 0)
            continue;
        const BlockId top = world_.getBlock(x, y, z);
        const bool fireAbove = y < 255 && world_.getBlock(x, y + 1, z) == BlockId::Fire;
        if (top == BlockId::Fire || fireAbove) {
            const float vx = state_.velocity.x;
            const float vz = state_.velocity.z;
            const float len = std::sqrt(vx * vx + vz * vz + 0.000001f);
            // Rounds the track to one of eight grid directions: velocity (3, 1) becomes (1, 0).
            // The small term in len avoids dividing by zero when the tornado stands still.
            const glm::ivec3 dir(static_cast<int>(std::lround(vx / len)), 0, static_cast<int>(std::lround(vz / len)));
            fire_.windGust(top == BlockId::Fire ? glm::ivec3(x, y, z) : glm::ivec3(x, y + 1, z), dir, now);
            continue;
        }
        const BlockDef& d = BlockRegistry::get(top);
        const float h = d.liquid ? 0.0f : twisterHardness(d);
        // At full intensity in category 2 the base is 0.52, and hardness at two thirds of H leaves
        // about 0.17. Blocks harder than H still get 0.04, but damageCell then refuses them.
        const float chance =
            std::clamp(I * (0.32f + 0.1f * static_cast<float>(cat)) * (1.0f - h / H), 0.04f, 0.96f);
        // Written as a negation so that a NaN chance skips the column.
        if (!(twisterUnit(hash(54438u + ka)) < chance))
            continue;
        if (!damageCell({x, y, z}, now, edits, budget, debris, debrisCap) || cat <= 1)
            continue;
        // From category 2 on, a hit spreads to the four sides and the cell below with no new roll.
        for (const glm::ivec3& n : {glm::ivec3(x + 1, y, z), glm::ivec3(x - 1, y, z), glm::ivec3(x, y, z + 1),
                                    glm::ivec3(x, y, z - 1), glm::ivec3(x, y - 1, z)})
            damageCell(n, now, edits, budget, debris, debrisCap);
    }
    return edits;
}

int TornadoSystem::liftWater(double now)
{
    if (!fluid || fluid->parcels().size() >= 480)
        return 0;
    const float theta = static_cast<float>(random() % 6284u) * 0.001f;
    const float d = state_.radius * 0.55f * std::sqrt(uniform());
    const int x = floorToInt(state_.pos.x + std::cos(theta) * d);
    const int z = floorToInt(state_.pos.z + std::sin(theta) * d);
    const int y = surfaceY(x, z);
    if (y < 1 || world_.getBlock(x, y, z) != BlockId::Water)
        return 0;
    const TornadoCategoryDef& c = tornadoCategoryDef(state_.category);
    const float t = 0.12f * c.tangentialAccel;
    const float s = state_.rotation;
    // Pulls inward at 2, swirls along the rotation's sign and throws upward. At theta 0 with t = 3
    // and rotation 1 the sideways part is (-2, 3).
    glm::vec3 v(-2.0f * std::cos(theta) - s * t * std::sin(theta), 9.0f + 0.1f * c.updraftAccel,
                -2.0f * std::sin(theta) + s * t * std::cos(theta));
    const float len = glm::length(v);
    if (len > 64.0f)
        v *= 64.0f / len;
    return fluid->liftCell({x, y, z}, v, now) ? 1 : 0;
}

} // namespace tevak2
