#pragma once

// The views through the portal gun's openings, rendered each frame before the
// player's own view: the peek through an opening close by, the view continued
// through an opening the eye stands in, and up to four openings on screen, each
// drawn from behind its linked partner into the renderer's slot. Main thread only.

#include "collision/PortalOpening.h"
#include "session/view/WorldPass.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

struct SkyParams;
struct ViewRefs;

inline constexpr int kMaxPortalViews = 4;
inline constexpr float kPortalViewReach = 110.0f;

// The openings (0..17: pair x 2 + colour) whose view is drawn this frame:
// linked, open in this dimension and instance, the partner's chunks ready, within 110
// blocks, facing the eye and with the rim on screen; nearest first, at most four.
std::vector<int32_t> visiblePortalViews(const std::array<PortalPair, 9>& pairs, int32_t dim, uint32_t instance,
                                        const glm::vec3& eye, const glm::mat4& viewProj,
                                        const std::function<bool(const PortalOpening&)>& chunkLoaded);

// The eye pushed into an opening by the peek blend (up to 1.6 blocks along
// the inward normal); crossed once it lies more than 0.005 behind the plane.
struct PeekView {
    glm::vec3 eye{0.0f};
    bool crossed = false;
};
PeekView peekView(const PortalOpening& o, const glm::vec3& eye, float blend);

// The player's eye has passed through a straddled opening: more than 0.002
// behind its plane and inside its outline (margin 0.05).
bool eyeThroughOpening(const PortalOpening& o, const glm::vec3& eye);

// The view out of an opening's partner: the view and eye carried through the
// link, the projection clipped at the partner's plane.
PortalViewOverride viewThrough(const PortalOpening& entry, const PortalOpening& exit, const glm::mat4& view,
                               const glm::mat4& proj, const glm::vec3& eye);

// The part of the picture (x0, y0, x1, y1, normalised device coordinates) an
// opening's view can show through: the oval with its halo and the cup behind
// it, with a margin. The whole picture where any of it nears the eye plane.
glm::vec4 openingScreenRect(const PortalOpening& o, const glm::mat4& viewProj);

// The peek blend moves towards 1 while held and towards 0 otherwise, by
// min(12 x dt, 1) of the way.
float stepPeekBlend(float blend, bool held, float dt);

// Peeking, straddling and the visible openings' views, when the player's view
// allows them (in the game, first person, not Sol, not ragdolled, riding or
// driving, the inventory screen closed).
// Also sets the straddle record. Leaves the override cleared.
void renderPortalViews(ViewRefs& s, const SkyParams& sky);

// The player's own view: drawn from the partner while the eye has passed into
// a straddled opening or a peek has pushed it through one; else no override.
// Call after renderPortalViews; clear the override after the player's view.
void aimPlayerView(ViewRefs& s);

} // namespace tevak2
