/*
 * Draws the gun once into a recording encoder, then sorts the recorded draws by the translation in
 * their model matrices. Draws at the strips' fixed x and y are collected, and the others set the z
 * range that the strips must stay within.
 */
#include "support/ModelDrawRecorder.h"
#include "render/GunModels.h"
#include "render/GunPainter.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace tevak2 {
namespace {

// The side light strips run along the gun's body on both sides, mirrored, never past its ends.
TEST(GunStrips, SideStripsRunAlongTheBodyOnBothSides)
{
    rendertest::ModelDrawRecorder encoder;
    std::array<rhi::BufferHandle, 8> buffers{};
    std::array<uint32_t, 8> counts{};
    GunPainter painter;
    painter.encoder = &encoder;
    painter.buffers = &buffers;
    painter.counts = &counts;
    drawRevavAri(painter, 0.3f, 0.0f);
    float lo = 1e9f, hi = -1e9f;
    std::vector<glm::vec3> strips;
    for (const rendertest::ModelDraw& d : encoder.draws) {
        const glm::vec3 c(d.model[3]);
        // Strips are known only by position, so moving them in the model means changing these
        // numbers too.
        if (std::fabs(std::fabs(c.x) - 0.151f) < 1e-4f && std::fabs(c.y - 0.175f) < 1e-4f) {
            strips.push_back(c);
            continue;
        }
        // Strips never reach this line, otherwise they would widen the range they are checked
        // against. It spans draw origins, not box edges.
        lo = std::min(lo, c.z);
        hi = std::max(hi, c.z);
    }
    ASSERT_EQ(strips.size(), 12u);
    for (const glm::vec3& s : strips) {
        EXPECT_GE(s.z, lo) << s.x << " " << s.z;
        EXPECT_LE(s.z, hi) << s.x << " " << s.z;
        // A strip cannot pair with itself: 0.151 + 0.151 = 0.302, far above the tolerance.
        EXPECT_TRUE(std::any_of(strips.begin(), strips.end(), [&](const glm::vec3& o) {
            return std::fabs(o.x + s.x) < 1e-4f && std::fabs(o.z - s.z) < 1e-4f;
        })) << "unmirrored strip at " << s.x << " " << s.z;
    }
    float first = 1e9f, last = -1e9f;
    for (const glm::vec3& s : strips)
        first = std::min(first, s.z), last = std::max(last, s.z);
    EXPECT_GT(last - first, 0.3f) << "a run, not a heap";
}

} // namespace
} // namespace tevak2
