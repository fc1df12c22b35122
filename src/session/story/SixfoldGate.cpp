#include "session/story/SixfoldGate.h"

#include "world/SoundId.h"
#include "dimension/Dimension.h"
#include "dimension/ProgressionLandmarks.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/explosives/TntSystem.h"
#include "game/progression/Achievements.h"
#include "game/progression/ZorvekRitual.h"
#include "net/Client.h"
#include "net/Host.h"
#include "session/Session.h"
#include "session/play/HeldItemEffects.h"
#include "session/travel/TravelScreen.h"
#include "server/DimensionTable.h"
#include "session/world/SessionServices.h"
#include "server/SixfoldGateWorld.h"
#include "server/WorldFiles.h"
#include "server/DimensionTravel.h"
#include "server/DimensionWiring.h"
#include "session/world/WorldViews.h"
#include "ui/InventoryScreen.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tevak2 {

namespace {

using GateDeposit = ArkProgression::Deposit;

constexpr double kGateTickSeconds = 0.25;
constexpr double kGateResendSeconds = 0.8;
constexpr double kGateLoaderRetrySeconds = 5.0;
constexpr float kGateRequestReach = 7.0f;
constexpr float kGateEyeHeight = 1.62f;
constexpr float kGateCompassRadius = 30.0f;
constexpr int kGateFinalHand = 34;

SixfoldGateState& gateOf(Session& s)
{
    return s.story.gate;
}

void gateSay(Session& s, const std::string& line)
{
    s.chat.addLine(line);
}

Dimension* gateDim(Session& s, DimId id)
{
    return s.world.dimensions[static_cast<size_t>(id)].get();
}

bool gateSave(Session& s, const ArkProgression::State& proposal)
{
    WorldRefs w = worldRefs(s, s.world.worldState);
    return saveProgression(w, proposal);
}

bool gateReady(Session& s)
{
    return s.frame.client ? gateOf(s).clientReady : s.travel.arkOfferingsReady;
}

// The stack held by the inventory screen's pointer, when it holds that item.
ItemStack* cursorHolding(Session& s, ItemId item)
{
    if (!s.inventoryScreen)
        return nullptr;
    ItemStack& held = s.inventoryScreen->cursorStack();
    return !held.empty() && held.id == item ? &held : nullptr;
}

int cursorCount(const Session& s, ItemId item)
{
    if (!s.inventoryScreen)
        return 0;
    const ItemStack& held = s.inventoryScreen->cursorStack();
    return !held.empty() && held.id == item ? held.count : 0;
}

// From the inventory first, else from the pointer's stack.
void chargeOne(Session& s, int socket)
{
    const ItemId shard = ArkProgression::shards()[static_cast<size_t>(socket)];
    if (s.world.inventory.remove(shard, 1) > 0)
        return;
    if (ItemStack* held = cursorHolding(s, shard)) {
        if (--held->count <= 0)
            *held = ItemStack{};
    }
}

void clientBranch(Session& s)
{
    SixfoldGateState& g = gateOf(s);
    net::Client& client = *s.frame.client;
    const ArkProgression::State& hostState = client.arkState();
    if (hostState.world == 0)
        return;
    if (hostState.world != s.world.level.progression.world) {
        g.clientReady = false;
        g.freshReservation = false;
        g.appliedRevision.fill(-1);
    }
    s.world.level.progression = hostState;
    s.world.level.progression.receipts.clear();
    const uint64_t world = s.world.level.progression.world;
    const std::string path = gateEscrowPath(world);
    if (!g.clientReady) {
        ArkProgression::Escrow e;
        e.world = world;
        std::error_code ec;
        if (std::filesystem::exists(path, ec) && (!ArkProgression::loadEscrow(path, e) || e.world != world))
            return; // tried again next tick; offerings keep waiting
        if (e.walletValid) {
            const auto shards = ArkProgression::shards();
            for (size_t n = 0; n < shards.size(); ++n) {
                s.world.inventory.remove(shards[n], s.world.inventory.count(shards[n]));
                if (ItemStack* held = cursorHolding(s, shards[n]))
                    *held = ItemStack{};
                if (e.wallet[n] > 0)
                    s.world.inventory.addCollected(shards[n], static_cast<int>(e.wallet[n]));
            }
            s.world.level.guidance = e.guidance;
        }
        g.escrow = e;
        g.clientReady = true;
        g.freshReservation = false;
    }
    for (const net::ArkDepositReceipt& r : client.drainArkReceipts()) {
        const auto result = static_cast<GateDeposit>(r.result);
        if (!g.escrow.active || r.world != g.escrow.world || r.transaction != g.escrow.transaction ||
            r.socket != g.escrow.socket || result == GateDeposit::Pending)
            continue;
        ArkProgression::Escrow copy = g.escrow;
        if (!ArkProgression::reconcile(copy, r.world, r.transaction, r.socket, result, gateWallet(s)) ||
            !ArkProgression::saveEscrow(path, copy))
            continue; // asked again
        if (result == GateDeposit::Rejected)
            s.world.inventory.addCollected(ArkProgression::shards()[r.socket], 1);
        g.escrow = copy;
        gateSay(s, result == GateDeposit::Accepted ? "[GATE] Offering saved. Thank you for your contribution."
                                                   : "[GATE] Offering declined. Your reserved shard was returned.");
    }
    if (g.escrow.active && s.world.now - g.lastSend > kGateResendSeconds) {
        client.sendArkDeposit(g.escrow.world, g.escrow.transaction, g.escrow.socket, !g.freshReservation);
        g.lastSend = s.world.now;
    }
    const auto wallet = gateWallet(s);
    if (!g.escrow.walletValid || g.escrow.wallet != wallet || !(g.escrow.guidance == s.world.level.guidance)) {
        ArkProgression::Escrow copy = g.escrow;
        copy.wallet = wallet;
        copy.guidance = s.world.level.guidance;
        copy.walletValid = true;
        if (ArkProgression::saveEscrow(path, copy))
            g.escrow = copy;
    }
}

void answerRequests(Session& s, net::Host& host)
{
    for (const net::ArkDepositRequest& r : host.drainArkDeposits()) {
        ArkProgression::State& live = s.world.level.progression;
        if (r.world != live.world)
            continue;
        ArkProgression::State proposal = live;
        const glm::vec3 eye = r.pos + glm::vec3(0.0f, kGateEyeHeight, 0.0f);
        bool eligible = r.valid && live.gateway.valid && r.socket < 6 &&
                        r.dimension == static_cast<uint8_t>(DimId::Overworld);
        if (eligible) {
            const glm::vec3 socket = glm::vec3(ArkProgression::socketPosition(live.gateway, r.socket)) + 0.5f;
            eligible = glm::distance(eye, socket) <= kGateRequestReach;
        }
        GateDeposit result = ArkProgression::deposit(proposal, r.transaction, r.socket, eligible && !r.query, false);
        if (proposal.revision != live.revision && !gateSave(s, proposal))
            result = GateDeposit::Pending;
        host.sendArkReceipt(r.clientId, {r.world, r.transaction, r.socket, static_cast<uint8_t>(result)});
    }
    host.arkState = s.world.level.progression;
    host.arkState.receipts.clear();
}

void searchSites(Session& s)
{
    SixfoldGateState& g = gateOf(s);
    ArkProgression::State proposal = s.world.level.progression;
    bool found = false;
    if (!proposal.gateway.valid)
        if (Dimension* over = gateDim(s, DimId::Overworld)) {
            proposal.gateway = ProgressionLandmarks::locate(*over, {0, 0}, false, g.gateCursor);
            found |= proposal.gateway.valid;
        }
    if (!proposal.arkReturn.valid)
        if (Dimension* ark = gateDim(s, DimId::NoahsArk)) {
            proposal.arkReturn = ProgressionLandmarks::locateArkReturn(*ark);
            found |= proposal.arkReturn.valid;
        }
    if (!g.infernoAnchor.valid && s.world.activeDim == DimId::Inferno) {
        if (s.world.level.guidance.infernoReturn.valid) {
            g.infernoAnchor = s.world.level.guidance.infernoReturn;
        } else {
            const glm::vec3 p = s.world.player.pos;
            g.infernoAnchor = {true, glm::ivec3(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z))};
        }
    }
    if (!proposal.forge.valid && g.infernoAnchor.valid)
        if (Dimension* inferno = gateDim(s, DimId::Inferno)) {
            const glm::ivec2 start{g.infernoAnchor.pos.x, g.infernoAnchor.pos.z};
            proposal.forge = ProgressionLandmarks::locate(*inferno, start, true, g.forgeCursor);
            found |= proposal.forge.valid;
        }
    if (found) {
        ++proposal.revision;
        gateSave(s, proposal);
    }
}

