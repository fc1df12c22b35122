// What single frames of the start-up themes show: where their pieces stand,
// how far they reach and what colour they glow, and which theme each shell
// value plays.

#include "support/MenuRig.h"
#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "render/TextRenderer.h"
#include "ui/Menus.h"
#include "ui/bootshells/BootShells.h"
#include "ui/bootshells/HerocardFont.h"
#include "ui/bootshells/PortalverseFigures.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

std::vector<uitest::Shape> quadsOf(const std::vector<uitest::Shape>& shapes, glm::vec3 rgb)
{
    std::vector<uitest::Shape> out;
    for (const uitest::Shape& s : shapes)
        if (s.is("hud_solid") && glm::all(glm::lessThan(glm::abs(glm::vec3(s.colour) - rgb), glm::vec3(1e-4f))))
            out.push_back(s);
    return out;
}

TEST(BootShellFrames, EveryShellValuePlaysItsOwnThemeOrTheRibbons)
{
    struct Row {
        int value;
        float length;
    };
    const Row rows[] = {
        {0, ribbonmenu::bootDuration()},  {1, ribbonmenu::bootDuration()},  {2, herocard::duration()},
        {3, orbital::bootDuration()},     {4, portalverse::bootDuration()}, {5, material::bootDuration()},
        {6, cubeboot::bootDuration()},    {7, corvanel::bootDuration()},    {8, Menus::openingDuration()},
        {9, ribbonmenu::bootDuration()},  {10, whitespace::bootDuration()}, {11, ribbonmenu::bootDuration()},
        {255, ribbonmenu::bootDuration()},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(bootLength(static_cast<BootShell>(r.value)), r.length) << r.value;
    EXPECT_NE(whitespace::bootDuration(), ribbonmenu::bootDuration());
}

TEST(BootShellFrames, EveryCueATimelineReachesIsAnAudibleSound)
{
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
        const BootShell shell = static_cast<BootShell>(v);
        const int last = bootToneStep(shell, bootLength(shell));
        for (int step = 0; step <= last; ++step)
            for (const BootCue& cue : bootCues(shell, step)) {
                EXPECT_GT(cue.fromHz, 20.0f) << v << ":" << step;
                EXPECT_GT(cue.seconds, 0.0f) << v << ":" << step;
                EXPECT_GT(cue.volume, 0.0f) << v << ":" << step;
                if (cue.sweep) {
                    EXPECT_GT(cue.toHz, 20.0f) << v << ":" << step;
                }
            }
    }
}

TEST(BootShellFrames, PiecesStandWhereTheirMomentPutsThem)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    // A game started earlier in this process lends the room its pictures.
    whitespace::setArt({});
    const float W = cap.hud.width, H = cap.hud.height;

    // The blank room's grass block drops in from above and lands on its shadow.
    const glm::vec3 grassTop(0.36f, 0.66f, 0.22f);
    whitespace::boot(cap.hud, 6.6f);
    const std::vector<uitest::Shape> falling = quadsOf(cap.take(), grassTop);
    whitespace::boot(cap.hud, 7.5f);
    const std::vector<uitest::Shape> landed = quadsOf(cap.take(), grassTop);
    ASSERT_EQ(falling.size(), 1u);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_LT(falling[0].y1, 0.2f * H);
    EXPECT_GT(landed[0].y1, 0.5f * H);
    EXPECT_LT(landed[0].y1, 0.66f * H);

    // Without its picture the blank room's closing logo is its title, set inside the logo's box.
    whitespace::boot(cap.hud, 8.5f);
    const float boxTop = 0.5f * H - 0.2f * W / 3.125f, boxBottom = 0.5f * H + 0.2f * W / 3.125f;
    int titles = 0;
    for (const uitest::Shape& s : uitest::only(cap.take(), "hud_text"))
        if (s.glyphs() == 6) { // TEVAK 2: the space draws nothing
            EXPECT_GE(s.y0, boxTop);
            EXPECT_LE(s.y1, boxBottom);
            ++titles;
        }
    EXPECT_GT(titles, 0);

    // The ribbons run from the left edge past the right one, each bright core
    // in the middle of its glow.
    ribbonmenu::boot(cap.hud, 2.2f);
    float left = W, right = 0.0f;
    const uitest::Shape* glow = nullptr;
    int cores = 0;
    for (const uitest::Shape& s : cap.take()) {
        if (!s.is("hud_solid") || std::abs(s.w() - 9.0f) > 1e-3f)
            continue;
        left = std::min(left, s.x0);
        right = std::max(right, s.x1);
        if (std::abs(s.h() - 6.0f) < 1e-3f) {
            glow = &s;
        } else if (std::abs(s.h() - 2.0f) < 1e-3f && glow != nullptr && glow->x0 == s.x0) {
            EXPECT_NEAR(s.y0 + s.y1, glow->y0 + glow->y1, 1e-3f) << s.x0;
            ++cores;
        }
    }
    EXPECT_GT(cores, 100);
    EXPECT_LE(left, 0.0f);
    EXPECT_GE(right, W);

    // The studio's name stands under its wordmark.
    corvanel::boot(cap.hud, 1.0f);
    float wordmarkBottom = -1.0f, nameTop = 1e9f;
    int wordmarks = 0, names = 0;
    for (const uitest::Shape& s : uitest::only(cap.take(), "hud_text")) {
        if (s.glyphs() == 8) { // CORVANEL
            wordmarkBottom = std::max(wordmarkBottom, s.y1);
            ++wordmarks;
        } else if (s.glyphs() == 7) { // STUDIOS
            nameTop = std::min(nameTop, s.y0);
            ++names;
        }
    }
    ASSERT_GT(wordmarks, 0);
    ASSERT_GT(names, 0);
    EXPECT_GT(nameTop, wordmarkBottom);
}

