#pragma once

// The client's side of a session as far as chunks go: the bookkeeping of what the
// host has sent, and the choice, ten times a second, of the chunks around the
// player (and the story camera) still to ask for. Main thread only.

#include "block/BlockId.h"
#include "session/state/HostStepState.h"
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

class AudioManager;
struct CagedAnimalData;
class Inventory;
class ParticleSystem;
class PlayerSkinRenderer;
struct EffectClocks;
struct NetplayRefs;
struct Player;

namespace net {
class Client;
}

inline constexpr int kMaxChunkRequests = 12;

// The chunks to ask for now, nearest ring first, at most 12; their request times
// are set. Empty until the next request time. centres: the player and a second
// point (the story camera, or the player again). loaded: whether a chunk is
// loaded in the active dimension (for pruning).
std::vector<ChunkPos> requestMissingChunks(ClientChunkBook& book, double now, const std::vector<glm::vec3>& centres,
                                           int renderDistance, int fullRenderCap,
                                           const std::function<bool(ChunkPos)>& loaded);

// The client's end of the requests: whether it is connected, and one request
// carrying a list of chunks.
struct ChunkRequestLink {
    std::function<bool()> connected;
    std::function<void(const std::vector<ChunkPos>&)> requestChunks;
};
// One frame's requests: nothing (not even the timer) while not connected; the
// chunks taken go out as one list, nearest ring first, and no empty list is sent.
void requestMissingChunks(ClientChunkBook& book, double now, const std::vector<glm::vec3>& centres,
                          int renderDistance, int fullRenderCap, const std::function<bool(ChunkPos)>& loaded,
                          const ChunkRequestLink& link);
// The session's: around the player and the second centre, in the active
// dimension, with the settings' radius. Nothing without a client.
void requestMissingChunks(NetplayRefs& s, double now);
// The second centre of the requests: the story camera's target while a story
// scene plays in the overworld, otherwise the player again.
glm::vec3 secondRequestCentre(const NetplayRefs& s);

// The client changed dimension: the chunks already held for the destination
// (those its portal previews brought, for a silent travel; else none) count as
// received and are fetched again in full; everything else is forgotten and the
// next request is due at once.
void resetClientChunkBook(ClientChunkBook& book, const std::unordered_set<ChunkPos>* held);

// The record kept of a caged animal whose release the host confirmed.
ReleasedAnimal releasedAnimalOf(const CagedAnimalData& animal);
// The first cage holding that animal (hotbar, storage, armour, then the offhand)
// becomes one empty cage. False when none holds it.
bool emptyReleasedCage(Inventory& inventory, const ReleasedAnimal& animal);

// Another player's skin, when its model byte is known, its pixels decode and its
// hash matches them; nothing otherwise (the player's previous skin stays).
std::optional<PlayerSkin> verifiedRemoteSkin(const net::PlayerSkinData& data);
// Stores and shows another player's skin when it verifies.
void applyRemoteSkin(PlayerSkinRenderer& skins, const net::PlayerSkinData& data);

// A chunk's data arrived / a pristine notice arrived.
void noteChunkReceived(ClientChunkBook& book, ChunkPos chunk);
void noteChunkPristine(ClientChunkBook& book, ChunkPos chunk);
// A chunk's data arrived with its own edit sequence: the held host edits newer
// than it are applied in sequence order and the chunk's bucket is dropped.
void applyPendingChunkEdits(ClientChunkBook& book, ChunkPos chunk, uint32_t dataSequence,
                            const std::function<void(const PendingChunkEdit&)>& apply);

// Gives a new client the local player's profile and skin (no remote skin of an
// earlier session survives). Nothing for no client.
void configureClient(NetplayRefs& s, net::Client* client);

// A kill credited to the Foxfire power of the held sword: the power starts when
// it may, lasts 15 s from each kill, and from the fourth kill on bites back
// (2 damage outside creative and spectator, the hurt tint, a sound, blue sparks).
struct FoxfireKill {
    Player& player;
    const Inventory& inventory;
    bool foxfireEnabled = true; // the player may start the power
    EffectClocks* effects = nullptr; // the hurt tint
    AudioManager* audio = nullptr;
    ParticleSystem* particles = nullptr;
};
void refreshFoxfire(FoxfireKill& k);

} // namespace tevak2
