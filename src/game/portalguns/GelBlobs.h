#pragma once

// The liquid gun's blobs in flight: the liquid modes, one step of every blob
// (flight, portal routing, hits, coat splats, splash droplets) and the
// splashes the caller turns into sound and particles. The world is only read;
// the caller writes the splats with applyGelSplats.

#include "block/ItemIds.h"
#include "collision/LiquidGun.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class World;

enum class LiquidMode : uint8_t { Propulsion = 0, Repulsion, Conversion, Adhesion, Lubricant, Water, Lava };

// Modes above 6 read as "?" and white.
const char* liquidModeName(LiquidMode mode);
glm::vec3 liquidModeColor(LiquidMode mode);
// The coat a blob of that mode writes; None for water, lava and unknown modes.
GelKind gelOfLiquidMode(uint8_t mode);
// The gels that need ammunition (propulsion, repulsion, lubricant): the item
// one spent tank takes, and that tank's index in the level's three gel tanks.
// ITEM_NONE and -1 for the other modes.
ItemId liquidModeAmmo(uint8_t mode);
int liquidModeTank(uint8_t mode);

inline constexpr size_t kMaxGelBlobs = 420;
inline constexpr int kMaxGelPortalHops = 6;
// An ordinary blob's life in seconds.
inline constexpr float kBlobLife = 3.0f;

struct GelBlob {
    glm::vec3 pos{0.0f};
    glm::vec3 vel{0.0f};
    GelKind gel = GelKind::None;
    float life = kBlobLife;
    uint8_t mode = 0; // LiquidMode
    float radius = 0.13f;
    float gravity = 16.0f;
    float maxSpeed = 0.0f; // 0: no cap
    bool droplet = false;
    bool visualOnly = false; // shows a fluid parcel in flight; never coats
    uint8_t portalHops = 0;
};

// Only blobs is read and written by the step; the rest belongs to the firing.
struct LiquidGunState {
    LiquidMode mode = LiquidMode::Propulsion;
    double nextShotTime = 0.0;
    int32_t waterCharges = 0;
    int32_t lavaCharges = 0;
    std::vector<GelBlob> blobs; // at most kMaxGelBlobs
};

struct LiquidSplash {
    glm::vec3 pos{0.0f};
    glm::vec3 normal{0.0f}; // of the struck face
    uint8_t mode = 0;       // LiquidMode
    bool big = false;       // the blob itself, not a droplet
};

enum class GelPortalResult : uint8_t { None = 0, Routed = 1, Absorbed = 2 };
// Whether a blob's segment passes a portal; on Routed the exit position and the
// rotation of its velocity are written.
using GelPortalRouter = std::function<GelPortalResult(const glm::vec3& from, const glm::vec3& to, glm::vec3& pos,
                                                      glm::mat3& rotation)>;

// Appends the droplets of a main blob's hit at hitPoint on a face with that normal.
void spawnSplashDroplets(LiquidGunState& gun, const GelBlob& blob, const glm::vec3& hitPoint,
                         const glm::vec3& normal, uint32_t seed);

// Advances every blob by dt; a pure function of the world, the blobs and the seed.
void stepGelBlobs(LiquidGunState& gun, const World& world, float dt, uint32_t seed, std::vector<GelSplat>& splats,
                  std::vector<LiquidSplash>* splashes, const GelPortalRouter* routing);

} // namespace tevak2
