/*
 * Connects command lines to the running game. A CommandCtx is given values and pointers by the
 * fill functions and actions by installCommandHooks; running a line then reads the values and
 * calls the hooks. The hooks share a heap copy of CommandRefs, whose references and raw pointers
 * own nothing, so what they point at must outlive the context. Many actions branch on
 * frame.client: a joined game sends its request to the host or holds back local changes, and in
 * some of them a set world.host lets the local change go ahead. The read-outs and the mesh editor
 * work from their arguments and return lines of text.
 */
#include "session/play/CommandActions.h"

#include "session/play/ChatInput.h"
#include "block/BlockRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "game/progression/ArkProgression.h"
#include "game/storms/TornadoSystem.h"
#include "world/dynamics/Tornado.h"
#include "game/commands/Commands.h"
#include "server/DimensionTable.h"
#include "server/GuestCommands.h"
#include "server/TravelStatus.h"
#include "server/GameplayRequests.h"
#include "server/MobReplication.h"
#include "session/play/PlayInput.h"
#include "session/play/TargetCommands.h"
#include "session/state/KeyBindings.h"
#include "session/play/PlayRefs.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "server/ProgressionInPlay.h"
#include "session/world/Streaming.h"
#include "server/WorldFiles.h"
#include "net/Client.h"
#include "net/Host.h"
#include "softbody/SoftbodyLattice.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Fluid.h"
#include "dimension/PortalArrival.h"
#include "world/World.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "session/world/DimensionRenders.h"
#include "block/ItemRegistry.h"
#include "util/Log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>

