#pragma once

// The host's side of a multiplayer session, once per pass after the input
// phase: the session exchanges packets, then the host empties the queues of
// what its guests asked for, checks every request against the sender's
// replicated state and the host's own world, applies what passes and answers.
// Nothing a guest sends is trusted. The client step follows for a joined game.

#include "server/HostAnswers.h"
#include "server/HostStep.h"

namespace tevak2 {

struct NetplayRefs;

// What the world's host step takes of the session.
HostStepFacts hostStepFacts(NetplayRefs& s);
// Stage 5 of a pass: the world's host step with the client's own parts around
// it (the roster's local player, remote skins and interpolation, the invite,
// relay warnings); nothing without a host.
void hostStep(NetplayRefs& s);
// Stage 6 of a pass; nothing without a client.
void clientStep(NetplayRefs& s);

} // namespace tevak2
