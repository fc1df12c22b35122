// Two days of weather from a fixed stream, and the sky at every hour in clear
// weather, in rain and under a flash, held against their record; lightning
// never flashes in dry weather.

#include "support/RecordedText.h"

#include "world/dynamics/Weather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

using namespace tevak2;

namespace {

std::string skyFigure(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", std::abs(v) < 0.00005f ? 0.0f : v);
    return buf;
}

std::string skyVec(const glm::vec3& v) { return skyFigure(v.x) + "," + skyFigure(v.y) + "," + skyFigure(v.z); }

} // namespace

TEST(WeatherRecords, TwoDaysOfSpellsAndTheSkyOfEveryHour)
{
    std::ostringstream out;
    Weather w;
    w.raining = true;
    w.changeTimer = 200.0f;
    int dryFlashes = 0, wetFlashes = 0;
    // 4800 steps of half a second make 2400 seconds; a row every 120 steps gives 40 rows, one a
    // minute.
    for (int i = 1; i <= 4800; ++i) {
        const float before = w.flash;
        w.update(0.5f, false);
        // A strike is seen only as a rise in flash over one update, so fading brightness isn't
        // counted.
        if (w.flash > before) {
            (w.raining ? wetFlashes : dryFlashes) += 1;
            EXPECT_GT(w.rainIntensity, 0.6f);
        }
        if (i % 120 == 0)
            out << "t" << i << " time " << skyFigure(w.timeOfDay) << " rain " << w.raining << " "
                << skyFigure(w.rainIntensity) << " change " << skyFigure(w.changeTimer) << " flash "
                << skyFigure(w.flash) << " night " << w.isNight() << " flashes " << wetFlashes << "\n";
    }
    EXPECT_EQ(dryFlashes, 0);
    // Without at least one wet flash, the zero count of dry ones would prove nothing.
    EXPECT_GT(wetFlashes, 0);

    Weather frozen;
    frozen.timeOfDay = 0.4f;
    frozen.update(30.0f, true);
    out << "frozen " << skyFigure(frozen.timeOfDay) << "\n";

    Weather dry;
    dry.raining = false;
    // Starts above the 0.6 that flashes in the first run needed, leaving the dry spell itself to
    // hold lightning back.
    dry.rainIntensity = 1.0f;
    // Far longer than the 1000 seconds stepped below.
    dry.changeTimer = 1.0e9f;
    for (int i = 0; i < 2000; ++i) {
        dry.update(0.5f, true);
        EXPECT_EQ(dry.flash, 0.0f) << "a dry spell flashed at step " << i;
    }

    for (float rain : {0.0f, 1.0f})
        for (float flash : {0.0f, 0.6f})
            for (int hour = 0; hour < 24; ++hour) {
                // A fresh Weather for each of the 96 rows, read without an update, keeps one row
                // from affecting the next; hour 6 sets timeOfDay to 0.25.
                Weather s;
                s.timeOfDay = static_cast<float>(hour) / 24.0f;
                s.rainIntensity = rain;
                s.flash = flash;
                const SkyParams p = s.params();
                out << "sky r" << rain << " f" << flash << " h" << hour << " light " << skyFigure(p.dayLight)
                    << " zen " << skyVec(p.zenith) << " hor " << skyVec(p.horizon) << " fog " << skyVec(p.fogColor)
                    << " sun " << skyVec(p.sunDir) << " " << skyVec(p.sunColor) << " stars "
                    << skyFigure(p.starAlpha) << " set " << skyFigure(p.sunsetAmt) << " cloud "
                    << skyFigure(p.cloudAmt) << " night " << s.isNight() << "\n";
            }
    testsupport::expectMatchesRecord("weather_days", out.str());
}
