// The chamber wing written out whole: every chamber's record and its blocks
// layer by layer, the indicator lines and clock signs, every grill and
// platform against probes on both sides of each edge, the turrets' aim and
// laser words, what the solver's grid makes of each chamber, a portal fitted
// on every face of a wall at its corners and edges, and the guns' liquids,
// shots, carrying and samples in a closed room.

#include "block/BlockRegistry.h"
#include "collision/PortalOpening.h"
#include "entity/Entity.h"
#include "game/chambers/CrucibleSolver.h"
#include "game/portalguns/GelBlobs.h"
#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/JorvPortalShot.h"
#include "game/portalguns/JorvSample.h"
#include "game/portalguns/PortalArsenal.h"
#include "game/portalguns/PortalFluid.h"
#include "game/portalguns/PortalGun.h"
#include "game/portalguns/PortalPlacement.h"
#include "support/RecordedText.h"
#include "world/ByteIO.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/crucible/CrucibleSignals.h"
#include "world/crucible/CrucibleTurretAim.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tevak2;
using namespace tevak2::crucible;

namespace {

// Three decimals set how fine a change the records can show: 0.0004 and 0.0 both print as 0.000. A
// tiny negative value prints as -0.000, so the sign of a zero does reach the text.
std::string v3(const glm::vec3& v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3f %.3f %.3f)", v.x, v.y, v.z);
    return buf;
}

std::string i3(const glm::ivec3& v)
{
    return "(" + std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z) + ")";
}

