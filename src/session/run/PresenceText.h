#pragma once

// What the desktop chat client's rich presence shows of the game: a details line
// and a state line made from the screen state, the place and the company.

#include <cstdint>
#include <optional>
#include <string>

namespace tevak2 {

struct Player;
enum class DimId : uint8_t;
namespace net {
class Client;
class Host;
} // namespace net

struct PresenceText {
    std::string details;
    std::string state;
};

// The place named after "Exploring " or "Paused in ".
const char* presencePlace(DimId dim);
// The game mode's name; a mode above 9 reads as spectating.
const char* presenceModeName(int32_t mode);

// Nothing for a state that leaves the last presence as it is. remotePlayers is
// the host's count of connected remote players.
std::optional<PresenceText> presenceText(int32_t gameState, DimId dim, int32_t gameMode, bool client, bool hosting,
                                         int32_t remotePlayers);

// Hands the texts to the presence service when there are any.
void updateDiscordStatus(int32_t gameState, DimId dim, const Player& player, const net::Host* host,
                         const net::Client* client);

} // namespace tevak2
