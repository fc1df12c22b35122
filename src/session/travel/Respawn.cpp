#include "session/travel/Respawn.h"

#include "net/Client.h"
#include "player/PlayerController.h"
#include "server/Respawn.h"
#include "server/TravelStatus.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/travel/TravelRefs.h"
#include "session/travel/TravelScreen.h"
#include "ui/Chat.h"

namespace tevak2 {

namespace {

// The host decides where a joined player wakes, and it wakes whole there once
// the host's move arrives: nothing of where it died (a fire, the lava, the
// goo) follows it. An ask that could not go out is answered by no one: the
// wait ends on the death screen again.
void awaitHostsWaking(TravelRefs& s, const char* label)
{
    TravelStatus& t = s.world.travel.status;
    t.respawnAwaited = true;
    t.requested = true;
    t.screenVisible = true;
    t.startTime = s.world.now;
    t.progress = 0.0f;
    t.label = label;
}

} // namespace

bool respawnPlayer(TravelRefs& s)
{
    if (s.controller)
        s.controller->ragdoll.reset(s.world.player);
    const DimId dim = s.world.activeDim;
    if (s.frame.client && dim != DimId::Crucible) {
        const bool toJade = dim == DimId::Dungeon || s.world.level.jadeBound;
        s.frame.client->requestWorldTravel(static_cast<uint8_t>(toJade ? DimId::Jade : DimId::Overworld), true);
        awaitHostsWaking(s, "YOUR SPAWN");
        s.chat.addLine("[MULTIPLAYER] Shared return-to-spawn requested.");
        return true;
    }
    RespawnRefs r(s.world, s.world.activeWorld, s.frame.fellOut);
    r.controller = s.controller.get();
    // Lives only through this respawn, so it may hold the refs.
    r.travel = [&s](DimId to, const glm::vec3& at, int32_t cause) {
        return travelToDimension(s, to, at, false, cause, false);
    };
    r.home = s.newWorldSpawn;
    // In the chambers a joined game keeps the run's own reckoning, and its
    // host puts the body at the chamber's start.
    if (net::Client* client = s.frame.client.get())
        r.askChamberStart = [client](const glm::vec3& start) {
            return client->requestGameplay(net::GameplayActionKind::ChamberReturn, 0, 0, ItemStack(), start,
                                           glm::vec3(0.0f), 0.0f);
        };
    if (!respawnInWorld(r)) {
        awaitHostsWaking(s, travelLabel(DimId::Crucible));
        return true;
    }
    return s.warmUpAt(s.world.player.pos);
}

} // namespace tevak2