void hostBranch(Session& s)
{
    SixfoldGateState& g = gateOf(s);
    const bool folderless = s.world.worldFolder.empty();
    const bool loaded = !folderless && s.world.worldState.progressionLoadedFor == s.world.worldFolder;
    if (!loaded && (folderless ? !g.folderlessLoaded : s.world.now - g.lastLoaderTry >= kGateLoaderRetrySeconds)) {
        g.lastLoaderTry = s.world.now;
        g.folderlessLoaded = folderless;
        WorldRefs w = worldRefs(s, s.world.worldState);
        loadProgression(w);
    }
    if (!s.travel.arkOfferingsReady)
        return;
    if (g.victoryPending)
        gateVictorySave(s);
    if (net::Host* host = s.world.host.get())
        answerRequests(s, *host);
    searchSites(s);
}

bool carriesCompass(Session& s)
{
    return s.world.inventory.count(items::Compass) > 0 || cursorCount(s, items::Compass) > 0;
}

void compassHint(Session& s)
{
    ArkProgression::Guidance& guide = s.world.level.guidance;
    const bool nearGateNow = s.world.activeDim == DimId::Overworld &&
                             ArkProgression::nearGate(s.world.level.progression.gateway, s.world.player.pos, kGateCompassRadius);
    if (!carriesCompass(s) && !nearGateNow)
        return;
    const bool gateBefore = (guide.discovered >> 1) & 1u;
    guide.discovered |= 0x0E;
    if (!gateBefore && s.world.level.journalEnabled)
        gateSay(s, "[JOURNAL] Six sockets. One final hand. Press L to track the Sixfold Gate, or choose the raid or "
                   "crafting route.");
}

