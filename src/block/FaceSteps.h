#pragma once

// The cell faces' steps as vectors, for code that walks from a cell to its neighbours.

#include "block/CellFaces.h"

#include <glm/vec3.hpp>

#include <iterator>

namespace tevak2 {

// The step to the neighbour across a face (FACE_NEG_X ... FACE_POS_Z).
constexpr glm::ivec3 faceStep(int face)
{
    const CellFace& c = kCellFaces[face];
    return {c.step[0], c.step[1], c.step[2]};
}

// The six neighbours' steps in kNeighbourFaces order: +x, -x, +y, -y, +z, -z.
inline constexpr glm::ivec3 kNeighbourSteps[] = {
    faceStep(kNeighbourFaces[0]), faceStep(kNeighbourFaces[1]), faceStep(kNeighbourFaces[2]),
    faceStep(kNeighbourFaces[3]), faceStep(kNeighbourFaces[4]), faceStep(kNeighbourFaces[5]),
};
static_assert(std::size(kNeighbourSteps) == kFaceCount);

} // namespace tevak2
