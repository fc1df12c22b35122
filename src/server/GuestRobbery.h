#pragma once

// The story town's robbery and return of the host's guests. Each machine keeps
// its own player's bag in its own level's keeping, but only the host decides
// who is robbed and when it is given back: by where it holds each guest, never
// by what the guest says. Main thread only.

#include "world/gen/Dodivuv.h"

#include <cstdint>
#include <vector>

namespace tevak2 {

namespace net {
class Host;
struct PlayerState;
} // namespace net
struct WorldSession;

// The story stage the host saw at its last pass, in the session it saw it in:
// the robbery is the stage's move into a robbed one, not the robbed stage
// itself, so that a guest who joins after it keeps its bag.
struct StoryWatch {
    const net::Host* host = nullptr; // another session looks afresh
    bool seen = false;
    DodivuvStage stage = DodivuvStage::Welcome;
};

// The guests the town robs now: none unless the stage has just passed from
// one that does not rob to one that does (nor at the first look); then those
// the host holds in the overworld where the robbery takes a bag. The watch
// keeps the stage.
std::vector<uint8_t> guestsRobbedNow(StoryWatch& watch, const DodivuvState& story,
                                     const std::vector<net::PlayerState>& guests);

// Once per host pass: each guest the town robs is placed at the lamp road and
// told to put its bag into keeping, and the host's count of what it holds goes
// aside; once the story is recovered, every guest robbed is given it back.
// The guests as the host holds them this pass.
void robAndReturnGuests(WorldSession& w, net::Host& h, const std::vector<net::PlayerState>& guests);

} // namespace tevak2