std::string f3(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// A running 64-bit digest that xors in a byte and then multiplies, in the FNV-1a manner. The
// result depends on the order of the values as well as on the values, so a list that is merely
// reordered changes its line in a record.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void add(int64_t v)
    {
        // Each value goes in as eight bytes, lowest first, however small it is. The fixed width
        // keeps neighbouring values from running into each other, and taking the bytes by shifting
        // makes the digest independent of the machine's byte order.
        for (int b = 0; b < 8; ++b) {
            h ^= static_cast<uint64_t>(v >> (8 * b)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    void add(const glm::vec3& v)
    {
        // Rounds to thousandths before hashing, matching the three decimals of the printed text:
        // 1.2344 becomes 1234 and 1.2346 becomes 1235. Noise well below that step is dropped,
        // though a value lying near a half step can still tip over. Both signs of zero hash alike,
        // unlike in v3.
        for (int i = 0; i < 3; ++i)
            add(std::lround(static_cast<double>(v[i]) * 1000.0));
    }
    void add(const glm::ivec3& v)
    {
        for (int i = 0; i < 3; ++i)
            add(v[i]);
    }
    std::string hex() const
    {
        char buf[24];
        // Padded to sixteen digits, so digests line up and leading zeros are kept.
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
        return buf;
    }
};

class CrucibleRecords : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not once per test.
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

// Turns the catalogue into text field by field and compares it in one go at the end. The wording,
// the order of the fields and the order within each list are all part of the record, so a change
// to any of these strings shows up just as a change of data would. An empty list leaves no line at
// all.
TEST_F(CrucibleRecords, EveryChamberRecordWhole)
{
    std::string t;
    for (int k = 0; k < kChambers; ++k) {
        const Chamber& c = chamber(k);
        t += "chamber " + std::to_string(k) + " '" + c.title + "' box " + i3(c.lo) + "-" + i3(c.hi) + " start " +
             v3(c.start) + " yaw " + f3(c.startYaw) + "\n";
        t += "  goal '" + std::string(c.goal) + "'\n  hint '" + c.hint + "'\n";
        t += "  lift " + i3(c.lift) + " overseer " + v3(c.overseer) + " device " + std::to_string(c.deviceAvailable) +
             " needs portals " + std::to_string(c.portalsRequired) + "\n";
        if (c.hasPedestal)
            t += "  pedestal " + i3(c.pedestal) + "\n";
        // The fixed portals are printed under their flag alone; a chamber without it gets no line
        // even if the entries hold something.
        if (c.hasFixedPortals)
            for (const FixedPortal& p : c.fixedPortals)
                t += "  fixed portal " + i3(p.wall) + " facing " + i3(p.normal) + "\n";
        for (const Button& b : c.buttons)
            t += "  button " + i3(b.pos) + " kind " + std::to_string(static_cast<int>(b.kind)) + "\n";
        for (const Door& d : c.doors)
            t += "  door " + i3(d.lo) + "-" + i3(d.hi) + " mask " + std::to_string(d.buttons) + " mode " +
                 std::to_string(static_cast<int>(d.mode)) + " seconds " + f3(d.seconds) + "\n";
        for (const Dropper& d : c.droppers)
            t += "  dropper " + v3(d.pos) + (d.companion ? " companion" : "") + "\n";
        for (const Platform& p : c.platforms)
            t += "  platform " + i3(p.lo) + "-" + i3(p.hi) + " travel " + i3(p.travel) + " period " + f3(p.period) +
                 " button " + std::to_string(p.button) + " block " + std::to_string(p.block) + " dock " +
                 f3(p.dockSeconds) + "\n";
        for (const Turret& tu : c.turrets)
            t += "  turret " + v3(tu.pos) + " yaw " + f3(tu.yaw) + "\n";
        for (const Region& g : c.grills)
            t += "  grill " + i3(g.lo) + "-" + i3(g.hi) + "\n";
        for (const Region& g : c.goo)
            t += "  goo " + i3(g.lo) + "-" + i3(g.hi) + "\n";
        for (const GelSource& s : c.gelSources)
            t += "  pipe " + v3(s.pos) + " dir " + v3(s.dir) + " gel " + std::to_string(s.gel) + "\n";
        for (const Op& o : c.ops)
            t += std::string("  ") + (o.room ? "room " : "fill ") + i3(o.lo) + "-" + i3(o.hi) + " block " +
                 std::to_string(o.block) + " state " + std::to_string(o.state) + "\n";
    }
    testsupport::expectMatchesRecord("crucible_catalogue", t);
}

// Each layer of each chamber's box and one cell around it: the blocks read
// in one pass, and a layer's worth read cell by cell, which must agree.
TEST_F(CrucibleRecords, EveryChamberBlocksLayerByLayer)
{
    std::string t;
    for (int k = 0; k < kChambers; ++k) {
        const Chamber& c = chamber(k);
        // Grown by one cell on each side so the record also covers what the layout gives just
        // outside the box, where a neighbouring wall or empty space begins.
        const glm::ivec3 lo = c.lo - glm::ivec3(1), hi = c.hi + glm::ivec3(1);
        std::vector<uint16_t> blocks;
        std::vector<uint8_t> states;
        blocksIn(lo, hi, blocks, states);
        const glm::ivec3 size = hi - lo + glm::ivec3(1);
        // Everything below indexes blocks by size, so a wrong count has to end the test here
        // rather than read past the end.
        ASSERT_EQ(blocks.size(), static_cast<size_t>(size.x * size.y * size.z)) << k;
        std::map<int, int> kinds;
        for (int y = 0; y < size.y; ++y) {
            Hash h;
            int solid = 0, mismatched = 0;
            for (int z = 0; z < size.z; ++z)
                for (int x = 0; x < size.x; ++x) {
                    const size_t i = static_cast<size_t>((y * size.z + z) * size.x + x);
                    // Block and state share one number, block * 256 + state, which works because a
                    // state fits in eight bits. Block 412 with state 3 gives 105475, and the kinds
                    // line splits it again with / 256 and % 256.
                    h.add(blocks[i] * 256 + states[i]);
                    solid += blocks[i] != 0;
                    ++kinds[blocks[i] * 256 + states[i]];
                    // Asking cell by cell is done on every fifth layer and on the topmost one: a
                    // box 12 layers high is compared at y 0, 5, 10 and 11. The other layers rest
                    // on the digest alone.
                    if (y % 5 == 0 || y == size.y - 1) {
                        uint8_t s = 0;
                        const auto b = static_cast<uint16_t>(blockAt(lo.x + x, lo.y + y, lo.z + z, s));
                        mismatched += b != blocks[i] || s != states[i];
                    }
                }
            // The count before "set" takes in each cell whose block id is not 0, whether or not
            // that block is solid in the registry.
            t += "chamber " + std::to_string(k) + " y " + std::to_string(lo.y + y) + ": " + std::to_string(solid) +
                 " set " + h.hex() + "\n";
            EXPECT_EQ(mismatched, 0) << "chamber " << k << " y " << lo.y + y;
        }
        t += "chamber " + std::to_string(k) + " kinds";
        // The map keeps its keys sorted, so kinds come out by block id and then by state, whatever
        // order the cells were met in.
        for (const auto& [key, n] : kinds)
            t += " " + std::to_string(key / 256) + ":" + std::to_string(key % 256) + "x" + std::to_string(n);
        t += "\n";
    }
    testsupport::expectMatchesRecord("crucible_blocks", t);
}

TEST_F(CrucibleRecords, ColumnsAndBoxesOnBothSidesOfEveryChamberEdge)
{
    std::string t;
    // Starts one chamber before the first and ends one past the last, so the record holds the
    // answers for positions that belong to no chamber index as well.
    for (int k = -1; k <= kChambers; ++k) {
        const float x = static_cast<float>(kChamberPitch * k);
        t += "x " + std::to_string(kChamberPitch * k) + ":";
        // Offsets from the chamber's origin along x. The pair -1.0 and -0.999 pins down which side
        // of that border a point on it falls, and 94.5 probes far along the pitch.
        for (float d : {-1.5f, -1.0f, -0.999f, -0.5f, 0.0f, 0.5f, 94.5f})
            t += " " + std::to_string(chamberAtX(x + d));
        t += " |";
        // The same edge in whole blocks, at four heights, since the block lookup also takes y and
        // z and can answer differently above or below a chamber.
        for (int dx : {-2, -1, 0, 1})
            for (int y : {63, 64, 80, 200})
                t += " " + std::to_string(chamberAtBlock(kChamberPitch * k + dx, y, 0));
        t += " | " + std::to_string(chamberAt({x + 3.0f, 66.0f, 0.5f})) + "\n";
    }
    for (int k = 0; k < kChambers; ++k) {
        const Chamber& c = chamber(k);
        // c.hi names the last cell inside, so the far faces of the box lie one further on: cells 0
        // to 9 span 0.0 to 10.0.
        const glm::vec3 lo(c.lo), hi = glm::vec3(c.hi) + glm::vec3(1.0f);
        t += "box " + std::to_string(k) + ":";
        const glm::vec3 body(0.6f, 1.8f, 0.6f);
        for (int axis = 0; axis < 3; ++axis)
            for (float inset : {-0.01f, 0.0f, 0.01f}) {
                // Two body-sized boxes are tried, a to b at the low corner and e to f at the high
                // one. Both stay a block clear on the two other axes, so the tested axis alone
                // decides. With lo.x = 0 and an inset of -0.01, a.x is -0.01 and b.x is 0.59,
                // which pokes out by a hundredth; inset 0.0 lies exactly on the face.
                glm::vec3 a = lo + glm::vec3(1.0f), b = a + body;
                a[axis] = lo[axis] + inset;
                b[axis] = a[axis] + body[axis];
                glm::vec3 e = hi - glm::vec3(1.0f) - body, f = hi - glm::vec3(1.0f);
                f[axis] = hi[axis] - inset;
                e[axis] = f[axis] - body[axis];
                t += std::string(" ") + (boxInside(c, a, b) ? "in" : "out") + "/" + (boxInside(c, e, f) ? "in" : "out");
            }
        // Last cell outside, first inside, last inside and first outside along z, while x and y
        // are held a little in from the low corner. The next loop does the same for y.
        for (int z : {c.lo.z - 1, c.lo.z, c.hi.z, c.hi.z + 1})
            t += " " + std::to_string(chamberAtBlock(c.lo.x + 2, c.lo.y + 1, z));
        for (int y : {c.lo.y - 1, c.lo.y, c.hi.y, c.hi.y + 1})
            t += " " + std::to_string(chamberAtBlock(c.lo.x + 2, y, c.lo.z + 1));
        t += "\n";
    }
    testsupport::expectMatchesRecord("crucible_columns", t);
}

TEST_F(CrucibleRecords, EveryIndicatorLineAndClockSign)
{
    std::string t;
    // The indices just before and just after the real chambers are asked for too; whatever lines
    // they give become part of the record.
    for (int k = -1; k <= kChambers; ++k) {
        for (const SignalLink& l : signalLinks(k)) {
            // Dots and normals go into one digest, dots first. The text below shows just both ends
            // of a line, so a bend that moves in the middle is caught by this value.
            Hash h;
            for (const glm::vec3& d : l.dots)
                h.add(d);
            for (const glm::vec3& n : l.normals)
                h.add(n);
            t += "chamber " + std::to_string(k) + " button " + std::to_string(l.button) + " door " +
                 std::to_string(l.door) + " platform " + std::to_string(l.platform) + (l.timed ? " timed" : "") +
                 " dots " + std::to_string(l.dots.size()) + " normals " + std::to_string(l.normals.size());
            // front and back need a non-empty list. The check looks at the dots and relies on a
            // link with dots having normals as well.
            if (!l.dots.empty())
                t += " from " + v3(l.dots.front()) + " to " + v3(l.dots.back()) + " on " + v3(l.normals.front()) +
                     " / " + v3(l.normals.back());
            t += " all " + h.hex() + "\n";
        }
        for (const TimerSign& s : timerSigns(k))
            t += "chamber " + std::to_string(k) + " sign door " + std::to_string(s.door) + " at " + v3(s.center) +
                 " facing " + v3(s.normal) + "\n";
    }
    testsupport::expectMatchesRecord("crucible_signals", t);
}

TEST_F(CrucibleRecords, EveryGrillAgainstProbesOnEachSide)
{
    std::string t = "grills " + std::to_string(grillCount()) + "\n";
    for (int k = 0; k < kChambers; ++k)
        for (int g = -1; g <= static_cast<int>(chamber(k).grills.size()); ++g)
            t += "index " + std::to_string(k) + "/" + std::to_string(g) + " " + std::to_string(grillIndex(k, g)) + "\n";
    // Also asks for index -1 and for the index equal to the count, and records the region that
    // comes back for each.
    for (int i = -1; i <= grillCount(); ++i) {
        const Region& g = grillByIndex(i);
        const glm::vec3 lo(g.lo), hi = glm::vec3(g.hi) + glm::vec3(1.0f), mid = (lo + hi) * 0.5f;
        t += "grill " + std::to_string(i) + " " + i3(g.lo) + "-" + i3(g.hi) + ":";
        // A small box just clear of, touching and overlapping each face.
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side)
                for (float gap : {0.01f, 0.0f, -0.01f}) {
                    // A cube 0.2 wide at the middle of the grill, moved along one axis to stand
                    // against a face. For a low face at 4.0 and a gap of -0.01, b is 4.01 and a is
                    // 3.81, so it overlaps by a hundredth; a gap of 0.0 makes the faces meet. On
                    // the other two axes it stays within the grill.
                    glm::vec3 a = mid - glm::vec3(0.1f), b = mid + glm::vec3(0.1f);
                    if (side == 0) {
                        b[axis] = lo[axis] - gap;
                        a[axis] = b[axis] - 0.2f;
                    } else {
                        a[axis] = hi[axis] + gap;
                        b[axis] = a[axis] + 0.2f;
                    }
                    // Each probe adds three letters: T if the box touches, S if a sweep away from
                    // the grill hits it, s if a sweep into its middle does. Their misses read ".",
                    // "-" and "_".
                    t += grillTouches(g, a, b) ? "T" : ".";
                    // Starts at the corner on the far side of the probe box, 0.2 plus the gap from
                    // the face, and moves three blocks further off.
                    const glm::vec3 from = side == 0 ? a - glm::vec3(0.0f) : b;
                    glm::vec3 to = from;
                    to[axis] += side == 0 ? -3.0f : 3.0f;
                    t += grillSwept(g, from, to) ? "S" : "-";
                    glm::vec3 into = mid;
                    t += grillSwept(g, side == 0 ? a : b, into) ? "s" : "_";
                }
        // Shots along each axis through the middle, both ways, from inside the chamber.
        for (int axis = 0; axis < 3; ++axis)
            for (float dir : {1.0f, -1.0f}) {
                // The shot begins and ends outside the grill whatever its thickness. For one
                // spanning 0 to 1 on the axis, mid is 0.5 and the reach is 3, so it runs from -2.5
                // to 3.5, or back again for dir -1.
                glm::vec3 from = mid, to = mid;
                from[axis] -= dir * (hi[axis] - lo[axis] + 2.0f);
                to[axis] += dir * (hi[axis] - lo[axis] + 2.0f);
                glm::vec3 hit(-1.0f);
                // Takes all grills into account, so the index printed can be another than i when
                // one stands in the way. The hit point is printed for an index of 0 or more;
                // otherwise hit still holds its starting -1 values.
                const int got = grillStopsShot(from, to, &hit);
                t += " " + std::to_string(got) + (got >= 0 ? v3(hit) : "");
            }
        t += "\n";
    }
    testsupport::expectMatchesRecord("crucible_grills", t);
}

TEST_F(CrucibleRecords, EveryPlatformThroughTwoPeriods)
{
    std::string t;
    for (int k = 0; k < kChambers; ++k)
        for (const Platform& p : chamber(k).platforms) {
            t += "chamber " + std::to_string(k) + " platform " + i3(p.lo) + ":";
            // Steps of a sixteenth of a period, from a quarter period before time zero to two and
            // a quarter after it. For a period of 8 seconds that is -2 to 18 seconds in
            // half-second steps.
            for (int s = -4; s <= 36; ++s) {
                const double time = p.period * s / 16.0;
                // The third argument is a second clock, here running at a quarter of the first, so
                // the two differ at each step except zero and mixing them up changes the record.
                const glm::vec3 w = platformTravel(p, time, 0.25 * time);
                const glm::ivec3 o = platformOffset(p, time, 0.25 * time);
                // Travel is written as a length and the whole-block offset as the sum of its
                // parts, which keeps the line short. Parts of opposite sign cancel in such a sum,
                // which is why the made-up platforms below print whole vectors.
                t += " " + f3(glm::length(w)) + "/" + std::to_string(o.x + o.y + o.z);
            }
            t += "\n";
        }
    // Platforms that need not occur in any chamber: one with a very short period that moves on two
    // axes in opposite directions, (0, 6, -4), and one tied to button 2 that docks for 4 of its 6
    // seconds.
    const Platform odd{{0, 0, 0}, {1, 0, 0}, {0, 6, -4}, 0.5f, -1, 400, 0.3f};
    const Platform docked{{0, 0, 0}, {1, 0, 0}, {8, 0, 0}, 6.0f, 2, 400, 4.0f};
    for (const Platform& p : {odd, docked}) {
        t += "made-up " + f3(p.period) + ":";
        for (int s = -3; s <= 14; ++s) {
            const double time = s * 0.5;
            // The second clock runs a constant 0.2 seconds ahead here, over times from -1.5 to 7
            // seconds, which is more than one full period of the docked platform.
            t += " " + v3(platformTravel(p, time, time + 0.2)) + i3(platformOffset(p, time, time + 0.2));
        }
        t += "\n";
    }
    testsupport::expectMatchesRecord("crucible_platforms", t);
}

TEST_F(CrucibleRecords, TurretAimAndLaserWords)
{
    std::string t;
    // Includes angles outside one turn: 360, -90 and 721, the last being one degree past two full
    // turns. They show how facingDir treats a yaw that has not been wrapped first.
    for (float yaw : {0.0f, 30.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f, 360.0f, -90.0f, 721.0f})
        t += "facing " + f3(yaw) + " " + v3(facingDir(yaw)) + "\n";
    // The sides differ, 1 by 2 by 2, so swapping x with another axis would not go unnoticed.
    const AABB box{{2.0f, 1.0f, -1.0f}, {3.0f, 3.0f, 1.0f}};
    const glm::vec3 mid(2.5f, 2.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (float dir : {1.0f, -1.0f})
            for (float off : {0.0f, 0.49f, 0.5f, 0.51f, 1.01f}) {
                // The ray starts 6 blocks back from the box's middle and is shifted along the next
                // axis by a share of the box's width there. On axis 0 the shift goes in y, where
                // the box is 2 high: 0.49 puts the ray at y 2.98, just under the top at 3, 0.5
                // runs along that face, and 0.51 passes above it.
                glm::vec3 d(0.0f), o = mid;
                d[axis] = dir;
                o[axis] -= dir * 6.0f;
                o[(axis + 1) % 3] += off * (box.max[(axis + 1) % 3] - box.min[(axis + 1) % 3]);
                // The long aim ends 6 blocks beyond the middle and the short one stops well before
                // the box, so the same ray is tried with the box between the ends and with it
                // behind the target.
                glm::vec3 aim = o + d * 12.0f, shortAim = o + d * 2.0f;
                // Range 20 goes far past the box, while 5 is a limit case: the near face is 5.5
                // blocks off along x, out of reach, and exactly 5 along y and z. The four digits
                // that follow are the long aim, the short aim, an empty list, and the box standing
                // second behind a default one, where a search that ended at the first entry would
                // show.
                t += "ray axis " + std::to_string(axis) + " dir " + f3(dir) + " off " + f3(off) + ": " +
                     f3(rayEntersBox(o, d, 20.0f, box)) + " " + f3(rayEntersBox(o, d, 5.0f, box)) + " " +
                     std::to_string(shotBlocked(o, aim, {box})) + std::to_string(shotBlocked(o, shortAim, {box})) +
                     std::to_string(shotBlocked(o, aim, {})) + std::to_string(shotBlocked(o, aim, {AABB{}, box})) + "\n";
            }
    // A ray that starts within the box has no near face in front of it, so its answer is recorded
    // apart.
    t += "from inside " + f3(rayEntersBox(mid, {1.0f, 0.0f, 0.0f}, 5.0f, box)) + "\n";
    for (const glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0),
                              glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), glm::normalize(glm::vec3(1, -0.05f, 0.3f)),
                              glm::normalize(glm::vec3(-0.2f, 0.9f, -0.4f))})
        for (float len : {0.0f, 0.5f, 3.25f, 22.0f, 127.96f, 200.0f})
            for (bool locked : {false, true}) {
                // The packed word is written in hex next to what the readers take back out of it.
                // A change of layout shows in the hex even if both directions still agree, and
                // what packing loses in direction or length can be read off by comparing with the
                // input. The lengths go from zero up to 200 to cover the ends of the range.
                const uint32_t w = packLaser(d, len, locked);
                char buf[64];
                std::snprintf(buf, sizeof buf, "%08x", w);
                t += "laser " + v3(d) + " " + f3(len) + (locked ? " locked" : "") + ": " + buf + " " + v3(laserDir(w)) +
                     " " + f3(laserLength(w)) + " " + std::to_string(laserShown(w)) + std::to_string(laserLocked(w)) +
                     "\n";
            }
    // The idle direction is asked for by yaw, id and time alone, so the same three inputs have to
    // give the same line on every run.
    for (float yaw : {0.0f, 90.0f, 200.0f})
        for (uint32_t id : {0u, 7u, 12345u})
            for (double time : {0.0, 0.7, 3.1, 50.25})
                t += "idle " + f3(yaw) + " " + std::to_string(id) + " " + f3(static_cast<float>(time)) + " " +
                     v3(idleLaserDir(yaw, id, time)) + "\n";
    testsupport::expectMatchesRecord("crucible_turret_aim", t);
}

