#pragma once

// The skin meshes: twelve unit cuboids (six body parts, then their overlays),
// 36 vertices each, textured from the 64 x 64 skin layout.

#include "render/MobRenderer.h"

#include <vector>

namespace tevak2 {

// The skin meshes are drawn by the entity shader, so they share its layout.
using SkinVertex = EntityVertex;

// One cuboid of the skin layout at (u, v) with w x h x d pixels.
void addCuboid(std::vector<SkinVertex>& out, float u, float v, float w, float h, float d);
// 432 vertices; slim arms are three pixels wide instead of four.
std::vector<SkinVertex> buildSkinMesh(bool slim);

} // namespace tevak2
