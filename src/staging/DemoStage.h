#pragma once

// The demo stage of a capture run (the creature lineup and the preview chain of
// items in hand, open screens and chat) and the capture scenes applied after
// the session start. Main thread only.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct LevelData;
struct Session;

// The stage builders and preview switches over the stage column (sx, sy, sz).
void stagePreviews(Session& s, int sx, int sy, int sz);

// The capture switches applied once the network session has started.
void stageSessionStartScenes(Session& s);

// The home and the last death of --compassbar, placed from the camera's level
// front: 60 behind and 40 to the left, and 80 ahead and 70 to the right.
void stageCompassPlaces(LevelData& level, int32_t dim, const glm::vec3& pos, const glm::vec3& front);

} // namespace tevak2
