/*
 * Draws the diagnostic text of the HUD and builds the lines it shows. stepOverlayKey moves the
 * overlay level, and drawDiagnosticOverlays turns that level, the debug suite's open views and the
 * network state into rows, one below the other. The line builders return strings and leave the
 * placing to it, so the rows share one running height. The network line also carries state: its
 * packet window lives in the frame state between calls. An open screen or a mini-game hides the
 * level's rows and the debug views, but not the network line.
 */
#include "session/hud/DiagnosticOverlay.h"

#include "session/hud/HudPanels.h"
#include "session/hud/MobInspector.h"
#include "session/hud/PlayerList.h"
#include "session/hud/HudRefs.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "server/DimensionTable.h"
#include "server/TravelStatus.h"
#include "render/HudRenderer.h"
#include "render/rhi/Rhi.h"
#include "ui/Chat.h"
#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "net/Client.h"
#include "block/ItemIds.h"
#include "ui/DebugSuite.h"
#include "ui/HudFrames.h"
#include "ui/HudNames.h"
#include "ui/InventoryScreen.h"
#include "ui/UiDraw.h"
#include "util/FrameProfiler.h"
#include "settings/Settings.h"
#include "world/gen/WorldGen.h"
#include "entity/EntityManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

constexpr int kOverlayKey = 290; // F1
constexpr int32_t kOverlayPanel = 90; // the panel number its recorded lines carry
constexpr float kOverlayLeft = 10.0f;
constexpr float kOverlayTop = 10.0f;
constexpr float kOverlayRow = 20.0f;
constexpr float kOverlayScale = 1.2f;
const glm::vec4 kOverlayText{0.92f, 0.95f, 1.0f, 1.0f};
const glm::vec4 kOverlayBacking{0.0f, 0.0f, 0.0f, 0.45f};

// Cuts a line at 159 characters, which the buffer holds with its terminator. The values go
// straight to snprintf, so their types must match the format, and a std::string cannot be passed.
std::string overlayFormat(const char* fmt, auto... values)
{
    char line[160];
    std::snprintf(line, sizeof line, fmt, values...);
    return line;
}

std::string rayTracingLine(HudRefs& s)
{
    if (s.device->supportsRayTracing()) {
        const char* api = s.device->rayTracingApiName();
        // A device that supports ray tracing but gives an empty API name is shown by its backend's
        // name.
        return std::string("RAY TRACING  ") + (api[0] != '\0' ? api : s.device->backendName());
    }
    return "RAY TRACING  UNSUPPORTED (NEED METAL OR VULKAN RAY TRACING)";
}

std::string creativeLine(HudRefs& s)
{
    // Floor, not a cast, finds the block: x = -0.5 lies in block -1, where a cast would give 0.
    const glm::ivec3 b(glm::floor(s.world.player.pos));
    std::string line = overlayFormat("XYZ %d %d %d", b.x, b.y, b.z);
    if (const Dimension* d = currentDimension(s.world))
        line += std::string("  BIOME ") + WorldGen::biomeStats(d->generator().biomeAt(b.x, b.z)).name;
    return line;
}

std::string pollutionLine(int32_t points)
{
    return "POLLUTION " + std::to_string(points) + "/3000  PHASE " + std::to_string(pollutionPhase(points));
}

// A bar across the top centre, filled by the level and coloured by its phase.
void drawPollutionViewer(HudRefs& s, int32_t points)
{
    const int32_t phase = pollutionPhase(points);
    const glm::vec4 colour = phase == 1 ? glm::vec4(0.3f, 0.95f, 0.45f, 1.0f)
                             : phase == 2 ? glm::vec4(1.0f, 0.85f, 0.25f, 1.0f)
                                          : glm::vec4(1.0f, 0.3f, 0.25f, 1.0f);
    const float w = 360.0f;
    const float x = (s.hud.width - w) * 0.5f;
    const float y = 96.0f;
    // Clamped so that more than 3000 points cannot draw past the bar. At 1500 points the fill is
    // 0.5, which makes 174 of the 348 pixels inside the margins.
    const float fill = std::clamp(static_cast<float>(points) / 3000.0f, 0.0f, 1.0f);
    s.hud.rect(x, y, w, 34.0f, kOverlayBacking);
    s.hud.rect(x + 6.0f, y + 24.0f, (w - 12.0f) * fill, 5.0f, colour);
    hudSay(s, kOverlayPanel, x + 8.0f, y + 5.0f, 1.0f, colour,
           "POLLUTION VIEWER  PHASE " + std::to_string(phase) + "  " + std::to_string(points) + " / 3000");
}