namespace tevak2 {

namespace {

// The probe's "within 64 blocks" answers spell this number out as text, so they have to change
// with it.
constexpr float kProbeReach = 64.0f;
// Measured in a straight line from the player, height included; a mob at exactly 40 blocks is
// still listed.
constexpr float kNeighborReach = 40.0f;
// Caps the mobs listed, not the entities looked at.
constexpr int kNeighborShown = 8;

ChunkPos chunkOf(const glm::ivec3& c)
{
    // The shift rounds down for negative cells too: x = -1 gives chunk -1 and x = -17 gives -2,
    // where a division by 16 would give 0 and -1.
    return {c.x >> 4, c.z >> 4};
}

} // namespace

// Narrows the play state to what commands need. The braces are filled by position, so their order
// has to match CommandRefs. The controller is passed as a bare pointer, may be null, and stays
// owned by PlayRefs.
CommandRefs commandRefs(const PlayRefs& s)
{
    CommandRefs c{s.world, s.frame, s.play, s.input, s.window, s.settings, s.chat};
    c.controller = s.controller.get();
    c.travelTo = s.travelTo;
    c.warmUpAt = s.warmUpAt;
    c.techReadout = s.techReadout;
    c.worldRefs = s.worldRefs;
    return c;
}

// Works in the dimension that is active now, so travel to another one has to be finished before
// this is called.
void placePlayer(CommandRefs& s, const glm::vec3& pos)
{
    Player& p = s.world.player;
    p.pos = pos;
    // Speed from before the move would otherwise carry on at the new place.
    p.vel = glm::vec3(0.0f);
    p.fallStartY = pos.y;
    p.syncCamera();
    // Runs before the landing search, which reads the world's blocks around this position.
    s.warmUpAt(pos);
    // The landing may differ from the asked position, so what depends on the position is set again
    // below. Asked for y = 86 with the landing at y = 70, the fall start ends up as 70, not 86.
    // Without a current dimension the asked position stays.
    if (const Dimension* d = currentDimension(s.world))
        p.pos = safeLandingNear(d->world, pos);
    // A jump or a fall the command cut short ends here, in every moveset too;
    // a body lying on the ground would drag the player back to it.
    p.fallStartY = p.pos.y;
    if (s.controller) {
        // Has to follow the landing search, as the ragdoll is reset from the player's final
        // position.
        s.controller->ragdoll.reset(p);
        s.controller->fallStartsHere();
    }
    // The first sync put the camera at the asked position; this one moves it to the landing.
    p.syncCamera();
}

namespace {

void openJournal(CommandRefs& s)
{
    // The switch belongs to the world's level record, so it is looked up at each opening.
    if (!s.world.level.journalEnabled) {
        s.chat.addLine("Adventure Journal is disabled for this world");
        return;
    }
    s.play.screens.journal.open(nextAdventureStep(s.world.worldState.journal, adventureContextOf(s.world)));
    // Lets go of the pointer for the journal screen that has just opened.
    capturePointer(s.window, s.input, false);
}

void returnToSpawn(CommandRefs& s)
{
    // Tested before the client branch, so a Jade-bound player goes through travelTo even in a
    // joined game.
    if (s.world.level.jadeBound) {
        if (!s.world.level.jadeSpawnValid) {
            s.chat.addLine("[JADE] No safe Jade spawn has been recorded yet.");
            return;
        }
        // The recorded spawn is a block cell; the halves centre the player on it. Cell (10, 64,
        // -3) becomes (10.5, 64, -2.5), with the height unchanged.
        const glm::vec3 at(s.world.level.jadeSpawnX + 0.5f, static_cast<float>(s.world.level.jadeSpawnY), s.world.level.jadeSpawnZ + 0.5f);
        s.travelTo(DimId::Jade, at, false, static_cast<int32_t>(JadeTravel::Cause::Respawn), false);
        return;
    }
    // A joined game just asks; the player is not moved here.
    if (s.frame.client) {
        s.frame.client->requestWorldTravel(0, true);
        s.chat.addLine("[MULTIPLAYER] Shared return-to-spawn requested.");
        return;
    }
    WorldRefs w = s.worldRefs();
    const glm::vec3 spawn = findSpawnPosition(w);
    // placePlayer acts on the active dimension, so a player elsewhere must travel first. If the
    // travel is refused the player stays put, since placing them anyway would use overworld
    // coordinates in the wrong dimension.
    if (s.world.activeDim != DimId::Overworld &&
        !s.travelTo(DimId::Overworld, spawn, false, 0, true))
        return;
    placePlayer(s, spawn);
}

// One block of a command: written where this game owns the world, recorded
// for saving and the other players in every case.
void setBlock(CommandRefs& s, const glm::ivec3& c, BlockId block, uint8_t state)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    // A game that is a client and not also the host skips the direct write and goes straight to
    // the record below.
    if (!s.frame.client || s.world.host) {
        d->world.setBlockWithState(c.x, c.y, c.z, block, state);
        // Fluid around the cell may have to flow in or draw back now that the block has changed.
        if (d->fluid)
            d->fluid->scheduleAround(c, s.world.now);
        d->world.queueRelight(chunkOf(c));
    }
    // Reached by owner and client alike, but not when there is no current dimension.
    s.world.edits.recordBlockEdit(d->id, c, block, state, 0);
}

// The Ark from anywhere else; from the Ark back to the overworld beside its
// site (the world's spawn while the site is unknown).
void arkTravel(CommandRefs& s)
{
    // The active dimension alone picks the direction, so the same command leads in and back out.
    if (s.world.activeDim != DimId::NoahsArk) {
        // The travel puts the player at the gate's arrival point, or refuses.
        s.travelTo(DimId::NoahsArk, s.world.player.pos, false, 0, false);
        return;
    }
    const ArkProgression::Site& gate = s.world.level.progression.gateway;
    glm::vec3 at;
    if (gate.valid) {
        at = ArkProgression::arrival(gate);
    } else {
        WorldRefs w = s.worldRefs();
        at = findSpawnPosition(w);
    }
    s.travelTo(DimId::Overworld, at, false, 0, false);
}

// The storm a tornado brings: rain at once, and the weather turns again in 30 s.
void armStorm(CommandRefs& s)
{
    s.world.weather.raining = true;
    s.world.weather.changeTimer = 30.0f;
}

// A tornado where the command asks: only in the overworld, never on a pure
// client.
bool startTornado(CommandRefs& s, const glm::vec3& at, uint8_t category, uint8_t kind)
{
    if (s.frame.client && !s.world.host)
        return false;
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || d->id != DimId::Overworld || !d->tornado)
        return false;
    // Comes after the checks, so a refused tornado leaves the weather as it was.
    armStorm(s);
    // Kinds 0 to 5 pass unchanged; 6 and above are all handed on as 255.
    d->tornado->forceStart(at, category, 12.0f, static_cast<TornadoKind>(kind > 5 ? 255 : kind));
    // Sent after the start, so the state the host receives already holds the new tornado. A game
    // without a host skips this.
    if (s.world.host)
        s.world.host->setTornadoState(toNetTornado(d->tornado->state()));
    return true;
}

