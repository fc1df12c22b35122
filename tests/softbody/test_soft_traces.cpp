// Soft bodies of every shape dropped, kicked and spun down a staircase against a wall, and two
// bodies pushed into each other, written out every few frames: a slip in the solver, the
// collisions or a shape's cells moves the record.

#include "softbody/SoftbodyLattice.h"

#include "block/BlockRegistry.h"
#include "world/World.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

// Plays fixed scenes on shared terrain and turns them into text that is compared with a stored
// record. The first test lets stepFree run the whole frame for a single body; the second calls the
// phases itself, because separate has to run between the solve and the block collisions of two
// bodies. Positions are printed to three decimals, so smaller drifts that do not change the
// rounding go unseen. Scene values, call order, sampling and text format all shape the record, and
// a change to one of them can change the text.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
constexpr float kDt = 1.0f / 60.0f;

// Floor blocks at y = 60 put the ground at 61. The stairs climb toward -x: the column at x = 0 is
// one block high and the one at x = -3 is four, with its top at 65. Bodies moving toward +x come
// down them and meet the six-block wall at x = 6.
void stairsAndWall(World& w)
{
    for (int z = -6; z <= 6; ++z) {
        for (int x = -6; x <= 10; ++x)
            w.setBlock(x, 60, z, BlockId::Stone);
        for (int step = 0; step < 4; ++step)
            for (int y = 61; y <= 61 + step; ++y)
                w.setBlock(-step, y, z, BlockId::Stone);
        for (int y = 61; y <= 66; ++y)
            w.setBlock(6, y, z, BlockId::Stone);
    }
}

// Samples at most six particles, evenly spaced. The stride rounds up: 81 particles give (81 + 5) /
// 6 = 14, so indices 0, 14, 28, 42, 56 and 70 are written. An empty lattice gives an empty string,
// as the loop never reaches its zero stride.
std::string particles(const SoftbodyLattice& l)
{
    std::string out;
    char buf[96];
    const int n = l.count();
    for (int i = 0; i < n; i += (n + 5) / 6) {
        const glm::vec3 q = l.positions[static_cast<size_t>(i)];
        std::snprintf(buf, sizeof buf, " %.3f,%.3f,%.3f", static_cast<double>(q.x), static_cast<double>(q.y),
                      static_cast<double>(q.z));
        out += buf;
    }
    return out;
}

TEST(SoftTrace, EveryShapeTumblesDownTheStairsAlongItsRecordedPath)
{
    BlockRegistry::init();
    World w;
    stairsAndWall(w);
    std::string text;
    char buf[256];
    for (int shape = 0; shape <= 7; ++shape) {
        SoftbodyLattice l;
        const glm::quat tilt = glm::angleAxis(0.4f, glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)));
        // Odd shapes start tilted by 0.4 radians and even ones upright, so both kinds of start are
        // in the record.
        l.resetShape({-2.5f, 67.0f, 0.5f}, {1.0f, 1.0f, 1.0f}, shape % 2 ? tilt : kIdentity, shape);
        glm::vec3 pos(-2.5f, 67.0f, 0.5f);
        glm::vec3 vel(5.0f, 2.0f, -1.5f);
        glm::vec3 size(0.9f);
        float squash = 0.0f;
        l.kick(vel);
        l.spin({0.0f, 1.5f, 3.0f});
        for (int i = 0; i < 150; ++i) {
            l.stepFree(w, kDt, 26.0f, softbodyTune(), pos, vel, size, squash);
            // Keeps frames 9, 19 and so on up to 149, which is 15 rows a shape.
            if (i % 10 != 9)
                continue;
            std::snprintf(buf, sizeof buf,
                          "shape %d f %3d pos %.3f %.3f %.3f vel %.3f %.3f %.3f size %.3f %.3f %.3f squash %.3f "
                          "vol %.3f disp %.3f",
                          shape, i, static_cast<double>(pos.x), static_cast<double>(pos.y),
                          static_cast<double>(pos.z), static_cast<double>(vel.x), static_cast<double>(vel.y),
                          static_cast<double>(vel.z), static_cast<double>(size.x), static_cast<double>(size.y),
                          static_cast<double>(size.z), static_cast<double>(squash),
                          static_cast<double>(l.volumeRatio()), static_cast<double>(l.maxDisplacement()));
            text += buf + particles(l) + "\n";
        }
    }
    testsupport::expectMatchesRecord("soft_stairs", text);
}

TEST(SoftTrace, JoinedAndPressedBodiesMoveAlongTheirRecordedPaths)
{
    BlockRegistry::init();
    World w;
    stairsAndWall(w);
    const SoftbodyTune tune = softbodyTune();
    std::string text;
    char buf[160];
    // The same start is played twice, first with the bodies loose and then joined, so the two
    // halves of the record differ only through the join.
    for (int joined = 0; joined <= 1; ++joined) {
        SoftbodyLattice a;
        SoftbodyLattice b;
        a.reset({1.5f, 62.0f, 0.5f}, {1.0f, 1.0f, 1.0f}, kIdentity, 3);
        // The centres are 0.8 apart in x and the bodies 1 wide, so they overlap from the first
        // frame.
        b.reset({2.3f, 62.4f, 0.7f}, {1.0f, 1.0f, 1.0f}, kIdentity, 3);
        if (joined)
            a.join(b, {1.0f, 0.5f, 0.5f}, {0.0f, 0.5f, 0.5f});
        a.kick({3.0f, 0.0f, 0.0f});
        b.kick({-1.0f, 1.0f, 0.5f});
        for (int i = 0; i < 90; ++i) {
            // Both bodies are solved before separate sees them, so neither is a frame ahead. Block
            // collisions come after it, so that a push into the floor or wall is handled within
            // the same frame.
            for (SoftbodyLattice* l : {&a, &b}) {
                l->beginStep(kDt, 26.0f, tune);
                l->solve(kDt, tune);
            }
            // Only the sampled frame's result is written; a push between two samples shows only in
            // the positions.
            const bool pushed = a.separate(b);
            for (SoftbodyLattice* l : {&a, &b}) {
                l->collide(w);
                l->endStep(kDt, tune);
            }
            if (i % 10 != 9)
                continue;
            const glm::vec3 ca = a.center();
            const glm::vec3 cb = b.center();
            std::snprintf(buf, sizeof buf, "joined %d f %2d %s a %.3f %.3f %.3f b %.3f %.3f %.3f", joined, i,
                          pushed ? "P" : "-", static_cast<double>(ca.x), static_cast<double>(ca.y),
                          static_cast<double>(ca.z), static_cast<double>(cb.x), static_cast<double>(cb.y),
                          static_cast<double>(cb.z));
            text += buf + particles(a) + " |" + particles(b) + "\n";
        }
    }
    testsupport::expectMatchesRecord("soft_pair", text);
}

} // namespace
} // namespace tevak2
