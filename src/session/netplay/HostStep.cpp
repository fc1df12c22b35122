/*
 * Runs the hosting side of one pass and rebuilds the bodies the local player can pick. Facts about
 * the local session are gathered first, the server's step then returns the players' states, and
 * these feed the interpolation buffer from which the proxies are built. Without a host, or outside
 * play, the step ends early.
 */
#include "session/netplay/HostStep.h"

#include "net/Host.h"
#include "platform/Window.h"
#include "player/PlayerSkin.h"
#include "server/HostStep.h"
#include "server/HostWorld.h"
#include "net/InterpBuffer.h"
#include "render/PlayerSkinRenderer.h"
#include "server/WorldSession.h"
#include "session/netplay/NetplayRefs.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/state/PlayState.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/ClientStep.h"
#include "session/netplay/GuestDimensions.h"
#include "session/netplay/LocalPlayerState.h"

#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

HostStepFacts hostStepFacts(NetplayRefs& s)
{
    HostStepFacts f;
    const int32_t state = steppedState(s.frame);
    // A paused or dead host player still counts as playing, so guests keep being served.
    f.playing = state == GameState::Playing || state == GameState::Paused || state == GameState::Dead;
    f.reach = guestRequestReach(s);
    f.pvp = &s.play.pvp;
    return f;
}

void hostStep(NetplayRefs& s)
{
    HostStepFacts f = hostStepFacts(s);
    if (!s.world.host && !s.frame.client)
        s.hostState.proxies.clear(); // no session: nobody else to pick
    // While hosting but not playing, the proxies stay as the last pass left them.
    if (!s.world.host || !f.playing)
        return;
    f.local = buildLocalPlayerState(s);
    f.guestContext = s.hostState.guestContext;
    f.exchanged = [&s](net::Host& h) {
        feedRemotePlayers(s.remotePlayers, h.remotePlayers, s.world.activeDim, s.world.now);
        for (const net::PlayerSkinData& skin : h.drainSkins())
            applyRemoteSkin(s.skins, skin);
    };
    f.copyInvite = [&s](const std::string& text) {
        if (s.window)
            setClipboardText(s.window->handle, text);
    };
    const std::vector<net::PlayerState> states = stepHost(s.world, f);
    const auto here = static_cast<uint8_t>(s.world.activeDim);
    // Samples go in before the proxies are built, which read positions from the buffer; players of
    // other dimensions are left out.
    for (const net::PlayerState& p : states)
        if (p.dimension == here)
            s.remotePlayers.push(p.id, p.pos, p.yaw, s.world.now);
    // The guests who share the host's world are bodies its player can pick.
    std::vector<net::RemotePlayer> sharing;
    for (const net::RemotePlayer& p : s.world.host->remotePlayers)
        if (s.world.host->sameClientWorld(0, p.id))
            sharing.push_back(p);
    // The entity list is empty, so only players become proxies.
    buildProxies(s.hostState.proxies, {}, sharing, here, s.remotePlayers, s.world.now);
}

} // namespace tevak2
