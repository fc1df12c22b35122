/*
 * Answers guests' portal previews and crossings out of the host's own worlds. Each frame
 * stepHostPreviews takes in new asks, retries the pending ones until the chunks at both openings
 * can be packed, and lets go of pockets that no guest holds and no preview names. Crossings come
 * in through the check it installs on the host. Both paths turn an opening into a Dimension with
 * dimensionForPreparation, which finds or makes pockets in the hostPockets map, keyed by address.
 */
#include "server/HostPreviews.h"
#include "server/PortalPreviews.h"
#include "util/Log.h"

#include "entity/EntityManager.h"
#include "game/portalguns/JorvPocket.h"
#include "server/DimensionTable.h"
#include "server/HostWorld.h"
#include "server/WorldSession.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/dynamics/FireSystem.h"

#include <algorithm>
#include <utility>

namespace tevak2 {

namespace {

constexpr int32_t kPreviewPocket = 13;

bool openingInPocket(const PortalOpening& o)
{
    return o.dim == kPreviewPocket;
}

// Pockets held by guests are entered into hostPockets before the lookup, so they are found too and
// replace an entry of the same address. The match relies on a pocket's seed being its address.
Dimension* pocketNamed(WorldSession& w, uint32_t address)
{
    HostPreviewState& st = w.hostState.previews;
    for (const auto& [guest, pocket] : w.hostPlayers.pockets)
        if (pocket && pocket->seed == address)
            st.hostPockets[address] = pocket;
    const auto it = st.hostPockets.find(address);
    return it != st.hostPockets.end() ? it->second.get() : nullptr;
}

// A pocket made for a guest's preview or crossing: the game's hooks, its edits
// to the pocket's guests, and none of the local player's hurts and sounds.
Dimension* makeHostPocket(WorldSession& w, const GuestRequestReach& reach, uint32_t address)
{
    if (address == 0 || !w.host)
        return nullptr;
    auto pocket = std::make_shared<Dimension>(DimId::JorvPocket, address, jorvPocketDirectory(w.worldFolder, address),
                                              w.interactiveRun, w.genMode, w.superflat);
    // Wiring and binding come before the hooks are cleared below, so a hook that either of them
    // sets does not survive.
    if (reach.wirePocket)
        reach.wirePocket(*pocket);
    bindRemotePocket(*pocket, hostSink(*w.host), w.clock);
    if (pocket->entities) {
        pocket->entities->onPlayerHurt = nullptr;
        pocket->entities->onPlayerHitUnblockable = nullptr;
        pocket->entities->onPickupSound = nullptr;
        pocket->entities->onMobSound = nullptr;
    }
    if (pocket->fire)
        pocket->fire->onFlicker = nullptr; // no flames near the local player's eye from a pocket only guests visit
    w.hostState.previews.hostPockets[address] = pocket;
    return pocket.get();
}

bool approveRemoteCrossing(WorldSession& w, const GuestRequestReach& reach, uint8_t player, const PortalOpening& a,
                           const PortalOpening& b, const glm::vec3& q)
{
    CrossingCheck check;
    check.arkUnlocked = ArkProgression::unlocked(w.level.progression);
    check.dimensionFor = [&w, &reach](const PortalOpening& o) { return dimensionForPreparation(w, reach, o); };
    if (!remoteCrossingAllowed(check, a, b, q))
        return false;
    // Resolving b also puts its pocket into hostPockets, which the lookup further down depends on.
    Dimension* da = dimensionForPreparation(w, reach, a);
    Dimension* db = dimensionForPreparation(w, reach, b);
    if (da->entities && db->entities)
        moveCompanions(w.hostPlayers, player, *da->entities, *db->entities, static_cast<DimId>(b.dim), a.center, q);
    if (!openingInPocket(b))
        return true;
    // The way back is noted only on entering from outside. A guest going from the overworld to
    // pocket 5 and on to pocket 9 keeps the overworld opening, since the second crossing starts in
    // a pocket.
    if (!openingInPocket(a))
        w.hostState.travel.pocketReturns[player] = JorvReturn{static_cast<uint8_t>(a.dim), a.center};
    const auto pocket = w.hostState.previews.hostPockets.find(b.address);
    if (pocket != w.hostState.previews.hostPockets.end())
        w.hostPlayers.pockets[player] = pocket->second;
    w.host->setClientDungeonGroup(player, b.address);
    return true;
}

// Looks at the last allowed pair of each guest, which stays recorded after its preview was sent,
// so the pocket is still there if the guest then crosses.
bool namedByPreview(const HostPreviewState& st, uint32_t address)
{
    for (const auto& [guest, pair] : st.previews)
        for (const PortalOpening* o : {&pair.first, &pair.second})
            if (openingInPocket(*o) && o->address == address)
                return true;
    return false;
}

} // namespace

std::vector<net::InPortalPrepare> acceptPortalPreparations(HostPreviewState& st,
                                                           const std::vector<net::InPortalPrepare>& asks,
                                                           bool arkUnlocked)
{
    std::vector<net::InPortalPrepare> refused;
    for (const net::InPortalPrepare& ask : asks) {
        // Older asks go even when the new one is then refused: with ask 3 pending and ask 4
        // refused, nothing of this guest is left pending. The pair recorded for ask 3 stays as it
        // was.
        st.pending.erase(std::remove_if(st.pending.begin(), st.pending.end(),
                                        [&ask](const net::InPortalPrepare& p) { return p.player == ask.player; }),
                         st.pending.end());
        if (!previewAllowed(ask.first, ask.second, arkUnlocked)) {
            refused.push_back(ask);
            continue;
        }
        // Recording the pair together with the pending ask keeps its pockets from being released
        // while the chunks are awaited.
        st.previews[ask.player] = {ask.first, ask.second};
        st.pending.push_back(ask);
    }
    return refused;
}

std::shared_ptr<Dimension> hostPocketFor(WorldSession& w, const GuestRequestReach& reach, uint32_t address)
{
    // Either call leaves the pocket in hostPockets when it succeeds, so the index below finds an
    // entry and does not create an empty one.
    if (pocketNamed(w, address) == nullptr && makeHostPocket(w, reach, address) == nullptr)
        return nullptr;
    return w.hostState.previews.hostPockets[address];
}

Dimension* dimensionForPreparation(WorldSession& w, const GuestRequestReach& reach, const PortalOpening& o)
{
    // dim is a signed number out of a guest's ask, so it is bounded before the cast to DimId.
    if (o.dim < 0 || o.dim >= kDimCount)
        return nullptr;
    if (!openingInPocket(o))
        return getOrCreateDimension(w, static_cast<DimId>(o.dim), true);
    if (Dimension* known = pocketNamed(w, o.address))
        return known;
    return makeHostPocket(w, reach, o.address);
}

void stepHostPreviews(WorldSession& w, const GuestRequestReach& reach)
{
    net::Host* host = w.host.get();
    if (host == nullptr)
        return;
    net::Host& h = *host;
    HostPreviewState& st = w.hostState.previews;
    // The check holds this pointer and runs after the step has returned, so the session must
    // outlive it at the same address.
    WorldSession* world = &w;
    // The check outlives this frame's reach: it keeps its own copy.
    h.portalTravelCheck = [world, reach](uint8_t p, const PortalOpening& a, const PortalOpening& b, const glm::vec3& q) {
        return approveRemoteCrossing(*world, reach, p, a, b, q);
    };
    for (const net::InPortalPrepare& ask :
         acceptPortalPreparations(st, h.drainPortalPreparations(), ArkProgression::unlocked(w.level.progression)))
        h.refusePortalPreparation(ask.player, ask.requestId, "into a world no portal pair opens to from there");
    const auto dimensionOf = [&w, &reach](const PortalOpening& o) -> const Dimension* {
        return dimensionForPreparation(w, reach, o);
    };
    // Asks that cannot be answered yet stay in the list for the next frame; the other outcomes
    // erase the ask and go on from the iterator that erase returns.
    for (auto it = st.pending.begin(); it != st.pending.end();) {
        if (!h.portalPreparationCurrent(it->player, it->requestId)) {
            it = st.pending.erase(it);
            continue;
        }
        std::vector<uint8_t> payload = buildPreviewPayload(dimensionOf, it->first, it->second);
        if (payload.empty()) {
            ++it; // the chunks around an opening are not there yet
            continue;
        }
        // A look through is sent only for a pair the host's world holds on its blocks.
        Dimension* da = dimensionForPreparation(w, reach, it->first);
        Dimension* db = dimensionForPreparation(w, reach, it->second);
        if (da == nullptr || db == nullptr || !openingOnItsBlocks(*da, it->first) ||
            !openingOnItsBlocks(*db, it->second)) {
            logInfo("net: client %u's portal preview refused: an opening stands on no block the host holds",
                    it->player);
            it = st.pending.erase(it);
            continue;
        }
        h.finishPortalPreparation(it->player, it->requestId, std::move(payload));
        // The guest may cross while this pair is its latest: the chunks at
        // both openings stay streamed until then.
        const uint8_t player = it->player;
        // At most one answered ask per guest is kept, so the older one is removed first.
        std::erase_if(st.answered, [player](const net::InPortalPrepare& p) { return p.player == player; });
        st.answered.push_back(*it);
        it = st.pending.erase(it);
    }
    for (auto it = st.hostPockets.begin(); it != st.hostPockets.end();) {
        bool occupied = false;
        for (const auto& [guest, pocket] : w.hostPlayers.pockets)
            occupied = occupied || pocket == it->second;
        if (occupied || namedByPreview(st, it->first)) {
            ++it;
            continue;
        }
        // Erasing may drop the last reference to the pocket, so its chunks and state are saved
        // before that.
        if (it->second->cm)
            it->second->cm->saveDirty();
        it->second->saveJorvState();
        it = st.hostPockets.erase(it);
    }
}

} // namespace tevak2
