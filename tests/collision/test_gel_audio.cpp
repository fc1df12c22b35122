// Gel sounds and volleys: entering, leaving, footsteps, the slide's volume and
// pitch, the repulsion bounce, and the volley budget refilled from one gel item.

#include "collision/LiquidGun.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(GelAudio, EnterLeaveAndTheSlide)
{
    constexpr GelKind kNone = GelKind::None;
    // One row is one call on a fresh state: the gel before and now, speed and impact going in,
    // then the event expected back. Enter volumes here fit 0.22 + 0.035 * impact, held at 0.9: an
    // impact of 4 gives 0.36, and 20 would give 0.92. Both sliding rows fit a pitch of 0.8 + 0.025
    // * speed, so 21 gives 1.325.
    struct Case {
        const char* what;
        GelKind before, now;
        float speed, impact;
        int entered, left;
        GelKind kind;
        float enterVolume;
        float slide, pitch;
    } const cases[] = {
        {"hard landing on propulsion", kNone, GelKind::Propulsion, 0.0f, 20.0f, 1, 0, GelKind::Propulsion, 0.9f, 0.0f,
         1.0f},
        {"soft landing", kNone, GelKind::Conversion, 0.0f, 0.0f, 1, 0, GelKind::Conversion, 0.22f, 0.0f, 1.0f},
        {"from one gel onto another", GelKind::Adhesion, GelKind::Lubricant, 0.0f, 4.0f, 1, 0, GelKind::Lubricant, 0.36f,
         0.0f, 1.0f},
        {"leaving repulsion", GelKind::Repulsion, kNone, 0.0f, 0.0f, 0, 0, kNone, 0.0f, 0.0f, 1.0f},
        {"leaving adhesion", GelKind::Adhesion, kNone, 0.0f, 0.0f, 0, 1, GelKind::Adhesion, 0.0f, 0.0f, 1.0f},
        {"fast on lubricant", GelKind::Lubricant, GelKind::Lubricant, 21.0f, 0.0f, 0, 0, kNone, 0.0f, 0.8f, 1.325f},
        {"just sliding", GelKind::Lubricant, GelKind::Lubricant, 3.5f, 0.0f, 0, 0, kNone, 0.0f, 0.05f, 0.8875f},
        {"adhesion never slides", GelKind::Adhesion, GelKind::Adhesion, 21.0f, 0.0f, 0, 0, kNone, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        GelAudioState st;
        st.kind = c.before;
        // The call comes 0.1 s after this time, well within the footstep interval of 0.34 s.
        st.time = 10.0;
        const GelAudioEvent e = gelAudioStep(st, c.now, true, c.speed, c.impact, 10.1, 0.34);
        EXPECT_EQ(e.entered, c.entered) << c.what;
        EXPECT_EQ(e.left, c.left) << c.what;
        // The kind names the gel that sounds: the new one on entering, even straight from another
        // gel, and the old one on leaving. Leaving repulsion reports no leaving and no kind.
        EXPECT_EQ(e.kind, c.kind) << c.what;
        EXPECT_NEAR(e.enterVolume, c.enterVolume, 1e-5f) << c.what;
        EXPECT_NEAR(e.slideVolume, c.slide, 1e-5f) << c.what;
        EXPECT_NEAR(e.slidePitch, c.pitch, 1e-5f) << c.what;
        // This equality holds because each row passes true for being on the ground; in the air
        // onGel is off even over a coat.
        EXPECT_EQ(e.onGel != 0, c.now != kNone) << c.what;
        // The step stores the current gel in the state, which is how the next call can tell
        // entering from staying.
        EXPECT_EQ(st.kind, c.now) << c.what;
    }
}

TEST(GelAudio, FootstepsKeepTheirInterval)
{
    GelAudioState st;
    const GelAudioEvent enter = gelAudioStep(st, GelKind::Conversion, true, 2.0f, 0.0f, 1.0, 0.34);
    EXPECT_FALSE(enter.step) << "the step that enters a gel is no footstep";
    // Only 0.3 s have passed since the entry at 1.0, less than the 0.34 s interval; at 1.35 the
    // step is due.
    EXPECT_FALSE(gelAudioStep(st, GelKind::Conversion, true, 2.0f, 0.0f, 1.3, 0.34).step);
    const GelAudioEvent step = gelAudioStep(st, GelKind::Conversion, true, 2.0f, 0.0f, 1.35, 0.34);
    EXPECT_TRUE(step.step);
    EXPECT_EQ(step.kind, GelKind::Conversion);
    EXPECT_FALSE(step.entered);
    // This is 0.27 s after the last footstep: enough for the interval of 0.255, but too soon for
    // 0.34.
    EXPECT_TRUE(gelAudioStep(st, GelKind::Conversion, true, 2.0f, 0.0f, 1.62, 0.255).step)
        << "a sprint's shorter interval";
    // The interval has long passed by 3.0, so the speed of 1.5 alone holds the footstep back.
    EXPECT_FALSE(gelAudioStep(st, GelKind::Conversion, true, 1.5f, 0.0f, 3.0, 0.34).step)
        << "no steps at walking pace";
}

// Off the ground but still over the coat, the body keeps its contact: no peel,
// no second landing, the slide goes on; only footsteps wait for the ground.
TEST(GelAudio, AHopOverTheCoatKeepsContact)
{
    GelAudioState st;
    gelAudioStep(st, GelKind::Lubricant, true, 6.0f, 0.0f, 1.0, 0.34);
    // Half a second after the entry a footstep would be due, so being off the ground is what stops
    // it. The gel passed in is still Lubricant, and that keeps the contact alive.
    const GelAudioEvent up = gelAudioStep(st, GelKind::Lubricant, false, 6.0f, 0.0f, 1.5, 0.34);
    EXPECT_FALSE(up.left);
    EXPECT_FALSE(up.step) << "no footstep in the air";
    EXPECT_FALSE(up.onGel) << "in the air the body touches no gel";
    EXPECT_GT(up.slideVolume, 0.0f);
    // An impact of 4 would sound as an entry on a new gel. Here the state still holds Lubricant,
    // so only the overdue footstep comes out.
    const GelAudioEvent down = gelAudioStep(st, GelKind::Lubricant, true, 6.0f, 4.0f, 1.6, 0.34);
    EXPECT_FALSE(down.entered) << "landing back on the same coat is a footstep, not an entry";
    EXPECT_TRUE(down.step);
    const GelAudioEvent off = gelAudioStep(st, GelKind::None, false, 6.0f, 0.0f, 1.7, 0.34);
    EXPECT_TRUE(off.left) << "leaving the coat peels";
    EXPECT_EQ(off.kind, GelKind::Lubricant);
}

// A repulsion pad bounces the body once per landing, not again within 0.2 s,
// and no other gel bounces.
TEST(GelAudio, ARepulsionLandingBouncesOnce)
{
    // The caller keeps the time of the last bounce. Starting it far in the past keeps the first
    // landing from counting as too soon.
    double lastBounce = -10.0;
    GelAudioState st;
    EXPECT_TRUE(gelBounce(gelAudioStep(st, GelKind::Repulsion, true, 0.0f, 8.0f, 1.0, 0.34), 1.0, lastBounce));
    // Stepping onto no gel clears the contact, so that the next call counts as a landing again.
    // Without it the refusal at 1.1 wouldn't show the 0.2 s limit.
    gelAudioStep(st, GelKind::None, false, 0.0f, 0.0f, 1.05, 0.34);
    EXPECT_FALSE(gelBounce(gelAudioStep(st, GelKind::Repulsion, true, 0.0f, 8.0f, 1.1, 0.34), 1.1, lastBounce))
        << "too soon after the last bounce";
    // The last bounce was 0.5 s ago, so time would allow another one, but the body has been on the
    // pad since 1.1 and doesn't enter it.
    EXPECT_FALSE(gelBounce(gelAudioStep(st, GelKind::Repulsion, true, 2.0f, 0.0f, 1.5, 0.34), 1.5, lastBounce))
        << "a footstep on the pad is no landing";
    gelAudioStep(st, GelKind::None, false, 0.0f, 0.0f, 2.0, 0.34);
    EXPECT_TRUE(gelBounce(gelAudioStep(st, GelKind::Repulsion, true, 0.0f, 8.0f, 2.1, 0.34), 2.1, lastBounce));
    gelAudioStep(st, GelKind::None, false, 0.0f, 0.0f, 3.0, 0.34);
    // This is a new landing, 1.4 s after the last bounce, so only the kind of gel can refuse it.
    EXPECT_FALSE(gelBounce(gelAudioStep(st, GelKind::Propulsion, true, 0.0f, 8.0f, 3.5, 0.34), 3.5, lastBounce));
}

TEST(GelVolley, AnEmptyBudgetTakesOneGelItem)
{
    int items = 1;
    // Stands in for the player's inventory: it gives up one item and says whether there was one to
    // give.
    const auto refill = [&items] {
        if (items == 0)
            return false;
        --items;
        return true;
    };
    float budget = 0.0f;
    EXPECT_TRUE(drawGelVolley(budget, refill));
    // The single item both paid for this volley and left 9 in the budget for later ones.
    EXPECT_FLOAT_EQ(budget, 9.0f);
    EXPECT_EQ(items, 0);
    budget = 0.0f;
    // With no item left the draw fails, and the budget stays at 0 instead of going below it.
    EXPECT_FALSE(drawGelVolley(budget, refill));
    EXPECT_FLOAT_EQ(budget, 0.0f);
}

} // namespace
} // namespace tevak2
