#pragma once

// A joined game keeps on this machine what its player carries in the host's
// world it plays (server/GuestCarried.h): given back when a join of the same
// host's same world completes, written when the player leaves, and while it
// plays once the stacks changed, so that a game that ends abruptly loses
// little. Capture runs keep nothing. Main thread only.

namespace tevak2 {

struct ClientStepState;
struct WorldSession;

namespace net {
class Client;
}

// Names the record of the joined world and gives back what it holds; a first
// join of that world keeps the new world's start.
void restoreJoinedCarry(WorldSession& w, ClientStepState& cs, const net::Client& c);

// Writes the record: at once when leaving, else when the stacks changed since
// the last write (looked at once a second). Nothing without a record.
void keepJoinedCarry(WorldSession& w, ClientStepState& cs, bool leaving);

// Leaving the joined world: what the story town keeps is given back, since
// leaving ends the robbery; then kept as it is when the host was still heard,
// else left as last written while it was (as for a lost session).
void leaveJoinedCarry(WorldSession& w, ClientStepState& cs, bool hostHeard);

// What the host's story town keeps of the player goes back into its bag; the
// host counts it back when the guest goes, as it does at the return.
void giveBackStoryKeeping(WorldSession& w);

// The session was lost: nothing more is written, and the record stays as it
// was last written while the host was heard.
void forgetJoinedCarryFolder(ClientStepState& cs);

// The last Sol life is spent: what the player carried in this world goes with
// it, and nothing is kept again until the next join.
void forfeitJoinedCarry(ClientStepState& cs);

} // namespace tevak2
