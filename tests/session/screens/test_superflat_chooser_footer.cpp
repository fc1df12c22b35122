// The superflat block chooser's footer, "first-last / count" of the entries on
// the page, at the first, a middle and the last page.

#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "session/Session.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/ScreenRefs.h"
#include "session/screens/SuperflatEditor.h"
#include "ui/MenuKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;
using uitest::CaptureDevice;
using uitest::Shape;

namespace {

// Every text of the chooser drawn at that offset, on a capture HUD.
std::vector<Shape> chooserTexts(CaptureDevice& dev, Session& s, int scroll)
{
    s.worldPages.form.editors = SuperflatEditorState{};
    s.worldPages.form.editors.layersOpen = true;
    s.worldPages.form.editors.blockOpen = true;
    s.worldPages.form.editors.blockScroll = scroll;
    dev.shapes.clear();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(s.hud.init(dev));
    testing::internal::GetCapturedStderr();
    s.hud.begin(1280, 720, 1280, 720);
    s.ui.begin(&s.hud, {-500, -500}, false, false, 10.0f);
    dev.shapes.clear();
    ScreenRefs refs = screenRefs(s);
    superflatEditorPage(refs);
    return uitest::only(dev.shapes, "hud_text");
}

} // namespace

TEST(SuperflatChooser, TheFooterCountsTheEntriesOnThePage)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const int count = static_cast<int>(chooserBlocks().size());
    const int last = scrollBlocks(0, 1000);
    struct Case {
        int scroll;
        std::string footer;
    };
    const Case cases[] = {
        {0, "1-30 / " + std::to_string(count)},
        {3, "4-33 / " + std::to_string(count)},
        {27, "28-57 / " + std::to_string(count)},
        {last, std::to_string(last + 1) + "-" + std::to_string(count) + " / " + std::to_string(count)},
    };
    CaptureDevice dev; // outlives the session's HUD
    Session s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.footer);
        const std::vector<Shape> texts = chooserTexts(dev, s, c.scroll);
        // The footer is the text left of BACK in the panel's bottom band.
        const Shape* footer = nullptr;
        for (const Shape& t : texts)
            if (t.y0 > 615 && t.x0 < 640)
                footer = &t;
        ASSERT_NE(footer, nullptr);
        // The text it should read, drawn alone: as many glyphs over the same width.
        uitest::CaptureHud ref;
        ref.hud.text(0, 0, 0.86f, {1, 1, 1, 1}, c.footer);
        const std::vector<Shape> drawn = ref.take();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(footer->glyphs(), drawn[0].glyphs());
        EXPECT_NEAR(footer->w(), drawn[0].w(), 0.01f);
    }
}
