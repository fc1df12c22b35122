/*
 * Advances the world by one step and then takes the session's own player through it. worldStep
 * gives stepWorld a set of facts and a view of hooks, and goes on to simulatePlayer if a dimension
 * comes back and the player is in play. From there the order is fixed: camera and survival, sounds
 * and bob, the surroundings, sparks, gates, and the void and death rules last. The steps share the
 * session's frame record, which holds the hurt flash, the sound timers and the game state that a
 * death changes.
 */
#include "session/run/WorldStep.h"
#include "session/world/BurnSparks.h"
#include "server/OreGadget.h"

#include "session/view/Viewmodel.h"

#include "audio/SoundBank.h"
#include "audio/Tevak8dosLines.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "game/sidemodes/Cars.h"
#include "net/Client.h"
#include "net/Host.h"
#include "game/progression/CurseSoak.h"
#include "collision/LiquidGun.h"
#include "game/portalguns/PortalGun.h"
#include "session/world/PortalSoundscape.h"
#include "session/world/ActiveWorld.h"
#include "session/play/PortalShot.h"
#include "session/run/PlayWiring.h"
#include "session/world/LandingWarmup.h"
#include "session/run/NetplayWiring.h"
#include "session/run/WorldWiring.h"
#include "session/run/WorldViews.h"
#include "server/CarriedProp.h"
#include "server/DimensionWiring.h"
#include "server/PortalDimensions.h"
#include "world/SoundId.h"
#include "server/BlockDrops.h"
#include "server/ContainerMachines.h"
#include "server/ChangedContainers.h"
#include "server/DimensionTable.h"
#include "server/GuestChamberRuns.h"
#include "session/run/TravelWiring.h"
#include "session/travel/TravelScreen.h"
#include "session/view/FrameGrading.h"
#include "session/travel/SessionPortals.h"
#include "session/view/PortalViews.h"
#include "server/SaplingGrowth.h"
#include "server/FluidStep.h"
#include "server/PlantGrowth.h"
#include "server/WorldStepFacts.h"
#include "session/netplay/HostStorms.h"
#include "session/netplay/VehicleSnapshot.h"
#include "session/travel/Respawn.h"
#include "session/world/JoinedCarry.h"
#include "session/world/SolLives.h"
#include "session/story/ChamberAnnouncer.h"
#include "server/JournalFacts.h"
#include "session/screens/PlayOverlays.h"
#include "session/play/ScreenInput.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "session/world/TechScanner.h"
#include "session/world/WorldDynamics.h"
#include "server/VoidAndDeath.h"
#include "server/WorldGates.h"
#include "server/WorldStep.h"
#include "player/Survival.h"
#include "util/FrameProfiler.h"
#include "util/Log.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "dimension/ScatlingSystem.h"
#include "world/dynamics/Fluid.h"
#include "world/themed/SecondContent.h"
#include "world/machines/VoroRadeveve.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tevak2 {

