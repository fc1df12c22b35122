/*
 * Turns a gate block at the player's feet into a trip between dimensions, and builds the Latte
 * gate inside the Zodazed. stepWorldGates drives it: it locates gates through the generators, has
 * gateTravelFor describe the trip as a GateTravel, tries the travel, and lets applyGateTravel
 * change the stored ways back only when the trip succeeded. Those ways back live in LevelData,
 * which is what links a trip out with the later trip home. The arrival queries run the same
 * decision without moving anyone or changing the level.
 */
#include "server/WorldGates.h"

#include "server/DimensionTable.h"
#include "server/PlantGrowth.h"
#include "server/PlayerTravel.h"
#include "server/WorldSession.h"

#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <cmath>

namespace tevak2 {

namespace {

GateTravel to(DimId target, const glm::vec3& arrival)
{
    GateTravel t;
    t.target = target;
    t.arrival = arrival;
    return t;
}

// Works as a toggle: from another dimension it leads in and asks for the spot left to be stored,
// and from inside it leads back there and asks for that record to be cleared. With nothing stored,
// the way out is a fixed Overworld point.
GateTravel zodazedGateTravel(DimId current, const glm::vec3& pos, const LevelData& level,
                       const std::optional<glm::ivec3>& latteGate)
{
    if (current != DimId::Zodazed) {
        GateTravel t = to(DimId::Zodazed, glm::vec3(0.5f, 96.0f, 0.5f));
        t.storeZodazedReturn = true;
        t.returnPoint = pos;
        t.arrivalLines.push_back("[THE ZODAZED] Tall blue trees, no sun, and something glowing in the canopy.");
        if (latteGate)
            t.arrivalLines.push_back(std::string("[THE ZODAZED] Warm milk on the air, from the ") +
                                     compassDirection(latteGate->x, latteGate->z) +
                                     ". A ribbon of light climbs the trees there.");
        return t;
    }
    GateTravel t = level.zodazedReturnValid
                       ? to(static_cast<DimId>(level.zodazedReturnDim % kDimCount),
                            glm::vec3(level.zodazedReturnX, level.zodazedReturnY, level.zodazedReturnZ))
                       : to(DimId::Overworld, glm::vec3(0.5f, 90.0f, 0.5f));
    t.clearZodazedReturn = true;
    return t;
}

// The way out has three choices in order: the stored way back, the clearing before the Zodazed's
// own Latte gate, and a fixed Zodazed point. Only the first clears a record, as the others use
// none.
GateTravel latteGateTravel(DimId current, const glm::vec3& pos, const LevelData& level,
                           const std::optional<glm::ivec3>& zodazedGate)
{
    if (current != DimId::Latte) {
        GateTravel t = to(DimId::Latte, glm::vec3(0.5f, 106.0f, 0.5f));
        t.storeLatteReturn = true;
        // Coming from the Zodazed, the point kept is four blocks above the player, so leaving at y
        // 70 later returns to y 74.
        t.returnPoint = pos + glm::vec3(0.0f, current == DimId::Zodazed ? 4.0f : 0.0f, 0.0f);
        t.arrivalLines = {"[LIMINAL LATTE] The air smells like steamed milk. The rooms out here have no one in them.",
                          "[LIMINAL LATTE] Something big is rattling a cage on Torfeen, the purple island to the east."};
        return t;
    }
    if (level.latteReturnValid) {
        GateTravel t = to(static_cast<DimId>(level.latteReturnDim % kDimCount), level.latteReturnPoint);
        t.clearLatteReturn = true;
        return t;
    }
    // Aims at the last row buildLatteGate clears in front of the portal, just above its floor: a
    // gate at (10, 64, 20) gives (10.5, 65.01, 24.5). The portal cells are at z 20, so the player
    // does not arrive standing in them.
    if (zodazedGate)
        return to(DimId::Zodazed, glm::vec3(zodazedGate->x + 0.5f, zodazedGate->y + 1.01f, zodazedGate->z + 4.5f));
    return to(DimId::Zodazed, glm::vec3(0.5f, 96.0f, 0.5f));
}

} // namespace

std::optional<GateTravel> gateTravelFor(BlockId atFeet, DimId current, const glm::vec3& pos, const LevelData& level,
                                        const std::optional<glm::ivec3>& latteGate,
                                        const std::optional<glm::ivec3>& zodazedGate)
{
    switch (atFeet) {
    case BlockId::SecondPortal:
        return current == DimId::Second ? to(DimId::Overworld, glm::vec3(pos.x, 90.0f, pos.z))
                                        : to(DimId::Second, glm::vec3(8.5f, 70.0f, 8.5f));
    case BlockId::InfernoPortal: {
        // Horizontal distances are eight to one: Overworld x 800 leads to Inferno x 100, and 100
        // leads back to 800 when no return point is stored. A stored point takes precedence over
        // the scaling.
        if (current == DimId::Overworld)
            return to(DimId::Inferno, glm::vec3(pos.x * 0.125f, 80.0f, pos.z * 0.125f));
        if (level.infernoReturnValid) {
            GateTravel t = to(DimId::Overworld, glm::vec3(static_cast<float>(level.infernoReturnX),
                                                          static_cast<float>(level.infernoReturnY),
                                                          static_cast<float>(level.infernoReturnZ)));
            t.clearInfernoReturn = true;
            return t;
        }
        return to(DimId::Overworld, glm::vec3(pos.x * 8.0f, 90.0f, pos.z * 8.0f));
    }
    case BlockId::ZodazedPortal: return zodazedGateTravel(current, pos, level, latteGate);
    case BlockId::CirrusPortal: return latteGateTravel(current, pos, level, zodazedGate);
    default: return std::nullopt;
    }
}

// Clears run before stores, so a record with both flags set would end up stored. The from argument
// has to be the dimension the player left, because it becomes the way back.
void applyGateTravel(LevelData& level, DimId from, const GateTravel& t)
{
    if (t.clearInfernoReturn)
        level.infernoReturnValid = false;
    if (t.clearZodazedReturn)
        level.zodazedReturnValid = false;
    if (t.clearLatteReturn)
        level.latteReturnValid = false;
    if (t.storeZodazedReturn) {
        level.zodazedReturnValid = true;
        level.zodazedReturnDim = static_cast<int32_t>(from);
        level.zodazedReturnX = t.returnPoint.x;
        level.zodazedReturnY = t.returnPoint.y;
        level.zodazedReturnZ = t.returnPoint.z;
    }
    if (t.storeLatteReturn) {
        level.latteReturnValid = true;
        level.latteReturnDim = static_cast<uint8_t>(from);
        level.latteReturnPoint = t.returnPoint;
    }
}

// Divides the angle into eighths of a turn, rounds, and wraps negative steps into the table. The
// point (0, -10) lies at -90 degrees, which is step -2 and so entry 6, NORTH; the origin itself
// has angle 0 and reads EAST.
const char* compassDirection(int x, int z)
{
    static const char* const kNames[8] = {"EAST", "SOUTHEAST", "SOUTH", "SOUTHWEST",
                                          "WEST", "NORTHWEST", "NORTH", "NORTHEAST"};
    const double turns = std::atan2(static_cast<double>(z), static_cast<double>(x)) / (M_PI / 4.0);
    const int step = static_cast<int>(std::lround(turns));
    return kNames[((step % 8) + 8) % 8];
}

bool buildLatteGate(World& world, const glm::ivec3& gate,
                    const std::function<void(const glm::ivec3&, BlockId)>& record)
{
    // This cell lies inside the opening, so a portal block there marks a standing gate, and
    // nothing is rewritten or recorded.
    if (world.getBlock(gate.x - 1, gate.y + 2, gate.z) == BlockId::CirrusPortal)
        return false;
    const auto put = [&](int x, int y, int z, BlockId b) {
        world.setBlockWithState(x, y, z, b, 0);
        if (record)
            record(glm::ivec3(x, y, z), b);
    };
    // For a gate at (10, 64, 20) the side columns are x 7 and 12 for y 65 to 71, and the portal
    // fills x 8 to 11, y 66 to 70, all at z 20.
    for (int y = gate.y + 1; y <= gate.y + 7; ++y) {
        put(gate.x - 3, y, gate.z, BlockId::EspressoStone);
        put(gate.x + 2, y, gate.z, BlockId::EspressoStone);
    }
    for (int x = gate.x - 2; x <= gate.x + 1; ++x) {
        put(x, gate.y + 1, gate.z, BlockId::EspressoStone);
        put(x, gate.y + 7, gate.z, BlockId::EspressoStone);
        for (int y = gate.y + 2; y <= gate.y + 6; ++y)
            put(x, y, gate.z, BlockId::CirrusPortal);
    }
    // Cells that are air already are skipped, so the clearing records only real changes.
    for (int x = gate.x - 3; x <= gate.x + 2; ++x)
        for (int z = gate.z + 1; z <= gate.z + 4; ++z)
            for (int y = gate.y + 1; y <= gate.y + 3; ++y)
                if (world.getBlock(x, y, z) != BlockId::Air)
                    put(x, y, z, BlockId::Air);
    return true;
}

namespace {

// Floors before the cast, since a cast alone rounds towards zero and would put x -0.5 in cell 0
// instead of -1.
BlockId feetBlock(const Dimension& d, const glm::vec3& at)
{
    return d.world.getBlock(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)),
                            static_cast<int>(std::floor(at.z)));
}

