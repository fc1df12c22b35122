/*
 * Moves the liquid gun's blobs one step at a time and turns their impacts into gel splats, splash
 * records and droplets. stepGelBlobs offers each move to the portal router first, then casts a ray
 * along it, and only a blob that meets neither flies on. Droplets born from impacts gather in a
 * separate list and join the gun's blobs at the end, so they first move on the next step.
 * Randomness comes from hashing the caller's seed, so equal input gives equal results. A small
 * table, indexed by liquid mode, supplies names, colours, ammo, tanks and coats.
 */
#include "game/portalguns/GelBlobs.h"

#include "block/ItemIds.h"
#include "player/Raycast.h"
#include "util/Numeric.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

struct LiquidModeRow {
    const char* name;
    glm::vec3 colour;
    GelKind coat;
    ItemId ammo; // the item a spent tank takes one of; ITEM_NONE: none
    int8_t tank; // its shot budget in the level's gel tanks; -1: none
};

// The row number is the mode's numeric value, so rows can't be reordered on their own. The
// accessors below test against 7 and return a neutral value for anything beyond it.
const LiquidModeRow kLiquidModeRows[7] = {
    {"PROPULSION GEL", {1.00f, 0.53f, 0.08f}, GelKind::Propulsion, items::PropulsionGel, 0},
    {"REPULSION GEL", {0.15f, 0.55f, 1.00f}, GelKind::Repulsion, items::RepulsionGel, 1},
    {"CONVERSION GEL", {0.93f, 0.93f, 0.95f}, GelKind::Conversion, ITEM_NONE, -1},
    {"ADHESION GEL", {0.59f, 0.27f, 0.80f}, GelKind::Adhesion, ITEM_NONE, -1},
    {"LUBRICANT", {0.87f, 0.93f, 0.61f}, GelKind::Lubricant, items::SlipstreamLubricant, 2},
    {"WATER", {0.25f, 0.50f, 0.95f}, GelKind::None, ITEM_NONE, -1},
    {"LAVA", {1.00f, 0.38f, 0.05f}, GelKind::None, ITEM_NONE, -1},
};

constexpr float kDropletDragRate = 1.6f;
constexpr float kDropletLife = 0.7f;

// Gravity is added after the rotation, so it still pulls along world down whichever way the exit
// faces. The position is taken as the router gave it, with no further travel added.
GelBlob movedByRouter(GelBlob b, const glm::vec3& pos, const glm::mat3& rotation, float dt)
{
    b.pos = pos;
    b.vel = rotation * b.vel;
    b.vel.y -= b.gravity * dt;
    const float speed = glm::length(b.vel);
    if (b.maxSpeed > 0.0f && speed > b.maxSpeed)
        b.vel *= b.maxSpeed / speed;
    ++b.portalHops;
    return b;
}

} // namespace

const char* liquidModeName(LiquidMode mode)
{
    const auto i = static_cast<uint8_t>(mode);
    return i < 7 ? kLiquidModeRows[i].name : "?";
}

glm::vec3 liquidModeColor(LiquidMode mode)
{
    const auto i = static_cast<uint8_t>(mode);
    return i < 7 ? kLiquidModeRows[i].colour : glm::vec3(1.0f);
}

ItemId liquidModeAmmo(uint8_t mode)
{
    return mode < 7 ? kLiquidModeRows[mode].ammo : ITEM_NONE;
}

int liquidModeTank(uint8_t mode)
{
    return mode < 7 ? kLiquidModeRows[mode].tank : -1;
}

GelKind gelOfLiquidMode(uint8_t mode)
{
    return mode < 7 ? kLiquidModeRows[mode].coat : GelKind::None;
}

void spawnSplashDroplets(LiquidGunState& gun, const GelBlob& blob, const glm::vec3& hitPoint,
                         const glm::vec3& normal, uint32_t seed)
{
    // The cross product with the up axis vanishes for a vertical normal and could not be
    // normalised, so floors and ceilings use the x axis instead.
    const glm::vec3 t1 = std::fabs(normal.y) < 0.9f ? glm::normalize(glm::cross(normal, glm::vec3(0.0f, 1.0f, 0.0f)))
                                                    : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 t2 = glm::cross(normal, t1);
    const float vn = glm::dot(normal, blob.vel);
    const int count = blob.visualOnly ? 6 : 4;
    for (int d = 0; d < count; ++d) {
        if (gun.blobs.size() >= kMaxGelBlobs)
            return;
        // One hash feeds four values from separate bit ranges: angle, sideways speed 2.5 to 7,
        // outward speed 2 to 5.5, and radius 0.03 to 0.06.
        const uint32_t h = lowbias32(seed + static_cast<uint32_t>(d) * 0x9E3779B9u);
        const float a = (static_cast<float>(h & 1023u) / 1023.0f) * kTwoPi;
        const float u = 2.5f + 4.5f * static_cast<float>((h >> 10) & 255u) / 255.0f;
        const float w = 2.0f + 3.5f * static_cast<float>((h >> 18) & 255u) / 255.0f;
        GelBlob b;
        b.pos = hitPoint + 0.08f * normal;
        // The impact's speed into the surface is removed and a quarter of its sliding speed kept;
        // the outward part then carries the droplet off the wall.
        b.vel = 0.25f * (blob.vel - vn * normal) + u * (std::cos(a) * t1 + std::sin(a) * t2) + w * normal;
        b.gel = blob.gel;
        b.life = kDropletLife;
        b.mode = blob.mode;
        b.radius = 0.03f + 0.03f * static_cast<float>((h >> 26) & 31u) / 31.0f;
        b.gravity = blob.gravity;
        b.maxSpeed = 0.0f;
        b.droplet = true;
        b.visualOnly = blob.visualOnly;
        b.portalHops = 0;
        gun.blobs.push_back(b);
    }
}

