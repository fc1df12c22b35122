#include "server/HostStep.h"

#include "dimension/Dimension.h"
#include "server/DimensionTable.h"
#include "server/HostAnswers.h"
#include "server/HostPreviews.h"
#include "server/HostReplication.h"
#include "server/HostRequests.h"
#include "server/HostTravel.h"
#include "server/HostVehicles.h"
#include "server/RemoteWorlds.h"
#include "server/WorldSession.h"

namespace tevak2 {

bool hostExchange(WorldSession& w, const HostStepFacts& f)
{
    net::Host* h = w.host.get();
    if (h == nullptr || !f.playing)
        return false;
    publishSnapshots(w, *h, *f.bus, *f.cars);
    replicateWorldState(w, *h, [&w]() -> const Dimension* { return currentDimension(w); });
    h->update(w.now, f.local);
    return true;
}

std::vector<net::PlayerState> hostAnswers(WorldSession& w, const HostStepFacts& f)
{
    net::Host& h = *w.host;
    const GuestRequestReach& reach = f.reach;
    const GuestWorlds worlds = [&w, &reach](uint8_t client, uint8_t dim) {
        return requestDimension(w, reach.shared, client, dim);
    };
    startWorldSyncs(w, h, worlds);
    serveChunks(h, w.hostState.chunks, worlds);
    handleWorldTravel(w, reach);
    simulateDungeonRuns(w, w.stepLength);
    HostSide side = hostSide(w, h, worlds, f.pvp);
    side.runCommand = f.runCommand;
    handleGuestCommands(h.drainCommands(), side);
    simulateRemotePockets(w, w.hostState.travel, w.stepLength);
    const std::vector<net::PlayerState> states = h.remoteStates();
    handleAttacks(h.drainAttacks(), side);
    fireProjectiles(h, states, worlds);
    handleGameplayRequests(w, reach);
    handleContainerUpdates(w, reach.shared);
    handleVehicleActions(w, *f.bus, *f.cars);
    stepGuestVehicles(w, *f.bus, *f.cars);
    answerAnimals(w, h, states, worlds);
    w.hostState.chunks.clear();
    stepHostPreviews(w, reach);
    return states;
}

} // namespace tevak2