// What the solver's grid holds for each chamber before any search round:
// the panel faces, the gel, the cells reached from the start walking and
// carrying, the adhesion landings, and which faces fit and are seen.
TEST_F(CrucibleRecords, WhatTheSolverGridMakesOfEveryChamber)
{
    std::string t;
    for (int k = 0; k < kChambers; ++k) {
        const Chamber& c = chamber(k);
        std::vector<uint16_t> blocks;
        std::vector<uint8_t> states;
        blocksIn(c.lo, c.hi, blocks, states);
        const glm::ivec3 size = c.hi - c.lo + glm::ivec3(1);
        // Serves the solver from arrays read once instead of asking the layout cell by cell. It
        // holds references to blocks, states, c and size, so they must outlive it. There is no
        // bounds check: p has to lie within c.lo to c.hi, and a cell outside would give an index
        // of a different cell or one past the arrays.
        const CrucibleBlockSource source = [&](const glm::ivec3& p, uint8_t& state) {
            const glm::ivec3 q = p - c.lo;
            const auto i = static_cast<size_t>((q.y * size.z + q.z) * size.x + q.x);
            state = states[i];
            return blocks[i];
        };
        Solver s(c, source, true, {});
        Hash faces, gel, reachWalk, reachCarry;
        for (const PanelFace& f : s.faces) {
            faces.add(f.cell);
            faces.add(f.normal);
        }
        int gelled = 0;
        for (size_t i = 0; i < s.gel.size(); ++i) {
            // The two arrays are read side by side, one entry per grid cell, so the digest changes
            // if a gel moves or if just the facing of an adhesion cell does.
            gel.add(s.gel[i] * 256 + s.adhesionFacing[i]);
            gelled += s.gel[i] != 0;
        }
        // Floored before the cast, since the cast alone cuts toward zero: a start at z = -0.5
        // belongs to cell -1 but would become 0.
        const glm::ivec3 start(glm::floor(c.start));
        const ReachedCells walk = s.reach({start}, false);
        const ReachedCells carry = s.reach({start}, true);
        int walked = 0, carried = 0;
        // Both results cover the same grid, so one index serves walk and carry. The counts tell
        // roughly how much changed; the digests tell that something did.
        for (size_t i = 0; i < walk.size(); ++i) {
            reachWalk.add(walk[i]);
            reachCarry.add(carry[i]);
            walked += walk[i] != 0;
            carried += carry[i] != 0;
        }
        const std::vector<glm::ivec3> landings = s.adhesionLandings(walk, false);
        Hash land;
        for (const glm::ivec3& l : landings)
            land.add(l);
        std::string fits, seen;
        // Stops after 48 faces to keep the lines readable. The count and digest of the faces still
        // cover the whole list, so a face past that limit cannot be added or moved unnoticed, but
        // its fit and sight are not recorded.
        for (size_t i = 0; i < s.faces.size() && i < 48; ++i) {
            fits += s.wallPortalFits(s.faces[i], s.faces[i].cell.y) ? "F" : ".";
            // Sight is judged from the cells reached on foot, so this line depends on walk having
            // been worked out first.
            seen += s.seen(s.faces[i], walk) ? "S" : ".";
        }
        t += "chamber " + std::to_string(k) + ": faces " + std::to_string(s.faces.size()) + " " + faces.hex() +
             " gel " + std::to_string(gelled) + " " + gel.hex() + " adhesion " + std::to_string(s.hasAdhesion) +
             "\n  walk " + std::to_string(walked) + " " + reachWalk.hex() + " carry " + std::to_string(carried) + " " +
             reachCarry.hex() + " landings " + std::to_string(landings.size()) + " " + land.hex() + " zone " +
             std::to_string(s.zoneOf(start)) + "\n  fits " + fits + "\n  seen " + seen + "\n";
        std::string cells;
        // The cell at the start, the one under it, both corners of the box, and the first cell in
        // from the low corner. solid and standable are asked just for cells inside the grid, the
        // && standing guard, while the grill and door lookups get every cell.
        for (const glm::ivec3& p : {start, start + glm::ivec3(0, -1, 0), c.lo, c.hi, glm::ivec3(c.lo.x + 1, c.lo.y + 1, c.lo.z + 1)})
            cells += " " + std::to_string(s.inside(p)) + std::to_string(s.inside(p) && s.solid(p)) +
                     std::to_string(s.inside(p) && s.standable(p, false)) + std::to_string(s.inGrill(p)) + ":" +
                     std::to_string(s.doorOf(p));
        t += "  cells" + cells + "\n";
    }
    testsupport::expectMatchesRecord("crucible_solver_grids", t);
}