namespace {

// The gel slide holds this loop slot while it sounds.
constexpr int kGelSlideLoop = 5;
// A footstep on gel squishes as softly as the lightest landing.
constexpr float kGelStepVolume = 0.22f;

// Gathers what fovFactor needs into plain values, so the factor itself can be worked out without a
// session.
FovFacts fovFacts(const Session& s)
{
    const Player& p = s.world.player;
    FovFacts f;
    const bool inventory = s.inventoryScreen && s.inventoryScreen->isOpen();
    // An open inventory, the chat and a mini-game each hold the view, which switches off the
    // widening by movement.
    f.held = inventory || s.chat.isOpen || miniGameRuns(s.play.screens);
    f.sprinting = p.sprinting;
    if (s.controller) {
        f.swordRush = s.controller->swordCharge().phase == SwordCharge::Phase::Rushing;
        const bool ultra = p.mode == GameMode::Ultra;
        f.ultraDash = ultra && s.controller->ultra.dashTimer > 0.0f;
        f.ultraSlam = ultra && s.controller->ultra.action == UltraAction::Slam;
    }
    f.busNitro = s.world.bus.driving && s.world.bus.boosting;
    const int car = s.vehicleSeat.drivenCar;
    // The seat's index is checked against the list before use; without a valid car, carZoom keeps
    // its default.
    if (car >= 0 && car < static_cast<int>(s.world.cars.size()))
        f.carZoom = carView(s.world.cars[static_cast<size_t>(car)], s.play.carCamera, p.camera.front(), s.world.now).fovMul;
    f.flyingSprint = p.flying && p.sprinting;
    // Only a fall faster than 14 counts, so an ordinary short drop need not reach it.
    f.fallingFast = p.vel.y < -14.0f && !p.onGround;
    f.inWater = p.inLiquid;
    f.hurtFlash = s.frame.effects.hurtFlash;
    return f;
}

// The hurt flash fades, the field of view and the eye height ease towards their
// goals, and the camera follows the body.
void smoothCamera(Session& s)
{
    Player& p = s.world.player;
    const float dt = s.world.stepLength;
    float& flash = s.frame.effects.hurtFlash;
    flash = std::max(flash - dt, 0.0f);
    p.hurtTime = std::max(p.hurtTime - dt, 0.0f);
    p.hitFromTime = std::max(p.hitFromTime - dt, 0.0f);
    // Read after the flash has faded, so the kick in the view follows this step's value.
    const FovFacts facts = fovFacts(s);
    // The share of the remaining gap closed in this step. A step of 1/60 closes a fifth of it:
    // from 70 towards 78.4 the view moves to 71.68. The cap at 1 makes a long step land on the
    // goal instead of shooting past it.
    const float ease = std::min(12.0f * dt, 1.0f);
    p.camera.fovDeg += (s.settings.fov * fovFactor(facts) - p.camera.fovDeg) * ease;
    // A held view counts as not sneaking, so the eye rises while a screen or the chat is open.
    p.eyeHeight += (p.modeEyeHeight(p.sneaking && !facts.held) - p.eyeHeight) * ease;
    // Comes last, so that the camera takes up the eye height just eased.
    p.syncCamera();
}

// Rounds down instead of cutting off the fraction: -0.5 belongs to block -1, while a plain cast
// would give 0.
BlockId blockAt(const Dimension& d, const glm::vec3& at)
{
    return d.world.getBlock(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)),
                            static_cast<int>(std::floor(at.z)));
}

// A fall in health sounds; a heavy one knocks the player over.
void damageFeedback(Session& s)
{
    // The small margin keeps rounding in the health value from sounding like a hit.
    if (s.world.player.health < s.frame.healthBeforeFrame - 0.001f)
        s.audio.play(SoundId::DamageTick, 0.72f);
    if (!heavyImpact(s.world.player, s.frame.healthBeforeFrame, s.settings.playerPhysicsMode) || !s.controller)
        return;
    // The message and the second sound depend on the answer, so they are left out when the
    // controller does not start a ragdoll.
    if (s.controller->triggerRagdoll(glm::vec3(0.0f), true)) {
        s.chat.addLine("[RAGDOLL] Heavy impact! Hold Space 1.5s to get up; WASD wriggles.");
        s.audio.play(SoundId::Hurt, 0.65f);
    }
}

// Leaves vertical speed out, so that falling or jumping does not count as walking.
float horizontalSpeed(const Player& p)
{
    return std::sqrt(p.vel.x * p.vel.x + p.vel.z * p.vel.z);
}

