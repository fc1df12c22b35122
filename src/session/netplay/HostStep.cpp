#include "session/netplay/HostStep.h"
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
#include "session/netplay/HostRequests.h"
#include "session/netplay/LocalPlayerState.h"
#include "session/netplay/MobReplication.h"
#include "session/travel/PortalPreviewStep.h"
#include "session/netplay/RemoteWorlds.h"
#include "player/PlayerSkin.h"
#include "session/netplay/ClientChunks.h"
#include "server/DimensionTable.h"
#include "session/netplay/GuestChecks.h"
#include "session/netplay/HostVehicles.h"
#include "session/netplay/VehicleStates.h"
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

constexpr ItemId kTailless = 590; // the registry's "tailless"
constexpr float kOrdinaryCap = 40.0f;
constexpr float kHeavyCap = 250.0f;
constexpr size_t kShownReplies = 12;
constexpr uint8_t kEnvironment = 255;

std::string verbOf(const std::string& line)
{
    std::string verb = line.substr(0, line.find(' '));
    for (char& c : verb)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return verb;
}

std::string worldPrefix(uint8_t client)
{
    return "[WORLD " + std::to_string(client) + "] ";
}

void guestCommand(const net::CommandRequest& r, HostSide& host)
{
    const std::string verb = verbOf(r.line);
    if (host.publicSession && !(host.guestSafe && host.guestSafe(verb))) {
        host.broadcast(worldPrefix(r.client) + "Only the host can use " + verb + " on a public server.");
        return;
    }
    if (verb == "/pvp") {
        if (host.pvp) {
            *host.pvp = !*host.pvp;
            host.broadcast(*host.pvp ? "PvP enabled." : "PvP disabled.");
        }
        return;
    }
    // A sender with no replicated state in that world has no place to act from.
    glm::vec3 at(0.0f);
    uint16_t held = 0;
    if (!host.senderState || !host.senderState(r.client, r.dim, at, held))
        return;
    if (verb == "/dodivuv") {
        uint32_t revision = 0;
        int32_t choice = 0;
        if (isDim(r.dim, DimId::Overworld) && host.advanceStory && parseStoryChoice(r.line, revision, choice))
            host.advanceStory(r.client, revision, choice);
        return;
    }
    if (!host.runCommand)
        return;
    const std::vector<std::string> replies = host.runCommand(r);
    for (size_t i = 0; i < replies.size() && i < kShownReplies; ++i)
        host.broadcast(worldPrefix(r.client) + replies[i]);
    if (replies.size() > kShownReplies)
        host.broadcast(worldPrefix(r.client) + "... " + std::to_string(replies.size() - kShownReplies) +
                       " more lines not shown.");
}

} // namespace

bool parseStoryChoice(const std::string& line, uint32_t& revision, int32_t& choice)
{
    std::istringstream in(line);
    std::string verb;
    long long rev = -1, pick = 0;
    if (!(in >> verb >> rev >> pick) || rev < 0 || rev > UINT32_MAX || pick < INT32_MIN || pick > INT32_MAX)
        return false;
    revision = static_cast<uint32_t>(rev);
    choice = static_cast<int32_t>(pick);
    return true;
}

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

} // namespace

bool publicSession(bool dedicated, bool cloudPublic, bool openedPublic)
{
    return dedicated || cloudPublic || openedPublic;
}

float allowedAttackDamage(float requested, uint16_t heldItem)
{
    if (!std::isfinite(requested) || requested <= 0.0f)
        return 0.0f;
    const bool heavy = heldItem == kTailless || heldItem == items::LunarTrinityGift;
    return std::min(requested, heavy ? kHeavyCap : kOrdinaryCap);
}

void handleGuestCommands(const std::vector<net::CommandRequest>& commands, HostSide& host)
{
    for (const net::CommandRequest& r : commands) {
        // A line sent just before the guest moved on belongs to a world it has left;
        // epoch 0 is no connected client's.
        const uint32_t epoch = host.clientWorldEpoch(r.client);
        if (epoch == 0 || host.clientDimension(r.client) != r.dim || epoch != r.epoch)
            continue;
        if (isDim(r.dim, DimId::Jade) || isDim(r.dim, DimId::Dungeon))
            continue;
        guestCommand(r, host);
    }
}

void handleAttacks(const std::vector<net::AttackRequest>& attacks, HostSide& host)
{
    for (const net::AttackRequest& a : attacks) {
        glm::vec3 from(0.0f);
        uint16_t held = 0xFFFF;
        // The sender must be in the world it claims; its own held item sets the cap.
        if (!host.senderState || !host.senderState(a.client, a.dim, from, held))
            continue;
        const float damage = allowedAttackDamage(a.damage, held);
        const bool hitFinite = std::isfinite(a.hit.x) && std::isfinite(a.hit.y) && std::isfinite(a.hit.z);
        switch (a.kind) {
        case 0:
            if (damage > 0.0f && hitFinite && host.damageMob)
                host.damageMob(a.dim, a.target, damage, a.hit, a.critical, a.client);
            break;
        case 1: {
            if (!host.pvp || !*host.pvp || damage <= 0.0f || a.target > 255)
                break;
            const auto target = static_cast<uint8_t>(a.target);
            if (target == a.client || !host.sameClientWorld(a.client, target))
                break;
            if (target == 0) {
                if (host.hurtHostPlayer)
                    host.hurtHostPlayer(a.dim, from, damage);
            } else {
                host.sendHurt(target, damage, from, kEnvironment);
            }
            break;
        }
        case 2:
            if (host.removeProjectile)
                host.removeProjectile(a.dim, a.target);
            break;
        default: break;
        }
    }
}

