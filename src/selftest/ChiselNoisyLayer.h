#pragma once

// The worst case for meshing carved cells: a layer of 256 noisy three-material
// volumes, and how much of it a mesh covers.

#include <cstddef>

namespace tevak2 {

class World;
struct MeshData;

// Fills layer 64 of chunk (0, 0) with the noisy volumes; the sub-cell faces
// they leave exposed.
size_t buildNoisyChiselLayer(World& w);
// The opaque quads' area in sub-cell faces (1/256 of a block face each).
size_t chiselQuadArea(const MeshData& md);

} // namespace tevak2