std::optional<glm::ivec3> latteGateOf(const WorldGen& gen)
{
    glm::ivec3 g(0);
    if (!gen.zodazedLatteGateNear(0, 0, g.x, g.z, g.y))
        return std::nullopt;
    return g;
}

// The travel a gate block at pos asks for, its gates located from the world
// seed's generators; `level` holds the ways back it uses.
std::optional<GateTravel> gateTravelOf(const WorldSession& w, BlockId gate, DimId current, const glm::vec3& pos,
                                       const LevelData& level)
{
    // Each gate is located only for the trip that reads it, because finding one can mean making a
    // whole generator.
    std::optional<glm::ivec3> latteGate;
    std::optional<glm::ivec3> zodazedGate;
    // The Zodazed's generator is the world seed's, made already or not: a
    // first trip names the gate too.
    const uint32_t zodazedSeed = dimSeed(w.seed, DimId::Zodazed);
    if (gate == BlockId::ZodazedPortal && current != DimId::Zodazed) {
        if (const Dimension* z = w.dimensions[static_cast<size_t>(DimId::Zodazed)].get())
            latteGate = latteGateOf(z->generator());
        else
            latteGate = latteGateOf(WorldGen(zodazedSeed, GenMode::Zodazed));
    }
    if (gate == BlockId::CirrusPortal && current == DimId::Latte && !level.latteReturnValid) {
        const WorldGen zodazed(zodazedSeed, GenMode::Zodazed);
        zodazedGate = latteGateOf(zodazed);
    }
    return gateTravelFor(gate, current, pos, level, latteGate, zodazedGate);
}

} // namespace

