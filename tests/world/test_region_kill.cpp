// A child process saves a world of four regions over and over and is killed
// with SIGKILL at random moments; after every kill the world must load with
// every chunk of the last completed save, none of them older.
#include "world/ByteIO.h"
#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/ChunkRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace fs = std::filesystem;
using namespace tevak2;

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kChunksPerRegion = 8;
constexpr int kRegionCoords[4][2] = {{0, 0}, {1, 0}, {0, -1}, {-1, 1}};
constexpr uint32_t kReady = 0;
constexpr uint32_t kTempSurvived = 0xFFFFFFFF;
constexpr uint32_t kFlushFailed = 0xFFFFFFFE;
// The generation stamp: four state bytes on stone cells of the top section.
constexpr int kStampY = 250;

std::vector<ChunkPos> worldChunks()
{
    std::vector<ChunkPos> out;
    for (const auto& r : kRegionCoords)
        for (int i = 0; i < kChunksPerRegion; ++i)
            out.push_back({r[0] * 32 + (i % 4) * 7, r[1] * 32 + (i / 4) * 5});
    return out;
}

// Terrain that differs per chunk, with two carved cells, so that records have
// the size and shape of real ones.
std::unique_ptr<Chunk> patternChunk(ChunkPos pos)
{
    auto c = std::make_unique<Chunk>(pos);
    uint32_t h = static_cast<uint32_t>(pos.x) * 0x9E3779B1u ^ static_cast<uint32_t>(pos.z) * 0x85EBCA77u;
    auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return h;
    };
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            const int top = 40 + static_cast<int>(next() % 24);
            for (int y = 0; y < top; ++y)
                c->setBlock(x, y, z, next() % 40 == 0 ? BlockId::IronOre : BlockId::Stone);
            c->setBlock(x, top, z, BlockId::Grass);
        }
    BitVolume v;
    v.palette = {BlockId::Air, BlockId::Planks};
    // A slab whose height differs per chunk.
    for (int i = 0; i < BitVolume::kBits; ++i)
        v.bits[i] = (i >> 8) < 4 + static_cast<int>(h % 8) ? 1 : 0;
    v.rebuild();
    auto shared = std::make_shared<const BitVolume>(std::move(v));
    for (int k = 0; k < 2; ++k) {
        c->setBlock(3 + k, 120, 3, BlockId::ChiseledBlock);
        c->putChisel(Chunk::cellKey(3 + k, 120, 3), shared);
    }
    for (int i = 0; i < 4; ++i)
        c->setBlock(i, kStampY, 0, BlockId::Stone);
    return c;
}

void stamp(Chunk& c, uint32_t generation)
{
    for (int i = 0; i < 4; ++i)
        c.setBlockState(i, kStampY, 0, static_cast<uint8_t>(generation >> (8 * i)));
}

uint32_t stampOf(const Chunk& c)
{
    uint32_t g = 0;
    for (int i = 0; i < 4; ++i)
        g |= static_cast<uint32_t>(c.getBlockState(i, kStampY, 0)) << (8 * i);
    return g;
}

Bytes readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    Bytes bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

bool anyTemporary(const fs::path& regionDir)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(regionDir, ec))
        if (e.path().extension() == ".tmp")
            return true;
    return false;
}

int countTemporaries(const fs::path& regionDir)
{
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(regionDir, ec))
        n += e.path().extension() == ".tmp";
    return n;
}

void sendToken(int fd, uint32_t token)
{
    uint8_t b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(token >> (8 * i));
    if (::write(fd, b, sizeof b) != static_cast<ssize_t>(sizeof b))
        ::_exit(4);
}

// The child: loads what it can, then saves every chunk with a rising stamp,
// reporting each save that flushAndWait confirms.
[[noreturn]] void saveUntilKilled(const std::string& folder, std::vector<std::unique_ptr<Chunk>>& chunks,
                                  uint32_t generation, int reportFd)
{
#if defined(__linux__)
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0)
        ::dup2(devNull, STDERR_FILENO);
    {
        RegionManager rm(folder);
        // One load per region brings its file in, as streaming would.
        for (size_t i = 0; i < chunks.size(); i += kChunksPerRegion) {
            Chunk loaded(chunks[i]->pos());
            rm.loadChunk(chunks[i]->pos(), loaded);
        }
        sendToken(reportFd, kReady);
        for (int round = 0; round < 100000; ++round) {
            ++generation;
            for (auto& c : chunks) {
                stamp(*c, generation);
                rm.saveChunk(*c);
            }
            if (!rm.flushAndWait()) {
                sendToken(reportFd, kFlushFailed);
                break;
            }
            // Every region was just written: no temporary may be left beside them.
            sendToken(reportFd, anyTemporary(fs::path(folder) / "region") ? kTempSurvived : generation);
        }
    }
    ::_exit(0);
}

struct KillTally {
    int rounds = 0;
    int killedBeforeFirstSave = 0;
    int chunksLost = 0;
    int chunksOlder = 0;
    int chunksWrong = 0;
    int damagedFiles = 0;
    int temporariesAfterKill = 0;
    int temporariesSurvivingASave = 0;
    int flushFailures = 0;
};

