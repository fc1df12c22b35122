/*
 * Draws the liquid dispersal gun into a recording encoder and checks the recorded transforms, glow
 * values and glass parts against fixed numbers. A LiquidScene makes its whole drawing in the
 * constructor, and its accessors then read single draws back by index. The index constants
 * therefore hold only for the order in which the gun's parts are drawn, so a part added or moved
 * in the model shifts them.
 */
#include "support/ModelDrawRecorder.h"

#include "render/GunModels.h"
#include "render/GunPainter.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using LiquidDrawSeen = rendertest::ModelDraw;
using LiquidSceneEncoder = rendertest::ModelDrawRecorder;

struct LiquidScene {
    LiquidSceneEncoder encoder;
    std::array<rhi::BufferHandle, 8> buffers{};
    std::array<uint32_t, 8> counts{};
    GunPainter painter;

    // The painter keeps pointers to this object's own members, so a scene has to stay where it was
    // built: a copy's painter would still point into the first scene.
    LiquidScene(const glm::vec3& liquid, bool spraying, float pulse = 0.0f)
    {
        painter.encoder = &encoder;
        painter.buffers = &buffers;
        painter.counts = &counts;
        drawLiquidDispersalGun(painter, 0.0f, pulse, liquid, spraying);
    }
    const glm::mat4& model(int i) const { return encoder.draws[static_cast<size_t>(i)].model; }
    float glow(int i) const { return encoder.draws[static_cast<size_t>(i)].emissive.w; }
    // The turn about x of a part's own axis (y for the trigger, z for the needle).
    float turnOfY(int i) const { return glm::degrees(std::atan2(model(i)[1].z, model(i)[1].y)); }
    // A turn by a about x takes the z axis to (0, -sin a, cos a), hence the minus on y, which
    // gives the same sign as turnOfY.
    float turnOfZ(int i) const { return glm::degrees(std::atan2(-model(i)[2].y, model(i)[2].z)); }
};

// Opaque draw order: grip and body 0-13 (trigger 4), tank liquid 14, bubbles
// 15-21, tank ends 22-25, mounts 26-27, plunger 28-29, gauge 30-32, lamps
// 33-39, strip 40, hoses and barrel 41-49, tip ring 50.
constexpr int kLiquidTrigger = 4, kLiquidTank = 14, kLiquidPlungerKnob = 29, kLiquidNeedle = 32,
              kLiquidLamp0 = 33, kLiquidTipRing = 50;

TEST(LiquidGunModel, AtRestAndSpraying)
{
    const glm::vec3 blue(0.3f, 0.6f, 1.0f);
    const struct {
        bool spraying;
        size_t glass;
        float tankY, tankHeight, tankGlow, trigger, knobZ, tipRing, needle;
    } cases[] = {
        {false, 2, 0.4022f, 0.1376f, 0.55f, 18.0f, 0.15f, 0.8f, -30.0f},
        {true, 3, 0.3996f, 0.1322f, 0.725f, 4.0f, 0.175f, 1.6f, 54.0f},
    };
    for (const auto& c : cases) {
        const LiquidScene s(blue, c.spraying);
        // This must be an ASSERT, since the checks below index draws up to 50 and would read past
        // the end of a shorter list.
        ASSERT_EQ(s.encoder.draws.size(), 51u) << "spraying " << c.spraying;
        ASSERT_EQ(s.painter.glass.size(), c.glass) << "the tank and gauge glass, and the stream while spraying";
        EXPECT_NEAR(s.model(kLiquidTank)[3].y, c.tankY, 1e-4f);
        EXPECT_NEAR(glm::length(glm::vec3(s.model(kLiquidTank)[2])), c.tankHeight, 1e-4f);
        EXPECT_NEAR(s.glow(kLiquidTank), c.tankGlow, 1e-4f);
        EXPECT_NEAR(s.turnOfY(kLiquidTrigger), c.trigger, 0.01f);
        EXPECT_NEAR(s.model(kLiquidPlungerKnob)[3].z, c.knobZ, 1e-4f);
        EXPECT_NEAR(s.glow(kLiquidTipRing), c.tipRing, 1e-4f);
        EXPECT_NEAR(s.turnOfZ(kLiquidNeedle), c.needle, 0.01f);
        for (int j = 0; j < 7; ++j)
            EXPECT_NEAR(s.glow(kLiquidLamp0 + j), 0.06f, 1e-5f) << "no mode has this colour: lamp " << j;
        if (c.spraying) {
            // The stream is read as the last glass part, so it has to be added after the tank and
            // gauge glass.
            const GunPainter::GlassPart& stream = s.painter.glass.back();
            EXPECT_NEAR(stream.model[3].z, -1.17f, 1e-4f);
            EXPECT_NEAR(glm::length(glm::vec3(stream.model[1])), 0.34f, 1e-4f);
            EXPECT_NEAR(stream.color.a, 0.55f, 1e-5f);
        }
    }
}

TEST(LiquidGunModel, ModeLampAndPulse)
{
    const LiquidScene lava(glm::vec3(1.0f, 0.53f, 0.08f), false);
    EXPECT_NEAR(lava.glow(kLiquidLamp0), 2.2f, 1e-5f) << "the first mode's lamp lights";
    for (int j = 1; j < 7; ++j)
        EXPECT_NEAR(lava.glow(kLiquidLamp0 + j), 0.06f, 1e-5f) << "lamp " << j;
    const LiquidScene fired(glm::vec3(0.3f, 0.6f, 1.0f), false, 1.0f);
    // The ring glows 0.8 at rest, as in the first case above, so the pulse brings it to 1.8.
    EXPECT_NEAR(fired.glow(kLiquidTipRing), 1.8f, 1e-4f) << "a pulse of 1 raises the tip ring by 1";
}

} // namespace
} // namespace tevak2
