#pragma once

// The frame-rate overlay with its profiler rows (F1 cycles off, frame rate,
// frame rate with profiler rows), the debug suite's overview, renderer and
// profiler panels, the network status line and the player list, drawn over the
// HUD and screens, under the menus. Main thread only.

#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class FrameProfiler;
struct Input;
struct Settings;
struct HudRefs;

// 0 -> 1 -> 2 -> 0.
int32_t nextOverlayLevel(int32_t level);
// "FPS 60  (16.7 ms)"; a rate of 0 or less reads as 0 with no frame time.
std::string fpsLine(double fps);
// Green at 50 fps or more, yellow at 30 or more, red below.
glm::vec4 fpsColour(double fps);
// One row per zone, then "gpu" when the device times it (not negative), then the counters.
std::vector<std::string> profilerRows(const FrameProfiler& profiler, double gpuMs);
std::string hostingLine(size_t players);
// A connected client's line: "NET: ok  rx 30/s  tx 20/s" while the host was heard
// from within 1.5 s, else "NET: host silent 4s (recovering)".
std::string clientNetLine(float rxPerSecond, float txPerSecond, double silentSeconds);
// The compass word of a yaw in degrees: "EAST (+X)" from 315 to below 45, then
// south, west and north each a quarter on.
const char* facingName(float yawDegrees);
// The overview's name of a dimension: the HUD's name, or for the dimensions
// the HUD leaves unnamed (the dungeon, the Zodazed, a pocket) the travel's.
std::string debugDimensionName(uint8_t dim);
// "RENDERER " + the back end; with GPU timing its frame time or "NOT EXPOSED" when negative.
std::vector<std::string> rendererLines(const char* backend, bool gpuTiming, double gpuMs);
// The debug suite's profiler table: one "%-9s %6.2f ms   max %6.2f" line per zone.
std::vector<std::string> profilerTableLines(const FrameProfiler& profiler);

// F1 while chat is closed, outside capture runs: the overlay's next level.
void stepOverlayKey(int32_t& overlayLevel, const Input& input, bool chatOpen, bool captureRun);
void drawDiagnosticOverlays(HudRefs& s);

} // namespace tevak2
