#pragma once

// The online page's actions: host through the relay or on the direct port, and
// join by invite. Declared with no effect until the online menus land: nothing
// starts and the status line is left as it is.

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
inline bool hostOnline(bool viaRelay, const OnlineActionTexts&, std::string& status)
{
    return false;
}
inline bool joinByInvite(const OnlineActionTexts&, std::string& status)
{
    return false;
}

} // namespace tevak2
