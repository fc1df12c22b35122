/*
 * Poses ready-made scenes in the live session and runs two pass-or-fail checks, each switched on
 * by the start-up arguments. runStartupDemosBefore handles the view, the ragdoll and soft bodies
 * and the mob view; runStartupDemosAfter runs the progression playtest, then the bus, boss, car
 * and shotgun stages and last the aim check, and gives back an exit status when a check fails. The
 * stages write straight into the shared Session (player, camera, inventory, vehicles, world), so
 * their order matters: a later one overrides what an earlier one set.
 */
#include "staging/StartupDemos.h"

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "dimension/ProgressionLandmarks.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "game/progression/ZorvekRitual.h"
#include "game/sidemodes/Cars.h"
#include "player/Raycast.h"
#include "session/Session.h"
#include "session/play/SideModeWeapons.h"
#include "session/story/DealershipHeist.h"
#include "session/story/SixfoldGate.h"
#include "session/run/TravelWiring.h"
#include "session/travel/TravelScreen.h"
#include "server/DimensionTable.h"
#include "server/WorldFiles.h"
#include "server/DimensionTravel.h"
#include "server/DimensionWiring.h"
#include "session/run/StoryWiring.h"
#include "session/run/PlayWiring.h"
#include "session/run/WorldViews.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "softbody/SoftbodyLattice.h"
#include "util/Log.h"
#include "world/ChunkManager.h"
#include "world/gen/WorldGen.h"

#include <glm/gtc/quaternion.hpp>

