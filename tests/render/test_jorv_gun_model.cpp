/*
 * Runs drawJorv with a recording encoder and checks the parts it produces for a given time and
 * firing pulse. Opaque parts land in the encoder's draw list, while translucent ones collect in
 * the painter's glass list. The tests pick parts out by their index in these lists and read
 * position, size and glow from the transform and emissive values, so a change in draw order means
 * changing the index constants too.
 */
#include "support/ModelDrawRecorder.h"

#include "render/GunModels.h"
#include "render/GunPainter.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using JorvDrawSeen = rendertest::ModelDraw;
using JorvSceneEncoder = rendertest::ModelDrawRecorder;

// Draws the gun once on construction. The painter holds the addresses of the encoder, buffers and
// counts beside it, so a copied scene would still point into the one it came from.
struct JorvScene {
    JorvSceneEncoder encoder;
    std::array<rhi::BufferHandle, 8> buffers{};
    std::array<uint32_t, 8> counts{};
    GunPainter painter;

    JorvScene(float time, float pulse)
    {
        painter.encoder = &encoder;
        painter.buffers = &buffers;
        painter.counts = &counts;
        drawJorv(painter, time, pulse);
    }
    // The fourth column of the model matrix is its translation, so this is where the part's own
    // origin ends up.
    glm::vec3 at(int draw) const { return glm::vec3(encoder.draws[static_cast<size_t>(draw)].model[3]); }
    float glow(int draw) const { return encoder.draws[static_cast<size_t>(draw)].emissive.w; }
};

// Opaque draw order: body 0-9, lens 10, halo 11, reservoir 12-18, bubbles
// 19-27, display 28-64, knob 65-79 (pointer 79), lamp 80, screws 81-84.
constexpr int kJorvLens = 10, kJorvHalo = 11, kJorvBubble0 = 19, kJorvSegment0 = 30, kJorvPointer = 79,
              kJorvLamp = 80;

TEST(JorvGunModel, PartsGlassAndGlowAtRest)
{
    const JorvScene rest(0.0f, 0.0f);
    ASSERT_EQ(rest.encoder.draws.size(), 85u);
    ASSERT_EQ(rest.painter.glass.size(), 2u) << "the fluid and the reservoir glass wait for the glass batch";
    EXPECT_NEAR(rest.glow(kJorvLens), 1.53f, 1e-4f);
    EXPECT_NEAR(rest.glow(kJorvHalo), 0.935f, 1e-4f);
    EXPECT_NEAR(rest.painter.glass[0].emissive.w, 1.1475f, 1e-4f);
    EXPECT_LT(rest.painter.glass[1].color.a, 0.3f);
    int lit = 0;
    // Draws 30 to 64 are the segments, seven for each of five characters. The comparison is exact,
    // so only a glow of 1.8f itself counts as lit.
    for (int i = kJorvSegment0; i < kJorvSegment0 + 35; ++i)
        lit += rest.glow(i) == 1.8f ? 1 : 0;
    EXPECT_EQ(lit, 15) << "the five display characters light fifteen of the 35 segments";
    // The model is drawn under the painter's base transform.
    JorvScene moved(0.0f, 0.0f);
    // The constructor has already drawn the gun once, so both lists are emptied first. Otherwise
    // draw 0 would still be the one made without the offset.
    moved.encoder.draws.clear();
    moved.painter.base = glm::translate(glm::mat4(1.0f), glm::vec3(2, 3, 4));
    moved.painter.glass.clear();
    drawJorv(moved.painter, 0.0f, 0.0f);
    EXPECT_LT(glm::distance(moved.at(0), rest.at(0) + glm::vec3(2, 3, 4)), 1e-5f);
}

TEST(JorvGunModel, MuzzleGlowOnlyWhileFiring)
{
    // A pulse of 0.01 still adds no third glass part, so the flash needs more than a pulse just
    // above zero.
    const struct {
        float pulse;
        size_t glass;
    } cases[] = {{0.0f, 2}, {0.01f, 2}, {0.5f, 3}, {1.0f, 3}};
    for (const auto& c : cases) {
        const JorvScene s(0.0f, c.pulse);
        ASSERT_EQ(s.painter.glass.size(), c.glass) << "pulse " << c.pulse;
        EXPECT_EQ(s.encoder.draws.size(), 85u);
        if (c.glass == 3) {
            // The flash is appended after the fluid and the reservoir glass. Its glow and alpha
            // scale with the pulse: 0.5 gives 0.9 and 0.3.
            const GunPainter::GlassPart& flash = s.painter.glass.back();
            EXPECT_NEAR(flash.emissive.w, 1.8f * c.pulse, 1e-5f);
            EXPECT_NEAR(flash.color.a, 0.6f * c.pulse, 1e-5f);
            EXPECT_NEAR(flash.model[3].z, -0.90f, 1e-5f);
        }
    }
    // That is 3.15, against 1.53 at rest for the same time.
    EXPECT_NEAR(JorvScene(0.0f, 1.0f).glow(kJorvLens), 1.8f * 1.75f, 1e-4f) << "a shot brightens the emitter";
}

TEST(JorvGunModel, KnobStepsLampBlinksBubblesRise)
{
    const glm::vec3 knobCentre(0.093f, 0.275f, 0.12f);
    // The knob has four positions 30 degrees apart, and by 11.43 seconds it is back at the first.
    // The angle is measured from the pointer's offset to the knob centre in the xy plane.
    const struct {
        float time;
        float degrees;
    } steps[] = {{0.0f, -45.0f}, {3.0f, -15.0f}, {6.0f, 15.0f}, {9.0f, 45.0f}, {11.43f, -45.0f}};
    for (const auto& st : steps) {
        const glm::vec3 d = JorvScene(st.time, 0.0f).at(kJorvPointer) - knobCentre;
        EXPECT_NEAR(glm::degrees(std::atan2(d.y, d.x)), st.degrees, 0.01f) << "t " << st.time;
        EXPECT_GT(d.z, 0.02f) << "the pointer sits on the face toward the holder";
    }
    EXPECT_NEAR(JorvScene(0.5f, 0.0f).glow(kJorvLamp), 2.2f, 1e-5f);
    // Between blinks the lamp keeps a faint glow and does not drop to zero.
    EXPECT_NEAR(JorvScene(0.7f, 0.0f).glow(kJorvLamp), 0.06f, 1e-5f);

    const JorvScene rest(0.0f, 0.0f);
    const struct {
        glm::vec3 at;
        float diameter;
    } bubbles[] = {{{0.0f, 0.458f, -0.417f}, 0.014f}, {{0.03f, 0.486f, -0.344f}, 0.009f}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(glm::distance(rest.at(kJorvBubble0 + i), bubbles[i].at), 0.002f) << "bubble " << i;
        // The length of the first matrix column is the scale along x, whatever the rotation, and
        // stands for the diameter.
        EXPECT_NEAR(glm::length(glm::vec3(rest.encoder.draws[static_cast<size_t>(kJorvBubble0 + i)].model[0])),
                    bubbles[i].diameter, 0.001f);
    }
}

} // namespace
} // namespace tevak2
