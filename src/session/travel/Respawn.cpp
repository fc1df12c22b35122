#include "session/travel/Respawn.h"

#include "net/Client.h"
#include "player/PlayerController.h"
#include "server/Respawn.h"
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
        const bool toJade = dim == DimId::Dungeon || s.world.level.jadeBound;
        s.frame.client->requestWorldTravel(static_cast<uint8_t>(toJade ? DimId::Jade : DimId::Overworld), true);
        revivePlayer(s.world.player, s.frame.fellOut);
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
