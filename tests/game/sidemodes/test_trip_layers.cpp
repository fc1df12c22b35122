// The trip's layers as a fixed seed schedules them, the forage rolls of a
// patch of ground, and the layer lookups at the end of the layer table.
#include "game/sidemodes/MushroomTrip.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <iterator>
#include <sstream>

using namespace tevak2;

// Change detector: every layer's strength and weight for three seeds at four levels.
TEST(TripLayers, ScheduledLayersOfFixedSeedsRecord)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(3);
    for (uint32_t seed : {1u, 7u, 1234u})
        for (float x : {0.3f, 0.8f, 1.5f, 2.5f})
            for (bool down : {false, true}) {
                MushroomTrip t;
                t.debugSimulate(x, down, seed);
                out << "seed " << seed << " at " << x << (down ? " down" : " up") << " is " << t.intensity() << " "
                    << t.smoothedIntensity() << (t.comingDown() ? " coming down" : "") << " |";
                for (int i = 0; i < kTripFxCount; ++i) {
                    const auto fx = static_cast<TripFx>(i);
                    out << " " << t.strength(fx) << "/" << t.weight(fx);
                }
                out << "\n";
            }
    testsupport::expectMatchesRecord("trip_layers", out.str());
}

TEST(TripLayers, DosesAndComedown)
{
    // Doses (threshold 2, breakthroughs on) at steps 0, 1, 2 and 10, each step 15 s of 0.5 s ticks.
    // Worked by hand: a dose adds 0.24 and 15 s take 0.09; intensity is smoothstep(load / 0.84);
    // the peak is the intensity of the first tick after the last dose; doses reset below load 0.2;
    // 15 s after a dose and below 90 % of the peak the trip is coming down; the second dose
    // reaches the threshold of two with load 0.54 >= 0.38. A negative peak is not checked (step 7
    // leaves a float residue of load, so its peak may or may not have been cleared yet).
    struct Step {
        int step;
        float load, intensity, peak;
        int doses;
        bool down, breakthrough;
    };
    const Step steps[] = {
        {0, 0.15f, 0.0843f, 0.1939f, 0, true, false},  {1, 0.30f, 0.2915f, 0.4412f, 1, true, false},
        {2, 0.45f, 0.5535f, 0.7035f, 2, true, true},   {3, 0.36f, 0.3936f, 0.7035f, 2, true, false},
        {4, 0.27f, 0.2435f, 0.7035f, 2, true, false},  {5, 0.18f, 0.1181f, 0.7035f, 0, true, false},
        {6, 0.09f, 0.0320f, 0.7035f, 0, true, false},  {7, 0.0f, 0.0f, -1.0f, 0, false, false},
        {8, 0.0f, 0.0f, 0.0f, 0, false, false},        {9, 0.0f, 0.0f, 0.0f, 0, false, false},
        {10, 0.15f, 0.0843f, 0.1939f, 0, true, false}, {11, 0.06f, 0.0146f, 0.1939f, 0, true, false},
        {12, 0.0f, 0.0f, 0.0f, 0, false, false},       {23, 0.0f, 0.0f, 0.0f, 0, false, false},
    };
    MushroomTrip t(99);
    size_t next = 0;
    for (int step = 0; step < 24 && next < std::size(steps); ++step) {
        if (step < 3 || step == 10)
            t.consume(2, true, false);
        for (int k = 0; k < 30; ++k)
            t.tick(0.5f);
        const bool breakthrough = t.takeBreakthrough();
        if (steps[next].step != step)
            continue;
        const Step& c = steps[next++];
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        EXPECT_NEAR(t.load(), c.load, 1e-4f);
        EXPECT_NEAR(t.intensity(), c.intensity, 1e-4f);
        if (c.peak >= 0.0f) {
            EXPECT_NEAR(t.peak(), c.peak, 1e-4f);
            EXPECT_EQ(t.comingDown(), c.down);
        }
        EXPECT_EQ(t.doses(), c.doses);
        EXPECT_EQ(breakthrough, c.breakthrough);
        // 15 s of coming down or of no load leave no layer weighted.
        for (int i = 0; i < kTripFxCount; ++i)
            EXPECT_EQ(t.weight(static_cast<TripFx>(i)), 0.0f) << "layer " << i;
    }
    EXPECT_EQ(next, std::size(steps));

    // Doses eaten back to back: a breakthrough takes the threshold's count of doses (a threshold
    // below 2 reads as 1) and a load of 0.19 a dose of it, the load capped at 4 unless uncapped;
    // a dose with breakthroughs off clears an armed one.
    struct Threshold {
        int threshold, doses;
        bool uncapped, breakthrough;
    };
    const Threshold thresholds[] = {
        {0, 1, false, true},   {1, 1, false, true},   {2, 1, false, false}, {5, 4, false, false},
        {5, 5, false, true},   {15, 14, false, false}, {15, 15, false, true}, {25, 25, false, false},
        {25, 25, true, true},
    };
    for (const Threshold& c : thresholds) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << ", " << c.doses << " doses"
                                        << (c.uncapped ? " uncapped" : ""));
        MushroomTrip trip(7);
        for (int i = 0; i < c.doses; ++i)
            trip.consume(c.threshold, true, c.uncapped);
        EXPECT_EQ(trip.takeBreakthrough(), c.breakthrough);
    }
    MushroomTrip armed(7);
    armed.consume(1, true, false);
    armed.consume(1, false, true);
    EXPECT_FALSE(armed.takeBreakthrough()) << "a dose with breakthroughs off clears the armed one";
}

