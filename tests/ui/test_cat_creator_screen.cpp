// The cat creator panel: colour parsing, the '#' the field adds to typing,
// loading and ejecting yarn, focus and the caret a click leaves, style buttons
// and submitting.

#include "block/BlockId.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "render/rhi/Rhi.h"
#include "support/GlTestSupport.h"
#include "support/HudFrame.h"
#include "support/Items.h"
#include "ui/CatCreatorScreen.h"
#include "util/Paths.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Taken from the block id, so the yarn put in the inventory and the stack expected in the slot are
// the same item.
constexpr ItemId kCatYarn = itemOfBlock(BlockId::YarnBlock);
const glm::vec2 kCatHud{1280, 720};
// The 620 by 410 panel is centred, which puts its top left corner at (330, 155) on a 1280 by 720
// HUD. The click offsets below are added to this point.
const glm::vec2 kCatOrigin{(1280.0f - 620.0f) / 2, (720.0f - 410.0f) / 2};

TEST(CatCreatorScreen, ParseHexColor)
{
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"#12aBcF", true}, {"12aBcF", true},  {"#12345", false},   {"##12aBcF", false},
                          {"#12aBcG", false}, {"#12aBcF0", false}, {"", false},      {"#", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 7 is a marker no good parse here can yield: a parsed colour carries its six digits in
        // the upper bytes and FF in the lowest, so 12aBcF becomes 0x12ABCFFF.
        uint32_t out = 7;
        EXPECT_EQ(CatCreatorScreen::parseHexColor(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? 0x12ABCFFFu : 7u) << "a failed parse leaves the value alone";
    }
}

// One frame: typed text, then an optional left click at a panel offset.
struct CatFrame {
    std::string typed;
    bool click = false;
    glm::vec2 at{0, 0};
};

// Feeds one frame to the screen and hands back what update returns. The tests look at bit 0, which
// is set both when yarn is loaded and when typing is taken.
int catFrame(CatCreatorScreen& screen, Input& in, const CatFrame& f)
{
    // A released frame first, so each click is a fresh press.
    in.mouseNow[0] = 0;
    in.beginFrame();
    in.beginFrame();
    for (char ch : f.typed)
        in.onChar(static_cast<unsigned>(ch));
    // Offsets become HUD positions here: kAtYarn lands on (330 + 78, 155 + 130) = (408, 285). A
    // frame without a click still reports the panel's corner as the pointer.
    const glm::vec2 p = kCatOrigin + f.at;
    in.mouseNow[0] = f.click ? 1 : 0;
    return screen.update(in, nullptr, p, kCatHud);
}

// Each point must stay inside its control's box, measured from the panel's corner. When the
// panel's layout moves, these have to move with it, or the clicks miss without any error.
const glm::vec2 kAtYarn{78, 130}, kAtField{260, 136}, kAtPreview{440, 136}, kAtRanged{400, 220},
    kAtMelee{200, 220}, kAtSubmit{300, 300};

// An open screen wired to real storage. The screen works on slot through a pointer and the
// callback captures this, so a bench must stay where it was built and not be copied or moved.
struct CatBench {
    CatBench()
    {
        test::item("stick");
        inv.add(kCatYarn, 3);
        // Each call is recorded before the answer is given, so a refused creation shows up in
        // calls as well.
        screen.open(&slot, &inv, [this](uint32_t colour, bool ranged) {
            calls.push_back({colour, ranged});
            return accept;
        });
    }
    Inventory inv;
    ItemStack slot;
    Input in;
    CatCreatorScreen screen;
    std::vector<std::pair<uint32_t, bool>> calls;
    bool accept = true;
};

