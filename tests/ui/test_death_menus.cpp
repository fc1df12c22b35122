// The death screens, the Sol screens and the Jade notice answering keys and
// clicks under every skin, and the menu transition veil over time.

#include "support/MenuRig.h"
#include "session/state/GameState.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/SkinImport.h"
#include "ui/MenuKit.h"
#include "ui/MenuTransition.h"
#include "ui/Menus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tevak2;
using uitest::kAway;
using uitest::MenuRig;
using uitest::Shape;
using S = menukit::Skin;

namespace {

constexpr S kSkins[] = {S::Ribbonmenu, S::Tonal3, S::Corvanel, S::Whitespace, S::Orbital};

struct DeathRig : MenuRig {
    explicit DeathRig(S skin)
    {
        menukit::setSkin(skin);
        enter = 5.0f; // the entrance has played
    }
    int death(int rowStep, bool confirm, glm::vec2 mouse = kAway, bool click = false)
    {
        begin(mouse, click);
        return Menus::deathMenu(ui, cap.hud, menus.death, now, rowStep, confirm, enter);
    }
    int sol(int rowStep, bool confirm, int lives, bool gameOver, glm::vec2 mouse = kAway, bool click = false)
    {
        begin(mouse, click);
        return Menus::solDeathMenu(ui, cap.hud, menus.death, now, rowStep, confirm, enter, lives, gameOver);
    }
    int jade(int step, bool confirm, bool shard, glm::vec2 mouse = kAway, bool click = false)
    {
        begin(mouse, click);
        return Menus::jadeNotice(ui, cap.hud, menus.death, shard, step, confirm);
    }
};

int countRects(const std::vector<Shape>& shapes, float w, float h, glm::vec4 rgb)
{
    int n = 0;
    for (const Shape& s : uitest::only(shapes, "hud_solid"))
        if (std::fabs(s.w() - w) < 0.01f && std::fabs(s.h() - h) < 0.01f && std::fabs(s.colour.r - rgb.r) < 0.01f &&
            std::fabs(s.colour.g - rgb.g) < 0.01f && std::fabs(s.colour.b - rgb.b) < 0.01f)
            ++n;
    return n;
}

// The full-screen solid draws of a frame, in order.
std::vector<Shape> fullScreen(const std::vector<Shape>& shapes, float W, float H)
{
    std::vector<Shape> out;
    for (const Shape& s : uitest::only(shapes, "hud_solid"))
        if (s.x0 <= 0.01f && s.y0 <= 0.01f && s.x1 >= W - 0.01f && s.y1 >= H - 0.01f)
            out.push_back(s);
    return out;
}

} // namespace

TEST(DeathMenus, KeysFlipTheChoiceAndConfirmAnswersUnderEverySkin)
{
    for (S skin : kSkins) {
        SCOPED_TRACE(static_cast<int>(skin));
        DeathRig r(skin);
        EXPECT_EQ(r.death(0, false), MenuAction::None);
        EXPECT_EQ(r.death(1, false), MenuAction::None);
        EXPECT_EQ(r.death(0, true), MenuAction::QuitToMenu);
        // The choice survives into the next death.
        EXPECT_EQ(r.death(0, true), MenuAction::QuitToMenu);
        r.death(1, false);
        r.death(-1, false);
        EXPECT_EQ(r.death(0, true), MenuAction::QuitToMenu) << "two steps come back to the same choice";
        r.death(1, false);
        EXPECT_EQ(r.death(0, true), MenuAction::Resume);
    }
}

