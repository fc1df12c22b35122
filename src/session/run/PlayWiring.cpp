#include "session/run/PlayWiring.h"

#include "entity/EntityManager.h"
#include "server/BlockDrops.h"
#include "server/DimensionRestore.h"
#include "server/DimensionWiring.h"
#include "server/HostWorld.h"
#include "session/Session.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/ClientStep.h"
#include "session/netplay/EditPath.h"
#include "session/netplay/VehicleSnapshot.h"
#include "session/play/CommandActions.h"
#include "session/play/PlayInput.h"
#include "session/play/PlayerHookBodies.h"
#include "session/run/NetplayWiring.h"
#include "session/run/ScreenWiring.h"
#include "session/run/SessionStart.h"
#include "session/run/StoryWiring.h"
#include "session/run/TravelWiring.h"
#include "session/run/WorldViews.h"
#include "session/run/WorldWiring.h"
#include "session/screens/MenuScreens.h"
#include "session/story/ChamberAnnouncer.h"
#include "session/story/DealershipHeist.h"
#include "session/story/HeistWarning.h"
#include "session/story/SixfoldGate.h"
#include "session/travel/JorvCrossing.h"
#include "session/travel/PortalCrossing.h"
#include "session/travel/SessionPortals.h"
#include "session/travel/TravelScreen.h"
#include "session/world/DimensionReactions.h"
#include "session/world/DimensionRenders.h"
#include "ui/InventoryScreen.h"
#include "world/dynamics/FloraSystem.h"
#include "world/machines/PowerGrid.h"

#include <algorithm>
#include <memory>