// The gel under the feet squishes, peels, bounces and slides; true when it
// took this frame's footstep.
bool gelSounds(Session& s, Dimension& d)
{
    const Player& p = s.world.player;
    FrameState& f = s.frame;
    // A spectator or a flying player leaves no mark on the gel, and the ordinary footsteps stay
    // free to play.
    if (p.mode == GameMode::Spectator || p.flying)
        return false;
    const GelContact contact = gelContactAt(d.world, p.pos, 0.3f, 1.8f);
    const GelAudioEvent e = gelAudioStep(f.gelAudio, contact.floor, p.onGround, horizontalSpeed(p),
                                         std::max(-p.vel.y, 0.0f), s.world.now, p.sprinting ? 0.255 : 0.34);
    // Stepping onto the gel goes before a footstep, so a frame with both plays one squish at the
    // entering volume.
    const float squish = e.entered ? e.enterVolume : e.step ? kGelStepVolume : 0.0f;
    // Repulsion gel sounds at half strength: a footstep of 0.22 plays at 0.11.
    if (squish > 0.0f)
        s.audio.play(SoundId::GelSquish, contact.floor == GelKind::Repulsion ? squish * 0.5f : squish);
    if (e.left)
        s.audio.play(SoundId::GelPeel, 0.45f);
    if (gelBounce(e, s.world.now, f.lastGelBounce))
        s.audio.play(SoundId::GelSquish, p.sprinting ? 0.34f : 0.28f);
    if (e.slideVolume > 0.0f) {
        AudioManager::LoopParams loop = s.audio.loopAt(p.pos, e.slideVolume, 16.0f);
        loop.rate = 0.3f * e.slidePitch;
        // Set again on every sliding frame, so that place, loudness and pitch follow the player.
        s.audio.setLoop(kGelSlideLoop, SoundId::GelSlide, loop);
        f.gelSlideLoop = true;
    } else if (f.gelSlideLoop) {
        // The flag lets the loop be stopped once, on the first frame without a slide.
        s.audio.stopLoop(kGelSlideLoop);
        f.gelSlideLoop = false;
    }
    // Tells audioFeed that the gel has sounded this step, so that no ordinary footstep is laid
    // over it.
    return e.step != 0;
}

HeldGun heldGun(const Session& s)
{
    return heldGunOf(s.world.inventory.slot(s.world.inventory.selectedHotbar()).id);
}

// Footsteps on the ground and strokes in the water, each on its own interval.
void movementSounds(Session& s, Dimension& d, bool gelStep)
{
    FrameState& f = s.frame;
    const Player& p = s.world.player;
    const float speed = horizontalSpeed(p);
    const bool screenOpen = s.inventoryScreen && s.inventoryScreen->isOpen();
    // The time of the last step is compared with an interval that depends on sprinting, so the
    // rhythm does not depend on the frame rate. A player who stands, drifts below 1.5 or has the
    // inventory open makes no steps.
    if (!gelStep && !screenOpen && p.onGround && !p.inLiquid && speed > 1.5f &&
        s.world.now - f.lastStepSound > stepInterval(p.sprinting)) {
        f.lastStepSound = s.world.now;
        // Looks 0.2 below the feet, because the feet themselves rest on the upper face of the
        // block and could be counted to the air above it.
        const BlockId under = blockAt(d, p.pos - glm::vec3(0.0f, 0.2f, 0.0f));
        // The lowest bit of the counter alternates between two variants, 0, 1, 0, 1. Swimming
        // strokes advance the same counter.
        s.audio.play(SoundBank::stepFor(BlockRegistry::get(under).sfxMaterial, f.stepCounter++ & 1),
                     p.sprinting ? 0.42f : 0.36f);
        s.portalSounds.onStep(s.audio, heldGun(s), p.sprinting);
    }
    // Here the full speed counts, since diving and rising are strokes as well.
    const float swimSpeed = glm::length(p.vel);
    if (p.inLiquid && swimSpeed > 0.65f && s.world.now - f.lastSwimSound > swimInterval(swimSpeed)) {
        f.lastSwimSound = s.world.now;
        s.audio.play((f.stepCounter++ & 1) ? SoundId::SwimStrokeB : SoundId::SwimStrokeA, swimVolume(swimSpeed));
    }
}

