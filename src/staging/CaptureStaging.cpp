/*
 * Sets up what a screenshot run photographs: it picks the dimension and vantage from the
 * arguments, places the player there and adds the creatures or props the scene name calls for.
 * stageCapture is the way in. It tries stageCaptureScene first, which covers the tutorial, the
 * stream test, the dimension path and the structure path, then the wildlife capture, and last the
 * demo stage near the origin. The scenes share the session's player, active dimension and
 * arguments. Most find a site through the generator, pose the player, turn the camera and log the
 * result, in that order. The travel preview stands apart and acts on frame 0.
 */
#include "staging/CaptureStaging.h"

#include "staging/StagingNames.h"
#include "staging/LandscapeScenes.h"
#include "staging/OriginSets.h"
#include "staging/RingSearch.h"
#include "staging/DemoStage.h"
#include "staging/DemoStageSets.h"

#include "dimension/Dimension.h"
#include "dimension/PortalArrival.h"
#include "game/sidemodes/FractalJourney.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "session/Session.h"
#include "session/world/DimensionReactions.h"
#include "server/ChamberQa.h"
#include "session/world/DimensionRenders.h"
#include "server/DimensionTable.h"
#include "server/DimensionWiring.h"
#include "session/run/WorldWiring.h"
#include "session/world/SessionServices.h"
#include "session/run/TravelWiring.h"
#include "session/travel/TravelScreen.h"
#include "session/world/Streaming.h"
#include "util/Log.h"
#include "world/ChunkManager.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/crucible/CrucibleSignals.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/RiverGraph.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"
#include "world/structures/ScatlingLandmarks.h"
#include "session/state/HudState.h"
#include "session/run/HudWiring.h"
#include "session/hud/HudRefs.h"
#include "session/hud/HudPanels.h"
#include "server/ScatlingDock.h"
#include "game/storms/AsteroidSystem.h"
#include "world/themed/SecondContent.h"
#include "world/themed/LatteIslands.h"
#include "world/themed/TutorialWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <system_error>
#include <vector>

namespace tevak2 {
namespace {

// Puts the player in flight at the point, so that it hangs there instead of falling, and warms up
// the chunks around it. Flight is switched on at every call, so a scene that wants the player
// standing has to clear it again afterwards. Block reads and spawns near the point belong after
// this call.
void stagedPose(Session& s, const glm::vec3& p)
{
    s.world.player.pos = p;
    s.world.player.flying = true;
    s.world.player.syncCamera();
    warmUpChunksAt(s, p);
}

// Turns the camera from where it stands now, so the position must be set and synced first. Moving
// the player later keeps the old angle, which then no longer points at the same spot.
void stagedLook(Session& s, const glm::vec3& f)
{
    s.world.player.camera.lookAt(f);
}

void stagedPoseLook(Session& s, const glm::vec3& p, const glm::vec3& f)
{
    stagedPose(s, p);
    stagedLook(s, f);
}

// The slot of d made anew for this run, wired like every dimension.
Dimension& replaceStagedDimension(Session& s, DimId d, uint32_t seed, const JorvGenome* genome)
{
    // The reference keeps the reset, the refill and the returned object on the same slot. Any
    // reference into the former dimension, such as its world, generator or entities, dangles after
    // this call, so callers have to fetch theirs again.
    std::unique_ptr<Dimension>& slot = s.world.dimensions[static_cast<size_t>(d)];
    slot.reset(); // the old one's threads stop before the new one starts
    slot = std::make_unique<Dimension>(d, seed, dimDir(s.world.worldFolder, d), false, s.world.genMode, s.world.superflat, genome);
    // The run state kept for a pocket is dropped together with the pocket it went with, before the
    // new one is wired.
    if (d == DimId::JorvPocket)
        s.world.dimensionRuns.pocket = nullptr;
    wireDimension(s.world, d);
    s.world.activeDim = d;
    return *slot;
}

// The lookup happens at each call, so it follows a replaced or switched dimension, which a stored
// reference would not. The active slot must be filled, as the pointer is used unchecked.
Dimension& stagedWorld(Session& s)
{
    return *currentDimension(s.world);
}

bool stagedSolidAt(Session& s, int x, int y, int z)
{
    return stagedWorld(s).world.isSolid(x, y, z);
}

// Dimension path scenes

void stageJorvPocket(Session& s)
{
    // On the dimension path dimensionEntryPose has already filled this slot, so the address starts
    // out as that pocket's seed. It has to be read before the pocket is replaced below. A
    // --jorvaddr that parses wins over it, and one that does not is logged and ignored.
    uint32_t address = s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)]
                           ? s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)]->seed
                           : dimSeed(s.world.seed, DimId::JorvPocket);
    if (!s.world.args.jorvAddr.empty()) {
        if (const std::optional<uint32_t> a = parseStagedAddress(s.world.args.jorvAddr))
            address = *a;
        else
            logWarn("staging: --jorvaddr %s is not a number; keeping pocket %08X", s.world.args.jorvAddr.c_str(), address);
    }
    JorvBias bias;
    addStagedJorvBias(s.world.args.jorvBias, bias);
    // The bias shapes only a rolled genome; the legacy one is made from the address alone.
    const JorvGenome genome = s.world.args.jorvLegacy ? jorvGenomeLegacy(address) : jorvGenomeRoll(address, bias);
    Dimension& d = replaceStagedDimension(s, DimId::JorvPocket, address, &genome);
    // The genome is read back from the generator, so the poses and the printed line describe what
    // the pocket really uses. It may be null, in which case 112 stands in for the arrival height.
    const std::shared_ptr<const JorvGenome> made = d.generator().jorvGenome();
    const int arrivalY = made ? made->arrivalY : 112;
    // Base height for the poses. A legacy genome gets 112 here even when its own arrivalY differs,
    // while the printed line still shows arrivalY.
    const float a = made && !made->legacy() ? static_cast<float>(arrivalY) : 112.0f;
    std::printf("[jorv] %08X %s arrivalY=%d\n", address, made ? made->describe().c_str() : "", arrivalY);
    std::fflush(stdout);
    if (s.world.args.structure == "pad") {
        stagedPoseLook(s, {0.5f, a + 2.6f, -8.0f}, {0.5f, a + 1.5f, 20.0f});
        return;
    }
    stagedPose(s, {0.5f, a + 46.0f, -92.0f});
    glm::vec3& p = s.world.player.pos;
    // Looks for open air for the camera by rising two blocks at a time. With a at 112 it starts at
    // y 158, and a blocked column is given up once the height passes 240, after 42 tries. The
    // search then drops back to 158 and moves six blocks along z, from -92 to -86. The 120 tries
    // cover two such columns and part of a third, and after that the last position is kept.
    for (int i = 0; i < 120; ++i) {
        const int h = static_cast<int>(std::floor(p.y + 1.6f));
        const int px = static_cast<int>(std::floor(p.x)), pz = static_cast<int>(std::floor(p.z));
        bool blocked = false;
        // The room tested is three by three columns and four blocks high around the eyes. At y 158
        // the eyes are at 159.6, so h is 159 and the blocks from 158 to 161 must all be air.
        for (int dz = -1; dz <= 1 && !blocked; ++dz)
            for (int dx = -1; dx <= 1 && !blocked; ++dx)
                for (int y = h - 1; y <= h + 2 && !blocked; ++y)
                    blocked = stagedWorld(s).world.getBlock(px + dx, y, pz + dz) != BlockId::Air;
        if (!blocked)
            break;
        p.y += 2.0f;
        if (p.y > 240.0f) {
            p.y = a + 46.0f;
            p.z += 6.0f;
        }
    }
    // The loop moved the player through a reference, which leaves the camera behind, so it is
    // synced before the look. The chunks around the final position are warmed up by
    // stageDimensionPath once this returns.
    s.world.player.syncCamera();
    stagedLook(s, {0.5f, a - 6.0f, 70.0f});
}

