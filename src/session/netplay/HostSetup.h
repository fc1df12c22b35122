#pragma once

// The session's host set up for this player: its players' joins and leaves and
// chat lines go to the session's chat, the profile and skin come from the
// settings, and no remote skins of an earlier session are kept.

namespace tevak2 {

struct NetplayRefs;

namespace net {
class Host;
}

void configureHost(NetplayRefs& s, net::Host* host);

} // namespace tevak2
