/*
 * Reads boxes of blocks out of the chamber layout and checks that adhesion coats rest on solid
 * faces and that chosen cells at window and panel edges hold the named block. Tests turn
 * chamber-local cells into world ones by adding kChamberPitch * k along x and kFloorY in y, then
 * look them up through ChamberCells. The suite fills the block registry first, since names and
 * solidity come from it.
 */
#include "block/BlockRegistry.h"
#include "world/crucible/CrucibleChambers.h"

#include <gtest/gtest.h>

#include <glm/vector_relational.hpp>

#include <string>
#include <vector>

using namespace tevak2;
using namespace tevak2::crucible;

namespace {

constexpr uint16_t kAdhesion = 412;

// The blocks of a small box read in one pass over the layout.
struct ChamberCells {
    glm::ivec3 lo, hi;
    std::vector<uint16_t> blocks;
    std::vector<uint8_t> states;

    ChamberCells(const glm::ivec3& a, const glm::ivec3& b) : lo(a), hi(b) { blocksIn(lo, hi, blocks, states); }
    uint16_t at(const glm::ivec3& p, uint8_t* stateOut = nullptr) const
    {
        // Outside the box the answer is block 0 and stateOut stays untouched.
        if (glm::any(glm::lessThan(p, lo)) || glm::any(glm::greaterThan(p, hi)))
            return 0;
        // hi is inclusive, hence the + 1. x runs fastest, then z, then y: in a 3x3x3 box the
        // offset (1, 2, 0) gives (2 * 3 + 0) * 3 + 1 = 19.
        const glm::ivec3 s = hi - lo + 1, d = p - lo;
        const size_t i = (static_cast<size_t>(d.y) * s.z + d.z) * s.x + d.x;
        if (stateOut)
            *stateOut = states[i];
        return blocks[i];
    }
    bool solid(const glm::ivec3& p) const { return BlockRegistry::get(static_cast<BlockId>(at(p))).solid; }
    const char* name(const glm::ivec3& p) const { return BlockRegistry::get(static_cast<BlockId>(at(p))).name; }
};

// The side a coat sticks to, from the coat state the layout writes.
bool coatSide(uint8_t state, glm::ivec3& side)
{
    switch (state) {
    case 0: side = {0, -1, 0}; return true;
    case 1: side = {0, 1, 0}; return true;
    case 3: side = {1, 0, 0}; return true;
    case 4: side = {0, 0, -1}; return true;
    default: return false;
    }
}

class CrucibleLayoutRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

// Every coat cell clings to a solid face; a coat stacked on another coat or
// hanging in the air would be gel nothing can walk or bounce on.
TEST_F(CrucibleLayoutRules, GelCoatsClingToSolidFaces)
{
    int coats = 0;
    for (int k = 0; k < static_cast<int>(kChambers); ++k) {
        const Chamber& c = chamber(k);
        for (const Op& o : c.ops) {
            if (o.room || o.block != kAdhesion)
                continue;
            const glm::ivec3 base(kChamberPitch * k, kFloorY, 0);
            // The margin of one cell keeps p + side inside the box; without it a coat on the op's
            // rim would read its support as block 0.
            const ChamberCells cells(base + o.lo - glm::ivec3(1), base + o.hi + glm::ivec3(1));
            glm::ivec3 side;
            // Has to stop the test, because side is left unset when the state has no entry in
            // coatSide.
            ASSERT_TRUE(coatSide(o.state, side)) << "chamber " << k << " state " << int(o.state);
            for (int x = o.lo.x; x <= o.hi.x; ++x)
                for (int y = o.lo.y; y <= o.hi.y; ++y)
                    for (int z = o.lo.z; z <= o.hi.z; ++z) {
                        const glm::ivec3 p(kChamberPitch * k + x, kFloorY + y, z);
                        // The finished layout may hold another block here than the op names, so
                        // just the remaining coat cells count.
                        if (cells.at(p) != kAdhesion)
                            continue;
                        ++coats;
                        EXPECT_TRUE(cells.solid(p + side)) << "chamber " << k << " coat at " << x << "," << y << "," << z
                                                       << " on " << cells.name(p + side);
                    }
        }
    }
    // Keeps the test from passing with hardly a coat checked.
    EXPECT_GT(coats, 100);
}

// Edges of windows and panels the routes and the watching player depend on.
TEST_F(CrucibleLayoutRules, WindowAndPanelEdges)
{
    const struct {
        int chamber;
        glm::ivec3 local;
        const char* block;
    } cases[] = {
        {8, {13, 1, 5}, "crucible_glass"},   {8, {18, 5, 5}, "crucible_glass"},
        {8, {13, 0, 5}, "crucible_metal"},
        {22, {25, 0, -6}, "crucible_panel"}, {22, {27, 0, -4}, "crucible_panel"},
        {22, {24, 0, -5}, "crucible_metal"}, {22, {26, 0, -3}, "crucible_metal"},
    };
    for (const auto& t : cases) {
        const glm::ivec3 p(kChamberPitch * t.chamber + t.local.x, kFloorY + t.local.y, t.local.z);
        EXPECT_EQ(std::string(ChamberCells(p, p).name(p)), t.block)
            << "chamber " << t.chamber << " at " << t.local.x << "," << t.local.y << "," << t.local.z;
    }
}

} // namespace