// Each name picks a focus block and a camera position; the pose, the spawn and the look are then
// shared by all of them. A name that matches none of the cases gets the arrival point, seen from
// nearer than "overview" shows it.
void stageLatte(Session& s)
{
    const uint32_t seed = stagedWorld(s).seed;
    const std::string& name = s.world.args.structure;
    glm::ivec3 f;
    glm::vec3 pose;
    if (name == "cage" || name == "vantosh") {
        f = latte::cageCenter(seed);
        pose = {f.x - 11.0f, f.y + 7.0f, f.z + 17.0f};
    } else if (name == "lift") {
        f = latte::crucibleLiftPos(seed);
        pose = {f.x - 7.0f, f.y + 4.0f, f.z + 8.0f};
    } else if (name == "overview") {
        f = latte::arrivalPoint(seed);
        pose = {f.x + 0.5f, f.y + 150.0f, f.z + 120.0f};
    } else if (name == "causeway" || name == "causeway2") {
        const int k = name == "causeway2" ? 1 : 0;
        const latte::Causeway c = latte::causeway(seed, k);
        glm::vec2 d(c.endX - c.startX, c.endZ - c.startZ);
        const float len = std::hypot(d.x, d.y);
        // A causeway whose start and end coincide has no direction, so the x axis is used rather
        // than dividing by zero.
        d = len > 0.0f ? d / len : glm::vec2(1.0f, 0.0f);
        const glm::vec2 sp(c.startX, c.startZ);
        // d runs along the causeway and (-d.y, d.x) across it. For one that heads along +x, the
        // camera stands 10 blocks along and 5 to the +z side, 5 above the surface there, and looks
        // at the point 60 blocks along.
        pose = {sp.x + 10 * d.x - 5 * d.y, latte::causewaySurface(seed, k, 10) + 5, sp.y + 10 * d.y + 5 * d.x};
        f = {static_cast<int>(std::floor(sp.x + 60 * d.x)),
             static_cast<int>(std::trunc(latte::causewaySurface(seed, k, 60))) - 2,
             static_cast<int>(std::floor(sp.y + 60 * d.y))};
    } else {
        f = latte::arrivalPoint(seed);
        pose = {f.x - 22.0f, f.y + 12.0f, f.z + 26.0f};
    }
    stagedPose(s, pose);
    if (name == "cage" || name == "vantosh") {
        // Caged: it stays behind its bars and turns to the camera.
        Entity& v = stagedWorld(s).entities->spawn(EntityType::Vantosh, {f.x + 0.5f, f.y + 1.0f, f.z + 0.5f});
        v.variant |= 0x80;
    }
    stagedLook(s, {f.x + 0.5f, f.y + 2.0f, f.z + 0.5f});
    const char* island = latte::islandNameAt(f.x, f.z);
    logInfo("Liminal Latte vantage '%s': focus %d,%d,%d (%s)", name.c_str(), f.x, f.y, f.z,
            island != nullptr ? island : "sea");
}

// stagedPose switches flight back on, so a pose made after this call needs flying cleared once
// more.
void stagedOnFoot(Session& s)
{
    s.world.player.mode = GameMode::Survival;
    s.world.player.flying = false;
}

// The pose step of a chamber name's ending; the timer, button and over views
// exclude one another.
void stageChamberEnding(Session& s, int i, const crucible::Chamber& c)
{
    const std::string& name = s.world.args.structure;
    if (i == 19 && name == "chamber19_route") {
        stagedOnFoot(s);
        // Leftover speed would carry the player off the mark. The pose that follows turns flight
        // on, which is why it is cleared again after it, and the look goes level toward -z.
        s.world.player.vel = glm::vec3(0.0f);
        stagedPose(s, {c.start.x + 2.0f, c.start.y, c.start.z - 5.0f});
        s.world.player.flying = false;
        stagedLook(s, s.world.player.eyePos() + glm::vec3(0.0f, 0.0f, -1.0f));
    }
    if (structEndsWith(name, "_pipe") && !c.gelSources.empty()) {
        const glm::vec3 p = c.gelSources.front().pos;
        // The camera keeps two blocks clear of the chamber's z walls. With walls at -10 and 10 and
        // a source at z 5, the wanted 14 becomes 8.
        stagedPose(s, {p.x + 9.0f, p.y - 4.0f, std::clamp(p.z + 9.0f, c.lo.z + 2.0f, c.hi.z - 2.0f)});
        // The view aims at three tenths of the source's height above 65, so a source at y 85 is
        // looked at through y 71, which brings the space below the pipe into the picture.
        stagedLook(s, {p.x, 65.0f + 0.3f * (p.y - 65.0f), p.z});
    }
    const std::vector<crucible::TimerSign>& signs = crucible::timerSigns(i);
    if (structEndsWith(name, "_timer")) {
        // The timer is started even in a chamber without a timer sign; only the camera then stays
        // where it was.
        s.world.activeWorld.qa.timerStart = true;
        if (!signs.empty()) {
            const glm::vec3 at = signs.front().center, f = signs.front().normal;
            // The camera backs off 5.5 blocks along the sign's normal, but takes its height from
            // the chamber's start and not from the sign, so it views the sign from the level of
            // the start.
            stagedPose(s, {at.x + 5.5f * f.x, c.start.y + 5.5f * f.y + 0.4f, at.z + 5.5f * f.z});
            stagedLook(s, {at.x, at.y - 0.8f, at.z});
        }
    } else if (structEndsWith(name, "_button") && !c.buttons.empty()) {
        const glm::ivec3 b = c.buttons.front().pos;
        // A cube is put on the first button and the camera three blocks to its -x side, looking at
        // the first door. A chamber without doors keeps the angle it had before.
        stagedWorld(s).entities->spawn(EntityType::CrucibleCube, {b.x + 0.5f, b.y + 0.3f, b.z + 0.5f});
        stagedPose(s, {b.x - 3.0f, b.y + 0.4f, b.z + 0.5f});
        if (!c.doors.empty())
            stagedLook(s, glm::vec3(c.doors.front().lo) + glm::vec3(0.5f, 1.0f, 0.5f));
    } else if (structEndsWith(name, "_over")) {
        // Nine blocks above the start, but at least three below the ceiling: with the start at 65
        // and the ceiling at 70 the camera goes to 67.
        stagedPose(s, {c.lo.x + 3.0f, std::min(c.hi.y - 3.0f, c.start.y + 9.0f), 0.5f});
        stagedLook(s, {(c.lo.x + c.hi.x) / 2.0f + 8.0f, c.start.y - 2.0f, 0.5f});
    }
    if (i == 2 && structEndsWith(name, "_route")) {
        beginChamberQaWalk(s.world.activeWorld.qa, s.input, s.settings.key(Bind::MoveForward));
        stagedOnFoot(s);
        // The position is set directly because stagedPose would bring flight back and the walk
        // needs the player on foot. stageChamber has already warmed up the chunks around this
        // start.
        s.world.player.pos = c.start;
        s.world.player.syncCamera();
    }
    // The chamber record keeps no retry points, so "_retry" never applies.
    if (structEndsWith(name, "_lift")) {
        stagedOnFoot(s);
        // The extra thousandth puts the feet just above the top of the lift block instead of
        // exactly on its face. Flight and ground contact are then set by hand, since the pose
        // leaves the player flying.
        stagedPose(s, glm::vec3(c.lift) + glm::vec3(0.5f, 1.001f, 0.5f));
        s.world.player.flying = false;
        s.world.player.onGround = true;
    }
}

// Turrets (the first alone in a turret view), the carried cube of "_shield"
// and a cube under every dropper.
void stageChamberProps(Session& s, const crucible::Chamber& c, bool turretScene, bool shield)
{
    EntityManager& m = *stagedWorld(s).entities;
    // A turret view stops after the first turret, the same one stageChamber points the camera at,
    // so that no other stands in the picture.
    for (size_t k = 0; k < c.turrets.size() && !(turretScene && k > 0); ++k) {
        Entity& e = m.spawn(EntityType::CrucibleTurret, c.turrets[k].pos);
        e.yaw = c.turrets[k].yaw;
        e.homePos = c.turrets[k].pos;
    }
    if (shield) {
        // The cube starts at the player's eyes, so this has to run after the last pose. The held
        // mark on the cube and the id in the active world describe one carry and must be set
        // together.
        Entity& cube = m.spawn(EntityType::CrucibleCube, s.world.player.eyePos());
        cube.heldByPlayer = true;
        s.world.activeWorld.carriedPropId = cube.netId;
    }
    for (const crucible::Dropper& dropper : c.droppers) {
        Entity& cube = m.spawn(EntityType::CrucibleCube, dropper.pos);
        cube.homePos = dropper.pos;
        // Only the lowest bit tells a companion cube, and the other bits are kept: a variant of 6
        // becomes 7 for a companion, and 7 becomes 6 for a plain cube.
        cube.variant = static_cast<uint8_t>(dropper.companion ? (cube.variant | 1u) : (cube.variant & ~1u));
    }
}

// A name that does not begin with "chamber" leaves the entry pose as it is. Otherwise the order is
// start pose, QA state, the name's ending, turret view and props. Each later pose replaces the
// earlier one, and the props come last because the shield cube is placed at the final eye
// position.
void stageChamber(Session& s)
{
    const std::string& name = s.world.args.structure;
    if (name.rfind("chamber", 0) != 0)
        return;
    const int i = stagedChamberIndex(name);
    const crucible::Chamber& c = crucible::chamber(i);
    if (s.world.args.fist)
        s.world.inventory.slot(0) = ItemStack{};
    stagedPose(s, {c.start.x, c.start.y + 0.4f, c.start.z});
    s.world.player.camera.yaw = c.startYaw;
    s.world.player.camera.pitch = 0.0f;
    stageChamberQa(s.world.activeWorld.qa, name);
    // The QA state counts as in use when its route chamber or adhesion phase is zero or more, or
    // when its walk is active. Those cases need a walking player, while the pose above has just
    // set flight.
    if (s.world.activeWorld.qa.routeChamber >= 0 || s.world.activeWorld.qa.walkActive || s.world.activeWorld.qa.adhesionPhase >= 0)
        stagedOnFoot(s);
    stageChamberEnding(s, i, c);
    const bool turretScene = structEndsWith(name, "_turret") || structEndsWith(name, "_shield");
    if (turretScene && !c.turrets.empty()) {
        const crucible::Turret& t = c.turrets.front();
        // The camera stands eight blocks out in the direction of the turret's yaw and looks back
        // at it. A yaw of 0 gives a spot 8 further along x, and a yaw of 90 one 8 further along z.
        const float th = glm::radians(t.yaw);
        stagedPose(s, {t.pos.x + 8 * std::cos(th), t.pos.y, t.pos.z + 8 * std::sin(th)});
        // The pose has switched flight on again, so the turret view puts the player back on the
        // ground in survival mode.
        s.world.player.flying = false;
        s.world.player.onGround = true;
        s.world.player.mode = GameMode::Survival;
        stagedLook(s, {t.pos.x, t.pos.y + 0.9f, t.pos.z});
    }
    stageChamberProps(s, c, turretScene, structEndsWith(name, "_shield"));
}

