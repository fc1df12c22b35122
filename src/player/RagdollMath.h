#pragma once

// Small vector and rotation helpers shared by the ragdoll's sources.

#include "player/PlayerRagdoll.h"
#include "collision/PortalMotion.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tevak2::ragdoll {

inline constexpr int kHead = static_cast<int>(RagdollPart::Head);
inline constexpr int kTorso = static_cast<int>(RagdollPart::Torso);
inline constexpr float kTorsoHeight = 1.0125f; // torso centre above the feet at scale 1
inline constexpr float kGetUpSeconds = 1.5f;
// Above this hold the ground tip is off and wriggling is weak.
inline constexpr float kHoldQuiet = 0.04f;

inline glm::vec3 normalizeOr(const glm::vec3& v, const glm::vec3& fallback)
{
    const float len = glm::length(v);
    return len < 1e-5f ? fallback : v / len;
}

inline glm::quat normalizeOrIdentity(const glm::quat& q)
{
    const float len = glm::length(q);
    return len > 0.0f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Bounding spheres apart means the boxes are apart: skips the full box test
// for most pairs of limbs.
inline bool spheresApart(const PlayerRagdoll::Body& a, const PlayerRagdoll::Body& b)
{
    const float reach = 0.5f * (glm::length(a.size) + glm::length(b.size));
    const glm::vec3 d = a.center - b.center;
    return glm::dot(d, d) > reach * reach;
}

inline Physics::OrientedBox boxOf(const PlayerRagdoll::Body& b) { return {b.center, b.size, b.rotation}; }

} // namespace tevak2::ragdoll
