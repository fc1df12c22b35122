#pragma once

// The report lines at the end of a run of counted frames: the fluid captures'
// water accounts, the streaming test, the benchmark's figures, the terrain
// residency and the menu navigation checks. Main thread only.

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class World;
struct BenchSeries;
struct Session;

// Logs the lines the run's options ask for.
void runEndReports(Session& s);

// Element min(floor(n x percent / 100), n - 1) of the sorted copy; -1 when empty.
double seriesPercentile(std::vector<double> samples, int percent);

// "bench passes: main A opaque B ... | sum S frame F longest L ms over N split
// frames (how)": each pass's mean over the split frames, their sum, and the same
// frames' mean and longest length.
std::string benchPassLine(const BenchSeries& b);
// The run-end lines of a benchmark: zones, cost, frames, then passes (when frames were split).
std::vector<std::string> benchReportLines(const BenchSeries& b, int rd, double gpuAvgMs, size_t loaded, size_t meshes);

// Water units in a box of cells (inclusive): 16 less the state byte for each
// water cell, 16 for a source (state 255).
int64_t waterUnits(const World& world, const glm::ivec3& low, const glm::ivec3& high);

// The run-end line of a menu navigation check ("cubeboot-test", "whitespace-test",
// "orbital-test", "extras-test"); empty for any other menu. The extras check
// counts one more failure when it had not finished, and keeps that count.
std::string menuCheckLine(const std::string& menu, std::array<int32_t, 3>& failures, bool extrasFinished);

} // namespace tevak2