// The whole solve from other places in each chamber and of its variants:
// standing on each button, on the exit lift and by each dropper, with every
// door held open, timed doors quicker and slower, doors that latch, no cubes
// and platforms that stay put; with the device and without.
TEST_F(CrucibleRecords, EveryChamberSolvedFromOtherStarts)
{
    std::string t;
    for (int k = 0; k < kChambers; ++k) {
        const Chamber& base = chamber(k);
        std::vector<uint16_t> blocks;
        std::vector<uint8_t> states;
        blocksIn(base.lo, base.hi, blocks, states);
        const glm::ivec3 size = base.hi - base.lo + glm::ivec3(1);
        const CrucibleBlockSource source = [&](const glm::ivec3& p, uint8_t& state) {
            const glm::ivec3 q = p - base.lo;
            const auto i = static_cast<size_t>((q.y * size.z + q.z) * size.x + q.x);
            state = states[i];
            return blocks[i];
        };
        std::vector<std::pair<std::string, glm::vec3>> starts;
        // At most two buttons per chamber, which bounds the number of solves. The half block in x
        // and z puts the start at the middle of the cell.
        for (size_t b = 0; b < base.buttons.size() && b < 2; ++b)
            starts.push_back({"button " + std::to_string(b), glm::vec3(base.buttons[b].pos) + glm::vec3(0.5f, 0.0f, 0.5f)});
        // One block up, so the start is on top of the lift's cell rather than in it.
        starts.push_back({"lift", glm::vec3(base.lift) + glm::vec3(0.5f, 1.0f, 0.5f)});
        // Goes two blocks below the cell that holds the dropper: a dropper at (4.5, 9.2, 2.5)
        // floors to (4, 9, 2) and gives a start at (4.5, 7, 2.5).
        if (!base.droppers.empty())
            starts.push_back({"dropper", glm::floor(base.droppers[0].pos) + glm::vec3(0.5f, -2.0f, 0.5f)});
        // From here on a name is also a switch. The loop further down compares these strings to
        // decide how the chamber is altered, so a name changed here and not there would quietly
        // solve the unaltered chamber.
        starts.push_back({"open doors", base.start});
        bool timed = false;
        for (const Door& d : base.doors)
            timed = timed || d.mode == DoorMode::Timed;
        if (timed) {
            starts.push_back({"quick doors", base.start});
            starts.push_back({"slow doors", base.start});
            // Where the timed doors' clocks stop being long enough, in steps of 4 %.
            std::string edge;
            for (int pct = 60; pct <= 140; pct += 4) {
                // A fresh copy for each step, so the percentages apply to the original clocks
                // instead of piling up: a door of 10 seconds gets 6.0 at 60 % and 6.4 at 64 %.
                Chamber c = base;
                for (Door& d : c.doors)
                    d.seconds *= static_cast<float>(pct) / 100.0f;
                // Solved without the device, giving 21 marks from 60 to 140. The place where dots
                // turn to S is how much slack the walking route has against the clock.
                edge += solveCrucibleRecord(c, source, false, {}).solvable ? "S" : ".";
            }
            t += "chamber " + std::to_string(k) + " timed doors from 60 % to 140 %: " + edge + "\n";
        }
        if (!base.doors.empty())
            starts.push_back({"latched doors", base.start});
        if (!base.droppers.empty())
            starts.push_back({"no cubes", base.start});
        if (!base.platforms.empty())
            starts.push_back({"still platforms", base.start});
        for (const auto& [name, at] : starts) {
            // The variants below edit doors, droppers and platforms, so they work on a copy; base
            // belongs to the shared catalogue and is read again for the next start.
            Chamber c = base;
            c.start = at;
            for (Door& d : c.doors) {
                // An empty mask names no button the door would have to wait for.
                if (name == "open doors")
                    d.buttons = 0;
                // Applied to each door of the chamber, whatever its mode, though these names are
                // added just where at least one door is timed.
                if (name == "quick doors" || name == "slow doors")
                    d.seconds *= name == "quick doors" ? 0.6f : 1.5f;
                if (name == "latched doors")
                    d.mode = DoorMode::Latched;
            }
            if (name == "no cubes")
                c.droppers.clear();
            // Zero travel keeps the platforms in the list as blocks to stand on; clearing the list
            // would take away the footing as well.
            if (name == "still platforms")
                for (Platform& pl : c.platforms)
                    pl.travel = glm::ivec3(0);
            for (const bool device : {false, true}) {
                // A chamber that does not offer the device gets one line per start, the others
                // two.
                if (device && !c.deviceAvailable)
                    continue;
                CrucibleSolveRules rules;
                // The older grill rule is switched on for device runs in even chambers: chamber 4
                // uses it and chamber 5 does not. That way both settings are in the record without
                // doubling the number of solves.
                rules.oldGrillRule = device && k % 2 == 0;
                const CrucibleSolveReport r = solveCrucibleRecord(c, source, device, rules);
                Hash h;
                // Hashes the text of the notes character by character with no mark between one
                // note and the next. Their number is printed beside the digest, so a note split in
                // two still shows.
                for (const std::string& n : r.notes)
                    for (const char ch : n)
                        h.add(ch);
                t += "chamber " + std::to_string(k) + " " + name + " " + v3(at) + (device ? " device" : "") + ": " +
                     (r.solvable ? "solved" : "stuck") + (r.deviceUsed ? " used" : "") + " cells " +
                     std::to_string(r.cells) + " notes " + std::to_string(r.notes.size()) + " " + h.hex() + " '" +
                     r.reason + "'\n";
            }
        }
    }
    testsupport::expectMatchesRecord("crucible_other_starts", t);
}

// A wall of panel blocks in the plane x = 10 (cells y 0..5, z -3..3), open
// on both sides; probes aim at it from every side and at its corners.
struct PanelWall {
    static bool holds(const void*, const glm::ivec3& c) { return c.x == 10 && c.y >= 0 && c.y <= 5 && c.z >= -3 && c.z <= 3; }
    // Open space is whatever the wall does not hold, apart from the row x = 11, y = -1. That row
    // acts as ground in front of the east side, so an opening at the bottom there has something
    // below it, while the west side is open underneath.
    static bool clear(const void*, const glm::ivec3& c) { return !holds(nullptr, c) && !(c.y == -1 && c.x == 11); }
};

// The same wall laid flat as a floor and a ceiling (y = 10, x and z -3..3).
struct PanelFloor {
    static bool holds(const void*, const glm::ivec3& c) { return c.y == 10 && c.x >= -3 && c.x <= 3 && c.z >= -3 && c.z <= 3; }
    // Nothing lies above or below the slab, so the top and the underside are under the same
    // conditions.
    static bool clear(const void*, const glm::ivec3& c) { return !holds(nullptr, c); }
};

std::string openingLine(PortalPlacement r, const PortalOpening& o)
{
    // The result code comes first and stands alone unless the opening was placed. The vectors of a
    // refused opening are left out, so the record does not depend on what placePortal leaves in
    // them.
    std::string s = std::to_string(static_cast<int>(r));
    if (r != PortalPlacement::Placed)
        return s;
    s += " at " + v3(o.center) + " n " + v3(o.normal) + " up " + v3(o.up) + " right " + v3(o.right) + " cells " +
         i3(o.cellLow) + "-" + i3(o.cellHigh);
    return s;
}

