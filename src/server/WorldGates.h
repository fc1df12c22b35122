#pragma once

// The gate blocks that move the player between dimensions when stood on, and the
// Latte gate the Zodazed gets built near its origin.

#include "block/BlockId.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

class Dimension;
struct LevelData;
class World;
struct WorldSession;

// One gate travel to try, and what it changes in the level data once it happened.
struct GateTravel {
    DimId target = DimId::Overworld;
    glm::vec3 arrival{0.0f};
    bool clearInfernoReturn = false;
    bool clearZodazedReturn = false;
    bool storeZodazedReturn = false; // entering the Zodazed: where from
    bool storeLatteReturn = false;   // entering the Latte islands: where from
    bool clearLatteReturn = false;
    glm::vec3 returnPoint{0.0f};     // the stored point for either store
    std::vector<std::string> arrivalLines;
};

// The travel a gate block at the feet asks for; nullopt for any other block.
// latteGate: the Zodazed's Latte gate when it can be located (from the world
// generator); zodazedGate: the gate of the Zodazed generator that the way back
// from the Latte islands uses.
std::optional<GateTravel> gateTravelFor(BlockId atFeet, DimId current, const glm::vec3& pos, const LevelData& level,
                                        const std::optional<glm::ivec3>& latteGate,
                                        const std::optional<glm::ivec3>& zodazedGate);
// The lines a walk into that gate block from the position says on arrival, as
// the world's generators place the gates (none for a gate that says none).
std::vector<std::string> gateArrivalLines(const WorldSession& w, BlockId gate, DimId current, const glm::vec3& pos);
// The travel a walk into that gate block asks for when no way back is stored,
// for a guest, whose ways back its host keeps apart from the world's.
std::optional<GateTravel> gateTravelWithoutWaysBack(const WorldSession& w, BlockId gate, DimId current,
                                                    const glm::vec3& pos);
// After the travel happened: the stored returns it sets or clears.
void applyGateTravel(LevelData& level, DimId from, const GateTravel& t);

// The direction of a point seen from the origin, to the nearest 45 degrees (+x east, +z south).
const char* compassDirection(int x, int z);

// Builds the Latte gate at gate (frame, opening and the clearing in front) unless
// it stands there already. Every written cell goes to record. True when built.
bool buildLatteGate(World& world, const glm::ivec3& gate,
                    const std::function<void(const glm::ivec3&, BlockId)>& record);

// In the Zodazed the Latte gate is built once its chunk has been generated; a
// joined game leaves it to its host.
void buildZodazedGate(WorldSession& w, Dimension& d, bool joined);

// The player's dimension is remembered from frame to frame; true on the frame
// it changed.
bool noteDimensionChange(WorldSession& w);

// Moves the player to a dimension at a point; false when refused.
using GateTravelHook = std::function<bool(DimId, const glm::vec3&)>;

// The gates of the player's dimension: the Zodazed's gate is built, and standing
// on a gate block travels once the grace time has run out, which starts it over.
// travel: the client's travel, else the world's own. A joined game says no
// arrival lines of its own: its host tells them once it carried the trip out.
void stepWorldGates(WorldSession& w, Dimension& d, float& graceTimer, bool joined, const GateTravelHook& travel);

} // namespace tevak2
