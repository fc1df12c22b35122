/*
 * Gathers the session's player, inventory, skin, dimension and mount into a LocalPlayerView, then
 * passes it to the overload that builds the network state. The controller's share is added only
 * while a controller exists.
 */
#include "session/netplay/LocalPlayerState.h"

#include "game/portalguns/JorvPortalShot.h"
#include "player/PlayerController.h"
#include "server/DimensionTable.h"
#include "server/WorldSession.h"
#include "session/netplay/NetplayRefs.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/state/PlayState.h"

namespace tevak2 {

net::PlayerState buildLocalPlayerState(NetplayRefs& s)
{
    LocalPlayerView view{s.world.player, s.world.inventory, &s.skin};
    view.dimension = s.world.activeDim;
    view.ridingMob = s.frame.client ? s.hostState.client.ridden : 0;
    if (s.controller) {
        view.sol = &s.controller->sol;
        const Dimension* here = currentDimension(s.world);
        // The shot is attached only when the controller's world is the active dimension's, so it
        // is not sent against another world.
        if (here != nullptr && s.controller->world == &here->world)
            view.jorvShot = &s.play.jorvShot;
        if (s.world.player.ragdolled && s.controller->world != nullptr && s.controller->ragdoll.active())
            view.ragdollFeet = s.controller->ragdoll.standingFeet(*s.controller->world, s.world.player);
    }
    return buildLocalPlayerState(view);
}

} // namespace tevak2
