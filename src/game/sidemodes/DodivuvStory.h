#pragma once

// The story of the Dodivuv town: its 32 beats and six speakers, the steps
// that move it on, the robbery at the account stand and the return of what was
// taken, the townsfolk figures, the scene camera and the ruins the endings
// leave. Pure functions over plain records; the frame loop carries them out.

#include "world/gen/Dodivuv.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class Inventory;
struct ItemStack;
struct Entity;

struct DodivuvLine {
    uint8_t speaker = 0; // 0 to 5
    const char* text = "";
};

struct DodivuvBeat {
    const char* title = "";
    const char* instruction = "";
    const char* action = "";
    glm::vec3 target{0.0f};
    std::vector<DodivuvLine> lines;
};

namespace Dodivuv {

// The arrival point south of the square, and the lantern road where the
// robbed player is put.
inline const glm::vec3 spawn{0.5f, 83.0f, 34.5f};
inline const glm::vec3 exile{106.5f, 83.0f, 0.5f};

// The beat of a stage; a stage of 32 or more gives the Welcome beat.
const DodivuvBeat& beat(int stage);
// The six speaker names, by speaker index.
const std::array<const char*, 6>& names();

bool ending(int stage);
// The player's belongings have been taken by that stage.
bool robbed(int stage);
// How many choices the stage offers: 3, 2 or 0.
int choices(int stage);
// The same, for a stored stage.
inline const DodivuvBeat& beat(DodivuvStage stage)
{
    return beat(static_cast<int>(stage));
}
inline bool ending(DodivuvStage stage)
{
    return ending(static_cast<int>(stage));
}
inline bool robbed(DodivuvStage stage)
{
    return robbed(static_cast<int>(stage));
}
inline int choices(DodivuvStage stage)
{
    return choices(static_cast<int>(stage));
}

// Enabled, valid and the position inside the story region.
bool visible(const DodivuvState& state, const glm::vec3& pos);
// A scene opens now: not yet shown for this revision, and the player near the
// objective (or the arrival point at Welcome).
bool shouldStartScene(const DodivuvState& state, const glm::vec3& pos, uint32_t lastSceneRevision);
// One story step at the stated revision with a choice (0 where none is
// offered); false leaves the state untouched.
bool advance(DodivuvState& state, uint32_t revision, int32_t choice, const glm::vec3& pos);
bool shouldConfiscate(const DodivuvState& state, const glm::vec3& pos);
// Moves every stack of the inventory to the end of the escrow, and back.
void confiscate(Inventory& inventory, std::vector<ItemStack>& escrow);
void restore(Inventory& inventory, std::vector<ItemStack>& escrow);

// The townsfolk figures for the state at clock t seconds, in speaker order.
std::vector<Entity> actors(const DodivuvState& state, double t);
// The head of the speaker of a scene line, and the camera that frames it.
glm::vec3 cameraTarget(const DodivuvState& state, int line);
glm::vec3 cameraEye(const DodivuvState& state, int line, float t);

// The cells above the lowest wall row of a settlement's buildings.
std::vector<glm::ivec3> ruinCells(int settlement);

} // namespace Dodivuv
} // namespace tevak2
