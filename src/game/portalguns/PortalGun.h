#pragma once

// The portal gun's state as the world pass reads it, and the pure geometry of
// what passes through its openings: the peek of an eye close to an opening,
// the view through a pair, the fire pose, which gun is held, and where a
// carried prop is held and set down.

#include "collision/PortalOpening.h"
#include "game/portalguns/GelBlobs.h"
#include "player/ViewBob.h"
#include "util/AABB.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tevak2 {

// The player part-way through an opening.
struct PortalStraddle {
    bool active = false;
    int32_t dim = 0;                  // DimId the straddled opening belongs to
    glm::mat4 transform{1.0f};        // maps the player through the portal
};

// An eye standing against an opening looks through it: moved back along the
// normal by up to 1.6 blocks; behind once past the plane.
struct PortalPeek {
    bool active = false;
    bool behind = false;
    glm::vec3 eye{0.0f};
};
PortalPeek portalPeek(const PortalOpening& o, const glm::vec3& eye, const glm::vec3& look, float amount);

// The camera behind `to` that sees what an eye looking into `from` sees.
void portalVirtualCamera(const PortalOpening& from, const PortalOpening& to, const glm::vec3& eye,
                         const glm::vec3& front, const glm::vec3& up, glm::vec3& eyeOut, glm::vec3& frontOut,
                         glm::vec3& upOut);
// (normal, -dot(normal, center)): positive in front of the opening.
glm::vec4 portalClipPlane(const PortalOpening& o);
// The projection with its near plane moved onto a world plane (only the depth row changes).
glm::mat4 portalObliqueProjection(const glm::mat4& proj, const glm::mat4& view, const glm::vec4& plane);
// Yaw and pitch in degrees of a direction; nothing written for a zero vector, yaw kept straight up or down.
void portalLookAngles(const glm::vec3& dir, float& yaw, float& pitch);
// The cell in front of the exit that fluid in `cell` pours into; false for none.
bool portalFluidDestination(const PortalPair& pair, int32_t dim, const glm::ivec3& cell, glm::ivec3& out);

struct PortalGunState {
    int32_t dim = 0; // DimId of the gun's portals
    std::array<PortalPair, 9> pairs{};
    std::array<bool, 18> viewDrawn{}; // set once an opening's view is drawn this frame
    PortalStraddle straddle;
    LiquidGunState liquid;
};

inline constexpr glm::vec3 kPortalShotColors[2] = {{0.30f, 0.68f, 1.0f}, {1.0f, 0.56f, 0.12f}};
// The hand sinceShot seconds after a shot of that colour: a kick that fades in 0.32 s.
HandPose portalFirePose(HandPose base, float sinceShot, PortalColor color);

// The dimensional gun in hand, for its hum, equip sound and footstep accents.
enum class HeldGun : uint8_t { None = 0, Crucible = 1, Jorv = 2, RevavAri = 3 };
HeldGun heldGunOf(uint16_t item);

// Whether bodies may travel through openings this pass: always; the openings
// themselves decide.
bool portalTravelAllowed(const PortalGunState&);

// Where a carried prop floats: along the view from the eye, through a linked
// pair of the arsenal when the sight line passes an opening, pulled back from
// blocks. sightFrom is where the prop is seen from (the eye, or just in front
// of the exit).
struct CarriedHold {
    glm::vec3 center{0.0f};
    glm::vec3 sightFrom{0.0f};
    bool throughPortal = false;
};
class World;
CarriedHold carriedHoldPoint(const World& world, const std::array<PortalPair, 9>& pairs, int32_t dim,
                             const glm::vec3& eye, const glm::vec3& dir, float distance);

// The lo and hi cells of a chamber, which a prop set down inside must not leave.
struct DropBounds {
    glm::ivec3 lo{0}, hi{0};
};
// A free spot at or near wanted where a prop of that size can be set down: clear
// of blocks and of the carrier's body, inside the bounds (when given) and in
// sight from sightFrom; nothing when no spot within 3 blocks fits.
std::optional<glm::vec3> findPropDropSpot(const World& world, const glm::vec3& wanted, const glm::vec3& size,
                                          const AABB& body, const glm::vec3& sightFrom, const DropBounds* bounds);

} // namespace tevak2