// The structure of a full build is on disk before the State says it is built.
bool fullBuild(Session& s, DimId dim)
{
    gateLandmarkBuild(s.world, dim, true, s.frame.client != nullptr);
    ArkProgression::State proposal = s.world.level.progression;
    if (dim == DimId::Inferno)
        proposal.forgeBuilt = true;
    else if (dim == DimId::Overworld)
        proposal.gatewayBuilt = true;
    ++proposal.revision;
    WorldRefs w = worldRefs(s, s.world.worldState);
    if (s.world.worldState.savingEnabled && !saveDimensionChunks(w))
        return false;
    if (!saveRunningWorld(s))
        return false;
    if (gateSave(s, proposal))
        saveRunningWorld(s);
    gateOf(s).appliedRevision[static_cast<size_t>(dim)] = static_cast<int32_t>(s.world.level.progression.revision);
    return true;
}

void forgetSite(Session& s, DimId dim)
{
    ArkProgression::State proposal = s.world.level.progression;
    (dim == DimId::Inferno ? proposal.forge : proposal.gateway) = ArkProgression::Site{};
    ++proposal.revision;
    gateSave(s, proposal);
}

bool anchorStillSuits(Dimension& d, const ArkProgression::Site& site, bool inferno)
{
    return ProgressionLandmarks::locate(d, {site.pos.x, site.pos.z}, inferno, 0, 0).valid;
}