namespace tevak2 {
namespace {

// A fixed step makes the simulated time depend on the step count, not on the frame rate: 48 steps
// are 0.8 seconds.
constexpr float kDemoStep = 1.0f / 60.0f;
// A constant start seed keeps the staged pellet spread from depending on the clock.
constexpr uint32_t kStagedPelletSeed = 0xB0115EEDu;

// The player's body orientation about the vertical, as the ragdoll takes it.
glm::quat demoBodyTurn(const Player& p)
{
    // The turn is 90 degrees less the yaw: a camera yaw of 90 gives no turn, a yaw of -90 gives
    // 180 degrees.
    return glm::angleAxis(glm::radians(90.0f - p.camera.yaw), glm::vec3(0.0f, 1.0f, 0.0f));
}

// A soft ball's lattice made from its entity's shape, then a few free steps.
void settleDemoLattice(Dimension& d, Entity& ball, const glm::vec3& size, const glm::quat& turn, int shape,
                       const glm::vec3* kick, int steps)
{
    // The lattice is looked up by the entity's network id and changed in place through the
    // reference, so it stays tied to this ball after the call.
    SoftbodyLattice& l = softbodyBallLattice(ball.netId);
    // The entity's position is at its underside, so the lattice centre goes half a height up: 0.4
    // above it for a ball 0.8 tall.
    l.resetShape(ball.pos + glm::vec3(0.0f, 0.5f * ball.size.y, 0.0f), size, turn, shape);
    // The kick comes after the reset so that it acts on the fresh shape; a null kick leaves the
    // lattice at rest.
    if (kick != nullptr)
        l.kick(*kick);
    for (int i = 0; i < steps; ++i)
        l.stepFree(d.world, kDemoStep, 26.0f, softbodyTune(), ball.pos, ball.vel, ball.size, ball.softbodySquash);
}

// Needs a controller and an active dimension with entities, since it dereferences them unchecked;
// the caller tests only the controller. The ragdoll is run ahead first, then the balls are set out
// around the place where the player ended up.
void stageRagdollTests(Session& s)
{
    const Args& a = s.world.args;
    // The tuning is shared and settleDemoLattice reads it at each step, so it has to be set before
    // a lattice is stepped.
    softbodyTune().fuzzy = a.fuzzySoftbody;
    Dimension& d = *currentDimension(s.world);
    PlayerController& pc = *s.controller;
    pc.world = &d.world;
    pc.dimension = d.id;
    pc.ragdollMode = a.softbodyTest ? 2 : 1;
    pc.ragdoll.launch(s.world.player, {2.3f, 2.6f, -0.8f}, false, a.softbodyTest);
    const float gravity = PlayerController::gravityAcceleration(d.id);
    // Runs the ragdoll n fixed steps ahead within this one call, with no movement input; getUp is
    // held at the same value for the whole batch.
    const auto steps = [&](int n, bool getUp) {
        for (int i = 0; i < n; ++i)
            pc.ragdoll.update(d.world, s.world.player, kDemoStep, gravity, glm::vec2(0.0f), getUp, s.world.player.camera.front());
    };
    if (a.ragdollGetUp) {
        // Half a second of falling comes first, then 1.25 seconds with the get-up input held, so
        // the pose shows the body rising.
        steps(30, false);
        steps(75, true);
    } else {
        steps(48, false);
    }
    // Read only after the ragdoll steps, because those are handed the player and may move it.
    const glm::vec3 right = s.world.player.camera.right();
    const glm::vec3 p = s.world.player.pos;
    const glm::quat turn = demoBodyTurn(s.world.player);
    EntityManager& m = *d.entities;
    if (a.softbodyTest) {
        // The plain ball stands 1.35 to the player's right and the soft one as far to the left.
        // The first is finished before the second is spawned, as entities are kept in a vector and
        // a spawn could move them.
        Entity& ball = m.spawn(EntityType::PhysicsBall, p + 1.35f * right + glm::vec3(0.0f, 0.05f, 0.0f));
        ball.softbodySquash = 0.55f;
        Entity& soft = m.spawn(EntityType::SoftbodyBall, p - 1.35f * right + glm::vec3(0.0f, 0.55f, 0.0f));
        soft.vel = {0.0f, -3.5f, 0.0f};
        soft.softbodySquash = -0.38f;
        soft.walkPhase = 0.0f;
        const glm::vec3 kick(0.0f, -5.5f, 0.0f);
        settleDemoLattice(d, soft, soft.size, turn, 0, &kick, 10);
    }
    if (a.tetrominoTest)
        for (int i = 1; i <= 7; ++i) {
            // Shape 4 sits in the middle and the others 1.45 apart along the right vector: shape 1
            // at -4.35, shape 7 at +4.35. The -2 is along the world's z axis, whichever way the
            // player faces.
            Entity& t = m.spawn(EntityType::SoftbodyBall, p + ((i - 4) * 1.45f) * right + glm::vec3(0.0f, 1.5f, -2.0f));
            // The low bits hold the shape and the top bit the fuzzy look, so shape 3 gives 3, or
            // 131 when fuzzy.
            t.variant = static_cast<uint8_t>(i | (a.fuzzySoftbody ? 0x80 : 0));
            t.vel = {0.0f, -2.0f, 0.0f};
            settleDemoLattice(d, t, glm::vec3(0.42f), turn, i, nullptr, 12);
        }
}

// The mob view (the hit boxes and path of the pinned mob) on the first living mob of
// the active dimension.
void stageDebugMob(Session& s)
{
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return;
    // Stops at the first match in list order; with no living mob the debug settings stay as they
    // were.
    for (const Entity& e : d->entities->entities())
        if (e.alive && isMobType(e.type)) {
            s.debugSuite.inspectedEntity = e.netId;
            s.debugSuite.follow = true;
            s.debugSuite.overlayVisible = true;
            s.debugSuite.enabled[static_cast<size_t>(DebugView::Hitboxes)] = true;
            s.debugSuite.enabled[static_cast<size_t>(DebugView::PathView)] = true;
            return;
        }
}

// One playtest check: its PASS or FAILED line; false ends the playtest.
bool reportPlaytest(bool passed, const char* label)
{
    if (passed)
        logInfo("progression playtest: PASS %s", label);
    else
        logError("progression playtest: FAILED %s", label);
    // Hands the verdict back so that a caller can log and bail out in one condition.
    return passed;
}

// Going by the checks below, 0 is ready to start and 2 is victory.
uint8_t playtestEncounter(const Session& s)
{
    return s.world.level.progression.encounter;
}

// The altar's frame at a moment after now: its flag is whether the player is
// there to keep the fight.
void tickPlaytestAltar(Session& s, double at, bool active)
{
    // Puts the last tick far in the past, so the gap to the given moment is huge even though the
    // playtest's ticks are only a second apart.
    s.world.story.gate.lastTick = -1.0e9;
    StoryRefs story = storyRefs(s);
    gateUpdate(story, at, active);
}

// The offerings, the passage, the encounter's wipe, retry, reload and victory,
// and the way home, each checked as a player would meet it.
bool runProgressionPlaytest(Session& s)
{
    // Each check builds on the state left by the one before, so the first failure returns at once
    // and the order can't be changed freely. It takes over the real session: the inventory is
    // emptied and the player changes dimension.
    Player& p = s.world.player;
    // A reference, so it goes on showing the live state after the reload further down.
    ArkProgression::State& st = s.world.level.progression;
    const double now = s.frame.lastFrameTime;
    StoryRefs story = storyRefs(s);
    p.mode = GameMode::Survival;
    p.health = p.maxHealth;
    p.flying = true;
    // Clears leftovers of an earlier fight, so that they can't be taken for this run's victory.
    s.world.story.bossDefeatEvent = false;
    s.world.story.gate.victoryPending = false;
    s.world.inventory.clearAll();
    const ItemId* shards = ArkProgression::shards();
    // Two of each shard, so that the count can tell one charge from none or two.
    for (int n = 0; n < ArkProgression::kSockets; ++n)
        s.world.inventory.addCollected(shards[n], 2);
    for (int k = 0; k < 6; ++k) {
        p.pos = glm::vec3(ArkProgression::socketPosition(st.gateway, k)) + glm::vec3(0.5f, 0.0f, 3.0f);
        gateOffering(story, k);
        // The repeat is deliberate. Starting from two shards, a count of 1 means a single charge;
        // 2 would mean none was taken, 0 that the duplicate was charged as well.
        gateOffering(story, k);
        if (!reportPlaytest(s.world.inventory.count(shards[static_cast<size_t>(k)]) == 1, "one shard charged; duplicate free"))
            return false;
    }
    if (!reportPlaytest(ArkProgression::unlocked(st), "six sockets unlock shared passage"))
        return false;
    // The landmark is searched for only when it isn't known yet; if it stays invalid, the arrival
    // check below fails without any travel.
    if (!st.arkReturn.valid)
        if (Dimension* ark = getOrCreateDimension(s.world, DimId::NoahsArk, true))
            st.arkReturn = ProgressionLandmarks::locateArkReturn(*ark);
    TravelRefs travel = travelRefs(s);
    const bool arrived = st.arkReturn.valid && travelToDimension(travel, DimId::NoahsArk,
                                                                 ArkProgression::arrival(st.arkReturn), false, 0, true);
    if (!reportPlaytest(arrived, "physical gateway arrival"))
        return false;
    tickPlaytestAltar(s, now + 1.0, true);
    // The first start has to succeed and the second, made while the fight is running, has to be
    // refused.
    const bool started = gateEncounterStart(story, false);
    if (!reportPlaytest(started && !gateEncounterStart(story, false), "one free encounter at a time"))
        return false;
    // A wipe is a dead player and an inactive altar together; health is restored before the retry.
    p.health = 0.0f;
    tickPlaytestAltar(s, now + 2.0, false);
    if (!reportPlaytest(playtestEncounter(s) == 0, "full wipe resets to ready"))
        return false;
    p.health = p.maxHealth;
    if (!reportPlaytest(gateEncounterStart(story, false), "free retry"))
        return false;
    // The fight just started must not survive the reload. The second check then starts it again,
    // and the boss kill below needs that fight.
    reloadSavedProgression(s);
    if (!reportPlaytest(playtestEncounter(s) == 0, "reload discards unfinished fight") ||
        !reportPlaytest(gateEncounterStart(story, false), "free retry after reload"))
        return false;
    if (Dimension* d = currentDimension(s.world); d != nullptr && d->entities) {
        const std::vector<Entity>& all = d->entities->entities();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].alive && all[i].type == EntityType::Zuvovoz) {
                // Damage goes by index into the entity list, and the loop ends right after it
                // because the hit may change that list. Without a living boss nothing is hit and
                // the next check gives the verdict.
                d->entities->damageEntity(static_cast<int>(i), 1.0e6f, glm::vec3(0.0f), false, -1);
                break;
            }
    }
    if (!reportPlaytest(playtestEncounter(s) == 2, "boss death records victory") ||
        !reportPlaytest(!gateEncounterStart(story, false), "completed altar keeps victory"))
        return false;
    const bool home = travelToDimension(travel, DimId::Overworld, ArkProgression::arrival(st.gateway), false, 0, true);
    if (!reportPlaytest(home, "safe return to monument") ||
        !reportPlaytest(ArkProgression::nearGate(st.gateway, p.pos, 12.0f), "return uses the linked arrival pad"))
        return false;
    const glm::vec3 site(st.gateway.pos);
    // The checks are done; this only poses the player for the view. The camera is synced before
    // lookAt, which aims from the camera's own position.
    p.pos = site + glm::vec3(15.0f, 8.0f, 22.0f);
    p.flying = true;
    p.syncCamera();
    warmUpChunksAt(s, p.pos);
    p.camera.lookAt(site + glm::vec3(0.0f, 3.0f, 0.0f));
    logInfo("progression playtest: COMPLETE");
    s.story.defeatTimer = 5.0;
    return true;
}

