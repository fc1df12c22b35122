#include "session/travel/PortalPreviewStep.h"

#include "entity/EntityManager.h"
#include "game/progression/ArkProgression.h"
#include "game/portalguns/JorvPocket.h"
#include "session/netplay/ClientStep.h"
#include "server/DimensionWiring.h"
#include "server/HostWorld.h"
#include "session/travel/SessionPortals.h"
#include "session/sim/DimensionReactions.h"
#include "session/Session.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/dynamics/FireSystem.h"
#include "level/LevelData.h"

#include <algorithm>

namespace tevak2 {

namespace {

constexpr int32_t kPocket = 13;

bool inPocket(const PortalOpening& o)
{
    return o.dim == kPocket;
}

Dimension* pocketNamed(Session& s, uint32_t address)
{
    PortalPreviewState& st = s.hostState.previews;
    for (const auto& [guest, pocket] : s.world.hostPlayers.pockets)
        if (pocket && pocket->seed == address)
            st.hostPockets[address] = pocket;
    const auto it = st.hostPockets.find(address);
    return it != st.hostPockets.end() ? it->second.get() : nullptr;
}

// A pocket made for a guest's preview or crossing: the game's hooks, its edits
// to the pocket's guests, and none of the local player's hurts and sounds.
Dimension* makeHostPocket(Session& s, uint32_t address)
{
    if (address == 0 || !s.world.host)
        return nullptr;
    const DimensionTable t = dimensionTable(s.world);
    auto pocket = std::make_shared<Dimension>(DimId::JorvPocket, address, jorvPocketDirectory(t.worldFolder, address),
                                              t.keepsFiles, t.genMode, t.superflat);
    setupDimCallbacks(*pocket, sessionHookGame(s, DimId::JorvPocket));
    bindRemotePocket(*pocket, hostSink(*s.world.host), s.world.clock);
    if (pocket->entities) {
        pocket->entities->onPlayerHurt = nullptr;
        pocket->entities->onPlayerHitUnblockable = nullptr;
        pocket->entities->onPickupSound = nullptr;
        pocket->entities->onMobSound = nullptr;
    }
    if (pocket->fire)
        pocket->fire->onFlicker = nullptr; // no flames near the local player's eye from a pocket only guests visit
    s.hostState.previews.hostPockets[address] = pocket;
    return pocket.get();
}

bool approveRemoteCrossing(Session& s, uint8_t player, const PortalOpening& a, const PortalOpening& b,
                           const glm::vec3& q)
{
    CrossingCheck check;
    check.arkUnlocked = ArkProgression::unlocked(s.world.level.progression);
    check.dimensionFor = [&s](const PortalOpening& o) { return dimensionForPreparation(s, o); };
    if (!remoteCrossingAllowed(check, a, b, q))
        return false;
    Dimension* da = dimensionForPreparation(s, a);
    Dimension* db = dimensionForPreparation(s, b);
    if (da->entities && db->entities)
        moveCompanions(s.world.hostPlayers, player, *da->entities, *db->entities, static_cast<DimId>(b.dim), a.center, q);
    if (!inPocket(b))
        return true;
    if (!inPocket(a))
        s.hostState.travel.pocketReturns[player] = TravelReturn{static_cast<uint8_t>(a.dim), a.center};
    const auto pocket = s.hostState.previews.hostPockets.find(b.address);
    if (pocket != s.hostState.previews.hostPockets.end())
        s.world.hostPlayers.pockets[player] = pocket->second;
    s.world.host->setClientDungeonGroup(player, b.address);
    return true;
}

bool namedByPreview(const PortalPreviewState& st, uint32_t address)
{
    for (const auto& [guest, pair] : st.previews)
        for (const PortalOpening* o : {&pair.first, &pair.second})
            if (inPocket(*o) && o->address == address)
                return true;
    return false;
}

void hostPreviews(Session& s, net::Host& h)
{
    PortalPreviewState& st = s.hostState.previews;
    Session* session = &s;
    h.portalTravelCheck = [session](uint8_t p, const PortalOpening& a, const PortalOpening& b, const glm::vec3& q) {
        return approveRemoteCrossing(*session, p, a, b, q);
    };
    acceptPortalPreparations(st, h.drainPortalPreparations(), ArkProgression::unlocked(s.world.level.progression));
    const auto dimensionOf = [&s](const PortalOpening& o) -> const Dimension* { return dimensionForPreparation(s, o); };
    for (auto it = st.pending.begin(); it != st.pending.end();) {
        if (!h.portalPreparationCurrent(it->player, it->requestId)) {
            it = st.pending.erase(it);
            continue;
        }
        const std::vector<uint8_t> payload = buildPreviewPayload(dimensionOf, it->first, it->second);
        if (payload.empty()) {
            ++it; // the chunks around an opening are not there yet
            continue;
        }
        h.finishPortalPreparation(it->player, it->requestId, payload);
        it = st.pending.erase(it);
    }
    for (auto it = st.hostPockets.begin(); it != st.hostPockets.end();) {
        bool occupied = false;
        for (const auto& [guest, pocket] : s.world.hostPlayers.pockets)
            occupied = occupied || pocket == it->second;
        if (occupied || namedByPreview(st, it->first)) {
            ++it;
            continue;
        }
        if (it->second->cm)
            it->second->cm->saveDirty();
        it->second->saveJorvState();
        it = st.hostPockets.erase(it);
    }
}

void clientPreviews(Session& s, net::Client& c)
{
    PortalPreviewState& st = s.hostState.previews;
    const DimensionTable t = dimensionTable(s.world);
    PortalOpening nearOpening, farOpening;
    if (choosePreviewPair(t, s.world.portalGun.pairs, s.world.player.pos, ArkProgression::unlocked(s.world.level.progression), nearOpening,
                          farOpening) >= 0)
        c.preparePortal(nearOpening, farOpening);
    keepPortalDimensionsLoaded(s);
    for (const net::PortalPreview& p : c.drainPortalPreviews())
        stagePreviewPayload(t, p.entry, p.exit, p.bytes, st.staged);
    ClientChunkBook& book = s.hostState.client.book;
    const Dimension* current = currentDimension(s.world);
    installStagedPreviewChunks(
        st, [&t](const PortalOpening& o) { return dimensionForOpening(t, o); }, current,
        [&book](ChunkPos pos) { return book.received.count(pos) != 0 || book.pristine.count(pos) != 0; },
        [&book, current](Dimension& d, ChunkPos pos, const std::vector<uint8_t>& bytes) {
            installHostChunk(d, pos, bytes);
            if (&d == current)
                book.received.insert(pos);
        });
}

} // namespace

void acceptPortalPreparations(PortalPreviewState& st, const std::vector<net::PortalPrepare>& asks, bool arkUnlocked)
{
    for (const net::PortalPrepare& ask : asks) {
        st.pending.erase(std::remove_if(st.pending.begin(), st.pending.end(),
                                        [&ask](const net::PortalPrepare& p) { return p.player == ask.player; }),
                         st.pending.end());
        if (!previewAllowed(ask.first, ask.second, arkUnlocked))
            continue;
        st.previews[ask.player] = {ask.first, ask.second};
        st.pending.push_back(ask);
    }
}

void installStagedPreviewChunks(PortalPreviewState& st, const std::function<Dimension*(const PortalOpening&)>& dimensionOf,
                                const Dimension* current, const std::function<bool(ChunkPos)>& held,
                                const std::function<void(Dimension&, ChunkPos, const std::vector<uint8_t>&)>& install)
{
    for (int n = 0; n < kPreviewInstallsPerFrame && !st.staged.empty(); ++n) {
        PortalChunkStage chunk = std::move(st.staged.front());
        st.staged.pop_front();
        Dimension* d = dimensionOf ? dimensionOf(chunk.opening) : nullptr;
        if (d == nullptr)
            continue;
        const bool already = d == current && held && held(chunk.pos);
        if (!already && install)
            install(*d, chunk.pos, chunk.bytes);
        st.installed[d].insert(chunk.pos);
    }
}

std::shared_ptr<Dimension> hostPocketFor(Session& s, uint32_t address)
{
    if (pocketNamed(s, address) == nullptr && makeHostPocket(s, address) == nullptr)
        return nullptr;
    return s.hostState.previews.hostPockets[address];
}

Dimension* dimensionForPreparation(Session& s, const PortalOpening& o)
{
    if (o.dim < 0 || o.dim >= kDimCount)
        return nullptr;
    if (!inPocket(o))
        return getOrCreateDimension(s.world, static_cast<DimId>(o.dim), true);
    if (Dimension* known = pocketNamed(s, o.address))
        return known;
    return makeHostPocket(s, o.address);
}

void stepPortalPreviews(Session& s)
{
    if (net::Host* h = s.world.host.get())
        hostPreviews(s, *h);
    else if (net::Client* c = s.frame.client.get())
        clientPreviews(s, *c);
}

} // namespace tevak2