// Block portals near the eye and the live openings of the nine pairs hum; so
// does the held gun.
void portalSounds(Session& s, Dimension& d)
{
    const Player& p = s.world.player;
    const glm::vec3 eye = p.eyePos();
    s.portalScanner.step(d.world, eye, 5);
    PortalSoundscape::Frame frame;
    frame.sources = PortalSoundscape::sources(s.portalScanner);
    // Several dimensions can share one id, as pockets do, so the instance number tells them apart.
    const uint32_t instance = dimensionInstanceId(s.world.dimensionRuns, d);
    for (const PortalPair& pair : s.world.portalGun.pairs) {
        for (const PortalOpening& o : pair.p) {
            // An opening with address 0 is heard in any instance of its dimension; one with
            // address 7 is heard in instance 7 alone.
            if (!o.open || o.dim != static_cast<int32_t>(d.id) || (o.address != 0 && o.address != instance))
                continue;
            // The source sits 0.2 in front of the surface, and an opening without a partner hums
            // at 0.6 of the strength of a linked one.
            frame.sources.push_back({PortalHum::Crucible, o.center + o.normal * 0.2f, pair.linked() ? 1.0f : 0.6f});
        }
    }
    const JorvPortalShot& shot = s.play.jorvShot;
    // The floor of 0.2 makes an opening audible from its start: at openT 0.05 it already hums at
    // 0.2, and from 0.2 on it grows with the opening.
    if (shot.opening.open && shot.opening.dim == static_cast<int32_t>(d.id) && (shot.world == nullptr || shot.world == &d.world))
        frame.sources.push_back({PortalHum::Jorv, shot.opening.center, std::max(shot.opening.openT, 0.2f)});
    frame.dt = s.world.stepLength;
    frame.eye = eye;
    // A spectator's hotbar may still hold a gun, but it must not hum.
    frame.held = p.mode == GameMode::Spectator ? HeldGun::None : heldGun(s);
    frame.speed = horizontalSpeed(p);
    frame.onGround = p.onGround;
    s.portalSounds.update(s.audio, frame);
}

void audioFeed(Session& s, Dimension& d)
{
    const Camera& cam = s.world.player.camera;
    // The listener is placed before the sounds below are started, so they are heard from this
    // step's eye and direction.
    s.audio.setListener(s.world.player.eyePos(), cam.front(), cam.right());
    // Gel is asked first, because its answer decides whether movementSounds may play a footstep.
    const bool gelStep = gelSounds(s, d);
    // A ragdoll slides and tumbles without walking, so steps and strokes stay silent while portals
    // go on humming.
    if (!s.world.player.ragdolled)
        movementSounds(s, d, gelStep);
    portalSounds(s, d);
}

// The bob follows the body; its offset and roll reach the camera in first person.
void viewBob(Session& s)
{
    Player& p = s.world.player;
    ViewBobInput in;
    in.dt = s.world.stepLength;
    in.onGround = p.onGround;
    in.inLiquid = p.inLiquid;
    in.flying = p.flying;
    in.sprinting = p.sprinting;
    in.riding = p.riding;
    in.detached = p.ragdolled;
    in.sneaking = p.sneaking;
    in.speed = miniGameRuns(s.play.screens) ? 0.0f : horizontalSpeed(p); // a mini-game holds the view
    in.verticalVelocity = p.vel.y;
    in.yaw = p.camera.yaw;
    in.pitch = p.camera.pitch;
    // The bob is updated even when it is not shown, so it keeps pace with the body in third person
    // or with the setting off.
    s.viewBob.update(in);
    const bool firstPerson = !s.worldPassContext.camera.thirdPerson;
    if (s.settings.viewBobbing && firstPerson && !p.ragdolled) {
        p.camera.viewOffset = s.viewBob.cameraOffset();
        p.camera.viewRollDeg = s.viewBob.cameraRollDeg();
        // Added to the roll assigned just above, which is new each step; without that assignment
        // the tilt would pile up.
        if (p.mode == GameMode::Ultra && s.controller)
            p.camera.viewRollDeg += s.controller->ultra.cameraRollDeg(); // slides, dashes and slams tilt the view
    } else {
        // Cleared explicitly, otherwise the last bob would stay in the camera after a switch to
        // third person or into a ragdoll.
        p.camera.viewOffset = glm::vec3(0.0f);
        p.camera.viewRollDeg = 0.0f;
    }
}

// A death in the test chambers outside the Sol modes: back to the chamber's
// checkpoint with its card, and no death screen.
void backToCheckpoint(Session& s)
{
    TravelRefs travel = travelRefs(s);
    respawnPlayer(travel);
    // The player comes back whole; never left at 0, which would repeat this every frame.
    if (s.world.player.health <= 0.0f)
        s.world.player.health = s.world.player.maxHealth;
    // The card is stored as an end time, 2.4 after now, so nothing has to count it down.
    s.frame.checkpointCardUntil = s.world.now + 2.4;
    s.audio.play(SoundId::PortalFizzle, 0.45f);
    logInfo("crucible: returned to the chamber checkpoint");
}

