#pragma once

// The liquid gun's gels and what a body touches of them. Declared with no
// effect until the liquid gun lands: no body ever touches a coat.

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class World;

enum class GelKind : uint8_t {
    Propulsion = 0,
    Repulsion = 1,
    Conversion = 2,
    Adhesion = 3,
    Lubricant = 4,
    None = 5,
};

// The coat under the feet, and a wall coat beside the body with the direction to it.
struct GelContact {
    GelKind floor = GelKind::None;
    GelKind wall = GelKind::None;
    glm::ivec3 wallDir{0};
};

GelContact gelContactAt(const World& world, const glm::vec3& feet, float radius, float height);

struct LiquidGunState;
struct PortalOpening;

// A blob's hit on a block face (0 -y, 1 +y, 2 -x, 3 +x, 4 -z, 5 +z).
struct GelSplat {
    glm::ivec3 cell{0};
    GelKind kind = GelKind::Propulsion;
    uint8_t face = 0;
};
struct LiquidSplash {
    glm::vec3 pos{0.0f};
    glm::vec3 vel{0.0f};
    uint8_t mode = 0; // LiquidMode
    bool big = false;
};
// A coat written or removed (kind None) by the splats.
struct GelCellEdit {
    glm::ivec3 cell{0};
    GelKind kind = GelKind::None;
    uint8_t state = 0;
};
// What a blob's segment meets: 0 no portal, 1 a portal of this dimension (the
// exit position and basis are set), 2 a portal that leads out of it.
using GelPortalResult = int;
using GelPortalRouter = std::function<GelPortalResult(const glm::vec3& from, const glm::vec3& to, glm::vec3& pos,
                                                      glm::mat3& basis)>;

// One step of the blobs in flight: no blob moves and nothing hits.
void stepGelBlobs(LiquidGunState&, World&, float, uint32_t, std::vector<GelSplat>&, std::vector<LiquidSplash>&,
                  const GelPortalRouter&);
// The coats the splats leave: none.
std::vector<GelCellEdit> applyGelSplats(World&, const std::vector<GelSplat>&);

// One volley from a gel's shot budget: an empty budget takes 10 shots from one
// gel item through the refill; false when the budget is empty and the refill fails.
inline bool drawGelVolley(float& tank, const std::function<bool()>& refill)
{
    if (tank < 1.0f) {
        if (!refill || !refill())
            return false;
        tank += 10.0f;
    }
    tank -= 1.0f;
    return true;
}

// The lubricant's coat on worn armour: declared with no effect until the
// liquid gun lands (the coat stays as it is).
void coatArmourWithLubricant(float& coat);

// The gel sounds of one frame: a squish (its volume; 0 none), a peel, a bounce,
// the slide loop's volume (0 none) and whether the gel took the footstep.
struct GelAudioState {
    GelKind last = GelKind::None;
    float slide = 0.0f;
};
struct GelAudioEvents {
    float squish = 0.0f;
    bool peel = false;
    bool bounce = false;
    float slide = 0.0f;
    bool stepped = false;
};
GelAudioEvents gelAudioStep(GelAudioState& state, GelKind gel, bool onGround, float speed, float fallSpeed,
                            double clock, double& lastBounce);

} // namespace tevak2
