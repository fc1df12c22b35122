#pragma once

#include "util/AABB.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

// One portal: an oval one block wide (along right) and two tall (along up),
// laid flat on a surface. A plain value, copied freely.
struct PortalOpening {
    static constexpr int kMaxSupports = 12;

    uint8_t open = 0;                  // placed and usable
    int32_t dim = 0;                   // DimId of the world holding it
    uint32_t address = 0;              // instance of a multi-instance world; 0 elsewhere (any instance)
    glm::vec3 center{0.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f}; // unit, out of the surface towards the entering side
    glm::vec3 up{0.0f, 1.0f, 0.0f};     // unit, along the long axis
    glm::vec3 right{1.0f, 0.0f, 0.0f};  // unit, along the short axis: up x normal
    glm::ivec3 cellLow{0};
    glm::ivec3 cellHigh{0};
    glm::ivec3 supports[kMaxSupports] = {}; // the block cells behind the opening, made passable
    uint8_t supportCount = 0;
    uint32_t anchorEntity = 0;         // net id of the carrying entity; 0 on blocks
    uint8_t anchorPending = 0;
    glm::vec3 anchorOffset{0.0f};
    float openT = 0.0f;

    bool operator==(const PortalOpening&) const = default;
};

// The two openings of a pair, and the index of each in PortalPair::p.
enum class PortalColor : uint8_t { Blue = 0, Orange = 1 };

// Two openings that lead into each other: p[0] blue, p[1] orange.
struct PortalPair {
    PortalOpening p[2];

    bool linked() const { return p[0].open && p[1].open; }
    void clear() { p[0] = PortalOpening{}; p[1] = PortalOpening{}; }
    bool operator==(const PortalPair&) const = default;
};

// What crosses an opening: box centre, velocity (blocks per second), view direction.
struct PortalTraveller {
    glm::vec3 center{0.0f};
    glm::vec3 vel{0.0f};
    glm::vec3 look{0.0f};
};

// Pure geometry over plain values; any thread.

// The drawn rim and other surface-hugging geometry sit this far in front of the plane.
inline constexpr float kPortalSurfaceLift = 0.014f;

// Whether an opening may be trusted as a placed portal: closed, or open in a
// travelable dimension (below 15, not 6) with a finite centre within 10,000,000
// across and 0..256 high, unit normal and right, up = normal x right, right
// and normal perpendicular (each within 0.002), a finite anchor offset and at
// most 12 support cells whose centres lie within 3 of the centre.
bool validPortalOpening(const PortalOpening& o);

// Two open openings of one world and instance on one plane whose 1 x 2
// rectangles overlap by more than 0.025 (separating axes).
bool portalsOverlap(const PortalOpening& a, const PortalOpening& b);

// dot(p - center, normal): positive in front of the opening.
float portalFacing(const PortalOpening& o, const glm::vec3& p);

// p inside the oval box widened by margin (nothing tested along the normal).
bool portalContains(const PortalOpening& o, const glm::vec3& p, float margin);

// Whether a linked pair's opening makes the blocks behind it passable in the
// world dim: it lies there and rests on blocks, not on an entity.
bool portalCarvesCollision(const PortalPair& pair, const PortalOpening& o, int32_t dim);

// Columns right, up, normal (directions) and center (position): opening-local
// (along right, along up, along normal) to world coordinates.
glm::mat4 portalFrame(const PortalOpening& o);

// The block box that collision treats as passable: the support cells' bounds,
// or center -+ 1 for an opening without supports (one on an entity).
AABB portalHole(const PortalOpening& o);

// Carries points and directions entering `from` out of `to`: local (x, y, z)
// of from lands at (-x, y, -z) of to.
glm::mat4 portalLink(const PortalOpening& from, const PortalOpening& to);

// Whether a body centre moving from -> to passes the plane from the front
// inside the oval (widened by margin + 0.02); t is the fraction at the plane.
// The size is not used.
bool portalCenterCrossed(const PortalOpening& o, const glm::vec3& from, const glm::vec3& to, const glm::vec3& size,
                         float& t, float margin);

// Whether a body of that size, its box centre moving from -> to, reaches the
// plane from the front with the whole body inside the oval (widened by margin).
bool portalBodyCrossed(const PortalOpening& o, const glm::vec3& from, const glm::vec3& to, const glm::vec3& size,
                       float& t, float margin);

// The body's box currently cuts the plane from the front, its centre inside the oval.
bool portalStraddling(const PortalOpening& o, const glm::vec3& center, const glm::vec3& size);

// Whether a body partly through the opening may have the cells behind it
// treated as passable: its centre in front of the plane by at most depth plus
// its half extent along the normal, and inside the oval (widened by 0.02).
bool portalStraddleAllowed(const PortalOpening& o, const glm::vec3& center, const glm::vec3& size, float depth);

// Whether a point lies less than one block behind the open opening's plane (the
// plane itself included) and inside the oval.
bool portalSwallowed(const PortalOpening& o, const glm::vec3& p);

// The traveller mapped out of `to`, at least exitDepth (0.02 or more) in front
// of it, leaving with at least 3.2 blocks per second along its normal.
PortalTraveller portalTravel(const PortalOpening& from, const PortalOpening& to, const PortalTraveller& tr,
                             float exitDepth);

// A whole body carried out: flattened onto the entry plane, placed clear of
// the exit plane and kept inside the exit oval.
PortalTraveller portalTravelBody(const PortalOpening& from, const PortalOpening& to, const PortalTraveller& tr,
                                 const glm::vec3& size);

// A body part-way through keeps how deep it already was (at least 0.004);
// one too large for the exit oval goes through portalTravelBody.
PortalTraveller portalTravelStraddle(const PortalOpening& from, const PortalOpening& to, const PortalTraveller& tr,
                                     const glm::vec3& size);

// n points of the rim at the given scale, 0.014 out of the surface: point i at
// centre + normal * 0.014 + right * (0.5 * scale * cos a) + up * (scale * sin a),
// a = 2 pi i / n. Writes nothing for n < 1 or a null array.
void portalOvalRing(const PortalOpening& o, int n, glm::vec3* out, float scale);

} // namespace tevak2