// The choices are kept between openings; only the game-over screen (one button)
// sends a later life-lost screen back to CONTINUE, and a confirmed notice starts
// again on its first button.
TEST(DeathMenus, OnlyGameOverAndAConfirmedNoticeStartAfresh)
{
    for (S skin : kSkins) {
        SCOPED_TRACE(static_cast<int>(skin));
        DeathRig r(skin);
        r.sol(1, false, 3, false); // left on QUIT TO MENU
        EXPECT_EQ(r.sol(0, true, 3, false), MenuAction::QuitToMenu);
        r.sol(1, false, 0, true); // steps on the game-over screen change nothing
        r.sol(1, false, 0, true);
        EXPECT_EQ(r.sol(0, true, 2, false), MenuAction::Resume);
    }
    DeathRig r(S::Ribbonmenu);
    r.jade(1, false, false);
    EXPECT_EQ(r.jade(0, true, false), MenuAction::EnterJade);
    EXPECT_EQ(r.jade(0, true, false), MenuAction::ClaimJadeShard);
}

TEST(DeathMenus, ClickingAButtonChoosesItWhereverTheSelectionIs)
{
    // Ribbonmenu: panel at y = H/2 - 171, buttons at y + 206 and y + 266, 360 x 46 centred.
    DeathRig r(S::Ribbonmenu);
    const float W = r.cap.hud.width, H = r.cap.hud.height;
    const float y = H / 2 - 171;
    const glm::vec2 respawn{W / 2, y + 206 + 23}, quit{W / 2, y + 266 + 23};
    r.death(0, false, quit);
    EXPECT_EQ(r.death(0, false, quit, true), MenuAction::QuitToMenu);
    r.death(0, false, respawn);
    EXPECT_EQ(r.death(0, false, respawn, true), MenuAction::Resume);
    // Hovering took the selection: confirm now answers the hovered choice.
    r.death(0, false, quit);
    EXPECT_EQ(r.death(0, true), MenuAction::QuitToMenu);

    // Whitespace: hover counts only while the pointer moves; boxes at H/2 and H/2 + 64.
    DeathRig w(S::Whitespace);
    const glm::vec2 no{W / 2, H / 2 + 64 + 26};
    w.death(0, false);
    w.death(0, false, no);
    w.death(0, false, no); // still: no move, the selection stays where the move put it
    EXPECT_EQ(w.death(0, true, no), MenuAction::QuitToMenu);
    EXPECT_EQ(w.death(0, false, {W / 2, H / 2 + 26}, true), MenuAction::Resume);
}

TEST(DeathMenus, SolScreenCountsLivesAndGameOverHasOneWayOut)
{
    const glm::vec4 green{0.35f, 1.0f, 0.42f, 0.0f};
    struct Case {
        int lives;
        int squares;
    } cases[] = {{12, 8}, {3, 3}, {1, 1}, {0, 0}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        DeathRig r(S::Ribbonmenu);
        r.sol(0, false, c.lives, false);
        EXPECT_EQ(countRects(r.cap.take(), 22, 22, green), c.squares);
    }

    DeathRig r(S::Ribbonmenu);
    r.sol(1, false, 2, false);
    EXPECT_EQ(r.sol(0, true, 2, false), MenuAction::QuitToMenu);
    // Game over ignores the keys, answers 8, and puts the selection back on CONTINUE.
    EXPECT_EQ(r.sol(1, false, 0, true), MenuAction::None);
    EXPECT_EQ(r.sol(1, true, 0, true), MenuAction::QuitToMenu);
    EXPECT_EQ(r.sol(0, true, 2, false), MenuAction::Resume);

    DeathRig t(S::Tonal3);
    EXPECT_EQ(t.sol(0, true, -1, true), MenuAction::QuitToMenu);
    EXPECT_EQ(t.sol(0, true, 4, false), MenuAction::Resume);
}

