#include "session/netplay/HostStep.h"
#include "server/HostStep.h"
#include "server/HostReplication.h"
#include "game/storms/TornadoSystem.h"
#include "session/netplay/WorldSyncExchange.h"

#include "block/ItemIds.h"
#include "game/commands/Commands.h"
#include "game/sidemodes/DodivuvStory.h"
#include "entity/EntityManager.h"
#include "session/netplay/GuestDimensions.h"
#include "server/HostWorld.h"
#include "server/HostRequests.h"
#include "session/netplay/LocalPlayerState.h"
#include "server/MobReplication.h"
#include "server/RemoteWorlds.h"
#include "player/PlayerSkin.h"
#include "session/netplay/ClientChunks.h"
#include "server/DimensionTable.h"
#include "server/GuestChecks.h"
#include "server/VehicleStates.h"
#include "server/WorldFiles.h"
#include "game/storms/CataclysmSystem.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Tornado.h"
#include "session/Session.h"
#include "net/Host.h"
#include "net/SessionCode.h"
#include "settings/Settings.h"
#include "util/Log.h"
#include "platform/Window.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>

namespace tevak2 {

namespace {

// The local player as the guests see it.
net::PlayerState localState(Session& s)
{
    return buildLocalPlayerState(s);
}

} // namespace

HostStepFacts hostStepFacts(Session& s)
{
    HostStepFacts f;
    const int32_t state = s.frame.gameState;
    f.playing = state == GameState::Playing || state == GameState::Paused || state == GameState::Dead;
    f.reach = guestRequestReach(s);
    f.pvp = &s.play.pvp;
    return f;
}

void hostStep(Session& s)
{
    HostStepFacts f = hostStepFacts(s);
    if (!s.world.host || !f.playing)
        return;
    f.local = localState(s);
    f.guestContext = s.hostState.guestContext;
    f.exchanged = [&s](net::Host& h) {
        feedRemotePlayers(s.remotePlayers, h.players, s.world.activeDim, s.world.now);
        for (const net::PlayerSkinData& skin : h.drainSkins())
            if (const std::optional<PlayerSkin> verified = verifiedRemoteSkin(skin))
                s.skins.setRemoteSkin(verified->hash(), *verified);
    };
    if (!s.world.args.dedicated)
        f.copyInvite = [&s](const std::string& text) {
            if (s.window)
                setClipboardText(s.window->handle, text);
        };
    const std::vector<net::PlayerState> states = stepHost(s.world, f);
    const auto here = static_cast<uint8_t>(s.world.activeDim);
    for (const net::PlayerState& p : states)
        if (p.dimension == here)
            s.remotePlayers.push(p.playerId, p.pos, p.yaw, s.world.now);
}

} // namespace tevak2