// The Zodazed's five creatures side by side on a cleared turf stage, kept
// still; "numeral_laser" has the Four fire its beam.
void stageZodazedWildlife(Session& s, int floor)
{
    Dimension& d = stagedWorld(s);
    // The stage covers x from -5 to 21 and z from -8 to 14, with turf just under the floor and
    // five blocks of air above it. The camera at z -3.5 and the row of creatures at z 8.5 both lie
    // inside, so terrain cannot come between them.
    for (int z = -8; z <= 14; ++z)
        for (int x = -5; x <= 21; ++x) {
            d.world.setBlock(x, floor - 1, z, BlockId::ZodazedTurf);
            for (int y = floor; y <= floor + 4; ++y)
                d.world.setBlock(x, y, z, BlockId::Air);
        }
    // The shifts round down for negative values, so -8 and -5 fall in chunk -1. The stage touches
    // three chunks along x and two along z. These bounds have to change together with those of the
    // block loop, or an edited chunk keeps its old light and mesh.
    for (int cz = -8 >> 4; cz <= 14 >> 4; ++cz)
        for (int cx = -5 >> 4; cx <= 21 >> 4; ++cx) {
            d.world.queueRelight(ChunkPos{cx, cz});
            d.cm->markRemesh(ChunkPos{cx, cz});
        }
    d.world.processRelights(64);
    static constexpr struct {
        EntityType type;
        float x;
    } kStagedZodazedLineup[] = {{EntityType::Feep, 1.5f}, {EntityType::Fig, 4.5f}, {EntityType::Numeral, 7.5f},
                                {EntityType::Fow, 10.5f}, {EntityType::Fowl, 13.5f}};
    for (const auto& row : kStagedZodazedLineup) {
        Entity& e = d.entities->spawn(row.type, {row.x, static_cast<float>(floor), 8.5f});
        e.size = mobDef(row.type).size;
        // A yaw of -90 turns the creatures toward -z, where the camera stands.
        e.yaw = -90.0f;
        e.idleTimer = 1000.0f;
        if (row.type == EntityType::Numeral && s.world.args.structure == "numeral_laser") {
            e.angry = true;
            e.variant = 2; // firing
            e.tacticTimer = 10.0f;
            e.alert = 1.0f;
            // The beam ends at the creature's own x and seven blocks in front of it, from z 8.5 to
            // 1.5. That is short of the camera at -3.5, so the beam is seen coming forward without
            // reaching the lens.
            aimNumeralBeam(e, {7.5f, floor + 1.1f, 1.5f});
        }
    }
    stagedPoseLook(s, {7.5f, floor + 2.4f, -3.5f}, {7.5f, floor + 1.3f, 8.5f});
}

// The Zodazed's start view, then the scene its name asks for.
void stageZodazed(Session& s, int floor)
{
    const std::string& name = s.world.args.structure;
    // This start view stays for a name that matches no branch below, and when the arrival or falls
    // search finds nothing. It is set without a warm-up, as stageDimensionPath runs one at the
    // final position.
    s.world.player.pos = {8.5f, floor + 13.0f, -26.0f};
    s.world.player.flying = true;
    s.world.player.syncCamera();
    stagedLook(s, {10.0f, floor + 16.0f, 40.0f});
    const WorldGen& gen = stagedWorld(s).generator();
    if (name == "zodazed_arrival") {
        World& w = stagedWorld(s).world;
        const Portal::SafeArrival f = Portal::findSafeArrival(w, {0.5f, 96.0f, 0.5f}, 5, 96, -1);
        if (!f.found)
            return;
        const Portal::ReturnWarp warp = Portal::buildZodazedReturnWarp(w, f.feet, {0.0f, 0.0f, -1.0f});
        // The gateway changed blocks, so each chunk it touched is queued for new light. The shift
        // keeps negative positions in the right chunk: x -1 belongs to chunk -1, while a division
        // by 16 would give 0.
        for (const glm::ivec3& c : warp.changed)
            w.queueRelight(ChunkPos{c.x >> 4, c.z >> 4});
        relightRegion(s.world, f.feet.x, f.feet.z);
        stagedPoseLook(s, {f.feet.x - 4.0f, f.feet.y + 2.0f, f.feet.z - 4.0f},
                       {static_cast<float>(f.feet.x), f.feet.y + 1.3f, f.feet.z + 3.0f});
        logInfo("Zodazed arrival preview: return gateway=%s at %d,%d,%d", warp.success ? "ready" : "failed", f.feet.x,
                f.feet.y, f.feet.z);
    } else if (name == "school" || name == "endless_school" || name == "school_hall" ||
               name.rfind("school_room", 0) == 0) {
        glm::ivec2 centre(0);
        int cx = 0, cz = 0;
        // The campus centre comes back through the captured variable. The search's own cx and cz
        // are only the point that led to it and are not used further. The view is framed even
        // without a hit, and the log then shows found=0.
        const bool found = stagedRingSearch(0, 5984, 16, [&](int x, int z) {
            return gen.zodazedSchoolCenterAt(x, z, centre.x, centre.y);
        }, cx, cz);
        if (name == "school_hall") {
            stagedPoseLook(s, {centre.x - 37.0f, 63.0f, centre.y + 0.5f}, {centre.x + 30.0f, 65.0f, centre.y + 0.5f});
        } else if (name.rfind("school_room", 0) == 0) {
            const int r = stagedSchoolRoom(name, gen.seed());
            // Rooms below 4 lie on the -z side of the centre and the others on the +z side, 21
            // blocks apart along x. Room 5 has its x0 at 21 blocks before the centre, so the
            // camera stands 17.5 before the centre and 7 to the +z side, looking deeper into that
            // side.
            const float side = r < 4 ? -1.0f : 1.0f;
            const float x0 = centre.x + 21.0f * static_cast<float>(r % 4) - 42.0f;
            stagedPoseLook(s, {x0 + 3.5f, 63.0f, centre.y + 7 * side}, {x0 + 13.0f, 65.0f, centre.y + 15 * side});
        } else {
            stagedPoseLook(s, {centre.x - 61.0f, 66.0f, centre.y - 15.0f}, {centre.x - 37.0f, 69.0f, centre.y + 5.0f});
        }
        logInfo("Zodazed school campus (%d,%d) found=%d", centre.x, centre.y, found ? 1 : 0);
    } else if (name == "latte_gate") {
        int gx = 0, gz = 0, gy = 0;
        gen.zodazedLatteGateNear(0, 0, gx, gz, gy);
        stagedPoseLook(s, {gx + 0.5f, gy + 4.0f, gz + 14.0f}, {gx - 0.5f, gy + 5.0f, static_cast<float>(gz)});
        logInfo("Zodazed latte gate at (%d,%d,%d)", gx, gy, gz);
    } else if (name == "falls" || name == "zodazed_falls") {
        int fy = 0, fx = 0, fz = 0;
        // Unlike most searches here, this one reads placed blocks instead of asking the generator,
        // so it leans on the warm-up dimensionEntryPose has done around (8, 8). The column comes
        // from the ring search and the height from the captured fy.
        const bool found = stagedRingSearch(0, 108, 4, [&](int x, int z) {
            for (int y = 110; y <= 129; ++y)
                if (stagedWorld(s).world.getBlock(x, y, z) == static_cast<BlockId>(344)) {
                    fy = y;
                    return true;
                }
            return false;
        }, fx, fz);
        logInfo("zodazed falls: (%d,%d,%d) found=%d", fx, fy, fz, found ? 1 : 0);
        if (found)
            stagedPoseLook(s, {fx - 62.0f, 106.0f, fz - 62.0f}, {fx + 0.5f, 112.0f, fz + 0.5f});
    } else if (name == "zodazed_wildlife" || name == "numeral_laser") {
        stageZodazedWildlife(s, floor);
    }
}

// A biome ring search from radius 48 in steps of 16 to 5984.
bool stagedBiomeSearch(const WorldGen& gen, Biome biome, int& x, int& z)
{
    return stagedRingSearch(48, 5984, 16, [&](int cx, int cz) { return gen.biomeAt(cx, cz) == biome; }, x, z);
}

// Starts at the origin itself and reaches 10000, so it can answer with a spot that
// stagedBiomeSearch passes over inside its first 48 blocks.
bool stagedBiomeSearchWide(const WorldGen& gen, Biome biome, int& x, int& z)
{
    return stagedRingSearch(0, 10000, 16, [&](int cx, int cz) { return gen.biomeAt(cx, cz) == biome; }, x, z);
}

struct StagedWeedVista {
    const char* name;
    int biome;
};

// Two spellings lead to the castle row's biome. stageAfterWarmUp compares whole names, so a
// further spelling needs a row of its own.
const StagedWeedVista kStagedWeedVistas[] = {
    {"limelight", 38}, {"redreel", 39},    {"summit", 40},   {"plumage", 41},
    {"castle_plus", 42}, {"castle+", 42}, {"sportsnet", 43}, {"news_net", 44},
};


