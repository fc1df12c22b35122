/*
 * Prepares a host for the local player, leaving everything as it is when there is none. Remote
 * skins are cleared and the key replacement choice reaches the transport before the server's
 * overload takes the profile and local skin.
 */
#include "session/netplay/HostSetup.h"

#include "session/netplay/ClientChunks.h"
#include "net/Host.h"
#include "player/PlayerSkin.h"
#include "server/HostWorld.h"
#include "server/LocalPlayerState.h"
#include "render/PlayerSkinRenderer.h"
#include "server/WorldSession.h"
#include "session/netplay/NetplayRefs.h"
#include "settings/Settings.h"

namespace tevak2 {

void configureHost(NetplayRefs& s, net::Host* host)
{
    if (host == nullptr)
        return;
    s.skins.clearRemoteSkins();
    host->transport().setReplaceDamagedKeys(s.world.args.newHostIdentity);
    HostProfile profile{s.settings.playerName, s.settings.playerPronouns, s.settings.playerPolitics,
                        static_cast<uint8_t>(s.world.player.mode)};
    configureHost(s.world, host, profile, localSkinData(s.skin));
}

} // namespace tevak2