void stageBusFlight(Session& s)
{
    // The bus is lifted 21 above where it already stands, and moved first, because the player's
    // position and yaw are worked out from it.
    BusDriveState& bus = s.world.bus;
    s.worldPassContext.camera.thirdPerson = true;
    bus.flying = bus.boosting = true;
    bus.fuel = 64.0f;
    bus.pitch = 16.0f;
    bus.speed = 22.0f;
    bus.pos.y += 21.0f;
    s.world.player.pos = bus.pos + glm::vec3(0.0f, 1.2f, 0.0f);
    s.world.player.camera.yaw = bus.yaw - 32.0f;
    s.world.player.camera.pitch = 6.0f;
    s.world.player.syncCamera();
}

void stageZorvekCut(Session& s)
{
    Dimension* d = currentDimension(s.world);
    // Outside NoahsArk, or without entities, the request is dropped silently.
    if (s.world.activeDim != DimId::NoahsArk || d == nullptr || !d->entities)
        return;
    Entity& boss = d->entities->spawn(EntityType::Zuvovoz, ZorvekRitual::kSummonPos);
    boss.homeRadius = 999.0f;
    boss.homePos = s.world.player.pos;
    logInfo("staged Zuvovoz Ark-finale cutscene");
}

// Expects the dealership site to be known and the Overworld active, as the caller ensures;
// otherwise the yard's coordinates would be measured against the wrong terrain.
void stageDealershipCar(Session& s)
{
    const glm::ivec3 yard = s.world.worldState.dealershipSite;
    if (const std::optional<int> cam = stagedCarCamera(s.world.args.carCam))
        s.play.carCamera = static_cast<CarCamera>(*cam);
    StoryRefs story = storyRefs(s);
    buyOrReleaseDealershipCar(story, 0, false);
    const int index = s.vehicleSeat.drivenCar;
    // Buying may leave no driven car (a negative index), and a client doesn't place cars itself,
    // so both stop here. The camera choice above is kept even then.
    if (s.frame.client || index < 0 || static_cast<size_t>(index) >= s.world.cars.size())
        return;
    Car& car = s.world.cars[static_cast<size_t>(index)];
    const int ground = currentDimension(s.world)->generator().terrainHeightAt(yard.x, yard.z);
    // For a yard at (100, 200) with ground 64 the car stands at (93.5, 65.03, 193).
    car.pos = {yard.x - 6.5f, ground + 1.03f, yard.z - 7.0f};
    car.yaw = 0.0f;
    car.speed = 18.0f;
    car.steer = -9.0f;
    car.pitch = 4.0f;
    car.nitro = 62.0f;
    car.rpm = 0.72f;
    car.boosting = car.settled = true;
    s.world.player.pos = car.pos + glm::vec3(0.0f, 0.9f, 0.0f);
    s.world.player.camera.yaw = car.yaw;
    s.world.player.camera.pitch = -5.0f;
    s.worldPassContext.camera.thirdPerson = s.play.carCamera != CarCamera::First;
    s.world.player.syncCamera();
    // The player has been moved, so the chunks around the new spot have to be made ready.
    warmUpChunksAt(s, s.world.player.pos);
    logInfo("--car: staged %s at (%.1f,%.1f,%.1f) yaw %.0f, lot centre (%d,%d)", carModelName(car.model), car.pos.x,
            car.pos.y, car.pos.z, car.yaw, yard.x, yard.z);
}