// A whole token that reads as a finite number.
bool readScale(const std::string& text, float& out)
{
    if (text.empty())
        return false;
    // strtof stops at the first character it can't use, so the end must fall on the end of the
    // text: "1.5x" is refused. "nan", "inf" and an overflowing "1e99" do parse, and the finite
    // test turns them away. On failure the output keeps its old value.
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

} // namespace

// Branches on the number of tokens first, so no index goes past the end. The verb in tokens[0] is
// not checked here, and whatever fits no form gets the usage line.
std::vector<std::string> meshEditLines(const std::vector<std::string>& tokens, SoftbodyMeshProfile& profile,
                                       SoftbodyTune& tune)
{
    if (tokens.size() == 2 && tokens[1] == "reset") {
        profile.scale = glm::vec3(1.0f);
        // The revision goes up with each change of scale, here and in the axis branch; the fuzz
        // switch leaves it alone.
        ++profile.revision;
        return {"softbody mesh reset to a round 1.0 x 1.0 x 1.0 profile"};
    }
    if (tokens.size() == 4 && tokens[1] == "softbody") {
        // Has to come before the number is read, or "on" and "off" would be refused as a bad
        // scale.
        if (tokens[2] == "fuzz") {
            if (tokens[3] == "on") {
                tune.fuzzy = true;
                return {"Fuzz on for soft-body props and your soft-body ragdoll"};
            }
            if (tokens[3] == "off") {
                tune.fuzzy = false;
                return {"Soft-body fuzz off"};
            }
            return {"usage: /meshedit softbody fuzz <on|off>"};
        }
        float v = 0.0f;
        // Both limits are accepted. The number is judged before the axis, so "/meshedit softbody w
        // 9" is answered about the number.
        if (!readScale(tokens[3], v) || v < 0.5f || v > 2.0f)
            return {"mesh scale must be a number from 0.5 to 2.0"};
        const std::string& axis = tokens[2];
        if (axis != "x" && axis != "y" && axis != "z")
            return {"mesh axis must be x, y, or z"};
        // Only z is left for the last index, because other names were refused above.
        profile.scale[axis == "x" ? 0 : axis == "y" ? 1 : 2] = v;
        ++profile.revision;
        char line[96];
        // Shows all three axes, not just the changed one: "/meshedit softbody y 1.5" on a round
        // profile answers "1.00 x 1.50 x 1.00".
        std::snprintf(line, sizeof line, "softbody mesh/collider: %.2f x %.2f x %.2f", profile.scale.x,
                      profile.scale.y, profile.scale.z);
        return {line};
    }
    return {"usage: /meshedit softbody <x|y|z> <0.5..2.0>  or /meshedit reset"};
}

bool setPortalAnywhere(bool& flag, int arg)
{
    // With the flag on, -1 turns it off, 0 turns it off and 2 leaves it on.
    flag = arg < 0 ? !flag : arg != 0;
    return flag;
}

std::vector<std::string> neighborLines(const std::vector<Entity>& entities, const NeighborBrain& brain,
                                       const glm::vec3& player)
{
    std::vector<std::string> out;
    // One buffer serves all the lines; each is copied into the result before the next overwrites
    // it. A longer text is cut at 199 characters.
    char line[200];
    std::snprintf(line, sizeof line, "tells: run %.2f  shelter %.2f  ranged %.2f  melee %.2f  climb %.2f  dig %.2f",
                  brain.runTell, brain.shelterTell(), brain.rangedTell(), brain.meleeTell(), brain.climbTell,
                  brain.digTell);
    out.emplace_back(line);
    std::snprintf(line, sizeof line, "plan: breach %.2f  flank %.2f  ambush %.2f  spread %.2f  trap %.2f  hold %.2f",
                  brain.breach(), brain.flank(), brain.ambush(), brain.spread(), brain.trap(), brain.patience());
    out.emplace_back(line);
    std::snprintf(line, sizeof line, "pressure %.2f  confidence %.2f  route %.2f", brain.pressure(), brain.confidence(),
                  brain.routeConfidence());
    out.emplace_back(line);
    int shown = 0;
    // Goes in list order, not by distance: with ten hostile mobs in reach, the first eight in the
    // list are shown, which need not be the nearest.
    for (const Entity& e : entities) {
        if (shown == kNeighborShown)
            break;
        if (!e.alive || !isHostile(e.type) || glm::length(e.pos - player) > kNeighborReach)
            continue;
        // Values above 7 are treated as 7 before the cast to a tactic, so 9 is named like 7.
        const int tactic = std::min<int>(e.neighborTactic, 7);
        // The registry is asked only when something is held. The string has a name so that its
        // characters are still alive when snprintf reads them.
        const std::string held =
            e.equipMain != ITEM_NONE ? std::string(" holding ") + ItemRegistry::get(e.equipMain).name : std::string();
        std::snprintf(line, sizeof line, "  mob %u: %s%s%s", e.netId,
                      neighborTacticName(static_cast<NeighborTactic>(tactic)), e.isMining ? " (mining)" : "",
                      held.c_str());
        out.emplace_back(line);
        ++shown;
    }
    if (shown == 0)
        out.emplace_back("  nothing hunting you right now");
    return out;
}

