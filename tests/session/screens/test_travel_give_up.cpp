// A trip the host never takes up is given up on the travel screen: the player
// stays, is told so, and a Fractal journey goes back to its contact rather than
// to its first second.

#include "game/sidemodes/FractalJourney.h"
#include "session/Session.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/MenuScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tevak2;

TEST(TravelGiveUp, ADroppedTripSaysSoAndPutsTheJourneyBackAtItsContact)
{
    struct Case {
        DimId dim;
        float journeyBefore; // seconds inside before the trip is dropped
        float journeyAfter;  // seconds inside after
    };
    const Case cases[] = {
        {DimId::Fractal, 20.0f, FractalJourney::kContactSeconds},  // before the contact
        {DimId::Fractal, 150.0f, FractalJourney::kContactSeconds}, // long past it
        {DimId::Overworld, 20.0f, 20.0f},                          // no journey to reset
    };
    for (const Case& c : cases) {
        Session s;
        s.frame.gameState = GameState::Playing;
        s.world.activeDim = c.dim;
        s.world.now = 100.0;
        TravelStatus& t = s.world.travel.status;
        t.screenVisible = true;
        t.requested = true;
        t.startTime = 99.0;
        s.journey.update(c.journeyBefore, FractalJourney::Input{});
        ASSERT_FLOAT_EQ(s.journey.secondsInside(), c.journeyBefore);
        ScreenRefs screens = screenRefs(s);

        // No client any more: the trip cannot be answered.
        EXPECT_FALSE(awaitTravelAnswer(screens));

        EXPECT_FALSE(t.screenVisible);
        EXPECT_FALSE(t.requested);
        const std::vector<std::string> lines = s.chat.transcript();
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "[MULTIPLAYER] The destination request was not accepted. You are still here."),
                  1);
        EXPECT_FLOAT_EQ(s.journey.secondsInside(), c.journeyAfter) << static_cast<int>(c.dim);
        EXPECT_FALSE(s.journey.over());
    }
}
