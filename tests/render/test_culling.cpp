// Frustum box tests and the section flood of cave culling, beyond what the
// occlusion self-check pins.

#include "render/Culling.h"
#include "world/ChunkMesher.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

namespace {

struct BoxCase {
    const char* what;
    glm::vec3 min;
    glm::vec3 max;
    bool visible;
};

ChunkRender sections(uint16_t mask)
{
    ChunkRender r;
    r.sectionVis.fill(mask);
    return r;
}

} // namespace

TEST(Frustum, BoxesAgainstAPerspectiveView)
{
    // Looking down -z from the origin, 90 degrees wide, near 0.1, far 100.
    glm::mat4 vp = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f) *
                   glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    Frustum f;
    f.extract(vp);
    const BoxCase cases[] = {
        {"ahead", {-1, -1, -10}, {1, 1, -8}, true},
        {"behind the eye", {-1, -1, 5}, {1, 1, 6}, false},
        {"beyond the far plane", {-1, -1, -200}, {1, 1, -150}, false},
        {"far to the left", {-100, -1, -10}, {-90, 1, -8}, false},
        {"far to the right", {90, -1, -10}, {100, 1, -8}, false},
        {"far above", {-1, 60, -10}, {1, 70, -8}, false},
        {"far below", {-1, -70, -10}, {1, -60, -8}, false},
        {"straddling the left edge", {-12, -1, -10}, {-9, 1, -8}, true},
        {"around the eye", {-1, -1, -1}, {1, 1, 1}, true},
        {"enclosing everything", {-1000, -1000, -1000}, {1000, 1000, 1000}, true},
        {"a chunk column ahead", {-8, 0, -40}, {8, 256, -24}, true},
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(f.aabbVisible(c.min, c.max), c.visible) << c.what;
}

