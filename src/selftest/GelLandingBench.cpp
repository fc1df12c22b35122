/*
 * Times how gel landings cost edits, relighting and meshing, once written cell by cell and once
 * through applyGelSplats. runGelBench picks the chamber and chunk range, and each pass builds its
 * own world, so nothing carries over between them. A frame spawns blobs, steps them into splats,
 * writes the splats under one timer and remeshes dirty chunks under another. Spawning and stepping
 * stay outside both timers.
 */
#include "selftest/GelLandingBench.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "collision/LiquidGun.h"
#include "game/portalguns/GelBlobs.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

constexpr int kGelBenchFrames = 600;
constexpr int kGelBenchChamber = 22;

double gelBenchMsSince(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

struct GelBenchRange {
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
};

// Gravity is the same for pipe and spray blobs; the caller sets the rest. The kind goes into both
// gel and mode.
void addGelBenchBlob(LiquidGunState& gun, const glm::vec3& pos, const glm::vec3& vel, uint8_t kind, float life,
                     float radius, float maxSpeed)
{
    GelBlob blob;
    blob.pos = pos;
    blob.vel = vel;
    blob.gel = static_cast<GelKind>(kind);
    blob.mode = kind;
    blob.life = life;
    blob.radius = radius;
    blob.gravity = 16.0f;
    blob.maxSpeed = maxSpeed;
    gun.blobs.push_back(blob);
}

void runGelBenchPass(const char* name, bool batched, const crucible::Chamber& room, const GelBenchRange& range)
{
    auto world = std::make_unique<World>();
    for (int cz = range.z0; cz <= range.z1; ++cz) {
        for (int cx = range.x0; cx <= range.x1; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            // Blocks must be there before light is computed, and the chunk is finished before the
            // world gets it.
            crucible::generate(*chunk);
            Lighting::computeChunk(*chunk);
            chunk->setState(Chunk::State::Stitched);
            world->insertChunk(chunk);
        }
    }
    // Clears the dirty flags left by the set-up, so that the first frame doesn't remesh the whole
    // range and spoil the count.
    for (int cz = range.z0; cz <= range.z1; ++cz)
        for (int cx = range.x0; cx <= range.x1; ++cx)
            if (auto chunk = world->getChunk({cx, cz}))
                chunk->setMeshDirty(false);

    LiquidGunState gun;
    const glm::vec3 sprayFrom = room.start + glm::vec3(2.0f, 1.62f, 0.0f);
    std::vector<GelSplat> splats;
    int edits = 0;
    int remeshes = 0;
    double editMs = 0.0;
    double worstMs = 0.0;
    double meshMs = 0.0;
    for (int f = 0; f < kGelBenchFrames; ++f) {
        const float t = static_cast<float>(f) / 60.0f;
        if (f % 5 == 0) {
            for (const crucible::GelSource& pipe : room.gelSources) {
                // The jitter comes from the frame number, so both passes get the same drips. Frame
                // 5 hashes to 387276917: the remainder 17 gives jx = 0.17 * 0.4 - 0.2 = -0.132,
                // and the shifted value ends in 00, so jz = -0.2.
                const uint32_t h = static_cast<uint32_t>(f) * 2654435761u;
                const float jx = static_cast<float>(h % 100u) / 100.0f * 0.4f - 0.2f;
                const float jz = static_cast<float>((h >> 8) % 100u) / 100.0f * 0.4f - 0.2f;
                addGelBenchBlob(gun, pipe.pos + glm::vec3(jx, 0.0f, jz), 2.0f * glm::normalize(pipe.dir), pipe.gel,
                                12.0f, 0.11f, 7.0f);
            }
        }
        // Two blobs every third frame make 40 a second, unless the blob cap stops them. Pipe drips
        // above are added without that test.
        if (f % 3 == 0) {
            const float yaw = 1.1f * std::sin(0.7f * t);
            const float pitches[2] = {0.3f * std::sin(1.9f * t) - 0.35f, 0.3f * std::sin(1.9f * t + 1.0f) - 0.35f};
            for (float p : pitches) {
                if (gun.blobs.size() >= kMaxGelBlobs)
                    break;
                // The sines and cosines form a unit vector, so the speed is 21 whatever the
                // angles.
                const glm::vec3 vel =
                    21.0f * glm::vec3(std::cos(yaw) * std::cos(p), std::sin(p), std::sin(yaw) * std::cos(p));
                addGelBenchBlob(gun, sprayFrom, vel, 0, 3.0f, 0.13f, 0.0f);
            }
        }
        splats.clear();
        stepGelBlobs(gun, *world, 1.0f / 60.0f, static_cast<uint32_t>(f) * 997u, splats, nullptr, nullptr);

        int frameEdits = 0;
        const auto editStart = std::chrono::steady_clock::now();
        if (batched) {
            // Counts what applyGelSplats returns, while the other branch counts splats; the two
            // edit figures need not agree for equal input.
            frameEdits = static_cast<int>(applyGelSplats(*world, splats).size());
        } else {
            for (const GelSplat& s : splats) {
                const uint8_t kind = static_cast<uint8_t>(s.kind);
                // Kind None clears the cell to block 0; other kinds are offsets from
                // kFirstGelBlockId.
                const BlockId id = kind == static_cast<uint8_t>(GelKind::None)
                                       ? static_cast<BlockId>(0)
                                       : static_cast<BlockId>(kFirstGelBlockId + kind);
                world->setBlockWithState(s.cell.x, s.cell.y, s.cell.z, id, s.state);
                world->queueRelight({s.cell.x >> 4, s.cell.z >> 4});
            }
            // With a budget of 1 a frame, requests can pile up; the rest is counted and drained
            // after the loop.
            world->processRelights(1);
            frameEdits = static_cast<int>(splats.size());
        }
        const double frameMs = gelBenchMsSince(editStart);
        editMs += frameMs;
        worstMs = std::max(worstMs, frameMs);

        const auto meshStart = std::chrono::steady_clock::now();
        for (int cz = range.z0; cz <= range.z1; ++cz) {
            for (int cx = range.x0; cx <= range.x1; ++cx) {
                auto chunk = world->getChunk({cx, cz});
                if (!chunk || !chunk->meshDirty())
                    continue;
                // Cleared before meshing, so a later edit marks the chunk again. The mesh itself
                // is dropped, as only its time matters.
                chunk->setMeshDirty(false);
                ChunkMesher::mesh(*world, {cx, cz});
                ++remeshes;
            }
        }
        meshMs += gelBenchMsSince(meshStart);
        edits += frameEdits;
    }

    // Read before the drain, which would empty the queue. The drain has its own timer and stays
    // out of the per-frame averages.
    const int backlog = static_cast<int>(world->pendingRelights());
    const auto drainStart = std::chrono::steady_clock::now();
    world->processRelights(1048576);
    std::printf("  %s: relight backlog at the end %d (%.1f ms to drain)\n", name, backlog, gelBenchMsSince(drainStart));
    std::printf("  %-8s edits %5d | edit+light %.3f ms/frame (worst %.2f) | remeshes %4d, %.3f ms/frame meshing\n",
                name, edits, editMs / kGelBenchFrames, worstMs, remeshes, meshMs / kGelBenchFrames);
    std::fflush(stdout);
}

} // namespace

int runGelBench()
{
    BlockRegistry::init();
    ItemRegistry::init();
    const crucible::Chamber& room = crucible::chamber(kGelBenchChamber);
    GelBenchRange range;
    // The margin adds one chunk on each side: lo.x = 5 gives -11 >> 4 = -1, where the chamber
    // itself starts in chunk 0.
    range.x0 = (room.lo.x - 16) >> 4;
    range.x1 = (room.hi.x + 16) >> 4;
    range.z0 = (room.lo.z - 16) >> 4;
    range.z1 = (room.hi.z + 16) >> 4;
    std::puts("==== gel landing bench: chamber 22 pipe + a 10 s spray, 600 frames ====");
    runGelBenchPass("legacy", false, room, range);
    runGelBenchPass("batched", true, room, range);
    return 0;
}

} // namespace tevak2
