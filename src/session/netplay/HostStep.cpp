#include "session/netplay/HostStep.h"
#include "server/HostReplication.h"
#include "game/storms/TornadoSystem.h"
#include "session/netplay/WorldSyncExchange.h"

#include "block/ItemIds.h"
#include "game/commands/Commands.h"
#include "game/sidemodes/DodivuvStory.h"
#include "session/netplay/ClientEdits.h"
#include "session/play/CommandActions.h"
#include "entity/EntityManager.h"
#include "session/netplay/GameplayRequests.h"
#include "server/HostWorld.h"
#include "server/HostRequests.h"
#include "session/netplay/LocalPlayerState.h"
#include "server/MobReplication.h"
#include "session/travel/PortalPreviewStep.h"
#include "server/RemoteWorlds.h"
#include "player/PlayerSkin.h"
#include "session/netplay/ClientChunks.h"
#include "server/DimensionTable.h"
#include "server/GuestChecks.h"
#include "session/netplay/HostVehicles.h"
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

// The host's own bindings of the request handling to the session.
HostSide bindHost(Session& s, net::Host& h)
{
    HostSide side;
    side.clientDimension = [&h](uint8_t c) { return h.clientDimension(c); };
    side.clientWorldEpoch = [&h](uint8_t c) { return h.clientWorldEpoch(c); };
    side.broadcast = [&s, &h](const std::string& line) {
        s.chat.addLine(line);
        h.broadcastChatLine(line);
    };
    side.sameClientWorld = [&h](uint8_t a, uint8_t b) { return h.sameClientWorld(a, b); };
    side.sendHurt = [&h](uint8_t c, float d, const glm::vec3& from, uint8_t k) { h.sendHurt(c, d, from, k); };
    side.senderState = [&h](uint8_t client, uint8_t dim, glm::vec3& pos, uint16_t& held) {
        for (const net::PlayerState& p : h.remoteStates()) {
            if (p.playerId == client && p.dimension == dim) {
                pos = p.pos;
                held = p.held;
                return true;
            }
        }
        return false;
    };
    side.guestSafe = [](const std::string& verb) { return Commands::guestSafe(verb); };
    side.runCommand = [&s, &h](const net::CommandRequest& r) {
        CommandCtx ctx;
        Player guest; // default values but the sender's place; its difficulty stays the default
        for (const net::PlayerState& p : h.remoteStates()) {
            if (p.playerId != r.client || p.dimension != r.dim)
                continue;
            if (finiteVec(p.pos))
                guest.pos = p.pos;
            if (std::isfinite(p.yaw))
                guest.camera.yaw = p.yaw;
            if (p.gameMode < 10)
                guest.mode = static_cast<GameMode>(p.gameMode);
            break;
        }
        guest.syncCamera();
        Inventory empty;
        ctx.player = &guest;
        ctx.inventory = &empty;
        fillGuestCommandContext(s, ctx, GuestCommand{r.client, r.dim, guest.pos});
        Commands::run(r.line, ctx);
        return ctx.out;
    };
    side.damageMob = [&s](uint8_t dim, uint32_t netId, float damage, const glm::vec3& hit, bool critical,
                          uint8_t client) {
        Dimension* d = requestDimension(s, client, dim);
        const int i = d != nullptr && d->entities ? d->entities->indexOfNetId(netId) : -1;
        if (i < 0)
            return false;
        const Entity& e = d->entities->entities()[static_cast<size_t>(i)];
        const glm::vec3 away = e.pos - hit;
        const float len = std::sqrt(away.x * away.x + away.z * away.z);
        const glm::vec3 knock = len > 1e-4f ? glm::vec3(away.x / len, 0.0f, away.z / len) : glm::vec3(0.0f);
        (void)critical; // the blow's strength already carries it
        d->entities->damageEntity(i, damage, knock, false, client);
        return true;
    };
    side.removeProjectile = [&s](uint8_t dim, uint32_t netId) {
        // Only a guest's own kind of shot in flight: a live arrow-like projectile.
        if (dim >= kDimCount)
            return;
        Dimension* d = s.world.dimensions[dim].get();
        Entity* e = d != nullptr && d->entities ? d->entities->entityByNetId(netId) : nullptr;
        if (e != nullptr && e->alive && e->type == EntityType::Projectile && e->variant == 32)
            e->alive = false;
    };
    side.advanceStory = [&s, &h](uint8_t client, uint32_t revision, int32_t choice) {
        for (const net::PlayerState& p : h.remoteStates())
            if (p.playerId == client && isDim(p.dimension, DimId::Overworld) && finiteVec(p.pos))
                Dodivuv::advance(s.world.level.dodivuv, revision, choice, p.pos);
    };
    side.publicSession = publicSession(s.world.args.dedicated, s.world.args.isPublic, h.isPublic());
    side.pvp = &s.play.pvp;
    return side;
}


