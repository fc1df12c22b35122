/*
 * Turns a command with a target selector into changes on players and entities.
 * executeTargetCommand resolves the selector into snapshots, narrows them when a guest issued the
 * line, picks one destination for a teleport to a target, then applies the request target by
 * target and counts the successes. Entities are changed in the dimension's manager, this machine's
 * player directly, and guests through the host. Issuer 0 stands for this machine's player
 * throughout, matching the clientId its snapshot is left with.
 */
#include "session/play/TargetCommands.h"

#include "server/GuestCommands.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Host.h"
#include "session/play/PlayRefs.h"
#include "server/WorldSession.h"
#include "settings/Settings.h"
#include "session/play/CommandActions.h"
#include "session/world/Streaming.h"
#include "world/DimId.h"

#include <algorithm>

namespace tevak2 {

namespace {

// Kill passes over an entity of this kind and does not count it; teleports still move it.
constexpr uint8_t kUnkillableEntityKind = 149;

// For a guest's command this is asked of the dimension it was issued in, of the one a target
// stands in and of the one holding the destination.
bool closedToGuests(DimId d)
{
    return d == DimId::Jade || d == DimId::Dungeon;
}

// Left squared because the result is only compared: separations of 3 and 4 give 9 and 16, which
// sort the same way without a square root.
float distanceSquared(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Builds the list that resolveSelector filters. The local player comes first and keeps clientId 0,
// so "@s" finds it for issuer 0, and a destination taken from the front of "@a" is this machine's
// player.
std::vector<SelectedTarget> playerCandidates(CommandRefs& s)
{
    std::vector<SelectedTarget> out;
    SelectedTarget local;
    local.isPlayer = true;
    local.isLocal = true;
    const Dimension* active = currentDimension(s.world);
    // With no current dimension the player is treated as standing in the Overworld.
    local.dim = active != nullptr ? active->id : DimId::Overworld;
    local.position = s.world.player.pos;
    local.name = s.settings.playerName;
    out.push_back(local);
    if (s.world.host) {
        // A guest is named as the roster shows it, so the host can type the name it read.
        const std::vector<net::PlayerProfile> profiles = s.world.host->profiles();
        for (const net::PlayerState& p : s.world.host->clientStates()) {
            SelectedTarget t;
            t.isPlayer = true;
            t.clientId = p.id;
            t.dim = static_cast<DimId>(p.dimension);
            t.position = p.pos;
            // A profile with a blank name is passed over, so guest 3 without a usable name becomes
            // "Player 3" and can be selected by that text.
            for (const net::PlayerProfile& profile : profiles)
                if (profile.id == p.id && !profile.name.empty())
                    t.name = profile.name;
            if (t.name.empty())
                t.name = "Player " + std::to_string(p.id);
            out.push_back(t);
        }
    }
    return out;
}

// Two players can share a dimension id and still be in separate worlds, so "@p" and "@e" need this
// test beside the dimension check. Without a host the local player is the sole candidate and the
// answer is true.
bool sharesWorld(CommandRefs& s, uint8_t issuer, const SelectedTarget& t)
{
    return !s.world.host || s.world.host->sameClientWorld(issuer, t.clientId);
}

// Whose replicated world a target stands in: a player's own, and for an entity
// the issuer's, since entities are only ever found in the command's dimension.
uint8_t worldOwner(const SelectedTarget& t, uint8_t issuer)
{
    return t.isPlayer ? t.clientId : issuer;
}

void applyLocalGameMode(Player& p, int mode)
{
    // A mode out of range is pulled to the nearest valid one, so -3 becomes 0. It is stored first
    // because the flight test below reads it.
    p.mode = static_cast<GameMode>(std::clamp(mode, 0, kGameModeCount - 1));
    if (p.mode != GameMode::Creative && p.mode != GameMode::Spectator)
        p.flying = false;
    p.refreshBodyShape();
    // Eye height follows both the new mode and the current sneak state, and is set before the
    // camera is synced.
    p.eyeHeight = p.modeEyeHeight(p.sneaking);
    p.syncCamera();
}

// Arrival height for a change of dimension, which keeps the player's x and z and replaces y;
// dimension 8, for example, is entered at y 32.
float travelHeight(int dim)
{
    return dim == 1 ? 72.0f : (dim == 8 ? 32.0f : 86.0f);
}

// One target of a request; whether it counts.
bool applyToTarget(CommandRefs& s, const TargetCommandRequest& r, const SelectedTarget& t, bool guest, Dimension& dim,
                   const SelectedTarget* destination)
{
    const auto kind = r.kind;
    if (!t.isPlayer) {
        // The snapshot holds just a net id, so the entity is looked up again here; one that has
        // died or gone since the selector ran is not counted.
        Entity* e = dim.entities ? dim.entities->entityByNetId(t.entityId) : nullptr;
        if (e == nullptr || !e->alive)
            return false;
        if (kind == TargetCommandKind::TeleportPosition || kind == TargetCommandKind::TeleportTarget) {
            // An entity can be moved only inside its own dimension, so a destination elsewhere is
            // refused.
            if (kind == TargetCommandKind::TeleportTarget && destination->dim != dim.id)
                return false;
            e->pos = kind == TargetCommandKind::TeleportPosition ? r.position : destination->position;
            // Clearing the velocity keeps a falling entity from carrying its speed to the new
            // place.
            e->vel = glm::vec3(0.0f);
            return true;
        }
        if (kind == TargetCommandKind::Kill && static_cast<uint8_t>(e->type) != kUnkillableEntityKind) {
            e->health = 0.0f;
            e->alive = false;
            return true;
        }
        return false;
    }
    if (t.isLocal) {
        Player& p = s.world.player;
        switch (kind) {
        case TargetCommandKind::TeleportPosition: placePlayer(s, r.position); return true;
        case TargetCommandKind::TeleportTarget:
            // placePlayer is given no dimension, so a destination in another one has to go through
            // travelTo.
            if (destination->dim == t.dim)
                placePlayer(s, destination->position);
            else
                s.travelTo(destination->dim, destination->position, false, 0, false);
            return true;
        case TargetCommandKind::GameMode: applyLocalGameMode(p, r.value); return true;
        case TargetCommandKind::Kill:
            p.health = 0.0f;
            p.lastHarm = HarmKind::Command;
            return true;
        case TargetCommandKind::Heal:
            p.health = p.maxHealth;
            p.hunger = p.maxHunger;
            return true;
        case TargetCommandKind::Clear: s.world.inventory.clearAll(); return true;
        case TargetCommandKind::Xp:
            // The sum is made in 64 bits and then clamped: 2,000,000,000 plus 2,000,000,000 ends
            // at 2,147,483,647 instead of overflowing, and taking away more than the player has
            // ends at 0.
            p.xp = static_cast<int32_t>(std::clamp<int64_t>(int64_t{p.xp} + r.value, 0, INT32_MAX));
            return true;
        case TargetCommandKind::Effect:
            p.addEffect(static_cast<EffectType>(r.value), r.seconds, r.aux);
            return true;
        case TargetCommandKind::Give: s.world.inventory.addCollected(static_cast<ItemId>(r.value), r.aux); return true;
        case TargetCommandKind::Dimension:
            return s.travelTo(static_cast<DimId>(r.value),
                                     glm::vec3(p.pos.x, travelHeight(r.value), p.pos.z), false, 0, false);
        }
        return false;
    }
    net::Host* host = s.world.host.get();
    if (host == nullptr)
        return false;
    switch (kind) {
    case TargetCommandKind::TeleportPosition:
        // A guest's own command keeps it in the dimension it stands in, while a command from the
        // host's player brings the guest into the command's dimension.
        return teleportGuest(s.world, t.clientId, static_cast<uint8_t>(guest ? t.dim : dim.id), r.position);
    case TargetCommandKind::TeleportTarget:
        return teleportGuest(s.world, t.clientId, static_cast<uint8_t>(destination->dim), destination->position);
    case TargetCommandKind::Dimension:
        // A guest asks for world travel and the host's answer decides whether it counts; the
        // host's player moves the guest outright, to its old x and z at the arrival height.
        if (guest)
            return host->requestClientWorldTravel(t.clientId, static_cast<uint8_t>(r.value), false);
        return teleportGuest(s.world, t.clientId, static_cast<uint8_t>(r.value),
                             glm::vec3(t.position.x, travelHeight(r.value), t.position.z));
    default: break;
    }
    net::AdminAction a;
    // The number sent is the command kind less two, so the order of TargetCommandKind is part of
    // the message and reordering it changes what the receiver is told to do. The teleport and
    // dimension kinds have returned before this point.
    a.kind = static_cast<uint8_t>(static_cast<int>(kind) - 2);
    a.value = r.value;
    a.aux = r.aux;
    a.param = static_cast<int32_t>(r.seconds);
    // The guest counts as affected once the action is sent; nothing here waits for its outcome.
    host->sendAdminAction(t.clientId, a);
    return true;
}

} // namespace

// Matching ignores letter case. "@a" and plain names reach across dimensions, while "@p" and "@e"
// stay within dim and the issuer's world. A name held by two players yields both, and a selector
// that matches nothing yields an empty list.
std::vector<SelectedTarget> resolveSelector(CommandRefs& s, const std::string& selector, bool allowEntities,
                                            uint8_t issuer, Dimension& dim, const glm::vec3& origin)
{
    const std::string sel = Commands::lowered(selector);
    const std::vector<SelectedTarget> players = playerCandidates(s);
    std::vector<SelectedTarget> out;
    if (sel == "@s") {
        for (const SelectedTarget& t : players)
            if (t.clientId == issuer)
                out.push_back(t);
    } else if (sel == "@p") {
        const SelectedTarget* best = nullptr;
        float bestD = 0.0f;
        for (const SelectedTarget& t : players) {
            if (t.dim != dim.id || !sharesWorld(s, issuer, t))
                continue;
            const float d = distanceSquared(t.position, origin);
            // The strict comparison leaves a tie with the earlier candidate, so the local player
            // wins over a guest at equal distance.
            if (best == nullptr || d < bestD) {
                best = &t;
                bestD = d;
            }
        }
        if (best != nullptr)
            out.push_back(*best);
    } else if (sel == "@a") {
        out = players;
    } else if (sel == "@e") {
        for (const SelectedTarget& t : players)
            if (t.dim == dim.id && sharesWorld(s, issuer, t))
                out.push_back(t);
        if (allowEntities && dim.entities) {
            for (const Entity& e : dim.entities->entities()) {
                if (!e.alive)
                    continue;
                SelectedTarget t;
                t.entityId = e.netId;
                t.dim = dim.id;
                t.position = e.pos;
                t.name = "entity " + std::to_string(e.netId);
                out.push_back(t);
            }
        }
    } else {
        for (const SelectedTarget& t : players)
            if (Commands::lowered(t.name) == sel)
                out.push_back(t);
    }
    return out;
}

TargetCommandResult executeTargetCommand(CommandRefs& s, const TargetCommandRequest& request, uint8_t issuer,
                                         Dimension& dim, DimId dimId, const glm::vec3& origin)
{
    const bool guest = issuer != 0;
    if (guest && closedToGuests(dimId))
        return {true, 0, "This dimension keeps its existing command restrictions."};
    // Entities join the selection only for the kinds applyToTarget can carry out on them.
    const bool entities = request.kind == TargetCommandKind::TeleportPosition ||
                          request.kind == TargetCommandKind::TeleportTarget || request.kind == TargetCommandKind::Kill;
    std::vector<SelectedTarget> targets = resolveSelector(s, request.targets, entities, issuer, dim, origin);
    // A guest may change no player but itself, so "@a" from guest 2 shrinks to guest 2. Entities
    // pass this filter.
    if (guest)
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                                     [issuer](const SelectedTarget& t) { return t.isPlayer && t.clientId != issuer; }),
                      targets.end());
    if (targets.empty())
        return {true, 0, "No matching targets: " + request.targets};
    SelectedTarget destination;
    if (request.kind == TargetCommandKind::TeleportTarget) {
        const std::vector<SelectedTarget> d = resolveSelector(s, request.destinationTarget, true, issuer, dim, origin);
        if (d.empty())
            return {true, 0, "No destination matched: " + request.destinationTarget};
        // Only the first match is used. It is a copy taken before anyone moves, so the targets all
        // go to the same spot even if the destination is itself among them. The guest filter is
        // not applied to it, which lets a guest travel to another player.
        destination = d.front();
    }
    int count = 0;
    for (const SelectedTarget& t : targets) {
        if (guest && closedToGuests(t.dim))
            continue;
        // Besides the closed dimensions, a guest's teleport into the pocket needs the target and
        // the destination to be in the same client world, since the dimension id alone does not
        // tell two such worlds apart.
        if (guest && request.kind == TargetCommandKind::TeleportTarget &&
            (closedToGuests(destination.dim) ||
             (destination.dim == DimId::JorvPocket && s.world.host &&
              !s.world.host->sameClientWorld(worldOwner(t, issuer), worldOwner(destination, issuer)))))
            continue;
        if (applyToTarget(s, request, t, guest, dim, &destination))
            ++count;
    }
    return {true, count, "Affected " + std::to_string(count) + (count == 1 ? " target" : " targets")};
}

} // namespace tevak2
