#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class Chunk;
class Inventory;
struct ItemStack;
class HudRenderer;
class Texture;

// The story town's saved state.
struct DodivuvState {
    bool enabled = false;
    uint8_t stage = 0; // DodivuvStage, below 32
    uint8_t ruins = 0; // below 16
    bool recovered = false;
    uint32_t revision = 0;

    bool operator==(const DodivuvState&) const = default;
};

// The Dodivuv story valley: a fixed stretch of the overworld from x -72 to 292
// and z -80 to 80 whose authored ground the overworld blends into. All column
// queries are pure, allocate nothing and may run on any thread.
namespace Dodivuv {

// The stage is below 32 and the ruins value below 16.
inline bool valid(const DodivuvState& s)
{
    return s.stage < 32 && s.ruins < 16;
}

constexpr int groundY = 82;

// The column lies in the core box: -72 <= x <= 292 and |z| <= 80.
bool core(int x, int z);
// Euclidean distance from the column to the core box; 0 inside.
float coreDistance(int x, int z);
// 1 inside the core box, falling smoothly to 0 at 64 blocks from it.
float terrainWeight(int x, int z);
// The town proper: x < 80 and terrainWeight above 0.3.
bool city(int x, int z);
// Shortest distance from the column to the road network and the town street.
float roadDistance(int x, int z);
// The authored ground height of the valley at the column.
int surfaceY(int x, int z);
// Writes the town and its ruins into a freshly generated overworld chunk.
void stamp(Chunk& chunk);
// The point a story scene's camera looks at. Declared with no effect until the
// story scenes land: the valley's origin at ground height.
inline glm::vec3 cameraTarget(const DodivuvState&, int /*sceneIndex*/)
{
    return glm::vec3(0.0f, static_cast<float>(groundY), 0.0f);
}

// Moves the story on by a player's choice at the stated revision; false when the
// story has changed since or the player is too far. Nothing moves until the
// story lands.
inline bool advance(DodivuvState& state, uint32_t revision, int32_t choice, float x, float y, float z)
{
    return false;
}
// ---- The story's rules, declared with no effect until the story lands: no
// stage robs, nothing is visible, no scene starts, no choice is offered and no
// ending leaves ruins. ----

// The stage's current beat: where a choice is made.
struct DodivuvBeat {
    glm::vec3 pos{0.0f};
};
inline bool robbed(uint8_t /*stage*/)
{
    return false;
}
inline bool visible(const DodivuvState&, const glm::vec3&)
{
    return false;
}
inline bool shouldConfiscate(const DodivuvState&, const glm::vec3&)
{
    return false;
}
// Moves the inventory into the escrow, and back.
inline void confiscate(Inventory&, std::vector<ItemStack>& /*escrow*/) {}
inline void restore(Inventory&, std::vector<ItemStack>& /*escrow*/) {}
inline DodivuvBeat beat(const DodivuvState&)
{
    return {};
}
inline bool shouldStartScene(const DodivuvState&, const glm::vec3&, uint32_t /*lastScene*/)
{
    return false;
}
inline glm::vec3 cameraEye(const DodivuvState&, int /*sceneIndex*/, float /*clock*/)
{
    return glm::vec3(0.0f, static_cast<float>(groundY) + 8.0f, -12.0f);
}
inline int choices(uint8_t /*stage*/)
{
    return 0;
}
inline bool ending(uint8_t /*stage*/)
{
    return false;
}
// The endings reached, bits 0 to 3.
inline uint8_t endings(const DodivuvState&)
{
    return 0;
}
inline std::vector<glm::ivec3> ruinCells(int /*ending*/)
{
    return {};
}

// The story's overlay over play: (HUD, item atlas, story, player position,
// dimension, gamepad in use, clock). Draws nothing until the story lands.
inline void draw(HudRenderer&, const Texture&, const DodivuvState&, const glm::vec3&, int, bool, float) {}

} // namespace Dodivuv
} // namespace tevak2