// Without the yard the player stays put and fires from the current spot and view.
void stageShotgun(Session& s, bool yardHere)
{
    s.world.inventory.slot(0) = ItemStack(items::Shotgun, 1);
    s.world.inventory.selected = 0;
    s.world.inventory.add(items::ShotgunShell, 24);
    ShotgunState& gun = s.world.worldState.shotgun;
    gun.shells = 3;
    gun.phase = ShotgunPhase::Fire;
    gun.recoil = 0.85f;
    if (yardHere) {
        const glm::ivec3 yard = s.world.worldState.dealershipSite;
        const int ground = currentDimension(s.world)->generator().terrainHeightAt(yard.x, yard.z);
        // The player stands 7.5 short of the yard's centre line, and the look-at point has the
        // same x, so the view runs straight along +z.
        s.world.player.pos = {yard.x + 3.5f, ground + 1.03f, yard.z - 7.5f};
        s.world.player.flying = false;
        s.world.player.syncCamera();
        warmUpChunksAt(s, s.world.player.pos);
        s.world.player.camera.lookAt({yard.x + 3.5f, ground + 3.23f, static_cast<float>(yard.z)});
    }
    const World& world = currentDimension(s.world)->world;
    // A separate gun fires the shots, so the player's own keeps its 3 shells and its mid-shot
    // recoil pose.
    ShotgunState staged;
    staged.shells = 8;
    uint32_t seed = kStagedPelletSeed;
    std::vector<glm::vec3> pellets;
    for (int shot = 0; shot < 3; ++shot) {
        const glm::vec3 eye = s.world.player.eyePos();
        if (shotgunFire(staged, s.world.player.camera.front(), seed, pellets, nullptr))
            for (const glm::vec3& dir : pellets) {
                const RaycastHit hit = raycast(world, eye, dir, kShotgunRange, false);
                if (hit.hit)
                    s.bulletHoles.add(hit.point, glm::vec3(hit.normal), 0.105f);
            }
        // No time passes between these shots, so the phase is set back to Idle by hand for the
        // next one to fire.
        staged.phase = ShotgunPhase::Idle;
    }
    // Set last, so first person wins over a third-person view left by the car or bus stage.
    s.worldPassContext.camera.thirdPerson = false;
    logInfo("--shotgun: %zu bullet holes staged", s.bulletHoles.holes().size());
}

