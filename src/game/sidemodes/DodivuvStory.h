#pragma once

// The story of the Dodivuv town: its scenes' cameras, the choices that move it
// on, the confiscation at the gate, the endings and the ruins they leave, and
// its overlay over play. Declared with no effect until the story lands: no
// stage robs, nothing is visible, no scene starts, no choice is offered, no
// ending leaves ruins and nothing is drawn.

#include "world/gen/Dodivuv.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class Inventory;
struct ItemStack;
class HudRenderer;
class Texture;

namespace Dodivuv {

// The stage's current beat: where a choice is made.
struct DodivuvBeat {
    glm::vec3 pos{0.0f};
};

// The point a story scene's camera looks at: the valley's origin at ground
// height until the story scenes land.
glm::vec3 cameraTarget(const DodivuvState&, int sceneIndex);
// Moves the story on by a player's choice at the stated revision; false when the
// story has changed since or the player is too far.
bool advance(DodivuvState& state, uint32_t revision, int32_t choice, float x, float y, float z);

bool robbed(uint8_t stage);
bool visible(const DodivuvState&, const glm::vec3&);
bool shouldConfiscate(const DodivuvState&, const glm::vec3&);
// Moves the inventory into the escrow, and back.
void confiscate(Inventory&, std::vector<ItemStack>& escrow);
void restore(Inventory&, std::vector<ItemStack>& escrow);
DodivuvBeat beat(const DodivuvState&);
bool shouldStartScene(const DodivuvState&, const glm::vec3&, uint32_t lastScene);
glm::vec3 cameraEye(const DodivuvState&, int sceneIndex, float clock);
int choices(uint8_t stage);
bool ending(uint8_t stage);
// The endings reached, bits 0 to 3.
uint8_t endings(const DodivuvState&);
std::vector<glm::ivec3> ruinCells(int ending);

// The story's overlay over play: (HUD, item atlas, story, player position,
// dimension, gamepad in use, clock).
void draw(HudRenderer&, const Texture&, const DodivuvState&, const glm::vec3&, int, bool, float);

} // namespace Dodivuv
} // namespace tevak2