float dimensionArrivalY(int dim)
{
    // The negative answer doubles as the range check: travelToDimension casts the number to a
    // DimId only after seeing a height of 0 or more.
    if (dim < 0 || dim > 14)
        return -1.0f;
    if (dim == static_cast<int>(DimId::Inferno))
        return 72.0f;
    if (dim == static_cast<int>(DimId::Fractal))
        return 32.0f;
    return 86.0f;
}

std::vector<std::string> probeLines(const World& world, const glm::vec3& eye, const glm::vec3& front,
                                    const ProbeMeshState& mesh)
{
    const RaycastHit hit = raycast(world, eye, front, kProbeReach, true);
    if (!hit.hit)
        return {"probe: no target within 64 blocks"};
    std::vector<std::string> out;
    char line[320];
    // Captures by reference, so its calls share the buffer and add to the result in call order.
    const auto cellLine = [&](const char* label, const glm::ivec3& c) {
        std::snprintf(line, sizeof line, "%s (%d,%d,%d) %s state=%d sky=%d blk=%d", label, c.x, c.y, c.z,
                      BlockRegistry::get(world.getBlock(c.x, c.y, c.z)).name, world.getBlockState(c.x, c.y, c.z),
                      world.getSky(c.x, c.y, c.z), world.getBlockLight(c.x, c.y, c.z));
        out.emplace_back(line);
    };
    cellLine("hit  ", hit.cell);
    // Steps one cell out of the block through the face that was hit. For a top face the normal is
    // (0,1,0), so this line and the next show the same cell.
    cellLine("face ", hit.cell + hit.normal);
    cellLine("above", hit.cell + glm::ivec3(0, 1, 0));
    const ChunkPos cp = chunkOf(hit.cell);
    // The shared pointer keeps the chunk alive while it is read, even if the world drops it
    // meanwhile.
    const std::shared_ptr<Chunk> chunk = world.getChunk(cp);
    if (!chunk) {
        out.emplace_back("chunk not loaded?!");
        return out;
    }
    // Sections are 16 blocks high: y = 70 is in section 4, and y = -1 gives -1. Outside the
    // chunk's range just the section line is left out, and the mesh lines still follow.
    const int sec = hit.cell.y >> 4;
    if (sec >= 0 && sec < Chunk::NUM_SECTIONS) {
        // The section's light storage is read under the chunk's shared lock. The lock ends with
        // this block, so the mesh callbacks below run without it.
        std::shared_lock<std::shared_mutex> lock(chunk->mutex());
        const ChunkSection& section = chunk->section(sec);
        // skyArr and blkArr tell whether a light array exists, not how bright it is; the fill
        // values are printed in either case.
        std::snprintf(line, sizeof line,
                      "chunk (%d,%d) state=%d meshDirty=%d sec%d skyArr=%d skyFill=%d blkArr=%d blkFill=%d", cp.x, cp.z,
                      static_cast<int>(chunk->state()), chunk->meshDirty() ? 1 : 0, sec, section.skyLight ? 1 : 0,
                      section.skyFill, section.blockLight ? 1 : 0, section.blkFill);
        out.emplace_back(line);
    }
    // "NO" also appears when the caller gave no renderer check, so by itself it does not prove
    // that the mesh is missing.
    out.push_back(std::string("gpuMesh=") + (mesh.hasGpuMesh && mesh.hasGpuMesh(cp) ? "yes" : "NO"));
    if (mesh.diagnostics)
        out.push_back(mesh.diagnostics(cp));
    return out;
}