// Change detector: the forage kinds and drops over a 24 by 24 patch.
TEST(TripLayers, ForageRollsOfAPatchRecord)
{
    std::ostringstream out;
    for (int z = -12; z < 12; ++z) {
        for (int x = -12; x < 12; ++x)
            out << MushroomTrip::forageKind(5, x, z) << (MushroomTrip::forageDrop(5, x, z) ? "*" : " ")
                << MushroomTrip::infernoForageKind(5, x, z, x - z) << " ";
        out << "\n";
    }
    testsupport::expectMatchesRecord("trip_forage", out.str());
}

TEST(TripLayers, OnlySeedsBelowTwoShareAStream)
{
    // A zero state would stick at zero, so 0 and 1 both start the stream at 1.
    const uint32_t layerOne = 1u ^ 0xA5F1C3E7u;
    struct Case {
        uint32_t a, b;
        bool sameMain, sameLayer;
    };
    const Case cases[] = {
        {0, 1, true, false},
        {1, 2, false, false},
        {layerOne, 0xA5F1C3E7u, false, true},
        {layerOne, 0xA5F1C3E5u, false, false},
    };
    for (const Case& c : cases) {
        MushroomTrip a(c.a), b(c.b);
        EXPECT_EQ(a.rand01() == b.rand01(), c.sameMain) << c.a << " " << c.b;
        EXPECT_EQ(a.layerRand01() == b.layerRand01(), c.sameLayer) << c.a << " " << c.b;
        MushroomTrip sa, sb;
        sa.debugSimulate(0.5f, false, c.a);
        sb.debugSimulate(0.5f, false, c.b);
        EXPECT_EQ(sa.rand01() == sb.rand01(), c.sameMain) << c.a << " " << c.b;
        EXPECT_EQ(sa.layerRand01() == sb.layerRand01(), c.sameLayer) << c.a << " " << c.b;
    }
}

TEST(TripLayers, LookupsPastTheLastLayerAnswerNothing)
{
    int seen = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        MushroomTrip t;
        t.debugSimulate(2.5f, false, seed);
        ASSERT_GT(t.smoothedIntensity(), 0.0f);
        const auto last = static_cast<TripFx>(kTripFxCount - 1);
        const auto past = static_cast<TripFx>(kTripFxCount);
        EXPECT_GE(t.strength(last), 0.0f) << seed;
        EXPECT_EQ(t.strength(past), 0.0f) << seed;
        EXPECT_EQ(t.weight(past), 0.0f) << seed;
        EXPECT_EQ(t.strength(static_cast<TripFx>(255)), 0.0f) << seed;
        if (t.weight(static_cast<TripFx>(0)) > 0.0f)
            ++seen;
    }
    // Some draws must hold the first layer, so a read one past the table sees live values.
    EXPECT_GT(seen, 0);
}

TEST(TripLayers, AZeroStepAfterTheFirstDoseSchedulesALayer)
{
    // The first dose leaves the schedule due now, so even a paused frame's
    // zero step starts a base layer.
    MushroomTrip t(3);
    t.consume(5, false, false);
    t.tick(0.0f);
    float total = 0.0f;
    for (int i = 0; i < kTripFxCount; ++i)
        total += t.weight(static_cast<TripFx>(i));
    EXPECT_GT(total, 0.0f);
}
