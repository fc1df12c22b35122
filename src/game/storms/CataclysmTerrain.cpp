/*
 * Turns the disasters' states into block edits. Each effect saves up fractional work over time,
 * takes a capped number of whole columns from it per call, picks those columns through hash, finds
 * the ground with surfaceY and edits through replaceLoaded. That last method is the single gate
 * for the edits, keeping light, fire and the change callback in step with the block. The blocks
 * torn loose are also handed to the entity manager as debris.
 */
#include "game/storms/CataclysmSystem.h"

#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "util/Numeric.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

// Returns true only for a real change, so callers can count edits by it. Height 0 is refused,
// which leaves the bottom layer of the world alone.
bool CataclysmSystem::replaceLoaded(const glm::ivec3& cell, BlockId id, double now)
{
    // A placeholder's air is no land: what is written into it would be laid
    // over the land made under it.
    if (cell.y < 1 || cell.y > 255 || !world_.landLoaded({cell.x >> 4, cell.z >> 4}) ||
        world_.editRefused(cell.x, cell.y, cell.z))
        return false;
    // Read before the write, because the light update needs both the old and the new block.
    const BlockId old = world_.getBlock(cell.x, cell.y, cell.z);
    if (old == id)
        return false;
    world_.setBlock(cell.x, cell.y, cell.z, id);
    Lighting::editLight(world_, cell.x, cell.y, cell.z, old, id);
    fire_.scheduleAround(cell, now);
    if (onBlockChanged)
        onBlockChanged(cell, id, 0);
    return true;
}

// Only solid blocks count, so under water this finds the bed and not the water's surface. The
// result -1 covers both land that isn't loaded and a column without solid blocks.
int CataclysmSystem::surfaceY(int x, int z) const
{
    if (!world_.landLoaded({x >> 4, z >> 4}))
        return -1;
    for (int y = 254; y >= 1; --y)
        if (world_.isSolid(x, y, z))
            return y;
    return -1;
}

bool CataclysmSystem::canTsunamiReplace(BlockId block)
{
    return block == BlockId::Air || BlockRegistry::get(block).liquid || TornadoSystem::canBreak(block, 4);
}

int CataclysmSystem::stripHurricaneTerrain(double now, const glm::vec3& focus, float dt)
{
    hurricaneTerrain_ += revavAriCataclysmDef().hurricane.terrainRate * dt * hurricane_.intensity;
    // At most 14 columns per call; the rest is kept for later. With 16.5 saved up, 14 are tried
    // now and 2.5 remain. Columns that turn out unsuitable still use up their share.
    const int n = std::min(static_cast<int>(std::floor(hurricaneTerrain_)), 14);
    if (n <= 0)
        return 0;
    hurricaneTerrain_ -= static_cast<float>(n);
    const CataclysmForce force = hurricaneForce();
    int changed = 0;
    for (int k = 0; k < n; ++k) {
        const uint32_t ku = static_cast<uint32_t>(k);
        // Moves the hash on, so that every column gets new values even when k repeats on the next
        // call.
        ++terrainCounter_;
        const float angle = static_cast<float>(hash(0x48455252u + ku) % 6284u) * 0.001f;
        // Gives 12 to 103 blocks, so the ground right around the focus is spared.
        const float dist = static_cast<float>(hash(0x57494E44u + ku) % 92u + 12u);
        const int x = floorToInt(focus.x + std::cos(angle) * dist);
        const int z = floorToInt(focus.z + std::sin(angle) * dist);
        const int y = surfaceY(x, z);
        if (y < 1)
            continue;
        const glm::ivec3 cell(x, y, z);
        const BlockId block = world_.getBlock(x, y, z);
        if (!TornadoSystem::canBreak(block, 4))
            continue;
        const CataclysmSample s = sampleCataclysmForce(force, glm::vec3(cell) + glm::vec3(0.5f), 1.0f);
        // The edit stands last because it has a side effect: it runs only once the wind reaches
        // the cell and the draw of 0 to 255 is at most 196, about 77 percent of the time.
        if (!s.affected || (hash(0x53545250u + ku) & 0xFFu) > 196 || !replaceLoaded(cell, BlockId::Air, now))
            continue;
        const glm::vec3 a = s.acceleration;
        // Uses the block read before the edit, as the cell is air by now. The upward part is at
        // least 8: an acceleration of 10 gives 9.2, one of 2 would give 5.84 and is raised to 8.
        entities_.spawnTornadoDebris(glm::vec3(cell) + glm::vec3(0.5f), block,
                                      glm::vec3(0.42f * a.x, std::max(0.42f * a.y + 5.0f, 8.0f), 0.42f * a.z));
        ++changed;
    }
    return changed;
}