TEST_F(CrucibleRecords, APortalOnEveryFaceOfAWallAtItsEdges)
{
    std::string t;
    const PortalSurface wall{PanelWall::holds, PanelWall::clear, nullptr};
    const PortalSurface floor{PanelFloor::holds, PanelFloor::clear, nullptr};
    for (int mode = 0; mode < 2; ++mode)
        for (int side : {1, -1}) {
            const glm::ivec3 face(side, 0, 0);
            // Rows and columns on the rim, next to it and in the middle. An opening bigger than
            // one cell must shift or be refused at the rim, and these positions tell the two
            // apart.
            for (int y : {0, 1, 2, 4, 5})
                for (int z : {-3, -2, 0, 2, 3})
                    for (float du : {0.1f, 0.5f, 0.9f}) {
                        const glm::ivec3 cell(10, y, z);
                        // The wall's block spans x 10 to 11, so the east face is at 11 and the
                        // west face at 10. du moves the point up and, at the same time, back in z:
                        // 0.1 strikes at (y + 0.1, z + 0.9) and 0.9 at the opposite corner of the
                        // face.
                        const glm::vec3 hit(side > 0 ? 11.0f : 10.0f, y + du, z + 1.0f - du);
                        // Leans slightly down and to one side but points into the face, since its
                        // x is the opposite of side.
                        const glm::vec3 aim = glm::normalize(glm::vec3(-side, -0.1f, 0.2f));
                        PortalOpening o;
                        const PortalPlacement r = placePortal(o, 0, cell, face, hit, aim, wall, {0, 1, 0},
                                                              static_cast<PortalPlacementMode>(mode));
                        t += "wall mode " + std::to_string(mode) + " side " + std::to_string(side) + " " + i3(cell) +
                             " " + f3(du) + ": " + openingLine(r, o) + "\n";
                    }
        }
    for (int mode = 0; mode < 2; ++mode)
        for (int side : {1, -1}) {
            const glm::ivec3 face(0, side, 0);
            for (int x : {-3, 0, 3})
                for (int z : {-3, -1, 0, 3})
                    for (const glm::vec3 look : {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(-0.6f, 0, 0.8f)}) {
                        const glm::ivec3 cell(x, 10, z);
                        const glm::vec3 hit(x + 0.5f, side > 0 ? 11.0f : 10.0f, z + 0.5f);
                        // The vertical part points against the face: down onto the top for side 1,
                        // up at the underside for side -1.
                        const glm::vec3 aim = glm::normalize(look + glm::vec3(0.0f, -static_cast<float>(side), 0.0f));
                        PortalOpening o;
                        const PortalPlacement r = placePortal(o, 0, cell, face, hit, aim, floor, look,
                                                              static_cast<PortalPlacementMode>(mode));
                        t += "floor mode " + std::to_string(mode) + " side " + std::to_string(side) + " " + i3(cell) +
                             " look " + v3(look) + ": " + openingLine(r, o) + "\n";
                    }
        }
    // A struck point reported off the face's plane (inside the block or in
    // front of it) is brought onto it first.
    for (int mode = 0; mode < 2; ++mode)
        for (float off : {-0.3f, 0.2f})
            for (int z : {-3, 0, 2}) {
                // The face is at x = 11, so the two offsets put the point at 10.7, within the
                // block, and at 11.2, in front of it.
                const glm::vec3 hit(11.0f + off, 2.3f, z + 0.6f);
                PortalOpening o;
                const PortalPlacement r = placePortal(o, 0, {10, 2, z}, {1, 0, 0}, hit, {-1, 0, 0}, wall, {0, 1, 0},
                                                      static_cast<PortalPlacementMode>(mode));
                t += "off plane mode " + std::to_string(mode) + " " + f3(off) + " z " + std::to_string(z) + ": " +
                     openingLine(r, o) + "\n";
            }
    // Faces the wall does not hold, and a face that is no axis.
    for (const glm::ivec3 face : {glm::ivec3(0, 0, 1), glm::ivec3(0, 0, -1), glm::ivec3(0, 1, 0), glm::ivec3(0, 0, 0)}) {
        PortalOpening o;
        const PortalPlacement r =
            placePortal(o, 0, {10, 2, 0}, face, {10.5f, 2.5f, 1.0f}, {0, 0, -1}, wall, {0, 1, 0}, PortalPlacementMode::Free);
        t += "odd face " + i3(face) + ": " + openingLine(r, o) + "\n";
    }
    // An opening on the sides and top of a body's box.
    for (const glm::vec3 n : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1),
                              glm::vec3(0, 1, 0), glm::vec3(0, -1, 0)})
        for (const glm::vec3 size : {glm::vec3(1.0f, 2.0f, 1.0f), glm::vec3(3.0f, 4.0f, 3.0f)}) {
            const glm::vec3 feet(5.0f, 1.0f, 5.0f);
            // Built from the middle of the body's box, then out by half its size along n, then a
            // small shift. The factor 1 - abs(n) removes the shift along n so the point stays on
            // the face. For n = (1, 0, 0) and size (1, 2, 1) the middle is (5, 2, 5) and the hit
            // is (5.5, 2, 4.9).
            const glm::vec3 hit = feet + glm::vec3(0.0f, size.y * 0.5f, 0.0f) + n * (size * 0.5f) +
                                  glm::vec3(0.1f, 0.0f, -0.1f) * (1.0f - glm::abs(n));
            PortalOpening o;
            const PortalPlacement r = placePortalOnEntity(o, 0, 77, feet, size, hit, n, -n + glm::vec3(0.0f, -0.1f, 0.0f));
            t += "body " + v3(n) + " " + v3(size) + ": " + openingLine(r, o) + "\n";
        }
    testsupport::expectMatchesRecord("portal_placements", t);
}

// A linked pair fitted by placement: one opening on each side of the wall at
// x = 10 and one on the floor, and what travels and looks through them.
TEST_F(CrucibleRecords, WhatPassesThroughAFittedPair)
{
    const PortalSurface wall{PanelWall::holds, PanelWall::clear, nullptr};
    const PortalSurface floor{PanelFloor::holds, PanelFloor::clear, nullptr};
    PortalOpening east, west, top;
    // ASSERT rather than EXPECT, because everything after works with these three openings and
    // would record nonsense if one had been refused.
    ASSERT_EQ(placePortal(east, 0, {10, 2, 0}, {1, 0, 0}, {11.0f, 2.5f, 0.5f}, {-1, 0, 0}, wall), PortalPlacement::Placed);
    ASSERT_EQ(placePortal(west, 0, {10, 2, -2}, {-1, 0, 0}, {10.0f, 2.5f, -1.5f}, {1, 0, 0}, wall), PortalPlacement::Placed);
    ASSERT_EQ(placePortal(top, 0, {0, 10, 0}, {0, 1, 0}, {0.5f, 11.0f, 0.5f}, {0, -1, 0}, floor, {0, 0, -1}),
              PortalPlacement::Placed);
    // Has to come before the table of pairs, which holds copies of the openings; raising openT
    // later would not reach them.
    for (PortalOpening* o : {&east, &west, &top})
        o->openT = 1.0f;
    std::string t;
    const struct {
        const char* name;
        PortalOpening a, b;
    } pairs[] = {{"east-west", east, west}, {"east-top", east, top}, {"top-west", top, west}};
    for (const auto& pr : pairs) {
        PortalPair pair;
        pair.p[0] = pr.a;
        pair.p[1] = pr.b;
        t += std::string("pair ") + pr.name + "\n";
        const glm::vec4 clip = portalClipPlane(pr.a);
        t += "  clip " + v3(glm::vec3(clip)) + " " + f3(clip.w) + "\n";
        for (const glm::vec3 off : {glm::vec3(0.5f, 0.0f, 0.0f), glm::vec3(1.2f, 0.3f, -0.2f), glm::vec3(0.3f, 0.9f, 0.0f),
                                    glm::vec3(-0.1f, 0.0f, 0.0f), glm::vec3(0.6f, 0.0f, 0.4f)}) {
            // The offsets are in the opening's own axes: x out along its normal, y along its up
            // and z along its right. The same list therefore suits a wall and a floor, and the
            // entry with x = -0.1 puts the eye just behind the plane.
            const glm::vec3 eye = pr.a.center + pr.a.normal * off.x + pr.a.up * off.y + pr.a.right * off.z;
            // Goes past 1 on purpose, so the record shows what an amount beyond the full lean
            // gives.
            for (float amount : {0.0f, 0.5f, 1.0f, 2.0f}) {
                const PortalPeek pk = portalPeek(pr.a, eye, -pr.a.normal, amount);
                t += "  peek " + v3(off) + " " + f3(amount) + ": " + std::to_string(pk.active) +
                     std::to_string(pk.behind) + " " + v3(pk.eye) + "\n";
            }
            // Looks along the face instead of into it, for comparison with the peeks straight at
            // the opening.
            const PortalPeek side = portalPeek(pr.a, eye, pr.a.up, 1.0f);
            glm::vec3 e, f, u;
            portalVirtualCamera(pr.a, pr.b, eye, -pr.a.normal, pr.a.up, e, f, u);
            // Odd starting values, so that an angle portalLookAngles leaves alone shows as 11 or
            // 22 and not as a believable zero.
            float yaw = 11.0f, pitch = 22.0f;
            portalLookAngles(f, yaw, pitch);
            t += "  sideways " + std::to_string(side.active) + " camera " + v3(e) + " " + v3(f) + " " + v3(u) +
                 " angles " + f3(yaw) + " " + f3(pitch) + "\n";
            float ct = -1.0f;
            // Moves two blocks against the normal. From 0.5 in front, the plane is met a quarter
            // of the way along; from 0.1 behind, the path starts past it. ct begins at -1, so a
            // miss that leaves it alone can be told from a crossing at 0.
            const bool crossed = portalCrossed(pr.a, eye, eye - pr.a.normal * 2.0f, ct);
            t += "  crossed " + std::to_string(crossed) + " " + f3(ct) + "\n";
        }
        const glm::mat4 proj = glm::perspective(1.2f, 16.0f / 9.0f, 0.05f, 300.0f);
        // The up vector is tilted because one of the pairs ends in the floor opening. There the
        // camera looks straight down, and an up of (0, 1, 0) would be parallel to the view and
        // give lookAt no sideways direction.
        const glm::mat4 view = glm::lookAt(pr.b.center + pr.b.normal * 3.0f, pr.b.center, glm::vec3(0.3f, 0.9f, 0.1f));
        const glm::mat4 ob = portalObliqueProjection(proj, view, portalClipPlane(pr.b));
        t += "  oblique";
        // glm stores matrices by column, so a fixed second index of 2 walks along the third row,
        // the one clip-space depth is computed from.
        for (int c = 0; c < 4; ++c)
            t += " " + f3(ob[c][2]);
        t += "\n";
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                // Half a block out from the centre along the normal lands in the layer of cells in
                // front of the opening, and dx and dy then scan five by five cells of it. Casting
                // right and up to whole numbers suits directions along an axis; a part such as 0.8
                // would be cut to 0.
                const glm::ivec3 cell = glm::ivec3(glm::floor(pr.a.center + pr.a.normal * 0.5f)) +
                                        glm::ivec3(pr.a.right) * dx + glm::ivec3(pr.a.up) * dy;
                glm::ivec3 out(0);
                const bool to = portalFluidDestination(pair, 0, cell, out);
                const int in = portalFluidEntrance(pair, 0, cell, 0);
                // Cells that neither enter nor lead anywhere are left out, so the lines that
                // remain outline the opening.
                if (in >= 0 || to)
                    t += "  fluid " + i3(cell) + " enters " + std::to_string(in) + (to ? " -> " + i3(out) : "") + "\n";
            }
        // The pair goes into slot 3 with the other slots left at their defaults, so the saved
        // bytes also cover how empty slots are written.
        PortalArsenal a;
        a.forSlot(3) = pair;
        ByteWriter w;
        writePortalArsenal(w, a);
        Hash h;
        for (uint8_t b : w.data)
            h.add(b);
        PortalArsenal back;
        ByteReader r(w.data);
        const bool read = readPortalArsenal(r, back);
        // Reading back and comparing catches a field that is written but not read, provided
        // operator== looks at it. The digest of the bytes catches a change of format that reader
        // and writer share.
        t += "  saved " + std::to_string(w.data.size()) + " bytes " + h.hex() + " read " + std::to_string(read) +
             " same " + std::to_string(back == a) + "\n";
    }
    // Times before the shot, at it, during the kick and after it. 0.31 and 0.32 sit close together
    // to catch the moment the pose settles.
    for (float since : {-0.1f, 0.0f, 0.08f, 0.16f, 0.31f, 0.32f, 0.5f})
        for (PortalColor c : {PortalColor::Blue, PortalColor::Orange}) {
            HandPose base;
            // Swing and pitch start away from zero, so the record shows whether the kick adds to
            // the pose it is given or replaces it.
            base.swing = 0.4f;
            base.pitchDeg = 3.0f;
            const HandPose p = portalFirePose(base, since, c);
            t += "fire " + f3(since) + " " + std::to_string(static_cast<int>(c)) + ": " + v3(p.offset) + " " +
                 f3(p.pitchDeg) + " " + f3(p.rollDeg) + " " + f3(p.swing) + " " + f3(p.weaponPulse) + " " +
                 std::to_string(p.orange) + "\n";
        }
    // Tries every value an item id can have. The counter is an int because a 16-bit one would wrap
    // from 65535 to 0 and the loop would not end.
    for (int item = 0; item < 65536; ++item)
        if (heldGunOf(static_cast<uint16_t>(item)) != HeldGun::None)
            t += "gun item " + std::to_string(item) + " " +
                 std::to_string(static_cast<int>(heldGunOf(static_cast<uint16_t>(item)))) + "\n";
    testsupport::expectMatchesRecord("portal_pairs", t);
}

