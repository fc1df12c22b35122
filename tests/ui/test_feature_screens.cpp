// The small feature screens: the skin creator's painting, layers, undo and
// cancel; the stats rows' bonuses and progress; the achievements' pages and
// count; the debug suite's F3 tap, hold and palette.

#include "entity/Player.h"
#include "game/sidemodes/DodivuvStory.h"
#include "input/Input.h"
#include "support/TempDir.h"
#include "support/UiCapture.h"
#include "ui/AchievementsScreen.h"
#include "ui/DebugSuite.h"
#include "ui/SkinCreatorScreen.h"
#include "ui/StatsScreen.h"
#include "ui/UIContext.h"
#include "util/FrameProfiler.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using uitest::CaptureHud;

// A skin pixel's top-left on the creator's canvas, nudged inside it.
glm::vec2 canvasPoint(int px, int py)
{
    // Each skin pixel is a 6 by 6 square and the canvas starts at (42, 104), so pixel (9, 9) gives
    // (97, 159). The extra 1 keeps the point off the square's edge, where rounding could pick the
    // neighbour.
    return {42.0f + 6.0f * static_cast<float>(px) + 1.0f, 104.0f + 6.0f * static_cast<float>(py) + 1.0f};
}

// Drives the real screen one frame at a time. The tests then read the screen's own fields instead
// of what was drawn.
struct SkinCreatorBench {
    CaptureHud cap;
    UIContext ui;
    SkinCreatorScreen screen;
    float now = 5.0f;

    SkinCreatorBench()
    {
        // The screen needs the capture's device before it opens. It starts on the default skin, so
        // a test that wants to compare later copies the working skin first.
        EXPECT_TRUE(screen.init(cap.dev));
        screen.open(PlayerSkin::makeDefault());
    }
    int frame(glm::vec2 mouse, bool pressed, bool down)
    {
        // Time moves on by a sixtieth of a second each frame, so no two frames share a time.
        now += 1.0f / 60.0f;
        ui.begin(&cap.hud, mouse, pressed, down, now);
        // The context and the screen must get the same pointer, buttons and time, with begin
        // called first. The returned number is the screen's answer: 1 is expected when save is
        // pressed.
        const int r = screen.draw(ui, cap.hud, mouse, pressed, down, now);
        cap.take();
        return r;
    }
    // Press, hold over each point, release.
    void stroke(const std::vector<glm::vec2>& points)
    {
        // Only the first point counts as a press; the others are the same button still held. That
        // makes a path of many points one stroke, with one undo step. The list must hold at least
        // one point, because the release below uses the last one.
        for (size_t i = 0; i < points.size(); ++i)
            frame(points[i], i == 0, true);
        frame(points.back(), false, false);
    }
    void click(glm::vec2 at)
    {
        // Press and release take a frame each, so the next click is seen as a new press.
        frame(at, true, true);
        frame(at, false, false);
    }
    // Rows are 64 pixels of 4 bytes: pixel (9, 9) starts at byte (9 * 64 + 9) * 4 = 2340. The
    // pointer looks into the working skin, so bytes to be compared after a later stroke must be
    // copied first.
    const uint8_t* pixel(int x, int y) const { return &screen.working.pixels[(static_cast<size_t>(y) * 64 + x) * 4]; }
};

const glm::vec2 kUndoButton{100, 597};
// The bottom right buttons are placed from the right edge of a screen 1280 wide: cancel is pressed
// at x 1001 and save at x 1163.
const glm::vec2 kCancelButton{1280 - 354 + 75, 597};
const glm::vec2 kSaveButton{1280 - 192 + 75, 597};
const glm::vec2 kLayerRow{700, 369};
const glm::vec2 kArmRow{700, 411};

