#include "server/HostAnswers.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "game/sidemodes/DodivuvStory.h"
#include "net/Host.h"
#include "net/SessionCode.h"
#include "player/PlayerController.h"
#include "player/SwordCharge.h"
#include "server/GuestChecks.h"
#include "server/GuestEdits.h"
#include "server/GuestRefusals.h"
#include "server/GuestShots.h"
#include "server/SurvivalItems.h"
#include "server/WorldSession.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <sstream>

namespace tevak2 {

namespace {

constexpr ItemId kTailless = 590; // the registry's "tailless"
constexpr float kMovesetCap = 40.0f;
constexpr float kHeavyCap = 250.0f;
// What the guest's own game multiplies an item's damage by at most: a critical
// blow, a sword's longest rush, the leggings that strengthen blows at night.
constexpr float kCriticalScale = 1.5f;
constexpr float kLongestRush = 1.0e6f;
constexpr float kStrongestArmour = 1.5f;
// A gun's blows are its pellets and globs, each at the muzzle at most.
constexpr float kShotgunPellet = 5.0f;
constexpr float kDislocatorGlob = 2.7f;
// What the host's clock may see short of the guest's between two blows: a
// frame of either game and the way's unevenness.
constexpr double kBlowClockSpare = 0.25;
// A sword's blow sweeps past this charge.
constexpr float kSweepCharge = 0.85f;
constexpr size_t kShownReplies = 12;
constexpr uint8_t kEnvironment = 255;

std::string verbOf(const std::string& line)
{
    std::string verb = line.substr(0, line.find(' '));
    for (char& c : verb)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return verb;
}

// The hand's charge by the host's clock, 0 to 1.
float blowCharge(uint16_t held, double sinceLastBlow)
{
    if (!std::isfinite(sinceLastBlow))
        return 1.0f;
    const double c = (sinceLastBlow + kBlowClockSpare) * ItemRegistry::get(held).attackSpeed;
    return static_cast<float>(std::clamp(c, 0.0, 1.0));
}

std::string worldPrefix(uint8_t client)
{
    return "[WORLD " + std::to_string(client) + "] ";
}

void guestCommand(const net::InCommand& r, HostSide& host)
{
    const std::string verb = verbOf(r.text);
    if (guestCommandRefused(host.publicSession, host.guestSafe, r.text)) {
        host.tell(r.clientId, worldPrefix(r.clientId) + "Only the host can use " + verb + " on a public server.");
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
    if (!host.senderState || !host.senderState(r.clientId, r.dimension, at, held))
        return;
    if (verb == "/dodivuv") {
        uint32_t revision = 0;
        int32_t choice = 0;
        if (isDim(r.dimension, DimId::Overworld) && host.advanceStory && parseStoryChoice(r.text, revision, choice))
            host.advanceStory(r.clientId, revision, choice);
        return;
    }
    if (!host.runCommand)
        return;
    // Every player reads what a guest's command answers, cut to a dozen lines.
    const std::vector<std::string> replies = host.runCommand(r);
    for (size_t i = 0; i < replies.size() && i < kShownReplies; ++i)
        host.broadcast(worldPrefix(r.clientId) + replies[i]);
    if (replies.size() > kShownReplies)
        host.broadcast(worldPrefix(r.clientId) + "... " + std::to_string(replies.size() - kShownReplies) +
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

bool publicSession(bool dedicated, bool cloudPublic, bool openedPublic)
{
    return dedicated || cloudPublic || openedPublic;
}

bool guestCommandRefused(bool publicSession, const std::function<bool(const std::string&)>& guestSafe,
                         const std::string& line)
{
    return publicSession && !(guestSafe && guestSafe(verbOf(line)));
}

void installGuestHandCheck(net::Host& h)
{
    if (!h.holdCheck)
        h.holdCheck = guestMayHold;
    if (!h.spendsPack)
        h.spendsPack = placementSpendsPack;
}

void installGuestCommandRule(WorldSession& w, net::Host& h)
{
    if (h.commandRefused)
        return;
    WorldSession* world = &w;
    net::Host* host = &h;
    h.commandRefused = [world, host](uint8_t, const std::string& line) {
        return guestCommandRefused(publicSession(world->args.dedicated, world->args.isPublic, host->isPublic()),
                                   Commands::guestSafe, line);
    };
}

float heldBlowCap(uint16_t heldItem, uint8_t mode, uint8_t dim)
{
    const GameMode m = gameModeFrom(mode, GameMode::Adventure);
    if (m == GameMode::Sol || m == GameMode::SolQuorrin || m == GameMode::Ultra || m == GameMode::Terra)
        return kMovesetCap;
    if (heldItem == kTailless || heldItem == items::LunarTrinityGift)
        return kHeavyCap;
    // The highest attack level in the strongest armour, as the game reckons it.
    static const float kMostMultiplier = [] {
        Player p;
        p.attackStat.level = kStatMaxLevel;
        p.attackScale = kStrongestArmour;
        return p.attackMultiplier();
    }();
    const uint16_t held = heldItem == 0 ? ITEM_NONE : heldItem;
    float own = ItemRegistry::get(held).attackDamage;
    if (held == items::Shotgun)
        own = std::max(own, kShotgunPellet);
    else if (held == items::CervicalDislocator)
        own = std::max(own, kDislocatorGlob);
    const float scale = isSwordItem(held) ? SwordCharge::damageScale(kLongestRush) : kCriticalScale;
    const DimId where = dim < kDimCount ? static_cast<DimId>(dim) : DimId::Overworld;
    return std::max(own, 0.0f) * kMostMultiplier * scale * PlayerController::weaponDamageScale(held, where);
}

float blowChargeShare(uint16_t heldItem, uint8_t mode, double sinceLastBlow)
{
    const uint16_t held = heldItem == 0 ? ITEM_NONE : heldItem;
    const bool rushes = isSwordItem(held) && held != items::LunarTrinityGift;
    if (gmHasMoveset(gameModeFrom(mode, GameMode::Adventure)) || rushes || held == items::Shotgun ||
        held == items::CervicalDislocator)
        return 1.0f;
    const float c = blowCharge(held, sinceLastBlow);
    return 0.2f + 0.8f * c * c;
}

float allowedAttackDamage(float requested, uint16_t heldItem, uint8_t mode, uint8_t dim, double sinceLastBlow)
{
    if (!std::isfinite(requested) || requested <= 0.0f)
        return 0.0f;
    return std::min(requested, heldBlowCap(heldItem, mode, dim) * blowChargeShare(heldItem, mode, sinceLastBlow));
}

void handleGuestCommands(const std::vector<net::InCommand>& commands, HostSide& host)
{
    for (const net::InCommand& r : commands) {
        // A line sent just before the guest moved on belongs to a world it has left;
        // epoch 0 is no connected client's.
        const uint32_t epoch = host.clientWorldEpoch(r.clientId);
        if (epoch == 0 || host.clientDimension(r.clientId) != r.dimension || epoch != r.epoch)
            continue;
        if (isDim(r.dimension, DimId::Jade) || isDim(r.dimension, DimId::Dungeon))
            continue;
        guestCommand(r, host);
    }
}

void handleAttacks(const std::vector<net::InAttack>& attacks, HostSide& host)
{
    for (const net::InAttack& a : attacks) {
        glm::vec3 from(0.0f);
        uint16_t held = 0xFFFF;
        // The sender must be in the world it claims; its own held item sets the cap.
        if (!host.senderState || !host.senderState(a.clientId, a.dimension, from, held))
            continue;
        const uint8_t mode = host.grantedMode ? host.grantedMode(a.clientId) : 0;
        // The weapon is one the guest's pack holds, else the blow is a bare hand's.
        if (host.packCount && !guestPackHolds(mode, held, host.packCount(a.clientId, held) > 0))
            held = ITEM_NONE;
        const float damage = allowedAttackDamage(a.damage, held, mode, a.dimension, a.sinceLastBlow);
        if (std::isfinite(a.damage) && damage < a.damage && a.kind != 2 && host.refused)
            host.refused(a.clientId, "blow", "stronger than its held item strikes");
        // A gun's pellet is fired by a shell the pack held.
        const bool bounded = mode != static_cast<uint8_t>(GameMode::Creative);
        if (held == items::Shotgun && a.kind != 2 && damage > 0.0f && bounded && host.shotgunShell &&
            !host.shotgunShell(a.clientId)) {
            if (host.refused)
                host.refused(a.clientId, "blow", "a shot with no shell in the guest's pack");
            continue;
        }
        // The message's vector is the blow's knock-back and its flag the sweep,
        // which only a charged sword's blow makes.
        const uint16_t hand = held == 0 ? ITEM_NONE : held;
        const bool sweep = a.flag != 0 && isSwordItem(hand) && blowCharge(hand, a.sinceLastBlow) > kSweepCharge;
        const bool hitFinite =
            std::isfinite(a.knockback.x) && std::isfinite(a.knockback.y) && std::isfinite(a.knockback.z);
        switch (a.kind) {
        case 0:
            if (damage > 0.0f && hitFinite && host.damageMob)
                host.damageMob(a.dimension, a.target, damage, a.knockback, sweep, a.clientId);
            break;
        case 1: {
            if (!host.pvp || !*host.pvp || damage <= 0.0f || a.target > 255)
                break;
            const auto target = static_cast<uint8_t>(a.target);
            if (target == a.clientId || !host.sameClientWorld(a.clientId, target))
                break;
            if (target == 0) {
                if (host.hurtHostPlayer)
                    host.hurtHostPlayer(a.dimension, from, damage);
            } else {
                host.sendHurt(target, damage, from, kEnvironment);
            }
            break;
        }
        case 2:
            if (host.removeProjectile)
                host.removeProjectile(a.dimension, a.target);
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
                           bundledPort, h.transport().hostFingerprint());
}

std::string inviteChatLine(const std::string& link, const std::string& inviteText, bool dedicated)
{
    return "ONLINE INVITE: " + (link.empty() ? inviteText : link) + (dedicated ? "" : " (copied to clipboard)");
}

HostSide hostSide(WorldSession& w, net::Host& h, const GuestWorlds& worlds, bool* pvp)
{
    HostSide side;
    side.clientDimension = [&h](uint8_t c) { return h.clientDimension(c); };
    side.clientWorldEpoch = [&h](uint8_t c) { return h.clientWorldEpoch(c); };
    side.broadcast = [&w, &h](const std::string& line) {
        w.events.say(line);
        h.broadcastChatLine(line);
    };
    side.tell = [&h](uint8_t client, const std::string& line) { h.tellChatLine(client, line); };
    side.sameClientWorld = [&h](uint8_t a, uint8_t b) { return h.sameClientWorld(a, b); };
    side.sendHurt = [&h](uint8_t c, float d, const glm::vec3& from, uint8_t k) { h.sendHurt(c, d, from, k); };
    side.senderState = [&h](uint8_t client, uint8_t dim, glm::vec3& pos, uint16_t& held) {
        for (const net::PlayerState& p : h.clientStates()) {
            if (p.id == client && p.dimension == dim) {
                pos = p.pos;
                held = p.held;
                return true;
            }
        }
        return false;
    };
    // A guest's blow on the host's player lands as a mob's would, where it stands.
    side.hurtHostPlayer = [&w](uint8_t dim, const glm::vec3& from, float damage) {
        if (dim >= kDimCount || !isDim(dim, w.activeDim))
            return;
        Dimension* d = w.dimensions[dim].get();
        if (d != nullptr && d->entities && d->entities->onPlayerHurt)
            d->entities->onPlayerHurt(damage, from);
    };
    side.guestSafe = [](const std::string& verb) { return Commands::guestSafe(verb); };
    // The blow lands as the guest's own game would land it alone: along its
    // knock-back, sweeping when the guest's blow sweeps.
    side.damageMob = [worlds](uint8_t dim, uint32_t netId, float damage, const glm::vec3& knockback, bool sweep,
                              uint8_t client) {
        Dimension* d = worlds(client, dim);
        const int i = d != nullptr && d->entities ? d->entities->indexOfNetId(netId) : -1;
        if (i < 0)
            return false;
        d->entities->damageEntity(i, damage, glm::vec3(knockback.x, 0.0f, knockback.z), sweep, client);
        return true;
    };
    side.removeProjectile = [&w](uint8_t dim, uint32_t netId) {
        // Only a guest's own kind of shot in flight: a live arrow-like projectile.
        if (dim >= kDimCount)
            return;
        Dimension* d = w.dimensions[dim].get();
        Entity* e = d != nullptr && d->entities ? d->entities->entityByNetId(netId) : nullptr;
        if (e != nullptr && e->alive && e->type == EntityType::Projectile && e->variant == 32)
            e->alive = false;
    };
    side.advanceStory = [&w, &h](uint8_t client, uint32_t revision, int32_t choice) {
        for (const net::PlayerState& p : h.clientStates())
            if (p.id == client && isDim(p.dimension, DimId::Overworld) && finiteVec(p.pos))
                Dodivuv::advance(w.level.dodivuv, revision, choice, p.pos);
    };
    side.grantedMode = [&h](uint8_t client) { return h.guestMode(client).value_or(0); };
    side.packCount = [&h](uint8_t client, uint16_t item) { return h.givenCount(client, item); };
    side.shotgunShell = [&w, &h](uint8_t client) {
        return spendShotgunShell(w.hostPlayers.shots, client, ShotPart::Pellet, w.now, hostShotPack(h, client));
    };
    side.refused = [&w](uint8_t client, const char* what, const char* why) {
        noteGuestRefusal(w.hostPlayers.refusals, client, GuestRequestKind::Blow, what, why, w.now);
    };
    side.publicSession = publicSession(w.args.dedicated, w.args.isPublic, h.isPublic());
    side.pvp = pvp;
    return side;
}

} // namespace tevak2
