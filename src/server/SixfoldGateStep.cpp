/*
 * Steps the gate's story: offering shards, finding and building its sites, passing through, and
 * the fight behind it. Changes to the progression follow one pattern: copy w.level.progression,
 * change the copy and hand it to gateStepSave; charging a shard or clearing the arena waits until
 * a save has succeeded. gateHostTick loads the progression, answers guests and searches for sites,
 * while gateWorldTick builds and uses the sites found. Search cursors, the escrow and a pending
 * victory are kept between steps in w.story.gate.
 */
#include "server/SixfoldGateStep.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "dimension/ProgressionLandmarks.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/explosives/TntSystem.h"
#include "game/progression/Achievements.h"
#include "game/progression/ArkProgression.h"
#include "game/progression/ZorvekRitual.h"
#include "net/Host.h"
#include "server/GuestChecks.h"
#include "server/SixfoldGateWorld.h"
#include "server/TravelStatus.h"
#include "server/WorldFiles.h"
#include "server/WorldSession.h"
#include "world/structures/LandmarkQueries.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace tevak2 {

namespace {

using GateDeposit = ArkProgression::Deposit;

constexpr float kGateStepReach = 7.0f;
constexpr float kGateStepEyeHeight = 1.62f;
constexpr float kGateStepCompassRadius = 30.0f;
constexpr double kGateStepLoaderRetrySeconds = 5.0;
constexpr int kGateStepFinalHand = 34;

SixfoldGateState& gateState(GateRefs& r)
{
    return r.world.story.gate;
}

Dimension* gateStepDim(GateRefs& r, DimId id)
{
    return r.world.dimensions[static_cast<size_t>(id)].get();
}

bool gateStepSave(GateRefs& r, const ArkProgression::State& proposal)
{
    return saveProgression(r.files, proposal);
}

bool gateSaveRunning(GateRefs& r)
{
    return r.saveRunning ? r.saveRunning() : true;
}

int cursorShards(const ItemStack* cursor, ItemId item)
{
    return cursor != nullptr && !cursor->empty() && cursor->id == item ? cursor->count : 0;
}

// From the inventory first, else from the pointer's stack.
void chargeShard(GateRefs& r, int socket)
{
    // Takes one shard and reports nothing, so the caller must have seen it in gateWallet, which
    // counts the same two places.
    const ItemId shard = ArkProgression::shards()[static_cast<size_t>(socket)];
    if (r.world.inventory.remove(shard, 1) > 0)
        return;
    if (cursorShards(r.cursor, shard) > 0) {
        if (--r.cursor->count <= 0)
            *r.cursor = ItemStack{};
    }
}

void answerDeposits(GateRefs& r, net::Host& host)
{
    WorldSession& w = r.world;
    for (const net::ArkDepositRequest& q : host.drainArkDeposits()) {
        ArkProgression::State& live = w.level.progression;
        // A request made for another world gets no receipt at all.
        if (q.world != live.world)
            continue;
        ArkProgression::State proposal = live;
        const glm::vec3 eye = q.pos + glm::vec3(0.0f, kGateStepEyeHeight, 0.0f);
        // The shard is offered out of the pack the host counts (a creative guest's is unbounded).
        const ItemId shard = q.socket < ArkProgression::kSockets ? ArkProgression::shards()[q.socket] : ITEM_NONE;
        const bool creative =
            gameModeFrom(host.guestMode(q.clientId).value_or(0), GameMode::Adventure) == GameMode::Creative;
        const bool inPack = shard != ITEM_NONE && (creative || host.givenCount(q.clientId, shard) > 0);
        bool eligible = q.valid && inPack && live.gateway.valid && q.socket < 6 &&
                        q.dimension == static_cast<uint8_t>(DimId::Overworld);
        if (eligible) {
            // Measured from the eye to the middle of the socket block: feet at y 64 put the eye at
            // 65.62, and a socket block at y 66 is measured at 66.5.
            const glm::vec3 socket = glm::vec3(ArkProgression::socketPosition(live.gateway, q.socket)) + 0.5f;
            eligible = glm::distance(eye, socket) <= kGateStepReach;
        }
        // A query is passed on as not eligible, so that asking for a receipt is not itself an
        // offering. Whether anything was decided is read from the revision, not from the result.
        GateDeposit result = ArkProgression::deposit(proposal, q.transaction, q.socket, eligible && !q.query, false);
        const bool changed = proposal.revision != live.revision;
        // While the decision is not saved the guest hears Pending, and neither its count nor a
        // refund moves.
        if (changed && !gateStepSave(r, proposal))
            result = GateDeposit::Pending;
        else if (changed && result == GateDeposit::Accepted && shard != ITEM_NONE)
            // The shard the guest set aside is the gate's now: it left the guest through the host.
            host.noteItemLeft(q.clientId, shard, 1);
        else if (changed && result == GateDeposit::Rejected && inPack)
            // The guest's game set it aside; the pack never lost it. Handed back
            // once, with the decision, however often the receipt is asked for.
            host.sendRefund(q.clientId, shard, 1);
        host.sendArkReceipt(q.clientId, {q.world, q.transaction, q.socket, static_cast<uint8_t>(result)});
    }
    host.arkState = w.level.progression;
    // Receipts are cleared in the host's copy; the live progression keeps them.
    host.arkState.receipts.clear();
}

// Where the forge's search starts: the host's player's way back in the
// Inferno or where it stands there, else where a guest stands in the Inferno.
ArkProgression::Site infernoAnchorOf(const WorldSession& w)
{
    const auto cell = [](const glm::vec3& p) {
        return ArkProgression::Site{true, glm::ivec3(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z))};
    };
    if (w.activeDim == DimId::Inferno)
        return w.level.guidance.infernoReturn.valid ? w.level.guidance.infernoReturn : cell(w.player.pos);
    // The position is checked finite before the cast, since turning NaN or infinity into an int is
    // undefined.
    if (const net::Host* host = w.host.get())
        for (const net::PlayerState& remote : host->clientStates())
            if (remote.dimension == static_cast<uint8_t>(DimId::Inferno) && finiteVec(remote.pos))
                return cell(remote.pos);
    return {};
}

