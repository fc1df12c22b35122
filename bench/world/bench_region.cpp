#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/ChunkRecord.h"

#include "support/GeneratedLikeChunk.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tevak2;

namespace {

using benchsupport::generatedLikeChunk;

struct ScratchFolder {
    ScratchFolder()
    {
        std::string tmpl = (fs::temp_directory_path() / "tevak2_bench_region_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr)
            std::abort();
        path = tmpl;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

void BM_SerializeChunk(benchmark::State& state)
{
    auto c = generatedLikeChunk({3, 4});
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> rec = RegionManager::serializeChunk(*c);
        bytes = rec.size();
        benchmark::DoNotOptimize(rec.data());
    }
    state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeChunk);

void BM_DeserializeChunk(benchmark::State& state)
{
    auto c = generatedLikeChunk({3, 4});
    const std::vector<uint8_t> rec = RegionManager::serializeChunk(*c);
    Chunk target({3, 4});
    for (auto _ : state) {
        RegionManager::deserializeChunk(target, rec);
        benchmark::DoNotOptimize(target.height(0, 0));
    }
}
BENCHMARK(BM_DeserializeChunk);

void BM_SaveRegionAndFlush(benchmark::State& state)
{
    ScratchFolder dir;
    std::vector<std::unique_ptr<Chunk>> chunks;
    for (int i = 0; i < 64; ++i)
        chunks.push_back(generatedLikeChunk({i % 8, i / 8}));
    RegionManager rm(dir.path);
    for (auto _ : state) {
        for (const auto& c : chunks)
            rm.saveChunk(*c);
        if (!rm.flushAndWait())
            state.SkipWithError("region write failed");
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_SaveRegionAndFlush)->Unit(benchmark::kMillisecond);

// Writes one region of 64 chunks so the load benchmarks have a file to read.
void writeLoadFixture(const std::string& folder)
{
    RegionManager rm(folder);
    for (int i = 0; i < 64; ++i)
        rm.saveChunk(*generatedLikeChunk({i % 8, i / 8}));
    rm.flush();
}

void BM_LoadChunkCached(benchmark::State& state)
{
    ScratchFolder dir;
    writeLoadFixture(dir.path);
    RegionManager rm(dir.path);
    Chunk c({0, 0});
    rm.loadChunk({0, 0}, c);
    int i = 0;
    for (auto _ : state) {
        const ChunkPos pos{i % 8, (i / 8) % 8};
        benchmark::DoNotOptimize(rm.loadChunk(pos, c));
        ++i;
    }
}
BENCHMARK(BM_LoadChunkCached);

void BM_LoadChunkUncached(benchmark::State& state)
{
    ScratchFolder dir;
    writeLoadFixture(dir.path);
    Chunk c({0, 0});
    for (auto _ : state) {
        // A new manager has nothing cached: every load reads and parses the file.
        state.PauseTiming();
        auto rm = std::make_unique<RegionManager>(dir.path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(rm->loadChunk({5, 5}, c));
        state.PauseTiming();
        rm.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadChunkUncached)->Unit(benchmark::kMicrosecond);

// One manager streaming through a wide world: each load is in a region it has
// not cached (more regions than it keeps), in a folder of 256 region files.
// Arg 1: the regions are on disk; arg 0: new ground, whose files are missing.
void BM_OpenRegionsOfAWideWorld(benchmark::State& state)
{
    constexpr int kSide = 16;
    ScratchFolder dir;
    {
        RegionManager rm(dir.path);
        for (int i = 0; i < kSide * kSide; ++i)
            rm.saveChunk(*generatedLikeChunk({(i % kSide) * 32, (i / kSide) * 32}));
        if (!rm.flushAndWait())
            std::abort();
    }
    const bool onDisk = state.range(0) != 0;
    RegionManager rm(dir.path);
    Chunk c({0, 0});
    int i = 0;
    for (auto _ : state) {
        const int r = i++ % (kSide * kSide);
        const int rx = (r % kSide) + (onDisk ? 0 : 64);
        const int rz = r / kSide;
        benchmark::DoNotOptimize(rm.loadChunk({rx * 32, rz * 32}, c));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenRegionsOfAWideWorld)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Parsing the image of 64 generated chunks whole, and with one bit of the
// first entry's length changed, so that the reader steps byte by byte to the
// next whole entry: the price of keeping every entry past damaged framing.
RegionManager::Region sixtyFourChunks()
{
    RegionManager::Region region;
    for (int i = 0; i < 64; ++i)
        region.records[static_cast<uint16_t>(i % 8 + 32 * (i / 8))] = RegionManager::serializeChunk(*generatedLikeChunk({i % 8, i / 8}));
    return region;
}

void BM_ParseWholeRegion(benchmark::State& state)
{
    const std::vector<uint8_t> image = RegionManager::regionImage(sixtyFourChunks());
    for (auto _ : state) {
        RegionManager::Region region;
        benchmark::DoNotOptimize(RegionManager::parseRegionBytes(region, image, 0, 0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}
BENCHMARK(BM_ParseWholeRegion)->Unit(benchmark::kMicrosecond);

void BM_ParseRegionWithADamagedLength(benchmark::State& state)
{
    std::vector<uint8_t> image = RegionManager::regionImage(sixtyFourChunks());
    image[6 + 3] ^= 0x01;
    // The reader warns about the damage at every parse; the warnings go nowhere here.
    const int err = ::dup(STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDERR_FILENO);
    size_t kept = 0;
    for (auto _ : state) {
        RegionManager::Region region;
        benchmark::DoNotOptimize(RegionManager::parseRegionBytes(region, image, 0, 0));
        kept = region.records.size();
    }
    ::dup2(err, STDERR_FILENO);
    ::close(err);
    ::close(devNull);
    state.counters["records_kept"] = static_cast<double>(kept);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}
BENCHMARK(BM_ParseRegionWithADamagedLength)->Unit(benchmark::kMicrosecond);

} // namespace
