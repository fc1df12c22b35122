#pragma once

#include <glm/vec3.hpp>

namespace tevak2 {

class Chunk;

// The test-chamber wing (GenMode::Crucible).
namespace crucible {

// One chamber of the chain: where a player starts it.
struct Chamber {
    glm::vec3 start{0.0f};
    float startYaw = 0.0f;
};

// Writes the wing's blocks into a freshly generated chunk.
void generate(Chunk& chunk);

// The chamber whose strip holds x; negative outside the strip. Declared with no
// effect until the chamber layouts land: no chamber holds any x.
inline int chamberAtX(float x)
{
    return -1;
}
// The chamber of an index clamped to 0..23. Declared with no effect until the
// chamber layouts land: every chamber starts at the origin facing yaw 0.
inline const Chamber& chamber(int index)
{
    static const Chamber kNone;
    return kNone;
}

} // namespace crucible
} // namespace tevak2
