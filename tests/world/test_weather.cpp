// The day clock, the rain spells and the sky the weather makes of them.

#include "world/dynamics/Weather.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

// Each case sets the three inputs by hand and reads the sky without calling update, so the
// expected figures depend on params and isNight alone.
TEST(Weather, SkyOverTheDayAndInTheRain)
{
    struct Case {
        const char* what;
        float time, rain, flash;
        float dayLight, starAlpha;
        bool night;
    } cases[] = {
        {"clear noon", 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, false},
        {"clear midnight", 0.0f, 0.0f, 0.0f, 0.12f, 1.0f, true},
        {"full rain at noon", 0.5f, 1.0f, 0.0f, 0.65f, 0.0f, false},
        {"a flash lights the rainy noon", 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, false},
        {"a flash at midnight", 0.0f, 1.0f, 1.0f, 0.12f * 0.65f + 0.7f, 0.0f, false},
    };
    for (const Case& c : cases) {
        Weather w;
        w.timeOfDay = c.time;
        w.rainIntensity = c.rain;
        w.flash = c.flash;
        const SkyParams p = w.params();
        // Rain scales daylight by 0.65, then a flash adds 0.7 and the sum is capped at 1. Rainy
        // noon gives 0.65 + 0.7 = 1.35, so 1; rainy midnight gives 0.078 + 0.7 = 0.778.
        EXPECT_NEAR(p.dayLight, c.dayLight, 1e-4f) << c.what;
        EXPECT_NEAR(p.starAlpha, c.starAlpha, 1e-4f) << c.what;
        // The last case is midnight yet expects false, so the answer does not follow the hour
        // alone.
        EXPECT_EQ(w.isNight(), c.night) << c.what;
        EXPECT_NEAR(glm::length(p.sunDir), 1.0f, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(p.cloudAmt, 0.45f + 0.5f * c.rain) << c.what;
        // A flash adds to the fog colour, so fog and horizon are compared only without one.
        if (c.flash == 0.0f) {
            EXPECT_EQ(p.fogColor, p.horizon) << c.what;
        }
    }
    // Rain greys the clear noon sky; a flash brightens the fog and the zenith.
    Weather clear;
    clear.timeOfDay = 0.5f;
    Weather rainy = clear;
    rainy.rainIntensity = 1.0f;
    // Full rain keeps 15% of the clear blue 0.95 and takes 85% of the grey 0.288, about 0.387.
    EXPECT_NEAR(rainy.params().zenith.b, 0.95f * 0.15f + 0.288f * 0.85f, 1e-4f);
    EXPECT_LT(rainy.params().zenith.b, clear.params().zenith.b);
    Weather lit = rainy;
    lit.flash = 1.0f;
    EXPECT_NEAR(lit.params().fogColor.r, rainy.params().fogColor.r + 0.55f, 1e-4f);
    EXPECT_NEAR(lit.params().zenith.g, rainy.params().zenith.g + 0.5f, 1e-4f);
}

TEST(Weather, FrozenClockStillRainsAndTheClockWrapsAtMidnight)
{
    Weather w;
    w.dayLength = 1200.0f;
    w.timeOfDay = 0.76f;
    w.raining = true;
    // The loop below runs 100 steps of 0.05, or 5 seconds, so a 30 second timer cannot end the
    // rain midway.
    w.changeTimer = 30.0f;
    for (int i = 0; i < 100; ++i)
        w.update(0.05f, true);
    EXPECT_EQ(w.timeOfDay, 0.76f);
    EXPECT_GT(w.rainIntensity, 0.4f);
    w.update(0.05f, false);
    EXPECT_GT(w.timeOfDay, 0.76f);

    Weather late;
    late.timeOfDay = 0.999f;
    late.update(12.0f, false); // 0.01 of a day
    // 0.999 + 0.01 = 1.009, which wraps to about 0.009 and keeps the clock below 1.
    EXPECT_GE(late.timeOfDay, 0.0f);
    EXPECT_LT(late.timeOfDay, 0.01f);
    late.update(std::nanf(""), false);
    EXPECT_TRUE(std::isfinite(late.timeOfDay));
}

TEST(Weather, SpellsAlternateWithinTheirLengths)
{
    Weather w;
    int rainSpells = 0;
    bool wasRaining = false;
    float flashes = 0.0f;
    for (int i = 0; i < 200000; ++i) { // about 2.8 hours of play at 20 steps a second
        w.update(0.05f, false);
        if (w.raining && !wasRaining) {
            ++rainSpells;
            // The bound sits 0.1 under 60 because the timer may already have lost a step of 0.05
            // when it is read.
            EXPECT_GE(w.changeTimer, 59.9f);
            EXPECT_LE(w.changeTimer, 120.0f);
        }
        if (!w.raining && wasRaining) {
            EXPECT_GE(w.changeTimer, 299.9f);
            EXPECT_LE(w.changeTimer, 600.0f);
        }
        if (w.flash == 1.0f)
            flashes += 1.0f;
        EXPECT_GE(w.rainIntensity, 0.0f);
        EXPECT_LE(w.rainIntensity, 1.0f);
        wasRaining = w.raining;
    }
    EXPECT_GT(rainSpells, 0);
    EXPECT_GT(flashes, 0.0f);
}
