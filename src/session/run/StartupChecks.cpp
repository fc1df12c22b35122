/*
 * Stages the test scenes that command-line options ask for: blocks go straight into the active
 * dimension, and the player and camera are posed to look at them. runStartupChecks takes the
 * options in a fixed order, and that order counts, since a later stage can build on what an
 * earlier one left in the Session. In the scenes that write blocks, the camera is aimed after the
 * building is done. A landmark site or biome border that can't be found ends the checks with
 * status 1.
 */
#include "session/run/StartupChecks.h"

#include "block/ItemIds.h"
#include "collision/PortalOpening.h"
#include "dimension/Dimension.h"
#include "game/portalguns/PortalPlacement.h"
#include "render/BiomeTints.h"
#include "session/Session.h"
#include "dimension/ProgressionLandmarks.h"
#include "session/sim/WorldStep.h"
#include "session/story/SixfoldGate.h"
#include "session/travel/DimensionTravel.h"
#include "session/travel/PortalSurface.h"
#include "session/world/LandingWarmup.h"
#include "session/world/Streaming.h"
#include "util/Log.h"
#include "world/ChunkManager.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/WorldGen.h"
#include "world/themed/GatewayFrames.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tevak2 {
namespace {

constexpr BlockId kCheckStone = BlockId::Stone;

void checkPoseLook(Session& s, const glm::vec3& p, const glm::vec3& f)
{
    s.player.pos = p;
    s.player.syncCamera();
    warmUpChunksAt(s, p);
    s.player.camera.lookAt(f);
}

void giveHotbar(Session& s, int slot, uint16_t item)
{
    s.inventory.slot(slot) = ItemStack(static_cast<ItemId>(item), 1);
    s.inventory.selected = slot;
}

// Block writes that remember their chunks, for one remesh and relight after.
struct CheckEdits {
    Dimension& d;
    std::set<std::pair<int, int>> chunks;

