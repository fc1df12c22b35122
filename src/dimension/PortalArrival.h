#pragma once

// Where a traveller lands in another dimension and the portal that leads back:
// a safe standing place near the target, the Inferno's return warp beside it
// (reached by a short walk that the warp clears and floors), and the Zodazed's
// gateway behind the traveller. All three look only at loaded chunks and write
// nothing when they fail. Main thread only.

#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {

class World;

namespace Portal {

// The highest feet height the Inferno arrival and its warp accept.
inline constexpr int kInfernoRoofSafeLimit = 228;

struct SafeArrival {
    bool found = false;
    glm::ivec3 feet{0}; // the head cell is the one above
};

struct ReturnWarp {
    bool success = false;
    std::vector<glm::ivec3> changed; // cells written, in order
    glm::ivec3 entry{0};             // the Inferno warp's lower portal cell by the path's end
};

// The standing place nearest the target within radius columns and reach heights,
// never with the feet above the ceiling (negative: 253).
SafeArrival findSafeArrival(const World& world, const glm::vec3& target, int radius, int reach, int ceiling);

// The feet height of the first two free cells (neither solid nor liquid) over a
// solid floor in the column, scanning down from 26 above the height to a floor
// 60 below it; -1 for none.
int columnLandingFeet(const World& world, int x, int z, float y);

// A 2 x 3 portal in an obsidian frame at the end of a short walk from start.
ReturnWarp buildInfernoReturnWarp(World& world, const glm::ivec3& start);

// The floor a landing in the Inferno stands on: obsidian under the 5 x 5
// columns round the feet wherever nothing solid holds a step up (air, fire,
// lava or a plant), and no fire or lava in the body's room over that floor,
// so that a traveller set down at the lip of a drop can stand and take a few
// steps. Never replaces a solid block, a portal or a container; only loaded
// chunks. The cells written, in order.
std::vector<glm::ivec3> floorInfernoLanding(World& world, const glm::ivec3& feet);
// A lapis-framed gateway 3 to 9 cells behind the traveller with a corridor to it.
ReturnWarp buildZodazedReturnWarp(World& world, const glm::ivec3& feet, const glm::vec3& facing);

} // namespace Portal

// The safe landing of a teleport: a free pos keeps its column, down to the
// first floor within 8 heights; else the nearest place to stand within 4
// columns and 8 heights of pos (pos itself when it is one); with none, a pos inside
// the ground comes up its column to the first room, in air or water; else pos.
glm::vec3 safeLandingNear(const World& world, const glm::vec3& pos);

} // namespace tevak2
