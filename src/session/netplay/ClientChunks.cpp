/*
 * Keeps a client's book of chunks received, asked for and awaiting edits, and uses it to choose
 * what to request next. requestMissingChunks scans squares of chunks around the player and a
 * second centre, stamps the nearest due ones with the time and hands them to the link; the note
 * functions then record the answers so that those chunks stop being due. resetClientChunkBook
 * starts the book afresh. The remaining functions empty a released animal's cage, check remote
 * skins, set up a new client and apply foxfire after a kill.
 */
#include "session/netplay/ClientChunks.h"

#include "audio/AudioManager.h"
#include "net/Account.h"
#include "server/DimensionTable.h"
#include "server/LocalPlayerState.h"
#include "server/WorldSession.h"
#include "session/netplay/NetplayRefs.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/world/Streaming.h"
#include "server/SurvivalStep.h"
#include "net/Client.h"
#include "entity/Player.h"
#include "player/Survival.h"
#include "render/ParticleSystem.h"
#include "render/PlayerSkinRenderer.h"
#include "inventory/Inventory.h"
#include "settings/Settings.h"
#include "dimension/Dimension.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tevak2 {

namespace {

// These share the unit of the now argument: 0.1 between scans, 5 between prunes, and 1.5 before a
// chunk is asked for again, or 0.2 when it is wanted for a chisel refetch.
constexpr double kRequestInterval = 0.1;
constexpr double kPruneInterval = 5.0;
constexpr double kRetry = 1.5;
constexpr double kChiselRetry = 0.2;

ChunkPos chunkOfPoint(const glm::vec3& p)
{
    // Shifting right by 4 divides by 16 and rounds down. With floor first, x = -0.5 becomes block
    // -1 and chunk -1, where a plain cast would put it in chunk 0; x = 17.9 gives chunk 1.
    return ChunkPos{static_cast<int32_t>(std::floor(p.x)) >> 4, static_cast<int32_t>(std::floor(p.z)) >> 4};
}

// Distance counted in square rings, to match the square areas scanned: offsets of 3 and -5 are 5
// apart.
int32_t chebyshev(ChunkPos a, ChunkPos b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.z - b.z));
}

bool farFromAll(ChunkPos c, const std::vector<ChunkPos>& centres, int32_t keep)
{
    for (const ChunkPos& centre : centres)
        if (chebyshev(c, centre) <= keep)
            return false;
    return true;
}

// The order matters: edits are judged against the pristine marks that remain, so waiting edits of
// a distant chunk last as long as its mark. A distant mark is kept while loaded reports the chunk
// as present; an empty loaded counts as not present.
void prune(ClientChunkBook& book, const std::vector<ChunkPos>& centres, int32_t keep,
           const std::function<bool(ChunkPos)>& loaded)
{
    std::erase_if(book.chunkRequestTimes, [&](const auto& e) { return farFromAll(e.first, centres, keep); });
    std::erase_if(book.pristineChunks, [&](ChunkPos c) { return farFromAll(c, centres, keep) && !(loaded && loaded(c)); });
    std::erase_if(book.pendingChunkEdits, [&](const auto& e) {
        return farFromAll(e.first, centres, keep) && book.pristineChunks.count(e.first) == 0;
    });
}

// A chunk is due when it needs revalidating, needs a chisel refetch, or is neither received nor
// pristine. Even then it must wait out its last request: a missing chunk asked for at 10.0 is due
// again at 11.5.
bool wanted(const ClientChunkBook& book, ChunkPos c, double now)
{
    const bool chisel = book.chiselRefetchChunks.count(c) != 0;
    const bool missing = book.receivedChunks.count(c) == 0 && book.pristineChunks.count(c) == 0;
    if (!(book.revalidateChunks.count(c) != 0 || chisel || missing))
        return false;
    const auto it = book.chunkRequestTimes.find(c);
    return it == book.chunkRequestTimes.end() || now - it->second >= (chisel ? kChiselRetry : kRetry);
}

} // namespace

