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

bool respawnPlayer(TravelRefs& s)
{
    if (s.controller)
        s.controller->ragdoll.reset(s.world.player);
    const DimId dim = s.world.activeDim;
    if (s.frame.client && dim != DimId::Crucible) {
        // The host decides where the player wakes, and it wakes whole there
        // once the host's move arrives: nothing of where it died (a fire, the
        // lava) follows it.
        const bool toJade = dim == DimId::Dungeon || s.world.level.jadeBound;
        TravelStatus& t = s.world.travel.status;
        // An ask that could not go out is answered by no one: the wait ends
        // on the death screen again.
        s.frame.client->requestWorldTravel(static_cast<uint8_t>(toJade ? DimId::Jade : DimId::Overworld), true);
        t.respawnAwaited = true;
        t.requested = true;
        t.screenVisible = true;
        t.startTime = s.world.now;
        t.progress = 0.0f;
        t.label = "YOUR SPAWN";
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
    respawnInWorld(r);
    return s.warmUpAt(s.world.player.pos);
}

} // namespace tevak2