// Asks for whichever site is still missing. Sites found in the same step share one revision and
// one save; if that save fails, a site the live progression still lacks is looked for again in the
// next step.
void searchSites(GateRefs& r)
{
    WorldSession& w = r.world;
    SixfoldGateState& g = gateState(r);
    ArkProgression::State proposal = w.level.progression;
    bool found = false;
    if (!proposal.gateway.valid)
        if (Dimension* over = gateStepDim(r, DimId::Overworld)) {
            proposal.gateway = ProgressionLandmarks::locate(*over, {0, 0}, false, g.gateCursor);
            found |= proposal.gateway.valid;
        }
    if (!proposal.arkReturn.valid)
        if (Dimension* ark = gateStepDim(r, DimId::NoahsArk)) {
            // Not known yet is asked again next step, as is none found.
            bool waiting = false;
            proposal.arkReturn = ProgressionLandmarks::locateArkReturn(*ark, waiting);
            found |= proposal.arkReturn.valid;
        }
    // Once valid the anchor is not chosen anew, so the forge search keeps one starting column
    // while forgeCursor is carried from call to call, however the player moves.
    if (!g.infernoAnchor.valid)
        g.infernoAnchor = infernoAnchorOf(w);
    if (!proposal.forge.valid && g.infernoAnchor.valid)
        if (Dimension* inferno = gateStepDim(r, DimId::Inferno)) {
            const glm::ivec2 start{g.infernoAnchor.pos.x, g.infernoAnchor.pos.z};
            proposal.forge = ProgressionLandmarks::locate(*inferno, start, true, g.forgeCursor);
            found |= proposal.forge.valid;
        }
    if (found) {
        ++proposal.revision;
        gateStepSave(r, proposal);
    }
}

bool carriesCompass(const GateRefs& r)
{
    return r.world.inventory.count(items::Compass) > 0 || cursorShards(r.cursor, items::Compass) > 0;
}

void compassHint(GateRefs& r)
{
    WorldSession& w = r.world;
    ArkProgression::Guidance& guide = w.level.guidance;
    const bool nearGateNow = w.activeDim == DimId::Overworld &&
                             ArkProgression::nearGate(w.level.progression.gateway, w.player.pos, kGateStepCompassRadius);
    if (!carriesCompass(r) && !nearGateNow)
        return;
    // Bit 1 is read before the next line sets bits 1 to 3 (0x0E), so the hint is not repeated.
    // With the journal off the bits are set all the same, and turning it on later brings no hint.
    const bool gateBefore = (guide.discovered >> 1) & 1u;
    guide.discovered |= 0x0E;
    if (!gateBefore && w.level.journalEnabled)
        w.events.say("[JOURNAL] Six sockets. One final hand. Press L to track the Sixfold Gate, or choose the raid or "
                     "crafting route.");
}

