/*
 * Draws the bookcase credits page through a session's own HUD onto a capture device at three
 * window widths, then picks the shelf out of the recorded shapes by its colour and checks its
 * edges against the expected frame.
 */
#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "session/Session.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/WorldScreens.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tevak2;

// The bookcase credits picture: the glowing shelf under the spines sits 10 units inside
// the frame on both sides, whatever the window width.
TEST(CreditsPage, ShelfSitsInsideThePictureFrame)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        float W;
        float frameLeft, frameWidth;
    };
    // The frame is centred in each row: (1280 - 520) / 2 = 380. At 500 it narrows to 380, which
    // keeps the margin of 60 on both sides.
    for (const Case& c : {Case{1280, 380, 520}, Case{640, 60, 520}, Case{500, 60, 380}}) {
        SCOPED_TRACE(c.W);
        uitest::CaptureDevice dev; // outlives the session's HUD
        Session s;
        s.frame.gameState = GameState::Playing;
        s.world.now = 100.0;
        s.play.screens.bookcasePage = true;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(s.hud.init(dev));
        testing::internal::GetCapturedStderr();
        s.hud.begin(static_cast<int>(c.W), 720, static_cast<int>(c.W), 720);
        dev.shapes.clear();
        ScreenRefs refs = screenRefs(s);
        drawScreensOverWorld(refs);
        int shelves = 0;
        for (const uitest::Shape& sh : dev.shapes) {
            // The match is exact in every channel, so a recoloured shelf is not found and fails
            // the count below.
            if (!sh.is("hud_solid") || sh.colour != glm::vec4(0.6f, 0.85f, 1, 0.9f))
                continue;
            ++shelves;
            EXPECT_FLOAT_EQ(sh.x0, c.frameLeft + 10);
            EXPECT_FLOAT_EQ(sh.x1, c.frameLeft + c.frameWidth - 10);
            EXPECT_FLOAT_EQ(sh.y0, 330);
            EXPECT_FLOAT_EQ(sh.y1, 336);
        }
        // Without this count a page that draws no shelf would pass, since the loop would check
        // nothing.
        EXPECT_EQ(shelves, 1);
    }
}
