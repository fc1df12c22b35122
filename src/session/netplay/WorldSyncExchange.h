#pragma once

// The world sync of a joined game: the host builds, for each client that waits
// for one, the block of bytes that describes the client's dimension beyond its
// chunks (pocket seed and genome, containers, graves); the client applies it to
// its current dimension, rebuilding its pocket world when the host's is another.
// Main thread only.

#include "server/WorldSyncBlob.h"

#include <cstdint>
#include <vector>

namespace tevak2 {

class Dimension;
struct ClientStepState;
struct JorvGenome;
struct NetplayRefs;

// Client step: applies a blob to the current dimension.
void applyWorldSyncBlob(NetplayRefs& s, const std::vector<uint8_t>& blob);

// The genome the host sent for a pocket seed this session; null when none came.
const JorvGenome* syncedPocketGenome(const ClientStepState& client, uint32_t seed);

} // namespace tevak2
