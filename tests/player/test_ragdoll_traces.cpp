// The knocked-over body, stiff and soft, thrown each way beside a ledge, wriggled and stood up
// again, its parts written out every few frames: a slip in the joints, the ground contact or the
// get-up moves the record.

#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "player/PlayerRagdoll.h"
#include "world/Chunk.h"
#include "world/World.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace tevak2 {
namespace {

// Simulates a set of throws at a fixed 60 Hz step and compares the whole motion, as text, with a
// stored record. Each throw starts with a new player and ragdoll in one shared stone world,
// wriggles for the first 60 frames, lies without input for 30 and then holds the get-up until it
// stands or the frames run out. The order of kThrows is part of the text, so reordering or adding
// throws changes the records.
constexpr float kDt = 1.0f / 60.0f;

struct Throw {
    const char* name;
    glm::vec3 impulse;
    glm::vec2 wriggle;
};

const Throw kThrows[] = {
    {"east", {6.0f, 3.0f, 0.0f}, {0.0f, 0.0f}},   {"west", {-6.0f, 3.0f, 0.0f}, {0.0f, 0.0f}},
    {"south", {0.0f, 3.0f, 6.0f}, {1.0f, 0.0f}},  {"north", {0.0f, 3.0f, -6.0f}, {-1.0f, 0.0f}},
    {"up", {0.5f, 9.0f, 0.3f}, {0.0f, 1.0f}},     {"ledge", {9.0f, 1.0f, 2.0f}, {0.0f, -1.0f}},
};

TEST(RagdollTrace, EachThrowFallsAndGetsUpAlongItsRecordedPath)
{
    BlockRegistry::init();
    World world;
    for (int cz = -1; cz <= 0; ++cz) {
        for (int cx = -1; cx <= 0; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    for (int y = 56; y <= 63; ++y)
                        chunk->setBlock(x, y, z, BlockId::Stone);
            chunk->setState(Chunk::State::Stitched);
            world.insertChunk(chunk);
        }
    }
    // A slab one block high on the floor whose top is at 64. It spans x -14 to -2 and z -8 to 1,
    // so the usual start at z -8.5 lies half a block from its north face.
    for (int z = -8; z <= 0; ++z)
        for (int x = -14; x <= -3; ++x)
            world.setBlock(x, 64, z, BlockId::Stone);

    for (const bool soft : {false, true}) {
        std::string text;
        char buf[128];
        for (const Throw& t : kThrows) {
            // The soft body costs most: its mirrored throws are left to the stiff one.
            if (soft && (t.name[0] == 'w' || t.name[0] == 'n' || t.name[0] == 's'))
                continue;
            Player p;
            p.mode = GameMode::Survival;
            p.pos = {-8.5f, 64.0f, -8.5f};
            p.camera.yaw = 30.0f;
            p.refreshBodyShape();
            // Only the ledge throw, with 9 along x, passes this test. It starts on top of the
            // slab, 3.5 blocks from the east edge it is thrown toward.
            if (t.impulse.x > 8.0f)
                p.pos = {-5.5f, 65.0f, -4.5f};
            PlayerRagdoll r;
            r.launch(p, t.impulse, true, soft);
            // At most 200 frames, about 3.3 s; the loop ends early once the ragdoll is no longer
            // active.
            for (int i = 0; i < 200 && r.active(); ++i) {
                const bool getUp = i >= 90;
                r.update(world, p, kDt, 30.0f, i < 60 ? t.wriggle : glm::vec2(0.0f), getUp, p.ragdollFront);
                // Frames 9, 19, 29 and so on are written, at most 20 rows a throw. A body that
                // stands up between two of them shows its end only in the closing line.
                if (i % 10 != 9)
                    continue;
                std::snprintf(buf, sizeof buf, "%s f %3d up %.3f pos %.3f %.3f %.3f", t.name, i,
                              static_cast<double>(r.getUpProgress()), static_cast<double>(p.pos.x),
                              static_cast<double>(p.pos.y), static_cast<double>(p.pos.z));
                text += buf;
                for (const PlayerRagdoll::Body& b : r.bodies) {
                    std::snprintf(buf, sizeof buf, " | %.3f %.3f %.3f q %.3f %.3f %.3f %.3f",
                                  static_cast<double>(b.center.x), static_cast<double>(b.center.y),
                                  static_cast<double>(b.center.z), static_cast<double>(b.rotation.w),
                                  static_cast<double>(b.rotation.x), static_cast<double>(b.rotation.y),
                                  static_cast<double>(b.rotation.z));
                    text += buf;
                }
                text += "\n";
            }
            text += std::string(t.name) + (r.active() ? " still down" : " stood up") + "\n";
        }
        // One record per stiffness holds all its throws, so a mismatch in any of them fails the
        // whole record.
        testsupport::expectMatchesRecord(soft ? "ragdoll_soft" : "ragdoll_stiff", text);
    }
}

} // namespace
} // namespace tevak2
