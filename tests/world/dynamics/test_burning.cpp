#include "block/EntityType.h"
#include "world/dynamics/Burning.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

TEST(Burning, OnlyTheFireKindsAreImmune)
{
    for (const EntityType t : {EntityType::Wailer, EntityType::Emberkin, EntityType::Fireball, EntityType::Buffalo,
                               EntityType::EmberMoth})
        EXPECT_TRUE(isFireImmune(t)) << static_cast<int>(t);
    for (const EntityType t : {EntityType::Cow, EntityType::VoidCow})
        EXPECT_FALSE(isFireImmune(t)) << static_cast<int>(t);
}

TEST(Burning, BurnStepsCarryTheirTickFraction)
{
    struct Case {
        const char* what;
        float time, accum, dt;
        bool inLiquid, rain;
        int ticks;
        float timeAfter, accumAfter;
    };
    const Case cases[] = {
        {"half a second", 4.0f, 0.0f, 0.5f, false, false, 0, 3.5f, 0.5f},
        {"the second half", 3.5f, 0.5f, 0.5f, false, false, 1, 3.0f, 0.0f},
        {"a liquid puts it out", 4.0f, 0.7f, 0.5f, true, false, 0, 0.0f, 0.0f},
        {"rain cuts a long burn to one second", 6.0f, 0.0f, 1.0f, false, true, 1, 0.0f, 0.0f},
        {"a long frame only burns what is left", 1.5f, 0.25f, 5.0f, false, false, 1, 0.0f, 0.75f},
        {"a zero step burns nothing", 4.0f, 0.3f, 0.0f, false, false, 0, 4.0f, 0.3f},
        {"a negative step burns nothing", 4.0f, 0.3f, -1.0f, false, false, 0, 4.0f, 0.3f},
        {"rain with a zero step only caps", 6.0f, 0.0f, 0.0f, false, true, 0, 1.0f, 0.0f},
        {"nothing burning clears the carry", 0.0f, 0.6f, 0.5f, false, false, 0, 0.0f, 0.0f},
        {"a broken timer is put out", NAN, 0.2f, 0.5f, false, false, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float time = c.time;
        float accum = c.accum;
        EXPECT_EQ(tickBurning(time, accum, c.dt, c.inLiquid, c.rain), c.ticks);
        EXPECT_FLOAT_EQ(time, c.timeAfter);
        EXPECT_FLOAT_EQ(accum, c.accumAfter);
    }
}

TEST(Burning, OneTickPerSecondWhateverTheFrameLength)
{
    for (const float dt : {0.016f, 0.1f, 0.33f, 0.7f}) {
        float time = 8.0f;
        float accum = 0.0f;
        int ticks = 0;
        for (int i = 0; i < 2000 && time > 0.0f; ++i)
            ticks += tickBurning(time, accum, dt, false, false);
        EXPECT_EQ(ticks + static_cast<int>(std::lround(accum)), 8) << "frame " << dt;
    }
}