// The structure of a full build is on disk before the State says it is built.
bool fullBuild(GateRefs& r, DimId dim)
{
    WorldSession& w = r.world;
    // The progression is copied after the structure is placed. An early return below leaves the
    // copy unsaved, so the gateway or forge flag stays unset and landmarks comes back to the site
    // in a later step.
    onGateSiteArrival(w, dim, true, r.joined);
    ArkProgression::State proposal = w.level.progression;
    if (dim == DimId::Inferno)
        proposal.forgeBuilt = true;
    else if (dim == DimId::Overworld)
        proposal.gatewayBuilt = true;
    ++proposal.revision;
    if (w.worldState.savingEnabled && !saveDimensionChunks(r.files))
        return false;
    if (!gateSaveRunning(r))
        return false;
    if (gateStepSave(r, proposal))
        gateSaveRunning(r);
    // Noted so that landmarks does not stamp the site again for the same revision.
    gateState(r).appliedRevision[static_cast<size_t>(dim)] = static_cast<int32_t>(w.level.progression.revision);
    return true;
}

void forgetSite(GateRefs& r, DimId dim)
{
    // An empty site is what searchSites takes as missing, so forgetting one sets the search going
    // again.
    ArkProgression::State proposal = r.world.level.progression;
    (dim == DimId::Inferno ? proposal.forge : proposal.gateway) = ArkProgression::Site{};
    ++proposal.revision;
    gateStepSave(r, proposal);
}

// The site's ground and the Inferno's fresh chunks may take longer than a
// frame: they are judged on a worker, and until they are known the site is
// neither built nor forgotten, and the next step asks again.
enum class Anchor { Suits, Refused, Waiting };

Anchor anchorStillSuits(Dimension& d, const ArkProgression::Site& site, bool inferno)
{
    bool waiting = false;
    if (ProgressionLandmarks::stillSuits(d, site, inferno, waiting))
        return Anchor::Suits;
    return waiting ? Anchor::Waiting : Anchor::Refused;
}

void landmarks(GateRefs& r)
{
    WorldSession& w = r.world;
    SixfoldGateState& g = gateState(r);
    const bool client = r.joined;
    for (const DimId dim : {DimId::Overworld, DimId::Inferno, DimId::NoahsArk}) {
        Dimension* d = gateStepDim(r, dim);
        if (d == nullptr)
            continue;
        const ArkProgression::State& p = w.level.progression;
        const bool ark = dim == DimId::NoahsArk;
        if (dim != DimId::Inferno)
            installGateGuard(*d, w.level, ark);
        const ArkProgression::Site site = dim == DimId::Overworld ? p.gateway : ark ? p.arkReturn : p.forge;
        if (!site.valid || !ProgressionLandmarks::ready(*d, site))
            continue;
        int32_t& applied = g.appliedRevision[static_cast<size_t>(dim)];
        const auto live = static_cast<int32_t>(p.revision);
        if (dim == DimId::Inferno) {
            if (p.forgeBuilt || client)
                continue;
            const glm::ivec3 a = site.pos;
            // The inscription sits 2 up and 6 back from the site, at (100, 42, 44) for a site at
            // (100, 40, 50). Where it is found the forge is taken as standing with its flag not
            // yet saved, and the ground is not judged.
            const Anchor anchor = d->world.getBlock(a.x, a.y + 2, a.z - 6) == BlockId::ForgeInscription
                                      ? Anchor::Suits
                                      : anchorStillSuits(*d, site, true);
            if (anchor == Anchor::Suits)
                fullBuild(r, dim);
            else if (anchor == Anchor::Refused)
                forgetSite(r, dim);
            continue;
        }
        // A joined game stamps the site whatever the revision, and does not reach fullBuild or
        // forgetSite, which change the progression.
        if (client) {
            onGateSiteArrival(w, dim, false, client);
            applied = live;
            continue;
        }
        const bool frame = d->world.getBlock(site.pos.x, site.pos.y, site.pos.z) == BlockId::ArkFrame;
        // The ark is judged by the frame block itself, as it has no built flag, and the overworld
        // gate by its saved flag. A gate whose frame stands without the flag is built in full
        // again without judging the ground.
        const bool built = ark ? frame : p.gatewayBuilt;
        if (!built) {
            const Anchor anchor = ark || frame ? Anchor::Suits : anchorStillSuits(*d, site, false);
            if (anchor == Anchor::Suits)
                fullBuild(r, dim);
            else if (anchor == Anchor::Refused)
                forgetSite(r, dim);
        } else if (applied != live) {
            // A new revision, such as one more offering, has the standing structure brought up to
            // date once.
            onGateSiteArrival(w, dim, false, client);
            applied = live;
        }
    }
}

