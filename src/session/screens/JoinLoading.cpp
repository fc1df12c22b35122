#include "session/screens/JoinLoading.h"

#include "net/Client.h"
#include "server/LocalPlayerState.h"
#include "server/TravelStatus.h"
#include "server/WorldSession.h"
#include "session/screens/MenuTones.h"
#include "session/screens/ScreenRefs.h"
#include "session/state/FrameState.h"
#include "session/state/GameState.h"
#include "session/state/HostStepState.h"
#include "session/world/JoinedCarry.h"
#include "ui/Chat.h"
#include "ui/LoadingScreen.h"
#include "util/Log.h"
#include "util/Paths.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int32_t kPhaseFailed = 6;
constexpr double kJoinGiveUp = 90.0;

bool captureRun(const ScreenRefs& s)
{
    return !s.world.args.screenshot.empty();
}

constexpr double kWarmUpNetStep = 0.05;

void serveClient(ScreenRefs& s, net::Client& c, double now)
{
    LocalPlayerView view{s.world.player, s.world.inventory, &s.skin};
    view.dimension = s.world.activeDim;
    net::PlayerState local = buildLocalPlayerState(view);
    local.id = c.localId;
    // Welcomed but not yet in the host's world, the player stands where the host put it.
    if (c.welcomeReceived() && !s.frame.welcomeHandled)
        local.pos = c.spawn();
    c.update(now, local);
}

// The view is asked for while the join loads, once the host's world is known:
// the answers come at the request rule's pace, so the wait starts early.
void requestView(ScreenRefs& s, net::Client& c, double now)
{
    if (s.frame.welcomeHandled && c.hostDimensionFresh())
        s.requestMissingChunks(now);
}

void failJoin(ScreenRefs& s, const std::string& reason)
{
    FrameState& f = s.frame;
    f.onlineStatusText = reason;
    f.heldNotice.clear();
    f.client.reset();
    f.joinInProgress = false;
    s.world.interactiveRun = !captureRun(s);
    f.gameState = GameState::OnlinePlay;
}

// The host's world is made here once, at the spawn it sent; its chunks come
// from the host and nothing of it is saved (what the player carries in it is
// kept apart, once the join completes).
void prepareJoinedWorld(ScreenRefs& s, net::Client& c)
{
    FrameState& f = s.frame;
    s.world.worldState.savingEnabled = false;
    WorldRefs refs = s.worldRefs(s.world.worldState);
    resetGameSession(refs, c.seed(), paths::worldDir("_mp_client"));
    createNewWorld(refs, c.spawn());
    s.world.worldLoaded = true;
    f.welcomeHandled = true;
    logInfo("joined world (seed %u)", c.seed());
    f.heldNotice = c.hostIdentityNotice();
}

// The host put this player in another dimension than the joined world's. A
// travel within the joined world would drop the world sync in flight or just
// finished, which the host sends once, and leave the join waiting for its give-up.
void followHost(ScreenRefs& s, net::Client& c)
{
    if (!c.hostDimensionFresh())
        return;
    uint32_t& seen = s.hostState.client.lastEpoch;
    if (c.hostDimension() == static_cast<uint8_t>(s.world.activeDim)) {
        seen = c.transitionEpoch();
        return;
    }
    if (c.hostDimension() >= kDimCount)
        return; // a view no world holds
    seen = c.transitionEpoch();
    s.travelTo(static_cast<DimId>(c.hostDimension()), c.hostPosition(), true,
               static_cast<int32_t>(JadeTravel::Cause::FollowHost), false);
}

