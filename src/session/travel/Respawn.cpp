#include "session/travel/Respawn.h"

#include "net/Client.h"
#include "player/PlayerController.h"
#include "server/Respawn.h"
#include "session/Session.h"
#include "session/travel/TravelScreen.h"
#include "session/world/LandingWarmup.h"
#include "session/run/WorldViews.h"
#include "server/WorldFiles.h"

namespace tevak2 {

bool respawnPlayer(Session& s)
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
    Session* session = &s;
    RespawnRefs r(s.world, s.world.activeWorld, s.frame.fellOut);
    r.controller = s.controller.get();
    r.travel = [session](DimId to, const glm::vec3& at, int32_t cause) {
        return travelToDimension(*session, to, at, false, cause, false);
    };
    r.home = [session] {
        WorldRefs w = worldRefs(*session, session->world.worldState);
        return findNewWorldSpawn(w);
    };
    respawnInWorld(r);
    return warmUpChunksAt(s, s.world.player.pos);
}

} // namespace tevak2