// Biome vistas

struct StagedBiomeVista {
    const char* name;
    int biome;
    // Height of the camera above the terrain at the vista point. Only the inland view of
    // stageBiomeVista uses it; stageBiomeShore has its own heights.
    int heightAdd;
    // Sends the row to the basin averaging and the shore walk of stageBiomeShore.
    bool lake;
};

// "river" and "confluence" share a biome number; stageBiomeVista tells them apart by name and asks
// for a confluence sample as well.
const StagedBiomeVista kStagedBiomeVistas[] = {
    {"taiga", 60, 24, false},      {"birch_forest", 61, 24, false}, {"savanna", 62, 24, false},
    {"swamp", 63, 24, false},      {"meadow", 64, 24, false},       {"desert", 4, 24, false},
    {"jungle", 9, 24, false},      {"snowy", 8, 24, false},         {"ohio", 6, 24, false},
    {"purple_ice", 10, 24, false}, {"forest", 3, 24, false},        {"plains", 2, 24, false},
    {"taiwan", 18, 24, false},     {"redcap", 19, 24, false},       {"sulfur", 17, 24, false},
    {"kelp", 14, 24, false},       {"coral", 15, 24, false},        {"lake", 27, 24, true},
    {"river", 16, 24, false},      {"confluence", 16, 24, false},   {"mountains", 5, 40, false},
    {"wastes", 22, 24, false},     {"happy_bob_wastes", 22, 24, false}, {"deep_ocean", 13, 24, false},
};