// The debug suite's overview: frame, position, facing, dimension and counts.
std::vector<std::string> overviewLines(HudRefs& s)
{
    const FrameProfiler& prof = FrameProfiler::get();
    const double fps = s.frame.smoothedFps;
    const glm::vec3 p = s.world.player.pos;
    const glm::ivec3 b(glm::floor(p));
    const float yaw = s.world.player.camera.yaw;
    const float pitch = s.world.player.camera.pitch;
    // Without a current dimension the biome reads UNKNOWN and both counts stay 0, so the overview
    // can still be drawn.
    const Dimension* d = currentDimension(s.world);
    const std::string biome = d ? WorldGen::biomeStats(d->generator().biomeAt(b.x, b.z)).name : "UNKNOWN";
    const size_t chunks = d ? d->world.loadedCount() : 0;
    const std::vector<Entity>* shown = d ? entitiesShown(s.frame, d) : nullptr;
    const size_t entities = shown ? shown->size() : 0;
    return {overlayFormat("TEVAK 2 DEBUG   %d FPS   %.2f MS", static_cast<int>(std::lround(fps)),
                          fps > 0.0 ? 1000.0 / fps : 0.0),
            overlayFormat("XYZ %.3f / %.3f / %.3f   BLOCK %d %d %d", p.x, p.y, p.z, b.x, b.y, b.z),
            overlayFormat("CHUNK %d %d   FACING %s   YAW %.1f  PITCH %.1f", static_cast<int>(std::floor(p.x / 16.0f)),
                          static_cast<int>(std::floor(p.z / 16.0f)), facingName(yaw), yaw, pitch),
            "DIMENSION " + debugDimensionName(static_cast<uint8_t>(s.world.activeDim)) + "   BIOME " + biome,
            overlayFormat("LOADED CHUNKS %zu   ENTITIES %zu   DRAWS %.0f   TRIS %.0fK", chunks, entities,
                          prof.avgCount(FrameProfiler::ChunkDraws), prof.avgCount(FrameProfiler::Triangles) / 1000.0),
            "TAP F3: CLOSE   HOLD F3: SEARCH VIEWS   F8: INSPECT MOB"};
}

// The client's packet counters into rates once a second; any packet is the host heard.
void noteClientRates(FrameState& f, const net::Client& c, double now)
{
    const uint32_t rx = c.packetsReceived();
    const uint32_t tx = c.packetsSent();
    // Starts a new window on the first call, or when a counter has run backwards; the unsigned
    // differences below would otherwise wrap to huge rates. The host counts as heard now, so the
    // silence starts from 0.
    if (f.netWindowStart < 0.0 || rx < f.netRxSeen || tx < f.netTxSeen) {
        f.netWindowStart = f.netLastHeard = now;
        f.netRxSeen = f.netRxLastFrame = rx;
        f.netTxSeen = tx;
        return;
    }
    // Compared with the previous call, not with the window's start, so the time of the last packet
    // is known to the frame rather than to the second.
    if (rx != f.netRxLastFrame)
        f.netLastHeard = now;
    f.netRxLastFrame = rx;
    const double span = now - f.netWindowStart;
    if (span < 1.0)
        return;
    // Divided by the real span, since a window closes on the first call after a full second: 30
    // packets in 1.5 seconds give 20 a second. Until the next window closes the old rates stay on
    // show.
    f.netRxRate = static_cast<float>((rx - f.netRxSeen) / span);
    f.netTxRate = static_cast<float>((tx - f.netTxSeen) / span);
    f.netRxSeen = rx;
    f.netTxSeen = tx;
    f.netWindowStart = now;
}

// An empty string means neither hosting nor joined, and the caller then draws no row. The rates
// must be noted before the line is made, because that call also updates the last time heard.
std::string networkLine(HudRefs& s)
{
    if (s.world.host)
        return hostingLine(s.world.host->connectedRemotePlayers());
    if (!s.frame.client)
        return {};
    if (!s.frame.client->connected())
        return "NET: CONNECTING...";
    noteClientRates(s.frame, *s.frame.client, s.world.now);
    return clientNetLine(s.frame.netRxRate, s.frame.netTxRate, s.world.now - s.frame.netLastHeard);
}

} // namespace

const char* facingName(float yawDegrees)
{
    // fmod keeps the sign, so negative yaws are moved up by a turn: -90 becomes 270, which is
    // north. Each direction covers 90 degrees centred on its axis, and east is the one that spans
    // the wrap from 315 to 45.
    float y = std::fmod(yawDegrees, 360.0f);
    if (y < 0.0f)
        y += 360.0f;
    if (y >= 315.0f || y < 45.0f)
        return "EAST (+X)";
    if (y < 135.0f)
        return "SOUTH (+Z)";
    if (y < 225.0f)
        return "WEST (-X)";
    return "NORTH (-Z)";
}

