// The client's side of dimension travel: the world's travel after the client's
// hooks are in place, and the travel screen presented between the travel's steps.

#include "session/travel/TravelScreen.h"

#include "dimension/Dimension.h"
#include "game/storms/TornadoSystem.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/PlayerState.h"
#include "platform/Window.h"
#include "render/ChunkArena.h"
#include "render/HudRenderer.h"
#include "render/rhi/Rhi.h"
#include "session/state/FrameState.h"
#include "session/travel/TravelRefs.h"
#include "ui/LoadingScreen.h"
#include "server/MobReplication.h"
#include "server/WorldSession.h"
#include "render/Screenshots.h"
#include "server/DimensionWiring.h"
#include "settings/Settings.h"
#include "world/ChunkManager.h"

#include <chrono>
#include <thread>

namespace tevak2 {

namespace {

// Seconds between two network services, so at most 20 a second however often the screen is drawn.
constexpr double kNetServiceInterval = 0.05;
constexpr double kScreenInterval = 1.0 / 60.0;

// Needs the window, device and arena, since drawing dereferences all three. A benchmark run never
// shows the screen, and a run with a screenshot path shows it only if the preview or the capture
// asks for it.
bool travelScreenAllowed(const TravelRefs& s)
{
    if (!s.world.travel.loadingScreensEnabled || !s.window || !s.device || !s.arena)
        return false;
    if (s.world.args.benchFrames > 0)
        return false;
    return s.world.args.screenshot.empty() || s.world.args.travelPreview || s.world.travel.captureShowsTravel;
}

void serveNetwork(TravelRefs& s, double now)
{
    TravelState& t = s.world.travel;
    // A negative lastNetService means not served yet, so the first call goes through. After a
    // service at 10.00 s, a call at 10.03 returns here and one at 10.06 is served.
    if (t.lastNetService >= 0.0 && now - t.lastNetService <= kNetServiceInterval)
        return;
    t.lastNetService = now;
    net::PlayerState local = s.localPlayerState();
    if (net::Host* h = s.world.host.get()) {
        // The guests in the dimension the player stands in keep seeing its mobs move.
        const DimId id = s.world.activeDim;
        if (Dimension* d = currentDimension(s.world); d != nullptr && d->entities) {
            // Mobs are collected around this player and around each guest in the same dimension;
            // guests elsewhere add no focus point.
            std::vector<glm::vec3> focus{s.world.player.pos};
            for (const net::PlayerState& p : h->clientStates())
                if (p.dimension == static_cast<uint8_t>(id))
                    focus.push_back(p.pos);
            const net::TornadoState tornado = d->tornado ? toNetTornado(d->tornado->state()) : net::TornadoState{};
            // Outside this dimension, or with no cataclysm in it, a default snapshot is handed
            // over.
            const net::CataclysmSnapshot cataclysm =
                id == DimId::RevavAri && d->cataclysm ? toNetCataclysm(id, *d->cataclysm) : net::CataclysmSnapshot{};
            h->setDimensionSnapshot(static_cast<uint8_t>(id), tornado, cataclysm, collectReplicatedMobs(*d, id, focus));
        }
        h->update(now, local);
    } else if (net::Client* client = s.frame.client.get()) {
        local.id = client->localId;
        client->update(now, local);
    }
}

} // namespace

// Expects a frame to be open already: it draws into that frame, ends and presents it, then begins
// a new one, so the caller has an open frame again on return. When it returns false, the frame is
// untouched and the network was not served.
bool drawTravelScreen(TravelRefs& s, float progress, const char* status)
{
    if (!travelScreenAllowed(s))
        return false;
    const double begun = s.world.clock ? s.world.clock() : 0.0;
    const TravelStatus& t = s.world.travel.status;
    s.device->beginPass({}, true, true, glm::vec4(0.015f, 0.025f, 0.05f, 1.0f));
    s.hud.begin(s.window->fbWidth, s.window->fbHeight, 0, 0);
    s.hud.alpha = 1.0f; // a screen that faded the HUD out must not hide the travel
    renderDashboardLoading(s.hud, "TRAVELLING TO " + t.label, progress, status,
                           static_cast<float>(begun - t.startTime));
    s.device->endPass(s.device->currentEncoder());
    // previewWritten keeps this to one file, though the screen is drawn many times. The image is
    // read before endFrame, while the drawn frame is still the current one.
    if (s.world.args.travelPreview && !s.world.args.screenshot.empty() && !s.world.travel.previewWritten) {
        s.world.travel.previewWritten = true;
        writeScreenshot(*s.device, s.world.args.screenshot + "-loading.png", s.window->fbWidth, s.window->fbHeight);
    }
    s.device->endFrame();
    s.window->swapBuffers();
    // The travel blocks the main loop, so window events are pumped here.
    s.window->pollEvents();
    serveNetwork(s, begun);
    // Sleeps off the rest of a 60th of a second: 5 ms of work leaves about 11.7 ms. Without a
    // clock, spent is 0 and the full interval is slept.
    const double spent = (s.world.clock ? s.world.clock() : begun) - begun;
    if (spent < kScreenInterval)
        std::this_thread::sleep_for(std::chrono::duration<double>(kScreenInterval - spent));
    s.device->beginFrame(s.window->fbWidth, s.window->fbHeight);
    s.arena->beginFrame();
    return true;
}

bool travelToDimension(TravelRefs& s, DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent)
{
    s.installTravelHooks(); // a session made without the start-up (tools, tests)
    DimensionTable t = dimensionTable(s.world);
    return travelToDimension(s.world, t, target, pos, followHost, cause, silent, s.frame.client != nullptr);
}

} // namespace tevak2
