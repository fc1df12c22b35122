/*
 * Connects the story to the world's gate step and keeps a joined player's shard offerings in an
 * escrow file. gateUpdate runs about four times a second: a joined game goes through clientBranch,
 * which mirrors the host's progression, settles receipts and resends an open offering, while any
 * other game runs the host tick; both then run the world tick. The state they share is the gate
 * record in the world's story. Calls into the world's gate functions go through a short-lived
 * StoryGate, and kills during the final fight come in through gateFightKill.
 */
#include "session/story/SixfoldGate.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "player/PlayerController.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/StoryState.h"
#include "session/story/StoryRefs.h"
#include "server/SixfoldGateStep.h"
#include "server/SixfoldGateWorld.h"
#include "server/WorldFiles.h"
#include "server/DimensionWiring.h"
#include "server/DimensionTravel.h"
#include "ui/InventoryScreen.h"

#include <filesystem>

namespace tevak2 {

namespace {

using GateDeposit = ArkProgression::Deposit;

constexpr double kGateTickSeconds = 0.25;
constexpr double kGateResendSeconds = 0.8;

SixfoldGateState& gateOf(StoryRefs& s)
{
    return s.world.story.gate;
}

// The stack held by the inventory screen's pointer.
ItemStack* cursorStack(StoryRefs& s)
{
    return s.inventoryScreen ? &s.inventoryScreen->cursorStack() : nullptr;
}

const ItemStack* cursorStack(const StoryRefs& s)
{
    return s.inventoryScreen ? &s.inventoryScreen->cursorStack() : nullptr;
}

// The stack held by the inventory screen's pointer, when it holds that item.
ItemStack* cursorHolding(StoryRefs& s, ItemId item)
{
    ItemStack* held = cursorStack(s);
    return held != nullptr && !held->empty() && held->id == item ? held : nullptr;
}

// The gate step's references over the story's, with its saving and travel.
struct StoryGate {
    // Members are initialised in the order of their declaration, so files must stay declared
    // before refs, which is built from it. The callbacks hold s by reference; a StoryGate is
    // therefore made as a local and used within one call.
    explicit StoryGate(StoryRefs& s) : files(s.worldRefs()), refs(s.world, files, s.world.travel)
    {
        refs.cursor = cursorStack(s);
        refs.joined = s.frame.client != nullptr;
        refs.saveRunning = [&s] { return s.saveRunningWorld(); };
        refs.travelTo = [&s](DimId dim, const glm::vec3& pos) { return s.travelTo(dim, pos, false, 0, false); };
    }

