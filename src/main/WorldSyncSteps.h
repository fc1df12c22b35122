#pragma once

// The world sync of a joined game: the host builds, for each client that waits
// for one, the block of bytes that describes the client's dimension beyond its
// chunks (pocket seed and genome, containers, graves); the client applies it to
// its current dimension, rebuilding its pocket world when the host's is another.
// Main thread only.

#include <cstdint>
#include <vector>

namespace tevak2 {

class Dimension;
struct Session;

// The payload for one dimension: its seed, the pocket's genome inputs, no chunk
// records, every container and every grave.
std::vector<uint8_t> worldSyncPayload(const Dimension& d);

// The host's dimension for a client: its pocket, its dungeon run, else the
// shared dimension of its id (made when missing). Null only for an id past the table.
Dimension* worldSyncDimension(Session& s, uint8_t client);

// Host step: one payload for every client that waits for a sync.
void serveWorldSyncs(Session& s);

// Client step: applies a payload to the current dimension.
void applyWorldSync(Session& s, const std::vector<uint8_t>& payload);

// Client step: applies a finished transfer, if one arrived.
void receiveWorldSync(Session& s);

} // namespace tevak2
