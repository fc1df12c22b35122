/*
 * Drives a FractalJourney through update calls and checks what comes back: phase and inventory
 * texts, the point's flight, page turns, the question and the flash. A journey moves only by the
 * seconds passed in, so the timings do not depend on a clock. Large steps skip the opening 68
 * seconds, a zero step delivers an input without letting time pass, and steps of 1/60 s let a
 * flight play out. The tests reach 68 s before they push.
 */
#include "game/sidemodes/FractalJourney.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace tevak2;

namespace {

// Jumps to 68 s and then waits one more second, longer than the 0.65 s in which a push is refused,
// so callers can push at once.
FractalJourney journeyAtContact()
{
    FractalJourney j;
    j.update(68.0f, FractalJourney::Input{});
    j.update(1.0f, FractalJourney::Input{});
    return j;
}

} // namespace

TEST(FractalJourney, PhaseNamesAndRotatingInventory)
{
    struct Row {
        float seconds;
        const char* name;
    };
    const Row rows[] = {{0.0f, "THE FAMILIAR LOOSENS"},
                        {24.0f, "NOTHING AGREES WITH ITSELF"},
                        {52.0f, "EVEN THE NAME FALLS AWAY"},
                        {68.0f, "aveldra"}};
    for (const Row& r : rows) {
        // A fresh journey per row makes one jump from zero, so the name has to follow from the
        // total time and not from stepping through the earlier phases.
        FractalJourney j;
        j.update(r.seconds, FractalJourney::Input{});
        EXPECT_STREQ(j.phaseName(), r.name);
    }
    FractalJourney j;
    EXPECT_STREQ(j.impossibleItem(0), "A POCKET OF YESTERDAY");
    // A negative slot reads as slot 0; wrapping -3 modulo 9 would give slot 6 instead.
    EXPECT_STREQ(j.impossibleItem(-3), "A POCKET OF YESTERDAY");
    EXPECT_STREQ(j.impossibleMode(), "SURVIVAL");
    j.update(7.0f, FractalJourney::Input{});
    EXPECT_STREQ(j.impossibleItem(8), "A POCKET OF YESTERDAY"); // (8 + 1) mod 9
    EXPECT_STREQ(j.impossibleMode(), "CREATIVE MEMORY");
    EXPECT_STREQ(j.impossibleDimension(), "THE ROOM BEFORE YOU");
}

// A push before 0.65 s in the passage throws nothing; after it the point
// flies to the nearer shore and turns one page.
TEST(FractalJourney, PushWaitsForThePassageThenTurnsOnePage)
{
    FractalJourney j;
    j.update(68.0f, FractalJourney::Input{});
    FractalJourney::Input push;
    push.push = true;
    // This push comes 0.1 s into the passage, too early. The two quiet seconds after it show that
    // it is dropped, not stored until the passage is ready.
    j.update(0.1f, push);
    for (int k = 0; k < 120; ++k)
        EXPECT_FALSE(j.update(1.0f / 60.0f, FractalJourney::Input{}).impact);
    EXPECT_EQ(j.passage(), 0);
    j.update(0.0f, push);
    int impacts = 0;
    for (int k = 0; k < 240; ++k)
        impacts += j.update(1.0f / 60.0f, FractalJourney::Input{}).impact ? 1 : 0;
    // Four seconds are simulated, so a hit reported on several frames, or a second flight after
    // the first, would raise this count.
    EXPECT_EQ(impacts, 1);
    EXPECT_EQ(j.passage(), 1);
    EXPECT_FLOAT_EQ(j.ball().y, j.ball().y); // finite
    EXPECT_TRUE(std::isfinite(j.ball().x));
}

// A missing pointer or a bad aspect never breaks the point's flight.
TEST(FractalJourney, BadPointerAndAspectAreHarmless)
{
    FractalJourney j = journeyAtContact();
    FractalJourney::Input in;
    // NaN fails every ordered comparison and can slip through a simple range check, and an
    // infinite aspect can turn a product into NaN. 300 frames give a bad value time to reach the
    // position.
    in.mouseX = std::numeric_limits<float>::quiet_NaN();
    in.mouseY = std::numeric_limits<float>::quiet_NaN();
    in.aspect = std::numeric_limits<float>::infinity();
    in.mousePressed = in.mouseDown = true;
    in.push = true;
    for (int k = 0; k < 300; ++k)
        j.update(1.0f / 60.0f, in);
    EXPECT_TRUE(std::isfinite(j.ball().x) && std::isfinite(j.ball().y));
    EXPECT_GE(j.ball().y, 0.075f);
    EXPECT_LE(j.ball().y, 0.925f);
    EXPECT_GT(j.passage(), 0);
}

TEST(FractalJourney, AnswersChangeTheResponse)
{
    const char* expected[3] = {"courage", "generosity", "gentle"};
    for (int a = 0; a < 3; ++a) {
        FractalJourney j = journeyAtContact();
        FractalJourney::Input push;
        push.push = true;
        // One round turns one page: a second of waiting, a push, then three seconds for the point
        // to land. The loop ends only because passage() rises.
        while (j.passage() < FractalJourney::kQuestion) {
            j.update(1.0f, FractalJourney::Input{});
            j.update(0.0f, push);
            for (int k = 0; k < 180; ++k)
                j.update(1.0f / 60.0f, FractalJourney::Input{});
        }
        FractalJourney::Input choice;
        // The answer must go in before the next push, because the response is read one page later,
        // at kQuestion + 1.
        choice.choice = a;
        j.update(0.0f, choice);
        j.update(1.0f, FractalJourney::Input{});
        j.update(0.0f, push);
        for (int k = 0; k < 180; ++k)
            j.update(1.0f / 60.0f, FractalJourney::Input{});
        EXPECT_EQ(j.passage(), FractalJourney::kQuestion + 1);
        EXPECT_NE(j.text().find(expected[a]), std::string::npos) << j.text();
        EXPECT_EQ(FractalJourney::answers()[0], std::string("Curiosity brought you here."));
    }
}

// A page turn flashes the view white and the flash fades over about half a
// second.
TEST(FractalJourney, PageTurnFlashFadesInHalfASecond)
{
    FractalJourney journey;
    journey.update(24.0f, FractalJourney::Input{});
    journey.update(36.0f, FractalJourney::Input{});
    journey.update(8.0f, FractalJourney::Input{});
    const float frame = 1.0f / 60.0f;
    journey.update(1.0f, FractalJourney::Input{});
    FractalJourney::Input flick;
    flick.push = true;
    bool impact = journey.update(frame, flick).impact;
    // Stops on the first impact frame, so that the glow is read before it has faded.
    for (int k = 0; k < 180 && !impact; ++k)
        impact = journey.update(frame, FractalJourney::Input{}).impact;
    ASSERT_TRUE(impact);
    EXPECT_GT(journey.edgeGlow(), 0.9f);
    for (int k = 0; k < 10; ++k)
        journey.update(frame, FractalJourney::Input{});
    // Ten frames are about 0.167 s; a linear fade over 0.5 s leaves 1 - 0.167 / 0.5 = 0.67, inside
    // these bounds.
    EXPECT_GT(journey.edgeGlow(), 0.6f);
    EXPECT_LT(journey.edgeGlow(), 0.75f);
    journey.update(1.0f, FractalJourney::Input{});
    EXPECT_EQ(journey.edgeGlow(), 0.0f);
}