// Everything open over the world closes for the death screen.
void closeOverlays(Session& s)
{
    if (s.inventoryScreen && s.inventoryScreen->isOpen())
        s.inventoryScreen->close();
    s.chat.close();
    s.modeGuide.open = false;
    closeDeathOverlays(s.play, s.world.inventory, s.world.now);
}

// The world's void and death rules, then the client's side of a death: the
// announcer, the overlays close, the vehicle is left, the sounds and the death
// screen.
void voidAndDeath(Session& s, Dimension& d)
{
    // The rules give one of three courses here: back to the checkpoint, a death to settle, or
    // nothing to do.
    const VoidDeath rule = playerVoidRules(s.world, d, s.controller.get(), s.frame.client != nullptr, s.frame.fellOut);
    if (rule == VoidDeath::Checkpoint) {
        backToCheckpoint(s);
        return;
    }
    if (rule != VoidDeath::Died)
        return;
    if (d.id == DimId::Crucible)
        playAnnouncerLine(s.world, s.audio, s.chat, static_cast<int>(Tevak8dosLine::Death), false);
    // Overlays are closed and the vehicle is left before the death is settled.
    closeOverlays(s);
    NetplayRefs netplay = netplayRefs(s);
    leaveVehicle(netplay);
    const DeathOutcome o = settlePlayerDeath(s.world, d, s.frame.fellOut, s.frame.client != nullptr,
                                             s.frame.client ? &s.frame.client->entities : nullptr);
    // A forfeit is voiced here only along with a lost life, and it replaces the hurt sound with
    // the game over sound.
    if (o.solLifeLost)
        s.audio.play(o.forfeit ? SoundId::SolGameOver : SoundId::Hurt, 1.0f);
    // Written on every death, so the value from an earlier one cannot linger on the death screen.
    s.frame.solForfeit = o.forfeit;
    if (o.forfeit) {
        resetForfeitedWorld(s.world, s.frame.solWorldDeleted);
        // A death in the copy of a silent host's world is not that world's: its record stays.
        if (!s.frame.client || s.frame.client->connected())
            forfeitJoinedCarry(s.hostState.client);
        else
            forgetJoinedCarryFolder(s.hostState.client);
    }
    s.audio.play(SoundId::Hurt, 1.0f);
    unlockAchievement(13);
    // worldStep simulates the player in the Playing state alone, so this also keeps the same death
    // from being settled again in the next step.
    s.frame.gameState = GameState::Dead;
    // The death screen is worked with the pointer; a session without a window has none to release.
    if (s.window)
        s.window->setCursorCaptured(false);
}

