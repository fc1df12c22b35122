// The trip's layers as a fixed seed schedules them, the forage rolls of a
// patch of ground, and the layer lookups at the end of the layer table.
#include "game/sidemodes/MushroomTrip.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

using namespace tevak2;

TEST(TripLayers, ScheduledLayersOfFixedSeeds)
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
    std::ostringstream out;
    out << std::fixed << std::setprecision(4);
    MushroomTrip t(99);
    for (int step = 0; step < 24; ++step) {
        if (step < 3 || step == 10)
            t.consume(2, true, false);
        for (int k = 0; k < 30; ++k)
            t.tick(0.5f);
        out << step << " load " << t.load() << " is " << t.intensity() << " peak " << t.peak() << " doses "
            << t.doses() << (t.comingDown() ? " down" : "") << (t.takeBreakthrough() ? " breakthrough" : "") << " |";
        for (int i = 0; i < kTripFxCount; ++i)
            out << " " << t.weight(static_cast<TripFx>(i));
        out << "\n";
    }
    testsupport::expectMatchesRecord("trip_doses", out.str());
}

TEST(TripLayers, ForageRollsOfAPatch)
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
