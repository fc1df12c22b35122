#pragma once

// The views through the portal gun's openings, rendered each frame before the
// player's own view: the peek through an opening close by, the view continued
// through an opening the eye stands in, and up to four openings on screen, each
// drawn from behind its linked partner into the renderer's slot. Main thread only.

#include "game/PortalOpening.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

struct Session;
struct SkyParams;

inline constexpr int kMaxPortalViews = 4;
inline constexpr float kPortalViewReach = 110.0f;

// The openings (0..17: pair x 2 + colour) whose view is drawn this frame:
// linked, open in this dimension and instance, the partner's chunks ready, within 110
// blocks, facing the eye and with the rim on screen; nearest first, at most four.
std::vector<int32_t> visiblePortalViews(const std::array<PortalPair, 9>& pairs, int32_t dim, uint32_t instance,
                                        const glm::vec3& eye, const glm::mat4& viewProj,
                                        const std::function<bool(const PortalOpening&)>& chunkLoaded);

// The peek blend moves towards 1 while held and towards 0 otherwise, by
// min(12 x dt, 1) of the way.
float stepPeekBlend(float blend, bool held, float dt);

// Peeking, straddling and the visible openings' views, when the player's view
// allows them (in the game, first person, not Sol, not ragdolled, riding or
// driving, the inventory screen closed).
void renderPortalViews(Session& s, const SkyParams& sky);

} // namespace tevak2
