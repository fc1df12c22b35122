// The no-op bodies of the test-chamber announcer until it lands.

#include "session/story/ChamberAnnouncer.h"

namespace tevak2 {

bool playAnnouncerLine(Session& s, int line, bool once)
{
    return false;
}

void announcerLine(Session&, const std::string&, bool interrupt)
{
    (void)interrupt;
}

std::string announcerDeathLine(Session&)
{
    return {};
}

} // namespace tevak2
