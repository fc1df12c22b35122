#pragma once

// The online page's actions: host through the relay or on the direct port, and
// join by invite. Declared with no effect until the online menus land: nothing
// starts and the status line is left as it is.

#include <cstdint>
#include <string>

namespace tevak2 {

// The page's texts that the actions read.
struct OnlineActionTexts {
    std::string invite;
    std::string password;
    std::string serverName;
    std::string relay; // host:port
    std::string bindAddress;
};

// True when a session started; status: the line to show.
bool hostOnline(bool viaRelay, const OnlineActionTexts& texts, std::string& status);
bool joinByInvite(const OnlineActionTexts& texts, std::string& status);

// An invite given at start-up that names a relay other than the configured one
// waits on the online page for the player to confirm it: the invite is kept,
// the status line warns and screen becomes the online page (4). True when it
// waits; false when the invite does not parse or names the configured relay.
bool confirmForeignRelay(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                         std::string& pendingInvite, std::string& status, int32_t& screen);

} // namespace tevak2