// A corridor ending in a stone wall ahead of the eye, and one drill shot at
// the cell under the cross-hair: that very cell must be gone afterwards.
bool checkShotgunAim(Session& s)
{
    Dimension& d = *currentDimension(s.world);
    // Floor, not truncation, keeps the cell right below zero: -0.3 belongs to cell -1, not 0.
    const glm::ivec3 e(glm::floor(s.world.player.eyePos()));
    // Stone goes only in the layer seven cells towards -z; the six layers before it and the eye's
    // own are cleared. The blocks are not put back afterwards.
    for (int dz = -7; dz <= 0; ++dz)
        for (int dy = -2; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                d.world.setBlock(e.x + dx, e.y + dy, e.z + dz, dz == -7 ? BlockId::Stone : BlockId::Air);
    // The shift by 4 turns a block coordinate into its chunk and rounds down for negatives: with
    // e.z = 5 the rows run from -2 >> 4 = -1 to 0. The box is narrower than a chunk, so at most
    // four chunks are touched.
    for (int cz = (e.z - 7) >> 4; cz <= e.z >> 4; ++cz)
        for (int cx = (e.x - 3) >> 4; cx <= (e.x + 3) >> 4; ++cx) {
            d.world.queueRelight(ChunkPos{cx, cz});
            d.cm->markRemesh(ChunkPos{cx, cz});
        }
    d.world.processRelights(16);
    // A yaw of -90 with level pitch looks along -z, straight at the stone wall.
    s.world.player.camera.yaw = -90.0f;
    s.world.player.camera.pitch = 0.0f;
    s.world.player.syncCamera();
    // The target is taken before firing, since recoil may turn the camera and a later ray could
    // name another cell.
    const RaycastHit target = raycast(d.world, s.world.player.eyePos(), s.world.player.camera.front(), kShotgunRange, false);
    ShotgunState& gun = s.world.worldState.shotgun;
    gun.shells = 1;
    gun.drillShells = 1;
    gun.phase = ShotgunPhase::Idle;
    PlayRefs play = playRefs(s);
    shotgunShotStep(play);
    const glm::ivec3 c = target.cell;
    // An empty cell alone proves little, so the ray must also have hit a block and the single
    // shell must be spent.
    if (target.hit && d.world.getBlock(c.x, c.y, c.z) == BlockId::Air && gun.shells == 0) {
        logInfo("shotgun aim check: PASS; drill hit the exact pre-recoil target (%d,%d,%d)", c.x, c.y, c.z);
        return true;
    }
    logError("shotgun aim check: drill impact missed the pre-recoil crosshair");
    return false;
}

} // namespace

