#pragma once

// Where each landmark of a grid cell stands: one per cell at most, recomputed
// from the world seed by every caller (stamping, loot and the nearest queries).

#include <glm/vec3.hpp>

namespace tevak2 {

class WorldGen;

enum class ScatlingSiteKind : int {
    Settlement = 0,
    SepticVault = 1,
    PumpStation = 2,
    GarbageCompactor = 3,
    DungwormBurrow = 4,
};

namespace Structures {

// Cell sizes of the landmark grids.
constexpr int kDungeonCell = 28;
constexpr int kFirehouseCell = 256;
constexpr int kJadeCastleCell = 560;
constexpr int kZodazedFortressCell = 384;
constexpr int kJadeCityCell = 384;
constexpr int kCornPalaceCell = 384;
constexpr int kStrongholdCell = 1536;

bool dungeonInfo(const WorldGen& gen, int cellX, int cellZ, glm::ivec3& at);
bool firehouseInfo(const WorldGen& gen, int cellX, int cellZ, int& x, int& z);
// Every Inferno cell has one castle; its anchor at y 48.
glm::ivec3 jadeCastleInfo(const WorldGen& gen, int cellX, int cellZ);
bool zodazedFortressInfo(const WorldGen& gen, int cellX, int cellZ, glm::ivec3& at);
bool jadeCityInfo(const WorldGen& gen, int cellX, int cellZ, glm::ivec3& at);
bool cornPalaceInfo(const WorldGen& gen, int cellX, int cellZ, int& x, int& z, int& y, int& turn);
// The portal room of the cell's stronghold (48 east of its centre), one above the floor.
bool strongholdInfo(const WorldGen& gen, int cellX, int cellZ, glm::ivec3& at);
int scatlingSiteCell(ScatlingSiteKind kind);
bool nearestScatlingSite(const WorldGen& gen, ScatlingSiteKind kind, int x, int z, glm::ivec3& out);
bool scatlingSiteInfo(const WorldGen& gen, ScatlingSiteKind kind, int cellX, int cellZ, glm::ivec3& at);

} // namespace Structures
} // namespace tevak2