class RegionKill : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "tevak2_kill_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // The first completed save, made here, in the parent.
        RegionManager rm(dir.string());
        for (ChunkPos pos : worldChunks()) {
            patterns.push_back(patternChunk(pos));
            stamp(*patterns.back(), 0);
            patternRecords[key(pos)] = RegionManager::serializeChunk(*patterns.back());
            stamp(*patterns.back(), 1);
            rm.saveChunk(*patterns.back());
            floor[key(pos)] = 1;
        }
        ASSERT_TRUE(rm.flushAndWait());
        generation = 1;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static int64_t key(ChunkPos p) { return (static_cast<int64_t>(p.x) << 32) ^ static_cast<uint32_t>(p.z); }
    std::string regionFile(int rx, int rz) const
    {
        return (dir / "region" / ("r." + std::to_string(rx) + "." + std::to_string(rz) + ".t2r")).string();
    }

    // Cuts a region file in half, the first whole one from `which` on; the chunks
    // whose records lie past the cut are no longer expected until a save completes.
    void damageRegion(int which)
    {
        for (int k = 0; k < 4; ++k) {
            const int rx = kRegionCoords[(which + k) % 4][0], rz = kRegionCoords[(which + k) % 4][1];
            const std::string path = regionFile(rx, rz);
            const Bytes whole = readWholeFile(path);
            RegionManager::Region region;
            testing::internal::CaptureStderr();
            const bool intact = RegionManager::parseRegionBytes(region, whole, rx, rz);
            testing::internal::GetCapturedStderr();
            if (!intact)
                continue;
            fs::resize_file(path, whole.size() / 2);
            RegionManager::Region salvaged;
            testing::internal::CaptureStderr();
            RegionManager::parseRegionBytes(salvaged, Bytes(whole.begin(), whole.begin() + whole.size() / 2), rx, rz);
            testing::internal::GetCapturedStderr();
            for (ChunkPos pos : worldChunks()) {
                const uint16_t index = static_cast<uint16_t>((pos.x & 31) + 32 * (pos.z & 31));
                if ((pos.x >> 5) == rx && (pos.z >> 5) == rz && salvaged.records.count(index) == 0) {
                    floor.erase(key(pos));
                    cutAway.insert(key(pos));
                }
            }
            ++damaged;
            return;
        }
    }

    // The chunk holds the pattern of its position, whatever its stamp.
    bool holdsPattern(Chunk& c)
    {
        stamp(c, 0);
        return RegionManager::serializeChunk(c) == patternRecords[key(c.pos())];
    }

    // One child, killed after a random delay; then the world is checked.
    void killRound(std::mt19937& rng, double spanFactor, bool ordinary, KillTally& tally)
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveUntilKilled(dir.string(), patterns, generation, fds[1]);
        }
        ::close(fds[1]);
        pollfd pfd{fds[0], POLLIN, 0};
        ASSERT_EQ(::poll(&pfd, 1, 20000), 1) << "the saving child never became ready";
        const Clock::time_point ready = Clock::now();
        const double spanUs = std::max(500.0, saveMicros * spanFactor);
        const auto delay = std::chrono::microseconds(static_cast<int64_t>(std::uniform_real_distribution<>(0, spanUs)(rng)));
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        std::vector<uint32_t> tokens;
        uint8_t buf[4096];
        Bytes all;
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            all.insert(all.end(), buf, buf + n);
        ::close(fds[0]);
        for (size_t i = 0; i + 4 <= all.size(); i += 4)
            tokens.push_back(all[i] | all[i + 1] << 8 | all[i + 2] << 16 | static_cast<uint32_t>(all[i + 3]) << 24);
        ASSERT_FALSE(tokens.empty());
        ASSERT_EQ(tokens.front(), kReady);

        uint32_t completed = 0;
        for (size_t i = 1; i < tokens.size(); ++i) {
            if (tokens[i] == kTempSurvived)
                ++tally.temporariesSurvivingASave;
            else if (tokens[i] == kFlushFailed)
                ++tally.flushFailures;
            else
                completed = tokens[i];
        }
        if (tokens.size() >= 2 && completed > 0) {
            // Learns how long a save takes, so that kills land inside saves.
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - ready).count() /
                              static_cast<double>(tokens.size() - 1);
            saveMicros = 0.8 * saveMicros + 0.2 * std::min(us, 200000.0);
        } else {
            // Killed before any save finished: saves take longer than thought.
            saveMicros = std::min(saveMicros * 1.25, 200000.0);
        }
        if (completed == 0)
            ++tally.killedBeforeFirstSave;
        ++tally.rounds;
        tally.temporariesAfterKill += countTemporaries(dir / "region");
        verifyWorld(completed, ordinary, tally);
    }

    void verifyWorld(uint32_t completed, bool ordinary, KillTally& tally)
    {
        if (ordinary) {
            for (const auto& r : kRegionCoords) {
                const Bytes bytes = readWholeFile(regionFile(r[0], r[1]));
                RegionManager::Region region;
                tally.damagedFiles += !RegionManager::parseRegionBytes(region, bytes, r[0], r[1]);
            }
        }
        testing::internal::CaptureStderr();
        RegionManager rm(dir.string());
        uint32_t newest = generation;
        for (ChunkPos pos : worldChunks()) {
            auto it = floor.find(key(pos));
            const bool expected = completed > 0 || it != floor.end();
            const uint32_t least = completed > 0 ? completed : (it != floor.end() ? it->second : 0);
            Chunk c(pos);
            if (!rm.loadChunk(pos, c)) {
                // A chunk the cut took stays out while only its kept copy holds it: the
                // child that read the cut file does not save the chunk made in its place.
                tally.chunksLost += expected && cutAway.count(key(pos)) == 0;
                continue;
            }
            cutAway.erase(key(pos));
            const uint32_t g = stampOf(c);
            tally.chunksOlder += expected && g < least;
            tally.chunksWrong += !holdsPattern(c);
            floor[key(pos)] = g;
            newest = std::max(newest, g);
        }
        testing::internal::GetCapturedStderr();
        generation = newest;
    }

    fs::path dir;
    std::map<int64_t, uint32_t> floor; // chunks expected on disk, with their least stamp
    uint32_t generation = 0;           // the highest stamp ever written
    double saveMicros = 20000.0;       // running mean time of one save in the child
    int damaged = 0;                   // region files cut so far
    std::set<int64_t> cutAway;         // chunks a cut took, not yet seen back
    std::vector<std::unique_ptr<Chunk>> patterns; // every chunk of the world, built once
    std::map<int64_t, Bytes> patternRecords;        // their records with stamp 0
};