void stepGelBlobs(LiquidGunState& gun, const World& world, float dt, uint32_t seed, std::vector<GelSplat>& splats,
                  std::vector<LiquidSplash>* splashes, const GelPortalRouter* routing)
{
    // Exponential drag gives the same total slowing for any step length. Over a full life of 0.7 s
    // a droplet keeps about a third of its speed, exp(-1.12).
    const float drag = std::exp(-kDropletDragRate * dt);
    LiquidGunState pending;
    size_t kept = 0;
    for (size_t i = 0; i < gun.blobs.size(); ++i) {
        GelBlob b = gun.blobs[i];
        b.life -= dt;
        const glm::vec3 d = b.vel * dt;
        const float len = glm::length(d);
        // Past the hop limit the router is no longer asked, so the blob meets whatever the ray
        // finds and can't circle between portals forever.
        if (routing != nullptr && *routing && len > 1e-5f && b.portalHops < kMaxGelPortalHops) {
            glm::vec3 out(0.0f);
            glm::mat3 rotation(1.0f);
            const GelPortalResult r = (*routing)(b.pos, b.pos + d, out, rotation);
            if (r == GelPortalResult::Absorbed)
                continue;
            if (r == GelPortalResult::Routed) {
                // Survivors are packed towards the front in place. kept never exceeds i and b is a
                // copy, so no unread blob is overwritten.
                if (b.life > 0.0f)
                    gun.blobs[kept++] = movedByRouter(b, out, rotation, dt);
                continue;
            }
        }
        if (len > 1e-5f) {
            // The ray covers the same displacement that is added to the position below, so a fast
            // blob can't skip through a thin wall.
            const RaycastHit hit = raycast(world, b.pos, d / len, len, false);
            if (hit.hit) {
                const glm::ivec3 c = hit.cell;
                const glm::vec3 n(hit.normal);
                const uint32_t e = seed ^ (static_cast<uint32_t>(i) * 0x9E3779B1u) ^
                                   (static_cast<uint32_t>(c.x) * 73856093u) ^ (static_cast<uint32_t>(c.z) * 19349663u);
                if (!b.visualOnly && b.gel != GelKind::None) {
                    if (!b.droplet)
                        gelSplatCells(world, c, hit.normal, b.gel, e, splats);
                    else if (lowbias32(e) % 100u <= 44u && gelCoatable(world, c) && gelCellOpen(world, c + hit.normal))
                        splats.push_back({c + hit.normal, b.gel, gelStateForDir(-hit.normal)});
                }
                // Droplets never shed droplets, which keeps one impact from multiplying without
                // end.
                if (!b.droplet)
                    spawnSplashDroplets(pending, b, hit.point, n, e);
                // Whole blobs always record a splash, droplets about one time in four. The shifted
                // hash input keeps this roll apart from the staining roll.
                if (splashes != nullptr && (!b.droplet || (lowbias32(e + 7u) & 3u) == 0u))
                    splashes->push_back({hit.point, n, b.mode, !b.droplet});
                continue;
            }
        }
        // Tested after the ray, so a blob whose life ends in this step can still hit and leave its
        // splat.
        if (b.life <= 0.0f || b.pos.y < -64.0f)
            continue;
        b.pos += d;
        b.vel.y -= b.gravity * dt;
        const float speed = glm::length(b.vel);
        if (b.maxSpeed > 0.0f && speed > b.maxSpeed)
            b.vel *= b.maxSpeed / speed;
        if (b.droplet)
            b.vel *= drag;
        gun.blobs[kept++] = b;
    }
    gun.blobs.resize(kept);
    // Survivors keep their places, and droplets fill only the room left under the cap; the rest
    // are dropped.
    for (const GelBlob& b : pending.blobs) {
        if (gun.blobs.size() >= kMaxGelBlobs)
            break;
        gun.blobs.push_back(b);
    }
}

} // namespace tevak2