TEST(SkinCreatorScreen, PaintsOnlyTheEditedLayerInsideTheCanvas)
{
    SkinCreatorBench b;
    // Swatches are 30 apart, so swatch 3 starts at x 132 and the click lands 12 inside it.
    b.click({42 + 30 * 3 + 12, 544}); // swatch 3
    EXPECT_EQ(b.screen.color, SkinCreatorScreen::kPalette[3]);
    b.stroke({canvasPoint(9, 9), canvasPoint(10, 9)}); // the head's front: base layer
    EXPECT_EQ(std::vector<uint8_t>(b.pixel(9, 9), b.pixel(9, 9) + 4), std::vector<uint8_t>({0x97, 0x1F, 0x37, 0xFF}));
    EXPECT_EQ(b.pixel(10, 9)[0], 0x97);
    EXPECT_EQ(b.screen.undoStack.size(), 1u) << "one stroke, one snapshot";

    // The outer layer's head (x 40..47) stays as it was while the base layer is edited.
    const std::vector<uint8_t> hat(b.pixel(41, 9), b.pixel(41, 9) + 4);
    b.stroke({canvasPoint(41, 9)});
    EXPECT_EQ(std::vector<uint8_t>(b.pixel(41, 9), b.pixel(41, 9) + 4), hat);
    // A stroke that changes no pixel must not take a snapshot, or undo would have steps that do
    // nothing.
    EXPECT_EQ(b.screen.undoStack.size(), 1u);

    // The canvas ends before x 426: 425.9 is column 63, 426 is off the canvas.
    b.click(kLayerRow);
    ASSERT_EQ(b.screen.editLayer, 2);
    const PlayerSkin before = b.screen.working;
    // Both points are just outside: (426 - 42) / 6 is column 64 and (488 - 104) / 6 is row 64,
    // while the last of each is 63.
    b.stroke({{426.0f, 104.0f + 6 * 40 + 1}, {300.0f, 488.0f}});
    EXPECT_EQ(b.screen.working.pixels, before.pixels);
    b.screen.eraser = true;
    // (425.9 - 42) / 6 is 63.98, which falls in column 63; y 159 falls in row 9.
    b.stroke({{425.9f, 104.0f + 6 * 9 + 1}}); // (63, 9): the outer head's back
    EXPECT_EQ(b.pixel(63, 9)[3], 0) << "the eraser clears outer pixels";
    b.click(kLayerRow);
    EXPECT_EQ(b.screen.editLayer, 1);
    EXPECT_FALSE(b.screen.eraser) << "the base layer has no eraser";
}

TEST(SkinCreatorScreen, UndoKeepsTwentyStepsAndCancelRestoresTheOpenedSkin)
{
    SkinCreatorBench b;
    const PlayerSkin opened = b.screen.working;
    b.click({42 + 12, 544}); // swatch 0
    // One stroke more than the stack holds, so the snapshot from before the first stroke drops
    // out. Each stroke has its own red value, 1 to 21, which tells afterwards which state came
    // back.
    for (int i = 0; i < 21; ++i) {
        b.screen.color = {static_cast<uint8_t>(i + 1), 2, 3, 255};
        b.stroke({canvasPoint(9 + (i % 6), 10)});
    }
    EXPECT_EQ(b.screen.undoStack.size(), SkinCreatorScreen::kUndoDepth);
    // Twenty clicks empty the stack and the last one finds nothing to undo. Pixel (9, 10) was
    // painted with red 1, 7, 13 and 19, so a 1 proves that the later three are gone.
    for (int i = 0; i < 21; ++i)
        b.click(kUndoButton);
    EXPECT_EQ(b.pixel(9, 10)[0], 1) << "back to just after the first stroke, not before it";

    // The arm model is part of the skin, so changing it takes an undo step just as painting does.
    b.click(kArmRow);
    EXPECT_EQ(b.screen.working.model, PlayerSkin::Model::Slim);
    b.click(kUndoButton);
    EXPECT_EQ(b.screen.working.model, PlayerSkin::Model::Classic);

    b.stroke({canvasPoint(12, 12)});
    // Cancel acts on the press itself, so the pixels are compared before the button is released.
    b.frame(kCancelButton, true, true);
    EXPECT_EQ(b.screen.working.pixels, opened.pixels);
    b.frame(kCancelButton, false, false);
    // Opening the skin again starts a new session, in which save answers on the press.
    b.screen.open(opened);
    EXPECT_EQ(b.frame(kSaveButton, true, true), 1);
}