// The local player as the guests see it.
net::PlayerState localState(Session& s)
{
    return buildLocalPlayerState(s);
}

void announceInvite(Session& s, net::Host& h)
{
    const std::string invite = h.inviteText();
    if (invite.empty() || invite == s.play.lastInvite)
        return;
    s.play.lastInvite = invite;
    const std::string link = hostInviteLink(h);
    s.chat.addLine(inviteChatLine(link, invite, s.world.args.dedicated));
    if (s.world.args.dedicated) {
        logInfo("dedicated session ready: %s", (link.empty() ? h.sessionCode() : link).c_str());
    } else if (s.window) {
        setClipboardText(s.window->handle, link.empty() ? invite : link);
    }
}

} // namespace

void hostStep(Session& s)
{
    net::Host* h = s.world.host.get();
    if (h == nullptr)
        return;
    const int32_t state = s.frame.gameState;
    if (state != GameState::Playing && state != GameState::Paused && state != GameState::Dead)
        return;
    publishSnapshots(s.world, *h, s.bus, s.cars);
    replicateWorldState(s.world, *h, [&s]() -> const Dimension* { return currentDimension(s); });
    h->update(s.world.now, localState(s));
    feedRemotePlayers(s.remotePlayers, h->players, s.world.activeDim, s.world.now);
    for (const net::PlayerSkinData& skin : h->drainSkins())
        if (const std::optional<PlayerSkin> verified = verifiedRemoteSkin(skin))
            s.skins.setRemoteSkin(verified->hash(), *verified);
    announceInvite(s, *h);
    if (h->relayTimedOut() && !s.play.relayWarned) {
        s.play.relayWarned = true;
        s.chat.addLine("Your relay at " + h->relayEndpoint() +
                       " never answered. Check Multiplayer settings, or host over Direct-IP.");
        logWarn("relay registration timed out; session not open");
    }
    handleClientEdits(s);
    const GuestWorlds worlds = [&s](uint8_t client, uint8_t dim) { return requestDimension(s, client, dim); };
    startWorldSyncs(s.world, *h, worlds);
    serveChunks(*h, s.hostState.chunks, worlds);
    handleWorldTravel(s);
    simulateDungeonRuns(s.world, s.world.stepLength);
    HostSide side = bindHost(s, *h);
    handleGuestCommands(h->drainCommands(), side);
    simulateRemotePockets(s.world, s.hostState.travel, s.world.stepLength);
    const std::vector<net::PlayerState> states = h->remoteStates();
    handleAttacks(h->drainAttacks(), side);
    fireProjectiles(*h, states, worlds);
    handleGameplayRequests(s);
    handleContainerUpdates(s);
    handleVehicleActions(s);
    stepGuestVehicles(s);
    answerAnimals(s.world, *h, states, worlds);
    const auto here = static_cast<uint8_t>(s.world.activeDim);
    for (const net::PlayerState& p : states)
        if (p.dimension == here)
            s.remotePlayers.push(p.playerId, p.pos, p.yaw, s.world.now);
    s.hostState.chunks.clear();
    stepPortalPreviews(s);
}

} // namespace tevak2