std::string hostInviteLink(net::Host& h)
{
    std::string bundledHost;
    uint16_t bundledPort = 0;
    bundledRelay(bundledHost, bundledPort);
    // The link never carries the session password.
    return net::inviteLink(h.sessionCode(), h.transport().relayHost(), h.transport().relayPort(), bundledHost,
                           bundledPort);
}

std::string inviteChatLine(const std::string& link, const std::string& inviteText, bool dedicated)
{
    return "ONLINE INVITE: " + (link.empty() ? inviteText : link) + (dedicated ? "" : " (copied to clipboard)");
}

namespace {

// The local player as the guests see it.
net::PlayerState localState(Session& s)
{
    return buildLocalPlayerState(s);
}

// What moves in each world for the guests there: mobs around the players of
// that world and its tornado. Only when the session's snapshot clock is due.
void publishSnapshots(Session& s, net::Host& h)
{
    if (h.connectedRemotePlayers() == 0 || !h.snapshotDue())
        return;
    const std::vector<net::PlayerState> states = h.remoteStates();
    for (int dim = 0; dim < kDimCount; ++dim) {
        Dimension* d = s.world.dimensions[static_cast<size_t>(dim)].get();
        if (d == nullptr)
            continue;
        const auto id = static_cast<DimId>(dim);
        std::vector<glm::vec3> focus;
        if (id == s.world.activeDim)
            focus.push_back(s.world.player.pos);
        for (const net::PlayerState& p : states)
            if (p.dimension == dim)
                focus.push_back(p.pos);
        const net::TornadoState tornado = d->tornado ? toNetTornado(d->tornado->state) : net::TornadoState{};
        const auto riders = [&s, id](std::vector<net::MobState>& mobs) {
            markRemoteRiders(mobs, s.world.hostPlayers.rides, id, {});
        };
        const net::CataclysmSnapshot cataclysm =
            id == DimId::RevavAri && d->cataclysm ? toNetCataclysm(id, *d->cataclysm) : net::CataclysmSnapshot{};
        h.setDimensionSnapshot(static_cast<uint8_t>(dim), tornado, cataclysm, collectReplicatedMobs(*d, id, focus, riders));
        h.setVehicleSnapshot(static_cast<uint8_t>(dim), id == DimId::Overworld ? collectVehicleStates(s.bus, s.cars)
                                                                               : std::vector<net::VehicleState>{});
    }
    // Each guest's own dungeon run.
    for (const auto& [guest, run] : s.world.hostPlayers.dungeonGroupOfPlayer) {
        const std::shared_ptr<Dimension> d = s.world.dungeons.dimensionForRun(run);
        if (!d || !d->entities)
            continue;
        std::vector<glm::vec3> focus;
        for (const net::PlayerState& p : states)
            if (p.playerId == guest)
                focus.push_back(p.pos);
        const uint32_t ownRun = run;
        const auto riders = [&s, ownRun](std::vector<net::MobState>& mobs) {
            markRemoteRiders(mobs, s.world.hostPlayers.rides, DimId::Dungeon, [&s, ownRun](uint8_t rider) {
                const auto it = s.world.hostPlayers.dungeonGroupOfPlayer.find(rider);
                return it != s.world.hostPlayers.dungeonGroupOfPlayer.end() && it->second == ownRun;
            });
        };
        h.setClientDungeonSnapshot(guest, collectReplicatedMobs(*d, DimId::Dungeon, focus, riders),
                                   dimByte(DimId::Dungeon), net::TornadoState{});
    }
    // Each guest's own pocket.
    for (const auto& [guest, pocket] : s.world.hostPlayers.pockets) {
        if (!pocket)
            continue;
        std::vector<glm::vec3> focus;
        for (const net::PlayerState& p : states)
            if (p.playerId == guest)
                focus.push_back(p.pos);
        const uint8_t owner = guest;
        const auto riders = [&s, owner](std::vector<net::MobState>& mobs) {
            markRemoteRiders(mobs, s.world.hostPlayers.rides, DimId::JorvPocket,
                             [owner](uint8_t rider) { return rider == owner; });
        };
        const net::TornadoState tornado = pocket->tornado ? toNetTornado(pocket->tornado->state) : net::TornadoState{};
        h.setClientDungeonSnapshot(guest, collectReplicatedMobs(*pocket, DimId::JorvPocket, focus, riders),
                                   static_cast<uint8_t>(DimId::JorvPocket), tornado);
    }
}

// The seed the guests see: the local player's world, or its own pocket or run.
uint32_t replicatedSeed(Session& s)
{
    if (s.world.activeDim == DimId::JorvPocket || s.world.activeDim == DimId::Dungeon)
        if (const Dimension* d = currentDimension(s.world))
            return d->seed;
    return s.world.seed;
}

// Guests that joined get the world of the dimension they stand in.
void startWorldSyncs(Session& s, net::Host& h)
{
    for (const uint8_t client : h.takeClientsAwaitingSync()) {
        const Dimension* d = requestDimension(s, client, h.clientDimension(client));
        if (d != nullptr)
            h.beginWorldSync(client, worldSyncBlobOf(*d), s.world.weather.timeOfDay, s.world.weather.rainIntensity);
    }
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

void serveChunks(Session& s, net::Host& h)
{
    for (const net::ChunkRequest& r : h.drainChunkRequests()) {
        Dimension* d = requestDimension(s, r.client, r.dim);
        if (d == nullptr)
            continue;
        const std::vector<uint8_t>* bytes = nullptr;
        switch (serveChunk(*d, static_cast<DimId>(r.dim), r.pos, s.hostState.chunks, &bytes)) {
        case ChunkReply::Pristine: h.sendPristineChunk(r.client, r.pos); break;
        case ChunkReply::Bytes: h.sendChunk(r.client, r.pos, *bytes); break;
        case ChunkReply::None: break;
        }
    }
}

// The sender's replicated position in the dimension it names; none when it is
// not there.
std::optional<glm::vec3> senderIn(const std::vector<net::PlayerState>& states, uint8_t client, uint8_t dim)
{
    for (const net::PlayerState& p : states)
        if (p.playerId == client && p.dimension == dim)
            return p.pos;
    return std::nullopt;
}

void fireProjectiles(Session& s, net::Host& h, const std::vector<net::PlayerState>& states)
{
    for (const net::ProjectileRequest& r : h.drainProjectiles()) {
        Dimension* d = senderIn(states, r.client, r.dim) ? requestDimension(s, r.client, r.dim) : nullptr;
        if (d != nullptr && d->entities)
            fireGuestProjectile(*d->entities, r);
    }
}

void answerAnimals(Session& s, net::Host& h, const std::vector<net::PlayerState>& states)
{
    auto world = [&](uint8_t client, uint8_t dim, glm::vec3& from) -> Dimension* {
        const std::optional<glm::vec3> at = senderIn(states, client, dim);
        Dimension* d = at ? requestDimension(s, client, dim) : nullptr;
        if (d == nullptr || !d->entities)
            return nullptr;
        from = *at;
        return d;
    };
    glm::vec3 from(0.0f);
    for (const net::EntityRequest& r : h.drainCageCaptures()) {
        CagedAnimalData caught;
        Dimension* d = world(r.client, r.dim, from);
        const bool ok = d != nullptr && answerCageCapture(*d->entities, r, from, caught);
        h.sendCageCapture(r.client, ok, ok ? caught : CagedAnimalData{});
    }
    for (const net::CageRelease& r : h.drainCageReleases()) {
        Dimension* d = world(r.client, r.dim, from);
        h.sendCageReleaseResult(r.client, d != nullptr && answerCageRelease(*d, r, from));
    }
    for (const net::EntityRequest& r : h.drainAnimalFeeds()) {
        Dimension* d = world(r.client, r.dim, from);
        h.sendAnimalFeedResult(r.client, d != nullptr ? answerAnimalFeed(*d->entities, r, from, s.world.dropRandom) : 0);
    }
    for (const net::EntityRequest& r : h.drainPhoneAnswers()) {
        Dimension* d = world(r.client, r.dim, from);
        if (d != nullptr && phoneAnswerAllowed(*d->entities, r, from))
            d->entities->answerRetroPhone(r.netId);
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
    publishSnapshots(s, *h);
    h->setReplicatedWorld(replicatedSeed(s), s.world.weather.timeOfDay, s.world.weather.rainIntensity);
    h->setReplicatedStory(s.world.level.dodivuv);
    h->gameRules = s.world.level.gameRules;
    h->winterQuest = s.world.level.winterQuest;
    h->arkState = s.world.level.progression;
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
    startWorldSyncs(s, *h);
    serveChunks(s, *h);
    handleWorldTravel(s);
    simulateDungeonRuns(s, s.world.stepLength);
    HostSide side = bindHost(s, *h);
    handleGuestCommands(h->drainCommands(), side);
    simulateRemotePockets(s, s.world.stepLength);
    const std::vector<net::PlayerState> states = h->remoteStates();
    handleAttacks(h->drainAttacks(), side);
    fireProjectiles(s, *h, states);
    handleGameplayRequests(s);
    handleContainerUpdates(s);
    handleVehicleActions(s);
    stepGuestVehicles(s);
    answerAnimals(s, *h, states);
    const auto here = static_cast<uint8_t>(s.world.activeDim);
    for (const net::PlayerState& p : states)
        if (p.dimension == here)
            s.remotePlayers.push(p.playerId, p.pos, p.yaw, s.world.now);
    s.hostState.chunks.clear();
    stepPortalPreviews(s);
}

} // namespace tevak2
