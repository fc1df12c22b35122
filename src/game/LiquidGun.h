#pragma once

// The liquid gun's gels and what a body touches of them. Declared with no
// effect until the liquid gun lands: no body ever touches a coat.

#include <glm/vec3.hpp>

#include <cstdint>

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

inline GelContact gelContactAt(const World& world, const glm::vec3& feet, float radius, float height)
{
    return {};
}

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
inline GelAudioEvents gelAudioStep(GelAudioState& state, GelKind gel, bool onGround, float speed, float fallSpeed,
                                   double clock, double& lastBounce)
{
    return {};
}

} // namespace tevak2