void landmarks(Session& s)
{
    SixfoldGateState& g = gateOf(s);
    const bool client = s.frame.client != nullptr;
    for (const DimId dim : {DimId::Overworld, DimId::Inferno, DimId::NoahsArk}) {
        Dimension* d = gateDim(s, dim);
        if (d == nullptr)
            continue;
        const ArkProgression::State& p = s.world.level.progression;
        const bool ark = dim == DimId::NoahsArk;
        if (dim != DimId::Inferno)
            installGateGuard(*d, s.world.level, ark);
        const ArkProgression::Site site = dim == DimId::Overworld ? p.gateway : ark ? p.arkReturn : p.forge;
        if (!site.valid || !ProgressionLandmarks::ready(*d, site))
            continue;
        int32_t& applied = g.appliedRevision[static_cast<size_t>(dim)];
        const auto live = static_cast<int32_t>(p.revision);
        if (dim == DimId::Inferno) {
            if (p.forgeBuilt || client)
                continue;
            const glm::ivec3 a = site.pos;
            if (d->world.getBlock(a.x, a.y + 2, a.z - 6) == BlockId::ForgeInscription ||
                anchorStillSuits(*d, site, true))
                fullBuild(s, dim);
            else
                forgetSite(s, dim);
            continue;
        }
        if (client) {
            gateLandmarkBuild(s.world, dim, false, client);
            applied = live;
            continue;
        }
        const bool frame = d->world.getBlock(site.pos.x, site.pos.y, site.pos.z) == BlockId::ArkFrame;
        const bool built = ark ? frame : p.gatewayBuilt;
        if (!built) {
            if (ark || frame || anchorStillSuits(*d, site, false))
                fullBuild(s, dim);
            else
                forgetSite(s, dim);
        } else if (applied != live) {
            gateLandmarkBuild(s.world, dim, false, client);
            applied = live;
        }
    }
}

void passage(Session& s, double now, bool active)
{
    SixfoldGateState& g = gateOf(s);
    const ArkProgression::State& p = s.world.level.progression;
    if (!active || s.world.player.health <= 0.0f || now < g.nextPassage || !ArkProgression::unlocked(p))
        return;
    const DimId here = s.world.activeDim;
    if (here != DimId::Overworld && here != DimId::NoahsArk)
        return;
    const ArkProgression::Site& site = here == DimId::Overworld ? p.gateway : p.arkReturn;
    if (!site.valid || !inGatePassage(site, s.world.player.pos))
        return;
    g.nextPassage = now + 2.0;
    if (here == DimId::Overworld)
        travelToDimension(s, DimId::NoahsArk, ArkProgression::arrival(p.arkReturn), false, 0, false);
    else
        travelToDimension(s, DimId::Overworld, ArkProgression::arrival(p.gateway), false, 0, false);
}

void raid(Session& s)
{
    ArkProgression::Guidance& guide = s.world.level.guidance;
    if (guide.raid.valid || guide.target != ArkProgression::Target::Raid)
        return;
    Dimension* over = gateDim(s, DimId::Overworld);
    if (over == nullptr)
        return;
    glm::ivec3 altar{0};
    const glm::ivec2 column(static_cast<int>(s.world.player.pos.x), static_cast<int>(s.world.player.pos.z));
    if (!ProgressionLandmarks::nearestRaid(over->generator(), column, altar))
        return;
    guide.raid = {true, altar};
    saveRunningWorld(s);
}