std::string debugDimensionName(uint8_t dim)
{
    const std::string name = dimensionDisplayName(dim);
    // The travel label stands in for a dimension without a display name. The range test comes
    // first, so a number outside the table is never cast to a DimId and stays UNKNOWN.
    return name != "UNKNOWN" || dim >= kDimCount ? name : std::string(travelLabel(static_cast<DimId>(dim)));
}

std::vector<std::string> rendererLines(const char* backend, bool gpuTiming, double gpuMs)
{
    std::vector<std::string> out{std::string("RENDERER ") + backend};
    // A negative time means the backend has no figure to give.
    if (gpuTiming)
        out.push_back(gpuMs < 0.0 ? std::string("GPU FRAME TIMING NOT EXPOSED BY THIS BACKEND")
                                  : overlayFormat("GPU FRAME %.2f MS", gpuMs));
    return out;
}

std::vector<std::string> profilerTableLines(const FrameProfiler& p)
{
    std::vector<std::string> out;
    for (int32_t z = 0; z < FrameProfiler::kZoneCount; ++z)
        out.push_back(overlayFormat("%-9s %6.2f ms   max %6.2f", FrameProfiler::zoneName(z), p.avgMs(z), p.maxMs(z)));
    return out;
}

int32_t nextOverlayLevel(int32_t level)
{
    // Runs 0, 1, 2 and back to 0; a level outside that range also returns to 0.
    return level >= 0 && level < 2 ? level + 1 : 0;
}

std::string fpsLine(double fps)
{
    // Written as a negation so that NaN is caught too, before the division.
    if (!(fps > 0.0))
        return "FPS 0";
    // Rounded once in tenths of a millisecond, then split: 60 FPS gives 167, shown as 16.7 ms.
    const long tenths = std::lround(10000.0 / fps);
    return overlayFormat("FPS %ld  (%ld.%ld ms)", std::lround(fps), tenths / 10, tenths % 10);
}

glm::vec4 fpsColour(double fps)
{
    if (fps >= 50.0)
        return {0.35f, 1.0f, 0.45f, 1.0f};
    if (fps >= 30.0)
        return {1.0f, 0.9f, 0.3f, 1.0f};
    return {1.0f, 0.35f, 0.3f, 1.0f};
}

std::vector<std::string> profilerRows(const FrameProfiler& p, double gpuMs)
{
    std::vector<std::string> rows;
    // The zones must come first, one row each, because drawDiagnosticOverlays skips exactly
    // kZoneCount rows to reach the rest.
    for (int32_t z = 0; z < FrameProfiler::kZoneCount; ++z)
        rows.push_back(overlayFormat("%-8s %6.2f ms  (max %6.2f)", FrameProfiler::zoneName(z), p.avgMs(z), p.maxMs(z)));
    if (gpuMs >= 0.0)
        rows.push_back(overlayFormat("%-8s %6.2f ms", "gpu", gpuMs));
    rows.push_back(overlayFormat("draws %.0f  culled %.0f  occl %.0f  tris %.0fk", p.avgCount(FrameProfiler::ChunkDraws),
                                 p.avgCount(FrameProfiler::FrustumCulled), p.avgCount(FrameProfiler::OcclusionCulled),
                                 p.avgCount(FrameProfiler::Triangles) / 1000.0));
    return rows;
}

std::string clientNetLine(float rxPerSecond, float txPerSecond, double silentSeconds)
{
    // Up to 1.5 seconds of silence still counts as ok. Beyond that the whole seconds are shown,
    // cut and not rounded: 2.9 reads 2s.
    if (silentSeconds <= 1.5)
        return overlayFormat("NET: ok  rx %ld/s  tx %ld/s", std::lround(rxPerSecond), std::lround(txPerSecond));
    return overlayFormat("NET: host silent %lds (recovering)", static_cast<long>(silentSeconds));
}

std::string hostingLine(size_t players)
{
    return "NET: hosting  " + std::to_string(players) + (players == 1 ? " player" : " players");
}

void stepOverlayKey(int32_t& overlayLevel, const Input& input, bool chatOpen, bool captureRun)
{
    // F1 itself, not a binding: the mode guide's binding starts on F1 too, and
    // moving the guide's key leaves the overlay where it was.
    if (chatOpen || captureRun || !input.keyPressed(kOverlayKey))
        return;
    overlayLevel = nextOverlayLevel(overlayLevel);
}

