#pragma once

// The box models of the entity types. One unit is one block, +y up with y = 0
// on the ground, the model faces +z and +x is its left side; colours are linear
// RGB 0..1, angles radians. Models are built on first request and cached for
// the program's life; main thread only (the cache takes no lock).

#include "block/EntityType.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

enum class PartRole : uint8_t { None = 0, Head = 1, Body = 2, Arm = 3, Leg = 4 };

struct Part {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};   // full edge lengths
    glm::vec3 color{0.0f};
    glm::vec3 accent{0.0f}; // mixed in by the surface pattern
    int32_t swing = 0;      // walk-swing multiplier; 0 rigid
    int32_t pattern = 0;    // entity shader pattern; 0 flat
    uint8_t textured = 0;
    int32_t texture = 0;    // mob texture slot
    uint8_t untexturedOnly = 0; // drawn only while the slot-0 image is missing
    PartRole role = PartRole::None;
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
    uint8_t eye = 0;
    uint8_t foot = 0;
    uint8_t detail = 0;     // left out beyond 28 blocks
    uint8_t round = 0;      // the inscribed ellipsoid instead of the box
    uint8_t hasPivot = 0;
    glm::vec3 pivot{0.0f};  // the swing pivot when hasPivot is set
    uint8_t head = 0;       // turns with the head
    glm::vec3 headPivot{0.0f};
};

// The finished, cached model of a type and variant (empty: no box model).
const std::vector<Part>& partsFor(EntityType type, uint8_t variant);
// Rx(pitch) x Ry(yaw) x Rz(roll); zero angles cost nothing.
glm::mat4 partRotation(const Part& part);
// The slime cube of the given edge.
std::vector<Part> slimeParts(float edge);
// The unfinished model of a type and an already folded variant.
std::vector<Part> buildPartsFor(EntityType type, uint8_t variant);
// The Jade creatures, types 39 to 73, scaled to their hit boxes.
std::vector<Part> jadeModel(EntityType type);

} // namespace tevak2