TEST(CatCreatorScreen, YarnLoadsEjectsWholeStackAndUnlocksControls)
{
    CatBench b;
    // Unloaded: the hidden control boxes do nothing.
    EXPECT_EQ(catFrame(b.screen, b.in, {"", true, kAtRanged}), 0);
    // Style 0 is the starting value and a click on kAtRanged would make it 1, so 0 proves the
    // click was ignored.
    EXPECT_EQ(b.screen.combatStyle, 0);
    catFrame(b.screen, b.in, {"", true, kAtField});
    EXPECT_FALSE(b.screen.colorFocused);

    EXPECT_EQ(catFrame(b.screen, b.in, {"", true, kAtYarn}) & 1, 1);
    EXPECT_EQ(b.slot, ItemStack(kCatYarn, 1));
    EXPECT_EQ(b.inv.count(kCatYarn), 2);
    EXPECT_EQ(b.screen.message, "Yarn loaded. Configure your cat.");

    // Loading puts in one yarn only. A count of 5 tells a full return (2 + 5 = 7) from the return
    // of a single one (2 + 1 = 3).
    b.slot.count = 5;
    catFrame(b.screen, b.in, {"", true, kAtYarn});
    EXPECT_TRUE(b.slot.empty());
    EXPECT_EQ(b.inv.count(kCatYarn), 7) << "ejecting gives back the whole stack";
    EXPECT_EQ(b.screen.message, "Yarn Block returned.");

    // With slot and inventory both empty, the same click can neither load nor eject, and only the
    // message changes.
    b.inv.remove(kCatYarn, 7);
    catFrame(b.screen, b.in, {"", true, kAtYarn});
    EXPECT_TRUE(b.slot.empty());
    EXPECT_EQ(b.screen.message, "You need a Yarn Block.");
}

TEST(CatCreatorScreen, TypingFocusStyleAndSubmit)
{
    CatBench b;
    catFrame(b.screen, b.in, {"", true, kAtYarn});
    b.screen.colorText.clear();
    // The caret is reset together with the text. Opening had left it behind the old colour, which
    // would be past the end of an empty string.
    b.screen.colorEdit = {};
    catFrame(b.screen, b.in, {"", true, kAtField});
    ASSERT_TRUE(b.screen.colorFocused);
    EXPECT_EQ(catFrame(b.screen, b.in, {"12abcf"}) & 1, 1);
    EXPECT_EQ(b.screen.colorText, "#12abcf");
    // Six digits were typed and the field put '#' in front, so the caret stands at 1 + 6 = 7.
    EXPECT_EQ(b.screen.colorEdit.caret, 7);

    // Any click outside the field takes the focus, even on the preview.
    catFrame(b.screen, b.in, {"", true, kAtPreview});
    EXPECT_FALSE(b.screen.colorFocused);
    // Clicked back into, the field has the caret after the colour, wherever the arrows had left it.
    b.screen.colorEdit.moveTo(b.screen.colorText, 1, false);
    catFrame(b.screen, b.in, {"", true, kAtField});
    EXPECT_EQ(b.screen.colorEdit.caret, 7);
    catFrame(b.screen, b.in, {"", true, kAtPreview});
    catFrame(b.screen, b.in, {"", true, kAtRanged});
    EXPECT_EQ(b.screen.combatStyle, 1);

    b.accept = false;
    catFrame(b.screen, b.in, {"", true, kAtSubmit});
    EXPECT_EQ(b.screen.message, "The cat could not be created yet.");
    EXPECT_EQ(b.slot.count, 1) << "a refused creation keeps the yarn";

    b.accept = true;
    catFrame(b.screen, b.in, {"", true, kAtSubmit});
    // Two calls: the refused one, then the accepted one.
    ASSERT_EQ(b.calls.size(), 2u);
    EXPECT_EQ(b.calls.back(), std::make_pair(0x12ABCFFFu, true));
    EXPECT_TRUE(b.slot.empty());
    EXPECT_EQ(b.screen.message, "Hologram Cat created.");
    // Once the yarn is used the controls are gone again.
    catFrame(b.screen, b.in, {"", true, kAtMelee});
    // A working melee button would have set the style back to 0.
    EXPECT_EQ(b.screen.combatStyle, 1);
}

