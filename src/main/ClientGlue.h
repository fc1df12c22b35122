#pragma once

// The client's side of a session as far as chunks go: the bookkeeping of what the
// host has sent, and the choice, ten times a second, of the chunks around the
// player (and the story camera) still to ask for. Main thread only.

#include "net/PlayerSkinData.h"
#include "player/PlayerSkin.h"
#include "world/ChunkPos.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {

class Inventory;

// Reset when a session or world starts and when the client changes dimension.
struct ClientChunkBook {
    std::unordered_set<ChunkPos> received;
    std::unordered_set<ChunkPos> pristine;   // unchanged since generation: made locally
    std::unordered_set<ChunkPos> revalidate; // held from previews, to be fetched in full
    std::unordered_set<ChunkPos> chiselRefetch;
    std::unordered_map<ChunkPos, double> requestTimes;
    // Host edits for chunks not here yet, by sequence; the edit record is opaque here.
    std::unordered_map<ChunkPos, std::map<uint32_t, std::vector<uint8_t>>> pendingEdits;
    double nextRequest = 0.0;
    double nextPrune = 0.0;
};

inline constexpr int kMaxChunkRequests = 12;

// The chunks to ask for now, nearest ring first, at most 12; their request times
// are set. Empty until the next request time. centres: the player and a second
// point (the story camera, or the player again). loaded: whether a chunk is
// loaded in the active dimension (for pruning).
std::vector<ChunkPos> requestMissingChunks(ClientChunkBook& book, double now, const std::vector<glm::vec3>& centres,
                                           int renderDistance, int fullRenderCap,
                                           const std::function<bool(ChunkPos)>& loaded);

// The animal the host confirmed released from a cage.
struct ReleasedAnimal {
    uint8_t type = 255;
    uint32_t familyId = 0, parentFamilyA = 0, parentFamilyB = 0;
};
// The first cage holding that animal (hotbar, storage, armour, then the offhand)
// becomes one empty cage. False when none holds it.
bool emptyReleasedCage(Inventory& inventory, const ReleasedAnimal& animal);

// The local skin as the other side receives it (player id 0).
net::PlayerSkinData localSkinData(const PlayerSkin& skin);
// Another player's skin, when its model byte is known, its pixels decode and its
// hash matches them; nothing otherwise (the player's previous skin stays).
std::optional<PlayerSkin> verifiedRemoteSkin(const net::PlayerSkinData& data);

// A chunk's data arrived / a pristine notice arrived.
void noteChunkReceived(ClientChunkBook& book, ChunkPos chunk);
void noteChunkPristine(ClientChunkBook& book, ChunkPos chunk);

} // namespace tevak2
