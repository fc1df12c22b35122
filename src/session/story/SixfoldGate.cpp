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
#include "session/travel/DimensionTravel.h"
#include "session/world/DimensionWiring.h"
#include "session/world/SessionServices.h"
#include "session/world/WorldViews.h"
#include "ui/InventoryScreen.h"
#include "util/Paths.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <climits>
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
constexpr int kGateReturnRadius = 48;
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

// The passage's feet box in front of a site.
bool inPassage(const ArkProgression::Site& site, const glm::vec3& feet)
{
    const glm::vec3 p = glm::vec3(site.pos);
    return std::fabs(feet.x - (p.x + 0.5f)) < 2.1f && std::fabs(feet.z - (p.z + 0.5f)) < 0.7f &&
           feet.y - p.y >= 0.9f && feet.y - p.y < 6.5f;
}

bool guardedAtSite(const ArkProgression::Site& site, const glm::ivec3& c)
{
    return site.valid && std::abs(c.x - site.pos.x) < 7 && std::abs(c.z - site.pos.z) <= 5 &&
           c.y - site.pos.y >= 0 && c.y - site.pos.y < 8;
}

bool guardedInArk(const glm::ivec3& c)
{
    if (c.y < 64 || c.y > 68 || std::abs(c.z) >= 3)
        return false;
    return (c.x >= -14 && c.x <= -10) || (c.x >= 13 && c.x <= 17);
}

void installGuard(Session& s, Dimension& d, bool ark)
{
    Session* session = &s;
    d.world.editGuard = [session, ark](const glm::ivec3& c) {
        const ArkProgression::State& p = session->world.level.progression;
        if (ark)
            return guardedAtSite(p.arkReturn, c) || guardedInArk(c);
        return guardedAtSite(p.gateway, c);
    };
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

void infernoReturn(Session& s)
{
    if (s.world.activeDim != DimId::Inferno)
        return;
    ArkProgression::Guidance& guide = s.world.level.guidance;
    Dimension* inferno = gateDim(s, DimId::Inferno);
    if (!guide.infernoReturn.valid && inferno != nullptr) {
        const glm::ivec3 c(static_cast<int>(s.world.player.pos.x), static_cast<int>(s.world.player.pos.y),
                           static_cast<int>(s.world.player.pos.z));
        World::ReadScope scope(inferno->world);
        for (int r = 0; r <= kGateReturnRadius && !guide.infernoReturn.valid; ++r) {
            int best = INT_MAX;
            for (int dz = -r; dz <= r; ++dz)
                for (int dx = -r; dx <= r; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dz)) != r)
                        continue;
                    for (int dy = -12; dy <= 16; ++dy) {
                        if (inferno->world.getBlock(c.x + dx, c.y + dy, c.z + dz) != BlockId::InfernoPortal)
                            continue;
                        const int d2 = dx * dx + dy * dy + dz * dz;
                        if (d2 < best) {
                            best = d2;
                            guide.infernoReturn = {true, c + glm::ivec3(dx, dy, dz)};
                        }
                    }
                }
        }
    }
    if (guide.infernoReturn.valid)
        guide.discovered |= 1u << 4;
}