    void set(int x, int y, int z, BlockId b, uint8_t state = 0)
    {
        d.world.setBlockWithState(x, y, z, b, state);
        // The shift rounds down for negative coordinates too: x = -1 belongs to chunk -1, where a
        // division by 16 would give 0.
        chunks.insert({x >> 4, z >> 4});
    }
    // Call it after the last set(), which only writes blocks and asks for no relight or remesh
    // itself.
    void finish(int relightBudget)
    {
        for (const auto& [cx, cz] : chunks) {
            d.world.queueRelight(ChunkPos{cx, cz});
            d.cm->markRemesh(ChunkPos{cx, cz});
        }
        d.world.processRelights(relightBudget);
    }
};

// ---- Portal gun chamber ----

struct ChamberPlan {
    glm::ivec3 blueCell, orangeCell;
    glm::ivec3 blueFace, orangeFace;
};

PortalOpening& stagedOpening(Session& s, int colour)
{
    return s.portalGun.pairs[0].p[colour];
}

// Builds the opening in a local and copies it into the session only when placePortal accepts it. A
// refused one is logged and leaves the cleared opening in place, so callers test its open flag
// before they use it.
void placeCheckOpening(Session& s, int colour, const glm::ivec3& cell, const glm::ivec3& face, bool straddle)
{
    Dimension& d = *activeDimension(s);
    const glm::ivec3 aimCell = straddle ? cell - glm::ivec3(0, 1, 0) : cell;
    const glm::vec3 n(face);
    // The middle of the aimed face, raised by 0.6: cell (10, 64, 5) with face (0, 0, 1) gives
    // (10.5, 65.1, 6.0).
    const glm::vec3 point = glm::vec3(aimCell) + glm::vec3(0.5f) + 0.5f * n + glm::vec3(0.0f, 0.6f, 0.0f);
    PortalSurfaceContext context{&d.world, s.play.portalAnywhere, d.id == DimId::Crucible};
    PortalOpening made;
    const PortalPlacement r = placePortal(made, static_cast<int>(d.id), aimCell, face, point, -n,
                                          portalSurfaceOf(context));
    if (r != PortalPlacement::Placed) {
        logWarn("--portalgun: %s opening would not take", colour == 0 ? "blue" : "orange");
        return;
    }
    made.openT = 1.0f;
    stagedOpening(s, colour) = made;
}

// Returns the chamber's column and ground height.
glm::ivec3 stagePortalChamber(Session& s)
{
    const Args& a = s.args;
    Dimension& d = *activeDimension(s);
    giveHotbar(s, 0, 926);
    s.player.flying = false;
    warmUpChunksAt(s, s.player.pos);
    const int x = static_cast<int>(std::floor(s.player.pos.x)), z = static_cast<int>(std::floor(s.player.pos.z));
    const int g = fluidStressOrigin(d.world, {x, 0, z}).y;
    const bool current = a.portalCurrentScene || a.portalWater || a.portalCurrent >= 0;
    // A portalCurrent below 0 means unset, so 0 already selects the tall chamber of 36. Other
    // water scenes get 12, the dry chamber 5.
    const int h = a.portalCurrent >= 0 ? 36 : current ? 12 : 5;
    CheckEdits e{d, {}};
    // A 15 by 15 room with its floor at g - 1 and no ceiling written. Water scenes also get a wall
    // along dx = 0, which leaves two halves, each 6 blocks wide inside.
    for (int dz = -7; dz <= 7; ++dz)
        for (int dx = -7; dx <= 7; ++dx) {
            const bool ring = std::abs(dx) == 7 || std::abs(dz) == 7;
            e.set(x + dx, g - 1, z + dz, kCheckStone);
            for (int y = g; y <= g + h; ++y)
                e.set(x + dx, y, z + dz, ring || (current && dx == 0) ? kCheckStone : BlockId::Air);
        }
    e.finish(128);
    s.portalGun.pairs[0].clear();
    s.portalGun.dim = static_cast<int32_t>(d.id);
    const glm::ivec3 wall(0, 0, 1), up(0, 1, 0);
    if (a.portalPeek) {
        placeCheckOpening(s, 0, {x - 2, g, z - 7}, wall, a.portalStraddle);
        placeCheckOpening(s, 1, {x - 1, g, z - 7}, wall, a.portalStraddle);
    } else {
        // Blue goes in the wall and orange in the floor. In a water scene blue moves to x + 3, on
        // the dry side of the dividing wall, while orange stays at x - 3 under the water, so the
        // pair joins the two halves.
        placeCheckOpening(s, 0, {current ? x + 3 : x - 2, g, z - 7}, wall, a.portalStraddle);
        placeCheckOpening(s, 1, {x - 3, g - 1, z + 3}, up, a.portalStraddle);
    }
    s.player.pos = a.portalPeek ? glm::vec3(x - 0.5f, g, z - 5.0f) : glm::vec3(x + 3.5f, g, z + 3.5f);
    if (current) {
        // Floods the negative half, 6 * 13 * 10 = 780 cells. The top layer at g + 9 stays below
        // the dividing wall, which reaches g + 12 or g + 36.
        for (int dz = -6; dz <= 6; ++dz)
            for (int dx = -6; dx <= -1; ++dx)
                for (int y = g; y <= g + 9; ++y) {
                    d.world.setBlockWithState(x + dx, y, z + dz, BlockId::Water, 0);
                    d.fluid->scheduleAround({x + dx, y, z + dz}, s.frame.now);
                }
        s.player.mode = GameMode::Creative;
        s.player.flying = true;
        s.player.pos = {x + 4.5f, g + 9.0f, z + 5.5f};
    }
    const PortalOpening& blue = stagedOpening(s, 0);
    if (a.portalCurrent >= 0 && blue.open) {
        // Stepping by +1 in z leads out of the wall because blue faces +z in both layouts.
        const glm::ivec3 c(glm::floor(blue.center.x), glm::floor(blue.center.y), glm::floor(blue.center.z + 1.0f));
        d.world.setBlockWithState(c.x, c.y, c.z, static_cast<BlockId>(358), static_cast<uint8_t>(a.portalCurrent));
        d.fluid->scheduleAround(c, s.frame.now);
        giveHotbar(s, 1, 358);
    }
    if (a.portalPeek && !a.portalOrientation && !a.portalStraddle && blue.open) {
        const glm::vec3 eye = blue.center + 0.45f * blue.normal;
        // The position is that of the feet, so the eye height is taken off to bring the eye to the
        // chosen point. With eyes 1.6 above the feet, an eye at height 65 needs a position at
        // 63.4.
        s.player.pos = eye - glm::vec3(0.0f, s.player.eyePos().y - s.player.pos.y, 0.0f);
    }
    s.player.syncCamera();
    if (blue.open)
        s.player.camera.lookAt(blue.center + glm::vec3(0.0f, a.portalCurrent == 1 ? 8.0f : 0.0f, 0.0f));
    warmUpChunksAt(s, s.player.pos);
    return {x, g, z};
}

// ---- Liquid gun, fluid stress, biome blend, Zodazed gate ----

void stageLiquidGun(Session& s, bool portalGun)
{
    // After a portal chamber this replaces item 926 in slot 0, and the flight that a water scene
    // switched on goes off again below.
    giveHotbar(s, 0, 953);
    s.player.mode = GameMode::Creative;
    s.player.flying = false;
    const PortalOpening& blue = stagedOpening(s, 0);
    if (portalGun && blue.open)
        s.player.camera.lookAt(blue.center + glm::vec3(0.0f, 2.2f, 0.0f));
    else
        s.player.camera.pitch = -14.0f;
    warmUpChunksAt(s, s.player.pos);
}

void stageFluidStress(Session& s)
{
    warmUpChunksAt(s, s.player.pos);
    Dimension& d = *activeDimension(s);
    const int x = static_cast<int>(std::floor(s.player.pos.x)), z = static_cast<int>(std::floor(s.player.pos.z));
    const int g = fluidStressOrigin(d.world, {x, 0, z}).y;
    std::vector<World::BlockChange> cells;
    cells.reserve(52 * 77 * 32);
    for (int dz = -26; dz <= 50; ++dz)
        for (int dx = -26; dx <= 25; ++dx) {
            const bool inner = dx >= -24 && dx <= 23;
            for (int y = g - 2; y <= g + 29; ++y) {
                BlockId b = BlockId::Air;
                // A cut along z inside the rim: an empty basin with its floor at g - 1, a dam at
                // dz = 0 up to g + 28, then a stone bed up to g + 19 carrying water from g + 20 to
                // g + 27. That makes 48 * 48 * 8 = 18432 water cells, held one block below the
                // dam's top and level with the rim's.
                if (inner && dz >= 1 && dz <= 48)
                    b = y <= g + 19 ? kCheckStone : y <= g + 27 ? BlockId::Water : BlockId::Air;
                else if (inner && dz == 0)
                    b = y <= g + 28 ? kCheckStone : BlockId::Air;
                else if (inner && dz >= -24 && dz <= -1)
                    b = y <= g - 1 ? kCheckStone : BlockId::Air;
                else
                    b = y <= g + 27 ? kCheckStone : BlockId::Air;
                cells.push_back({x + dx, y, z + dz, b, 0});
            }
        }
    d.world.setBlocks(cells, false);
    for (const ChunkPos& c : d.world.loadedKeys())
        d.world.queueRelight(c);
    d.world.processRelights(4096);
    s.player.mode = GameMode::Creative;
    s.player.flying = true;
    checkPoseLook(s, {x + 0.5f, g + 34.0f, z - 30.5f}, {x + 0.5f, g + 16.0f, z + 8.0f});
    logInfo("--fluidstress: basin at (%d,%d,%d), dam breaks at frame 30", x, g + 20, z);
}

bool blendBiome(int b)
{
    return b == 2 || b == 3 || b == 9;
}

// Takes the first fitting border on a grid with 16-block steps, row by row from (-2048, -2048),
// comparing each point only with its neighbour at x + 16. The search asks the generator and not
// the world, so it needs no loaded chunks.
bool checkBiomeBlend(Session& s)
{
    const WorldGen& gen = activeDimension(s)->generator();
    for (int z = -2048; z <= 2048; z += 16)
        for (int x = -2048; x <= 2048; x += 16) {
            const int a = static_cast<int>(gen.biomeAt(x, z)), b = static_cast<int>(gen.biomeAt(x + 16, z));
            if (!blendBiome(a) || !blendBiome(b))
                continue;
            const int ha = gen.terrainHeightAt(x, z), hb = gen.terrainHeightAt(x + 16, z);
            if (!biomeBlendPairPasses(a, b, ha, hb))
                continue;
            checkPoseLook(s, {x + 26.0f, std::max(ha, hb) + 18.0f, z + 26.0f}, {x + 8.0f, ha + 1.0f, z * 1.0f});
            logInfo("biome blend QA: biomes %d/%d boundary %d,%d, shared world-coordinate colour samples", a, b, x, z);
            return true;
        }
    logError("biome blend QA: no suitable border found");
    return false;
}

void stageZodazedGate(Session& s)
{
    warmUpChunksAt(s, s.player.pos);
    Dimension& d = *activeDimension(s);
    const int p = static_cast<int>(std::floor(s.player.pos.x)), z = static_cast<int>(std::floor(s.player.pos.z));
    // The ground is measured at the opening's first column, as the frame stands beside the player
    // and not around them.
    const int g = fluidStressOrigin(d.world, {p + 6, 0, z}).y;
    CheckEdits e{d, {}};
    const BlockId lapis = static_cast<BlockId>(87);
    for (int y = g - 1; y <= g + 5; ++y) {
        e.set(p + 5, y, z, lapis);
        e.set(p + 10, y, z, lapis);
        for (int x = p + 6; x <= p + 9; ++x)
            e.set(x, y, z, y == g - 1 || y == g + 5 ? lapis : BlockId::Air);
    }
    // The frame must already stand, since the interior is looked up in the world from a cell
    // inside it. set() writes at once; only light and meshes wait for finish(). The opening is 4
    // wide and 5 high, so 20 cells.
    const std::vector<glm::ivec3> interior = zodazedPortalInterior(d.world, {p + 7, g + 1, z});
    for (const glm::ivec3& c : interior)
        e.set(c.x, c.y, c.z, static_cast<BlockId>(337));
    for (int y = g; y <= g + 2; ++y)
        e.set(p + 12, y, z, static_cast<BlockId>(341));
    e.set(p + 12, g + 1, z - 1, static_cast<BlockId>(345));
    e.set(p + 12, g + 3, z, static_cast<BlockId>(343));
    e.set(p + 13, g, z, static_cast<BlockId>(338));
    e.set(p + 14, g, z, static_cast<BlockId>(342));
    e.finish(128);
    logInfo("--struct zodazed_gate: frame at (%d,%d,%d), %zu portal cells lit", p + 6, g, z, interior.size());
    s.player.flying = false;
    s.worldPassContext.camera.thirdPerson = false;
    checkPoseLook(s, {p + 8.0f, static_cast<float>(g), z + 9.5f}, {p + 8.0f, g + 2.0f, static_cast<float>(z)});
}

bool isProgressionCapture(const std::string& name)
{
    return name == "ark_gate" || name == "ark_gate_partial" || name == "ark_gate_open" || name == "inferno_forge" ||
           name == "progression_compass" || name == "progression_playtest";
}

// A capture of the Sixfold Gate or the forge ruins, built on a landmark site
// near the player. False when no site was found (its error line printed).
bool stageProgressionCapture(Session& s)
{
    const std::string& name = s.args.structure;
    const bool forge = name == "inferno_forge";
    // Travel comes first because the dimension and the search column below are read from where the
    // player is then.
    if (forge && s.frame.activeDim != DimId::Inferno)
        travelToDimension(s, DimId::Inferno, {0.5f, 80.0f, 0.5f}, false, 0, true);
    Dimension& d = *activeDimension(s);
    const glm::ivec2 column(static_cast<int>(std::floor(s.player.pos.x)), static_cast<int>(std::floor(s.player.pos.z)));
    const ArkProgression::Site site = ProgressionLandmarks::locate(d, column, forge, 2, 48);
    if (!site.valid) {
        logError("progression capture: no safe landmark site");
        return false;
    }
    const glm::ivec3 p = site.pos;
    logInfo("progression capture: landmark at %d %d %d", p.x, p.y, p.z);
    // The conditional names the field itself, so the site lands in forge or gateway and the other
    // keeps its value. Both site and deposit are stored before gateLandmarkBuild is given the
    // session.
    ArkProgression::State& st = s.level.progression;
    (forge ? st.forge : st.gateway) = site;
    st.deposited = name == "ark_gate_open" ? 63 : name == "ark_gate_partial" ? 21 : 0;
    const glm::vec3 sp(p);
    s.player.pos = forge ? sp + glm::vec3(0.5f, 4.5f, 5.5f) : sp + glm::vec3(18.0f, 12.0f, 24.0f);
    s.player.flying = true;
    s.player.syncCamera();
    warmUpChunksAt(s, sp);
    gateLandmarkBuild(s, d.id, true);
    warmUpChunksAt(s, sp);
    s.player.camera.lookAt(forge ? sp + glm::vec3(0.0f, 2.0f, -3.0f) : sp + glm::vec3(0.0f, 3.0f, 0.0f));
    if (name == "progression_compass")
        s.inventory.slot(s.inventory.selected) = ItemStack(static_cast<ItemId>(561), 1);
    return true;
}

} // namespace

