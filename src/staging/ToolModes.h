#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

class Chunk;

// Offline terrain tools started from the command line. Each request is read
// from anywhere on the command line and already clamped to the tool's limits;
// the parse functions answer nullopt when the mode option, with the arguments
// it requires, is not present. A value that is no number of its kind is read
// as its leading number (0 when it has none) and, like a clamped value, said
// in the request's warnings before the run.

// How far from the world's middle a map may reach, in blocks: the world's edge.
// A map whose edge lies beyond it is refused with a message and exit status 1.
constexpr int kMapEdge = 30000000;

struct RiverMapRequest {
    std::string path;
    uint32_t seed = 1337;
    int centerX = 0;
    int centerZ = 0;
    int radius = 4096; // at least 128 (a smaller one is raised); a map past kMapEdge is refused
    int pixels = 1024; // 128..2048
    int givenPixels = 1024; // as the command line gave it, before clamping
    std::vector<std::string> warnings; // values read or clamped otherwise than given, each said before the run
};

struct ProbeColumnsRequest {
    int x0 = 0;
    int z0 = 0;
    int x1 = 0;
    int z1 = 0;
    int steps = 1; // 1..4096; steps + 1 columns are probed
    uint32_t seed = 1337;
    bool story = false;
    std::vector<std::string> warnings; // values read or clamped otherwise than given, each said before the run
};

struct WorldMapRequest {
    std::string path;
    uint32_t seed = 1337;
    int centerX = 0;
    int centerZ = 0;
    int radius = 4096; // at least 64 (a smaller one is raised); a map past kMapEdge is refused
    int pixels = 1024; // 64..4096
    int givenPixels = 1024; // as the command line gave it, before clamping
    bool story = false;
    std::vector<std::string> warnings; // values read or clamped otherwise than given, each said before the run
};

struct WorldgenBenchRequest {
    uint32_t seed = 1337;
    int span = 12; // 1..64 chunks per side
    std::vector<std::string> warnings; // values read or clamped otherwise than given, each said before the run
};

// False, with the reason logged, for a radius below 1 or a map around the
// centre that reaches past kMapEdge (the parse functions raise a radius first).
bool mapRadiusAllowed(const char* tool, int centerX, int centerZ, int radius);

std::optional<RiverMapRequest> parseRiverMapArgs(int argc, char** argv);
std::optional<ProbeColumnsRequest> parseProbeColumnsArgs(int argc, char** argv);
std::optional<WorldMapRequest> parseWorldMapArgs(int argc, char** argv);
std::optional<WorldgenBenchRequest> parseWorldgenBenchArgs(int argc, char** argv);

// Each prints its result lines on standard output and returns the exit status.
int runRiverGraphMap(const RiverMapRequest& req);
int runProbeColumns(const ProbeColumnsRequest& req);
int runWorldMap(const WorldMapRequest& req);
int runWorldgenBench(const WorldgenBenchRequest& req);

// The first terrain tool, in mode-table order, whose option is on the
// command line runs; nullopt when none is.
std::optional<int> runTerrainToolMode(int argc, char** argv);

// Index of the option's last occurrence that has `needs` arguments after it, or -1.
int findOption(int argc, char** argv, const char* option, int needs);
// Whether the flag is anywhere on the command line.
bool hasFlag(int argc, char** argv, const char* flag);

// A numeric argument: its leading decimal number; text that is no number reads as 0.
int parseIntArg(const char* text);
uint32_t parseSeedArg(const char* text);
// The text is one decimal whole number of 32 bits, signed or unsigned, and nothing else.
bool isWholeArg(const char* text);
bool isUnsignedArg(const char* text);

// Folds every block id and state byte of a generated chunk into a running
// 64-bit digest (layers from y 0 up, cells x + 16 z within a layer).
constexpr uint64_t kWorldgenDigestStart = 0x14650FB0739D0383ull;
uint64_t worldgenDigest(uint64_t digest, const Chunk& chunk);

} // namespace tevak2