// The world's update of the surroundings with the session's hooks.
void updateSurroundings(Session& s, double now, float dt, double& liftCooldown)
{
    DimensionTable t = dimensionTable(s.world);
    ActiveWorldRefs r(t, s.world.player, s.world.inventory, s.world.level, s.world.events, s.world.activeWorld);
    Session* session = &s;
    // Some hooks point at this local table and others at the host or client, so the record must
    // not be kept beyond this function.
    DimensionTable* table = &t;
    r.client = s.frame.client != nullptr;
    if (s.frame.client)
        r.hostMobs = &s.frame.client->entities;
    // The guests in the host's own shared world (a run or a pocket is each its own).
    if (s.world.host && s.world.activeDim != DimId::Dungeon && s.world.activeDim != DimId::JorvPocket)
        for (const net::PlayerState& g : s.world.host->clientStates())
            if (g.dimension == static_cast<uint8_t>(s.world.activeDim)) {
                r.guestsHere.push_back(g.pos);
                // Spectators count among the guests present but get no body.
                if (g.gameMode != static_cast<uint8_t>(GameMode::Spectator))
                    r.guestBodies.push_back(guestBody(g));
            }
    if (net::Host* host = s.world.host.get())
        r.hurtGuest = [host](uint8_t id, float damage, const glm::vec3& from) {
            host->sendHurt(id, damage, from, kChamberTurretShot);
        };
    r.pairs = &s.world.portalGun.pairs;
    r.controller = s.controller.get();
    r.input = &s.input;
    // Uses the world's clock where one is set and falls back to the time of the step.
    r.windowTimer = [session] { return session->world.clock ? session->world.clock() : session->world.now; };
    r.travel = [session, table](DimId d, const glm::vec3& pos) {
        TravelRefs travel = travelRefs(*session);
        const bool moved = travelToDimension(travel, d, pos, false, 0, false);
        // The table carries its own current dimension. It is brought up to date after the trip, so
        // that lookups through it in the rest of the update find the destination.
        table->activeDim = session->world.activeDim;
        return moved;
    };
    r.releaseProp = [session] {
        releaseCarriedProp(session->world, currentDimension(session->world), session->world.activeWorld.carriedPropId);
    };
    r.announce = [session](int line, bool once) {
        return playAnnouncerLine(session->world, session->audio, session->chat, line, once);
    };
    r.endQaWalk = [session] {
        endChamberQaWalk(session->world.activeWorld.qa, session->input, session->settings.key(Bind::MoveForward));
    };
    r.qaKey = [session](int move, bool down) {
        static constexpr Bind kMoves[4] = {Bind::MoveForward, Bind::MoveBack, Bind::MoveRight, Bind::Jump};
        // The mask keeps the index within the four moves: 5 is read as 1, MoveBack.
        const int32_t key = session->settings.key(kMoves[move & 3]);
        // An unbound key or one outside the 349 slots is ignored; a negative number turned into an
        // index would reach far beyond the arrays.
        if (key < 0 || key >= 349)
            return;
        // Both arrays are set, so the pressed key looks the same to code that reads either of
        // them.
        session->input.heldKeys[static_cast<size_t>(key)] = down ? 1 : 0;
        session->input.keyNow[static_cast<size_t>(key)] = down ? 1 : 0;
    };
    r.sound = [session](int id, float volume) { session->audio.play(static_cast<SoundId>(id), volume); };
    r.soundAt = [session](int id, const glm::vec3& at, float volume) {
        session->audio.play3D(static_cast<SoundId>(id), at, volume);
    };
    r.warmUp = [session](const glm::vec3& at) { return warmUpChunksAt(*session, at); };
    r.save = [session] { return saveRunningWorld(*session); };
    if (net::Client* client = s.frame.client.get()) {
        r.askPlacement = [session, client](int c, const glm::vec3& at) {
            using Kind = net::GameplayActionKind;
            // One hook serves two requests: a number of 0 or more asks for the lift with that
            // number and sends the player's own position, a negative one asks for a return to the
            // given place.
            const bool lift = c >= 0;
            const Kind kind = lift ? Kind::ChamberLift : Kind::ChamberReturn;
            return client->requestGameplay(kind, static_cast<uint8_t>(lift ? c : 0), 0, ItemStack(),
                                           lift ? session->world.player.pos : at, glm::vec3(0.0f), 0.0f);
        };
    }
    r.home = [session] {
        WorldRefs w = worldRefs(*session, session->world.worldState);
        return findSpawnPosition(w);
    };
    // The boxes are kept for the moves of the current dimension.
    r.updateHoles = [session, table] {
        session->world.activeWorld.portalHoles = portalHoleBoxes(*table, session->world.portalGun.pairs);
    };
    r.firePortal = [session](int colour) {
        PlayRefs p = playRefs(*session);
        firePortalShot(p, colour == 0 ? PortalColor::Blue : PortalColor::Orange);
        // Brings any selection into 0 to 8, negative ones too: -1 gives 8 and 10 gives 1. The
        // single remainder of -1 would stay negative in C++.
        const int slot = ((session->world.inventory.selectedHotbar() % 9) + 9) % 9;
        // The answer is read from the pair after the shot: it says whether that opening stands
        // now, which may also be true of one opened earlier.
        return session->world.portalGun.pairs[static_cast<size_t>(slot)].p[colour == 0 ? 0 : 1].open != 0;
    };
    r.instance = [session, table] {
        const Dimension* d = currentDimension(*table);
        // Without a current dimension the instance is given as 0.
        return d != nullptr ? dimensionInstanceId(session->world.dimensionRuns, *d) : 0u;
    };
    r.recordEdit = [session](DimId dim, const glm::ivec3& cell, BlockId block, uint8_t state) {
        session->world.edits.recordBlockEdit(dim, cell, block, state, 0);
    };
    // The gun's state follows the player: its blobs and the chambers' glow boxes
    // are drawn in the dimension the player is in.
    s.world.portalGun.dim = static_cast<int32_t>(s.world.activeDim);
    r.gun = &s.world.portalGun.liquid;
    s.worldPassContext.glowBoxes = &s.chamberGlowBoxes;
    updateActiveWorld(r, now, dt, liftCooldown);
    // The chambers the guests stand in, but the one the host's player is in.
    Dimension* here = currentDimension(t);
    // Only a host runs the guests' chambers. A dedicated host passes -1, because it has no player
    // whose chamber was already run by the update above.
    if (s.world.host && !r.client && here != nullptr && here->id == DimId::Crucible)
        runGuestChambers(s.world, *here, s.world.guestChambers,
                         s.world.args.dedicated ? -1 : s.world.activeWorld.shownChamber, now, dt);
    // Emptied each time, so leaving a chamber leaves no boxes behind; the vector itself stays in
    // place, and the pointer given to the pass above remains good.
    s.chamberGlowBoxes.clear();
    if (s.world.activeWorld.shownChamber >= 0)
        chamberGlowBoxes(s.chamberGlowBoxes, r, s.world.activeWorld.shownChamber,
                         entitiesShown(s.frame, currentDimension(s.world)));
}

