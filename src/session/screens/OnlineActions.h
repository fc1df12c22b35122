#pragma once

// The online page's actions: host a fresh world through the relay or directly,
// join by invite, ask which friends are online, and store the relay and bind
// addresses. Every outcome goes to the page's status line, the chat or the
// screen state, never to a dialog.

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

namespace net {
class RelayDirectory;
struct ServerListing;
}
struct ScreenRefs;

// The page's texts that the actions read.
struct OnlineActionTexts {
    std::string invite;
    std::string password;
    std::string serverName;
    std::string relay; // host:port
    std::string bindAddress;
};

struct RelayAddress {
    std::string host;
    uint16_t port = 25667;
};

// Split at the last colon; no colon, or a port outside 1..65535, gives 25667.
RelayAddress splitRelayAddress(const std::string& text);
// The same on a text of its own, for a caller whose text may change meanwhile.
RelayAddress splitRelayAddressCopy(std::string text);

// A fresh world under seed for the players who will join it: a new "hosted"
// folder, the player's difficulty, no records of an earlier world.
void makeHostedWorld(ScreenRefs& s, uint32_t seed);
// Stores the relay (empty for the default relay) and the bind address, then saves.
void commitNetworkSettings(ScreenRefs& s, const OnlineActionTexts& texts);
// A fresh world hosted for others; once the host started, play begins. A host
// that did not start is dropped and the status line says why.
void hostOnline(ScreenRefs& s, bool viaRelay, const OnlineActionTexts& texts);
// Sends the connection request and shows the join screen; a refused invite is
// told on the status line.
void joinByInvite(ScreenRefs& s, const OnlineActionTexts& texts);
// A fresh directory asks the relay which friends are online.
void checkFriendsOnline(ScreenRefs& s, const OnlineActionTexts& texts);
// The listing whose host account has this friend code: the page's own list
// first, then the friends query's answers (null when no query ran); null when none.
const net::ServerListing* findFriendListing(const std::vector<net::ServerListing>& kept,
                                            const std::vector<net::ServerListing>* answers,
                                            const std::string& friendCode);

// An invite given at start-up that names a relay other than the configured one
// waits on the online page for the player to confirm it: the invite is kept,
// the status line warns and screen becomes the online page (4). True when it
// waits; false when the invite does not parse, names no relay or the configured one.
bool confirmForeignRelay(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                         std::string& pendingInvite, std::string& status, int32_t& screen);

} // namespace tevak2
