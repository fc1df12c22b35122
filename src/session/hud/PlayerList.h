#pragma once

// The player list held open with Tab: the session's players, the local player
// first, then the host's guests or the client's roster, then the mushroom
// trip's phantoms, each as a name line and a profile line. Main thread only.

#include "net/SessionRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

struct HudRefs;

namespace net {
class Client;
class Host;
}

struct PlayerListRow {
    std::string nameLine;
    std::string profileLine;
};

// The session roster's profile of a player (the host's profiles when hosting,
// the client's roster when joined; either may be null); a default one with the
// fallback name when there is none, and the fallback kept over an empty name.
net::PlayerProfile playerListProfile(const net::Host* host, const net::Client* client, uint8_t id,
                                      const std::string& fallback);
// "%s   LV %u   %s   %d/%d HP".
std::string playerNameLine(const std::string& name, unsigned level, const std::string& dimension, int health,
                           int maxHealth);
// "SKIN " + cell + "   PRONOUNS " + ... + "   POLITICS " + ..., "UNSET" for an empty one.
std::string playerProfileLine(const std::string& skinCell, const std::string& pronouns, const std::string& politics);

std::vector<PlayerListRow> playerListRows(HudRefs& s);
// "SPAWN BIOME  " + the biome at the world spawn + "     DEFAULT GAMEMODE  " + the mode:
// the host's session bytes when hosting or joined, the world's own alone.
std::string playerListWorldLine(HudRefs& s);
// Tab held while chat and the quick hotbar search are closed.
bool playerListHeld(const HudRefs& s);
void drawPlayerList(HudRefs& s);

} // namespace tevak2