void simulatePlayer(Session& s, Dimension& d)
{
    const bool wasInWater = s.world.player.inLiquid;
    // Eases the camera first, so that the sounds and the bob below work from this step's eye.
    smoothCamera(s);
    if (!wasInWater && s.world.player.inLiquid)
        s.audio.play(SoundId::Splash, 0.62f);
    stepPlayerSurvival(s.world, d, s.frame.effects, s.frame.client != nullptr);
    // Follows the survival step, so that health lost there is heard in the same step.
    damageFeedback(s);
    audioFeed(s, d);
    viewBob(s);
    s.frame.graceTimer = std::max(s.frame.graceTimer - s.world.stepLength, 0.0f);
    // Counted down to 0 and then passed by reference, so the update below works on the stored
    // value itself.
    s.world.activeWorld.liftCooldown = std::max(s.world.activeWorld.liftCooldown - s.world.frameDelta, 0.0);
    updateSurroundings(s, s.world.now, s.world.stepLength, s.world.activeWorld.liftCooldown);
    tickOreGadget(s.world.oreSurvey, s.world.inventory, s.world.activeDim, s.world.player.pos, &d, s.world.now);
    RemoteBurners remotes;
    // The host's list of players goes first, then the client's; a game alone has no list and
    // passes null.
    remotes.players = s.world.host     ? &s.world.host->remotePlayers
                      : s.frame.client ? &s.frame.client->remotePlayers
                                       : nullptr;
    remotes.interp = &s.remotePlayers;
    remotes.now = s.world.now;
    remotes.dim = static_cast<uint8_t>(s.world.activeDim);
    burnSparksPass(s.particles, s.world.player, d, remotes, entitiesShown(s.frame, &d));
    if (noteDimensionChange(s.world))
        s.audio.play(SoundId::PortalWhoosh, 0.85f);
    // A joined player asks its host for the trip a gate starts; it moves once
    // the host has carried it out.
    stepWorldGates(s.world, d, s.frame.graceTimer, s.frame.client != nullptr, [&s](DimId to, const glm::vec3& at) {
        TravelRefs travel = travelRefs(s);
        return travelToDimension(travel, to, at, false, 0, false);
    });
    // Placed at the end so that damage and falls from the steps above are judged within this step.
    voidAndDeath(s, d);
}

// A snapshot for stepWorld, which gets the session's circumstances as values and the portal pairs
// as a pointer into the world.
WorldStepFacts worldStepFacts(const Session& s)
{
    WorldStepFacts f;
    f.joined = s.frame.client != nullptr;
    // A host's world goes on for its guests while its own player is paused or dead.
    const auto state = steppedState(s.frame);
    // A host whose player has paused still counts as playing; in a game without a host the same
    // pause stops it.
    f.playing = state == GameState::Playing ||
                (s.world.host != nullptr && (state == GameState::Paused || state == GameState::Dead));
    f.stalled = s.frame.stalled;
    f.renderDistance = s.frame.renderDistance;
    f.frameCounter = s.frame.frameCounter;
    f.portalPairs = &s.world.portalGun.pairs;
    f.storyCentre = storySceneCentre(s.frame.storyScene, s.world.level.dodivuv, DimId::Overworld);
    return f;
}