void report(const char* what, const KillTally& t)
{
    std::printf("%s: %d kills (%d before the first save completed): %d chunks lost, %d older than the last "
                "completed save, %d damaged files; %d temporaries seen after kills, %d left after a save\n",
                what, t.rounds, t.killedBeforeFirstSave, t.chunksLost, t.chunksOlder, t.damagedFiles,
                t.temporariesAfterKill, t.temporariesSurvivingASave);
}

} // namespace

TEST_F(RegionKill, DamagedRegionLosesNothingToRandomKills)
{
    std::mt19937 rng(20240611);
    KillTally tally;
    for (int round = 0; round < 105 && !HasFatalFailure(); ++round) {
        damageRegion(round % 4);
        // About half inside the first save, where the damaged file is kept aside.
        killRound(rng, 2.0, false, tally);
    }
    std::printf("%d region files cut\n", damaged);
    report("damaged region", tally);
    // Every chunk comes back once a save over a whole file has brought it in:
    // the first save here replaces a file still cut, the second saves them all.
    for (int pass = 0; pass < 2; ++pass) {
        testing::internal::CaptureStderr();
        RegionManager rm(dir.string());
        for (const auto& c : patterns) {
            Chunk probe(c->pos());
            rm.loadChunk(c->pos(), probe);
            rm.saveChunk(*c);
        }
        EXPECT_TRUE(rm.flushAndWait());
        testing::internal::GetCapturedStderr();
    }
    RegionManager back(dir.string());
    for (const auto& c : patterns) {
        Chunk loaded(c->pos());
        EXPECT_TRUE(back.loadChunk(c->pos(), loaded)) << c->pos().x << "," << c->pos().z;
    }
    EXPECT_EQ(tally.chunksLost, 0);
    EXPECT_EQ(tally.chunksOlder, 0);
    EXPECT_EQ(tally.chunksWrong, 0);
    EXPECT_EQ(tally.temporariesSurvivingASave, 0);
    EXPECT_EQ(tally.flushFailures, 0);
    EXPECT_GE(tally.rounds, 100);
}

TEST_F(RegionKill, OrdinarySavesLoseNothingToRandomKills)
{
    std::mt19937 rng(7);
    KillTally tally;
    for (int round = 0; round < 100 && !HasFatalFailure(); ++round)
        killRound(rng, 2.0, true, tally);
    report("ordinary saves", tally);
    EXPECT_EQ(tally.chunksLost, 0);
    EXPECT_EQ(tally.chunksOlder, 0);
    EXPECT_EQ(tally.chunksWrong, 0);
    EXPECT_EQ(tally.damagedFiles, 0);
    EXPECT_EQ(tally.temporariesSurvivingASave, 0);
    EXPECT_EQ(tally.flushFailures, 0);
    EXPECT_GE(tally.rounds, 100);

    // The next save of every region leaves no temporary behind.
    RegionManager rm(dir.string());
    for (ChunkPos pos : worldChunks()) {
        auto c = patternChunk(pos);
        stamp(*c, generation + 1);
        rm.saveChunk(*c);
    }
    ASSERT_TRUE(rm.flushAndWait());
    EXPECT_FALSE(anyTemporary(dir / "region"));
}
