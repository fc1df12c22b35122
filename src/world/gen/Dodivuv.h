#pragma once

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class Chunk;

// The story's stages; a value of 32 or more is invalid.
enum class DodivuvStage : uint8_t {
    Welcome = 0,
    MarketStall = 1,
    SmallPrint = 2,
    OutsideGate = 3,
    ChooseRoute = 4,
    Receipts = 5,
    KilnWitness = 6,
    GranaryWitness = 7,
    BellBroadcast = 8,
    FreeEnding = 9,
    BreakLocks = 10,
    SilenceBell = 11,
    PalaceFall = 12,
    SiegeEnding = 13,
    MayorsOffer = 14,
    BurnKiln = 15,
    BurnReed = 16,
    BurnRefuge = 17,
    CrownEnding = 18,
    Supper = 19,
    Parcel = 20,
    BackRoom = 21,
    Hearing = 22,
    RefugeWork = 23,
    RefugeSupper = 24,
    KilnOrder = 25,
    GrainTally = 26,
    Evacuation = 27,
    LastChance = 28,
    Rescue = 29,
    Testimony = 30,
    MercyEnding = 31,
};

// The story town's saved state.
struct DodivuvState {
    bool enabled = false;
    DodivuvStage stage = DodivuvStage::Welcome; // below 32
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
    return static_cast<int>(s.stage) < 32 && s.ruins < 16;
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
// Writes the town into a freshly generated overworld chunk; a pure function of
// the chunk's position.
void stamp(Chunk& chunk);

// One town building: walls at x +- halfWidth and z +- halfDepth, door on +z,
// top wall row at y 82 + height. settlement 0 palace quarter, 1 Kilnside,
// 2 Reedbank, 3 Outer Brimstone, 4 the town; kind 0 palace, 1 records hall,
// 2 bell tower, 3 market stall, 4 house, 5 refuge hall, 6 kiln, 7 granary,
// 8 shed, 9 gate tower.
struct Building {
    int32_t x, z;
    int32_t halfWidth, halfDepth;
    int32_t height;
    int32_t settlement;
    int32_t kind;
};

constexpr int kBuildingCount = 20;
// The 20 buildings in stamping and ruin order.
const Building& building(int index);

// The objective columns of the 32 stages, in stage order.
constexpr int kStageCount = 32;
struct TargetColumn {
    float x, z;
};
TargetColumn targetColumn(int stage);

// Town puts at heights 83 to 85 are dropped within 2 of an objective column
// or 3 of the arrival point on both axes, so every objective stays walkable.
bool objectiveClearance(int x, int y, int z);

// Receives the cells a building emits, in world coordinates.
class CellSink {
public:
    virtual void put(int x, int y, int z, BlockId block) = 0;

protected:
    ~CellSink() = default;
};

// Emits every block of one building through the sink, in a fixed order; reads
// nothing, so the stamper and the ruin collector see the same cells.
void buildingCells(const Building& b, CellSink& sink);

} // namespace Dodivuv
} // namespace tevak2
