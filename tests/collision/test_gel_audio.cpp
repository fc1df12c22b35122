// Gel sounds and volleys: entering, leaving, footsteps, the slide's volume and
// pitch, and the volley budget refilled from one gel item.

#include "collision/LiquidGun.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(GelAudio, EnterLeaveAndTheSlide)
{
    double bounce = -10.0;
    struct Case {
        const char* what;
        GelKind before, now;
        float speed, impact;
        float squish;
        bool peel;
        float slide, pitch;
    } const cases[] = {
        {"hard landing on propulsion", GelKind::None, GelKind::Propulsion, 0.0f, 20.0f, 0.9f, false, 0.0f, 1.0f},
        {"soft landing", GelKind::None, GelKind::Conversion, 0.0f, 0.0f, 0.22f, false, 0.0f, 1.0f},
        {"leaving repulsion", GelKind::Repulsion, GelKind::None, 0.0f, 0.0f, 0.0f, false, 0.0f, 1.0f},
        {"leaving adhesion", GelKind::Adhesion, GelKind::None, 0.0f, 0.0f, 0.0f, true, 0.0f, 1.0f},
        {"fast on lubricant", GelKind::Lubricant, GelKind::Lubricant, 21.0f, 0.0f, 0.0f, false, 0.8f, 1.325f},
        {"just sliding", GelKind::Lubricant, GelKind::Lubricant, 3.5f, 0.0f, 0.0f, false, 0.05f, 0.8875f},
        {"adhesion never slides", GelKind::Adhesion, GelKind::Adhesion, 21.0f, 0.0f, 0.0f, false, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        GelAudioState st;
        st.last = c.before;
        st.eventAt = 10.0;
        const GelAudioEvents e = gelAudioStep(st, c.now, true, c.speed, c.impact, 10.1, 0.34, bounce);
        EXPECT_NEAR(e.squish, c.squish, 1e-5f) << c.what;
        EXPECT_EQ(e.peel, c.peel) << c.what;
        EXPECT_NEAR(e.slide, c.slide, 1e-5f) << c.what;
        EXPECT_NEAR(e.slidePitch, c.pitch, 1e-5f) << c.what;
    }
}

TEST(GelAudio, FootstepsKeepTheirInterval)
{
    double bounce = -10.0;
    GelAudioState st;
    const GelAudioEvents enter = gelAudioStep(st, GelKind::Conversion, true, 2.0f, 0.0f, 1.0, 0.34, bounce);
    EXPECT_FALSE(enter.stepped) << "the step that enters a gel is no footstep";
    EXPECT_FALSE(gelAudioStep(st, GelKind::Conversion, true, 2.0f, 0.0f, 1.3, 0.34, bounce).stepped);
    EXPECT_TRUE(gelAudioStep(st, GelKind::Conversion, true, 2.0f, 0.0f, 1.35, 0.34, bounce).stepped);
    EXPECT_TRUE(gelAudioStep(st, GelKind::Conversion, true, 2.0f, 0.0f, 1.62, 0.255, bounce).stepped)
        << "a sprint's shorter interval";
    EXPECT_FALSE(gelAudioStep(st, GelKind::Conversion, true, 1.5f, 0.0f, 3.0, 0.34, bounce).stepped)
        << "no steps at walking pace";
}

// Off the ground but still over the coat, the body keeps its contact: no peel,
// no second landing, the slide goes on; only footsteps wait for the ground.
TEST(GelAudio, AHopOverTheCoatKeepsContact)
{
    double bounce = -10.0;
    GelAudioState st;
    gelAudioStep(st, GelKind::Lubricant, true, 6.0f, 0.0f, 1.0, 0.34, bounce);
    const GelAudioEvents up = gelAudioStep(st, GelKind::Lubricant, false, 6.0f, 0.0f, 1.5, 0.34, bounce);
    EXPECT_FALSE(up.peel);
    EXPECT_FALSE(up.stepped) << "no footstep in the air";
    EXPECT_GT(up.slide, 0.0f);
    const GelAudioEvents down = gelAudioStep(st, GelKind::Lubricant, true, 6.0f, 4.0f, 1.6, 0.34, bounce);
    EXPECT_EQ(down.squish, 0.22f) << "landing back on the same coat is a footstep, not an entry";
    EXPECT_TRUE(down.stepped);
    const GelAudioEvents off = gelAudioStep(st, GelKind::None, false, 6.0f, 0.0f, 1.7, 0.34, bounce);
    EXPECT_TRUE(off.peel) << "leaving the coat peels";
}

TEST(GelVolley, AnEmptyBudgetTakesOneGelItem)
{
    int items = 1;
    const auto refill = [&items] {
        if (items == 0)
            return false;
        --items;
        return true;
    };
    float budget = 0.0f;
    EXPECT_TRUE(drawGelVolley(budget, refill));
    EXPECT_FLOAT_EQ(budget, 9.0f);
    EXPECT_EQ(items, 0);
    budget = 0.0f;
    EXPECT_FALSE(drawGelVolley(budget, refill));
    EXPECT_FLOAT_EQ(budget, 0.0f);
}

} // namespace
} // namespace tevak2