void drawDiagnosticOverlays(HudRefs& s)
{
    // The rows start under the tutorial's card, which sits at the top left too.
    const float card = tutorialCardBottom(s);
    // Without a card the rows start at the usual top margin.
    float y = card > 0.0f ? card + 8.0f : kOverlayTop;
    // Holds y by reference: each call draws at the current height and moves it down one row, so
    // the order of the calls below is the order on screen.
    const auto row = [&](const glm::vec4& colour, const std::string& text) {
        // A dark strip keeps the figures readable over a bright sky.
        s.hud.rect(kOverlayLeft - 4.0f, y - 2.0f, uidraw::textWidth(s.hud, text, kOverlayScale) + 8.0f, kOverlayRow,
                   kOverlayBacking);
        hudSay(s, kOverlayPanel, kOverlayLeft, y, kOverlayScale, colour, text);
        y += kOverlayRow;
    };
    // A screen of its own text (the journal's title sits where the rows start), the
    // inventory's panes and a mini-game's counters hide them and the debug panels.
    const bool covered = pageScreenOpen(s.play.screens, s.modeGuide) || miniGameRuns(s.play.screens) ||
                         (s.inventoryScreen && s.inventoryScreen->isOpen());
    // The stored level is left alone, so the overlay returns as it was once the screen closes.
    const int32_t level = covered ? 0 : s.frame.overlayLevel;
    if (level >= 1) {
        const double fps = s.frame.smoothedFps;
        row(fpsColour(fps), fpsLine(fps));
        if (s.settings.rayTracing)
            row(kOverlayText, rayTracingLine(s));
        if (s.world.player.mode == GameMode::Creative)
            row(kOverlayText, creativeLine(s));
        if (s.world.activeDim == DimId::Jade)
            row(kOverlayText, pollutionLine(s.play.pass.pollutionPoints));
        if (level == 2) {
            const FrameProfiler& prof = FrameProfiler::get();
            const std::vector<std::string> rows = profilerRows(prof, s.device->gpuFrameMs());
            // One backing serves the whole zone table, 18 pixels to a zone, and is drawn first so
            // that it lies under the text.
            s.hud.rect(kOverlayLeft - 6.0f, y - 2.0f, 300.0f, 18.0f * static_cast<float>(FrameProfiler::kZoneCount), kOverlayBacking);
            for (int32_t z = 0; z < FrameProfiler::kZoneCount; ++z)
                drawProfilerRow(s.hud, y, kOverlayText, FrameProfiler::zoneName(z), prof.avgMs(z), prof.maxMs(z));
            // The zones are already drawn, so only the rows after them are taken: the GPU time,
            // when there is one, and the draw counts.
            for (size_t i = FrameProfiler::kZoneCount; i < rows.size(); ++i)
                row(kOverlayText, rows[i]);
        }
    }
    const auto shown = [&](DebugView view) { return !covered && s.debugSuite.showing(view); };
    if (shown(DebugView::Overview))
        for (const std::string& r : overviewLines(s))
            row(kOverlayText, r);
    // Both views share one block, so the renderer's name appears once when both are open; the GPU
    // time is added only for its own view.
    const bool gpuTiming = shown(DebugView::GpuTiming);
    if (gpuTiming || shown(DebugView::Renderer))
        for (const std::string& r : rendererLines(s.device->backendName(), gpuTiming, s.device->gpuFrameMs()))
            row(kOverlayText, r);
    if (shown(DebugView::ProfilerTable))
        for (const std::string& r : profilerTableLines(FrameProfiler::get()))
            row(kOverlayText, r);
    if (shown(DebugView::ProfilerPie)) {
        const float w = s.hud.width;
        s.hud.rect(w - 430.0f, 8.0f, 422.0f, 258.0f, kOverlayBacking);
        DebugSuite::renderProfilerPie(s.hud, w - 320.0f, 118.0f, 88.0f, FrameProfiler::get());
    }
    drawMobInspector(s);
    s.debugSuite.renderPalette(s.hud);
    // Needs the viewer in the selected slot as well as the Jade dimension, and does not depend on
    // the overlay level.
    if (s.world.activeDim == DimId::Jade && s.world.inventory.slot(s.world.inventory.selected).id == items::PollutionViewer)
        drawPollutionViewer(s, s.play.pass.pollutionPoints);
    // Asked for on every draw, even with the rows hidden, which keeps a joined game's packet
    // window running. The row comes after all the others, or at the top when they are hidden.
    const std::string net = networkLine(s);
    if (!net.empty())
        row(kOverlayText, net);
    drawPlayerList(s);
}

} // namespace tevak2