void encounterReset(Session& s, bool active)
{
    SixfoldGateState& g = gateOf(s);
    const ArkProgression::State& p = s.world.level.progression;
    if (s.frame.client || g.victoryPending || p.encounter != static_cast<uint8_t>(ArkProgression::Encounter::Active))
        return;
    bool occupied = active && s.world.activeDim == DimId::NoahsArk && s.world.player.health > 0.0f &&
                    ArkProgression::inArena(s.world.player.pos);
    if (const net::Host* host = s.world.host.get())
        for (const auto& remote : host->players)
            occupied |= remote.dim == static_cast<uint8_t>(DimId::NoahsArk) && ArkProgression::inArena(remote.pos);
    ArkProgression::State proposal = p;
    if (!ArkProgression::resetEncounter(proposal, occupied) || !gateSave(s, proposal))
        return;
    if (Dimension* ark = gateDim(s, DimId::NoahsArk)) {
        if (ark->entities)
            for (Entity& e : ark->entities->mutableEntities()) {
                const auto t = static_cast<int>(e.type);
                if (gateBossType(e.type) || t == 29 || t == 30 || t == 31)
                    e.alive = false;
            }
        if (ark->tnt)
            ark->tnt->cancelAll();
    }
    s.story.bossSeen = false;
    gateSay(s, "[ARK] The altar is ready for another attempt. Your offering remains paid.");
}

void victoryAchievement(Session& s)
{
    if (s.world.level.progression.encounter != static_cast<uint8_t>(ArkProgression::Encounter::Complete) ||
        hasAchievement(s.world.level.achievements, static_cast<AchievementId>(kGateFinalHand)))
        return;
    unlockAchievement(kGateFinalHand);
    if (s.world.activeDim == DimId::NoahsArk) {
        s.story.bossDefeatEvent = true;
        s.story.bossDefeatPos = ZorvekRitual::kSummonPos;
    }
}

} // namespace

std::array<uint32_t, 6> gateWallet(const Session& s)
{
    std::array<uint32_t, 6> wallet{};
    const auto shards = ArkProgression::shards();
    for (size_t n = 0; n < shards.size(); ++n)
        wallet[n] = static_cast<uint32_t>(std::max(0, s.world.inventory.count(shards[n]) + cursorCount(s, shards[n])));
    return wallet;
}

void gateOffering(Session& s, int n)
{
    if (n < 0 || n > 5)
        return;
    if (!gateReady(s)) {
        gateSay(s, "[GATE] Waiting for saved offerings to load. Nothing was charged.");
        return;
    }
    const std::string name = ArkProgression::shardName(n);
    if ((s.world.level.progression.deposited >> n) & 1u) {
        gateSay(s, "[GATE] " + name + " is already offered. Nothing was charged.");
        return;
    }
    if (gateWallet(s)[static_cast<size_t>(n)] == 0) {
        gateSay(s, "[GATE] This socket needs the " + name + " shard.");
        return;
    }
    if (!s.frame.client) {
        ArkProgression::State proposal = s.world.level.progression;
        if (ArkProgression::deposit(proposal, ArkProgression::newId(), n, true, true) != GateDeposit::Accepted ||
            !gateSave(s, proposal)) {
            gateSay(s, "[GATE] Could not save the offering. Nothing was charged.");
            return;
        }
        chargeOne(s, n);
        saveRunningWorld(s);
        gateSay(s, "[GATE] " + name + " offering saved." +
                       (ArkProgression::unlocked(s.world.level.progression) ? " The passage is open." : ""));
        return;
    }
    SixfoldGateState& g = gateOf(s);
    if (g.escrow.active) {
        gateSay(s, "[GATE] Waiting for the previous offering receipt. Your shard is reserved.");
        return;
    }
    ArkProgression::Escrow copy = g.escrow;
    if (!ArkProgression::reserve(copy, s.world.level.progression.world, ArkProgression::newId(), n, gateWallet(s),
                                 s.world.level.guidance))
        return;
    if (!ArkProgression::saveEscrow(gateEscrowPath(s.world.level.progression.world), copy)) {
        gateSay(s, "[GATE] Could not save your reservation. Nothing was charged.");
        return;
    }
    chargeOne(s, n);
    g.escrow = copy;
    g.freshReservation = true;
    g.lastSend = -10.0;
    gateSay(s, "[GATE] Shard reserved. Waiting for the host's saved receipt.");
}

