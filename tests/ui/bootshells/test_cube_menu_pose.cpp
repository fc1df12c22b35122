#include "support/MenuRig.h"
#include "ui/MenuKit.h"
#include "ui/bootshells/BootShells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tevak2;

namespace {

// How squarely each drawn cube face looks at the viewer, read back from the face shade.
std::vector<float> drawnFacings(const std::vector<uitest::Shape>& shapes)
{
    std::vector<float> out;
    for (const uitest::Shape& s : shapes) {
        const glm::vec4 c = s.colour;
        if (!s.is("hud_solid") || c.a != 1.0f || c.r <= 0.0f)
            continue;
        if (std::fabs(c.g - c.r * 0.70f / 0.68f) > 1e-4f || std::fabs(c.b - c.r * 0.87f / 0.68f) > 1e-4f)
            continue;
        out.push_back((c.r / 0.68f - 0.45f) / 0.45f);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<float> poseFacings(float yaw, float pitch)
{
    std::vector<float> out;
    for (float f : cubeboot::projectCube({0.0f, 0.0f}, 1.0f, yaw, pitch).facing)
        if (f >= 0.0f)
            out.push_back(f);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Each screen of the cube menu turns its own side of the cube to the player.
TEST(CubeBootMenu, EachScreenTurnsItsOwnSideForward)
{
    uitest::MenuRig rig;
    const bool dark = menukit::materialDark(), reduced = menukit::reducedMotion();
    const int contrast = menukit::materialContrast();
    menukit::configureTonal3(dark, contrast, true); // reduced motion: the cube snaps to its pose
    auto menu = [&](int h, int v, bool accept, bool back) {
        rig.begin();
        cubeboot::mainMenu(rig.ui, rig.cap.hud, false, rig.now, h, v, accept, 0.0f, back);
        return drawnFacings(rig.cap.take());
    };
    struct Steps {
        int h, v;
    };
    struct Case {
        int screen;
        float yaw, pitch;
    };
    const Case cases[] = {{-1, 0.55f, -0.35f}, {0, 0.08f, -0.6f}, {1, 1.57f, 0.0f},
                          {2, -1.57f, 0.0f},   {3, 0.08f, 0.55f}, {4, 0.08f, 0.0f}};
    menu(0, 0, false, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        if (c.screen == 4) { // More games, from the Game Play list
            menu(0, 0, false, true);
            menu(0, -1, false, false);
            menu(0, -1, false, false); // up from the first row wraps to the last
            menu(0, 0, true, false);
        } else if (c.screen >= 0) {
            menu(0, 0, false, true);
            const Steps s = c.screen == 0 ? Steps{0, -1} : c.screen == 1 ? Steps{-1, 0} : c.screen == 2 ? Steps{1, 0} : Steps{0, 1};
            menu(s.h, s.v, false, false);
        }
        ASSERT_EQ(cubeboot::openScreen(), c.screen);
        const std::vector<float> got = menu(0, 0, false, false);
        const std::vector<float> want = poseFacings(c.yaw, c.pitch);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-3f) << i;
    }
    menu(0, 0, false, true);
    menukit::configureTonal3(dark, contrast, reduced);
}