// A closed stone room (inside x and z -7..7, y 11..17) and what the guns do in it.
class GunRoom : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each starts with its own world and may alter it
    // freely.
    void SetUp() override
    {
        BlockRegistry::init();
        // Just the outer shell is set: floor at y 10, ceiling at 18 and walls at 8 and -8. The
        // inside is left as the new world has it.
        for (int x = -8; x <= 8; ++x)
            for (int z = -8; z <= 8; ++z)
                for (int y = 10; y <= 18; ++y)
                    if (y == 10 || y == 18 || std::abs(x) == 8 || std::abs(z) == 8)
                        world.setBlock(x, y, z, BlockId::Stone);
        world.setBlock(3, 11, 3, BlockId::Stone); // a block standing on the floor
    }
    // Takes a plain pointer to match the callbacks of PortalSurface, and w must be the World
    // handed over by surface(). Stone alone can carry a portal here.
    static bool holds(const void* w, const glm::ivec3& c)
    {
        return static_cast<const World*>(w)->getBlock(c.x, c.y, c.z) == BlockId::Stone;
    }
    static bool clear(const void* w, const glm::ivec3& c) { return !holds(w, c); }
    // Carries a pointer to the fixture's world, so a surface must not be used after the test that
    // made it, and it sees blocks placed later.
    PortalSurface surface() const { return {holds, clear, &world}; }

    World world;
};

// A change detector: the output is held against the kept record, not a rule.
TEST_F(GunRoom, EveryLiquidOnEveryFaceRecord)
{
    std::string t;
    // Modes 7 and 8 are included in the names and colours, while the flights further down stop at
    // 6.
    for (int m = 0; m <= 8; ++m)
        t += "mode " + std::to_string(m) + " " + liquidModeName(static_cast<LiquidMode>(m)) + " " +
             v3(liquidModeColor(static_cast<LiquidMode>(m))) + " gel " +
             std::to_string(static_cast<int>(gelOfLiquidMode(static_cast<uint8_t>(m)))) + "\n";
    const glm::vec3 dirs[] = {{0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0.6f, 0.3f, -0.74f}};
    // A router that sends whatever crosses x = 4 out at x = -4 turned half round, and one that swallows it.
    const GelPortalRouter turn = [](const glm::vec3& from, const glm::vec3& to, glm::vec3& pos, glm::mat3& rot) {
        // Fires on a step that passes x = 4 heading toward +x, and counts a step that ends exactly
        // on the plane. The half turn about y makes +x into -x, so a parcel turned by it leaves x
        // = -4 heading away from the plane it came through.
        if (!(from.x < 4.0f && to.x >= 4.0f))
            return GelPortalResult::None;
        pos = glm::vec3(-4.0f, to.y, -to.z);
        rot = glm::mat3(glm::rotate(glm::mat4(1.0f), 3.14159265f, glm::vec3(0, 1, 0)));
        return GelPortalResult::Routed;
    };
    const GelPortalRouter swallow = [](const glm::vec3& from, const glm::vec3& to, glm::vec3&, glm::mat3&) {
        return from.x < 4.0f && to.x >= 4.0f ? GelPortalResult::Absorbed : GelPortalResult::None;
    };
    for (int m = 0; m <= 6; ++m)
        for (size_t d = 0; d < std::size(dirs); ++d)
            for (int route = 0; route < 3; ++route) {
                // Routed runs are kept to direction 1, straight along +x through the plane. Each
                // mode thus makes nine flights: seven without a router and two with one.
                if (route > 0 && d != 1)
                    continue;
                LiquidGunState gun;
                GelBlob b;
                b.pos = {0.5f, 13.5f, 0.5f};
                b.vel = glm::normalize(dirs[d]) * 18.0f;
                b.mode = static_cast<uint8_t>(m);
                b.gel = gelOfLiquidMode(b.mode);
                b.maxSpeed = m == 5 ? 12.0f : 0.0f;
                gun.blobs.push_back(b);
                std::vector<GelSplat> splats;
                std::vector<LiquidSplash> splashes;
                int steps = 0;
                size_t most = 0;
                // Ends when the last blob is gone or after 240 steps, which is four seconds. A
                // step count of 240 in the record means the limit was reached.
                for (; steps < 240 && !gun.blobs.empty(); ++steps) {
                    // The seed stays the same during a flight and differs between flights: mode 2
                    // in direction 3 gives 31 * 3 + 3 = 96. Fixed seeds are what let the splats be
                    // compared with a record at all.
                    stepGelBlobs(gun, world, 1.0f / 60.0f, 31u * static_cast<uint32_t>(m + 1) + static_cast<uint32_t>(d),
                                 splats, &splashes, route == 1 ? &turn : route == 2 ? &swallow : nullptr);
                    most = std::max(most, gun.blobs.size());
                }
                Hash h;
                for (const GelSplat& sp : splats) {
                    h.add(sp.cell);
                    h.add(static_cast<int>(sp.kind) * 256 + sp.state);
                }
                t += "blob " + std::to_string(m) + " dir " + v3(dirs[d]) + " route " + std::to_string(route) + ": steps " +
                     std::to_string(steps) + " most " + std::to_string(most) + " splats " + std::to_string(splats.size()) +
                     " " + h.hex();
                if (!splats.empty())
                    t += " first " + i3(splats.front().cell) + "/" + std::to_string(splats.front().state);
                for (const LiquidSplash& sp : splashes)
                    t += " | " + v3(sp.pos) + v3(sp.normal) + (sp.big ? "big" : "");
                t += "\n";
            }
    // A router that sends every crossing of x = 4 back to x = -4 going the same
    // way: the blob loops until its hops run out; a parcel seen only in flight
    // never coats; and a full gun spills no more droplets.
    const GelPortalRouter loop = [](const glm::vec3& from, const glm::vec3& to, glm::vec3& pos, glm::mat3& rot) {
        if (!(from.x < 4.0f && to.x >= 4.0f))
            return GelPortalResult::None;
        pos = glm::vec3(-4.0f, to.y, to.z);
        rot = glm::mat3(1.0f);
        return GelPortalResult::Routed;
    };
    // Kind 0 has weak gravity and a speed limit so that it stays up and loops, kind 1 is marked
    // visualOnly, and kind 2 starts in a nearly full gun. At 30 blocks a second a step covers half
    // a block before any limit applies.
    for (int kind = 0; kind < 3; ++kind) {
        LiquidGunState g;
        GelBlob b;
        b.pos = {-3.5f, 16.5f, 0.5f};
        b.vel = {30.0f, 0.0f, 0.0f};
        b.gravity = kind == 0 ? 0.5f : 16.0f;
        b.mode = 1;
        b.gel = GelKind::Repulsion;
        b.visualOnly = kind == 1;
        b.maxSpeed = kind == 0 ? 25.0f : 0.0f;
        g.blobs.push_back(b);
        // Fills up with copies of the same blob to two short of the limit, leaving little room for
        // the droplets of a landing.
        if (kind == 2)
            g.blobs.resize(kMaxGelBlobs - 2, b);
        std::vector<GelSplat> splats;
        std::vector<LiquidSplash> splashes;
        std::string hops;
        size_t most = 0;
        for (int i = 0; i < 120 && !g.blobs.empty(); ++i) {
            stepGelBlobs(g, world, 1.0f / 60.0f, 5u + static_cast<uint32_t>(i), splats, &splashes, &loop);
            most = std::max(most, g.blobs.size());
            // Every tenth step notes the hops and place of the first blob in the list. The list
            // may have become empty during the step just taken, so it is checked again before
            // front.
            if (i % 10 == 0 && !g.blobs.empty())
                hops += " " + std::to_string(g.blobs.front().portalHops) + v3(g.blobs.front().pos);
        }
        t += "loop " + std::to_string(kind) + ": most " + std::to_string(most) + " splats " +
             std::to_string(splats.size()) + " splashes " + std::to_string(splashes.size()) + " left " +
             std::to_string(g.blobs.size()) + hops + "\n";
    }
    LiquidGunState gun;
    GelBlob big;
    big.mode = 1;
    big.gel = GelKind::Repulsion;
    big.vel = {3.0f, -20.0f, 1.0f};
    for (uint32_t seed : {1u, 2u, 99u}) {
        // Cleared for each seed but not between the two calls, so a line holds the droplets from
        // the floor followed by those from the wall at x = 8.
        gun.blobs.clear();
        spawnSplashDroplets(gun, big, {0.5f, 11.0f, 0.5f}, {0, 1, 0}, seed);
        spawnSplashDroplets(gun, big, {8.0f, 12.0f, 0.5f}, {-1, 0, 0}, seed);
        t += "droplets " + std::to_string(seed) + ":";
        for (const GelBlob& b : gun.blobs)
            t += " " + v3(b.pos) + v3(b.vel) + f3(b.life) + f3(b.radius) + (b.droplet ? "d" : "");
        t += "\n";
    }
    testsupport::expectMatchesRecord("gun_room_liquids", t);
}