// Under Tonal 3 only the scrim (and the lives pill) fade in; the card slides up
// whole, its texts and pills opaque from the first frame.
TEST(DeathMenus, TonalCardSlidesInOpaqueOverAFadingScrim)
{
    struct Case {
        const char* name;
        float cardW, cardH;
        int screen; // 0 death, 1 life lost, 2 game over
    } cases[] = {{"death", 560, 356, 0}, {"life lost", 580, 382, 1}, {"game over", 580, 338, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeathRig r(S::Tonal3);
        r.enter = 0.13f; // about half of the 0.3 s entrance once the frame begins
        if (c.screen == 0)
            r.death(0, false);
        else
            r.sol(0, false, 3, c.screen == 2);
        const std::vector<Shape> shapes = r.cap.take();
        const float W = r.cap.hud.width, H = r.cap.hud.height;
        const std::vector<Shape> full = fullScreen(shapes, W, H);
        ASSERT_FALSE(full.empty());
        const float scrim = full.back().colour.a;
        EXPECT_GT(scrim, 0.1f);
        EXPECT_LT(scrim, 0.5f) << "the scrim is still fading in";
        int cards = 0;
        for (const Shape& s : uitest::only(shapes, "hud_solid")) {
            if (std::fabs(s.w() - c.cardW) > 0.5f || std::fabs(s.h() - c.cardH) > 0.5f)
                continue;
            ++cards;
            EXPECT_FLOAT_EQ(s.colour.a, 1.0f);
            EXPECT_GT(s.y0, (H - c.cardH) / 2 + 5) << "and still sliding up";
        }
        EXPECT_EQ(cards, 1);
        int texts = 0;
        for (const Shape& s : uitest::only(shapes, "hud_text")) {
            ++texts;
            EXPECT_FLOAT_EQ(s.colour.a, 1.0f);
        }
        EXPECT_GE(texts, 4);
    }
}

TEST(DeathMenus, JadeNoticeFocusWrapsAndConfirmResetsIt)
{
    DeathRig r(S::Ribbonmenu);
    EXPECT_EQ(r.jade(-1, false, false), MenuAction::None); // focus 2: CANCEL
    EXPECT_EQ(r.jade(0, true, false), MenuAction::CloseSettings);
    EXPECT_EQ(r.jade(0, true, false), MenuAction::ClaimJadeShard) << "the next opening starts on the first button";
    EXPECT_EQ(r.jade(1, true, false), MenuAction::EnterJade);
    EXPECT_EQ(r.jade(4, true, false), MenuAction::EnterJade) << "steps wrap over the three buttons";
    // With the shard already owned the first button only closes.
    EXPECT_EQ(r.jade(0, true, true), MenuAction::CloseSettings);

    // Clicks: buttons at x + 24, y + h - 180 / - 122 / - 64 of a centred 760 x 490 panel.
    const float W = r.cap.hud.width, H = r.cap.hud.height;
    const float h = std::min(H - 40, 490.0f), y = (H - h) / 2;
    r.jade(0, false, false, {W / 2, y + h - 122 + 20});
    EXPECT_EQ(r.jade(0, false, false, {W / 2, y + h - 122 + 20}, true), MenuAction::EnterJade);
    r.jade(0, false, true, {W / 2, y + h - 180 + 20});
    EXPECT_EQ(r.jade(0, false, true, {W / 2, y + h - 180 + 20}, true), MenuAction::CloseSettings);
}

TEST(MenuTransition, VeilFollowsTheSkinAndRunsOut)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    const float W = cap.hud.width, H = cap.hud.height;
    struct Case {
        S skin;
        float t;
        float panelWidth; // of the first full-height draw; 0: nothing drawn
        float alpha;
    } cases[] = {
        {S::Whitespace, 0.0f, 1.0f, 0.85f},  {S::Whitespace, 0.15f, 1.0f, 0.425f}, {S::Whitespace, 0.3f, 0.0f, 0.0f},
        {S::Whitespace, -1.0f, 1.0f, 0.85f}, {S::Ribbonmenu, 0.0f, 1.0f, 0.92f},   {S::Ribbonmenu, 0.24f, 0.125f, 0.46f},
        {S::Ribbonmenu, 0.48f, 0.0f, 0.0f},  {S::Ribbonmenu, -0.01f, 0.0f, 0.0f},  {S::Tonal3, 0.0f, 1.0f, 0.92f},
        {S::Tonal3, 0.25f, 0.125f, 0.46f},   {S::Tonal3, 0.5f, 0.0f, 0.0f},       {S::Corvanel, 0.48f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.skin) << " at " << c.t);
        menukit::setSkin(c.skin);
        menukit::configureTonal3(true, 0, false);
        cap.take();
        renderMenuTransition(cap.hud, c.t);
        const std::vector<Shape> shapes = uitest::only(cap.take(), "hud_solid");
        if (c.panelWidth == 0.0f) {
            EXPECT_TRUE(shapes.empty());
            continue;
        }
        ASSERT_FALSE(shapes.empty());
        EXPECT_NEAR(shapes[0].w(), c.panelWidth * W, 0.5f);
        EXPECT_NEAR(shapes[0].h(), H, 0.5f);
        EXPECT_NEAR(shapes[0].x1, W, 0.5f) << "the panel covers the right-hand side";
        EXPECT_NEAR(shapes[0].colour.a, c.alpha, 0.01f);
    }
    // Tonal 3 with reduced motion draws nothing at all.
    menukit::setSkin(S::Tonal3);
    menukit::configureTonal3(true, 0, true);
    renderMenuTransition(cap.hud, 0.0f);
    EXPECT_TRUE(cap.take().empty());
    // A panel of 2 units or less: only the panel and the tint.
    menukit::setSkin(S::Ribbonmenu);
    renderMenuTransition(cap.hud, 0.48f * (1.0f - std::cbrt(1.5f / W)));
    const std::vector<Shape> thin = uitest::only(cap.take(), "hud_solid");
    EXPECT_EQ(thin.size(), 2u);
    EXPECT_EQ(fullScreen(thin, W, H).size(), 1u);
}

