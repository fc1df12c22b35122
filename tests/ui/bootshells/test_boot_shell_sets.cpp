// What the start-up themes draw in sets: the name pills under the
// orbital home icons, the flecks of the card's splash, the canopy of every
// block tree on the title terrain, and the pair of adventurers in each world.

#include "support/MenuRig.h"
#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "ui/MenuKit.h"
#include "ui/bootshells/BootShells.h"

#include <glm/vector_relational.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace tevak2;
using uitest::Shape;

namespace {

bool rgbIs(const Shape& s, glm::vec3 rgb)
{
    return glm::all(glm::lessThan(glm::abs(glm::vec3(s.colour) - rgb), glm::vec3(1e-4f)));
}

bool near(float a, float b)
{
    return std::fabs(a - b) < 0.01f;
}

// Each home icon's name sits on a pill 1.7 F by 0.48 F, F = 0.13 H capped at
// 96, inside a rim 4 units wide on every side in the pill's colour lightened
// (0.55 of it over 0.45 white), with a gloss strip 6 in from its sides and 3
// below its top.
TEST(BootShellSets, EveryOrbitalNamePillSitsInsideAnEvenRim)
{
    uitest::MenuRig rig;
    auto frame = [&](bool back) {
        rig.begin();
        return orbital::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 5.0f, back);
    };
    for (int i = 0; i < 3 && orbital::panelOpen(); ++i)
        frame(true);
    ASSERT_FALSE(orbital::panelOpen());
    frame(false);
    const std::vector<Shape> shapes = rig.cap.take();
    const float F = std::min(0.13f * rig.cap.hud.height, 96.0f);
    int pills = 0;
    for (const Shape& pill : shapes) {
        if (!pill.is("hud_solid") || !near(pill.w(), 1.7f * F) || !near(pill.h(), 0.48f * F))
            continue;
        ++pills;
        int rims = 0;
        for (const Shape& rim : shapes)
            if (rim.is("hud_solid") && near(rim.w(), pill.w() + 8.0f) && near(rim.h(), pill.h() + 8.0f) &&
                near(rim.x0, pill.x0 - 4.0f) && std::fabs(rim.y0 - pill.y0) < F) {
                EXPECT_NEAR(rim.y0, pill.y0 - 4.0f, 0.01f) << "pill at " << pill.x0 << "," << pill.y0;
                const glm::vec3 light = 0.55f * glm::vec3(pill.colour) + glm::vec3(0.45f);
                EXPECT_TRUE(rgbIs(rim, light)) << "pill at " << pill.x0 << "," << pill.y0;
                ++rims;
            }
        EXPECT_EQ(rims, 1) << "pill at " << pill.x0 << "," << pill.y0;
        int glosses = 0;
        for (const Shape& gloss : shapes)
            if (gloss.is("hud_solid") && near(gloss.w(), pill.w() - 12.0f) && near(gloss.h(), 0.182f * F) &&
                std::fabs(gloss.y0 - pill.y0) < F && std::fabs(gloss.x0 - pill.x0) < F) {
                EXPECT_NEAR(gloss.x0, pill.x0 + 6.0f, 0.01f) << "pill at " << pill.x0 << "," << pill.y0;
                EXPECT_NEAR(gloss.y0, pill.y0 + 3.0f, 0.01f) << "pill at " << pill.x0 << "," << pill.y0;
                ++glosses;
            }
        EXPECT_EQ(glosses, 1) << "pill at " << pill.x0 << "," << pill.y0;
    }
    EXPECT_EQ(pills, 4);
}

// The splash lands as a few flecks and spreads into all of them; none is out
// before the splash starts.
TEST(BootShellSets, TheCardSplashFlecksSpreadInAsItGrows)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    const glm::vec3 red(0.612f, 0.043f, 0.055f);
    auto splashShapes = [&](float t) {
        herocard::card(cap.hud, t, "TEVAK 2");
        int n = 0;
        for (const Shape& s : cap.take())
            n += s.is("hud_solid") && rgbIs(s, red) ? 1 : 0;
        return n;
    };
    // Ten drops with five tail circles each, and 64 flecks.
    const int all = 10 * 6 + 64;
    const float early = 1.03f, late = 3.0f;
    ASSERT_GT(herocard::frameAt(early).splat, 0.0f);
    ASSERT_LT(herocard::frameAt(early).splat, 0.02f);
    ASSERT_EQ(herocard::frameAt(late).splat, 1.0f);
    EXPECT_EQ(splashShapes(1.0f), 0);
    const int first = splashShapes(early);
    EXPECT_GE(first, 6) << "the first drop and its tail";
    EXPECT_LT(first, 6 + 8) << "only the earliest flecks";
    EXPECT_EQ(splashShapes(late), all);
}