void gateUpdate(Session& s, double now, bool active)
{
    SixfoldGateState& g = gateOf(s);
    if (now - g.lastTick < kGateTickSeconds)
        return;
    g.lastTick = now;
    if (s.frame.client)
        clientBranch(s);
    else
        hostBranch(s);
    compassHint(s);
    gateInfernoReturn(s.world);
    landmarks(s);
    passage(s, now, active);
    raid(s);
    encounterReset(s, active);
    victoryAchievement(s);
}

bool gateEncounterStart(Session& s, bool forceUnlock)
{
    if (!s.travel.arkOfferingsReady)
        return false;
    Dimension* ark = getOrCreateDimension(s.world, DimId::NoahsArk, true);
    if (ark == nullptr || !ark->entities)
        return false;
    if (livingGateBoss(*ark)) {
        gateSay(s, "[ZUVOVOZ] The encounter is already running.");
        return false;
    }
    if (s.world.level.progression.encounter == static_cast<uint8_t>(ArkProgression::Encounter::Complete)) {
        gateSay(s, "[ARK] Zuvovoz is defeated. The passage remains open.");
        return false;
    }
    ArkProgression::State proposal = s.world.level.progression;
    if (forceUnlock && !ArkProgression::unlocked(proposal)) {
        proposal.deposited = 63;
        ++proposal.revision;
    }
    if (!ArkProgression::beginEncounter(proposal)) {
        gateSay(s, "[GATE] Complete the six offering sockets first.");
        return false;
    }
    if (!gateSave(s, proposal)) {
        gateSay(s, "[ARK] Could not save the encounter. Try again after saving is restored.");
        return false;
    }
    Entity& boss = ark->entities->spawn(EntityType::Zuvovoz, ZorvekRitual::kSummonPos);
    boss.homeRadius = 999.0f;
    boss.homePos = s.world.player.pos;
    boss.angry = true;
    Session* session = &s;
    ark->entities->onMobKilled = [session](EntityType type, const glm::vec3& at, int killer) {
        if (gateBossType(type)) {
            session->story.bossDefeatPos = at;
            gateVictorySave(*session);
        } else {
            gateKill(*session, type, at, killer);
        }
    };
    gateSay(s, "[ZUVOVOZ] THE FINAL CARD HAS BEEN DEALT. The offering is saved; retries are free.");
    return true;
}

void gateVictorySave(Session& s)
{
    SixfoldGateState& g = gateOf(s);
    ArkProgression::State proposal = s.world.level.progression;
    if (!ArkProgression::finishEncounter(proposal))
        return;
    if (gateSave(s, proposal)) {
        g.victoryPending = false;
        unlockAchievement(kGateFinalHand);
        if (s.world.activeDim == DimId::NoahsArk)
            s.story.bossDefeatEvent = true;
        return;
    }
    if (g.victoryPending)
        return;
    gateSay(s, "[ARK] Victory is awaiting a successful save. Retrying automatically.");
    g.victoryPending = true;
}

void gateKill(Session& s, EntityType type, const glm::vec3& pos, int killer)
{
    const DimId here = s.world.activeDim;
    const GateKill kill = gateKillRecord(s.world, type, pos);
    if (kill.oneUp) {
        s.frame.hudPanels.speedBanner = kill.boss ? "1-UP!  BOSS DOWN" : "1-UP!  5 KILLS";
        s.frame.hudPanels.speedBannerUntil = s.world.now + 3.0;
    }
    if (killer == 0)
        applyItemUseEffects(s);
    if (gmIsUltra(s.world.player.mode) && killer == 0 && s.controller)
        s.controller->ultra.awardKill(kill.boss);
    const int t = static_cast<int>(type);
    if ((t == 83 || t == 115) && here == DimId::NoahsArk) {
        s.story.bossDefeatPos = pos;
        gateVictorySave(s);
    }
}

} // namespace tevak2
