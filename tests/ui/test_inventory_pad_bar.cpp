#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "render/Texture.h"
#include "settings/Settings.h"
#include "ui/InventoryScreen.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;

// With a pad in use the open inventory shows its button hints on a dark bar at the top:
// centred on a wide window, held clear of the left column (212) on a narrow one.
TEST(InventoryPadBar, CentredWhenWideHeldRightWhenNarrow)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    struct Case {
        int W;
        bool centred;
    };
    for (const Case& c : {Case{1280, true}, Case{1920, true}, Case{640, false}, Case{560, false}}) {
        SCOPED_TRACE(c.W);
        uitest::CaptureHud cap;
        Texture items;
        std::vector<uint8_t> px(16 * 16 * 4 * 2, 255);
        items.create2DArray(cap.dev, 16, 16, 2, px.data(), false, true);
        Inventory inventory;
        Settings settings;
        InventoryScreen screen{inventory, settings};
        screen.open(false);
        screen.padActive_ = true;
        screen.pointer_ = {-50.0f, -50.0f};
        cap.hud.begin(c.W, 720, c.W, 720);
        cap.take();
        screen.render(cap.hud, items, 2.0f);
        std::vector<uitest::Shape> bars;
        for (const uitest::Shape& s : cap.take())
            if (s.is("hud_solid") && s.colour == glm::vec4(0, 0, 0, 0.72f) && s.y0 == 4.0f && s.h() == 34.0f)
                bars.push_back(s);
        ASSERT_EQ(bars.size(), 1u);
        const float W = static_cast<float>(c.W);
        if (c.centred) {
            EXPECT_NEAR(bars[0].x0 + bars[0].x1, W, 0.01f);
            EXPECT_GT(bars[0].x0, 200.0f);
        } else {
            EXPECT_FLOAT_EQ(bars[0].x0, 200.0f); // 12 of padding left of the hints at 212
            EXPECT_GT(bars[0].x0 + bars[0].x1, W);
        }
    }
}
