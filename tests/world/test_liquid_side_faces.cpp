#include "block/BlockRegistry.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace tevak2 {
namespace {

struct Side {
    const char* name;
    int dx, dz;
};
constexpr Side kSides[] = {{"-x", -1, 0}, {"+x", 1, 0}, {"-z", 0, -1}, {"+z", 0, 1}};

glm::vec3 at(const MeshData& md, uint32_t i)
{
    const ChunkVertex& v = md.transparent[i];
    return {v.x(), v.y(), v.z()};
}

// The side quads of the liquid cell at (8, 64, 8): each found by the plane its corners share.
struct SideQuads {
    int count[4] = {};
    int wrongPlane = 0;   // corners off the cell's own face plane
    int narrow = 0;       // not spanning the whole cell edge
    int twisted = 0;      // the two triangles not both flat across the side
};

SideQuads sideQuadsOf(const MeshData& md)
{
    SideQuads out;
    const glm::vec3 centre(8.5f, 64.5f, 8.5f);
    for (size_t q = 0; q + 5 < md.transparentIdx.size(); q += 6) {
        const std::array<uint32_t, 4> idx = {md.transparentIdx[q], md.transparentIdx[q + 1],
                                             md.transparentIdx[q + 2], md.transparentIdx[q + 5]};
        std::array<glm::vec3, 4> p;
        for (size_t k = 0; k < 4; ++k)
            p[k] = at(md, idx[k]);
        const bool flatTop = p[0].y > 64.0f && p[1].y > 64.0f && p[2].y > 64.0f && p[3].y > 64.0f;
        if (flatTop)
            continue;
        glm::vec3 mid(0.0f);
        for (const glm::vec3& c : p)
            mid += c * 0.25f;
        int side = -1;
        for (int s = 0; s < 4; ++s)
            if (glm::dot(mid - centre, glm::vec3(kSides[s].dx, 0, kSides[s].dz)) > 0.45f)
                side = s;
        if (side < 0) {
            ++out.wrongPlane;
            continue;
        }
        ++out.count[side];
        const bool alongX = kSides[side].dx != 0;
        const float plane = alongX ? 8.5f + 0.5f * kSides[side].dx : 8.5f + 0.5f * kSides[side].dz;
        float lo = 99.0f, hi = -99.0f;
        for (const glm::vec3& c : p) {
            if ((alongX ? c.x : c.z) != plane)
                ++out.wrongPlane;
            lo = std::min(lo, alongX ? c.z : c.x);
            hi = std::max(hi, alongX ? c.z : c.x);
        }
        if (lo != 8.0f || hi != 9.0f)
            ++out.narrow;
        const glm::vec3 axis(kSides[side].dx, 0, kSides[side].dz);
        const float a = glm::dot(glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0])), axis);
        const float b = glm::dot(glm::normalize(glm::cross(p[2] - p[0], p[3] - p[0])), axis);
        if (!(std::abs(a) > 0.9f && a * b > 0.0f))
            ++out.twisted;
    }
    return out;
}

class LiquidSideFaces : public testing::Test {
protected:
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

// A lone liquid cell shows one full-width side on each of its four open sides, in its own face plane and
// not twisted; a solid neighbour on one side hides exactly that side.
TEST_F(LiquidSideFaces, EachOpenSideShowsOneOutwardQuadAndASolidNeighbourHidesOnlyItsSide)
{
    for (BlockId liquid : {BlockId::Water, BlockId::Lava}) {
        for (int blocked = -1; blocked < 4; ++blocked) {
            SCOPED_TRACE(testing::Message() << "liquid " << static_cast<int>(liquid) << " blocked "
                                            << (blocked < 0 ? "none" : kSides[blocked].name));
            auto snap = std::make_unique<ChunkSnapshot>();
            snap->blocks[ChunkSnapshot::paddedIndex(8, 64, 8)] = liquid;
            if (blocked >= 0)
                snap->blocks[ChunkSnapshot::paddedIndex(8 + kSides[blocked].dx, 64, 8 + kSides[blocked].dz)] =
                    BlockId::Stone;
            const SideQuads got = sideQuadsOf(ChunkMesher::mesh(*snap));
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(got.count[s], s == blocked ? 0 : 1) << kSides[s].name;
            EXPECT_EQ(got.wrongPlane, 0);
            EXPECT_EQ(got.narrow, 0);
            EXPECT_EQ(got.twisted, 0);
        }
    }
}

} // namespace
} // namespace tevak2
