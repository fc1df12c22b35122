/*
 * Runs the network side of a pass, for a hosting game in hostStep and for a joined one in
 * clientStep. hostStep updates the session with the local player's state, announces a new invite,
 * and then works through the guests' edits, commands, attacks and gameplay requests in that order.
 * The command and attack handlers see the game only through HostSide, which bindHost fills from
 * the session, so they need neither the session nor the host directly. The guests' claims about
 * where they are and how hard they hit are checked against the host's own records.
 */
#include "main/HostStep.h"

#include "block/ItemIds.h"
#include "game/Commands.h"
#include "main/ClientEdits.h"
#include "main/GameplayRequests.h"
#include "main/HostGlue.h"
#include "main/Startup.h"
#include "net/Session.h"
#include "util/Log.h"
#include "util/Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tevak2 {

namespace {

constexpr ItemId kTailless = 590; // the registry's "tailless"
constexpr float kOrdinaryCap = 40.0f;
constexpr float kHeavyCap = 250.0f;
// With 15 replies, 12 are shown and a last line reports 3 more.
constexpr size_t kShownReplies = 12;
constexpr uint8_t kJade = 4;
constexpr uint8_t kDungeon = 10;
constexpr uint8_t kEnvironment = 255;

std::string verbOf(const std::string& line)
{
    // A line without a space is taken whole, because substr accepts npos as its length. "/PVP on"
    // gives "/pvp".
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
    // This gate stands ahead of every verb, /pvp included. Without a guestSafe hook a public
    // session refuses them all.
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
    // The story's "/dodivuv" advances once the story's shared state lands.
    if (verb == "/dodivuv" || !host.runCommand)
        return;
    const std::vector<std::string> replies = host.runCommand(r);
    for (size_t i = 0; i < replies.size() && i < kShownReplies; ++i)
        host.broadcast(worldPrefix(r.client) + replies[i]);
    if (replies.size() > kShownReplies)
        host.broadcast(worldPrefix(r.client) + "... " + std::to_string(replies.size() - kShownReplies) +
                       " more lines not shown.");
}

// The host's own bindings of the request handling to the session.
HostSide bindHost(Session& s, net::Host& h)
{
    // The hooks hold references to the session and the host, so the result is meant for use within
    // the current step and must not be stored.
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
    side.runCommand = [&s](const net::CommandRequest& r) {
        CommandCtx ctx;
        Player guest; // default values but the sender's place; its difficulty stays the default
        Inventory empty;
        ctx.player = &guest;
        ctx.inventory = &empty;
        ctx.seed = s.seed;
        ctx.fillLimit = 32768;
        Commands::run(r.line, ctx);
        return ctx.out;
    };
    side.publicSession = s.args.dedicated;
    side.pvp = &s.play.pvp;
    return side;
}

} // namespace

float allowedAttackDamage(float requested, uint16_t heldItem)
{
    // The finite test also catches NaN, which would pass a plain comparison with zero. A request
    // of 60 is cut to 40 with an ordinary item and stays 60 with a heavy one, whose limit is 250.
    if (!std::isfinite(requested) || requested <= 0.0f)
        return 0.0f;
    const bool heavy = heldItem == kTailless || heldItem == items::LunarTrinityGift;
    return std::min(requested, heavy ? kHeavyCap : kOrdinaryCap);
}

