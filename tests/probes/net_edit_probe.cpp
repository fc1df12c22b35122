// A guest of a running host over real UDP, for the hosting scripts: "place"
// puts a glass block beside the spot the host's world sync names, standing
// there, and reads it back from the chunk the host sends, then prints the
// cell; "check X
// Y Z" only reads it back, as after a restart. Exit status 0 when the block is
// there. "stay" only joins and stays, as a second guest beside another, until
// it is killed or its time runs out. "pack WORLD" writes the placing guest's
// pack (a few stones and glass) into a stopped host's world folder.
#include "block/BlockId.h"
#include "net/Client.h"
#include "support/ProbePack.h"
#include "world/Chunk.h"
#include "world/ChunkRecord.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace tevak2 {
namespace {

constexpr double kProbeTimeout = 30.0;
constexpr double kAskPeriod = 0.5;
constexpr uint8_t kSurvival = 0;
// How long a try at one cell beside the spawn waits for the host's answer.
constexpr double kTryPeriod = 3.0;
// The four cells beside the feet at the spawn, in the order tried: the glass
// goes on the ground there, or on a stone put against the side of the block
// the probe stands on where the ground there is lower.
constexpr glm::ivec3 kBeside[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
// The placing guest's account, and a pack with a stone and a glass for each try.
constexpr uint8_t kPlacerAccount = 0x51;
const std::vector<probes::PackedBlock> kPlacerPack = {{BlockId::Stone, 8}, {BlockId::Glass, 8}};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

glm::ivec3 probeCell(const glm::vec3& spawn, int attempt)
{
    return glm::ivec3(glm::floor(spawn)) + kBeside[attempt % 4];
}

net::PlayerState standingAt(const glm::vec3& pos)
{
    net::PlayerState s;
    s.pos = pos;
    return s;
}

ChunkPos chunkOfCell(const glm::ivec3& cell)
{
    return {cell.x >> 4, cell.z >> 4};
}

// What the host answered for the cell's chunk: nothing yet, pristine (untouched
// terrain, so no edit is in it) or a copy holding `block` at the cell.
struct ProbeRead {
    bool answered = false;
    bool pristine = false;
    BlockId block = BlockId::Air;
};

void readAnswers(net::Client& client, const glm::ivec3& cell, ProbeRead& r)
{
    const ChunkPos pos = chunkOfCell(cell);
    for (const ChunkPos& p : client.drainPristineChunks())
        if (p == pos) {
            r.answered = true;
            r.pristine = true;
        }
    for (const net::ChunkBlob& blob : client.drainChunks()) {
        if (blob.cp != pos)
            continue;
        Chunk chunk(pos);
        RegionManager::deserializeChunk(chunk, blob.bytes);
        r.answered = true;
        r.pristine = false;
        r.block = chunk.getBlock(cell.x & 15, cell.y, cell.z & 15);
    }
}

// given: the cell to read back; null: place a block and choose the cell.
int probe(const char* hostText, uint16_t port, const glm::ivec3* given)
{
    const bool place = given == nullptr;
    const char* mode = place ? "place" : "check";
    net::Client client;
    if (place)
        probes::proveAccount(client, kPlacerAccount);
    if (!client.connect(hostText, port, place ? "EditProbe" : "CheckProbe")) {
        std::fprintf(stderr, "NET_EDIT_PROBE_FAIL connect %s:%u\n", hostText, static_cast<unsigned>(port));
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    bool spawnKnown = false;
    double lastAsk = -1.0;
    glm::ivec3 cell(0);
    ProbeRead read;
    glm::vec3 standing(0.5f, 80.0f, 0.5f);
    glm::vec3 spawnAt(0.0f); // where it stood when it began to place
    int attempt = -1;        // the cell beside the spawn tried last (placing)
    double triedAt = -1.0;   // when
    for (double t = 0.0; t <= kProbeTimeout; t = secondsSince(start)) {
        // The probe stands where the host puts it: the welcome's place, then
        // the one each world sync names (a set-back's too). The cells follow
        // the first, the same in every run.
        if (!spawnKnown && client.connected())
            standing = client.spawn();
        if (client.worldSyncReady()) {
            standing = client.worldSyncSpawn();
            if (!spawnKnown)
                cell = given != nullptr ? *given : probeCell(standing, 0);
            client.takeWorldSyncBlob();
            spawnKnown = true;
        }
        client.update(t, standingAt(standing));
        if (client.phase() == net::ConnectionPhase::Failed) {
            std::fprintf(stderr, "NET_EDIT_PROBE_FAIL %s\n", client.failureReason().c_str());
            return 4;
        }
        if (spawnKnown && client.connected()) {
            // Standing at the spawn, the probe places beside its feet as a
            // player there could, and tries the next cell when one takes nothing.
            if (place && attempt < 0)
                spawnAt = standing;
            if (place && (attempt < 0 || (t - triedAt >= kTryPeriod && attempt < 3))) {
                ++attempt;
                triedAt = t;
                cell = probeCell(spawnAt, attempt);
                read = ProbeRead{};
                const glm::ivec3 under = cell - glm::ivec3(0, 1, 0);
                client.requestEdit(under.x, under.y, under.z, static_cast<uint16_t>(BlockId::Stone), 0,
                                   static_cast<uint16_t>(BlockId::Stone), kSurvival);
                client.requestEdit(cell.x, cell.y, cell.z, static_cast<uint16_t>(BlockId::Glass), 0,
                                   static_cast<uint16_t>(BlockId::Glass), kSurvival);
                lastAsk = -1.0;
            }
            if (lastAsk < 0.0 || t - lastAsk >= kAskPeriod) {
                client.requestChunks({chunkOfCell(cell)});
                lastAsk = t;
            }
            readAnswers(client, cell, read);
            if (read.answered && !read.pristine && read.block == BlockId::Glass) {
                client.disconnect();
                std::printf("NET_EDIT_PROBE_OK %s %d %d %d\n", mode, cell.x, cell.y, cell.z);
                return 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::fprintf(stderr, "NET_EDIT_PROBE_FAIL %s: synced=%d cell %d %d %d answered=%d pristine=%d block=%d phase=%s\n",
                 mode, spawnKnown ? 1 : 0, cell.x, cell.y, cell.z, read.answered ? 1 : 0, read.pristine ? 1 : 0,
                 static_cast<int>(read.block), net::connectionPhaseName(client.phase()));
    client.disconnect();
    return 3;
}

// Joins and keeps the seat until the time runs out; 0 when it was welcomed.
int stay(const char* hostText, uint16_t port)
{
    net::Client client;
    if (!client.connect(hostText, port, "StayProbe")) {
        std::fprintf(stderr, "NET_EDIT_PROBE_FAIL connect %s:%u\n", hostText, static_cast<unsigned>(port));
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    bool joined = false;
    for (double t = 0.0; t <= kProbeTimeout; t = secondsSince(start)) {
        const glm::vec3 spawn = client.worldSyncReady() ? client.worldSyncSpawn() : glm::vec3(0.5f, 80.0f, 0.5f);
        client.update(t, standingAt(spawn));
        if (client.phase() == net::ConnectionPhase::Failed) {
            std::fprintf(stderr, "NET_EDIT_PROBE_FAIL %s\n", client.failureReason().c_str());
            return 4;
        }
        if (client.connected() && !joined) {
            std::printf("NET_EDIT_PROBE_OK stay\n");
            std::fflush(stdout);
            joined = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    client.disconnect();
    return joined ? 0 : 3;
}

} // namespace
} // namespace tevak2

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "pack") == 0)
        return tevak2::probes::writePack(argv[2], tevak2::kPlacerAccount, tevak2::kPlacerPack);
    if (argc == 4 && std::strcmp(argv[3], "stay") == 0)
        return tevak2::stay(argv[1], static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 10)));
    const bool check = argc == 7 && std::strcmp(argv[3], "check") == 0;
    if (!check && !(argc == 4 && std::strcmp(argv[3], "place") == 0)) {
        std::fprintf(stderr, "usage: %s HOST PORT place | HOST PORT check X Y Z | HOST PORT stay | pack WORLD\n",
                     argv[0]);
        return 2;
    }
    glm::ivec3 cell(0);
    if (check)
        cell = {std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
    return tevak2::probe(argv[1], static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 10)), check ? &cell : nullptr);
}