// The lake's shore outward from (x, z): the first dry column in eight directions.
glm::vec2 stagedLakeShore(const WorldGen& gen, int x, int z, glm::ivec2& shore)
{
    const glm::ivec2 dirs[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // All eight directions are tried at one step count before the next, so the shore with the
    // fewest steps wins, and on a tie the earlier direction in the list. Diagonal steps are
    // longer, but the returned direction has length one: (1, 1) becomes about (0.71, 0.71). With
    // no dry column within 400 steps, the point 400 blocks along +x is reported.
    for (int d = 1; d <= 400; ++d)
        for (const glm::ivec2& n : dirs) {
            const RiverSample r = gen.riverSampleAt(x + d * n.x, z + d * n.y);
            if (r.feature == 0 && r.valley > 0.8f) {
                shore = {x + d * n.x, z + d * n.y};
                return glm::normalize(glm::vec2(n));
            }
        }
    shore = {x + 400, z};
    return {1.0f, 0.0f};
}

void stageBiomeShore(Session& s, const WorldGen& gen, const StagedBiomeVista& v, int x, int z, bool found)
{
    s.world.player.flying = true;
    // A hit may lie right at the lake's edge, so the point is moved to the middle of the lake.
    // Samples every 4 blocks, up to 128 away, count when they share the hit's basin and water
    // height, and their mean is taken: columns at x 100, 104 and 108 give 104. Without a counted
    // sample the hit itself stays.
    if (v.lake && found) {
        const RiverSample ref = gen.riverSampleAt(x, z);
        long long sx = 0, sz = 0, n = 0;
        for (int cz = z - 128; cz <= z + 128; cz += 4)
            for (int cx = x - 128; cx <= x + 128; cx += 4) {
                const RiverSample r = gen.riverSampleAt(cx, cz);
                if (r.feature == 2 && r.basin == ref.basin && r.waterY == ref.waterY) {
                    sx += cx;
                    sz += cz;
                    ++n;
                }
            }
        if (n > 0) {
            x = static_cast<int>(sx / n);
            z = static_cast<int>(sz / n);
        }
    }
    // Read after the lake may have moved x and z, so that height, look and log all belong to the
    // final point.
    const int h = gen.terrainHeightAt(x, z);
    glm::vec3 pose, look(x + 0.5f, h + 1.0f, z + 0.5f);
    glm::ivec2 reported(x, z);
    int surf = h;
    const bool water = WorldGen::biomeStats(static_cast<Biome>(v.biome)).aquatic;
    // The river case is decided before the general water case, because its camera is set from the
    // river's own water height and not from the bed.
    if (v.biome == 16 && !v.lake) {
        pose = {x + 18.5f, gen.riverSampleAt(x, z).waterY + 15.0f, z - 24.5f};
    } else if (v.lake) {
        const int w = gen.riverSampleAt(x, z).waterY;
        glm::ivec2 shore;
        const glm::vec2 n = stagedLakeShore(gen, x, z, shore);
        // From the shore the camera goes 12 blocks back over the lake, 8 sideways and 9 above the
        // water. With the shore direction (1, 0) that is shore.x - 12 and shore.z + 8, looking at
        // a point three blocks inland.
        pose = {shore.x - 12 * n.x - 8 * n.y, w + 9.0f, shore.y - 12 * n.y + 8 * n.x};
        reported = {shore.x + static_cast<int>(3 * n.x), shore.y + static_cast<int>(3 * n.y)};
        look = {reported.x + 0.5f, w + 1.0f, reported.y + 0.5f};
        surf = w;
    } else if (water) {
        // Five blocks above the bed, but never above 59: a bed at 40 gives 45, and one at 58 gives
        // 59.
        pose = {x + 0.5f, std::min(h + 5.0f, 59.0f), z - 7.5f};
    } else {
        pose = {x + 14.5f, h + 15.0f, z - 18.5f};
    }
    stagedPoseLook(s, pose, look);
    logInfo("%s biome vista: (%d,%d) surf=%d found=%d", v.name, reported.x, reported.y, surf, found ? 1 : 0);
}

// Returns true once the name is in the table, even if its biome was not found, and false lets
// stageStructPath try its next kind of scene.
bool stageBiomeVista(Session& s, const WorldGen& gen)
{
    const std::string& name = s.world.args.structure;
    for (const StagedBiomeVista& v : kStagedBiomeVistas) {
        if (name != v.name)
            continue;
        const Biome b = static_cast<Biome>(v.biome);
        const bool confluence = name == "confluence";
        int x = 0, z = 0;
        const bool found = stagedRingSearch(0, 10000, 16, [&](int cx, int cz) {
            return gen.biomeAt(cx, cz) == b && (!confluence || gen.riverSampleAt(cx, cz).confluence);
        }, x, z);
        const bool shore = WorldGen::biomeStats(b).aquatic || v.biome == 18 || v.biome == 19 || v.biome == 22;
        // An inland biome that was not found goes to the shore view as well and is logged there
        // with found=0. The code below can therefore count on a hit, which is why its log line
        // states found as a plain 1.
        if (shore || !found) {
            stageBiomeShore(s, gen, v, x, z, found);
            return true;
        }
        const int x0 = x, z0 = z;
        int dx = 0, dz = 0;
        // The first hit is often at the biome's edge. This second search runs over offsets from it
        // and wants the same biome 40 blocks away on all four sides, so that the view is filled
        // with it. A hit at (320, -160) with the offset (32, 16) moves to (352, -144). If no such
        // place turns up, the first hit stays.
        if (stagedRingSearch(0, 2400, 16, [&](int ox, int oz) {
                const int cx = x0 + ox, cz = z0 + oz;
                return gen.biomeAt(cx, cz) == b && gen.biomeAt(cx + 40, cz) == b && gen.biomeAt(cx - 40, cz) == b &&
                       gen.biomeAt(cx, cz + 40) == b && gen.biomeAt(cx, cz - 40) == b;
            }, dx, dz)) {
            x = x0 + dx;
            z = z0 + dz;
        }
        const int h = gen.terrainHeightAt(x, z);
        stagedPoseLook(s, {x - 42.5f, static_cast<float>(h + v.heightAdd), z - 42.5f}, {x + 0.5f, h + 2.0f, z + 0.5f});
        logInfo("%s landscape vista: (%d,%d) surf=%d found=%d", name.c_str(), x, z, h, 1);
        return true;
    }
    return false;
}

// Dimension scenes of the further dimensions

void stageFurtherDimensionScenes(Session& s, DimId d)
{
    // The blocks below are independent tests of dimension and name, not a chain, so a new one must
    // not match a scene another already handles. Flight is still on from dimensionEntryPose where
    // a block sets the position directly. The log's found=0 marks a view framed without a real
    // site.
    const std::string& name = s.world.args.structure;
    const WorldGen& gen = stagedWorld(s).generator();
    if (d == DimId::RevavAri && (name == "wastes" || name == "happy_bob_wastes")) {
        int x = 0, z = 0;
        const bool found = stagedBiomeSearchWide(gen, static_cast<Biome>(22), x, z);
        const int h = gen.terrainHeightAt(x, z);
        s.world.player.pos = {x + 18.5f, h + 18.0f, z - 24.5f};
        s.world.player.syncCamera();
        warmUpChunksAt(s, s.world.player.pos);
        stagedLook(s, {x + 0.5f, h + 2.0f, z + 0.5f});
        logInfo("revav ari wastes vista (%d,%d) found=%d", x, z, found ? 1 : 0);
    }
    if (d == DimId::RevavAri && (name == "firehouse" || name == "firehouse_subs")) {
        glm::ivec3 f(0);
        const bool found = Structures::nearestFirehouse(gen, 0, 0, f);
        stagedPoseLook(s, {f.x + 18.5f, f.y + 13.0f, f.z - 24.5f}, {f.x + 0.5f, f.y + 3.0f, f.z + 0.5f});
        logInfo("revav ari firehouse (%d,%d,%d) found=%d", f.x, f.y, f.z, found ? 1 : 0);
    }
    if (d == DimId::Inferno && name == "zodazed_fortress") {
        glm::ivec3 f(0);
        const bool found = Structures::nearestZodazedFortress(gen, 0, 0, f);
        if (found) {
            stagedPoseLook(s, {f.x + 34.0f, f.y + 19.0f, f.z - 43.0f}, {static_cast<float>(f.x), f.y + 4.0f,
                                                                         static_cast<float>(f.z)});
            // The creatures are added after the pose, whose warm-up runs first, and only at a
            // fortress that was really found.
            EntityManager& e = *stagedWorld(s).entities;
            for (const int dx : {-6, -3, 0})
                e.spawn(static_cast<EntityType>(142), glm::vec3(f + glm::ivec3(dx, 1, -4)));
            for (const int dx : {-8, 0, 8})
                e.spawn(static_cast<EntityType>(28), glm::vec3(f + glm::ivec3(dx, 4, -18)));
        }
        logInfo("Zodazed fortress (%d,%d,%d), found=%d", f.x, f.y, f.z, found ? 1 : 0);
    }
    if (d == DimId::Inferno && (name == "ember_grove" || name == "soul_dunes" || name == "lumenite_grotto" ||
                                name == "inferno_life")) {
        // "ember_grove" and "inferno_life" both end up with the last number; the life scene then
        // adds its creatures to the same view.
        const int biome = name == "soul_dunes" ? 55 : name == "lumenite_grotto" ? 56 : 54;
        int x = 0, z = 0;
        stagedRingSearch(32, 4000, 32, [&](int cx, int cz) {
            if (gen.biomeAt(cx, cz) != static_cast<Biome>(biome))
                return false;
            const InfernoTerrain t = gen.infernoTerrainAt(cx, cz);
            // Only columns whose floor lies more than two blocks above the lava count, so with
            // lava at 30 the floor must be at 33 or higher.
            return t.floorY > t.lavaY + 2;
        }, x, z);
        const int floorY = gen.infernoTerrainAt(x, z).floorY;
        stagedPoseLook(s, {x + 19.5f, floorY + 17.0f, z - 26.5f}, {x + 0.5f, floorY + 4.0f, z + 0.5f});
        if (name == "inferno_life") {
            // The life scene moves in closer than the landscape view just posed, from 26.5 to 6.5
            // blocks in front of the site. It relies on that pose's warm-up and turns the camera
            // again at the end.
            s.world.player.pos = {x + 0.5f, floorY + 2.0f, z - 6.5f};
            s.world.player.syncCamera();
            EntityManager& e = *stagedWorld(s).entities;
            for (const float dx : {-2.0f, 0.0f, 2.0f})
                e.spawn(static_cast<EntityType>(142), {x + dx, floorY + 1.0f, z + 0.5f});
            for (const float dx : {-2.0f, -0.6f, 0.8f, 2.2f})
                e.spawn(static_cast<EntityType>(143), {x + dx, floorY + 3.0f, z + 1.5f});
            stagedLook(s, {x + 0.5f, floorY + 1.9f, z + 0.5f});
        }
        logInfo("Inferno biome %s at %d,%d", WorldGen::biomeStats(static_cast<Biome>(biome)).name, x, z);
    }
    if (d == DimId::Second && isSecondSite(name)) {
        int kind = -1;
        glm::ivec3 f(0);
        const bool found = SecondContent::nearestLandmark(gen.seed(), 0, 0, name, f, &kind);
        // The site is warmed up on its own as well as the camera's position, which lies more than
        // 30 blocks away from it.
        warmUpChunksAt(s, {f.x + 0.5f, f.y + 8.0f, f.z + 0.5f});
        stagedPoseLook(s, {f.x + 24.5f, f.y + 16.0f, f.z - 32.5f}, {f.x + 0.5f, f.y + 2.5f, f.z + 0.5f});
        if (name == "second_crater" || name == "starfall_crater" || name == "crater") {
            EntityManager& e = *stagedWorld(s).entities;
            e.spawn(static_cast<EntityType>(88), {f.x + 0.5f, f.y + 5.0f, f.z + 0.5f});
            e.spawn(static_cast<EntityType>(92), {f.x + 4.5f, f.y + 2.0f, f.z + 4.5f});
        }
        logInfo("second landmark %s (%d,%d,%d) kind=%d found=%d", name.c_str(), f.x, f.y, f.z, kind, found ? 1 : 0);
    }
    if (d == DimId::Inferno && isHairdryerSite(name)) {
        int x = 0, z = 0;
        const bool found = stagedBiomeSearchWide(gen, static_cast<Biome>(33), x, z);
        const int h = gen.terrainHeightAt(x, z);
        stagedPoseLook(s, {x + 15.5f, h + 15.0f, z - 19.5f}, {x + 0.5f, h + 3.0f, z + 0.5f});
        logInfo("inferno hairdryer vista (%d,%d) found=%d", x, z, found ? 1 : 0);
    }
    if (d == DimId::Jade && isLavenderSite(name)) {
        int bestRise = -1, bx = 0, bz = 0;
        // Every eighth column of the whole square is visited, 626 along each axis, because the
        // tallest cliff is wanted and not the nearest. Equal rises keep the one met first. If the
        // biome never occurs, the view falls on (0, 0) and the log shows a rise of -1.
        for (int z = -2500; z <= 2500; z += 8)
            for (int x = -2500; x <= 2500; x += 8) {
                if (gen.biomeAt(x, z) != static_cast<Biome>(32))
                    continue;
                const int rise = gen.terrainHeightAt(x, z) - gen.lavenderCliffBaseHeightAt(x, z);
                if (rise > bestRise) {
                    bestRise = rise;
                    bx = x;
                    bz = z;
                }
            }
        const int h = gen.terrainHeightAt(bx, bz);
        stagedPoseLook(s, {bx + 34.5f, h + 22.0f, bz - 42.5f}, {bx + 0.5f, h - 4.0f, bz + 0.5f});
        logInfo("lavender cliffs vista (%d,%d) rise=%d", bx, bz, bestRise);
    }
    if (d == DimId::Weed && name == "asteroid" && stagedWorld(s).asteroids) {
        AsteroidSystem& a = *stagedWorld(s).asteroids;
        Player& p = s.world.player;
        warmUpChunksAt(s, p.pos);
        a.forceStart(p.pos, 0.0f);
        a.tick(1.0, 0.1f, p.pos, &p);
        // The fall is played through here by hand, so that the picture shows its outcome. Up to 40
        // further ticks of a tenth each run while the impact is in progress, with the time passed
        // in rising from 1.1 to at most 5.0, and the impact point is read only afterwards.
        for (int k = 0; k < 40 && a.impacting(); ++k)
            a.tick(1.1 + 0.1 * k, 0.1f, p.pos, &p);
        const glm::vec3 c = a.impactPoint();
        stagedPoseLook(s, {c.x + 18.0f, c.y + 15.0f, c.z - 25.0f}, {c.x, c.y - 3.5f, c.z});
    }
    if (d == DimId::Poop && name == "scatling_dock") {
        const glm::vec3 arrival = Structures::scatlingDockArrival();
        warmUpChunksAt(s, arrival);
        // The dock is restored after the arrival's chunks have been warmed up, and the terminal is
        // then expected among its blocks; the log line checks that it is there.
        restoreScatlingDock(s.world, &stagedWorld(s), false);
        s.world.player.pos = arrival + glm::vec3(0.0f, 0.0f, 4.0f);
        s.world.player.flying = false;
        s.world.player.syncCamera();
        HudRefs hud = hudRefs(s);
        // This step has to come before the focus is worked out, since the campaign target is read
        // from the panel state right after it.
        scatlingCampaignStep(hud, s.world.now);
        const glm::ivec3 terminal = Structures::scatlingDockTerminal();
        const HudPanelState& st = s.frame.hudPanels;
        const glm::vec3 t = glm::vec3(terminal) + glm::vec3(0.5f);
        const glm::vec3 focus =
            st.campaignValid ? st.campaignTarget + glm::vec3(0.0f, 20.0f, 0.0f) : glm::vec3(terminal);
        // The look leans a little from the terminal toward the campaign target: with the terminal
        // at x 10.5 and the target at 110.5 it aims at 25.5. Without a valid target both parts are
        // the terminal, so it stays in the middle of the view.
        stagedLook(s, 0.85f * t + 0.15f * focus);
        s.frame.hudPanels.scatlingCardUntil = s.world.now + 4.5;
        warmUpChunksAt(s, s.world.player.pos);
        logInfo("scatling dock framed: terminal=%d target=(%.0f,%.0f,%.0f) has=%d",
                stagedWorld(s).world.getBlock(terminal.x, terminal.y, terminal.z) == BlockId::SewerPipeTerminal ? 1 : 0,
                st.campaignTarget.x, st.campaignTarget.y, st.campaignTarget.z, st.campaignValid ? 1 : 0);
    }
    // This is the default view of the dimension, used for an empty name too. The names left out
    // have scenes of their own, here or in stageAfterWarmUp, and would otherwise have their pose
    // overwritten.
    if (d == DimId::Poop && name != "scatling_dock" && name != "homeroom" && name != "homeroom_biome") {
        s.world.player.pos = {0.5f, 67.5f, 8.5f};
        s.world.player.flying = true;
        s.world.player.syncCamera();
        stagedLook(s, {0.5f, 63.3f, 17.5f});
        warmUpChunksAt(s, s.world.player.pos);
        EntityManager& e = *stagedWorld(s).entities;
        e.spawn(static_cast<EntityType>(93), {-3.5f, 63.0f, 15.5f});
        e.spawn(static_cast<EntityType>(94), {3.5f, 63.0f, 17.5f});
        e.spawn(static_cast<EntityType>(95), {-0.5f, 64.0f, 14.5f});
        e.spawn(static_cast<EntityType>(96), {0.5f, 62.35f, 21.5f});
        logInfo("poop dimension framed (four scat enemy types)");
    }
}

// Holds the scenes that build on the finished entry pose. floor is the first open block above the
// ground at (8, 8), as dimensionEntryPose found it, and serves only for things placed in that
// column.
void stageAfterWarmUp(Session& s, DimId d, int floor)
{
    const std::string& name = s.world.args.structure;
    const WorldGen& gen = stagedWorld(s).generator();
    if (d == DimId::Weed && (name == "retro_phone" || name == "phone")) {
        Entity& phone = stagedWorld(s).entities->spawn(EntityType::RetroPhone, {8.5f, static_cast<float>(floor), 8.5f});
        phone.yaw = 180.0f;
        phone.idleTimer = 999.0f;
        stagedPoseLook(s, {8.5f, floor + 2.0f, 4.5f}, {8.5f, floor + 0.35f, 8.5f});
        logInfo("Vadez Uzed phone visual QA at (8,%d,8)", floor);
    }
    if (d == DimId::Poop && (name == "homeroom" || name == "homeroom_biome")) {
        int x = 0, z = 0;
        const bool found = stagedBiomeSearch(gen, static_cast<Biome>(45), x, z);
        const int h = gen.terrainHeightAt(x, z);
        stagedPoseLook(s, {x + 22.5f, h + 16.0f, z - 28.5f}, {x + 0.5f, h + 1.5f, z + 0.5f});
        logInfo("Homeroom Scatling biome vista (%d,%d) found=%d", x, z, found ? 1 : 0);
    }
    if (d == DimId::Jade) {
        int x = 0, z = 0;
        if (name == "moon_asteroid" || name == "asteroid_landing" || name == "oil" || name == "oil_field" ||
            name == "derrick") {
            const bool moon = name == "moon_asteroid" || name == "asteroid_landing";
            const bool found = moon ? gen.nearestMoonAsteroidLanding(0, 0, x, z) : gen.nearestJadeOilField(0, 0, x, z);
            warmUpChunksAt(s, {x + 0.5f, 90.0f, z + 0.5f});
            // The two sites differ only in how they are found and how near the camera stands. Both
            // heights come from the generator's surface at the site.
            const int top = gen.surfaceHeight(x, z);
            if (moon)
                stagedPoseLook(s, {x + 8.5f, top + 7.0f, z - 10.5f}, {x + 0.5f, top + 1.0f, z + 0.5f});
            else
                stagedPoseLook(s, {x + 7.5f, top + 6.0f, z - 9.5f}, {x + 0.5f, top + 0.5f, z + 0.5f});
            logInfo("%s (%d,%d) surface=%d found=%d", moon ? "moon asteroid landing" : "jade oil field", x, z, top,
                    found ? 1 : 0);
        } else if (name == "jade_city" || name == "jadecity" || name == "city") {
            glm::ivec3 p(0);
            const bool found = Structures::nearestJadeCity(gen, 0, 0, p);
            warmUpChunksAt(s, {p.x + 0.5f, p.y + 16.0f, p.z + 0.5f});
            stagedPoseLook(s, {p.x + 58.5f, p.y + 42.0f, p.z - 62.5f}, {p.x + 0.5f, p.y + 12.0f, p.z + 0.5f});
            logInfo("jade city (%d,%d,%d) found=%d", p.x, p.y, p.z, found ? 1 : 0);
        }
    }
    if (d == DimId::Weed) {
        if (name == "bison_stadium" || name == "mental_health_stadium" || name == "stadium") {
            glm::ivec3 p(0);
            const bool found = Structures::bisonStadiumLocation(gen, p);
            stagedPoseLook(s, {p.x + 58.5f, p.y + 38.0f, p.z - 70.5f}, {p.x + 0.5f, p.y + 7.0f, p.z + 0.5f});
            logInfo("Bison Field Stadium (%d,%d,%d) found=%d", p.x, p.y, p.z, found ? 1 : 0);
        }
        for (const StagedWeedVista& v : kStagedWeedVistas) {
            if (name != v.name)
                continue;
            int x = 0, z = 0;
            const Biome biome = static_cast<Biome>(v.biome);
            const bool found = stagedBiomeSearch(gen, biome, x, z);
            const int h = gen.terrainHeightAt(x, z);
            stagedPoseLook(s, {x + 20.5f, h + 17.0f, z - 27.5f}, {x + 0.5f, h + 1.0f, z + 0.5f});
            logInfo("Vadez Uzed %s vista (%d,%d) found=%d", WorldGen::biomeStats(biome).name, x, z, found ? 1 : 0);
        }
    }
    stageFurtherDimensionScenes(s, d);
    if (d == DimId::RevavAri && s.world.args.boss) {
        int x = 0, z = 0;
        if (gen.revavAriLairCenterNear(8, 8, 1200, x, z)) {
            // The lair's chunks are warmed up before the scan because it reads placed blocks. It
            // goes down from 120 to the first solid block with an open one above, and keeps 70 if
            // there is none. With the top at 64 the star is put at 65.
            warmUpChunksAt(s, {x + 0.5f, 80.0f, z + 0.5f});
            int top = 70;
            for (int y = 120; y >= 3; --y)
                if (stagedSolidAt(s, x, y, z) && !stagedSolidAt(s, x, y + 1, z)) {
                    top = y;
                    break;
                }
            stagedWorld(s).entities->spawn(EntityType::SleepyStar, {x + 0.5f, top + 1.0f, z + 0.5f});
            stagedPoseLook(s, {x + 0.5f, top + 4.0f, z - 6.0f}, {x + 0.5f, top + 2.5f, z + 0.5f});
            logInfo("lair at (%d,%d) top=%d", x, z, top);
        }
    }
    if (d == DimId::NoahsArk && s.world.args.noahsArk) {
        warmUpChunksAt(s, {0.5f, 70.0f, 0.5f});
        s.world.story.bossDefeatEvent = false; // no defeat countdown over the altar shot
        stagedPoseLook(s, {15.5f, 71.5f, -27.5f}, {-11.5f, 66.0f, 0.5f});
        logInfo("noah's ark framed (Zuvovoz finale altar)");
    }
}

// The common entry: spawn pose, floor scan at (8, 8), the entry look.
int dimensionEntryPose(Session& s, std::optional<DimId> d)
{
    // No dimension means the Overworld, which is kept as it is and only made active. Any other is
    // built anew from a seed derived from the world's, so references taken before this call may no
    // longer hold.
    if (d)
        replaceStagedDimension(s, *d, dimSeed(s.world.seed, *d), nullptr);
    else
        s.world.activeDim = DimId::Overworld;
    const DimensionEntryHeights h = dimensionEntryHeights(d);
    stagedPose(s, {8.5f, static_cast<float>(h.spawn), 8.5f});
    int floor = h.fixedFloor;
    // Needs the warm-up above, as it reads placed blocks. The highest solid block with an open one
    // over it sets the floor one above itself: ground at 63 gives 64, and the camera goes to 67.
    // If the scan finds nothing, the fixed height stands.
    for (int y = h.scanFrom; y > 2; --y)
        if (stagedSolidAt(s, 8, y, 8) && !stagedSolidAt(s, 8, y + 1, 8)) {
            floor = y + 1;
            break;
        }
    s.world.player.pos = {8.5f, floor + 3.0f, -4.0f};
    s.world.player.flying = true;
    s.world.player.syncCamera();
    stagedLook(s, {8.5f, floor + 1.0f, 14.0f});
    return floor;
}

// The steps depend on their order: the entry builds the dimension and its floor, the dimension's
// own scene may move the player, the warm-up covers where the player ended up, and the remaining
// scenes build on that. An implied dimension was chosen through the structure name, so no
// dimension argument is logged for it.
void stageDimensionPath(Session& s, std::optional<DimId> d, bool implied)
{
    const int floor = dimensionEntryPose(s, d);
    const DimId active = d.value_or(DimId::Overworld);
    if (active == DimId::JorvPocket)
        stageJorvPocket(s);
    if (active == DimId::Latte)
        stageLatte(s);
    if (active == DimId::Crucible)
        stageChamber(s);
    if (active == DimId::Zodazed)
        stageZodazed(s, floor);
    warmUpChunksAt(s, s.world.player.pos);
    if (active == DimId::Fractal) {
        // The journey's view looks along +z and slightly down, whatever angle the entry pose left.
        stagedLook(s, s.world.player.eyePos() + glm::vec3(0.0f, -0.1f, 1.0f));
        advanceStagedJourney(s.journey, s.world.args);
    }
    stageAfterWarmUp(s, active, floor);
    logInfo("dim %s spawn y=%d | %zu chunks", implied ? "" : s.world.args.dim.c_str(), floor,
            stagedWorld(s).world.loadedCount());
}

// Struct path scenes (current dimension)

void stageSeashells(Session& s, const WorldGen& gen)
{
    int sx = 0, sz = 0;
    bool found = false;
    int cx = 0, cz = 0;
    // The ring steps 16 blocks and stops at the first beach-numbered column that has a shell
    // within 16 blocks on either axis. The shell's own position is kept in sx and sz; cx and cz
    // only hold the ring point beside it.
    stagedRingSearch(0, 4992, 16, [&](int x, int z) {
        if (gen.biomeAt(x, z) != static_cast<Biome>(1))
            return false;
        for (int dz = -16; dz <= 16; ++dz)
            for (int dx = -16; dx <= 16; ++dx)
                if (gen.seashellAt(x + dx, z + dz)) {
                    sx = x + dx;
                    sz = z + dz;
                    found = true;
                    return true;
                }
        return false;
    }, cx, cz);
    const int h = gen.terrainHeightAt(sx, sz);
    stagedPoseLook(s, {sx + 3.8f, h + 2.1f, sz - 4.2f}, {sx + 0.5f, h + 1.08f, sz + 0.5f});
    // The search trusted the generator, while this looks at the block that was really placed. It
    // has to follow the pose, whose warm-up covers the spot.
    const bool generated = found && stagedWorld(s).world.getBlock(sx, h + 1, sz) == static_cast<BlockId>(135);
    logInfo("seashell shore: (%d,%d) surf=%d generated=%d", sx, sz, h, generated ? 1 : 0);
}

void stageChannelVista(Session& s, const WorldGen& gen, bool creek)
{
    glm::ivec2 f(0);
    bool found = false;
    if (creek) {
        glm::ivec2 coarse(0);
        bool any = false;
        // The creek is found in two passes, since testing each column of the whole area would take
        // far longer. A 48-block grid finds the first column of the biome, then the columns up to
        // 192 blocks around it are tested for the channel itself. If the grid finds nothing, the
        // second pass is skipped and the view falls on (0, 0).
        for (int z = -6000; z <= 5952 && !any; z += 48)
            for (int x = -6000; x <= 5952 && !any; x += 48)
                if (gen.biomeAt(x, z) == static_cast<Biome>(12)) {
                    coarse = {x, z};
                    any = true;
                }
        for (int dz = -192; dz <= 191 && any && !found; ++dz)
            for (int dx = -192; dx <= 192 && !found; ++dx) {
                const int x = coarse.x + dx, z = coarse.y + dz;
                if (gen.biomeAt(x, z) == static_cast<Biome>(12) && gen.tevakCreekChannelAt(x, z)) {
                    f = {x, z};
                    found = true;
                }
            }
    } else {
        // The other vista goes from patch to patch instead: cells without a patch centre are
        // passed over, and up to 96 blocks around each centre are tested. The found test in each
        // loop header ends all four at the first hit.
        for (int cx = -30; cx <= 30 && !found; ++cx)
            for (int cz = -30; cz <= 30 && !found; ++cz) {
                int px = 0, pz = 0;
                if (!gen.rudovovPatchCenter(cx, cz, px, pz))
                    continue;
                for (int dz = -96; dz <= 96 && !found; ++dz)
                    for (int dx = -96; dx <= 96 && !found; ++dx) {
                        const int x = px + dx, z = pz + dz;
                        if (gen.biomeAt(x, z) == static_cast<Biome>(11) && gen.rudovovSludgeChannelAt(x, z)) {
                            f = {x, z};
                            found = true;
                        }
                    }
            }
    }
    const int h = gen.terrainHeightAt(f.x, f.y);
    logInfo("%s vista: (%d,%d) surf=%d found=%d", s.world.args.structure.c_str(), f.x, f.y, h, found ? 1 : 0);
    stagedPoseLook(s, {f.x + 24.5f, h + 22.0f, f.y - 30.5f}, {f.x + 0.5f, h + 0.5f, f.y + 0.5f});
}

bool stageStructPath(Session& s)
{
    const std::string& name = s.world.args.structure;
    const WorldGen& gen = stagedWorld(s).generator();
    if (name == "seashell" || name == "seashells") {
        stageSeashells(s, gen);
    } else if (name == "rudovov" || name == "rudovov_trash_heap" || name == "tevak_creek" || name == "creek") {
        stageChannelVista(s, gen, name == "tevak_creek" || name == "creek");
    } else if (name == "ohio_gate") {
        glm::ivec3 p(0);
        int cx = 0, cz = 0;
        const bool found = stagedRingSearch(0, 60, 1, [&](int x, int z) { return gen.ohioPortalCenter(x, z, p); }, cx, cz);
        stagedPoseLook(s, {p.x + 6.5f, p.y + 1.0f, p.z - 3.5f}, {p.x - 3.0f, p.y + 2.8f, static_cast<float>(p.z)});
        logInfo("Ohio natural Zodazed gate (%d,%d,%d) found=%d", p.x, p.y, p.z, found ? 1 : 0);
    } else if (name == "waterfall") {
        RiverCrossing c;
        int cx = 0, cz = 0;
        // The ring runs over points 1024 blocks apart, so (2, -1) asks at (2048, -1024). The
        // crossing comes back through the captured c.
        const bool found = stagedRingSearch(0, 8, 1, [&](int x, int z) {
            return gen.nearestWaterfall(x * 1024, z * 1024, 1600, c);
        }, cx, cz);
        const float t = static_cast<float>(c.waterY);
        // The camera stands 16 blocks along the stream's direction and 11 across it. For the
        // direction (1, 0) that is c.x + 16 and c.z + 11, five above the water and looking two
        // below it.
        stagedPoseLook(s, {c.x + 16 * c.dirX - 11 * c.dirZ, t + 5, c.z + 16 * c.dirZ + 11 * c.dirX}, {c.x, t - 2, c.z});
        logInfo("Natural waterfall (%.1f,%d,%.1f) found=%d", c.x, c.waterY, c.z, found ? 1 : 0);
    } else if (name == "bridge") {
        RiverCrossing c;
        const bool found = Structures::nearestRiverBridge(gen, 0, 0, c);
        const int half = static_cast<int>(std::ceil(c.width / 2));
        // How far from the middle the banks are measured. A half width below 4 gives 8, a width of
        // 10 gives 9, and from a half width of 11 on it stays at 15.
        const float reach = half < 4 ? 8.0f : static_cast<float>(std::min(half, 11) + 4);
        const int bankA = gen.surfaceHeight(static_cast<int>(std::lround(c.x - reach * c.dirZ)),
                                            static_cast<int>(std::lround(c.z + reach * c.dirX)));
        const int bankB = gen.surfaceHeight(static_cast<int>(std::lround(c.x + reach * c.dirZ)),
                                            static_cast<int>(std::lround(c.z - reach * c.dirX)));
        // The deck height is worked out from the ground on both sides, across the flow: three
        // above the water or one above the higher bank, whichever is more. Water at 62 with banks
        // at 66 and 64 gives 67.
        const int deck = std::max(c.waterY + 3, std::max(bankA, bankB) + 1);
        stagedPoseLook(s, {c.x + 26 * c.dirX - 24 * c.dirZ, deck + 18.0f, c.z + 26 * c.dirZ + 24 * c.dirX},
                       {c.x, deck + 1.0f, c.z});
        logInfo("river bridge vista: (%.0f,%.0f) deck=%d width=%.1f found=%d", c.x, c.z, deck, c.width,
                found ? 1 : 0);
    } else if (!stageBiomeVista(s, gen) && !stageLandscapeScene(s, gen) && !stageOriginSet(s, gen)) {
        stageStructureVista(s, gen);
    }
    return true;
}

void stageTutorial(Session& s)
{
    const std::string& name = s.world.args.structure;
    if (name == "tutorial_spawn") {
        stagedPoseLook(s, {38.0f, 88.0f, 24.0f}, {0.0f, 66.0f, -4.0f});
    } else if (name == "tutorial_finale") {
        // The stage is set before the view so that the picture is taken with the tutorial in its
        // finale state. Names other than these two get the wide view.
        s.world.level.tutorialStage = 5;
        stagedPoseLook(s, {0.5f, 68.0f, 45.5f},
                       glm::vec3(TutorialWorld::finaleLessonAltarPosition()) + glm::vec3(0.5f, 1.0f, 0.5f));
    } else {
        stagedPoseLook(s, {88.0f, 96.0f, 145.0f}, {0.0f, 68.0f, 104.0f});
    }
}

// The Jade or Weed dimension entered without the dimension path.
bool specialStagedEntry(Session& s)
{
    // Both the dimension and one of its special scenes must be asked for. The dimension is then
    // built without entry pose or floor scan, because the scene that follows sets its own view.
    // The result tells stageCaptureScene to leave the dimension path out.
    const Args& a = s.world.args;
    DimId d;
    if (a.dim == "jade" && (a.jadetech || a.refinery || a.hubui || a.structure == "multiblock_guide"))
        d = DimId::Jade;
    else if (a.dim == "weed" && a.structure == "oriel")
        d = DimId::Weed;
    else
        return false;
    replaceStagedDimension(s, d, dimSeed(s.world.seed, d), nullptr);
    return true;
}

} // namespace