    WorldRefs files;
    GateRefs refs;
};

void clientBranch(StoryRefs& s)
{
    SixfoldGateState& g = gateOf(s);
    net::Client& client = *s.frame.client;
    const ArkProgression::State& hostState = client.arkState();
    if (hostState.world == 0)
        return;
    // A change of world makes the escrow in memory worthless: clearing clientReady forces a load
    // from the new world's file, and the revisions go back to -1.
    if (hostState.world != s.world.level.progression.world) {
        g.clientReady = false;
        g.freshReservation = false;
        g.appliedRevision.fill(-1);
    }
    // The host's progression replaces the local one at each tick. Receipts are dropped from the
    // copy; answers to this client's offerings are taken from drainArkReceipts below.
    s.world.level.progression = hostState;
    s.world.level.progression.receipts.clear();
    const uint64_t world = s.world.level.progression.world;
    const std::string path = gateEscrowPath(world);
    if (!g.clientReady) {
        // With no file yet, this fresh escrow carries only the world's number and is adopted as it
        // stands. A file that fails to load or names another world stops the tick instead, so it
        // is not overwritten by an empty one.
        ArkProgression::Escrow e;
        e.world = world;
        std::error_code ec;
        if (std::filesystem::exists(path, ec) && (!ArkProgression::loadEscrow(path, e) || e.world != world))
            return; // tried again next tick; offerings keep waiting
        // The saved wallet replaces the shards at hand and is not added to them. With 2 of a shard
        // in the pack, 1 on the pointer and 4 saved, all 3 are removed and 4 are put in the pack.
        if (e.walletValid) {
            const ItemId* shards = ArkProgression::shards();
            for (size_t n = 0; n < e.wallet.size(); ++n) {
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
        // A receipt counts only for the offering still open: world, transaction and socket must
        // match, and the result must be final.
        if (!g.escrow.active || r.world != g.escrow.world || r.transaction != g.escrow.transaction ||
            r.socket != g.escrow.socket || result == GateDeposit::Pending)
            continue;
        // The result is worked out on a copy and saved before it is adopted, so when the save
        // fails the escrow in memory still holds the open offering.
        ArkProgression::Escrow copy = g.escrow;
        if (!ArkProgression::reconcile(copy, r.world, r.transaction, r.socket, result, gateWallet(s)) ||
            !ArkProgression::saveEscrow(path, copy))
            continue; // asked again
        // A declined shard comes back as the host's refund, when its pack holds one.
        g.escrow = copy;
        s.world.events.say(result == GateDeposit::Accepted ? "[GATE] Offering saved. Thank you for your contribution."
                                                   : "[GATE] Offering declined. Your reserved shard was returned.");
    }
    // The test runs only on gate ticks, so the real interval is longer than 0.8 seconds: with
    // ticks exactly 0.25 apart, the fourth tick after a send, at 1.0, sends again. Loading the
    // escrow clears freshReservation, so an offering carried over from the file goes out with the
    // last argument true.
    if (g.escrow.active && s.world.now - g.lastSend > kGateResendSeconds) {
        client.sendArkDeposit(g.escrow.world, g.escrow.transaction, g.escrow.socket, !g.freshReservation);
        g.lastSend = s.world.now;
    }
    const auto wallet = gateWallet(s);
    // The file is written only when the shards or the guidance differ from what was last saved. A
    // failed save leaves g.escrow unchanged, so the difference is found again at the next tick.
    if (!g.escrow.walletValid || g.escrow.wallet != wallet || !(g.escrow.guidance == s.world.level.guidance)) {
        ArkProgression::Escrow copy = g.escrow;
        copy.wallet = wallet;
        copy.guidance = s.world.level.guidance;
        copy.walletValid = true;
        if (ArkProgression::saveEscrow(path, copy))
            g.escrow = copy;
    }
}

} // namespace

// The pointer's stack goes in beside the pack, since a shard may be held on it and not lie in the
// pack.
std::array<uint32_t, 6> gateWallet(const StoryRefs& s)
{
    return gateWallet(s.world.inventory, cursorStack(s));
}

void gateOffering(StoryRefs& s, int n)
{
    StoryGate gate(s);
    gateOffering(gate.refs, n);
}

void gateUpdate(StoryRefs& s, double now, bool active)
{
    SixfoldGateState& g = gateOf(s);
    if (now - g.lastTick < kGateTickSeconds)
        return;
    g.lastTick = now;
    StoryGate gate(s);
    if (s.frame.client)
        clientBranch(s);
    else
        gateHostTick(gate.refs);
    // Clearing bossSeen makes the next sighting of the boss count as the first, so arkFightStep
    // plays the intro again.
    if (gateWorldTick(gate.refs, now, active))
        s.story.bossSeen = false;
}

bool gateEncounterStart(StoryRefs& s, bool forceUnlock)
{
    if (!s.world.travel.arkOfferingsReady)
        return false;
    Dimension* ark = getOrCreateDimension(s.world, DimId::NoahsArk, true);
    StoryGate gate(s);
    // A refused start returns before the boss is spawned and before the Ark's kill handler is
    // replaced.
    if (!gateEncounterBegin(gate.refs, ark, forceUnlock))
        return false;
    gateSpawnBoss(gate.refs, *ark);
    ark->entities->onMobKilled = s.gateFightKill;
    s.world.events.say("[ZUVOVOZ] THE FINAL CARD HAS BEEN DEALT. The offering is saved; retries are free.");
    return true;
}

void gateVictorySave(StoryRefs& s)
{
    StoryGate gate(s);
    gateVictorySave(gate.refs);
}

void handleMobKill(StoryRefs& s, EntityType type, const glm::vec3& pos, int killer)
{
    // The kill is recorded whoever struck it, and the banner follows from that record; the item
    // effects and the ultra award below are for the local player alone.
    const GateKill kill = gateKillRecord(s.world, type, pos);
    if (kill.oneUp) {
        s.frame.hudPanels.speedBanner = kill.boss ? "1-UP!  BOSS DOWN" : "1-UP!  5 KILLS";
        s.frame.hudPanels.speedBannerUntil = s.world.now + 3.0;
    }
    if (killer == 0)
        s.applyItemUseEffects();
    if (gmIsUltra(s.world.player.mode) && killer == 0 && s.controller)
        s.controller->ultra.awardKill(kill.boss);
}

void gateFightKill(StoryRefs& s, EntityType type, const glm::vec3& at, int killer)
{
    // The boss's death wins the fight whoever struck it. A guest's other kills
    // are its own to reward, but what they change in the world counts alike.
    if (gateBossType(type) || killer > 0)
        killInTheWorld(s.world, DimId::NoahsArk, type, at);
    else
        handleMobKill(s, type, at, killer);
}

} // namespace tevak2