// The epoch, dimension and broadcast hooks are called here without a test, so they must be set.
void handleGuestCommands(const std::vector<net::CommandRequest>& commands, HostSide& host)
{
    for (const net::CommandRequest& r : commands) {
        // A line sent just before the guest moved on belongs to a world it has left;
        // epoch 0 is no connected client's.
        const uint32_t epoch = host.clientWorldEpoch(r.client);
        if (epoch == 0 || host.clientDimension(r.client) != r.dim || epoch != r.epoch)
            continue;
        // Commands from these two dimensions are dropped without a reply.
        if (r.dim == kJade || r.dim == kDungeon)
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
        // Worked out for all kinds, though removing a projectile ignores it.
        const float damage = allowedAttackDamage(a.damage, held);
        const bool hitFinite = std::isfinite(a.hit.x) && std::isfinite(a.hit.y) && std::isfinite(a.hit.z);
        switch (a.kind) {
        case 0:
            // The hit point comes from the guest and is handed on to the hook, so a NaN or
            // infinite one drops the attack.
            if (damage > 0.0f && hitFinite && host.damageMob)
                host.damageMob(a.dim, a.target, damage, a.hit, a.critical, a.client);
            break;
        case 1: {
            // The target is tested before it is narrowed to a byte: 257 would otherwise become
            // player 1.
            if (!host.pvp || !*host.pvp || damage <= 0.0f || a.target > 255)
                break;
            const auto target = static_cast<uint8_t>(a.target);
            // Nobody can hit themselves, and both players must share one world.
            if (target == a.client || !host.sameClientWorld(a.client, target))
                break;
            // Target 0 is the host's own player, hurt directly through a hook; another target is
            // told over the network. Both receive the attacker's position as the host knows it,
            // not as the request gives it.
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
        // An unknown kind is ignored.
        default: break;
        }
    }
}

std::string inviteChatLine(const std::string& link, const std::string& inviteText, bool dedicated)
{
    // Falls back to the plain invite text when no link could be made. The clipboard note is left
    // off for a dedicated session, where hostStep copies nothing.
    return "ONLINE INVITE: " + (link.empty() ? inviteText : link) + (dedicated ? "" : " (copied to clipboard)");
}

void hostStep(Session& s)
{
    net::Host* h = s.frame.host.get();
    if (h == nullptr)
        return;
    const int32_t state = s.frame.gameState;
    // Requests stay queued during other states, since the drains below are not reached.
    if (state != GameState::Playing && state != GameState::Paused && state != GameState::Dead)
        return;
    net::PlayerState local;
    local.dimension = static_cast<uint8_t>(s.frame.activeDim);
    local.pos = s.player.pos;
    local.yaw = s.player.camera.yaw;
    local.health = s.player.health;
    local.gameMode = static_cast<uint8_t>(s.player.mode);
    // The update runs before the player table is read, so the feed below uses this pass's data.
    h->update(s.frame.now, local);
    feedRemotePlayers(s.remotePlayers, h->players, s.frame.activeDim, s.frame.now);

    const std::string invite = h->inviteText();
    // Comparing with the last invite keeps the announcement to one per change, although this runs
    // every pass.
    if (!invite.empty() && invite != s.play.lastInvite) {
        s.play.lastInvite = invite;
        const std::string link = net::inviteLink(h->sessionCode(), s.frame.effectiveRelayHost,
                                                 s.frame.effectiveRelayPort, s.args.serverPassword);
        s.chat.addLine(inviteChatLine(link, invite, s.args.dedicated));
        if (s.args.dedicated) {
            // The log keeps the link without the session password.
            const std::string shown = net::inviteLink(h->sessionCode(), s.frame.effectiveRelayHost,
                                                      s.frame.effectiveRelayPort, std::string());
            logInfo("dedicated session ready: %s", (shown.empty() ? h->sessionCode() : shown).c_str());
        } else if (s.window) {
            // Only a session with a window reaches the clipboard, as the call needs its handle.
            setClipboardText(s.window->handle, link.empty() ? invite : link);
        }
    }
    // The flag limits the warning to one, because the timeout may be reported again on later
    // passes.
    if (h->relayTimedOut() && !s.play.relayWarned) {
        s.play.relayWarned = true;
        s.chat.addLine("Your relay at " + h->relayEndpoint() +
                       " never answered. Check Multiplayer settings, or host over Direct-IP.");
        logWarn("relay registration timed out; session not open");
    }
    handleClientEdits(s);
    // Built anew each pass, after the block edits, and shared by the command and attack handlers.
    HostSide side = bindHost(s, *h);
    handleGuestCommands(h->drainCommands(), side);
    handleAttacks(h->drainAttacks(), side);
    handleGameplayRequests(s);
    const auto here = static_cast<uint8_t>(s.frame.activeDim);
    // Players in other dimensions are skipped, as their positions belong to another world.
    for (const net::PlayerState& p : h->remoteStates())
        if (p.dimension == here)
            s.remotePlayers.push(p.playerId, p.pos, p.yaw, s.frame.now);
}

void clientStep(Session& s)
{
    // Without a client this is not a joined game, and nothing is done. Unlike hostStep, no game
    // state is tested, so the connection is updated in all of them.
    net::Client* c = s.frame.client.get();
    if (c == nullptr)
        return;
    net::PlayerState local;
    // The local id is filled in here, whereas hostStep leaves its own at the default.
    local.playerId = c->localId;
    local.dimension = static_cast<uint8_t>(s.frame.activeDim);
    local.pos = s.player.pos;
    local.yaw = s.player.camera.yaw;
    local.health = s.player.health;
    local.gameMode = static_cast<uint8_t>(s.player.mode);
    c->update(s.frame.now, local);
    feedRemotePlayers(s.remotePlayers, c->players, s.frame.activeDim, s.frame.now);
}

} // namespace tevak2