// Swapping the two sides gives the same result. Heights 70 and 74 pass, 70 and 75 are too far
// apart, and anything under 67 fails.
bool biomeBlendPairPasses(int biomeA, int biomeB, int heightA, int heightB)
{
    if (!blendBiome(biomeA) || !blendBiome(biomeB) || heightA < 67 || heightB < 67 ||
        std::abs(heightA - heightB) > 4)
        return false;
    const glm::vec3 d = grassTint(static_cast<Biome>(biomeA)) - grassTint(static_cast<Biome>(biomeB));
    // The straight-line distance between the tints: a difference of (0.15, 0.1, 0.1) is about
    // 0.206 and passes, (0.1, 0.1, 0.1) is about 0.173 and fails. Two equal biomes differ by 0, so
    // they are turned down here.
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= 0.2f;
}

std::optional<int> runStartupChecks(Session& s)
{
    const Args& a = s.args;
    if (!a.screenshot.empty() && isProgressionCapture(a.structure) && !stageProgressionCapture(s))
        return 1;
    if (a.portalGun) {
        const glm::ivec3 c = stagePortalChamber(s);
        logInfo("--portalgun: chamber at (%d,%d,%d), portals linked=%d", c.x, c.y, c.z,
                s.portalGun.pairs[0].linked() ? 1 : 0);
    }
    // Has to follow the portal chamber, whose blue opening it aims at.
    if (a.liquidGun)
        stageLiquidGun(s, a.portalGun);
    if (a.fluidStress)
        stageFluidStress(s);
    // Read only now, since a forge capture above may have moved the session to the Inferno.
    const bool overworld = s.frame.activeDim == DimId::Overworld;
    if (a.biomeBlendPreview && overworld && !checkBiomeBlend(s))
        return 1;
    if (a.structure == "zodazed_gate" && overworld)
        stageZodazedGate(s);
    return std::nullopt;
}

} // namespace tevak2