// Starts the journey afresh and plays it forward with made-up input, so the same arguments lead
// through the same steps. The pointer rests in the middle of a 16 to 9 view throughout.
void advanceStagedJourney(FractalJourney& j, const Args& a)
{
    j = FractalJourney{};
    FractalJourney::Input in;
    in.mouseX = 0.5f;
    in.mouseY = 0.5f;
    in.aspect = 16.0f / 9.0f;
    // A lost or paged view starts 70 seconds in and ignores the trip time. Otherwise the trip time
    // counts, with a negative one taken as 0.
    j.update(a.fractalLost || a.tripPage > 0 ? 70.0f : std::max(a.tripTime, 0.0f), in);
    // If the journey stands in its contact phase at this point, one more second is played before
    // any page is turned.
    if (j.phase() == FractalJourney::Phase::Contact)
        j.update(1.0f, in);
    FractalJourney::Input turn = in;
    turn.push = true;
    // The push lasts a single step of a sixtieth of a second, and the following 180 steps give the
    // page three seconds without it. With the second before the push, two pages take a little over
    // eight seconds.
    for (int page = 0; page < a.tripPage; ++page) {
        j.update(1.0f, in);
        j.update(1.0f / 60.0f, turn);
        for (int k = 0; k < 180; ++k)
            j.update(1.0f / 60.0f, in);
    }
    if (a.tripInventory) {
        FractalJourney::Input open = in;
        // A step of zero length delivers the toggle without moving the journey's time on.
        open.toggleInventory = true;
        j.update(0.0f, open);
    }
}