std::vector<ChunkPos> requestMissingChunks(ClientChunkBook& book, double now, const std::vector<glm::vec3>& points,
                                           int renderDistance, int fullRenderCap,
                                           const std::function<bool(ChunkPos)>& loaded)
{
    if (now < book.nextChunkRequestTime)
        return {};
    // Counted from now and not from the planned time, so a long pause is followed by one scan and
    // not by a burst of them.
    book.nextChunkRequestTime = now + kRequestInterval;
    // A negative distance becomes 0, and that still scans 3 by 3 chunks, since the loops below
    // reach one ring past r.
    const int32_t r = std::max(0, std::min(fullRenderCap, renderDistance));

    std::vector<ChunkPos> centres;
    for (const glm::vec3& p : points) {
        const ChunkPos c = chunkOfPoint(p);
        // Points in the same chunk would scan the same square twice for the same result.
        if (std::find(centres.begin(), centres.end(), c) == centres.end())
            centres.push_back(c);
    }
    std::unordered_map<ChunkPos, int32_t> candidates; // chunk -> nearest ring
    for (const ChunkPos& centre : centres)
        for (int32_t dz = -(r + 1); dz <= r + 1; ++dz)
            for (int32_t dx = -(r + 1); dx <= r + 1; ++dx) {
                const ChunkPos c{centre.x + dx, centre.z + dz};
                if (!wanted(book, c, now))
                    continue;
                const int32_t ring = std::max(std::abs(dx), std::abs(dz));
                // Where squares overlap, a chunk keeps its nearest ring: one that is 6 from the
                // player and 2 from the other centre ranks as 2.
                auto [it, inserted] = candidates.try_emplace(c, ring);
                if (!inserted)
                    it->second = std::min(it->second, ring);
            }

    if (now >= book.nextChunkPruneTime) {
        book.nextChunkPruneTime = now + kPruneInterval;
        // Pruning starts 8 rings beyond the scan, so small movements at the edge do not throw
        // entries away. With r = 8 the scan reaches ring 9 and entries are kept up to ring 17.
        prune(book, centres, r + 9, loaded);
    }

    std::vector<std::pair<int32_t, ChunkPos>> order;
    order.reserve(candidates.size());
    for (const auto& [c, ring] : candidates)
        order.push_back({ring, c});
    // Only the front part is sorted, as the rest is not sent. Chunks left out get no request time,
    // so they can be picked at the next scan; those in the same ring come in no fixed order.
    const size_t take = std::min(order.size(), static_cast<size_t>(kMaxChunkRequests));
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(take), order.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ChunkPos> out;
    out.reserve(take);
    for (size_t i = 0; i < take; ++i) {
        book.chunkRequestTimes[order[i].second] = now;
        out.push_back(order[i].second);
    }
    return out;
}

void requestMissingChunks(ClientChunkBook& book, double now, const std::vector<glm::vec3>& centres,
                          int renderDistance, int fullRenderCap, const std::function<bool(ChunkPos)>& loaded,
                          const ChunkRequestLink& link)
{
    // This must come before the choice of chunks, which stamps request times: without a
    // connection, chunks never sent would count as asked for and be held back.
    if (!link.connected || !link.connected())
        return;
    const std::vector<ChunkPos> taken = requestMissingChunks(book, now, centres, renderDistance, fullRenderCap, loaded);
    if (!taken.empty() && link.requestChunks)
        link.requestChunks(taken);
}

void requestMissingChunks(NetplayRefs& s, double now)
{
    net::Client* client = s.frame.client.get();
    Dimension* d = currentDimension(s.world);
    if (client == nullptr || d == nullptr)
        return;
    // The lambdas hold raw pointers to the client and the dimension, which is enough because they
    // are used only during this call and not stored.
    const ChunkRequestLink link{[client] { return client->connected(); },
                                [client](const std::vector<ChunkPos>& list) { client->requestChunks(list); }};
    const auto loaded = [d](ChunkPos pos) { return d->world.getChunk(pos) != nullptr; };
    requestMissingChunks(s.hostState.client.book, now, {s.world.player.pos, secondRequestCentre(s)},
                         s.settings.renderDistance, Settings::fullRenderCap(), loaded, link);
}

// Without a scene centre this is the player's own position, which falls in the same chunk as the
// first centre and so adds no second scan.
glm::vec3 secondRequestCentre(const NetplayRefs& s)
{
    return storySceneCentre(s.frame.storyScene, s.world.level.dodivuv, s.world.activeDim).value_or(s.world.player.pos);
}

// Chunks already held count as received but are also marked for revalidation, so those in range
// are still requested. A null held starts with nothing.
void resetClientChunkBook(ClientChunkBook& book, const std::unordered_set<ChunkPos>* held)
{
    book.receivedChunks = held != nullptr ? *held : std::unordered_set<ChunkPos>{};
    book.revalidateChunks = book.receivedChunks;
    book.pristineChunks.clear();
    book.chiselRefetchChunks.clear();
    book.chunkRequestTimes.clear();
    book.pendingChunkEdits.clear();
    // Lets the next call scan at once instead of waiting out the old interval.
    book.nextChunkRequestTime = 0.0;
}

// Arriving data settles every reason to fetch the chunk and replaces a pristine mark. The request
// time stays, so a refetch wanted straight afterwards still waits its turn.
void noteChunkReceived(ClientChunkBook& book, ChunkPos c)
{
    book.pristineChunks.erase(c);
    book.revalidateChunks.erase(c);
    book.chiselRefetchChunks.erase(c);
    book.receivedChunks.insert(c);
}

// The request time is dropped here, so a later reason to fetch this chunk is not delayed by the
// request just answered.
void noteChunkPristine(ClientChunkBook& book, ChunkPos c)
{
    book.revalidateChunks.erase(c);
    book.chunkRequestTimes.erase(c);
    book.pristineChunks.insert(c);
}

// Takes just the four values that emptyReleasedCage compares, as these are what a cage is
// recognised by.
ReleasedAnimal releasedAnimalOf(const CagedAnimalData& animal)
{
    ReleasedAnimal a;
    a.type = animal.type;
    a.familyId = animal.familyId;
    a.parentFamilyA = animal.parentFamilyA;
    a.parentFamilyB = animal.parentFamilyB;
    return a;
}

