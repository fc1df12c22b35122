// No-op bodies of the online page's actions until the online menus land.

#include "ui/OnlineActions.h"

namespace tevak2 {

bool hostOnline(bool viaRelay, const OnlineActionTexts&, std::string& status)
{
    return false;
}

bool joinByInvite(const OnlineActionTexts&, std::string& status)
{
    return false;
}

bool confirmForeignRelay(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                         std::string& pendingInvite, std::string& status, int32_t& screen)
{
    return false;
}

} // namespace tevak2