void reloadSavedProgression(Session& s)
{
    // Forgetting what was already loaded makes the load below run again instead of counting as
    // done.
    s.world.worldState.progressionLoadedFor.clear();
    WorldRefs w = worldRefs(s, s.world.worldState);
    loadProgression(w);
}

std::optional<int> stagedCarCamera(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    // Any other text, a misspelling included, gives 1; only an empty name leaves the camera as it
    // is.
    return name == "first" ? 0 : name == "second" ? 2 : name == "cinematic" ? 3 : 1;
}

void runStartupDemosBefore(Session& s)
{
    const Args& a = s.world.args;
    if (a.thirdPerson || a.sol)
        s.worldPassContext.camera.thirdPerson = true;
    if ((a.ragdollTest || a.softbodyTest) && s.controller)
        stageRagdollTests(s);
    if (a.debugMob)
        stageDebugMob(s);
}

// The status is 1 for a failed playtest and 4 for a failed aim check; both run only when a
// screenshot is asked for. An empty result lets start-up go on.
std::optional<int> runStartupDemosAfter(Session& s)
{
    const Args& a = s.world.args;
    if (!a.screenshot.empty() && a.structure == "progression_playtest" && !runProgressionPlaytest(s))
        return 1;
    if (a.busFly)
        stageBusFlight(s);
    if (a.zorvekCut)
        stageZorvekCut(s);
    // The site is the overworld's; another dimension's generator would overwrite it.
    const bool overworld = s.world.activeDim == DimId::Overworld;
    if (!s.frame.client && overworld)
        if (const Dimension* d = currentDimension(s.world))
            heistDealershipSite(s.world.worldState, *d);
    // Read after the site search, which may have just found the yard. The active dimension is
    // likewise taken after the playtest, because that travels.
    const bool yardHere = s.world.worldState.dealershipFound && overworld;
    if (a.car && yardHere)
        stageDealershipCar(s);
    if (a.shotgun)
        stageShotgun(s, yardHere);
    // Comes last because it carves a corridor around the eye and reloads the player's gun, which
    // would spoil the staged shotgun scene.
    if (a.shotgunAimCheck && !a.screenshot.empty() && !checkShotgunAim(s))
        return 4;
    return std::nullopt;
}

} // namespace tevak2
