/*
 * Draws the Crucible gun into a recorder and checks the recorded numbers. Building a scene runs
 * the whole draw: opaque parts land in the encoder's list in call order, translucent ones in the
 * painter's glass list. The tests find opaque parts by position, so a change in draw order means
 * updating the index constants too.
 */
#include "support/ModelDrawRecorder.h"

#include "render/GunModels.h"
#include "render/GunPainter.h"

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace tevak2 {
namespace {

struct CrucibleGunScene {
    rendertest::ModelDrawRecorder encoder;
    std::array<rhi::BufferHandle, 8> buffers{};
    std::array<uint32_t, 8> counts{};
    GunPainter painter;

    CrucibleGunScene(bool orange, float time, float pulse)
    {
        // The painter points into this same object, so a scene has to stay where it was built; a
        // copy's painter would still point at the source.
        painter.encoder = &encoder;
        painter.buffers = &buffers;
        painter.counts = &counts;
        drawCrucible(painter, orange, time, pulse);
    }
    const rendertest::ModelDraw& draw(int i) const { return encoder.draws[static_cast<size_t>(i)]; }
};

// Opaque order: grip 0-6, shell 7-13 (rear ring 11, spine light 13), pods
// 14-25, housing 26-29, core 30, rings 31-32, sparks 33-36, claws 37-51.
constexpr int kCrucibleRearRing = 11, kCrucibleSpineLight = 13, kCrucibleCore = 30, kCrucibleRingA = 31,
              kCrucibleClaw0 = 37;

TEST(CrucibleGunModel, PartsAndGlowsAtRestAndOnAShot)
{
    const CrucibleGunScene rest(false, 0.0f, 0.0f);
    EXPECT_EQ(rest.encoder.draws.size() + rest.painter.glass.size(), 53u);
    ASSERT_EQ(rest.painter.glass.size(), 1u) << "only the glass chamber is translucent without a flash";
    // The resting strengths share a factor of 0.72: 1.6 * 0.72 = 1.152 here, 2.4 * 0.72 = 1.728
    // for the core.
    EXPECT_NEAR(rest.draw(kCrucibleSpineLight).emissive.w, 1.152f, 1e-4f);
    EXPECT_NEAR(rest.draw(kCrucibleRearRing).emissive.w, 0.936f, 1e-4f);
    EXPECT_NEAR(rest.draw(kCrucibleRingA).emissive.w, 1.008f, 1e-4f);
    EXPECT_NEAR(rest.draw(kCrucibleCore).emissive.w, 1.728f, 1e-4f);
    EXPECT_NEAR(rest.draw(kCrucibleClaw0 + 4).emissive.w, 0.648f, 1e-4f);
    EXPECT_NEAR(rest.draw(kCrucibleCore).model[0][0], 0.095f, 1e-5f);

    const CrucibleGunScene shot(false, 0.0f, 1.0f);
    // One of the two extra parts is glass, the other opaque. The opaque one must come after the
    // indexed parts, or the lookups below would hit the wrong draws.
    EXPECT_EQ(shot.encoder.draws.size() + shot.painter.glass.size(), 55u);
    ASSERT_EQ(shot.painter.glass.size(), 2u) << "the halo joins the glass batch";
    EXPECT_NEAR(shot.painter.glass[1].color.a, 0.45f, 1e-5f);
    EXPECT_NEAR(shot.draw(kCrucibleCore).model[0][0], 0.145f, 1e-5f);
    EXPECT_NEAR(shot.draw(kCrucibleCore).emissive.w, 1.728f + 2.5f, 1e-4f);
    EXPECT_NEAR(shot.draw(kCrucibleSpineLight).emissive.w, 1.152f + 1.5f, 1e-4f);

    // Both flash parts appear together, somewhere above 0.01 and no later than 0.02.
    const struct {
        float pulse;
        size_t parts;
    } flashes[] = {{0.01f, 53}, {0.02f, 55}};
    for (const auto& f : flashes) {
        const CrucibleGunScene s(false, 0.0f, f.pulse);
        EXPECT_EQ(s.encoder.draws.size() + s.painter.glass.size(), f.parts) << f.pulse;
    }
}

TEST(CrucibleGunModel, OrangeChangesOnlyTheHues)
{
    // Time and pulse are nonzero so that the comparison covers a moving, flashing gun.
    const CrucibleGunScene blue(false, 1.3f, 0.4f), orange(true, 1.3f, 0.4f);
    ASSERT_EQ(blue.encoder.draws.size(), orange.encoder.draws.size());
    for (size_t i = 0; i < blue.encoder.draws.size(); ++i) {
        EXPECT_EQ(blue.encoder.draws[i].model, orange.encoder.draws[i].model) << i;
        EXPECT_FLOAT_EQ(blue.encoder.draws[i].emissive.w, orange.encoder.draws[i].emissive.w) << i;
    }
    const auto& ring = orange.draw(kCrucibleRearRing);
    EXPECT_NEAR(ring.emissive.r, 1.0f, 1e-5f);
    EXPECT_NEAR(ring.emissive.g, 0.45f, 1e-5f);
    EXPECT_NEAR(ring.color.g, 0.135f, 1e-5f);
    // 0.6975 is 0.45 moved 45% of the way to 1: 0.45 + 0.45 * 0.55.
    EXPECT_NEAR(orange.draw(kCrucibleCore).emissive.g, 0.6975f, 1e-5f);
    EXPECT_NEAR(blue.draw(kCrucibleCore).emissive.g, 0.769f, 1e-5f);
}

TEST(CrucibleGunModel, ClawsOpenOnTheirOwnPhases)
{
    // Each arm's long axis swings by exactly the added opening of a shot.
    const CrucibleGunScene rest(false, 0.0f, 0.0f), shot(false, 0.0f, 1.0f);
    for (int k = 0; k < 3; ++k) {
        // Each claw takes five draws, the second being its arm. Column 2 is the arm's z axis,
        // normalised to drop the scale; the clamp below keeps rounding from pushing acos out of
        // its domain into NaN.
        const glm::vec3 along = glm::normalize(glm::vec3(rest.draw(kCrucibleClaw0 + 5 * k + 1).model[2]));
        const glm::vec3 alongShot = glm::normalize(glm::vec3(shot.draw(kCrucibleClaw0 + 5 * k + 1).model[2]));
        const float opened = glm::degrees(std::acos(std::clamp(glm::dot(along, alongShot), -1.0f, 1.0f)));
        EXPECT_NEAR(opened, 16.0f, 0.05f) << "claw " << k;
    }
    // Claw 0 stands on top: its arm (8 degrees past the frame) tilts up by 6 + 8.
    const glm::vec3 top = glm::normalize(glm::vec3(rest.draw(kCrucibleClaw0 + 1).model[2]));
    // Column 2 points backwards, so the reach is its negative and -top.y is the sine of the upward
    // tilt.
    EXPECT_NEAR(glm::degrees(std::asin(-top.y)), 14.0f, 0.05f) << "the arm reaches along -z, tilted up";
}

} // namespace
} // namespace tevak2