TEST(SkinCreatorScreen, ImportReplacesTheWorkingSkinAndCanBeUndone)
{
    SkinCreatorBench b;
    const auto dir = testsupport::freshTempDir("skin-creator-import");
    // Every byte is 200, alpha included, so one byte of pixel (0, 0) is enough to recognise the
    // imported picture.
    std::vector<uint8_t> px(64 * 64 * 4, 200);
    const std::string good = (dir / "good.png").string();
    // The last argument is the row length in bytes, 64 * 4 = 256. The writer returns 0 when it
    // fails.
    ASSERT_NE(stbi_write_png(good.c_str(), 64, 64, 4, px.data(), 256), 0);
    const PlayerSkin before = b.screen.working;

    std::string error;
    EXPECT_FALSE(b.screen.importPng((dir / "missing.png").string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(b.screen.undoStack.empty()) << "a failed import changes nothing";
    ASSERT_TRUE(b.screen.importPng(good, error)) << error;
    EXPECT_EQ(b.pixel(0, 0)[0], 200);
    b.click(kUndoButton);
    EXPECT_EQ(b.screen.working.pixels, before.pixels);
    std::filesystem::remove_all(dir);
}

TEST(StatsScreen, BonusesAndProgressOfARow)
{
    // The top level shows the rate: 450 / 180 is 2.5 damage a level and 90 / 180 is half an armour
    // point. The low levels pin the rounding: 2.5 is shown as 3, but 3.5 armour as 3.
    struct Case {
        int kind, level;
        const char* bonus;
    } const cases[] = {
        {0, 1, "+3% DAMAGE"},   {0, 180, "+450% DAMAGE"}, {1, 7, "+3 ARMOR"},     {1, 180, "+90 ARMOR"},
        {2, 180, "+630% SPEED"}, {3, 180, "+180 MAX HP"},  {4, 180, "+720% MINING"}, {4, 0, "+0% MINING"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatsScreen::bonusText(c.kind, c.level), c.bonus) << c.kind << " " << c.level;
    // Level 0 needs 26 points, so 13 fill half the bar. The bar never goes beyond full, and at
    // level 180 it is full even with no points.
    EXPECT_FLOAT_EQ(StatsScreen::progress(0, 13.0f), 0.5f);
    EXPECT_FLOAT_EQ(StatsScreen::progress(2, 200.0f), 1.0f);
    EXPECT_FLOAT_EQ(StatsScreen::progress(180, 0.0f), 1.0f);
}

TEST(StatsScreen, DrawsOnlyWhileOpenWithTheMaxLevelLine)
{
    CaptureHud cap;
    Player player;
    StatsScreen screen;
    screen.render(cap.hud, player, "K OR ESC CLOSES");
    EXPECT_TRUE(cap.take().empty());
    // Level 180 is the top, where progress has no next level to run to. The test asks only that
    // something is drawn.
    player.stat(StatKind::Attack).level = 180;
    screen.open = true;
    screen.render(cap.hud, player, "K OR ESC CLOSES");
    EXPECT_FALSE(cap.take().empty());
}

TEST(AchievementsScreen, PagesSkipTheSolRunAndClamp)
{
    // Slots follow the achievement numbers up to 48, then run one ahead, since number 49 has no
    // slot.
    EXPECT_EQ(AchievementsScreen::slotAchievement(48), 48);
    EXPECT_EQ(AchievementsScreen::slotAchievement(49), 50);
    EXPECT_EQ(AchievementsScreen::slotAchievement(63), 64);
    AchievementsScreen screen;
    EXPECT_FALSE(screen.isOpen());
    screen.openAt(0);
    // Turning stops at both ends instead of wrapping: 0 - 5 stays at 0, and 1 + 7 stops at 3.
    screen.turnPage(-5);
    EXPECT_EQ(screen.page, 0);
    screen.turnPage(1);
    screen.turnPage(7);
    EXPECT_EQ(screen.page, 3);
    screen.close();
    EXPECT_EQ(screen.page, 3) << "closing keeps the page";
    // Setting the field directly goes around the limit in turnPage, so the draw has to apply its
    // own.
    screen.page = 9;
    CaptureHud cap;
    Texture atlas;
    screen.open = true;
    screen.render(cap.hud, atlas, 1ull << 49, 0, "J OR ESC CLOSES");
    EXPECT_EQ(screen.page, 3) << "an out-of-range page is clamped at the draw";
}

// One update of the suite with F3 held or not, typed text and key presses.
void debugFrame(DebugSuite& suite, Input& in, double now, bool f3, const std::string& typed = "",
                std::vector<int> keys = {}, bool allowed = true)
{
    // F3 is set as a held state on each frame, while text and other keys arrive as events. All of
    // it must be in place before update reads it.
    in.keyNow[292] = f3 ? 1 : 0;
    for (char c : typed)
        in.onChar(static_cast<unsigned>(c));
    for (int k : keys)
        in.onKey(k, 1, 0);
    suite.update(in, now, allowed);
}

TEST(DebugSuite, TapShowsTheOverlayAndAHoldOpensThePalette)
{
    Input in;
    DebugSuite suite;
    debugFrame(suite, in, 1.0, true);
    debugFrame(suite, in, 1.2, false);
    EXPECT_TRUE(suite.overlayVisible) << "a short tap toggles the overlay";
    EXPECT_FALSE(suite.paletteOpen);

    // The palette opens somewhere after 0.3 s and by 0.35 s of holding, and letting go closes it.
    debugFrame(suite, in, 2.0, true);
    debugFrame(suite, in, 2.3, true);
    EXPECT_FALSE(suite.paletteOpen);
    debugFrame(suite, in, 2.35, true);
    EXPECT_TRUE(suite.paletteOpen);
    debugFrame(suite, in, 2.4, false);
    EXPECT_FALSE(suite.paletteOpen);
    EXPECT_TRUE(suite.overlayVisible) << "a hold leaves the overlay as it was";

    // Not allowed: the palette closes and the next frame with F3 starts a new hold.
    debugFrame(suite, in, 3.0, true);
    debugFrame(suite, in, 3.5, true);
    ASSERT_TRUE(suite.paletteOpen);
    debugFrame(suite, in, 3.6, true, "", {}, false);
    EXPECT_FALSE(suite.paletteOpen);
    debugFrame(suite, in, 3.7, true);
    EXPECT_FALSE(suite.paletteOpen);
    // Had the press kept its start at 3.0, it would be 0.7 s old here and the palette would be
    // open again.
    EXPECT_DOUBLE_EQ(suite.pressTime, 3.7);
}

TEST(DebugSuite, ThePaletteFiltersSelectsAndSwitchesViews)
{
    struct Case {
        const char* typed;
        std::vector<DebugView> views;
    } const cases[] = {
        {"pie", {DebugView::ProfilerPie}},
        {"GPU", {DebugView::GpuTiming}},
        {"gpu", {DebugView::GpuTiming}},
        {"xyz", {}},
    };
    // Letter case does not matter to the filter, and text that matches nothing gives an empty
    // list.
    for (const Case& c : cases) {
        DebugSuite suite;
        suite.filter = c.typed;
        EXPECT_EQ(suite.filteredViews(), c.views) << c.typed;
    }

    Input in;
    DebugSuite suite;
    debugFrame(suite, in, 1.0, true);
    // The hold is 0.4 s old, so the palette opens and takes the typed text and Enter within the
    // same frame.
    debugFrame(suite, in, 1.4, true, "xyz", {257});
    EXPECT_EQ(suite.enabled, (DebugSuite{}.enabled)) << "Enter on an empty list does nothing";
    debugFrame(suite, in, 1.5, true, "", {259, 259, 259});
    EXPECT_TRUE(suite.filter.empty());
    debugFrame(suite, in, 1.6, true, "", {265, 264, 264, 264, 264, 264, 264, 264, 264});
    EXPECT_EQ(suite.selected, 6) << "Down stops at the last row";
    debugFrame(suite, in, 1.7, true, "", {257});
    EXPECT_TRUE(suite.enabled[6]);
    // F3 has been down since 1.0, so no tap can have shown the overlay.
    EXPECT_TRUE(suite.overlayVisible) << "switching a view shows the overlay";
    // Text beyond the limit is dropped, and the selection leaves row 6 for the first row.
    debugFrame(suite, in, 1.8, true, std::string(45, 'a'));
    EXPECT_EQ(suite.filter.size(), DebugSuite::kFilterBytes);
    EXPECT_EQ(suite.selected, 0);
}

TEST(DebugSuite, APieOfNothingDrawsSevenSliversAndNames)
{
    CaptureHud cap;
    FrameProfiler idle;
    DebugSuite::renderProfilerPie(cap.hud, 900, 118, 88, idle);
    int texts = 0;
    for (const auto& s : cap.take())
        texts += s.is("hud_text") ? 1 : 0;
    EXPECT_GE(texts, 8) << "a caption and seven legend lines";
    EXPECT_EQ(entityDebugName(EntityType::Zombie), "ZOMBIE");
    // The story town's characters go by their own names, unchanged.
    EXPECT_EQ(entityDebugName(static_cast<EntityType>(136)), Dodivuv::names()[0]);
    // Story characters are indexed from 136, so 141 is name 5.
    EXPECT_EQ(entityDebugName(static_cast<EntityType>(141)), Dodivuv::names()[5]);
    EXPECT_EQ(entityDebugName(EntityType::TumbleBean), "TUMBLE BEAN");
}

} // namespace
} // namespace tevak2
