// One frame: the camera from the game's camera fields, the backdrop, the whole
// scene rebuilt as prims, the rasterizer and the HUD.
#pragma once

#include "game.h"
#include "mesh.h"
#include "raster.h"

constexpr float SCENE_FOV = 58.0f;
enum { SCENE_RESERVE = 20000 };

void render_frame(const Game& g, FB& fb);
// Empties the buffer (its storage is kept) and appends the scene of the phase.
void scene_build(MeshBuf& mb, const Game& g);
// One bean standing at pos (its feet).
void draw_bean(MeshBuf& mb, Vec3 pos, Vec3 vel, float yaw, float spin, float stride, float squash, bool diving,
               Col col, bool crowned);
