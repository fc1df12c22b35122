#pragma once

// The tail of every pass: the menu pointer, the frame count, the end of capture
// and benchmark runs with their report lines and image, the present, and the
// frame cap.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

class World;
struct BenchSeries;
struct Session;

void presentFrame(Session& s);

// Whether the system cursor stays hidden while the pointer is free: the game
// draws its own over the menus and the inventory screen draws one of its own;
// only the other screens of play use the system's.
bool systemCursorHidden(int32_t gameState, bool inventoryOpen);

// The frame limit of the pass: the settings' cap with the background and
// stream-mode floors, and whether the software limiter holds the loop to it.
struct FrameCap {
    int cap = 0;
    bool limiter = false;
};
FrameCap frameCapOf(int fpsCap, bool streamMode, bool vsync, bool background, int benchFrames, bool capture,
                    int pacing);

// The limiter's deadline step: the seconds to sleep now (0 for none), the deadline
// moved on by whole intervals, or restarted when far behind or implausibly ahead.
double frameCapSleep(double now, double interval, double& deadline);

// Element min(floor(n x percent / 100), n - 1) of the sorted copy; -1 when empty.
double seriesPercentile(std::vector<double> samples, int percent);

// The run-end lines of a benchmark: zones, cost and frames.
std::vector<std::string> benchReportLines(const BenchSeries& b, int rd, double gpuAvgMs, size_t loaded, size_t meshes);

// Water units in a box of cells (inclusive): 16 less the state byte for each
// water cell, 16 for a source (state 255).
int64_t waterUnits(const World& world, const glm::ivec3& low, const glm::ivec3& high);

// The run-end line of a menu navigation check ("cubeboot-test", "whitespace-test",
// "orbital-test", "extras-test"); empty for any other menu. The extras check
// counts one more failure when it had not finished, and keeps that count.
std::string menuCheckLine(const std::string& menu, std::array<int32_t, 3>& failures, bool extrasFinished);

} // namespace tevak2