// Landed, the splash sprays up and to the right from the lower left and stays
// on the screen; its drops and flecks keep the places recorded for them.
TEST(BootShellSets, TheLandedSplashSpraysAcrossTheScreenAsRecorded)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    const float W = cap.hud.width, H = cap.hud.height;
    const glm::vec3 red(0.612f, 0.043f, 0.055f);
    herocard::card(cap.hud, 3.0f, "TEVAK 2");
    std::string rows;
    int n = 0;
    for (const Shape& s : cap.take()) {
        if (!s.is("hud_solid") || !rgbIs(s, red))
            continue;
        const glm::vec2 c(0.5f * (s.x0 + s.x1), 0.5f * (s.y0 + s.y1));
        EXPECT_TRUE(c.x > 0.0f && c.x < W && c.y > 0.0f && c.y < H) << "shape " << n << " at " << c.x << "," << c.y;
        char line[160];
        std::snprintf(line, sizeof line, "%d: %.2f %.2f %.2f %.2f alpha %.3f\n", n, s.x0, s.y0, s.x1, s.y1,
                      s.colour.a);
        rows += line;
        ++n;
    }
    EXPECT_EQ(n, 124);
    testsupport::expectMatchesRecord("herocard_splash", rows);
}

// A tree on the title terrain stands a trunk two tiles tall with a canopy of
// three by two leaf tiles on top, and no more.
TEST(BootShellSets, EveryTitleTreeCarriesTwoRowsOfLeaves)
{
    uitest::MenuRig rig;
    rig.begin();
    corvanel::mainMenu(rig.ui, rig.cap.hud, false, 12.0f, 0, 0, false, 0.0f);
    const std::vector<Shape> shapes = rig.cap.take();
    auto leafy = [](const Shape& s) { return s.is("hud_solid") && s.colour.g > s.colour.r && s.colour.g > s.colour.b; };
    int trees = 0;
    for (const float T : {28.0f, 52.0f}) {
        int trunks = 0, leaves = 0;
        for (const Shape& s : shapes)
            leaves += leafy(s) && near(s.w(), T) && near(s.h(), T) ? 1 : 0;
        for (const Shape& trunk : shapes) {
            if (!trunk.is("hud_solid") || !near(trunk.h(), 2.0f * T) || !near(trunk.w(), 0.4f * T))
                continue;
            ++trunks;
            const float left = trunk.x0 - 0.3f * T; // the trunk's column
            // The six canopy cells: a row of three on the trunk's top and one more above it.
            for (int r = 1; r <= 2; ++r)
                for (int c = -1; c <= 1; ++c) {
                    const float x = left + static_cast<float>(c) * T, y = trunk.y0 - static_cast<float>(r) * T;
                    bool leaf = false;
                    for (const Shape& s : shapes)
                        leaf = leaf || (leafy(s) && near(s.x0, x) && near(s.y0, y) && near(s.w(), T) && near(s.h(), T));
                    EXPECT_TRUE(leaf) << "tree at " << left << " of tile " << T << ": no leaf " << c << " across, "
                                      << r << " up";
                }
        }
        EXPECT_EQ(leaves, 6 * trunks) << "tile " << T;
        trees += trunks;
    }
    EXPECT_GT(trees, 2);
}

// In every world of the voyage the tall adventurer and the short one sway
// against each other, and the tall one carries the device.
TEST(BootShellSets, TheTwoAdventurersSwayOppositeWaysInEveryWorld)
{
    uitest::KitGuard guard;
    menukit::configureTonal3(menukit::materialDark(), menukit::materialContrast(), false);
    uitest::CaptureHud cap;
    const float H = cap.hud.height;
    const glm::vec3 trousers(0.075f, 0.1f, 0.15f);
    // The left edge of each figure's near trouser leg, tall figure first.
    auto legs = [&](float t, float out[2]) {
        portalverse::boot(cap.hud, t);
        int found = 0;
        for (const Shape& s : cap.take()) {
            if (!s.is("hud_solid") || !rgbIs(s, trousers) || s.colour.a < 0.99f)
                continue;
            const bool tall = near(s.h(), 0.35f * 0.73f * H);
            const bool small = near(s.h(), 0.35f * 0.56f * H);
            if (tall || small) {
                out[tall ? 0 : 1] = s.x0;
                ++found;
            }
        }
        return found;
    };
    const float from = 2.15f, scene = 18.95f / 6.0f;
    for (int k = 0; k < 6; ++k) {
        const float t1 = from + scene * (k + 0.3f), t2 = from + scene * (k + 0.9f);
        float a[2] = {0, 0}, b[2] = {0, 0};
        ASSERT_EQ(legs(t1, a), 2) << "world " << k;
        ASSERT_EQ(legs(t2, b), 2) << "world " << k;
        const float tall = b[0] - a[0], small = b[1] - a[1];
        EXPECT_GT(std::fabs(tall), 1.0f) << "world " << k;
        EXPECT_NEAR(tall, -small, 0.05f) << "world " << k;
        // Only the tall one holds the portal device, its green lamp lit.
        portalverse::boot(cap.hud, t2);
        int lamps = 0;
        for (const Shape& s : cap.take())
            lamps += s.is("hud_solid") && rgbIs(s, {0.46f, 0.96f, 0.18f}) && s.colour.a > 0.99f ? 1 : 0;
        EXPECT_EQ(lamps, 1) << "world " << k;
    }
}

} // namespace
