// The no-op bodies of the structure queries until those structures are placed.

#include "world/structures/Structures.h"

namespace tevak2 {

// Leaves centre as the caller passed it, so the result must be tested before centre is read; a
// vector that was uninitialised stays so.
bool Structures::villageNear(const WorldGen& gen, int x, int z, int radius, glm::ivec3& centre)
{
    return false;
}

bool Structures::nearestSepticVault(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

// The declared contract lets cell be written even when the result is false. This body does not
// write it, so a caller that reads cell after a false result sees its own starting value.
bool Structures::zodazedFortressAt(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::nearestFirehouse(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::nearestStronghold(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::nearestScatlingSettlement(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::nearestDungwormBurrow(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::nearestJadeCastle(const WorldGen& gen, int x, int z, glm::ivec3& pos) { return false; }

bool Structures::nearestZodazedFortress(const WorldGen& gen, int x, int z, glm::ivec3& pos) { return false; }

bool Structures::boymoderVillageNear(const WorldGen& gen, int x, int z, int radius, glm::ivec3& cell) { return false; }

bool Structures::evcoDealershipSite(const WorldGen& gen, glm::ivec3& site) { return false; }

uint8_t Structures::lootKindAt(const WorldGen& gen, const glm::ivec3& cell)
{
    // 0 is the value for a cell that holds no loot.
    return 0;
}

} // namespace tevak2