TEST(BootShellFrames, ThePortalGlowsGreenFromRimToCore)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    portalverse::portal(cap.hud, 640.0f, 360.0f, 200.0f, 300.0f, 0.0f, 1.0f, 1.0f);
    const std::vector<uitest::Shape> shapes = cap.take();
    ASSERT_GE(shapes.size(), 15u);
    // The outermost glow is the portal's own size.
    EXPECT_NEAR(shapes[0].w(), 400.0f, 4.0f);
    EXPECT_NEAR(shapes[0].h(), 600.0f, 6.0f);
    for (size_t i = 0; i < 15; ++i) {
        const glm::vec4 c = shapes[i].colour;
        EXPECT_GT(c.g, c.r) << i;
        EXPECT_GT(c.g, c.b) << i;
        EXPECT_GT(c.g, 0.5f) << i;
    }
    // A deep green rim and a pale yellow-green core.
    const glm::vec3 rim(shapes[0].colour), core(shapes[14].colour);
    EXPECT_LT(glm::distance(rim, glm::vec3(0.273f, 0.641f, 0.125f)), 0.01f);
    EXPECT_LT(glm::distance(core, glm::vec3(0.62f, 1.0f, 0.38f)), 0.01f);
}

TEST(BootShellFrames, TheTallAdventurersHairSpikesStandEven)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    portalverse::adventurer(cap.hud, 640.0f, 500.0f, 400.0f, 1.0f, 1, 1.0f, true);
    int spikes = 0;
    for (const uitest::Shape& s : quadsOf(cap.take(), {0.42f, 0.68f, 0.82f})) {
        // A spike is drawn as a quad with its last corner doubled: a, tip, b, b.
        if (s.verts.size() != 12 || s.verts[4] != s.verts[10] || s.verts[5] != s.verts[11])
            continue;
        const glm::vec2 a(s.verts[0], s.verts[1]), tip(s.verts[2], s.verts[3]), b(s.verts[4], s.verts[5]);
        EXPECT_NEAR(glm::distance(tip, a), glm::distance(tip, b), 0.01f) << spikes;
        EXPECT_GT(glm::distance(a, b), 10.0f) << spikes;
        ++spikes;
    }
    EXPECT_EQ(spikes, 9);
}

