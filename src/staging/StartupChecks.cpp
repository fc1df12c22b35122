/*
 * Builds test scenes in the live world before a run begins and checks some of them on the spot.
 * runStartupChecks goes through the options in a fixed order; each scene warms the chunks it
 * needs, writes blocks, and leaves the player posed for the picture. The portal scenes share pair
 * 0 of the session's portal gun: the chamber fills it, and the straddle walk, the cross-dimension
 * room and the travel check then work on what it holds. A failed check returns exit status 1,
 * while an opening that will not take is merely logged.
 */
#include "staging/StartupChecks.h"
#include "staging/StartupDemos.h"

#include "block/ItemIds.h"
#include "collision/PortalOpening.h"
#include "dimension/Dimension.h"
#include "game/portalguns/PortalPlacement.h"
#include "render/BiomeTints.h"
#include "session/Session.h"
#include "dimension/ProgressionLandmarks.h"
#include "session/run/PlayWiring.h"
#include "session/run/WorldStep.h"
#include "session/story/SixfoldGate.h"
#include "session/run/TravelWiring.h"
#include "session/travel/TravelScreen.h"
#include "session/travel/PortalCrossing.h"
#include "session/travel/SessionPortals.h"
#include "server/PortalSurface.h"
#include "session/play/PlayerMotion.h"
#include "session/play/PortalShot.h"
#include "server/DimensionTable.h"
#include "server/DimensionWiring.h"
#include "entity/EntityManager.h"
#include "collision/PortalMotion.h"
#include "game/portalguns/JorvPortalShot.h"
#include "level/LevelData.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "util/Log.h"
#include "world/ChunkManager.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/WorldGen.h"
#include "world/themed/GatewayFrames.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <set>

namespace tevak2 {
namespace {

constexpr BlockId kCheckStone = BlockId::Stone;

// The order matters: the camera is synced to the new position before it is aimed, because the look
// direction depends on where the camera stands.
void checkPoseLook(Session& s, const glm::vec3& p, const glm::vec3& f)
{
    s.world.player.pos = p;
    s.world.player.syncCamera();
    warmUpChunksAt(s, p);
    s.world.player.camera.lookAt(f);
}

// This also moves the selection, so after several calls the item given last is the one in hand.
void giveHotbar(Session& s, int slot, uint16_t item)
{
    s.world.inventory.slot(slot) = ItemStack(static_cast<ItemId>(item), 1);
    s.world.inventory.selected = slot;
}

// Block writes that remember their chunks, for one remesh and relight after.
struct CheckEdits {
    // Held by reference, so the dimension must outlive the edits.
    Dimension& d;
    // A set, so that a chunk written many times is relit and remeshed once.
    std::set<std::pair<int, int>> chunks;

