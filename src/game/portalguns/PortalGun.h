#pragma once

// The portal gun's state as the world pass reads it. Declared with no effect
// until the portal gun lands.

#include "collision/PortalOpening.h"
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

struct GelBlob {
    glm::vec3 pos{0.0f};
    glm::vec3 vel{0.0f};
    uint8_t mode = 0; // LiquidMode
    float radius = 0.2f;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
};

struct LiquidGunState {
    std::vector<GelBlob> blobs;
};

// The handheld portal device's shot: 0 blue, 1 orange. Declared with no effect
// until the portal gun lands.
void firePortalShot(int portal, const glm::vec3& origin, const glm::vec3& direction);

// The view through openings. Declared with no effect until the portal gun
// lands: no eye looks through or stands in an opening, no clip plane.
bool portalPeek(const PortalOpening& o, const glm::vec3& eye, const glm::vec3& front, float reach);
bool portalContains(const PortalOpening& o, const glm::vec3& p, float margin);
bool portalStraddling(const PortalOpening& o, const glm::vec3& position, const glm::vec3& size);
glm::vec4 portalClipPlane(const PortalOpening& o);
glm::mat4 portalObliqueProjection(const glm::mat4& proj, const glm::mat4& view, const glm::vec4& plane);

struct PortalGunState {
    int32_t dim = 0; // DimId of the gun's portals
    std::array<PortalPair, 9> pairs{};
    std::array<bool, 18> viewDrawn{}; // set once an opening's view is drawn this frame
    PortalStraddle straddle;
    LiquidGunState liquid;
};

enum class PortalColor : uint8_t { Blue = 0, Orange = 1 };
// The hand after a shot of that colour, seconds ago: the base pose, yet.
HandPose portalFirePose(HandPose base, float /*sinceShot*/, PortalColor);

// Which portal gun an item is: none, yet.
enum class HeldGun : uint8_t { None = 0, Portal = 1, Liquid = 2, Jorv = 3 };
HeldGun heldGunOf(uint16_t item);

// Whether bodies may travel through openings this pass. Declared until the
// portal gun lands: always.
bool portalTravelAllowed(const PortalGunState&);

// The name of a liquid mode: none, yet.
const char* liquidModeName(uint8_t mode);

// The colour of a liquid mode; white for modes above 6.
glm::vec3 liquidModeColor(uint8_t mode);

// Where a carried prop is held: the point distance along the view from the eye
// (possibly beyond a linked opening) and the anchor it hangs from. Declared with
// no effect of the openings until the portal gun lands: the point straight ahead
// and the eye.
struct CarryHold {
    glm::vec3 point{0.0f};
    glm::vec3 anchor{0.0f};
};
class World;
CarryHold carriedHoldPoint(const World& world, const std::array<PortalPair, 9>& pairs, int32_t dim, const glm::vec3& eye,
                           const glm::vec3& dir, float distance);

// The lo and hi cells of a chamber, which a prop set down inside must not leave.
struct DropBounds {
    glm::ivec3 lo{0}, hi{0};
};
// A free spot at or near wanted where a prop of that size can be set down: clear
// of blocks and of the carrier's body, inside the bounds (when given) and in
// sight from sightFrom. Declared with no effect until the portal gun lands: no
// spot is found.
std::optional<glm::vec3> findPropDropSpot(const World& world, const glm::vec3& wanted, const glm::vec3& size,
                                          const AABB& body, const glm::vec3& sightFrom, const DropBounds* bounds);

} // namespace tevak2