// A change detector: the output is held against the kept record, not a rule.
TEST_F(GunRoom, ShotsCarriesDropsAndSamplesRecord)
{
    std::string t;
    const glm::vec3 eye(0.5f, 12.62f, 0.5f);
    // The last three are not of unit length: a diagonal, a very short one and zero. They record
    // how fire deals with a direction it has not been given normalised.
    for (const glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1),
                              glm::vec3(0, -1, 0), glm::vec3(0, 1, 0), glm::vec3(0.7f, -0.7f, 0.1f), glm::vec3(1, 0, 1),
                              glm::vec3(0.01f, 0.0f, 0.0f), glm::vec3(0.0f)})
        for (float size : {0.1f, 1.0f, 3.0f}) {
            JorvPortalShot shot;
            shot.fire(eye, d, 0, size > 2.0f, size);
            // Stays -1 when no tick reports an opening. The loop ends with the flight or after 40
            // ticks of 0.05, two seconds, so a shot still flying then is recorded as such.
            int opened = -1;
            for (int i = 0; i < 40 && shot.flying; ++i)
                if (shot.tick(world, 0.05f))
                    opened = i;
            t += "shot " + v3(d) + " " + f3(size) + ": flying " + std::to_string(shot.flying) + " opened " +
                 std::to_string(opened) + " at " + v3(shot.position) + " went " + f3(shot.travelled) + " scale " +
                 f3(shot.scale) + " home " + std::to_string(shot.returnHome) + " opening " +
                 std::to_string(shot.opening.open) + " " + v3(shot.opening.center) + " n " + v3(shot.opening.normal) +
                 " up " + v3(shot.opening.up) + "\n";
        }
    std::array<PortalPair, 9> pairs{};
    PortalOpening a, b;
    ASSERT_EQ(placePortal(a, 0, {8, 12, 0}, {-1, 0, 0}, {8.0f, 12.5f, 0.5f}, {1, 0, 0}, surface()), PortalPlacement::Placed);
    ASSERT_EQ(placePortal(b, 0, {0, 12, -8}, {0, 0, 1}, {0.5f, 12.5f, -7.0f}, {0, 0, -1}, surface()), PortalPlacement::Placed);
    a.openT = b.openT = 1.0f;
    t += "pair " + v3(a.center) + v3(a.normal) + " " + v3(b.center) + v3(b.normal) + "\n";
    // The first pass has no openings at all, the second fills slot 4. The order matters, since
    // nothing empties the slot again.
    for (int linked = 0; linked < 2; ++linked) {
        if (linked) {
            pairs[4].p[0] = a;
            pairs[4].p[1] = b;
        }
        for (int k = 0; k < 8; ++k) {
            // Eighths of a turn, 0.785398 being 45 degrees in radians. At k = 0 the view is toward
            // the wall at x = 8, 2.5 blocks from the eye at 5.5, so a distance of 1.5 stays short
            // of it and 12 would reach far beyond.
            const float ang = 0.785398f * static_cast<float>(k);
            const glm::vec3 dir(std::cos(ang), -0.1f, std::sin(ang));
            for (float dist : {1.5f, 2.5f, 12.0f}) {
                const CarriedHold h = carriedHoldPoint(world, pairs, 0, glm::vec3(5.5f, 12.6f, 0.5f), glm::normalize(dir), dist);
                t += "hold " + std::to_string(linked) + " " + std::to_string(k) + " " + f3(dist) + ": " + v3(h.center) +
                     " from " + v3(h.sightFrom) + (h.throughPortal ? " through" : "") + "\n";
            }
        }
    }
    // The carrier's own body, which stands exactly where the second wanted spot is. The other
    // spots try the block at (3, 11, 3), the wall, the ceiling corner, a place outside the room
    // and one under the floor.
    const AABB body = AABB::fromFeet({0.5f, 11.0f, 0.5f}, {0.6f, 1.8f, 0.6f});
    const DropBounds bounds{{-7, 11, -7}, {2, 17, 2}};
    for (const glm::vec3 wanted : {glm::vec3(2.5f, 11.0f, 2.5f), glm::vec3(0.5f, 11.0f, 0.5f), glm::vec3(7.6f, 11.0f, 0.5f),
                                   glm::vec3(3.5f, 11.0f, 3.5f), glm::vec3(-6.9f, 16.8f, -6.9f), glm::vec3(20.0f, 11.0f, 0.0f),
                                   glm::vec3(0.5f, 9.0f, 0.5f)})
        for (int bounded = 0; bounded < 2; ++bounded) {
            const std::optional<glm::vec3> spot =
                findPropDropSpot(world, wanted, {0.6f, 0.6f, 0.6f}, body, eye, bounded ? &bounds : nullptr);
            t += "drop " + v3(wanted) + " " + std::to_string(bounded) + ": " + (spot ? v3(*spot) : "none") + "\n";
        }
    // Wanted spots buried in solid stone that leaves only the column x = -7
    // free on that side of the room: the nearest free spot is three blocks off.
    for (int x = -6; x <= 3; ++x)
        for (int y = 11; y <= 17; ++y)
            for (int z = -7; z <= -1; ++z)
                world.setBlock(x, y, z, BlockId::Stone);
    const glm::vec3 column(-6.5f, 13.3f, -4.0f);
    // The wanted points lie at different depths in the stone: x = -4.4 is in cell -5, two cells
    // from the free column at -7, and x = -2.0 is in cell -2, five from it. The eye stands in the
    // free column.
    for (const glm::vec3 wanted : {glm::vec3(-3.5f, 13.0f, -4.0f), glm::vec3(-3.9f, 12.0f, -5.1f), glm::vec3(-4.4f, 14.5f, -2.5f),
                                   glm::vec3(-2.0f, 13.0f, -4.0f), glm::vec3(-3.0f, 13.0f, -4.0f)})
        for (const glm::vec3 size : {glm::vec3(0.6f), glm::vec3(0.3f, 0.5f, 0.3f)}) {
            const std::optional<glm::vec3> spot = findPropDropSpot(world, wanted, size, body, column, nullptr);
            t += "buried " + v3(wanted) + " " + v3(size) + ": " + (spot ? v3(*spot) : "none") + "\n";
        }
    // A spot on the floor, one above the single block, the top corner of the room, and one far
    // outside it where the fixture has placed nothing.
    for (const glm::ivec3 p : {glm::ivec3(0, 11, 0), glm::ivec3(3, 12, 3), glm::ivec3(7, 17, 7), glm::ivec3(40, 70, 40)}) {
        const JorvSample s = sampleJorvEnvironment(world, nullptr, static_cast<DimId>(0), p, nullptr);
        t += "place " + i3(p) + ": " + describeJorvSample(s) + " / " + std::to_string(s.block) + " " +
             std::to_string(s.source) + " " + std::to_string(s.terrain) + " " + std::to_string(s.temperature) + " " +
             std::to_string(s.built) + " " + std::to_string(s.flora[0]) + "\n";
    }
    std::vector<JorvSample> list;
    std::string tune;
    for (int i = 0; i < 16; ++i) {
        // Steps of 37 scatter the ids over 1 to 440 and still give the same ones each run: i = 3
        // gives 112, and i = 12 wraps round to 5.
        JorvSample s = sampleFromBlock(static_cast<BlockId>(1 + (i * 37) % 440));
        if (i % 4 == 1) {
            // A place sample: its world, ground, climate, plants and creatures.
            s.dimension = static_cast<uint8_t>(i % 15);
            s.source = static_cast<uint8_t>(jorvSourceForDimension(static_cast<DimId>(s.dimension)));
            s.terrain = static_cast<uint8_t>(i % 16);
            s.temperature = static_cast<int8_t>(60 - 15 * i);
            s.flora = {static_cast<uint16_t>(8 + i), 0, 0};
            s.built = 4;
            s.mobs = {static_cast<uint8_t>(i + 1), 3, 0};
        }
        // At i = 4, 9 and 14 the first sample is offered again, so the returned index and the
        // count show how a repeat is treated.
        const int at = addJorvSample(list, i % 5 == 4 ? list.front() : s);
        // The index runs from -1 to 12 and often misses the list: -1 on the first round, and 2 on
        // the second, when just two samples have been added. The sign in the record tells whether
        // the call took effect.
        const bool cycled = cycleJorvTuning(list, (i * 3) % 14 - 1);
        tune += " " + std::to_string(at) + (cycled ? "+" : "-") + std::to_string(jorvTunedCount(list));
    }
    t += "tuning" + tune + "\n  " + describeJorvTuning(list) + "\n";
    // Worked out before the clearing below, as the bias is drawn from the list.
    const JorvBias bias = jorvTuningBias(list);
    t += "  bias total " + f3(bias.total()) + " blocks " + std::to_string(bias.blocks.size()) + " mobs " +
         std::to_string(bias.mobs.size()) + " temperature " + f3(bias.temperature) + " pull " + f3(bias.temperaturePull) + "\n";
    t += "  sources";
    for (const float w : bias.source)
        t += " " + f3(w);
    t += "\n  terrain";
    for (const float w : bias.terrain)
        t += " " + f3(w);
    t += "\n  blocks";
    for (const BlockId b : bias.blocks)
        t += " " + std::to_string(static_cast<int>(b));
    t += " mobs";
    for (const uint8_t m : bias.mobs)
        t += " " + std::to_string(m);
    t += "\n";
    clearJorvTuning(list);
    t += "  cleared " + std::to_string(list.size()) + " " + std::to_string(jorvTunedCount(list)) + "\n";
    // Every ninth id from 0 to 459, starting with the empty block, which gives 52 lines.
    for (uint16_t block = 0; block < 460; block += 9) {
        const JorvSample s = sampleFromBlock(static_cast<BlockId>(block));
        t += "block " + std::to_string(block) + ": " + std::to_string(s.source) + " " + describeJorvSample(s) + "\n";
    }
    for (uint32_t seed : {0u, 1u, 12345u})
        for (uint32_t serial : {0u, 1u, 2u, 0xFFFFFFFFu})
            t += "pocket " + std::to_string(seed) + "/" + std::to_string(serial) + " " +
                 std::to_string(jorvPocketAddress(seed, serial)) + " " +
                 jorvPocketDirectory("saves/w", jorvPocketAddress(seed, serial)) + "|" + jorvPocketDirectory("", 7) + "\n";
    testsupport::expectMatchesRecord("gun_room_shots", t);
}