    void set(int x, int y, int z, BlockId b, uint8_t state = 0)
    {
        d.world.setBlockWithState(x, y, z, b, state);
        // The shift rounds down for negative coordinates too: x = -1 belongs to chunk -1, where -1
        // / 16 would give 0.
        chunks.insert({x >> 4, z >> 4});
    }
    void finish(int relightBudget)
    {
        // Call this after the last write: the chunks are queued first and the relights then run
        // together, within the given budget.
        for (const auto& [cx, cz] : chunks) {
            d.world.queueRelight(ChunkPos{cx, cz});
            d.cm->markRemesh(ChunkPos{cx, cz});
        }
        d.world.processRelights(relightBudget);
    }
};

// Ocean portal

// The first column of a water biome whose terrain height lies in lo..hi, on
// rings of step 4 out to 6000; (0, 0) when there is none.
glm::ivec2 findOceanColumn(const WorldGen& gen, int lo, int hi)
{
    const auto fits = [&gen, lo, hi](int x, int z) {
        // The biome is tested first, so the terrain height is computed for water columns only.
        if (!WorldGen::biomeStats(gen.biomeAt(x, z)).aquatic)
            return false;
        const int h = gen.terrainHeightAt(x, z);
        return h >= lo && h <= hi;
    };
    for (int r = 0; r <= 6000; r += 4)
        for (int dz = -r; dz <= r; dz += 4) {
            // Just the outline of a ring is visited: its first and last rows in steps of 4, the
            // rows between at their two ends. For r = 8 that is five columns on rows -8 and 8, and
            // two on rows -4, 0 and 4.
            const int step = std::abs(dz) == r ? 4 : std::max(2 * r, 4);
            for (int dx = -r; dx <= r; dx += step)
                if (fits(dx, dz))
                    return {dx, dz};
        }
    return {0, 0};
}

// Goes through the real shot from a posed player instead of writing an opening directly, so the
// pose decides what is hit; aim serves the warning alone.
void fireOceanShot(Session& s, int colour, const glm::vec3& stand, const glm::vec3& look, const glm::ivec3& aim)
{
    checkPoseLook(s, stand, look);
    PlayRefs play = playRefs(s);
    firePortalShot(play, colour == 0 ? PortalColor::Blue : PortalColor::Orange);
    PortalOpening& o = s.world.portalGun.pairs[0].p[colour];
    if (o.open)
        o.openT = 1.0f;
    else
        logWarn("--portal-ocean: opening %d would not take at (%d,%d,%d)", colour, aim.x, aim.y, aim.z);
}

void stagePortalOcean(Session& s)
{
    const bool geyser = s.world.args.portalOceanGeyser;
    Dimension& d = *currentDimension(s.world);
    // The geyser variant asks for terrain at 22 to 40, the other for 44 to 56. When the search
    // finds nothing, the scene is built at (0, 0).
    const glm::ivec2 site = findOceanColumn(d.generator(), geyser ? 22 : 44, geyser ? 40 : 56);
    const int x = site.x, z = site.y;
    s.world.player.mode = GameMode::Creative;
    s.world.player.flying = true;
    checkPoseLook(s, {x + 0.5f, 76.0f, z - 10.5f}, {x + 0.5f, 62.0f, z + 0.5f});
    // The seabed is the first solid block from 62 downwards; 1 remains when the column has none
    // down to 2.
    int n = 1;
    for (int y = 62; y >= 2; --y)
        if (d.world.isSolid(x, y, z)) {
            n = y;
            break;
        }
    // The basin's centre lies 16 blocks east of the sea column. Its walls reach 72 in the geyser
    // variant and 82 in the other.
    const int bx = x + 16, wallTop = 70 + (geyser ? 2 : 12);
    CheckEdits e{d, {}};
    for (int dz = -6; dz <= 6; ++dz)
        for (int dx = -6; dx <= 6; ++dx) {
            const bool ring = std::abs(dx) == 6 || std::abs(dz) == 6;
            e.set(bx + dx, 69, z + dz, kCheckStone);
            // Air is written up to 82 even over a low wall, which clears any terrain standing in
            // the basin.
            for (int y = 70; y <= 82; ++y)
                e.set(bx + dx, y, z + dz, ring && y <= wallTop ? kCheckStone : BlockId::Air);
        }
    e.finish(128);
    s.frame.fluidSite.basin = {bx, 70, z};
    giveHotbar(s, 0, 926);
    // Openings left from earlier are dropped first, so the link logged at the end comes from these
    // two shots.
    s.world.portalGun.pairs[0].clear();
    // Over a seabed below 61 the player stands at 64; over a higher one, 4 above it, so that a
    // seabed at 62 gives 66.
    const float stance = n < 61 ? 64.0f : n + 4.0f;
    // The target lies 0.02 off the vertical in z: a look straight down would leave the heading
    // undefined.
    fireOceanShot(s, 0, {x + 0.5f, stance, z + 0.5f}, {x + 0.5f, n + 1.0f, z + 0.52f}, {x, n, z});
    fireOceanShot(s, 1, {x + 16.5f, 73.0f, z + 0.5f}, {x + 16.5f, 70.0f, z + 0.52f}, {bx, 69, z});
    if (geyser)
        checkPoseLook(s, {x - 1.5f, 77.0f, z + 13.5f}, {x + 16.5f, 76.0f, z + 0.5f});
    else
        checkPoseLook(s, {x + 0.5f, 69.0f, z - 9.5f}, {x + 0.5f, 62.0f, z + 0.52f});
    logInfo("--portal-ocean: seabed (%d,%d,%d) basin (%d,%d,%d) linked=%d", x, n, z, bx, 70, z,
            s.world.portalGun.pairs[0].linked() ? 1 : 0);
    warmUpChunksAt(s, s.world.player.pos);
}

// Portal gun chamber

struct ChamberPlan {
    glm::ivec3 blueCell, orangeCell;
    glm::ivec3 blueFace, orangeFace;
};

// Colour 0 is blue and 1 is orange. The result is a reference into the gun's first pair, so
// assigning to it changes the staged opening.
PortalOpening& stagedOpening(Session& s, int colour)
{
    return s.world.portalGun.pairs[0].p[colour];
}

// Asks the placement rules directly, without a shot. On refusal it logs and leaves the stored
// opening as it was, so callers must test open before using it.
void placeCheckOpening(Session& s, int colour, const glm::ivec3& cell, const glm::ivec3& face, bool straddle)
{
    Dimension& d = *currentDimension(s.world);
    // For a straddle the aim drops by one cell.
    const glm::ivec3 aimCell = straddle ? cell - glm::ivec3(0, 1, 0) : cell;
    const glm::vec3 n(face);
    // Half a block along the normal puts the point on the cell's face, and 0.6 raises it. Wall
    // cell (0, 64, 0) facing +z gives (0.5, 65.1, 1.0).
    const glm::vec3 point = glm::vec3(aimCell) + glm::vec3(0.5f) + 0.5f * n + glm::vec3(0.0f, 0.6f, 0.0f);
    PortalSurfaceContext context{&d.world, s.play.portalAnywhere, d.id == DimId::Crucible};
    // The opening is built in a local and copied to the pair once it has been accepted and
    // completed.
    PortalOpening made;
    const PortalPlacement r = placePortal(made, static_cast<int>(d.id), aimCell, face, point, -n,
                                          portalSurfaceOf(context));
    if (r != PortalPlacement::Placed) {
        logWarn("--portalgun: %s opening would not take", colour == 0 ? "blue" : "orange");
        return;
    }
    made.openT = 1.0f;
    // As a shot would: an opening in a pocket or a dungeon run belongs to that instance.
    made.address = dimensionInstanceId(s.world.dimensionRuns, d);
    stagedOpening(s, colour) = made;
}

// Returns the chamber's column and ground height.
glm::ivec3 stagePortalChamber(Session& s)
{
    const Args& a = s.world.args;
    Dimension& d = *currentDimension(s.world);
    giveHotbar(s, 0, 926);
    s.world.player.flying = false;
    warmUpChunksAt(s, s.world.player.pos);
    const int x = static_cast<int>(std::floor(s.world.player.pos.x)), z = static_cast<int>(std::floor(s.world.player.pos.z));
    // Only the height of the result is used; the column stays the player's own.
    const int g = fluidStressOrigin(d.world, {x, 0, z}).y;
    // Any of the three options turns the chamber into the water scene. A negative portalCurrent
    // means that option is not set.
    const bool current = a.portalCurrentScene || a.portalWater || a.portalCurrent >= 0;
    // The wall height above the floor is 36 with a current block, 12 for the other water scenes
    // and 5 for a plain chamber.
    const int h = a.portalCurrent >= 0 ? 36 : current ? 12 : 5;
    CheckEdits e{d, {}};
    // A 15 by 15 floor lies one below the ground height, with walls on the outer ring and no roof.
    // The water scene adds a dividing wall at dx = 0, which separates the wet west half from the
    // dry east half.
    for (int dz = -7; dz <= 7; ++dz)
        for (int dx = -7; dx <= 7; ++dx) {
            const bool ring = std::abs(dx) == 7 || std::abs(dz) == 7;
            e.set(x + dx, g - 1, z + dz, kCheckStone);
            for (int y = g; y <= g + h; ++y)
                e.set(x + dx, y, z + dz, ring || (current && dx == 0) ? kCheckStone : BlockId::Air);
        }
    e.finish(128);
    s.world.portalGun.pairs[0].clear();
    s.world.portalGun.dim = static_cast<int32_t>(d.id);
    const glm::ivec3 wall(0, 0, 1), up(0, 1, 0);
    if (a.portalPeek) {
        // The peek scene sets both openings on one wall, one column apart.
        placeCheckOpening(s, 0, {x - 2, g, z - 7}, wall, a.portalStraddle);
        placeCheckOpening(s, 1, {x - 1, g, z - 7}, wall, a.portalStraddle);
    } else {
        // Otherwise blue is on the north wall and orange in the floor. In the water scene blue
        // moves to the dry side at x + 3, while orange at x - 3 lies under the water.
        placeCheckOpening(s, 0, {current ? x + 3 : x - 2, g, z - 7}, wall, a.portalStraddle);
        placeCheckOpening(s, 1, {x - 3, g - 1, z + 3}, up, a.portalStraddle);
    }
    s.world.player.pos = a.portalPeek ? glm::vec3(x - 0.5f, g, z - 5.0f) : glm::vec3(x + 3.5f, g, z + 3.5f);
    if (current) {
        // The west half is filled 10 blocks deep, below the top of its walls. This follows the
        // placing of the openings, so the floor is still uncovered when orange is set.
        for (int dz = -6; dz <= 6; ++dz)
            for (int dx = -6; dx <= -1; ++dx)
                for (int y = g; y <= g + 9; ++y) {
                    d.world.setBlockWithState(x + dx, y, z + dz, BlockId::Water, 0);
                    // Each water cell is scheduled as it is written, which makes the fluid system
                    // look at it from the present time on.
                    d.fluid->scheduleAround({x + dx, y, z + dz}, s.world.now);
                }
        s.world.player.mode = GameMode::Creative;
        s.world.player.flying = true;
        s.world.player.pos = {x + 4.5f, g + 9.0f, z + 5.5f};
    }
    const PortalOpening& blue = stagedOpening(s, 0);
    if (a.portalCurrent >= 0 && blue.open) {
        // The cell one block in front of blue along +z, which is the way that wall faces.
        const glm::ivec3 c(glm::floor(blue.center.x), glm::floor(blue.center.y), glm::floor(blue.center.z + 1.0f));
        d.world.setBlockWithState(c.x, c.y, c.z, static_cast<BlockId>(358), static_cast<uint8_t>(a.portalCurrent));
        d.fluid->scheduleAround(c, s.world.now);
        giveHotbar(s, 1, 358);
    }
    if (a.portalPeek && !a.portalOrientation && !a.portalStraddle && blue.open) {
        // The eye, not the feet, has to be 0.45 in front of blue, so the eye height is taken off
        // to get the player's position.
        const glm::vec3 eye = blue.center + 0.45f * blue.normal;
        s.world.player.pos = eye - glm::vec3(0.0f, s.world.player.eyePos().y - s.world.player.pos.y, 0.0f);
    }
    // The sync comes after the last change of position and before the look, which would otherwise
    // be aimed from the old place.
    s.world.player.syncCamera();
    if (blue.open)
        s.world.player.camera.lookAt(blue.center + glm::vec3(0.0f, a.portalCurrent == 1 ? 8.0f : 0.0f, 0.0f));
    warmUpChunksAt(s, s.world.player.pos);
    return {x, g, z};
}

// Portal-aware steps, straddle walk, cross-dimension pair, travel check

// One move of the player by delta through the session's linked openings, as
// the frame's motion step does it; then the crossing is completed.
void portalAwareStep(Session& s, const glm::vec3& delta)
{
    Dimension& d = *currentDimension(s.world);
    TravelRefs travel = travelRefs(s);
    // The holes are refreshed first because the move context below reads them from the active
    // world.
    updatePortalHoles(travel);
    Physics::PortalMotion& m = s.play.motion;
    resetPortalMotion(m);
    // The motion record points at the live position, so it must be filled anew for each step after
    // the reset.
    m.body = &s.world.player.pos;
    m.dimension = static_cast<int>(d.id);
    m.instance = d.id == DimId::JorvPocket ? static_cast<int>(d.seed) : 0;
    m.look = s.world.player.camera.front();
    // Pairs that cannot be used here are cleared in a copy, so the gun keeps its own openings.
    s.play.motionPairs = s.world.portalGun.pairs;
    clearUnusablePairs(s.play.motionPairs, d, s.world.dimensionRuns);
    m.openings = s.play.motionPairs.data();
    const std::vector<AABB>& holes = s.world.activeWorld.portalHoles;
    const Physics::MoveContext ctx(d.world, holes.empty() ? nullptr : holes.data(), static_cast<int>(holes.size()),
                                   &m);
    Physics::moveEntity(ctx, s.world.player.pos, s.world.player.size, s.world.player.vel, delta);
    // The crossing may switch the active dimension, so d is not to be taken for the current one
    // after this call.
    applyPortalCrossing(travel);
    s.world.player.syncCamera();
}

// Openings are measured against the middle of the body, whereas pos is at the feet.
glm::vec3 playerCentre(const Player& p)
{
    return p.pos + glm::vec3(0.0f, p.size.y * 0.5f, 0.0f);
}

void straddleWalk(Session& s)
{
    // Copies, so the distances below keep their reference while the steps run through the live
    // pair.
    const PortalOpening blue = stagedOpening(s, 0);
    const PortalOpening orange = stagedOpening(s, 1);
    if (!blue.open)
        return;
    Player& p = s.world.player;
    p.flying = true;
    p.vel = glm::vec3(0.0f);
    // Half the body height is taken off so that the centre, not the feet, starts 0.9 in front of
    // the opening.
    p.pos = blue.center + 0.9f * blue.normal - glm::vec3(0.0f, p.size.y * 0.5f, 0.0f);
    p.syncCamera();
    // 0.9 blocks in steps of 0.02: at most 45 steps reach the plane.
    for (int i = 0; i < 64 && glm::dot(playerCentre(p) - blue.center, blue.normal) >= 0.04f; ++i) {
        // Cleared before each step, so that the movement is the given delta and no velocity is
        // carried over.
        p.vel = glm::vec3(0.0f);
        portalAwareStep(s, -0.02f * blue.normal);
    }
    p.vel = glm::vec3(0.0f);
    const float ahead = glm::dot(playerCentre(p) - blue.center, blue.normal);
    // In third person the look goes away from the wall; otherwise it goes to a point just in front
    // of orange, when that one is open.
    if (s.world.args.thirdPerson)
        p.camera.lookAt(p.camera.pos + 2.0f * blue.normal);
    else if (orange.open)
        p.camera.lookAt(orange.center + 0.35f * orange.normal - glm::vec3(0.0f, 0.15f, 0.0f));
    logInfo("--portalstraddle: centre %.3f in front of blue, straddling=%d", ahead,
            portalStraddling(blue, playerCentre(p), p.size) ? 1 : 0);
    s.worldPassContext.camera.thirdPerson = s.world.args.thirdPerson;
}

// Moves one opening of the staged pair into a receiving room in the Zodazed.
void stageCrossDimension(Session& s, const glm::ivec3& c)
{
    // Kept because the active dimension is switched twice below and must be this one again each
    // time.
    const DimId source = s.world.activeDim;
    Dimension& dest = *getOrCreateDimension(s.world, DimId::Zodazed, true);
    const bool current = s.world.args.portalCurrentScene || s.world.args.portalWater || s.world.args.portalCurrent >= 0;
    PortalPair& pair = s.world.portalGun.pairs[0];
    // Outside the water scene, orange becomes a copy of blue 4 blocks further east. The centre,
    // the cell bounds and the supports move together, since they describe one opening and must
    // agree.
    if (!current && pair.p[0].open) {
        PortalOpening moved = pair.p[0];
        const glm::ivec3 shift(4, 0, 0);
        moved.center += glm::vec3(shift);
        moved.cellLow += shift;
        moved.cellHigh += shift;
        for (int i = 0; i < moved.supportCount; ++i)
            moved.supports[i] += shift;
        pair.p[1] = moved;
    }
    // In the water scene blue is sent away and orange stays in the water; otherwise orange is the
    // one that moves. Its coordinates are kept and its dimension changes.
    PortalOpening& moving = pair.p[current ? 0 : 1];
    moving.dim = static_cast<int32_t>(DimId::Zodazed);
    const int x = c.x, g = c.y, z = c.z;
    // The room is carved into made ground: an edit to a chunk not made yet is lost
    // and the chunk comes later as the generator's own stone.
    s.world.activeDim = DimId::Zodazed;
    warmUpChunksAt(s, glm::vec3(static_cast<float>(x), static_cast<float>(g), static_cast<float>(z)));
    s.world.activeDim = source;
    CheckEdits e{dest, {}};
    const BlockId turf = static_cast<BlockId>(338), zstone = static_cast<BlockId>(340);
    // The room is 17 by 17 with 13 open layers, one ring wider than the chamber, and uses the same
    // coordinates as the chamber in the source dimension.
    for (int dz = -8; dz <= 8; ++dz)
        for (int dx = -8; dx <= 8; ++dx) {
            const bool ring = std::abs(dx) == 8 || std::abs(dz) == 8;
            e.set(x + dx, g - 1, z + dz, turf);
            for (int y = g; y <= g + 12; ++y)
                e.set(x + dx, y, z + dz, ring ? zstone : BlockId::Air);
        }
    // Carving turned the blocks behind the opening into air, as they lie inside the outer ring, so
    // the supports are put back afterwards.
    if (moving.open)
        for (int i = 0; i < moving.supportCount; ++i)
            e.set(moving.supports[i].x, moving.supports[i].y, moving.supports[i].z, zstone);
    // Five glowing columns, 3 apart and 6 high, stand opposite the opening.
    if (!current)
        for (int px = x - 6; px <= x + 6; px += 3)
            for (int y = g; y <= g + 5; ++y)
                e.set(px, y, z + 7, BlockId::Lumenite);
    // The neighbouring chunks are added although they may hold no edit, so that light and meshes
    // are renewed across the chunk borders as well.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            e.chunks.insert({(x >> 4) + dx, (z >> 4) + dz});
    e.finish(128);
    // The chunks around the moved opening are warmed too, with the active dimension switched for
    // the call and restored at once.
    s.world.activeDim = DimId::Zodazed;
    warmUpChunksAt(s, moving.center);
    s.world.activeDim = source;
    TravelRefs travel = travelRefs(s);
    keepPortalDimensionsLoaded(travel);
    Dimension& here = *currentDimension(s.world);
    logInfo("portal QA: source=%d destination=%d source chunks=%zu destination chunks=%zu", static_cast<int>(source),
            static_cast<int>(DimId::Zodazed), here.world.loadedCount(), dest.world.loadedCount());
    if (current) {
        checkPoseLook(s, {x - 3.0f, g + 8.0f, z + 5.0f}, pair.p[1].center);
    }
}

// How many of the two marked companions stand in the active dimension.
int companionsFound(Session& s)
{
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return 0;
    int found = 0;
    for (const Entity& e : d->entities->entities()) {
        if (!e.alive)
            continue;
        // The marks and the state are tested together: a companion that arrives without its leash,
        // or a cube with another home radius, does not count.
        if (e.type == EntityType::ToskoCube && e.cosmeticColor == 0xFACEC0FFu && e.tamed && e.leashed &&
            e.homeRadius == 7.0f)
            ++found;
        else if (e.type == EntityType::Cow && e.cosmeticColor == 0xFACEC1FFu && e.leashed)
            ++found;
    }
    return found;
}

// Save and reload of the pair, then both crossings with the companions; false
// after an error (printed unless the save or load failed).
bool checkPortalTravel(Session& s, const glm::ivec3& c)
{
    LevelData saved;
    // The record holds nothing but the gun's pairs, the part this check compares by use.
    saved.portals.gun = s.world.portalGun.pairs;
    // A scratch file in the temporary folder, gone once read back: never beside the saves or in the working folder.
    std::error_code ec;
    // The random number keeps two runs at the same time from sharing one file.
    const std::string path = (std::filesystem::temp_directory_path(ec) /
                              ("tevak2-portal-check-" + std::to_string(std::random_device{}()) + ".level.dat"))
                                 .string();
    LevelData loaded;
    const bool reloaded = saveLevel(path, saved) && loadLevel(path, loaded);
    // Removed before the result is looked at, so a failed save or load leaves no file behind
    // either.
    std::filesystem::remove(path, ec);
    if (!reloaded)
        return false;
    // From here on the crossings run on the reloaded openings, which proves that the saved data
    // still works.
    s.world.portalGun.pairs = loaded.portals.gun;
    Dimension& d = *currentDimension(s.world);
    if (!d.entities)
        return false;
    // Both animals get rare colour marks, by which companionsFound knows them again after the
    // crossing.
    Entity& cube = d.entities->spawn(EntityType::ToskoCube, s.world.player.pos + glm::vec3(2.0f, 0.0f, 0.0f));
    cube.tamed = cube.leashed = true;
    cube.homeRadius = 7.0f;
    cube.cosmeticColor = 0xFACEC0FFu;
    Entity& cow = d.entities->spawn(EntityType::Cow, s.world.player.pos - glm::vec3(2.0f, 0.0f, 0.0f));
    cow.leashed = true;
    cow.cosmeticColor = 0xFACEC1FFu;
    float speed = 0.0f;
    // The first pass enters blue and leaves by orange; the second goes back through the same pair.
    for (int k = 0; k < 2; ++k) {
        const PortalOpening entry = s.world.portalGun.pairs[0].p[k];
        const PortalOpening exit = s.world.portalGun.pairs[0].p[1 - k];
        Player& p = s.world.player;
        p.flying = true;
        // From 0.55 in front, a step of 12 x 0.1 = 1.2 blocks takes the centre well past the plane
        // in a single move.
        p.pos = entry.center + 0.55f * entry.normal - glm::vec3(0.0f, p.size.y * 0.5f, 0.0f);
        p.vel = -12.0f * entry.normal;
        p.syncCamera();
        portalAwareStep(s, p.vel * 0.1f);
        const int found = companionsFound(s);
        if (found != 2) {
            logError("portal QA: companion transfer %d found %d", k, found);
            return false;
        }
        // The speed is measured along the exit's normal, so it also shows that the velocity was
        // turned. Of the 12 put in, at least 11.9 must come out, in the dimension the exit names.
        speed = glm::dot(s.world.player.vel, exit.normal);
        if (static_cast<int32_t>(s.world.activeDim) != exit.dim || speed < 11.9f) {
            logError("portal QA: roundtrip crossing %d failed, dim=%d", k, static_cast<int>(s.world.activeDim));
            return false;
        }
    }
    logInfo("portal QA: save/reload, companions and bidirectional dimension travel PASS, momentum %.2f", speed);
    s.world.player.vel = glm::vec3(0.0f);
    // The player is led back to the chamber, as the last crossing left the position at an opening.
    checkPoseLook(s, {c.x + 1.5f, c.y + 1.0f, c.z + 1.5f}, stagedOpening(s, 0).center);
    return true;
}

void fireJorvShot(Session& s)
{
    giveHotbar(s, 0, 935);
    s.world.portalGun.pairs[0].clear();
    JorvPortalShot& shot = s.play.jorvShot;
    const Dimension& d = *currentDimension(s.world);
    shot.fire(s.world.player.eyePos(), s.world.player.camera.front(), static_cast<int>(d.id), false, 1.0f);
    shot.world = &d.world;
    // 30 ticks of 0.05 s carry the shot 1.5 s ahead before the first frame.
    for (int i = 0; i < 30; ++i)
        shot.tick(d.world, 0.05f);
}

// Liquid gun, fluid stress, biome blend, Zodazed gate

void stageLiquidGun(Session& s, bool portalGun)
{
    giveHotbar(s, 0, 953);
    s.world.player.mode = GameMode::Creative;
    s.world.player.flying = false;
    // Values outside the range go to its nearer end: -1 gives mode 0 and 9 gives mode 6.
    s.play.gunMode = static_cast<uint8_t>(std::clamp(s.world.args.liquidGel, 0, 6));
    const PortalOpening& blue = stagedOpening(s, 0);
    // The openings are used only when the chamber was built in this run and blue took; otherwise a
    // fixed downward pitch serves.
    if (portalGun && blue.open) {
        s.world.player.camera.lookAt(blue.center + glm::vec3(0.0f, 2.2f, 0.0f));
        s.play.gelView = true;
    } else {
        s.world.player.camera.pitch = -14.0f;
        s.play.liquidGunSeen = true;
    }
    warmUpChunksAt(s, s.world.player.pos);
}

void stageFluidStress(Session& s)
{
    warmUpChunksAt(s, s.world.player.pos);
    Dimension& d = *currentDimension(s.world);
    const int x = static_cast<int>(std::floor(s.world.player.pos.x)), z = static_cast<int>(std::floor(s.world.player.pos.z));
    const int g = fluidStressOrigin(d.world, {x, 0, z}).y;
    std::vector<World::BlockChange> cells;
    // 52 columns in x, 77 in z and 32 layers, the exact number of cells the loops below push.
    cells.reserve(52 * 77 * 32);
    for (int dz = -26; dz <= 50; ++dz)
        for (int dx = -26; dx <= 25; ++dx) {
            const bool inner = dx >= -24 && dx <= 23;
            for (int y = g - 2; y <= g + 29; ++y) {
                BlockId b = BlockId::Air;
                // The raised tank: stone up to g + 19, then 8 layers of water from g + 20 to g +
                // 27. Over 48 by 48 columns that makes 18432 water cells.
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
    // Written as one batch because of the number of cells; the light is then renewed for the
    // loaded chunks as a whole.
    d.world.setBlocks(cells, false);
    for (const ChunkPos& c : d.world.loadedKeys())
        d.world.queueRelight(c);
    d.world.processRelights(4096);
    s.world.player.mode = GameMode::Creative;
    s.world.player.flying = true;
    checkPoseLook(s, {x + 0.5f, g + 34.0f, z - 30.5f}, {x + 0.5f, g + 16.0f, z + 8.0f});
    logInfo("--fluidstress: basin at (%d,%d,%d), dam breaks at frame 30", x, g + 20, z);
}

// Just these three biome numbers take part in the blend check.
bool blendBiome(int b)
{
    return b == 2 || b == 3 || b == 9;
}

bool checkBiomeBlend(Session& s)
{
    const WorldGen& gen = currentDimension(s.world)->generator();
    // Scans a grid of step 16 row by row and compares each column with its neighbour 16 to the
    // east. The first border that passes is shown, so the result depends on the world's seed
    // alone.
    for (int z = -2048; z <= 2048; z += 16)
        for (int x = -2048; x <= 2048; x += 16) {
            const int a = static_cast<int>(gen.biomeAt(x, z)), b = static_cast<int>(gen.biomeAt(x + 16, z));
            // Biomes are sorted out before the terrain heights are computed, which spares that
            // work for most unsuitable columns.
            if (!blendBiome(a) || !blendBiome(b))
                continue;
            const int ha = gen.terrainHeightAt(x, z), hb = gen.terrainHeightAt(x + 16, z);
            if (!biomeBlendPairPasses(a, b, ha, hb))
                continue;
            // The camera stands 18 above the higher side and looks at the middle of the pair, 8
            // blocks from either column.
            checkPoseLook(s, {x + 26.0f, std::max(ha, hb) + 18.0f, z + 26.0f}, {x + 8.0f, ha + 1.0f, z * 1.0f});
            logInfo("biome blend QA: biomes %d/%d boundary %d,%d, shared world-coordinate colour samples", a, b, x, z);
            return true;
        }
    logError("biome blend QA: no suitable border found");
    return false;
}

void stageZodazedGate(Session& s)
{
    warmUpChunksAt(s, s.world.player.pos);
    Dimension& d = *currentDimension(s.world);
    const int p = static_cast<int>(std::floor(s.world.player.pos.x)), z = static_cast<int>(std::floor(s.world.player.pos.z));
    const int g = fluidStressOrigin(d.world, {p + 6, 0, z}).y;
    CheckEdits e{d, {}};
    const BlockId lapis = static_cast<BlockId>(87);
    // The frame's posts stand at p + 5 and p + 10, and its sill and lintel at g - 1 and g + 5.
    // That leaves an opening 4 wide and 5 high, cleared to air.
    for (int y = g - 1; y <= g + 5; ++y) {
        e.set(p + 5, y, z, lapis);
        e.set(p + 10, y, z, lapis);
        for (int x = p + 6; x <= p + 9; ++x)
            e.set(x, y, z, y == g - 1 || y == g + 5 ? lapis : BlockId::Air);
    }
    // The interior is searched from a cell within the frame, so the frame must already be written.
    // An empty result lights nothing and shows as 0 in the log.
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
    s.world.player.flying = false;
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
    const std::string& name = s.world.args.structure;
    const bool forge = name == "inferno_forge";
    // The forge belongs to the Inferno, so the journey comes first; the dimension and the column
    // are read afterwards, from the place of arrival.
    if (forge && s.world.activeDim != DimId::Inferno) {
        TravelRefs travel = travelRefs(s);
        travelToDimension(travel, DimId::Inferno, {0.5f, 80.0f, 0.5f}, false, 0, true);
    }
    reloadSavedProgression(s);
    Dimension& d = *currentDimension(s.world);
    const glm::ivec2 column(static_cast<int>(std::floor(s.world.player.pos.x)), static_cast<int>(std::floor(s.world.player.pos.z)));
    const ArkProgression::Site site = ProgressionLandmarks::locate(d, column, forge, 2, 48);
    if (!site.valid) {
        logError("progression capture: no safe landmark site");
        return false;
    }
    const glm::ivec3 p = site.pos;
    logInfo("progression capture: landmark at %d %d %d", p.x, p.y, p.z);
    ArkProgression::State& st = s.world.level.progression;
    (forge ? st.forge : st.gateway) = site;
    // The site and the deposits are stored before the arrival call below, which receives the world
    // with both in place.
    st.deposited = name == "ark_gate_open" ? 63 : name == "ark_gate_partial" ? 21 : 0;
    const glm::vec3 sp(p);
    s.world.player.pos = forge ? sp + glm::vec3(0.5f, 4.5f, 5.5f) : sp + glm::vec3(18.0f, 12.0f, 24.0f);
    s.world.player.flying = true;
    s.world.player.syncCamera();
    warmUpChunksAt(s, sp);
    onGateSiteArrival(s.world, d.id, true, s.frame.client != nullptr);
    warmUpChunksAt(s, sp);
    s.world.player.camera.lookAt(forge ? sp + glm::vec3(0.0f, 2.0f, -3.0f) : sp + glm::vec3(0.0f, 3.0f, 0.0f));
    if (name == "progression_compass") {
        s.world.inventory.slot(s.world.inventory.selected) = ItemStack(static_cast<ItemId>(561), 1);
        // The compass in hand tracks the gate the capture looks at, every
        // landmark discovered (bits 1 to 4: gate, raid, forge, return).
        s.world.level.guidance.target = ArkProgression::Target::Gate;
        // 2 + 4 + 8 + 16 = 30 sets exactly those four bits.
        s.world.level.guidance.discovered = 30;
    }
    return true;
}

} // namespace

bool biomeBlendPairPasses(int biomeA, int biomeB, int heightA, int heightB)
{
    // Both sides must lie at 67 or higher and differ by at most 4: heights 67 and 71 pass, 67 and
    // 72 do not.
    if (!blendBiome(biomeA) || !blendBiome(biomeB) || heightA < 67 || heightB < 67 ||
        std::abs(heightA - heightB) > 4)
        return false;
    const glm::vec3 d = grassTint(static_cast<Biome>(biomeA)) - grassTint(static_cast<Biome>(biomeB));
    // The distance between the two grass colours must be at least 0.2. A difference of 0.12 in
    // each channel gives about 0.208 and passes; 0.11 gives about 0.19 and fails.
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= 0.2f;
}

void stageTheftWarning(TheftWarning& warning, double startUpTime)
{
    warning.shown = true;
    warning.hudShown = true;
    warning.counter = 0;
    // The warning starts one second in the past, so the first frame already finds it under way.
    warning.startedAt = startUpTime - 1.0;
}

// The options are independent and may be combined; they run in this order, and a later scene poses
// the player over an earlier one. A returned value ends the run with that status, while nullopt
// lets it go on.
std::optional<int> runStartupChecks(Session& s)
{
    const Args& a = s.world.args;
    runStartupDemosBefore(s);
    // Relies on short-circuit evaluation: the landmark is staged only for a screenshot run with
    // one of its names, and a missing site gives status 1.
    if (!a.screenshot.empty() && isProgressionCapture(a.structure) && !stageProgressionCapture(s))
        return 1;
    if (auto status = runStartupDemosAfter(s))
        return status;
    if (a.portalOcean)
        stagePortalOcean(s);
    if (a.portalGun) {
        const glm::ivec3 c = stagePortalChamber(s);
        // The walk comes before the cross-dimension room, so it uses the openings while both are
        // still in the chamber.
        if (a.portalStraddle)
            straddleWalk(s);
        if (a.portalCrossDim)
            stageCrossDimension(s, c);
        // The travel check runs after the room is made, since it crosses to whatever dimension the
        // pair then names.
        if (a.portalTravelCheck && !checkPortalTravel(s, c))
            return 1;
        logInfo("--portalgun: chamber at (%d,%d,%d), portals linked=%d", c.x, c.y, c.z,
                s.world.portalGun.pairs[0].linked() ? 1 : 0);
    }
    if (a.jorvPortal)
        fireJorvShot(s);
    if (a.liquidGun)
        stageLiquidGun(s, a.portalGun);
    if (a.fluidStress)
        stageFluidStress(s);
    // Read after the scenes above, because a progression capture may have moved the player to
    // another dimension.
    const bool overworld = s.world.activeDim == DimId::Overworld;
    if (a.biomeBlendPreview && overworld && !checkBiomeBlend(s))
        return 1;
    if (a.structure == "zodazed_gate" && overworld)
        stageZodazedGate(s);
    if (a.theftWarn)
        stageTheftWarning(s.theftWarning, s.frame.lastFrameTime);
    return std::nullopt;
}

} // namespace tevak2