TEST(MenuTransition, OnlyMenuStatesTakeTheVeil)
{
    struct Case {
        int32_t state;
        bool veil;
    } cases[] = {{GameState::Title, false},        {GameState::MainMenu, true},
                 {GameState::WorldList, true},     {GameState::Playing, false},
                 {GameState::Paused, true},        {GameState::Dead, true},
                 {GameState::Loading, false},      {GameState::Account, true},
                 {GameState::ErrorsJoke, false},   {GameState::PiracyJoke, false},
                 {-1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(takesMenuTransition(c.state), c.veil) << c.state;
}

TEST(MenuTransition, SkinBannerFitsTheScreenAndExpires)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    menukit::setSkin(S::Ribbonmenu);
    const float W = cap.hud.width;
    SkinBanner banner{"SKIN IMPORTED", 10.0};
    drawSkinBanner(cap.hud, banner, 10.0);
    EXPECT_TRUE(cap.take().empty()) << "expired";

    drawSkinBanner(cap.hud, banner, 9.0);
    std::vector<Shape> shapes = cap.take();
    std::vector<Shape> solid = uitest::only(shapes, "hud_solid");
    ASSERT_EQ(solid.size(), 2u);
    EXPECT_NEAR(solid[0].y0, 22, 0.01f);
    EXPECT_NEAR(solid[0].h(), 34, 0.01f);
    EXPECT_NEAR(solid[0].x0 + solid[0].w() / 2, W / 2, 0.5f) << "centred";
    EXPECT_NEAR(solid[1].h(), 2, 0.01f);

    banner.text = std::string(400, 'W');
    drawSkinBanner(cap.hud, banner, 9.0);
    shapes = cap.take();
    solid = uitest::only(shapes, "hud_solid");
    ASSERT_FALSE(solid.empty());
    EXPECT_NEAR(solid[0].w(), W - 40, 0.5f) << "a long message is cut to the screen less 40";
    const std::vector<Shape> text = uitest::only(shapes, "hud_text");
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text[0].x0, 20 + 12 - 2.0f) << "and starts 12 inside the banner";
}