void passage(GateRefs& r, double now, bool active)
{
    WorldSession& w = r.world;
    SixfoldGateState& g = gateState(r);
    const ArkProgression::State& p = w.level.progression;
    if (!active || w.player.health <= 0.0f || now < g.nextPassage || !ArkProgression::unlocked(p))
        return;
    const DimId here = w.activeDim;
    if (here != DimId::Overworld && here != DimId::NoahsArk)
        return;
    const ArkProgression::Site& site = here == DimId::Overworld ? p.gateway : p.arkReturn;
    if (!site.valid || !inGatePassage(site, w.player.pos))
        return;
    // Set before travelling and shared by both directions: a player who passes at 50.0 and arrives
    // inside the other passage is not sent back before 52.0.
    g.nextPassage = now + 2.0;
    if (!r.travelTo)
        return;
    if (here == DimId::Overworld)
        r.travelTo(DimId::NoahsArk, ArkProgression::arrival(p.arkReturn));
    else
        r.travelTo(DimId::Overworld, ArkProgression::arrival(p.gateway));
}

// The raid altar search in the form the landmark queries take.
bool raidNear(const WorldGen& gen, int x, int z, glm::ivec3& altar)
{
    return ProgressionLandmarks::nearestRaid(gen, {x, z}, altar);
}

// The search reads 49 x 49 cells and may build river basins: it runs on a
// worker, and the step asks again until the answer is there.
void raid(GateRefs& r)
{
    WorldSession& w = r.world;
    ArkProgression::Guidance& guide = w.level.guidance;
    if (guide.raid.valid || guide.target != ArkProgression::Target::Raid)
        return;
    Dimension* over = gateStepDim(r, DimId::Overworld);
    if (over == nullptr)
        return;
    const glm::ivec2 column(static_cast<int>(w.player.pos.x), static_cast<int>(w.player.pos.z));
    const std::optional<LandmarkQueries::Answer> altar =
        LandmarkQueries::ask(over->generator(), raidNear, column.x, column.y);
    // No answer yet and an answer without an altar both end here, so the next step asks anew, from
    // the column the player is then in.
    if (!altar || !altar->found)
        return;
    guide.raid = {true, altar->at};
    gateSaveRunning(r);
}

bool encounterReset(GateRefs& r, bool active)
{
    WorldSession& w = r.world;
    SixfoldGateState& g = gateState(r);
    const ArkProgression::State& p = w.level.progression;
    // A victory waiting for its save must not be reset, or a won fight would have to be fought
    // again.
    if (r.joined || g.victoryPending || p.encounter != static_cast<uint8_t>(ArkProgression::Encounter::Active))
        return false;
    bool occupied = active && w.activeDim == DimId::NoahsArk && w.player.health > 0.0f &&
                    ArkProgression::inArena(w.player.pos);
    // A guest holds the fight only while alive in the arena, as the host player does.
    if (const net::Host* host = w.host.get())
        for (const net::PlayerState& remote : host->clientStates())
            occupied |= remote.dimension == static_cast<uint8_t>(DimId::NoahsArk) && remote.health > 0.0f &&
                        ArkProgression::inArena(remote.pos);
    // The arena is cleared only once the reset is saved; after a failed save its creatures and
    // explosives stay as they were, and the next step tries again.
    ArkProgression::State proposal = p;
    if (!ArkProgression::resetEncounter(proposal, occupied) || !gateStepSave(r, proposal))
        return false;
    if (Dimension* ark = gateStepDim(r, DimId::NoahsArk)) {
        if (ark->entities)
            for (Entity& e : ark->entities->mutableEntities()) {
                const auto t = static_cast<int>(e.type);
                if (gateBossType(e.type) || t == 29 || t == 30 || t == 31)
                    e.alive = false;
            }
        if (ark->tnt)
            ark->tnt->cancelAll();
    }
    w.events.say("[ARK] The altar is ready for another attempt. Your offering remains paid.");
    return true;
}