// The hooks stepWorld calls around the active dimension. They keep the session's address and build
// their world references on each call, so the view serves for a step while the session lives.
WorldStepView worldStepView(Session& s)
{
    Session* session = &s;
    WorldStepView v;
    v.beforeActive = [session](Dimension& d, std::vector<TornadoState>& tornadoes) {
        ClientWorldRefs r = clientWorldRefs(*session);
        beforeActiveDimension(r);
        // A joined game's forces come from the host's states, and its own copy
        // of a sea pushes its body as the host's sea pushes the host's player.
        if (session->frame.client) {
            // Carries the player and the camera shake along with the host's storm state, so that a
            // storm can be felt by a body simulated here.
            HostStormTarget storms{*session->frame.client, session->hostState.client, session->world.player,
                                   session->play.cameraShake, session->world.now, session->world.stepLength};
            feelHostStorms(storms, d, tornadoes);
            if (d.scatling) {
                d.scatling->setCampaign(session->world.level.scatlingCampaign);
                // The push takes a step between 0 and 0.1: after a pause of 0.25 the body is moved
                // as if 0.1 had passed, not thrown by the whole gap.
                d.scatling->pushBody(session->world.now, std::clamp(session->world.stepLength, 0.0f, 0.1f),
                                     session->world.player, session->world.inventory);
            }
        }
    };
    v.afterActive = [session](Dimension& d, const std::vector<TornadoState>& tornadoes) {
        ClientWorldRefs r = clientWorldRefs(*session);
        afterActiveDimension(r, d, tornadoes);
    };
    TravelRefs travel = travelRefs(s);
    v.portals = portalDimensionHooks(travel);
    ClientWorldRefs world = clientWorldRefs(s);
    v.stream = streamView(world);
    return v;
}

} // namespace

// Multiplies one factor per active cause, so the order does not matter and causes add to each
// other. Sprinting alone gives 1.12, which turns a setting of 80 into a goal of 89.6; sprinting in
// water gives 1.12 times 0.93, about 1.04.
float fovFactor(const FovFacts& f)
{
    float factor = 1.0f;
    if (!f.held) {
        factor = f.sprinting ? 1.12f : 1.0f;
        if (f.swordRush)
            factor *= 1.18f;
        if (f.ultraDash)
            factor *= 1.16f;
        if (f.ultraSlam)
            factor *= 1.08f;
        if (f.busNitro)
            factor *= 1.18f;
        factor *= f.carZoom;
        // Comes on top of the sprint factor above, as flyingSprint implies sprinting: 1.12 times
        // 1.12 is about 1.25.
        if (f.flyingSprint)
            factor *= 1.12f;
        if (f.fallingFast)
            factor *= 1.06f;
        if (f.inWater)
            factor *= 0.93f;
    }
    // Stands outside the block above, so a hit narrows the view even while it is held. A flash of
    // 0.45 gives 0.88 and one of 0.225 gives 0.94, returning to 1 as the flash fades.
    if (f.hurtFlash > 0.0f)
        factor *= 1.0f - 0.12f * (f.hurtFlash / 0.45f);
    return factor;
}

void worldStep(Session& s)
{
    // Lives until the end of the function, so the measured zone covers the player's part as well
    // as the world's.
    ProfScope zone(FrameProfiler::WorldStep);
    // The world moves first and returns the dimension the player's part is to run in; null means
    // there is none, and the player is left as is.
    Dimension* d = stepWorld(s.world, worldStepFacts(s), worldStepView(s), s.world.activeWorld.portalHoles, s.frame.fluidStats);
    // A joined player waiting for the host's word of where it wakes lies still.
    if (d != nullptr && s.frame.gameState == GameState::Playing && !s.world.travel.status.respawnAwaited)
        simulatePlayer(s, *d);
}

} // namespace tevak2
