// The aveldra layer: the reply bands under the drop, and the layout at text
// scale 1 with the user's scale put back.

#include "ui/AveldraScreen.h"

#include "game/sidemodes/FractalJourney.h"
#include "inventory/Inventory.h"
#include "render/Texture.h"
#include "support/UiCapture.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(AveldraScreen, RepliesLieInTheirBands)
{
    struct Case {
        float x, y;
        int reply;
    } const cases[] = {
        {0.19f, 0.74f, -1}, {0.81f, 0.74f, -1}, {0.5f, 0.74f, 0}, {0.5f, 0.77f, -1},
        {0.5f, 0.80f, 1},   {0.5f, 0.85f, 2},   {0.5f, 0.88f, -1}, {0.2f, 0.72f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aveldraAnswerAt(c.x, c.y), c.reply) << c.x << ", " << c.y;
}

TEST(AveldraScreen, DrawsAtScaleOneAndRestoresTheUsersScale)
{
    uitest::CaptureHud cap;
    cap.hud.textScale = 1.5f;
    FractalJourney journey;
    Inventory inv;
    Texture items;
    renderAveldra(cap.hud, journey, inv, items, false);
    EXPECT_FLOAT_EQ(cap.hud.textScale, 1.5f);
    EXPECT_FLOAT_EQ(cap.hud.alpha, 1.0f) << "the dissolving fade is put back";
    int icons = 0;
    for (const uitest::Shape& s : cap.take())
        icons += s.is("hud_icon") ? 1 : 0;
    EXPECT_GE(icons, 9) << "an empty inventory still shows the nine fallback items";
}

} // namespace
} // namespace tevak2