TEST(Frustum, PlanesAreNormalisedAndTouchingCountsAsInside)
{
    // The identity matrix gives the clip cube -1..1; scaling it must not change the planes.
    Frustum f;
    f.extract(glm::mat4(3.0f));
    for (const glm::vec4& p : f.planes)
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 1.0f, 1e-6f);
    const BoxCase cases[] = {
        {"touching x = -1 from outside", {-2, 0, 0}, {-1, 0.5f, 0.5f}, true},
        {"just outside x = -1", {-2, 0, 0}, {-1.001f, 0.5f, 0.5f}, false},
        {"touching z = 1 from outside", {0, 0, 1}, {0.5f, 0.5f, 2}, true},
        {"just outside z = 1", {0, 0, 1.001f}, {0.5f, 0.5f, 2}, false},
        {"touching y = 1 from outside", {0, 1, 0}, {0.5f, 3, 0.5f}, true},
        {"inside", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(f.aabbVisible(c.min, c.max), c.visible) << c.what;
}

TEST(VisibilityGraph, EmptyGraphShowsEverything)
{
    VisibilityGraph vg;
    EXPECT_TRUE(vg.chunkVisible({0, 0}));
    EXPECT_TRUE(vg.chunkVisible({-7, 123}));
    ChunkRenderMap empty;
    vg.compute(empty, glm::vec3(8, 70, 8));
    EXPECT_EQ(vg.width, 0);
    EXPECT_TRUE(vg.chunkVisible({0, 0}));
}

TEST(VisibilityGraph, CameraAboveOrBelowTheWorldStartsInTheEndSection)
{
    // Solid camera column; the next column is open only in its top section.
    ChunkRenderMap renders;
    renders.emplace(ChunkPos{0, 0}, sections(0));
    ChunkRender gap = sections(0);
    gap.sectionVis[15] = kSectionAllOpen;
    renders.emplace(ChunkPos{1, 0}, std::move(gap));
    renders.emplace(ChunkPos{2, 0}, sections(kSectionAllOpen));

    VisibilityGraph above;
    above.compute(renders, glm::vec3(8, 300, 8));
    EXPECT_TRUE(above.chunkVisible({2, 0}));

    VisibilityGraph below;
    below.compute(renders, glm::vec3(8, -50, 8));
    EXPECT_TRUE(below.chunkVisible({1, 0})); // entered, but solid there
    EXPECT_FALSE(below.chunkVisible({2, 0}));
}

TEST(VisibilityGraph, CameraOutsideTheGridShowsEverything)
{
    ChunkRenderMap renders;
    for (int x = 0; x < 4; ++x)
        renders.emplace(ChunkPos{x, 0}, sections(0));
    VisibilityGraph vg;
    vg.compute(renders, glm::vec3(-100, 70, 8));
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(vg.chunkVisible({x, 0})) << x;
}

TEST(VisibilityGraph, MissingColumnsInsideTheRectanglePassAsOpenAir)
{
    ChunkRenderMap renders;
    renders.emplace(ChunkPos{0, 0}, sections(kSectionAllOpen));
    renders.emplace(ChunkPos{2, 0}, sections(kSectionAllOpen));
    renders.emplace(ChunkPos{3, 0}, sections(kSectionAllOpen));
    VisibilityGraph vg;
    vg.compute(renders, glm::vec3(8, 70, 8));
    EXPECT_TRUE(vg.chunkVisible({3, 0}));

    // The same row with a solid column in the gap stops the flood behind it.
    renders.emplace(ChunkPos{1, 0}, sections(0));
    vg.compute(renders, glm::vec3(8, 70, 8));
    EXPECT_TRUE(vg.chunkVisible({1, 0}));
    EXPECT_FALSE(vg.chunkVisible({2, 0}));
    EXPECT_FALSE(vg.chunkVisible({3, 0}));
}

TEST(VisibilityGraph, AVerticalShaftDoesNotLeadSideways)
{
    const uint16_t shaft = static_cast<uint16_t>(1u << kFacePairBit(2, 3));
    ChunkRenderMap renders;
    renders.emplace(ChunkPos{0, 0}, sections(kSectionAllOpen));
    renders.emplace(ChunkPos{1, 0}, sections(shaft));
    renders.emplace(ChunkPos{2, 0}, sections(kSectionAllOpen));
    VisibilityGraph vg;
    vg.compute(renders, glm::vec3(8, 70, 8));
    EXPECT_TRUE(vg.chunkVisible({1, 0}));
    EXPECT_FALSE(vg.chunkVisible({2, 0}));

    // A side passage (-x to +x) in one section of the middle column opens the way.
    renders[ChunkPos{1, 0}].sectionVis[9] = static_cast<uint16_t>(1u << kFacePairBit(0, 1));
    vg.compute(renders, glm::vec3(8, 70, 8));
    EXPECT_TRUE(vg.chunkVisible({2, 0}));
}

TEST(VisibilityGraph, FloodTurnsBackTowardsTheCamera)
{
    // (-1,1) sits behind two solid columns; it is reached only by going round
    // through x = 1 and z = 2 and then stepping back towards the camera.
    ChunkRenderMap renders;
    for (int z = 0; z < 3; ++z)
        for (int x = -1; x <= 1; ++x)
            renders.emplace(ChunkPos{x, z}, sections(kSectionAllOpen));
    renders[ChunkPos{-1, 0}] = sections(0);
    renders[ChunkPos{0, 1}] = sections(0);
    VisibilityGraph vg;
    vg.compute(renders, glm::vec3(8, 70, 8));
    EXPECT_TRUE(vg.chunkVisible({-1, 1}));

    // Closing the way round hides it.
    renders[ChunkPos{-1, 2}] = sections(0);
    vg.compute(renders, glm::vec3(8, 70, 8));
    EXPECT_FALSE(vg.chunkVisible({-1, 1}));
}

TEST(VisibilityGraph, RecomputingReusesTheGraphForANewMap)
{
    ChunkRenderMap renders;
    renders.emplace(ChunkPos{0, 0}, sections(kSectionAllOpen));
    renders.emplace(ChunkPos{1, 0}, sections(0));
    renders.emplace(ChunkPos{2, 0}, sections(kSectionAllOpen));
    VisibilityGraph vg;
    vg.compute(renders, glm::vec3(8, 70, 8));
    ASSERT_FALSE(vg.chunkVisible({2, 0}));

    renders[ChunkPos{1, 0}] = sections(kSectionAllOpen);
    renders.emplace(ChunkPos{-3, 4}, sections(kSectionAllOpen));
    vg.compute(renders, glm::vec3(8, 70, 8));
    EXPECT_EQ(vg.originX, -3);
    EXPECT_EQ(vg.originZ, 0);
    EXPECT_EQ(vg.width, 6);
    EXPECT_EQ(vg.depth, 5);
    EXPECT_TRUE(vg.chunkVisible({2, 0}));
    EXPECT_TRUE(vg.chunkVisible({-3, 4}));
}

TEST(VisibilityGraph, NonFiniteCameraDrawsEverything)
{
    ChunkRenderMap renders;
    renders.emplace(ChunkPos{0, 0}, sections(0));
    renders.emplace(ChunkPos{5, 0}, sections(0));
    VisibilityGraph vg;
    vg.compute(renders, glm::vec3(NAN, 70, 8));
    EXPECT_TRUE(vg.chunkVisible({5, 0}));
}

TEST(VisibilityGraph, SectionsEnteredFollowTheFloodPerSection)
{
    // Open camera column, a solid column beside it with one side passage in
    // section 9, and two more passage columns; the last column is solid.
    const uint16_t passage = static_cast<uint16_t>(1u << kFacePairBit(0, 1));
    ChunkRenderMap renders;
    renders.emplace(ChunkPos{0, 0}, sections(kSectionAllOpen));
    for (int x = 1; x <= 3; ++x) {
        ChunkRender r = sections(0);
        r.sectionVis[9] = passage;
        renders.emplace(ChunkPos{x, 0}, std::move(r));
    }
    renders.emplace(ChunkPos{4, 0}, sections(0));
    VisibilityGraph vg;
    vg.compute(renders, glm::vec3(8, 70, 8));
    struct EnteredCase {
        int x;
        uint16_t want;
    };
    for (const EnteredCase& c : {EnteredCase{0, 0xFFFF}, EnteredCase{1, 0xFFFF}, EnteredCase{2, 1u << 9},
                                 EnteredCase{3, 1u << 9}, EnteredCase{4, 1u << 9}, EnteredCase{40, 0xFFFF}})
        EXPECT_EQ(vg.sectionsEntered({c.x, 0}), c.want) << c.x;
    renders[ChunkPos{3, 0}].sectionVis[9] = 0;
    vg.compute(renders, glm::vec3(8, 70, 8));
    EXPECT_EQ(vg.sectionsEntered({4, 0}), 0) << "behind a closed passage";

    // A camera off the grid floods nothing and shows every section.
    vg.compute(renders, glm::vec3(-100, 70, 8));
    EXPECT_EQ(vg.sectionsEntered({2, 0}), 0xFFFF);
}