// True means the scene is settled and stageCapture stops there; false hands over to the wildlife
// capture and the demo stage. A run without a screenshot gets false at once.
bool stageCaptureScene(Session& s)
{
    const Args& a = s.world.args;
    if (a.screenshot.empty())
        return false;
    // The Jade or Weed entry comes first: the tutorial and stream-test poses
    // then stand in the dimension it entered.
    const bool special = specialStagedEntry(s);
    if (a.tutorial) {
        stageTutorial(s);
        return true;
    }
    if (a.streamTest) {
        Player& p = s.world.player;
        const int h = currentDimension(s.world)->generator().terrainHeightAt(0, 0);
        // Set directly rather than through stagedPose, so no chunks are warmed up beforehand and
        // the test begins with the loading still to do.
        p.pos = glm::vec3(0.5f, static_cast<float>(h + 24), 0.5f);
        p.flying = true;
        p.syncCamera();
        return true;
    }
    if (a.dim.empty() && a.structure.empty())
        return false;
    const bool implied = isSecondSite(a.structure) || isHairdryerSite(a.structure) || isLavenderSite(a.structure);
    // An implied site goes down the dimension path even after a special entry, while a named
    // dimension does so only if the special entry did not already build it.
    if ((!a.dim.empty() && !special) || implied) {
        stageDimensionPath(s, stagedDimensionFor(a.dim, a.structure), implied);
        return true;
    }
    if (a.structure.empty())
        return false; // a special entry's scene is the demo stage, in the dimension it entered
    // Names the start-up checks stage later are not scenes of this step.
    const bool laterStep = a.structure == "zodazed_gate" || a.structure.rfind("ark_gate", 0) == 0 ||
                           a.structure == "inferno_forge" || a.structure.rfind("progression_", 0) == 0;
    if (!laterStep)
        stageStructPath(s);
    // True also for a name left to a later step, which keeps stageCapture from building the demo
    // stage in its place.
    return true;
}

