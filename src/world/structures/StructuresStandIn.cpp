// The no-op bodies of the structure queries until those structures are placed.

#include "world/structures/Structures.h"

namespace tevak2 {

bool Structures::villageNear(const WorldGen& gen, int x, int z, int radius, glm::ivec3& centre)
{
    return false;
}

bool Structures::nearestSepticVault(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::zodazedFortressAt(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::nearestFirehouse(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::nearestStronghold(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::nearestScatlingSettlement(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::nearestDungwormBurrow(const WorldGen& gen, int x, int z, glm::ivec3& cell) { return false; }

bool Structures::boymoderVillageNear(const WorldGen& gen, int x, int z, int radius, glm::ivec3& cell) { return false; }

bool Structures::evcoDealershipSite(const WorldGen& gen, glm::ivec3& site) { return false; }

} // namespace tevak2