void victoryAchievement(GateRefs& r)
{
    WorldSession& w = r.world;
    // Runs in each world step and stops once the achievement is held, so a game that sees Complete
    // without passing through gateVictorySave gets it here.
    if (w.level.progression.encounter != static_cast<uint8_t>(ArkProgression::Encounter::Complete) ||
        hasAchievement(w.level.achievements, static_cast<AchievementId>(kGateStepFinalHand)))
        return;
    unlockAchievement(kGateStepFinalHand);
    if (w.activeDim == DimId::NoahsArk) {
        w.story.bossDefeatEvent = true;
        w.story.bossDefeatPos = ZorvekRitual::kSummonPos;
    }
}

} // namespace

// Inventory and pointer are added up, so 2 shards in the pack and 1 on the pointer make 3; slot n
// belongs to socket n.
std::array<uint32_t, 6> gateWallet(const Inventory& inventory, const ItemStack* cursor)
{
    std::array<uint32_t, 6> wallet{};
    const ItemId* shards = ArkProgression::shards();
    for (size_t n = 0; n < wallet.size(); ++n)
        wallet[n] = static_cast<uint32_t>(std::max(0, inventory.count(shards[n]) + cursorShards(cursor, shards[n])));
    return wallet;
}

// Until this holds the deposited bits may not be the saved ones, so gateOffering refuses before it
// looks at them.
bool gateReady(const GateRefs& r)
{
    return r.joined ? r.world.story.gate.clientReady : r.travel.arkOfferingsReady;
}

void gateOffering(GateRefs& r, int n)
{
    WorldSession& w = r.world;
    if (n < 0 || n > 5)
        return;
    if (!gateReady(r)) {
        w.events.say("[GATE] Waiting for saved offerings to load. Nothing was charged.");
        return;
    }
    const std::string name = ArkProgression::shardName(n);
    // One bit per socket: a deposited value of 5 has bits 0 and 2 set, so those two sockets refuse
    // and the others go on.
    if ((w.level.progression.deposited >> n) & 1u) {
        w.events.say("[GATE] " + name + " is already offered. Nothing was charged.");
        return;
    }
    if (gateWallet(w.inventory, r.cursor)[static_cast<size_t>(n)] == 0) {
        w.events.say("[GATE] This socket needs the " + name + " shard.");
        return;
    }
    if (!r.joined) {
        ArkProgression::State proposal = w.level.progression;
        // Saved first, charged second: when the deposit or the save fails, the return comes before
        // chargeShard and the player still has the shard.
        if (ArkProgression::deposit(proposal, ArkProgression::newId(), n, true, true) != GateDeposit::Accepted ||
            !gateStepSave(r, proposal)) {
            w.events.say("[GATE] Could not save the offering. Nothing was charged.");
            return;
        }
        chargeShard(r, n);
        gateSaveRunning(r);
        w.events.say("[GATE] " + name + " offering saved." +
                     (ArkProgression::unlocked(w.level.progression) ? " The passage is open." : ""));
        return;
    }
    SixfoldGateState& g = gateState(r);
    // One reservation at a time, since g.escrow holds a single one and a second would overwrite it
    // before its receipt came.
    if (g.escrow.active) {
        w.events.say("[GATE] Waiting for the previous offering receipt. Your shard is reserved.");
        return;
    }
    // Reserved in a copy and written to disk before the shard is taken. If either step fails,
    // g.escrow and the shards stay as they were; once written, the file accounts for the shard
    // even if the game stops before the receipt comes.
    ArkProgression::Escrow copy = g.escrow;
    if (!ArkProgression::reserve(copy, w.level.progression.world, ArkProgression::newId(), n,
                                 gateWallet(w.inventory, r.cursor), w.level.guidance))
        return;
    if (!ArkProgression::saveEscrow(gateEscrowPath(w.level.progression.world), copy)) {
        w.events.say("[GATE] Could not save your reservation. Nothing was charged.");
        return;
    }
    chargeShard(r, n);
    g.escrow = copy;
    g.freshReservation = true;
    g.lastSend = -10.0;
    w.events.say("[GATE] Shard reserved. Waiting for the host's saved receipt.");
}