namespace {

// True when something is to be set up on the demo stage, for which findStage picks flat plains
// instead of a beach.
bool stageFlagOf(const Args& a)
{
    if (a.mobs || a.family || a.neighbor || a.inv || a.itemRender || !a.heldPreview.empty() ||
        !a.mobCardPreview.empty() || a.jadetech || a.tntDemo || a.chiselDemo)
        return true;
    return !a.wildlife.empty();
}

// The search below walks outward from the origin and first touches each of the
// four large terrain cells around it (rivers) one after another; building them
// side by side first saves most of that wait.
void prewarmAroundOrigin(const WorldGen& gen)
{
    std::vector<std::future<void>> jobs;
    for (const int z : {-1, 0})
        for (const int x : {-1, 0}) {
            // The four calls share one generator, so terrainHeightAt has to bear being called from
            // several threads at once. A failed start leaves only the inner loop, and the jobs
            // already running are still waited for below.
            try {
                jobs.push_back(std::async(std::launch::async, [&gen, x, z] { (void)gen.terrainHeightAt(x, z); }));
            } catch (const std::system_error&) {
                break; // no thread: the search builds them itself
            }
        }
    // All jobs must end before this returns, as they hold a reference to the generator. get also
    // passes on an exception thrown in a job.
    for (std::future<void>& j : jobs)
        j.get();
}

// The demo stage's site near the origin: a beach column, or with a stage to build
// a flat plains patch.
void findStage(const WorldGen& gen, bool flag, int& sx, int& sy, int& sz)
{
    sx = 0;
    sz = 0;
    // Accepts plains between 65 and 69 whose surroundings, 25 points up to four blocks away,
    // differ by at most two in height: at 67, each must lie from 65 to 69. Points in a biome
    // numbered below 2 rule the place out.
    auto flatPlains = [&](int x, int z) {
        const int h = gen.terrainHeightAt(x, z);
        if (gen.biomeAt(x, z) != Biome::Plains || h < 65 || h >= 70)
            return false;
        for (int dz = -4; dz <= 4; dz += 2)
            for (int dx = -4; dx <= 4; dx += 2)
                if (static_cast<int>(gen.biomeAt(x + dx, z + dz)) < 2 ||
                    std::abs(gen.terrainHeightAt(x + dx, z + dz) - h) > 2)
                    return false;
        return true;
    };
    auto beach = [&](int x, int z) {
        const int h = gen.terrainHeightAt(x, z);
        return gen.biomeAt(x, z) == Biome::Beach && h >= 61 && h <= 64;
    };
    prewarmAroundOrigin(gen);
    if (flag)
        stagedRingSearch(0, 600, 3, flatPlains, sx, sz);
    else
        stagedRingSearch(0, 600, 3, beach, sx, sz);
    // Taken after the search, whichever test ran, so the height belongs to the site even when
    // nothing matched.
    sy = gen.terrainHeightAt(sx, sz);
}

} // namespace

// An empty result lets the run go on, and a value is a status for the caller to act on. From the
// wildlife capture a negative status means it did not apply, 0 means it is staged, and a positive
// one is passed on.
std::optional<int> stageCapture(Session& s)
{
    if (s.world.args.structure == "whitespace-dissolved")
        s.frame.whitespaceDissolve = 0.72f;
    if (stageCaptureScene(s))
        return std::nullopt;
    Dimension* d = currentDimension(s.world); // a special entry may have made another dimension active
    if (const int status = stageWildlifeCapture(s); status >= 0)
        return status > 0 ? std::optional<int>(status) : std::nullopt;
    int sx = 0, sy = 0, sz = 0;
    findStage(d->generator(), stageFlagOf(s.world.args), sx, sy, sz);
    // The camera stands 16 blocks in front of the site and 9 above it. The pose comes before the
    // previews so that its chunks are warmed up when they are built.
    stagedPose(s, glm::vec3(sx + 0.5f, sy + 9.0f, sz - 16.0f));
    stagePreviews(s, sx, sy, sz);
    // A dimension may have no render map, and the log then counts no meshes.
    const ChunkRenderMap* renders = chunkRendersOf(*d);
    logInfo("vista (%d,%d) h=%d | %zu chunks, %zu meshes", sx, sz, sy, d->world.loadedCount(),
            renders != nullptr ? renders->size() : size_t{0});
    return std::nullopt;
}

// A travel-preview capture goes to the Zodazed on its first pass and turns round
// to face the return gateway built behind the landing.
void stageTravelPreview(Session& s)
{
    FrameState& f = s.frame;
    // The frame test limits the journey to the first pass; a later one would send the player off
    // again.
    if (!s.world.args.travelPreview || s.world.args.screenshot.empty() || f.frameCounter != 0)
        return;
    const double begun = s.world.clock();
    TravelRefs travel = travelRefs(s);
    // This goes through the regular travel code and not through replaceStagedDimension, so the
    // arrival and the return gateway are those of a real journey. If the travel fails, the player
    // and the view stay untouched and only the log tells.
    const bool arrived = travelToDimension(travel, DimId::Zodazed, glm::vec3(0.5f, 96.0f, 0.5f), false, 0, false);
    if (arrived) {
        warmUpChunksAt(s, s.world.player.pos);
        s.world.player.camera.yaw += 180.0f;
        s.world.player.camera.pitch = 4.0f;
    }
    logInfo("travel preview: arrived=%d return=%d dimension=%d duration=%.3fs", arrived ? 1 : 0,
            s.world.level.zodazedReturnValid ? 1 : 0, static_cast<int>(s.world.activeDim), s.world.clock() - begun);
}

} // namespace tevak2
