// The no-op bodies of the Dodivuv story until it lands.

#include "game/sidemodes/DodivuvStory.h"

namespace tevak2::Dodivuv {

glm::vec3 cameraTarget(const DodivuvState&, int /*sceneIndex*/)
{
    // Lies 8 below and 12 along z from the fixed point cameraEye returns, so a view direction
    // built from the pair never has zero length.
    return glm::vec3(0.0f, static_cast<float>(groundY), 0.0f);
}

bool advance(DodivuvState& state, uint32_t revision, int32_t choice, float x, float y, float z)
{
    // The state stays untouched, which is what a false result promises the caller.
    return false;
}

bool robbed(uint8_t /*stage*/)
{
    return false;
}

bool visible(const DodivuvState&, const glm::vec3&)
{
    return false;
}

bool shouldConfiscate(const DodivuvState&, const glm::vec3&)
{
    return false;
}

// Leaves inventory and escrow as they are, so a confiscate followed by a restore neither loses nor
// doubles a stack.
void confiscate(Inventory&, std::vector<ItemStack>& /*escrow*/) {}

void restore(Inventory&, std::vector<ItemStack>& /*escrow*/) {}

DodivuvBeat beat(const DodivuvState&)
{
    return {};
}

bool shouldStartScene(const DodivuvState&, const glm::vec3&, uint32_t /*lastScene*/)
{
    return false;
}

glm::vec3 cameraEye(const DodivuvState&, int /*sceneIndex*/, float /*clock*/)
{
    return glm::vec3(0.0f, static_cast<float>(groundY) + 8.0f, -12.0f);
}

int choices(uint8_t /*stage*/)
{
    // Zero means no choice is offered, whatever the stage.
    return 0;
}

bool ending(uint8_t /*stage*/)
{
    return false;
}

uint8_t endings(const DodivuvState&)
{
    return 0;
}

std::vector<glm::ivec3> ruinCells(int /*ending*/)
{
    return {};
}

void draw(HudRenderer&, const Texture&, const DodivuvState&, const glm::vec3&, int, bool, float) {}

} // namespace tevak2::Dodivuv
