#include "support/MenuRig.h"
#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"
#include "world/GameRules.h"

#include <gtest/gtest.h>

using namespace tevak2;
using uitest::CaptureHud;
using uitest::KitGuard;
using uitest::MenuRig;
using uitest::Shape;
using uitest::only;

// The compact skin writes "LABEL: value" inside the track, centred both ways
// in the bar drawn two pixels in from the row's top and bottom.
TEST(UISliders, TheCompactSkinCentresItsTextInTheBar)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Corvanel);
    struct Row {
        float x, y, w, h;
        float value;
    };
    const Row rows[] = {
        {100, 100, 400, 40, 0.0f},
        {100, 100, 400, 40, 1.0f},
        {640, 300, 240, 32, 0.5f},
        {20, 600, 600, 48, 0.25f},
    };
    for (const Row& r : rows) {
        CaptureHud cap;
        UIContext ui;
        ui.begin(&cap.hud, {0, 0}, false, false, 10.0f);
        float v = r.value;
        ui.sliderF(r.x, r.y, r.w, r.h, "VOL", v, 0.0f, 1.0f);
        const std::vector<Shape> texts = only(cap.take(), "hud_text");
        ASSERT_EQ(texts.size(), 1u);
        const Shape& t = texts[0];
        EXPECT_NEAR(0.5f * (t.x0 + t.x1), r.x + 0.5f * r.w, 3.0f) << r.x << "," << r.w;
        EXPECT_NEAR(0.5f * (t.y0 + t.y1), r.y + 0.5f * r.h, 3.0f) << r.y << "," << r.h;
        EXPECT_GT(t.x0, r.x);
        EXPECT_LT(t.x1, r.x + r.w);
    }
}

// Stepping onto the tick-count row from either side scrolls it into view,
// whatever the list showed before.
TEST(GameRulesMenu, SteppingOntoTheTickRowBringsItIntoView)
{
    struct Move {
        int from, scroll, rowStep, selected, scrolled;
    };
    const Move moves[] = {
        {1, 0, 1, 2, 1}, {3, 0, -1, 2, 1}, {0, 0, 1, 1, 0}, {2, 1, -1, 1, 1}, {1, 1, -1, 0, 0}, {2, 0, 1, 3, 0},
    };
    for (const Move& m : moves) {
        MenuRig rig;
        GameRules rules;
        Menus::GameRulesMenuState st;
        st.list.selected = m.from;
        st.scroll = m.scroll;
        rig.begin();
        EXPECT_EQ(Menus::gameRulesMenu(rig.ui, rig.cap.hud, rules, st, m.rowStep, 0, false, false, 0), 0);
        EXPECT_EQ(st.list.selected, m.selected) << m.from << " " << m.scroll << " " << m.rowStep;
        EXPECT_EQ(st.scroll, m.scrolled) << m.from << " " << m.scroll << " " << m.rowStep;
    }
}

// On a 1280x720 screen the tick row sits second in view with the list scrolled
// once: its "-" button covers x 938..974 and "+" 982..1018, both y 442..478.
// A click just inside each edge steps the count; just outside, nothing.
TEST(GameRulesMenu, TheTickButtonsAnswerToTheirOwnSquares)
{
    struct Click {
        glm::vec2 at;
        int delta;
    };
    const Click clicks[] = {
        {{938.5f, 460}, -1}, {{973.5f, 460}, -1}, {{956, 442.5f}, -1}, {{956, 477.5f}, -1},
        {{937.5f, 460}, 0},  {{974.5f, 460}, 0},  {{956, 441.5f}, 0},  {{956, 478.5f}, 0},
        {{982.5f, 460}, 1},  {{1017.5f, 460}, 1}, {{1000, 442.5f}, 1}, {{1000, 477.5f}, 1},
        {{981.5f, 460}, 0},  {{1018.5f, 460}, 0}, {{1000, 441.5f}, 0}, {{1000, 478.5f}, 0},
    };
    KitGuard guard;
    for (const Click& c : clicks) {
        MenuRig rig;
        GameRules rules;
        Menus::GameRulesMenuState st;
        st.text = "4";
        st.scroll = 1;
        st.list.selected = 0;
        rig.begin(c.at, true);
        Menus::gameRulesMenu(rig.ui, rig.cap.hud, rules, st, 0, 0, false, false, 0);
        EXPECT_EQ(rules.creativeBlockBreakingSpeed, 4 + c.delta) << c.at.x << "," << c.at.y;
    }
}