// The field itself lets a seventh digit in. The length is judged on submit, where the failed parse
// stops before the callback and leaves the yarn in its slot.
TEST(CatCreatorScreen, SevenPastedDigitsOverflowAndDoNotSubmit)
{
    CatBench b;
    catFrame(b.screen, b.in, {"", true, kAtYarn});
    b.screen.colorText.clear();
    b.screen.colorEdit = {};
    catFrame(b.screen, b.in, {"", true, kAtField});
    catFrame(b.screen, b.in, {"1234567"});
    EXPECT_EQ(b.screen.colorText, "#1234567");
    catFrame(b.screen, b.in, {"", true, kAtSubmit});
    EXPECT_EQ(b.screen.message, "Use a six-digit color such as #66F7FF.");
    EXPECT_TRUE(b.calls.empty());
    EXPECT_EQ(b.slot.count, 1);
}

TEST(CatCreatorScreen, OpenNeedsBothPointersAndCloseKeepsTheColour)
{
    CatCreatorScreen screen;
    Inventory inv;
    screen.open(nullptr, &inv, nullptr);
    EXPECT_FALSE(screen.active);
    ItemStack slot(kCatYarn, 1);
    screen.colorText = "#ABCDEF";
    screen.combatStyle = 1;
    screen.open(&slot, &inv, nullptr);
    EXPECT_TRUE(screen.active);
    EXPECT_EQ(screen.colorEdit.caret, 7);
    screen.close();
    EXPECT_FALSE(screen.active);
    // Closing lets go of the caller's slot and callback, while the colour and style stay for the
    // next opening.
    EXPECT_EQ(screen.slot, nullptr);
    EXPECT_FALSE(screen.onCreate);
    EXPECT_EQ(screen.colorText, "#ABCDEF");
    EXPECT_EQ(screen.combatStyle, 1);
    Input in;
    EXPECT_EQ(screen.update(in, nullptr, {0, 0}, kCatHud), 0);
}

// kCatOrigin is worked out for 1280 by 720, so the suite's frame size has to agree with it for the
// sampled pixel to fall in the preview box.
class CatCreatorFrame : public test::GlSuite<test::kHudW, test::kHudH> {};

// The loaded panel drawn for real and saved: the preview box shows the typed colour.
TEST_F(CatCreatorFrame, LoadedPanelPreviewsTheTypedColour)
{
    ItemRegistry::init();
    HudRenderer hud;
    ASSERT_TRUE(hud.init(*device));
    Texture atlas;
    Inventory inv;
    ItemStack slot(kCatYarn, 1);
    CatCreatorScreen screen;
    screen.colorText = "#FF40A0";
    screen.combatStyle = 1;
    screen.open(&slot, &inv, nullptr);
    screen.message = "Yarn loaded. Configure your cat.";
    // Three bytes per pixel with no padding between rows; the PNG stride and the index below both
    // rely on that.
    std::vector<uint8_t> px(static_cast<size_t>(test::kHudW) * test::kHudH * 3);
    device->beginFrame(test::kHudW, test::kHudH);
    rhi::CommandEncoder& enc = device->beginPass({}, true, true, glm::vec4(0.2f, 0.3f, 0.25f, 1.0f));
    hud.begin(test::kHudW, test::kHudH, test::kHudW, test::kHudH);
    screen.render(hud, atlas);
    // Read before the swap, since a back buffer's contents are not defined after it.
    device->readbackBackbuffer(test::kHudW, test::kHudH, px.data());
    device->endPass(enc);
    device->endFrame();
    window->swapBuffers();
    const std::string png = paths::exeDir() + "/cat_creator.png";
    EXPECT_NE(stbi_write_png(png.c_str(), test::kHudW, test::kHudH, 3, px.data(), test::kHudW * 3), 0) << png;
    const int x = static_cast<int>(kCatOrigin.x + kAtPreview.x);
    const int y = static_cast<int>(kCatOrigin.y + kAtPreview.y);
    // The sample is at x = 330 + 440 = 770 and y = 155 + 136 = 291, counting rows from the top.
    const size_t i = (static_cast<size_t>(y) * test::kHudW + static_cast<size_t>(x)) * 3;
    EXPECT_NEAR(px[i], 0xFF, 3);
    EXPECT_NEAR(px[i + 1], 0x40, 3);
    EXPECT_NEAR(px[i + 2], 0xA0, 3);
}

} // namespace
} // namespace tevak2