void installCommandHooks(CommandRefs& s, CommandCtx& ctx, const std::string& line)
{
    // The hooks may outlive this call: they share their own copy of the references.
    const auto refs = std::make_shared<CommandRefs>(s);
    ctx.openJournal = [refs] { openJournal(*refs); };
    ctx.teleport = [refs](const glm::vec3& pos) { placePlayer(*refs, pos); };
    // Settled once, when the hooks are installed: this line's target commands go to the host or
    // run here.
    if (s.frame.client) {
        // A joined game's world commands run on the host.
        ctx.targetCommand = [refs, line](const TargetCommandRequest&) {
            // Hides the outer parameter on purpose of lifetime: the hook reads the shared copy, as
            // the caller's reference may be gone by the time it runs.
            CommandRefs& s = *refs;
            // Sends the line as typed and ignores the parsed request. The client is tested again
            // because the hook may run after the connection has ended.
            return TargetCommandResult{true, 0,
                                       s.frame.client ? sendWorldCommand(*s.frame.client, line) : "Could not send world command."};
        };
    } else {
        ctx.targetCommand = [refs](const TargetCommandRequest& request) {
            CommandRefs& s = *refs;
            // Looked up when the hook runs, so it follows a change of dimension since the
            // installation.
            Dimension* d = currentDimension(s.world);
            if (d == nullptr)
                return TargetCommandResult{};
            // The local player passes 0 where a guest's command passes its client number.
            return executeTargetCommand(s, request, 0, *d, d->id, s.world.player.pos);
        };
    }
    ctx.returnToSpawn = [refs] { returnToSpawn(*refs); };
    ctx.travelAsksHost = s.frame.client != nullptr;
    ctx.travelToDimension = [refs](int dim) {
        CommandRefs& s = *refs;
        const float y = dimensionArrivalY(dim);
        if (y < 0.0f)
            return false;
        // Keeps the player's x and z from the old dimension; only the height is chosen for the new
        // one.
        const glm::vec3 at(s.world.player.pos.x, y, s.world.player.pos.z);
        // Not silent: the arrival height is a guess, so the travel searches a landing;
        // a joined game asks its host.
        return s.travelTo(static_cast<DimId>(dim), at, false, 0, false);
    };
    ctx.travelToArk = [refs] { arkTravel(*refs); };
    ctx.summon = [refs](const std::string& name, const glm::vec3& at) {
        CommandRefs& s = *refs;
        Dimension* d = currentDimension(s.world);
        if (d == nullptr)
            return false;
        if (s.frame.client && !s.world.host) {
            // A joined game's mobs are the host's: ask it to spawn this one.
            int kind = -1;
            uint8_t variant = 0;
            // The name is resolved here first, so an unknown one fails without a message to the
            // host.
            if (!Commands::summonKind(d->id, name, kind, variant))
                return false;
            net::GameplayRequest r;
            r.kind = 0;
            r.dimension = static_cast<uint8_t>(d->id);
            r.entityType = static_cast<uint8_t>(kind);
            // In this request the net id field carries the variant, not the id of an existing
            // entity.
            r.entityNetId = variant;
            r.pos = at;
            r.yaw = s.world.player.camera.yaw;
            return s.frame.client->requestGameplay(r);
        }
        return d->entities && Commands::summonByName(*d->entities, d->id, name, at);
    };
    ctx.startTornado = [refs](const glm::vec3& at, uint8_t category, uint8_t kind) {
        return startTornado(*refs, at, category, kind);
    };
    ctx.setBlock = [refs](const glm::ivec3& c, BlockId block, uint8_t state) { setBlock(*refs, c, block, state); };
    ctx.probe = [refs] {
        CommandRefs& s = *refs;
        const Dimension* d = currentDimension(s.world);
        if (d == nullptr)
            return std::vector<std::string>{"probe: no target within 64 blocks"};
        // The callbacks hold bare pointers into the dimension. They are used up by probeLines
        // before this hook returns, so they need not keep it alive.
        ProbeMeshState mesh;
        mesh.hasGpuMesh = [d](ChunkPos cp) {
            const ChunkRenderMap* renders = chunkRendersOf(*d);
            return renders != nullptr && renders->count(cp) != 0;
        };
        // Without a chunk manager the callback stays empty and probeLines leaves its line out.
        if (d->cm) {
            const ChunkManager* cm = d->cm.get();
            const glm::vec3 viewer = s.world.player.pos;
            const int radius = s.frame.renderDistance;
            mesh.diagnostics = [cm, viewer, radius](ChunkPos cp) { return cm->meshDiag(cp, viewer, radius); };
        }
        // The ray starts at the camera, while the mesh diagnostic measures from the player's
        // position.
        return probeLines(d->world, s.world.player.camera.pos, s.world.player.camera.front(), mesh);
    };
    ctx.neighborReadout = [refs] {
        CommandRefs& s = *refs;
        const Dimension* d = currentDimension(s.world);
        if (d == nullptr || !d->entities)
            return std::vector<std::string>{"no entity manager here"};
        return neighborLines(d->entities->entities(), d->entities->neighborBrain, s.world.player.pos);
    };
    ctx.setPortalAnywhere = [refs](int arg) { return setPortalAnywhere(refs->play.portalAnywhere, arg); };
    ctx.techReadout = [refs](const std::string& arg) { return refs->techReadout(arg); };
    // Captures nothing: the profile and the fuzz switch are fetched at each call, so edits add up
    // from one command to the next.
    ctx.meshEdit = [](const std::vector<std::string>& tokens) {
        return meshEditLines(tokens, softbodyMeshProfile(), softbodyTune());
    };
}

