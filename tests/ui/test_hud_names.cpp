// The texts the HUD's own panels share.

#include "ui/HudNames.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tevak2;

TEST(HudNames, PlayTimeReadsAsHoursMinutesAndSeconds)
{
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00:00"},
        {59.99f, "00:00:59"},
        {60.0f, "00:01:00"},
        {3599.0f, "00:59:59"},
        {3725.9f, "01:02:05"},
        {360000.0f, "100:00:00"},
        {-5.0f, "00:00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
        {std::numeric_limits<float>::infinity(), "555555:33:20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(fmtPlaytime(c.seconds), c.text);
    }
}
