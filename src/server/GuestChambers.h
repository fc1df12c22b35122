#pragma once

// A joined guest's moves in the test chambers, placed by the host: the
// guest's game runs its chamber's lift and its containment and asks; the host
// holds the ask to what it sees of the guest and, when it passes, places the
// guest (next chamber's start, or its last safe spot) as it places a guest it
// moves by command, so its move judge never sets the guest back. Main thread
// only.

namespace tevak2 {

namespace net {
class Host;
struct GameplayRequest;
struct GameplayResult;
} // namespace net
class Dimension;
struct GameplaySender;

// How far from the lift of the chamber it leaves the host may see the guest.
inline constexpr float kGuestLiftReach = 3.0f;
// How far from the guest the safe spot it asks back to may lie.
inline constexpr float kGuestReturnReach = 10.0f;

// A lift done in chamber c (the subject, below the last): the guest must stand
// in c by its lift in the wing. A return: the spot (the position) must be
// clear inside a chamber of the host's wing, near the guest. ok: placed.
net::GameplayResult answerChamberMove(net::Host& h, const net::GameplayRequest& r, const GameplaySender& sender,
                                      const Dimension* d, const char** why);

} // namespace tevak2
