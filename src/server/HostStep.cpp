/*
 * Runs one host pass in a fixed order: state goes out and the network is updated, the caller's
 * hook runs, a new invite or a silent relay is announced, guests' edits are applied, and then the
 * remaining requests are answered. stepHost chains these stages and stops at once when the
 * exchange reports that there is nothing to host. What must outlast a pass is kept in the
 * session's hostState.
 */
#include "server/HostStep.h"
#include "server/WorldEvents.h"
#include "util/Log.h"

#include "dimension/Dimension.h"
#include "server/DimensionTable.h"
#include "server/GuestCarries.h"
#include "server/GuestEdits.h"
#include "server/GuestMoves.h"
#include "server/GuestRobbery.h"
#include "server/HostAnswers.h"
#include "server/HostPreviews.h"
#include "server/HostReplication.h"
#include "server/HostRequests.h"
#include "server/HostTravel.h"
#include "server/HostVehicles.h"
#include "server/LocalPlayerState.h"
#include "server/RemoteWorlds.h"
#include "server/VoidAndDeath.h"
#include "server/ReturningGuests.h"
#include "server/WorldSession.h"

namespace tevak2 {

bool hostExchange(WorldSession& w, const HostStepFacts& f)
{
    net::Host* h = w.host.get();
    if (h == nullptr || !f.playing)
        return false;
    publishSpawnBiome(w, *h);
    installGuestCommandRule(w, *h);
    installGuestHandCheck(*h);
    publishSnapshots(w, *h);
    replicateWorldState(w, *h, [&w]() -> const Dimension* { return currentDimension(w); });
    h->update(w.now, f.local);
    return true;
}

std::vector<net::PlayerState> hostAnswers(WorldSession& w, const HostStepFacts& f)
{
    // Dereferenced unchecked: call this only once hostExchange has returned true for the same
    // session.
    net::Host& h = *w.host;
    const GuestRequestReach& reach = f.reach;
    // Captures the session and reach by reference, so it must not outlive this call. It can yield
    // null, as the carry step's lookup below allows for.
    const GuestWorlds worlds = [&w, &reach](uint8_t client, uint8_t dim) {
        return requestDimension(w, client, dim);
    };
    placeReturningGuests(w);
    startWorldSyncs(w, h, worlds);
    serveChunks(h, w.hostState.chunks, worlds);
    handleWorldTravel(w, reach);
    foldGuestsBackIntoTheSecond(h);
    // Follows the trips, since a guest leaving a dungeon there can retire its run.
    simulateDungeonRuns(w, w.stepLength);
    HostSide side = hostSide(w, h, worlds, f.pvp);
    side.runCommand = [&w, &f](const net::InCommand& r) { return runGuestCommand(w, r, f.guestContext); };
    handleGuestCommands(h.drainCommands(), side);
    simulateRemotePockets(w, w.hostState.travel, w.stepLength);
    // Read after trips and commands, so the steps below and the caller share one copy taken once
    // those have run.
    const std::vector<net::PlayerState> states = h.clientStates();
    noteConnectedGuests(w, states);
    handleAttacks(h.drainAttacks(), side);
    fireProjectiles(h, states, worlds);
    handleGameplayRequests(w, reach);
    robAndReturnGuests(w, h, states);
    handleContainerUpdates(w);
    handleVehicleActions(w);
    stepGuestVehicles(w);
    stepGuestCarries(w.hostPlayers.carries, states, [&worlds](uint8_t guest, uint8_t dim) -> EntityManager* {
        Dimension* d = worlds(guest, dim);
        return d != nullptr ? d->entities.get() : nullptr;
    }, w.stepLength);
    answerAnimals(w, h, states, worlds);
    w.hostState.chunks.clear();
    stepHostPreviews(w, reach);
    installGuestMoveCheck(w);
    installGuestSightCheck(w);
    return states;
}

void announceHostSession(WorldSession& w, net::Host& h, const HostStepFacts& f)
{
    const std::string invite = h.invite();
    // An empty invite leaves lastInvite alone, so the same text coming back after a gap is not
    // announced again.
    if (!invite.empty() && invite != w.hostState.lastInvite) {
        w.hostState.lastInvite = invite;
        const std::string link = hostInviteLink(h);
        w.events.say(inviteChatLine(link, invite, w.args.dedicated));
        // Without a link the clipboard gets the bare invite, while the log gets the session code.
        if (f.copyInvite)
            f.copyInvite(link.empty() ? invite : link);
        else
            logInfo("dedicated session ready: %s", (link.empty() ? h.sessionCode() : link).c_str());
    }
    if (h.relayTimedOut() && !w.hostState.relayWarned) {
        w.hostState.relayWarned = true;
        w.events.say("Your relay at " + h.relayEndpoint() +
                     " never answered. Check Multiplayer settings, or host over Direct-IP.");
        logWarn("relay registration timed out; session not open");
    }
}

std::vector<net::PlayerState> stepHost(WorldSession& w, const HostStepFacts& f)
{
    // The empty list also stands for a running host with no guests; the caller cannot tell the two
    // apart.
    if (!hostExchange(w, f))
        return {};
    if (f.exchanged)
        f.exchanged(*w.host);
    announceHostSession(w, *w.host, f);
    // Edits go in before the answers, so chunks served and trips carried out there work on the
    // edited world.
    handleClientEdits(w);
    return hostAnswers(w, f);
}

HostStepFacts dedicatedHostFacts(const WorldSession& w)
{
    HostStepFacts f;
    f.playing = true;
    LocalPlayerView view{w.player, w.inventory};
    view.dimension = w.activeDim;
    f.local = buildLocalPlayerState(view);
    return f;
}

} // namespace tevak2
