#pragma once

// The cubeboot shell's shared geometry: the face and edge tables, face patches,
// strips and the glowing wire-framed cube body.

#include "ui/bootshells/BootShells.h"

namespace tevak2::cubeboot {

extern const int kFaceCorners[6][4];
extern const int kEdges[12][2];

// The quad of the patch [ua, ub] x [va, vb] of a face.
void facePatch(HudRenderer& hud, const CubeFrame& frame, int face, float ua, float ub, float va, float vb,
               const glm::vec4& colour);
// A strip of width w along a -> b; segments shorter than 0.01 draw nothing.
void strip(HudRenderer& hud, glm::vec2 a, glm::vec2 b, float w, const glm::vec4& colour);
// The faces far to near, back faces too, then the edges as far as progress p.
void drawCubeBody(HudRenderer& hud, const CubeFrame& frame, float alpha, float p, int highlightedFace);
// The face indices ordered by ascending depth.
std::array<int, 6> facesFarToNear(const CubeFrame& frame);

} // namespace tevak2::cubeboot
