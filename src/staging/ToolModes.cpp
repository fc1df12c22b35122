/*
 * Reads the terrain tools' options, runs at most one tool and hands back its exit status.
 * runTerrainToolMode tries one parser after another; the first that finds its mode option fills a
 * request, and the matching run function carries it out. The parsers log nothing: they gather
 * warnings in the request, and the run function logs them before it builds a WorldGen. Option
 * values share one path: findOption gives the place, parseIntArg or parseSeedArg the number, and
 * isWholeArg or isUnsignedArg decides whether a warning is due. Results go to standard output,
 * warnings and the reason for a refusal to the log.
 */
#include "staging/ToolModes.h"

#include "staging/RunModes.h"

#include "block/BlockRegistry.h"
#include "util/Log.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tevak2 {
namespace {

// A value that is no number of its kind is read as its leading number (0 when
// it has none), as every tool reads its numbers, and said with the value used.
void warnBadValue(std::vector<std::string>& warnings, const char* option, const char* text, const char* expected,
                  const std::string& used)
{
    warnings.push_back(std::string(option) + " " + text + ": expected " + expected + "; " + used + " is used");
}

// An absent option leaves value untouched, so the request's default stands. A present one
// overwrites it even when the text is no number: "--radius abc" stores 0 with a warning, and the
// caller's later raise or clamp brings that 0 into range.
void readInt(int argc, char** argv, const char* option, int& value, std::vector<std::string>& warnings)
{
    int i = findOption(argc, argv, option, 1);
    if (i < 0)
        return;
    value = parseIntArg(argv[i + 1]);
    if (!isWholeArg(argv[i + 1]))
        warnBadValue(warnings, option, argv[i + 1], "a whole number", std::to_string(value));
}

void readSeed(int argc, char** argv, uint32_t& seed, std::vector<std::string>& warnings)
{
    int i = findOption(argc, argv, "--seed", 1);
    if (i < 0)
        return;
    seed = parseSeedArg(argv[i + 1]);
    if (!isUnsignedArg(argv[i + 1]))
        warnBadValue(warnings, "--seed", argv[i + 1], "an unsigned whole number of at most 32 bits",
                     std::to_string(seed));
}

void readCenter(int argc, char** argv, int& x, int& z, std::vector<std::string>& warnings)
{
    // Both numbers must follow the option, otherwise the default centre stays.
    int i = findOption(argc, argv, "--center", 2);
    if (i < 0)
        return;
    x = parseIntArg(argv[i + 1]);
    z = parseIntArg(argv[i + 2]);
    // Each number is checked on its own: "--center 10 x" gives the centre 10,0 and a single
    // warning, about the x.
    for (int k = 1; k <= 2; ++k)
        if (!isWholeArg(argv[i + k]))
            warnBadValue(warnings, "--center", argv[i + k], "two whole numbers, X and Z",
                         std::to_string(parseIntArg(argv[i + k])));
}

// The least radius a map tool draws: a smaller one, none included, is raised to it.
void raiseRadius(int& radius, int least, std::vector<std::string>& warnings)
{
    if (radius >= least)
        return;
    warnings.push_back("--radius " + std::to_string(radius) + ": below " + std::to_string(least) + "; " +
                       std::to_string(least) + " is used");
    radius = least;
}

// Tool runs are pure terrain: the mode table asks for a plain overworld generator.
constexpr GenMode kToolMode = GenMode::Overworld;

// A size outside the tool's range is said with the size used.
void warnClampedPixels(const char* tool, int given, int used)
{
    if (given != used)
        logWarn("%s: --pixels %d is outside what this tool draws; %d is used", tool, given, used);
}

} // namespace

// A large map builds every river basin (3,072 blocks across) its pixels land
// in and takes its time; only one past the world's edge, whose block
// coordinates would leave 32 bits, is refused.
bool mapRadiusAllowed(const char* tool, int centerX, int centerZ, int radius)
{
    if (radius < 1) {
        logError("%s: --radius %d is no radius: give a whole number of blocks, 1 or more", tool, radius);
        return false;
    }
    // Widened to 64 bits first, because the absolute value of INT_MIN does not fit an int and
    // centre plus radius can pass INT_MAX. The axis farther from the middle decides: a centre of
    // 29999000,0 with radius 4096 reaches 30003096 and is refused.
    const int64_t reach = std::max(std::abs(static_cast<int64_t>(centerX)), std::abs(static_cast<int64_t>(centerZ))) +
                          static_cast<int64_t>(radius);
    if (reach <= kMapEdge)
        return true;
    logError("%s: a radius of %d around %d,%d reaches past the world's edge (%d blocks from its middle); use a "
             "smaller --radius",
             tool, radius, centerX, centerZ, kMapEdge);
    return false;
}