void gateHostTick(GateRefs& r)
{
    WorldSession& w = r.world;
    SixfoldGateState& g = gateState(r);
    const bool folderless = w.worldFolder.empty();
    const bool loaded = !folderless && w.worldState.progressionLoadedFor == w.worldFolder;
    // A world with a folder is tried again every 5 seconds until its progression counts as loaded,
    // so a failed try at 10.0 is repeated at 15.0. One without a folder is loaded once.
    if (!loaded && (folderless ? !g.folderlessLoaded : w.now - g.lastLoaderTry >= kGateStepLoaderRetrySeconds)) {
        g.lastLoaderTry = w.now;
        g.folderlessLoaded = folderless;
        loadProgression(r.files);
    }
    // Nothing below may work on a progression that is not loaded, since a save made from it could
    // replace the stored one.
    if (!r.travel.arkOfferingsReady)
        return;
    if (g.victoryPending)
        gateVictorySave(r);
    if (net::Host* host = w.host.get())
        answerDeposits(r, *host);
    searchSites(r);
}

// landmarks runs before passage, so the structures are brought up to date before the player goes
// through. The result is true only in a step that reset the fight.
bool gateWorldTick(GateRefs& r, double now, bool active)
{
    compassHint(r);
    gateInfernoReturn(r.world);
    landmarks(r);
    passage(r, now, active);
    raid(r);
    const bool reset = encounterReset(r, active);
    victoryAchievement(r);
    return reset;
}

// Records the start of the fight and spawns nothing; true means the start is saved, and
// gateSpawnBoss brings the boss.
bool gateEncounterBegin(GateRefs& r, Dimension* ark, bool forceUnlock)
{
    WorldSession& w = r.world;
    if (ark == nullptr || !ark->entities)
        return false;
    // The world is checked as well as the progression, so a boss still alive bars a second one
    // whatever the saved state says.
    if (livingGateBoss(*ark)) {
        w.events.say("[ZUVOVOZ] The encounter is already running.");
        return false;
    }
    if (w.level.progression.encounter == static_cast<uint8_t>(ArkProgression::Encounter::Complete)) {
        w.events.say("[ARK] Zuvovoz is defeated. The passage remains open.");
        return false;
    }
    ArkProgression::State proposal = w.level.progression;
    if (forceUnlock && !ArkProgression::unlocked(proposal)) {
        // 63 is binary 111111, the bits of sockets 0 to 5, so a forced start counts as six
        // offerings made. It belongs to the same proposal and is not saved if the fight cannot
        // begin.
        proposal.deposited = 63;
        ++proposal.revision;
    }
    if (!ArkProgression::beginEncounter(proposal)) {
        w.events.say("[GATE] Complete the six offering sockets first.");
        return false;
    }
    if (!gateStepSave(r, proposal)) {
        w.events.say("[ARK] Could not save the encounter. Try again after saving is restored.");
        return false;
    }
    return true;
}

void gateSpawnBoss(GateRefs& r, Dimension& ark)
{
    // ark.entities must exist: gateEncounterBegin checks it, this does not.
    Entity& boss = ark.entities->spawn(EntityType::Zuvovoz, ZorvekRitual::kSummonPos);
    boss.homeRadius = 999.0f;
    boss.homePos = r.world.player.pos;
    boss.angry = true;
}

void gateVictorySave(GateRefs& r)
{
    WorldSession& w = r.world;
    SixfoldGateState& g = gateState(r);
    ArkProgression::State proposal = w.level.progression;
    // When finishEncounter refuses, nothing is saved or announced, and victoryPending stays as it
    // was.
    if (!ArkProgression::finishEncounter(proposal))
        return;
    if (gateStepSave(r, proposal)) {
        g.victoryPending = false;
        unlockAchievement(kGateStepFinalHand);
        if (w.activeDim == DimId::NoahsArk)
            w.story.bossDefeatEvent = true;
        return;
    }
    // The line is said for the first failure; gateHostTick then retries in its later ticks, and
    // further failures end here silently.
    if (g.victoryPending)
        return;
    w.events.say("[ARK] Victory is awaiting a successful save. Retrying automatically.");
    g.victoryPending = true;
}

} // namespace tevak2