void applyAttributeOptions(WorldSession& w)
{
    for (const std::string& option : w.args.attributes) {
        const std::vector<std::string> words = Commands::tokenize(option);
        if (words.empty())
            continue;
        // The words "health", "40" and "x" give "/attribute health set 40"; anything after the
        // second word is dropped.
        std::string line = "/attribute " + words[0];
        if (words.size() >= 2)
            line += " set " + words[1];
        // A new context for each option keeps earlier replies from being logged again. Only the
        // player is filled in, so the line has no world, inventory or hooks to act on.
        CommandCtx ctx;
        ctx.player = &w.player;
        Commands::run(line, ctx);
        for (const std::string& reply : ctx.out)
            logInfo("--attribute: %s", reply.c_str());
    }
}

void fillLocalCommandContext(CommandRefs& s, CommandCtx& ctx)
{
    // Any game with a client connection counts as joined here, whether or not world.host is set.
    const bool joined = s.frame.client != nullptr;
    ctx.player = &s.world.player;
    ctx.inventory = &s.world.inventory;
    ctx.weather = &s.world.weather;
    // Null in a joined game, like the rules and the level below, so a command cannot change the
    // local copies through this context. The player, inventory and weather are handed over in both
    // cases.
    ctx.clock = joined ? nullptr : &s.frame.clock;
    ctx.rules = joined ? nullptr : &s.world.level.gameRules;
    ctx.level = joined ? nullptr : &s.world.level;
    ctx.seed = s.world.seed;
    ctx.achievements = {s.world.level.achievements, s.world.level.achievementsHigh};
    ctx.difficultyLocked = s.world.level.nightmareLocked;
    ctx.difficultyOfHost = joined;
    ctx.developerMode = s.settings.developerMode;
    ctx.journal = s.world.worldState.journal;
    ctx.adventure = adventureContextOf(s.world);
    ctx.fillLimit = 262144;
}

void fillClientGuestContext(CommandRefs& s, CommandCtx& ctx, const GuestCommand& g)
{
    // Taken from the settings of the game that runs the line, not from the guest's.
    ctx.developerMode = s.settings.developerMode;
    // The command runs after this call: the hook keeps its own copy of the references.
    ctx.targetCommand = [refs = std::make_shared<CommandRefs>(s), g](const TargetCommandRequest& request) {
        // Finds the dimension from the guest's client and dimension numbers, so the command acts
        // where the guest is, not where the local player is. If none is found, the result is the
        // default one.
        Dimension* d = requestDimension(refs->world, g.client, g.dim);
        if (d == nullptr)
            return TargetCommandResult{};
        return executeTargetCommand(*refs, request, g.client, *d, static_cast<DimId>(g.dim), g.origin);
    };
    ctx.neighborReadout = [refs = std::make_shared<CommandRefs>(s), g] {
        const Dimension* d = requestDimension(refs->world, g.client, g.dim);
        if (d == nullptr || !d->entities)
            return std::vector<std::string>{"no entity manager here"};
        // Distances are measured from the guest's origin, so the list shows the mobs near the
        // guest.
        return neighborLines(d->entities->entities(), d->entities->neighborBrain, g.origin);
    };
}

void fillGuestCommandContext(CommandRefs& s, CommandCtx& ctx, const GuestCommand& g)
{
    // The world's half goes first; the developer switch, target command and neighbour read-out set
    // by the second call replace whatever it put there.
    fillGuestWorldContext(s.world, ctx, g);
    fillClientGuestContext(s, ctx, g);
}

} // namespace tevak2
