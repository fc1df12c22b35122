// The fractal journey's overlay drawn on the OpenGL device under Xvfb, read
// back and saved: the impossible inventory before contact, and the question
// with its answers after it.

#include "support/GlTestSupport.h"
#include "support/HudFrame.h"
#include "game/sidemodes/FractalJourney.h"
#include "render/HudRenderer.h"
#include "inventory/Inventory.h"
#include "render/Texture.h"
#include "ui/AveldraScreen.h"
#include "util/Paths.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>

using namespace tevak2;

namespace {

// Each call to draw() renders one frame with a fresh HudRenderer, on the device and window that
// the suite base provides.
class JourneyScreenGl : public test::GlSuite<test::kHudW, test::kHudH> {
protected:
    test::HudFrame draw(const FractalJourney& j, const char* name)
    {
        HudRenderer hud;
        EXPECT_TRUE(hud.init(*device));
        test::HudFrame f;
        device->beginFrame(test::kHudW, test::kHudH);
        rhi::CommandEncoder& enc = device->beginPass({}, true, true, glm::vec4(0.18f, 0.08f, 0.26f, 1.0f));
        hud.begin(test::kHudW, test::kHudH, test::kHudW, test::kHudH);
        const Inventory inv;
        const Texture items;
        renderAveldra(hud, j, inv, items, false);
        // Read back before the swap, because OpenGL leaves the back buffer undefined afterwards.
        device->readbackBackbuffer(test::kHudW, test::kHudH, f.px.data());
        device->endPass(enc);
        device->endFrame();
        window->swapBuffers();
        const std::string out = paths::exeDir() + "/journey_" + name + ".png";
        // The pixels are tightly packed RGB, so a row is three bytes times the width.
        EXPECT_NE(stbi_write_png(out.c_str(), test::kHudW, test::kHudH, 3, f.px.data(), test::kHudW * 3), 0) << out;
        return f;
    }

    // Pixels of text brightness inside a box (the panels and backdrop are dark).
    static int brightIn(const test::HudFrame& f, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const glm::ivec3 c = f.at(x, y);
                // A sum above 330 is a mean above 110 per channel. The clear colour sums to about
                // 132, so bare background is never counted. The box excludes x1 and y1.
                n += c.r + c.g + c.b > 330 ? 1 : 0;
            }
        return n;
    }
};

} // namespace

TEST_F(JourneyScreenGl, InventoryBeforeContactQuestionAfterIt)
{
    FractalJourney early;
    FractalJourney::Input open;
    open.toggleInventory = true;
    // One update both advances the journey by three seconds and opens the inventory.
    early.update(3.0f, open);
    ASSERT_TRUE(early.inventoryOpen());
    const test::HudFrame inv = draw(early, "inventory");
    EXPECT_GT(brightIn(inv, 380, 160, 900, 420), 300) << "the impossible names fill the panel";

    FractalJourney q;
    // The journey is first moved on by 68 seconds with no input, and the pushes start from there.
    q.update(68.0f, FractalJourney::Input{});
    FractalJourney::Input push;
    push.push = true;
    // Each round waits a second, pushes in a step of zero length so that the press itself takes no
    // time, then runs 180 steps of 1/60, three seconds, with blank input before the passage is
    // looked at again.
    while (q.passage() < FractalJourney::kQuestion) {
        q.update(1.0f, FractalJourney::Input{});
        q.update(0.0f, push);
        for (int k = 0; k < 180; ++k)
            q.update(1.0f / 60.0f, FractalJourney::Input{});
    }
    // Reaching the passage is not enough: the answers must be open for choosing before the frame
    // is drawn.
    ASSERT_TRUE(q.choosing());
    const test::HudFrame question = draw(q, "question");
    // The two boxes span the same columns but separate rows, 370 to 469 and 480 to 579, so bright
    // question text cannot make up for missing answers.
    EXPECT_GT(brightIn(question, 280, 370, 1000, 470), 300) << "the question's lines";
    EXPECT_GT(brightIn(question, 280, 480, 1000, 580), 200) << "the three answers below it";
}