// Each block id laid at three of the sampled spots around a place, and each
// kind of creature standing near it: which the sample counts as plants, as
// building blocks and as creatures, and the source each block and world gives.
// A change detector: the output is held against the kept record, not a rule.
TEST_F(GunRoom, WhatASampleCountsOfEveryBlockAndCreatureRecord)
{
    std::string flora = "flora", built = "built", sources = "sources", mobs = "mobs";
    const glm::ivec3 at(0, 40, 0);
    const glm::ivec3 spots[3] = {{2, 0, 2}, {-4, 2, 6}, {8, 10, -8}};
    for (int id = 1; id < 460; ++id) {
        // A place of its own for each id: some blocks bring others with them.
        World w;
        for (const glm::ivec3& d : spots)
            w.setBlock(at.x + d.x, at.y + d.y, at.z + d.z, static_cast<BlockId>(id));
        // An id is written to a list just when the sample reports something for it, so both lists
        // are shorter than the range tried, and an id that drops out changes the line.
        const JorvSample s = sampleJorvEnvironment(w, nullptr, static_cast<DimId>(0), at, nullptr);
        if (s.flora[0] != 0)
            flora += " " + std::to_string(s.flora[0]);
        if (s.built != 0)
            built += " " + std::to_string(s.built);
        // 200 is handed in as the second source, so wherever the function gives that argument back
        // the list shows 200.
        sources += " " + std::to_string(static_cast<int>(
                                 jorvSourceForBlock(static_cast<BlockId>(id), static_cast<JorvSource>(200))));
    }
    for (int type = 0; type < 170; ++type) {
        // The creature under test stands 3 blocks away and a cow about 31.4, since 31 and 5 are
        // the sides of that distance. Printing two entries shows whether the far one is counted
        // too, and whether the near type is.
        std::vector<Entity> near(2);
        near[0].type = static_cast<EntityType>(type);
        near[0].pos = glm::vec3(at) + glm::vec3(3.0f, 0.0f, 0.0f);
        near[1].type = EntityType::Cow;
        near[1].pos = glm::vec3(at) + glm::vec3(31.0f, 0.0f, 5.0f);
        const JorvSample s = sampleJorvEnvironment(world, nullptr, static_cast<DimId>(0), at, &near);
        mobs += " " + std::to_string(s.mobs[0]) + "/" + std::to_string(s.mobs[1]);
    }
    std::string dims = "dims";
    // Goes by number from 0 to 23, so values without a world of their own are recorded along with
    // the rest.
    for (int d = 0; d < 24; ++d)
        dims += " " + std::to_string(static_cast<int>(jorvSourceForDimension(static_cast<DimId>(d))));
    testsupport::expectMatchesRecord("gun_room_sample_kinds", flora + "\n" + built + "\n" + sources + "\n" + mobs + "\n" + dims + "\n");
}

// Grounds of every relief around a place, each column a different height:
// flat, rolling, ridged, spiky, flooded and hollow, in each kind of world.
// A change detector: the output is held against the kept record, not a rule.
TEST_F(GunRoom, TheTerrainASampleReadsInEveryKindOfGroundRecord)
{
    std::string t;
    const glm::ivec3 at(0, 60, 0);
    // Column heights below the place as a function of the column's offsets.
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything. The
        // result is the absolute y of the top block, not a depth: "corner" reaches 80 and "edge"
        // 75, both above the place at y 60.
        int (*height)(int dx, int dz);
        BlockId top;
    } grounds[] = {
        {"flat", [](int, int) { return 59; }, BlockId::Stone},
        {"rolling", [](int dx, int dz) { return 52 + (dx + 12) / 4 + (dz + 12) / 8; }, BlockId::Stone},
        {"ridged", [](int dx, int dz) { return 50 + (dx + 12) / 2 + (dz == 12 ? 1 : 0); }, BlockId::Stone},
        {"spiky", [](int dx, int dz) { return 40 + (dx + 12) + (dz + 12) / 4; }, BlockId::Stone},
        {"corner", [](int dx, int dz) { return dx == 12 && dz == 12 ? 80 : dx == -12 && dz == -12 ? 44 : 56; },
         BlockId::Stone},
        {"edge", [](int dx, int dz) { return dx == -12 ? 75 : dz == 12 ? 58 : 57; }, BlockId::Stone},
        {"flooded", [](int dx, int) { return dx < 8 ? 58 : 57; }, BlockId::Water},
        {"half flooded", [](int dx, int dz) { return dx < 0 && dz < 4 ? 58 : 57; }, BlockId::Water},
        {"hollow", [](int, int) { return 51; }, BlockId::Stone},
        {"not quite hollow", [](int, int) { return 52; }, BlockId::Stone},
    };
    // Several grounds come in near pairs that sit on either side of a decision: tops at 51 and 52
    // are 9 and 8 blocks under the place, and the two flooded ones differ in how many columns
    // stand at 58.
    for (const auto& g : grounds) {
        World w;
        for (int dx = -12; dx <= 12; ++dx)
            for (int dz = -12; dz <= 12; ++dz) {
                const int h = g.height(dx, dz);
                // Each column is 25 blocks deep, the named block on top and stone beneath, so
                // water lies one block deep over stone. The lowest top in the table is 40, which
                // puts the bottom at 16; the max matters once a ground goes below 24.
                for (int y = std::max(h - 24, 0); y <= h; ++y)
                    w.setBlock(at.x + dx, y, at.z + dz, y == h ? g.top : BlockId::Stone);
            }
        t += std::string(g.name) + ":";
        // The same ground is read as several worlds, since the dimension passed in may change what
        // the shape is called.
        for (int d : {0, 1, 4, 11, 12, 14})
            t += " " + std::to_string(sampleJorvEnvironment(w, nullptr, static_cast<DimId>(d), at, nullptr).terrain);
        t += "\n";
    }
    testsupport::expectMatchesRecord("gun_room_terrain", t);
}

} // namespace