// Searches the hotbar, storage, armour and offhand in that order and empties the first match only,
// so of two cages with equal data one stays full. Returns false, with nothing changed, if no cage
// matches.
bool emptyReleasedCage(Inventory& inv, const ReleasedAnimal& a)
{
    auto holds = [&](const ItemStack& s) {
        // Ruling out 255 keeps a released type of 255 from matching a cage with no animal in it.
        return s.id == items::AnimalCage && s.caged.type != 255 && s.caged.type == a.type &&
               s.caged.familyId == a.familyId && s.caged.parentFamilyA == a.parentFamilyA &&
               s.caged.parentFamilyB == a.parentFamilyB;
    };
    std::vector<ItemStack*> order;
    for (int i = 0; i < 9; ++i)
        order.push_back(&inv.slot(i));
    for (ItemStack* s : inv.storagePointers())
        order.push_back(s);
    for (int i = 0; i < 4; ++i)
        order.push_back(&inv.armor(i));
    order.push_back(&inv.slot(Inventory::OFFHAND));
    for (ItemStack* s : order)
        if (s != nullptr && holds(*s)) {
            *s = ItemStack(items::EmptyAnimalCage, 1); // the per-stack defaults: no animal, average traits
            return true;
        }
    return false;
}

std::optional<PlayerSkin> verifiedRemoteSkin(const net::PlayerSkinData& data)
{
    if (data.model >= 2)
        return std::nullopt;
    PlayerSkin skin;
    if (!PlayerSkin::fromRgba(data.pixels.data(), 64, 64, skin, nullptr))
        return std::nullopt;
    skin.model = data.model == 1 ? PlayerSkin::Model::Slim : PlayerSkin::Model::Classic;
    // The hash is worked out again from the skin as rebuilt here, so data that does not fit the
    // hash sent with it is refused.
    if (skin.hash() != data.hash)
        return std::nullopt;
    return skin;
}

void applyRemoteSkin(PlayerSkinRenderer& skins, const net::PlayerSkinData& data)
{
    if (const std::optional<PlayerSkin> verified = verifiedRemoteSkin(data))
        skins.setRemoteSkin(verified->hash(), *verified);
}

// Edits numbered up to dataSequence are skipped as already covered by the chunk data: with 7, edit
// 7 is skipped and edit 8 applied. The bucket is then erased, even if apply is empty. apply must
// not change pendingChunkEdits, since the loop and the erase still rely on the iterator into it.
void applyPendingChunkEdits(ClientChunkBook& book, ChunkPos chunk, uint32_t dataSequence,
                            const std::function<void(const PendingChunkEdit&)>& apply)
{
    const auto bucket = book.pendingChunkEdits.find(chunk);
    if (bucket == book.pendingChunkEdits.end())
        return;
    if (apply)
        for (const auto& [sequence, edit] : bucket->second)
            if (sequence > dataSequence)
                apply(edit);
    book.pendingChunkEdits.erase(bucket);
}

void configureClient(NetplayRefs& s, net::Client* client)
{
    if (client == nullptr)
        return;
    s.skins.clearRemoteSkins();
    client->setProfile(s.settings.playerPronouns, s.settings.playerPolitics);
    client->setLocalSkin(localSkinData(s.skin));
    if (s.identity.hasKey) {
        // The signing callback keeps this pointer and not a copy, so the identity must outlive the
        // client's use of it.
        const account::Identity* identity = &s.identity;
        client->setAccount(identity->publicKey, [identity](const std::vector<uint8_t>& message) {
            return identity->sign(message);
        });
    }
}

void refreshFoxfire(FoxfireKill& k)
{
    const ItemStack& held = k.inventory.slot(k.inventory.selectedHotbar());
    if (held.empty() || held.id != items::FoxbladeSword)
        return;
    Player& p = k.player;
    // The setting governs only the start: an effect already running is still refreshed with it
    // turned off. The second check ends the call if nothing is running after this.
    if (!p.hasEffect(EffectType::Foxfire) && k.foxfireEnabled)
        p.startFoxfire(15.0f);
    if (!p.hasEffect(EffectType::Foxfire))
        return;
    p.refreshFoxfire();
    // A false result ends the call with the effect merely refreshed. A true one costs 2 damage
    // under survival rules and brings the burst in any mode.
    if (!p.creditFoxfireKill())
        return;
    if (gmSurvivalRules(p.mode)) {
        Survival::damage(p, 2.0f);
        // max keeps a stronger flash that is already showing from being weakened to 0.35.
        if (k.effects != nullptr)
            k.effects->hurtFlash = std::max(k.effects->hurtFlash, 0.35f);
        if (k.audio != nullptr)
            k.audio->play(SoundId::Hurt, 0.58f);
    }
    if (k.particles != nullptr)
        k.particles->spawnBurst(p.pos + glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.22f, 0.72f, 1.0f), 10, 1.4f);
}

} // namespace tevak2