// The scan runs to the end, so the last usable occurrence wins: "--seed 1 --seed 2" reads 2. An
// occurrence with too few arguments after it is passed over, so "--seed 5 --seed" still reads 5.
// What those arguments contain is not looked at here.
int findOption(int argc, char** argv, const char* option, int needs)
{
    int found = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0 && i + needs < argc)
            found = i;
    }
    return found;
}

bool hasFlag(int argc, char** argv, const char* flag)
{
    return findOption(argc, argv, flag, 0) >= 0;
}

bool isWholeArg(const char* text)
{
    char* end = nullptr;
    // strtoll reports overflow through errno but does not reset it on success, so an older error
    // would otherwise reject a good number.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // Four ways to fail: no digits at all, text left over ("12x"), more than a long long holds, or
    // more than an int holds ("3000000000"). Leading blanks and a sign pass, trailing blanks do
    // not.
    return end != text && *end == '\0' && errno == 0 && v >= INT_MIN && v <= INT_MAX;
}

bool isUnsignedArg(const char* text)
{
    // strtoull skips leading blanks and accepts a minus sign, wrapping the negated value around;
    // asking for a digit first rules out both. It also ensures that a number is read, so end need
    // not be compared with text below.
    if (text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    return *end == '\0' && errno == 0 && v <= UINT32_MAX;
}

int parseIntArg(const char* text)
{
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (end == text)
        return 0;
    // Too large a number stops at the limit instead of wrapping: "5000000000" gives 2147483647.
    // strtoll stops at its own limits in the same way, so even longer digit strings end up there
    // too.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

uint32_t parseSeedArg(const char* text)
{
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (end == text)
        return 0;
    // Unlike parseIntArg this keeps the low 32 bits: "4294967297" becomes seed 1, and "-1" becomes
    // 4294967295. isUnsignedArg rejects both texts, so readSeed warns and names the seed really
    // used.
    return static_cast<uint32_t>(v);
}

std::optional<RiverMapRequest> parseRiverMapArgs(int argc, char** argv)
{
    int at = findOption(argc, argv, "--rivergraph-map", 1);
    if (at < 0)
        return std::nullopt;
    RiverMapRequest req;
    req.path = argv[at + 1];
    readSeed(argc, argv, req.seed, req.warnings);
    readCenter(argc, argv, req.centerX, req.centerZ, req.warnings);
    readInt(argc, argv, "--radius", req.radius, req.warnings);
    readInt(argc, argv, "--pixels", req.pixels, req.warnings);
    // Copied after the reading and before the clamp, since runRiverGraphMap compares the two to
    // report a change: "--pixels 5000" leaves 5000 here and 2048 in pixels.
    req.givenPixels = req.pixels;
    // Only the lower limit is applied here. The upper one depends on the centre as well, so
    // mapRadiusAllowed checks it when the tool runs.
    raiseRadius(req.radius, 128, req.warnings);
    req.pixels = std::clamp(req.pixels, 128, 2048);
    return req;
}

std::optional<ProbeColumnsRequest> parseProbeColumnsArgs(int argc, char** argv)
{
    // The five values are taken by position, X0 Z0 X1 Z1 N; with fewer arguments after it the
    // option does not start the tool.
    int at = findOption(argc, argv, "--probe-columns", 5);
    if (at < 0)
        return std::nullopt;
    ProbeColumnsRequest req;
    for (int k = 1; k <= 5; ++k)
        if (!isWholeArg(argv[at + k]))
            warnBadValue(req.warnings, "--probe-columns", argv[at + k], "whole numbers X0 Z0 X1 Z1 N",
                         std::to_string(parseIntArg(argv[at + k])));
    req.x0 = parseIntArg(argv[at + 1]);
    req.z0 = parseIntArg(argv[at + 2]);
    req.x1 = parseIntArg(argv[at + 3]);
    req.z1 = parseIntArg(argv[at + 4]);
    req.steps = std::clamp(parseIntArg(argv[at + 5]), 1, 4096);
    if (req.steps != parseIntArg(argv[at + 5]))
        req.warnings.push_back(std::string("--probe-columns steps ") + argv[at + 5] + ": outside 1 to 4096; " +
                               std::to_string(req.steps) + " is used");
    readSeed(argc, argv, req.seed, req.warnings);
    req.story = hasFlag(argc, argv, "--story");
    return req;
}

std::optional<WorldMapRequest> parseWorldMapArgs(int argc, char** argv)
{
    int at = findOption(argc, argv, "--world-map", 1);
    if (at < 0)
        return std::nullopt;
    WorldMapRequest req;
    req.path = argv[at + 1];
    readSeed(argc, argv, req.seed, req.warnings);
    readCenter(argc, argv, req.centerX, req.centerZ, req.warnings);
    readInt(argc, argv, "--radius", req.radius, req.warnings);
    readInt(argc, argv, "--pixels", req.pixels, req.warnings);
    req.givenPixels = req.pixels;
    raiseRadius(req.radius, 64, req.warnings);
    req.pixels = std::clamp(req.pixels, 64, 4096);
    req.story = hasFlag(argc, argv, "--story");
    return req;
}

std::optional<WorldgenBenchRequest> parseWorldgenBenchArgs(int argc, char** argv)
{
    // The mode option takes no value of its own, so it counts even as the last word; the size
    // comes from "--span".
    if (findOption(argc, argv, "--bench-worldgen", 0) < 0)
        return std::nullopt;
    WorldgenBenchRequest req;
    readSeed(argc, argv, req.seed, req.warnings);
    readInt(argc, argv, "--span", req.span, req.warnings);
    // The warning is built while span still holds the given number: "--span 100" is quoted as 100
    // with 64 as the value used, and only then is the field overwritten.
    if (req.span != std::clamp(req.span, 1, 64))
        req.warnings.push_back("--span " + std::to_string(req.span) + ": outside 1 to 64; " +
                               std::to_string(std::clamp(req.span, 1, 64)) + " is used");
    req.span = std::clamp(req.span, 1, 64);
    return req;
}

int runRiverGraphMap(const RiverMapRequest& req)
{
    for (const std::string& warning : req.warnings)
        logWarn("%s", warning.c_str());
    warnClampedPixels("river graph map", req.givenPixels, req.pixels);
    // A refusal ends the run before a generator is built. The failure line is printed as well as
    // logged, so a caller that reads only standard output still learns of it.
    if (!mapRadiusAllowed("river graph map", req.centerX, req.centerZ, req.radius)) {
        std::printf("failed to export river graph map: %s\n", req.path.c_str());
        return 1;
    }
    WorldGen gen(req.seed, kToolMode, SuperflatConfig{});
    bool ok = gen.exportRiverGraphMap(req.path, req.centerX, req.centerZ, req.radius, req.pixels);
    // The statistics describe the graph near the centre and are printed whether or not the export
    // succeeded; ok alone sets the exit status.
    RiverGraphStats s = gen.riverGraphStatsNear(req.centerX, req.centerZ);
    std::printf("%s river graph map: %s\nseed=%u center=%d,%d radius=%d hash=%016llx nodes=%d edges=%d lakes=%d "
                "confluences=%d outlets=%d maxwidth=%.1f\n",
                ok ? "exported" : "failed to export", req.path.c_str(), req.seed, req.centerX, req.centerZ,
                req.radius, static_cast<unsigned long long>(s.hash), s.nodes, s.edges, s.lakes, s.confluences,
                s.outlets, static_cast<double>(s.maxWidth));
    return ok ? 0 : 1;
}

int runProbeColumns(const ProbeColumnsRequest& req)
{
    for (const std::string& warning : req.warnings)
        logWarn("%s", warning.c_str());
    BlockRegistry::init();
    WorldGen gen(req.seed, kToolMode, SuperflatConfig{});
    // Set before the first column is sampled, so that the whole line is probed under one setting.
    gen.dodivuvTerrain.store(req.story, std::memory_order_release);
    // Clamped again for a request that did not come from the parser: 0 steps would divide by zero
    // in the loop.
    const int steps = std::clamp(req.steps, 1, 4096);
    // Subtracted in 64 bits, as the ends can lie farther apart than an int holds: -2000000000 to
    // 2000000000 is 4000000000.
    const double dx = static_cast<double>(static_cast<int64_t>(req.x1) - req.x0);
    const double dz = static_cast<double>(static_cast<int64_t>(req.z1) - req.z0);
    // Both ends are included, which makes steps + 1 columns. From x 0 to 100 in 3 steps the
    // columns are 0, 33, 67 and 100. Each is worked out from the start, so rounding does not add
    // up; with more steps than blocks, columns repeat.
    for (int k = 0; k <= steps; ++k) {
        int x = static_cast<int>(req.x0 + static_cast<int64_t>(std::round(dx * k / steps)));
        int z = static_cast<int>(req.z0 + static_cast<int64_t>(std::round(dz * k / steps)));
        ClimateSample climate = gen.climateAt(x, z);
        RiverSample river = gen.riverSampleAt(x, z);
        std::printf("%6d %6d  surf=%3d terrain=%3d amp=%5.1f  %-18s t=%+.2f h=%+.2f  river=%d valley=%.2f water=%d "
                    "bed=%d\n",
                    x, z, gen.surfaceHeight(x, z), gen.terrainHeightAt(x, z),
                    static_cast<double>(gen.terrainAmpAt(x, z)), WorldGen::biomeStats(gen.biomeAt(x, z)).name,
                    static_cast<double>(climate.temperature), static_cast<double>(climate.humidity),
                    river.feature != 0 ? 1 : 0, static_cast<double>(river.valley), river.waterY, river.bedY);
    }
    return 0;
}

int runWorldMap(const WorldMapRequest& req)
{
    for (const std::string& warning : req.warnings)
        logWarn("%s", warning.c_str());
    warnClampedPixels("world map", req.givenPixels, req.pixels);
    if (!mapRadiusAllowed("world map", req.centerX, req.centerZ, req.radius)) {
        std::printf("failed to export world map: %s (seed=%u center=%d,%d radius=%d)\n", req.path.c_str(), req.seed,
                    req.centerX, req.centerZ, req.radius);
        return 1;
    }
    BlockRegistry::init();
    WorldGen gen(req.seed, kToolMode, SuperflatConfig{});
    gen.dodivuvTerrain.store(req.story, std::memory_order_release);
    bool ok = gen.exportWorldMap(req.path, req.centerX, req.centerZ, req.radius, req.pixels);
    std::printf("%s world map: %s (seed=%u center=%d,%d radius=%d)\n", ok ? "exported" : "failed to export",
                req.path.c_str(), req.seed, req.centerX, req.centerZ, req.radius);
    return ok ? 0 : 1;
}

// Generates a square of chunks from chunk 300,300 on and reports the mean time and one digest over
// all of them. The river sample at 4800,4800 lies at that first chunk's corner (300 x 16) and is
// taken before any clock starts, so work done by that first query is left out of the time.
int runWorldgenBench(const WorldgenBenchRequest& req)
{
    for (const std::string& warning : req.warnings)
        logWarn("%s", warning.c_str());
    BlockRegistry::init();
    WorldGen gen(req.seed, kToolMode, SuperflatConfig{});
    (void)gen.riverSampleAt(4800, 4800);
    const int span = std::clamp(req.span, 1, 64);
    uint64_t digest = kWorldgenDigestStart;
    std::chrono::steady_clock::duration spent{};
    for (int cz = 300; cz < 300 + span; ++cz) {
        for (int cx = 300; cx < 300 + span; ++cx) {
            Chunk chunk(ChunkPos{cx, cz});
            auto t0 = std::chrono::steady_clock::now();
            gen.generateChunk(chunk);
            // Only generateChunk lies between the two clock readings; constructing the chunk and
            // digesting it are not timed.
            spent += std::chrono::steady_clock::now() - t0;
            // Each chunk's digest starts from the previous one's, so the result depends on loop
            // order and span. Digests can be compared only between runs with the same seed, span
            // and order.
            digest = worldgenDigest(digest, chunk);
        }
    }
    const int chunks = span * span;
    double ms = std::chrono::duration<double, std::milli>(spent).count() / chunks;
    std::printf("worldgen bench: %d chunks, %.2f ms/chunk, digest %016llx\n", chunks, ms,
                static_cast<unsigned long long>(digest));
    return 0;
}

// A status of 0 is still an answer: the caller must test whether the optional holds a value, not
// the value itself. With several mode options given, the earliest test below wins, wherever they
// stand on the command line.
std::optional<int> runTerrainToolMode(int argc, char** argv)
{
    if (auto req = parseRiverMapArgs(argc, argv))
        return runRiverGraphMap(*req);
    if (auto req = parseProbeColumnsArgs(argc, argv))
        return runProbeColumns(*req);
    if (auto req = parseWorldMapArgs(argc, argv))
        return runWorldMap(*req);
    if (auto req = parseWorldgenBenchArgs(argc, argv))
        return runWorldgenBench(*req);
    return std::nullopt;
}

// Each cell takes two xor-and-multiply steps, first its id, then its state, so swapped cells or a
// state moved to a neighbour normally change the result. The product wraps at 64 bits, which is
// well defined for unsigned numbers.
uint64_t worldgenDigest(uint64_t h, const Chunk& chunk)
{
    constexpr uint64_t kPrime = 0x100000001B3ull;
    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
        const ChunkSection& sec = chunk.section(s);
        const uint8_t* states = sec.states.get();
        for (int i = 0; i < ChunkSection::VOL; ++i) {
            h = (h ^ static_cast<uint16_t>(sec.getIndex(i))) * kPrime;
            // A section without a state array counts as all zeros, so it digests the same as one
            // whose array holds only zeros.
            h = (h ^ (states ? states[i] : 0u)) * kPrime;
        }
    }
    return h;
}

} // namespace tevak2
