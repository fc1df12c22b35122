#include "session/hud/DiagnosticOverlay.h"

#include "session/hud/HudPanels.h"
#include "session/world/Streaming.h"
#include "session/Session.h"
#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "net/Client.h"
#include "ui/DebugSuite.h"
#include "ui/UiDraw.h"
#include "util/FrameProfiler.h"
#include "world/gen/WorldGen.h"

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

std::string overlayFormat(const char* fmt, auto... values)
{
    char line[160];
    std::snprintf(line, sizeof line, fmt, values...);
    return line;
}

std::string rayTracingLine(Session& s)
{
    if (s.device->supportsRayTracing())
        return std::string("RAY TRACING  ") + s.device->backendName();
    return "RAY TRACING  UNSUPPORTED (NEED METAL OR VULKAN RAY TRACING)";
}

std::string creativeLine(Session& s)
{
    const glm::ivec3 b(glm::floor(s.player.pos));
    std::string line = overlayFormat("XYZ %d %d %d", b.x, b.y, b.z);
    if (const Dimension* d = activeDimension(s))
        line += std::string("  BIOME ") + WorldGen::biomeStats(d->generator().biomeAt(b.x, b.z)).name;
    return line;
}

// Hosting, or a client still on its way in; a connected client's line needs
// the transport's packet rates, which it does not report.
std::string networkLine(const Session& s)
{
    if (s.frame.host)
        return hostingLine(s.frame.host->connectedRemotePlayers());
    if (s.frame.client && !s.frame.client->connected())
        return "NET: CONNECTING...";
    return {};
}

} // namespace

int32_t nextOverlayLevel(int32_t level)
{
    return level >= 0 && level < 2 ? level + 1 : 0;
}

std::string fpsLine(double fps)
{
    if (!(fps > 0.0))
        return "FPS 0";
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
    for (int32_t z = 0; z < FrameProfiler::kZoneCount; ++z)
        rows.push_back(overlayFormat("%-8s %6.2f ms  (max %6.2f)", FrameProfiler::zoneName(z), p.avgMs(z), p.maxMs(z)));
    if (gpuMs >= 0.0)
        rows.push_back(overlayFormat("%-8s %6.2f ms", "gpu", gpuMs));
    rows.push_back(overlayFormat("draws %.0f  culled %.0f  occl %.0f  tris %.0fk", p.avgCount(FrameProfiler::ChunkDraws),
                                 p.avgCount(FrameProfiler::FrustumCulled), p.avgCount(FrameProfiler::OcclusionCulled),
                                 p.avgCount(FrameProfiler::Triangles) / 1000.0));
    return rows;
}

std::string hostingLine(size_t players)
{
    return "NET: hosting  " + std::to_string(players) + (players == 1 ? " player" : " players");
}

void stepOverlayKey(Session& s)
{
    if (s.chat.isOpen || s.args.captureRun() || !s.input.keyPressed(kOverlayKey))
        return;
    s.frame.overlayLevel = nextOverlayLevel(s.frame.overlayLevel);
}

void drawDiagnosticOverlays(Session& s)
{
    float y = kOverlayTop;
    const auto row = [&](const glm::vec4& colour, const std::string& text) {
        // A dark strip keeps the figures readable over a bright sky.
        s.hud.rect(kOverlayLeft - 4.0f, y - 2.0f, uidraw::textWidth(s.hud, text, kOverlayScale) + 8.0f, kOverlayRow,
                   kOverlayBacking);
        hudSay(s, kOverlayPanel, kOverlayLeft, y, kOverlayScale, colour, text);
        y += kOverlayRow;
    };
    const int32_t level = s.frame.overlayLevel;
    if (level >= 1) {
        const double fps = s.frame.smoothedFps;
        row(fpsColour(fps), fpsLine(fps));
        if (s.settings.rayTracing)
            row(kOverlayText, rayTracingLine(s));
        if (s.player.mode == GameMode::Creative)
            row(kOverlayText, creativeLine(s));
        if (level == 2)
            for (const std::string& r : profilerRows(FrameProfiler::get(), s.device->gpuFrameMs()))
                row(kOverlayText, r);
    }
    if (s.debugSuite.showing(DebugView::ProfilerPie)) {
        const float w = s.hud.width;
        s.hud.rect(w - 430.0f, 8.0f, 422.0f, 258.0f, kOverlayBacking);
        DebugSuite::renderProfilerPie(s.hud, w - 320.0f, 118.0f, 88.0f, FrameProfiler::get());
    }
    s.debugSuite.renderPalette(s.hud);
    const std::string net = networkLine(s);
    if (!net.empty())
        row(kOverlayText, net);
}

} // namespace tevak2