std::optional<GateTravel> gateTravelWithoutWaysBack(const WorldSession& w, BlockId gate, DimId current,
                                                    const glm::vec3& pos)
{
    // Made once and shared between calls; passing it instead of w.level keeps the world's own ways
    // back out of the answer.
    static const LevelData none;
    return gateTravelOf(w, gate, current, pos, none);
}

std::vector<std::string> gateArrivalLines(const WorldSession& w, BlockId gate, DimId current, const glm::vec3& pos)
{
    const std::optional<GateTravel> t = gateTravelOf(w, gate, current, pos, w.level);
    return t ? t->arrivalLines : std::vector<std::string>{};
}

// Runs on every gate step and gives up quietly until the gate's chunk is generated. After that
// latteGateFound ends the attempts, even when the gate turned out to be standing already.
void buildZodazedGate(WorldSession& w, Dimension& d, bool joined)
{
    if (d.id != DimId::Zodazed || joined || w.level.latteGateFound)
        return;
    const std::optional<glm::ivec3> gate = latteGateOf(d.generator());
    if (!gate)
        return;
    // The shift divides by 16 rounding down, so x -5 falls in chunk -1, where a plain division
    // would give 0.
    const std::shared_ptr<Chunk> chunk = d.world.getChunk({gate->x >> 4, gate->z >> 4});
    if (!chunk || chunk->state() < Chunk::State::Generated)
        return;
    buildLatteGate(d.world, *gate, [&w, &d](const glm::ivec3& cell, BlockId block) {
        w.edits.recordBlockEdit(d.id, cell, block, 0, 0);
        relightAround(d, cell);
    });
    w.level.latteGateFound = true;
}

// Asking uses up the change: a second call in the same frame returns false.
bool noteDimensionChange(WorldSession& w)
{
    const bool changed = w.activeDim != w.previousDim;
    w.previousDim = w.activeDim;
    return changed;
}

void stepWorldGates(WorldSession& w, Dimension& d, float& graceTimer, bool joined, const GateTravelHook& travel)
{
    buildZodazedGate(w, d, joined);
    if (graceTimer > 0.0f)
        return;
    const BlockId feet = feetBlock(d, w.player.pos);
    if (feet != BlockId::SecondPortal && feet != BlockId::InfernoPortal && feet != BlockId::ZodazedPortal &&
        feet != BlockId::CirrusPortal)
        return;
    const std::optional<GateTravel> t = gateTravelOf(w, feet, d.id, w.player.pos, w.level);
    if (!t)
        return;
    // Set before the attempt, so a refused trip also waits three seconds instead of being tried
    // again on every step. Counting down is left to the caller.
    graceTimer = 3.0f;
    // Copied before the travel, since applyGateTravel needs the dimension being left.
    const DimId from = d.id;
    bool moved = false;
    if (travel) {
        moved = travel(t->target, t->arrival);
    } else {
        DimensionTable table = dimensionTable(w);
        moved = travelToDimension(w, table, t->target, t->arrival, false, 0, false, joined);
    }
    if (!moved)
        return; // refused: the player stays
    applyGateTravel(w.level, from, *t);
    if (joined)
        return;
    for (const std::string& line : t->arrivalLines)
        w.events.say(line);
}

} // namespace tevak2