int CataclysmSystem::floodTsunamiFront(double now, float dt)
{
    if (!tsunami_.active)
        return 0;
    const CataclysmDef& d = revavAriCataclysmDef();
    // Unlike the hurricane's stripping, this rate isn't scaled by intensity, so the wave floods at
    // full pace while it fades in and out.
    tsunamiFlood_ += d.tsunami.terrainColumnsPerSecond * dt;
    const int n = std::min(static_cast<int>(std::floor(tsunamiFlood_)), d.tsunami.columnsPerStep);
    if (n <= 0)
        return 0;
    tsunamiFlood_ -= static_cast<float>(n);
    const int L = std::max(static_cast<int>(std::floor(d.tsunami.halfWidth)), 1);
    const float H = d.tsunami.height;
    const glm::vec3 F = tsunami_.front;
    const glm::vec3 dir = tsunami_.direction;
    const CataclysmForce force = tsunamiForce();
    int changed = 0;
    for (int l = 0; l < n; ++l) {
        const uint32_t lu = static_cast<uint32_t>(l);
        ++terrainCounter_;
        // w runs along the wave's crest from -L to L, and c from -6 to 6 across it.
        const int w = static_cast<int>(hash(0x57415645u + lu) % static_cast<uint32_t>(2 * L + 1)) - L;
        const int c = static_cast<int>(hash(0x43524553u + lu) % 13u) - 6;
        const float fw = static_cast<float>(w);
        const float fc = static_cast<float>(c);
        // Steps sideways by w and back from the front by c. With the direction (1, 0, 0) this is x
        // = F.x - c and z = F.z + w, so a positive c lies behind the front.
        const int x = floorToInt(F.x - dir.z * fw - dir.x * fc);
        const int z = floorToInt(F.z + dir.x * fw - dir.z * fc);
        const int G = surfaceY(x, z);
        if (G < 1 || G > 254)
            continue;
        // The wave is highest at its middle and falls off both ways. For a height of 10, the
        // centre gives 10, while c = 6 at the very edge gives 10 * 0.76 * 0.55 = 4.18, rounded to
        // 4.
        const float raw = H * (0.72f + 0.28f * (1.0f - std::abs(fc) / 7.0f)) *
                          (0.55f + 0.45f * (1.0f - std::abs(fw) / d.tsunami.halfWidth));
        // std::clamp needs its lower bound not to exceed the upper one, so the tsunami's height
        // must round to at least 3.
        const int h = std::clamp(static_cast<int>(std::lround(raw)), 3, static_cast<int>(std::lround(H)));
        for (int j = 1; j <= h && G + j <= 255; ++j) {
            const glm::ivec3 cell(x, G + j, z);
            // A guarded cell stops the column before anything in it is thrown.
            if (world_.editRefused(cell.x, cell.y, cell.z))
                break;
            const BlockId b = world_.getBlock(cell.x, cell.y, cell.z);
            if (b != BlockId::Air && !BlockRegistry::get(b).liquid) {
                // A block too strong to break ends the column, so water isn't laid above it. Air
                // and liquids are replaced without debris.
                if (!TornadoSystem::canBreak(b, 4))
                    break;
                const glm::vec3 a = sampleCataclysmForce(force, glm::vec3(cell) + glm::vec3(0.5f), 1.0f).acceleration;
                entities_.spawnTornadoDebris(glm::vec3(cell) + glm::vec3(0.5f), b,
                                              glm::vec3(0.24f * a.x, std::max(0.24f * a.y, 8.0f), 0.24f * a.z));
            }
            // A cell that already holds water isn't counted, but the column goes on upwards past
            // it.
            if (replaceLoaded(cell, BlockId::Water, now))
                ++changed;
            if (G + j + 1 > 255)
                break;
        }
    }
    return changed;
}

int CataclysmSystem::fractureEarthquakeTerrain(double now, float dt)
{
    if (!earthquake_.active)
        return 0;
    quakeFracture_ += revavAriCataclysmDef().earthquake.fractureRate * dt * earthquake_.intensity;
    const int n = std::min(static_cast<int>(std::floor(quakeFracture_)), 12);
    if (n <= 0)
        return 0;
    quakeFracture_ -= static_cast<float>(n);
    const glm::vec3 E = earthquake_.epicenter;
    // The seed fixes the line's direction, and the sine swings it by up to 0.34 rad as the quake
    // ages.
    const float fault = static_cast<float>(earthquake_.seed % 6284u) * 0.001f + 0.34f * std::sin(0.33f * earthquake_.ageSeconds);
    const float cs = std::cos(fault);
    const float sn = std::sin(fault);
    int removed = 0;
    for (int i = 0; i < n; ++i) {
        const uint32_t iu = static_cast<uint32_t>(i);
        ++terrainCounter_;
        // t places the column up to 75 blocks along the line to either side of the epicentre, u up
        // to 3 blocks across it, so the cracks form a narrow strip.
        const float t = static_cast<float>(static_cast<int>(hash(0x43524143u + iu) % 151u) - 75);
        const float u = static_cast<float>(static_cast<int>(hash(0x4641554Cu + iu) % 7u) - 3);
        const int x = floorToInt(E.x + cs * t - sn * u);
        const int z = floorToInt(E.z + sn * t + cs * u);
        const int y = surfaceY(x, z);
        if (y < 2)
            continue;
        const int depth = static_cast<int>(hash(0x5155414Bu + iu) % 3u) + 1;
        for (int d = 0; d < depth; ++d) {
            const glm::ivec3 cell(x, y - d, z);
            const BlockId b = world_.getBlock(cell.x, cell.y, cell.z);
            // Digs 1 to 3 blocks from the top down and stops at the first that resists, so no
            // hollow is left beneath a block that stayed.
            if (!TornadoSystem::canBreak(b, 5) || !replaceLoaded(cell, BlockId::Air, now))
                break;
            const uint32_t du = static_cast<uint32_t>(d);
            entities_.spawnTornadoDebris(
                glm::vec3(cell) + glm::vec3(0.5f), b,
                glm::vec3(static_cast<float>(static_cast<int>(hash(0x58494D50u + du) % 13u) - 6),
                          7.0f + 2.0f * static_cast<float>(d),
                          static_cast<float>(static_cast<int>(hash(0x5A494D50u + du) % 13u) - 6)));
            ++removed;
        }
    }
    return removed;
}

} // namespace tevak2
