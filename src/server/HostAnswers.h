#pragma once

// What the host answers to its guests' command lines and blows, checked against
// the sender's replicated state and never trusted, and the invite it hands out.
// Main thread only.

#include "server/HostReplication.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

namespace net {
struct InAttack;
struct InCommand;
class Host;
} // namespace net

struct WorldSession;

// What the host's request handling answers through; main binds it to the session.
struct HostSide {
    std::function<uint8_t(uint8_t client)> clientDimension;
    std::function<uint32_t(uint8_t client)> clientWorldEpoch;
    std::function<void(const std::string&)> broadcast;
    // A line for one guest alone.
    std::function<void(uint8_t client, const std::string&)> tell;
    std::function<bool(uint8_t a, uint8_t b)> sameClientWorld;
    std::function<void(uint8_t client, float damage, const glm::vec3& from, uint8_t kind)> sendHurt;
    // The sender's replicated position and held item in that dimension; false without one.
    std::function<bool(uint8_t client, uint8_t dim, glm::vec3& pos, uint16_t& held)> senderState;
    // Runs a guest's line for the sender; the reply lines.
    std::function<std::vector<std::string>(const net::InCommand&)> runCommand;
    std::function<bool(const std::string& verb)> guestSafe;
    // Kind 0: the mob with that network id takes the blow; false when there is none.
    std::function<bool(uint8_t dim, uint32_t netId, float damage, const glm::vec3& knockback, bool sweep,
                       uint8_t client)>
        damageMob;
    // Kind 2: removes a live arrow-like projectile with that network id.
    std::function<void(uint8_t dim, uint32_t netId)> removeProjectile;
    // The host player was hit in the local player's dimension.
    std::function<void(uint8_t dim, const glm::vec3& from, float damage)> hurtHostPlayer;
    // The game mode the host gave a guest; unset, Survival.
    std::function<uint8_t(uint8_t client)> grantedMode;
    // How many of an item the host counts in a guest's pack; unset, the held
    // item behind a blow is not judged by it.
    std::function<uint32_t(uint8_t client, uint16_t item)> packCount;
    // A pellet of a guest's shotgun shot: whether its shot's shell came out of
    // the guest's pack (spending it with the shot's first part).
    std::function<bool(uint8_t client)> shotgunShell;
    // Notes a refusal the host judged of a guest's request (what, why).
    std::function<void(uint8_t client, const char* what, const char* why)> refused;
    // "/dodivuv": the sender's choice at a story revision.
    std::function<void(uint8_t client, uint32_t revision, int32_t choice)> advanceStory;
    bool publicSession = false;
    bool* pvp = nullptr;
};

// Guest command lines in arrival order (skipping stale ones and Jade and
// dungeon lines; refusing unsafe verbs on a public session).
// The story revision and choice after "/dodivuv"; false unless both parse.
bool parseStoryChoice(const std::string& line, uint32_t& revision, int32_t& choice);

void handleGuestCommands(const std::vector<net::InCommand>& commands, HostSide& host);

// Guests run only guest-safe verbs on a dedicated host, a cloud host opened
// public, or a hosted session listed publicly.
bool publicSession(bool dedicated, bool cloudPublic, bool openedPublic);

// A guest's line that the host refuses to run: a verb that is not guest-safe on
// a public session. Its line and its refusal stay with the sender.
bool guestCommandRefused(bool publicSession, const std::function<bool(const std::string&)>& guestSafe,
                         const std::string& line);

// Installs on the host the refusal rule of this world's session, which the
// host asks of every command line a guest sends.
void installGuestCommandRule(WorldSession& w, net::Host& h);

// Installs on the host the rule of what a guest may hold in its hand, and of
// which placements wait for its pack.
void installGuestHandCheck(net::Host& h);

// The most one blow of the held item deals in a guest's own game (mode the
// granted one, dim where it strikes): the item's own damage (a bare hand's for
// an empty hand, a gun's pellet at the muzzle) at the highest attack level in
// the strongest armour, critical or, for a sword, at its longest rush; the two
// heavy weapons keep 250, and a moveset's blows, not the hand's, 40.
float heldBlowCap(uint16_t heldItem, uint8_t mode, uint8_t dim);
// The share of that cap a blow of the hand deals the given seconds after the
// last, as the guest's own game charges it (with the way's unevenness to
// spare); whole for a sword, whose rush strikes uncharged, a gun and a moveset.
float blowChargeShare(uint16_t heldItem, uint8_t mode, double sinceLastBlow);
// The damage a guest's blow deals: the claim cut to that cap at that share;
// never negative, never a number that is not finite.
float allowedAttackDamage(float requested, uint16_t heldItem, uint8_t mode = 0, uint8_t dim = 0,
                          double sinceLastBlow = 1.0e9);

void handleAttacks(const std::vector<net::InAttack>& attacks, HostSide& host);

// The chat line and log line of a new invite: the chat keeps the whole link
// (sharing it is the point); the log never shows the password.
// The invite link of a relayed session: it names the relay the host registered
// at, which need not be the relay of this install's settings.
std::string hostInviteLink(net::Host& h);

std::string inviteChatLine(const std::string& link, const std::string& inviteText, bool dedicated);

// The host's bindings of the request handling to the world: chat goes to every
// client and the world's events, blows to the guests' own worlds. runCommand is
// left to the caller, which owns the command context.
HostSide hostSide(WorldSession& w, net::Host& h, const GuestWorlds& worlds, bool* pvp);

} // namespace tevak2