// The structure of a full build is on disk before the State says it is built.
bool fullBuild(Session& s, DimId dim)
{
    gateLandmarkBuild(s, dim, true);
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
            installGuard(s, *d, ark);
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
            gateLandmarkBuild(s, dim, false);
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
            gateLandmarkBuild(s, dim, false);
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
    if (!site.valid || !inPassage(site, s.world.player.pos))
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

bool gateBossType(EntityType t)
{
    return t == EntityType::Zorvek || t == EntityType::Zuvovoz;
}

bool livingBoss(const Dimension& ark)
{
    if (!ark.entities)
        return false;
    const auto& all = ark.entities->entities();
    return std::any_of(all.begin(), all.end(), [](const Entity& e) { return e.alive && gateBossType(e.type); });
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

bool bossKill(int t)
{
    switch (t) {
    case 37: case 83: case 84: case 96: case 108: case 109: case 115: case 122: case 123: case 124: case 146:
        return true;
    default:
        return false;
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

std::string gateEscrowPath(uint64_t world)
{
    return paths::saveDir() + "/progression-escrow/" + std::to_string(world) + ".dat";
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
    infernoReturn(s);
    landmarks(s);
    passage(s, now, active);
    raid(s);
    encounterReset(s, active);
    victoryAchievement(s);
}

void gateLandmarkBuild(Session& s, DimId dim, bool full)
{
    Dimension* d = gateDim(s, dim);
    if (d == nullptr)
        return;
    const auto edits = ProgressionLandmarks::edits(s.world.level.progression, dim, full);
    std::vector<World::BlockChange> changes;
    changes.reserve(edits.size());
    for (const ArkProgression::Placement& e : edits)
        changes.push_back({e.pos.x, e.pos.y, e.pos.z, e.block, e.state});
    const World::BlockBatchResult done = d->world.setBlocks(changes, true);
    if (!s.frame.client)
        for (const World::BlockChange& c : done.changes)
            s.world.edits.recordBlockEdit(dim, {c.x, c.y, c.z}, c.id, c.state, 0);
    for (const ChunkPos& c : done.chunks) {
        d->world.queueRelight(c);
        if (dim == s.world.activeDim)
            s.world.edits.remeshChunk(c);
    }
    if (full && dim == DimId::Inferno && s.world.level.progression.forge.valid) {
        const glm::ivec3 chest = s.world.level.progression.forge.pos + glm::ivec3(3, 1, -3);
        if (!d->containers.exists(chest)) {
            ContainerStore::Slots& slots = d->containers.at(chest);
            slots[0] = ItemStack{items::FireAnt, 1};
            slots[1] = ItemStack{static_cast<ItemId>(BlockId::InfernoBrick), 4};
        }
    }
}

bool gateEncounterStart(Session& s, bool forceUnlock)
{
    if (!s.travel.arkOfferingsReady)
        return false;
    Dimension* ark = getOrCreateDimension(s, DimId::NoahsArk, true);
    if (ark == nullptr || !ark->entities)
        return false;
    if (livingBoss(*ark)) {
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
    unlockAchievement(static_cast<int>(AchievementId::FirstBlood));
    const int t = static_cast<int>(type);
    const bool boss = bossKill(t);
    if (gmIsSol(s.world.player.mode)) {
        ++s.world.player.solKills;
        if ((boss || s.world.player.solKills % 5 == 0) && s.world.player.solLives <= 98) {
            ++s.world.player.solLives;
            s.frame.hudPanels.speedBanner = boss ? "1-UP!  BOSS DOWN" : "1-UP!  5 KILLS";
            s.frame.hudPanels.speedBannerUntil = s.world.now + 3.0;
            s.audio.play(static_cast<SoundId>(36), 0.95f);
            s.particles.spawnBurst(s.world.player.pos + glm::vec3(0.0f, 1.6f, 0.0f), {0.35f, 1.0f, 0.42f}, 34, 2.2f);
            unlockAchievement(51);
            s.chat.addLine("[SOL] 1-UP. Lives: " + std::to_string(s.world.player.solLives) + ".");
        }
    }
    if (killer == 0)
        applyItemUseEffects(s);
    if (gmIsUltra(s.world.player.mode) && killer == 0 && s.controller)
        s.controller->ultra.awardKill(boss);
    const DimId here = s.world.activeDim;
    switch (t) {
    case 23:
        unlockAchievement(11);
        break;
    case 37:
        unlockAchievement(32);
        s.world.level.journalSignals |= 1u << 16;
        gateSay(s, "[MAIN BOSS 3] Sleepy Star is down. Its shard belongs in the Sixfold Gate.");
        break;
    case 75:
        s.world.level.journalSignals |= 1u << 30;
        gateSay(s, "[MAIN BOSS 4] The Firehouse employee is down. Keep the portal fluid: Jorv's gun needs it.");
        break;
    case 109: {
        ScatlingCampaignState& campaign = s.world.level.scatlingCampaign;
        if (here != DimId::Poop || campaign.greatClogDefeated)
            break;
        campaign.greatClogDefeated = true;
        campaign.reputation = static_cast<uint16_t>(std::min<int>(campaign.reputation, 959) + 40);
        gateSay(s, "[SCATLING] Legacy boss cleared. Its old drop is now a World Cup Trophy.");
        s.audio.play3D(static_cast<SoundId>(17), pos, 0.95f);
        break;
    }
    case 83:
    case 115:
        if (here == DimId::NoahsArk) {
            s.story.bossDefeatPos = pos;
            gateVictorySave(s);
        }
        break;
    default:
        break;
    }
}

} // namespace tevak2
