// A guest of a running host over real UDP, for the hosting scripts: "place"
// puts a glass block in the air over the spot the host's world sync names and
// reads it back from the chunk the host sends, then prints the cell; "check X
// Y Z" only reads it back, as after a restart. Exit status 0 when the block is
// there. "stay" only joins and stays, as a second guest beside another, until
// it is killed or its time runs out.
#include "block/BlockId.h"
#include "net/Client.h"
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
// Just above the spawn the host names, in the air beside the host's own player:
// the probe reaches it without a climb the host would refuse of a Survival guest.
constexpr int32_t kProbeRise = 3;
constexpr uint8_t kSurvival = 0;
constexpr float kClimbSpeed = 30.0f; // blocks a second

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

glm::ivec3 probeCell(const glm::vec3& spawn)
{
    return {static_cast<int32_t>(std::floor(spawn.x)) + 1, static_cast<int32_t>(std::floor(spawn.y)) + kProbeRise,
            static_cast<int32_t>(std::floor(spawn.z))};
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
        deserializeChunk(chunk, blob.bytes);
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
    if (!client.connect(hostText, port, place ? "EditProbe" : "CheckProbe")) {
        std::fprintf(stderr, "NET_EDIT_PROBE_FAIL connect %s:%u\n", hostText, static_cast<unsigned>(port));
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    bool placed = !place;
    bool spawnKnown = false;
    double lastAsk = -1.0;
    glm::ivec3 cell(0);
    ProbeRead read;
    glm::vec3 standing(0.5f, 80.0f, 0.5f);
    bool climbing = false;
    bool stated = false; // an input has gone to the host
    double lastStep = 0.0;
    for (double t = 0.0; t <= kProbeTimeout; t = secondsSince(start)) {
        // The cell follows the spawn the host's world sync names, the same in every run.
        if (!spawnKnown && client.worldSyncReady()) {
            cell = given != nullptr ? *given : probeCell(client.worldSyncSpawn());
            client.takeWorldSyncBlob();
            spawnKnown = true;
        }
        // The host takes a stated place only as a move the guest could have made,
        // and an edit only within reach: the probe climbs from the spawn to stand
        // beside the cell, at a pace well inside what the host allows.
        if (spawnKnown) {
            if (!climbing) {
                // A place already stated stays the start: a jump from it to the
                // spawn would be refused, and the probe does not follow set-backs.
                if (!stated)
                    standing = client.worldSyncSpawn();
                climbing = true;
            } else {
                const glm::vec3 goal = glm::vec3(cell) + glm::vec3(-1.5f, -2.0f, 0.5f);
                const glm::vec3 left = goal - standing;
                const float step = static_cast<float>(std::min(t - lastStep, 0.25)) * kClimbSpeed;
                standing = glm::length(left) <= step ? goal : standing + left * (step / glm::length(left));
            }
            lastStep = t;
        }
        client.update(t, standingAt(standing));
        stated = stated || client.connected();
        const bool beside = spawnKnown && glm::distance(standing, glm::vec3(cell)) < 4.0f;
        if (client.phase() == net::ConnectionPhase::Failed) {
            std::fprintf(stderr, "NET_EDIT_PROBE_FAIL %s\n", client.failureReason().c_str());
            return 4;
        }
        if (spawnKnown && client.connected()) {
            if (!placed && beside) {
                client.requestEdit(cell.x, cell.y, cell.z, static_cast<uint16_t>(BlockId::Glass), 0,
                                   static_cast<uint16_t>(BlockId::Glass), kSurvival);
                placed = true;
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
    if (argc == 4 && std::strcmp(argv[3], "stay") == 0)
        return tevak2::stay(argv[1], static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 10)));
    const bool check = argc == 7 && std::strcmp(argv[3], "check") == 0;
    if (!check && !(argc == 4 && std::strcmp(argv[3], "place") == 0)) {
        std::fprintf(stderr, "usage: %s HOST PORT place | HOST PORT check X Y Z | HOST PORT stay\n", argv[0]);
        return 2;
    }
    glm::ivec3 cell(0);
    if (check)
        cell = {std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
    return tevak2::probe(argv[1], static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 10)), check ? &cell : nullptr);
}
