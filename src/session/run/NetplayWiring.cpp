#include "session/run/NetplayWiring.h"

#include "session/Session.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/GuestDimensions.h"
#include "session/netplay/HeldItemEffects.h"
#include "session/netplay/HostSetup.h"
#include "session/netplay/LocalPlayerState.h"
#include "session/netplay/VehicleSnapshot.h"
#include "session/netplay/WorldSyncExchange.h"
#include "session/story/SixfoldGate.h"
#include "session/travel/JorvCrossing.h"
#include "session/travel/PortalPreviewStep.h"
#include "session/travel/TravelScreen.h"
#include "session/world/DimensionReactions.h"

namespace tevak2 {

NetplayRefs netplayRefs(Session& s)
{
    Session* session = &s;
    return NetplayRefs{
        s.world,
        s.frame,
        s.hostState,
        s.play,
        s.vehicleSeat,
        s.remotePlayers,
        s.settings,
        s.skin,
        s.skins,
        s.controller,
        s.inventoryScreen,
        s.input,
        s.chat,
        s.audio,
        s.particles,
        s.window,
        [session](DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent) {
            return travelToDimension(*session, target, pos, followHost, cause, silent);
        },
        [session](const glm::vec3& arrival, uint32_t pocketAddress) {
            openJorvHomePortal(*session, arrival, pocketAddress);
        },
        [session] { stepPortalPreviews(*session); },
        [session](DimId id) { return sessionHookGame(*session, id); },
        [session](bool forceUnlock) { return gateEncounterStart(*session, forceUnlock); },
    };
}

void requestMissingChunks(Session& s, double now)
{
    auto r = netplayRefs(s);
    requestMissingChunks(r, now);
}

void configureClient(Session& s, net::Client* client)
{
    auto r = netplayRefs(s);
    configureClient(r, client);
}

GuestRequestReach guestRequestReach(Session& s)
{
    auto r = netplayRefs(s);
    return guestRequestReach(r);
}

void applyItemUseEffects(Session& s)
{
    auto r = netplayRefs(s);
    applyItemUseEffects(r);
}

void configureHost(Session& s, net::Host* host)
{
    auto r = netplayRefs(s);
    configureHost(r, host);
}

net::PlayerState buildLocalPlayerState(Session& s)
{
    auto r = netplayRefs(s);
    return buildLocalPlayerState(r);
}

void boardBus(Session& s)
{
    auto r = netplayRefs(s);
    boardBus(r);
}

void leaveVehicle(Session& s)
{
    auto r = netplayRefs(s);
    leaveVehicle(r);
}

void leaveCar(Session& s)
{
    auto r = netplayRefs(s);
    leaveCar(r);
}

void applyWorldSyncBlob(Session& s, const std::vector<uint8_t>& blob)
{
    auto r = netplayRefs(s);
    applyWorldSyncBlob(r, blob);
}

} // namespace tevak2
