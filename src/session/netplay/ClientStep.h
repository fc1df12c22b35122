#pragma once

// A joined game's side of the session, once per pass after the host step: the
// session exchanges packets, then the host's results and state are applied to
// the local game in a fixed order. The host's word is checked before use: ids
// and counts are bounded, and what names nothing here is ignored.

#include "net/Client.h"
#include "net/InterpBuffer.h"
#include "world/ChunkPos.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

class Dimension;
class Inventory;
struct ClientChunkBook;
struct ClientStepState;
struct Entity;
struct LevelData;
struct NetplayRefs;
struct Player;
enum class DimId : uint8_t;

// Everything the host sent since the last pass, drained from the session in
// the order the step applies it.
struct ClientInbox {
    std::vector<net::GameplayResult> results;
    std::vector<ItemStack> grants;
    std::vector<net::AdminAction> admin;
    std::vector<std::string> chat;
    std::vector<net::PlayerSkinData> skins;
    std::vector<net::EditRecord> edits;
    std::vector<net::ChunkBlob> chunks;
    std::vector<ChunkPos> pristine;
    std::vector<net::HurtEvent> hurts;
    std::vector<net::LootGrant> loot;
    std::vector<net::CageCaptureGrant> captures;
    std::vector<bool> releases;
    std::vector<uint8_t> feeds;
};
ClientInbox drainClientInbox(net::Client& c);
// Results, grants, session commands, chat, skins; edits and chunks; hurts,
// loot, cages and feeds: what does not need the live session object.
void applyClientInbox(NetplayRefs& s, ClientInbox& inbox);

// The chat line of a gameplay result; empty where the result shows nothing.
std::string gameplayResultLine(uint8_t kind, bool ok);

// A session command's change to the local player; the line the chat shows
// ("" where a kind shows none, or for an effect refused by its amplifier).
// A take comes off the pointer (an open screen's held stack) first.
std::string applyAdminAction(Player& player, Inventory& inventory, const net::AdminAction& action,
                             ItemStack* pointer = nullptr);

// The host's robbery or return of the story town for the local player: the
// bag goes into the level's keeping (and the player stops) or comes back out
// of it. The chat line; "" for another kind, an empty keeping, or a return
// while the story is not visible to the player.
std::string applyStoryAction(Player& player, Inventory& inventory, LevelData& level, bool visible,
                             const net::AdminAction& action);

// What a feed result does here.
struct FeedEffect {
    uint16_t take = 0xFFFF; // one of this item leaves the inventory (not in Creative)
    uint16_t give = 0xFFFF;
    int sound = -1;
    float volume = 0.0f;
    std::string line;
};
FeedEffect feedResultEffect(uint8_t code);

// A chunk the host sent, in its stored form, put into a dimension in place of
// what was there; false for bytes no chunk could be.
bool installReceivedChunk(Dimension& d, ChunkPos pos, const std::vector<uint8_t>& bytes);
// The same for a chunk this client asked for, which then counts as received.
bool acceptReceivedChunk(Dimension& d, ClientChunkBook& book, ChunkPos pos, const std::vector<uint8_t>& bytes);

// The chat line of a vehicle result; empty where an accepted one shows nothing.
std::string vehicleResultLine(const net::VehicleResult& r);

// The host's mobs of this dimension as local stand-in entities (types that
// cannot be here and positions that are not numbers are skipped); a mob the
// host marks as ridden by this player becomes the mount when none is set.
// smoothed: where a mob is drawn between its snapshots (position and yaw),
// false for a mob without samples, which stands where its snapshot says.
using MobSmoothing = std::function<bool(uint32_t id, glm::vec3& pos, float& yaw)>;
void rebuildHostMobs(std::vector<Entity>& out, const std::vector<net::MobState>& mobs, DimId here, uint8_t localId,
                     ClientStepState& cs, const MobSmoothing& smoothed = {});

// The proxies of a pass: the host's balls, then every other player of this
// dimension as a player-sized body where the interpolation buffer has it.
struct ProxyEntity;
void buildProxies(std::vector<ProxyEntity>& out, const std::vector<Entity>& hostEntities,
                  const std::vector<net::RemotePlayer>& players, uint8_t here, const net::InterpBuffer& interp,
                  double now);

// Asks the host to release a caged animal at the position and keeps it as the
// pending release when the ask went out; false, asking nothing, while an
// earlier one is unanswered.
bool askCageRelease(net::Client& client, std::optional<CagedAnimalData>& pending, const glm::vec3& pos,
                    const CagedAnimalData& animal);

// The caged animal the host released goes back to being an empty cage; false
// when no cage in the inventory holds that animal.
bool emptyCageForReleasedAnimal(Inventory& inventory, const CagedAnimalData& animal);

} // namespace tevak2