TEST(BootShellFrames, TheCubeHomeLightsADirectionOnlyUnderTheMovingPointer)
{
    uitest::MenuRig rig;
    const TextFace faceBefore = TextRenderer::face();
    auto frame = [&] { cubeboot::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 0.0f, false); };
    // Back to the home view, whatever was left open.
    rig.begin();
    cubeboot::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 0.0f, true);
    const auto over = rig.find("gc:direction:1", frame);
    ASSERT_TRUE(over.has_value());
    // The pointer moves off to a bare corner: nothing new lights.
    for (const glm::vec2 at : {glm::vec2{4.0f, 4.0f}, glm::vec2{8.0f, 4.0f}}) {
        rig.hovers.clear();
        rig.begin(at);
        frame();
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(rig.heard("gc:direction:" + std::to_string(i))) << i;
    }
    TextRenderer::setFace(faceBefore);
}

TEST(BootShellFrames, AReopenedCubePauseMenuFollowsTheRestingPointerAgain)
{
    uitest::MenuRig rig;
    Menus::Entry entries[Menus::kMaxEntries];
    ASSERT_GE(Menus::pauseEntries(0, entries), 4);
    auto pause = [&](glm::vec2 pointer, int step, bool accept) {
        rig.begin(pointer);
        return cubeboot::pauseMenu(rig.ui, rig.cap.hud, 0, rig.now, step, accept, 1.0f);
    };
    cubeboot::resetPauseMenu();
    const std::optional<glm::vec2> row3 = rig.find(
        "cubepause:item:3", [&] { cubeboot::pauseMenu(rig.ui, rig.cap.hud, 0, rig.now, 0, false, 1.0f); });
    ASSERT_TRUE(row3.has_value());
    const glm::vec2 at = *row3 + glm::vec2(0.0f, 2.0f);
    // The keys take over under the resting pointer, then the menu is closed.
    pause(at, 0, false);
    pause(at, 1, false);
    cubeboot::resetPauseMenu();
    // Opened again with the pointer resting on the row: that row is the one taken.
    pause(at, 0, false);
    pause(at, 0, false);
    EXPECT_EQ(pause(at, 0, true), entries[3].action);
    cubeboot::resetPauseMenu();
}

TEST(BootShellFrames, TheCorvanelSplashSwellsFromItsRestingSize)
{
    uitest::MenuRig rig;
    const TextFace faceBefore = TextRenderer::face();
    // The tallest splash letter (yellow, one glyph a draw) of the title frame at a time.
    auto splashHeight = [&](float time) {
        rig.begin();
        corvanel::mainMenu(rig.ui, rig.cap.hud, false, time, 0, 0, false, 0.0f);
        float tallest = 0.0f;
        for (const uitest::Shape& s : uitest::only(rig.cap.take(), "hud_text"))
            if (s.glyphs() == 1 && s.colour == glm::vec4(1.0f, 1.0f, 0.0f, 1.0f))
                tallest = std::max(tallest, s.h());
        return tallest;
    };
    const float resting = splashHeight(0.0f);
    const float swollen = splashHeight(0.5f * 3.14159265f / 7.4f);
    ASSERT_GT(resting, 0.0f);
    EXPECT_NEAR(swollen / resting, 1.1f, 0.03f);
    TextRenderer::setFace(faceBefore);
}

TEST(BootShellFrames, TheHerocardSlamsDownAfterTheFieldComesIn)
{
    struct Moment {
        float t;
        float fieldIn, slam;
    };
    for (const Moment& m : {Moment{0.2f, 0.0f, 1.0f}, Moment{0.4f, 1.0f, 1.0f}, Moment{0.55f, 1.0f, 0.5f},
                            Moment{0.7f, 1.0f, 0.0f}, Moment{3.0f, 1.0f, 0.0f}}) {
        const herocard::CardFrame f = herocard::frameAt(m.t);
        EXPECT_NEAR(f.fieldIn, m.fieldIn, 1e-4f) << m.t;
        EXPECT_NEAR(f.slam, m.slam, 1e-4f) << m.t;
    }
}

TEST(BootShellFrames, TheWordmarkSetsLowerCaseAsCapitals)
{
    for (const char* pair : {"aA", "mM", "zZ"}) {
        const std::string lower(1, pair[0]), upper(1, pair[1]);
        EXPECT_EQ(herocard::layout(lower).width, herocard::layout(upper).width) << lower;
        EXPECT_EQ(herocard::layout(lower).bits, herocard::layout(upper).bits) << lower;
        EXPECT_FALSE(herocard::layout(lower).empty) << lower;
    }
}

} // namespace