void takeWorldSync(ScreenRefs& s, net::Client& c)
{
    const std::vector<uint8_t> blob = c.takeWorldSyncBlob();
    s.applyWorldSyncBlob(blob);
    const float day = c.worldSyncTime();
    if (std::isfinite(day))
        s.world.weather.timeOfDay = day - std::floor(day);
    const float rain = std::isfinite(c.worldSyncRain()) ? std::clamp(c.worldSyncRain(), 0.0f, 1.0f) : 0.0f;
    s.world.weather.rainIntensity = rain;
    s.world.weather.raining = rain > 0.4f;
    const glm::vec3 spawn = c.worldSyncSpawn();
    if (std::isfinite(spawn.x) && std::isfinite(spawn.y) && std::isfinite(spawn.z))
        s.world.player.pos = spawn;
    s.world.player.vel = glm::vec3(0.0f);
    s.world.player.syncCamera();
}

// While the world sync comes in, the ground in view around the spawn is made
// and meshed from the seed, so that little is left to do once the join ends.
void prepareGround(ScreenRefs& s)
{
    s.streamAround(s.world.player.pos, s.frame.renderDistance);
}

void completeJoin(ScreenRefs& s, net::Client& c)
{
    FrameState& f = s.frame;
    // What this player carried when it last left this host's world.
    restoreJoinedCarry(s.world, s.hostState.client, c);
    // The rest of the view, as a single-player start warms up before its first
    // frame: the joined world opens meshed rather than filling in while played.
    // The connection keeps being served meanwhile, so requests and answers flow.
    double served = s.world.clock();
    s.warmUpChunksAt(s.world.player.pos, [&s, &c, &served] {
        const double now = s.world.clock();
        if (now - served < kWarmUpNetStep)
            return;
        served = now;
        serveClient(s, c, now);
        requestView(s, c, now);
    });
    f.joinInProgress = false;
    s.world.travel.status.requested = false;
    s.world.travel.status.travelling = false;
    s.world.travel.status.respawnAwaited = false;
    s.world.travel.status.landingLines.clear();
    s.world.travel.status.landingAchievement = -1;
    s.world.travel.status.journeyFarewell = -1;
    f.menuEntryTime = s.world.now; // the local loading starts around the player now
    f.loadingAnchor = s.world.player.pos;
    f.lastJingleStep = -1;
}

void drawJoinScreen(ScreenRefs& s, net::Client& c, float p)
{
    FrameState& f = s.frame;
    const double elapsed = s.world.now - f.joinStartTime;
    const int step = p > 1.0f ? 12 : static_cast<int>(std::floor(12.0f * p));
    if (step != f.lastJingleStep && elapsed > 0.08) {
        playLoadingStep(s.audio, captureRun(s), true, step);
        f.lastJingleStep = step;
    }
    renderDashboardLoading(s.hud, net::connectionPhaseName(c.connectionPhase()), p, c.statusLine() + "...",
                           static_cast<float>(elapsed));
}

} // namespace

float joinProgress(uint32_t done, uint32_t total)
{
    const float p = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
    return std::max(p, 0.05f);
}

bool joinLoadingStep(ScreenRefs& s)
{
    FrameState& f = s.frame;
    net::Client* c = f.client.get();
    if (c == nullptr) {
        failJoin(s, f.onlineStatusText); // nothing left to join through
        return false;
    }
    serveClient(s, *c, s.world.now);
    if (c->connectionPhase() == kPhaseFailed || c->failed()) {
        failJoin(s, c->failureReason());
        return false;
    }
    if (c->connected() && c->welcomeReceived() && !f.welcomeHandled)
        prepareJoinedWorld(s, *c);
    if (f.welcomeHandled)
        followHost(s, *c);
    const float p = joinProgress(c->syncDone(), c->syncTotal());
    if (f.welcomeHandled) {
        const bool ready = c->hostDimensionFresh() && c->worldSyncReady();
        if (ready || s.world.now - f.joinStartTime > kJoinGiveUp) {
            if (ready)
                takeWorldSync(s, *c);
            completeJoin(s, *c);
            return false;
        }
    }
    requestView(s, *c, s.world.now);
    if (f.welcomeHandled)
        prepareGround(s);
    drawJoinScreen(s, *c, p);
    return true;
}

} // namespace tevak2