namespace tevak2 {

namespace {

// The client's part of every dimension the world wires: chunk renders and the
// reactions that sound, show dust or open pouches; a dungeon run's edits go to
// its group. Kills in the player's dimension reach the gate's banner and story.
void attachClientViews(Session& s)
{
    Session* session = &s;
    s.world.portalPairs = &s.world.portalGun.pairs;
    s.world.attachView = [session](Dimension& d, DimId id, bool dungeonRun, uint32_t group) {
        if (!dungeonRun) {
            ensureChunkRenders(d);
            ClientWorldRefs r = clientWorldRefs(*session);
            installDimensionHooks(r, id);
            return;
        }
        DimHookGame game = sessionHookGame(*session, DimId::Dungeon);
        game.replicate = dungeonEditReplicator(session->world, group);
        game.debrisCheck = [](const EntityManager::DebrisImpact&) { return false; };
        setupDimCallbacks(d, game);
    };
    s.world.playerDimensionKill = [session](EntityType type, const glm::vec3& at, int killer) {
        StoryRefs story = storyRefs(*session);
        handleMobKill(story, type, at, killer);
    };
}

// The first overworld is wired and given the saved state of the level read at
// start-up; every dimension the world steps build later (a created world's
// overworld, the dimension a loaded world reopens) is only wired here, since
// those steps restore the level's state themselves.
void wireOverworld(Session& s)
{
    attachClientViews(s);
    wireDimension(s.world, DimId::Overworld);
    if (s.world.worldLoaded)
        restoreDimension(s.world, DimId::Overworld);
    WorldSession* world = &s.world;
    s.world.worldState.dimensionBuilt = [world](DimId id) { wireDimension(*world, id); };
    s.world.worldState.dungeonRunBuilt = [world](const std::shared_ptr<Dimension>& d, uint32_t run) {
        wireDungeonDimension(*world, d, run);
    };
}

void makeSessionObjects(Session& s)
{
    s.world.dropRandom.seed((s.world.seed * 0x9E3779B1u) ^ 0x9E3779B9u);
    s.world.flora = FloraSystem{};
    s.world.flora.rng = floraSeedFor(s.world.seed);
    s.world.floraEditBudget = 8.0f;
}

// The game session's rules behind the broken hook: drops, forage finds, container
// contents, chisel materials, wire shapes, the plants a break leaves unsupported
// and the vacuum's carving.
void installBlockRules(Session& s)
{
    Session* session = &s;
    BlockHookRefs& h = s.world.blockHooks;
    // A client's host rolls the drops and spills the containers.
    h.authoritative = [session] { return !session->frame.client; };
    h.rollBlockDrops = [session](BlockId block, uint8_t state, ItemId held) {
        std::vector<std::pair<ItemId, int>> out;
        for (const BlockDrop& d : blockDrops(block, state, held, session->world.dropRandom))
            out.emplace_back(d.item, d.count);
        return out;
    };
    h.rollForageFind = [](Dimension& d, const glm::ivec3& cell, BlockId block) { return forageDrop(d, cell, block); };
    h.spillBrokenContainer = [session](Dimension& d, const glm::ivec3& cell, BlockId block, uint8_t state,
                                       bool authoritative) {
        spillContainer(d, cell, block, state, authoritative, session->world.seed);
    };
    h.dropChiselMaterials = [](Dimension& d, const glm::ivec3& cell) { dropChiselMaterials(d, cell, true); };
    h.refreshWires = [](Dimension& d, const glm::ivec3& cell) { PowerGrid::refreshConnections(d.world, cell); };
    h.popUnsupportedPlants = [session](Dimension& d, const glm::ivec3& cell) {
        Flora::TickOutput out;
        Flora::popUnsupported(d.world, cell, session->world.seed, out);
        FloraApply to{d,
                      [session](const glm::ivec3& p, BlockId b) {
                          session->world.edits.recordBlockEdit(session->world.activeDim, p, b, 0, 0);
                      },
                      nullptr};
        applyFloraOutput(to, out, false);
    };
    h.vacuumAround = [session](Dimension& d, const glm::ivec3& cell) {
        return carveVacuum(d, session->world.activeDim, cell, session->world.now, hostEditRecorder(session->world));
    };
}

// The rest of the controller's hooks, in their fixed order; the moveset sounds,
// hits and parries come from the moveset hooks and the shake hook from staging.
void installPlayerHooks(Session& s)
{
    // The hooks share one copy of play's references, which live with the session.
    const auto x = std::make_shared<PlayRefs>(playRefs(s));
    PlayerController& c = *s.controller;
    c.onImpact = [x](float speed) { impactBody(*x, speed); };
    c.onPortalFrameUse = [x](const glm::ivec3& cell, int32_t kind) { portalFrameUseBody(*x, cell, kind); };
    c.pickEntity = [x](const glm::vec3& eye, const glm::vec3& dir, float reach) {
        return pickEntityBody(*x, eye, dir, reach);
    };
    c.useBlock = [x](const glm::ivec3& cell, BlockId block) { return useBlockBody(*x, cell, block); };
    c.onCreativePick = [x](int32_t entity) { creativePickBody(*x, entity); };
    c.openTierViewer = [x](BlockId block) { return openTierViewerBody(*x, block); };
    c.useItem = [x](int32_t entity) { return useItemBody(*x, entity); };
    c.attackEntity = [x](int32_t entity, float damage, const glm::vec3& knockback, bool critical, bool sweep) {
        attackEntityBody(*x, entity, damage, knockback, critical, sweep);
    };
    c.solGrabTarget = [x](const glm::vec3& origin, const glm::vec3& dir, float reach) {
        return solGrabTargetBody(*x, origin, dir, reach);
    };
    c.solGrab = [x](int32_t entity) { return solGrabBody(*x, entity); };
    c.solCarry = [x](uint32_t id, const glm::vec3& hands, float yaw) { return solCarryBody(*x, id, hands, yaw); };
    c.solRelease = [x](uint32_t id, const glm::vec3& vel, bool thrown) { solReleaseBody(*x, id, vel, thrown); };
    c.onBlockSmashed = [x](const glm::ivec3& cell, BlockId block, uint8_t state) {
        blockSmashedBody(*x, cell, block, state);
    };
    c.onBlockThrown = [x](const glm::vec3& from, const glm::vec3& vel, BlockId block) {
        blockThrownBody(*x, from, vel, block);
    };
    c.onPuff = [x] { puffBody(*x); };
    c.onSwordRushEnd = [x] { onControllerShake(*x); };
    c.onAte = [x](uint16_t item) { ateBody(*x, item); };
    c.onPlaceRefused = [x](const char* line) { x->chat.addLine(line); };
    c.onMiningRefused = [x](const std::string& line) { x->chat.addLine(line); };
}

// The controller's block changes go through the edit path.
void installControllerHooks(Session& s)
{
    Session* session = &s;
    bindEditPath(s.world, s.frame);
    installBlockRules(s);
    s.controller->onRemeshChunk = [session](ChunkPos chunk) { session->world.edits.remeshChunk(chunk); };
    s.controller->onBlockBroken = [session](const glm::ivec3& cell, BlockId block, uint8_t state) {
        onBlockBroken(session->world.blockHooks, cell, block, state);
    };
    s.controller->onBlockPlaced = [session](const glm::ivec3& cell, BlockId block, uint8_t state) {
        onBlockPlaced(session->world.blockHooks, cell, block, state);
    };
    // Joined, the host puts no block into another player or a creature.
    s.controller->othersInTheWay = [session](const glm::ivec3& cell, BlockId block, uint8_t state) {
        const net::Client* c = session->frame.client.get();
        return c != nullptr && blockInOthers(*c, session->world.activeDim, cell, block, state);
    };
    // Joined, the game's own generation may lack what the host built there:
    // the body waits for the host's chunk rather than fall through its ground.
    s.controller->groundArrived = [session](int32_t x, int32_t z) {
        if (!session->frame.client)
            return true;
        const ChunkPos c{x >> 4, z >> 4};
        const ClientChunkBook& book = session->hostState.client.book;
        return book.receivedChunks.count(c) != 0 || book.pristineChunks.count(c) != 0;
    };
    installPlayerHooks(s);
}

// A stack dropped out of the inventory screen flies from just in front of the
// eye. A joined game's host makes the drop: the stack the screen let go of
// waits in the inventory for the host's answer, which takes it away, so that a
// refusal loses nothing.
void throwStack(Session& s, const ItemStack& stack)
{
    Dimension* d = currentDimension(s.world);
    if (stack.empty() || d == nullptr)
        return;
    const glm::vec3 front = s.world.player.camera.front();
    const glm::vec3 from = s.world.player.eyePos() + front * 0.65f;
    const glm::vec3 vel = front * 6.0f + glm::vec3(0.0f, 1.2f, 0.0f);
    if (s.frame.client) {
        PlayRefs play = playRefs(s);
        throwJoined(play, stack, from, vel);
        return;
    }
    if (d->entities)
        d->entities->spawnDrop(from, stack, vel);
}

void installScreenDrop(Session& s)
{
    if (!s.inventoryScreen)
        return;
    Session* session = &s;
    s.inventoryScreen->onDrop_ = [session](const ItemStack& stack) { throwStack(*session, stack); };
    s.inventoryScreen->saveSettings_ = [session] { return saveSettingsShown(*session); };
}

// The hooks through which play reaches the other rooms, each over that room's
// own references.
void bindPlayHooks(PlayRefs& r, Session& s)
{
    Session* session = &s;
    r.travelTo = [session](DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent) {
        TravelRefs travel = travelRefs(*session);
        return travelToDimension(travel, target, pos, followHost, cause, silent);
    };
    r.warmUpAt = [session](const glm::vec3& pos) { return warmUpChunksAt(*session, pos); };
    r.techReadout = [session](const std::string& arg) { return techReadout(*session, arg); };
    r.worldRefs = [session] { return worldRefs(*session, session->world.worldState); };
    // The hooks of every pass keep the references they call with.
    r.heistWarningStep = [story = storyRefs(s)]() mutable { return heistWarningStep(story); };
    r.backAwayFromHeistWarning = [session] { StoryRefs story = storyRefs(*session); return backAwayFromHeistWarning(story); };
    r.heistTargetSound = [session](HeistTarget target, int slot, const glm::ivec3& cell) {
        StoryRefs story = storyRefs(*session);
        return heistTargetSound(story, target, slot, cell);
    };
    r.dealershipUse = [session] { StoryRefs story = storyRefs(*session); return dealershipUse(story); };
    r.chiselFillInTheWay = [session](const AABB& box) -> const char* {
        const net::Client* client = session->frame.client.get();
        if (client == nullptr)
            return nullptr;
        AABB own = AABB::fromFeet(session->world.player.pos, session->world.player.size);
        own.min += glm::vec3(0.05f);
        own.max -= glm::vec3(0.05f);
        if (box.intersects(own))
            return "[BUILD] You are standing where the block would go.";
        if (boxesInOthers(*client, session->world.activeDim, std::span<const AABB>(&box, 1)))
            return "[BUILD] Someone is standing where the block would go.";
        return nullptr;
    };
    r.applyPortalCrossing = [travel = travelRefs(s)]() mutable { applyPortalCrossing(travel); };
    r.jorvShotStep = [travel = travelRefs(s)]() mutable { jorvShotStep(travel); };
    r.pocketUpkeep = [travel = travelRefs(s)]() mutable { keepPortalDimensionsLoaded(travel); };
    r.networkChecks = [session] {
        if (session->staging.networkChecks)
            session->staging.networkChecks(*session);
    };
    r.playAnnouncerLine = [session](int line, bool once) { return playAnnouncerLine(session->world, session->audio, session->chat, line, once); };
    r.openPauseOnFirstRow = [session] { ScreenRefs screens = screenRefs(*session); openPauseOnFirstRow(screens); };
    r.gateOffering = [session](int socket) { StoryRefs story = storyRefs(*session); gateOffering(story, socket); };
    r.gateEncounterStart = [session](bool forceUnlock) { StoryRefs story = storyRefs(*session); return gateEncounterStart(story, forceUnlock); };
    r.askCageRelease = [session](const glm::vec3& pos, const CagedAnimalData& animal) {
        return askCageRelease(*session->frame.client, session->hostState.client.pendingRelease, pos, animal);
    };
    r.hostEditRecorder = [session] { return hostEditRecorder(session->world); };
    r.boardBus = [session] { NetplayRefs netplay = netplayRefs(*session); boardBus(netplay); };
    r.leaveCar = [session] { NetplayRefs netplay = netplayRefs(*session); leaveCar(netplay); };
    r.leaveVehicle = [session] { NetplayRefs netplay = netplayRefs(*session); leaveVehicle(netplay); };
}

} // namespace

PlayRefs playRefs(Session& s)
{
    PlayRefs r{s.world, s.frame, s.play, s.input, s.window, s.device, s.settings, s.chat, s.audio, s.music,
               s.particles, s.hud, s.cues, s.controller, s.inventoryScreen, s.modeGuide, s.vehicleSeat, s.trip,
               s.tripLook, s.journey, s.fishing, s.bulletHoles, s.debugSuite, s.portalSounds, s.hostState,
               s.remotePlayers, s.creditsLine, s.worldPassContext.camera};
    bindPlayHooks(r, s);
    return r;
}

void wirePlay(Session& s)
{
    wireOverworld(s);
    makeSessionObjects(s);
    installControllerHooks(s);
    installScreenDrop(s);
    const auto commands = std::make_shared<CommandRefs>(commandRefs(playRefs(s)));
    s.hostState.guestContext = [commands](CommandCtx& ctx, const GuestCommand& g) {
        fillClientGuestContext(*commands, ctx, g);
    };
}

} // namespace tevak2
