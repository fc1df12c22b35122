// The title and pause menus: their rows per session and unlock, and scripted
// keys and pointer moving through them in both layouts, answering with the
// action codes the main loop carries out.

#include "support/MenuRig.h"
#include "render/Texture.h"
#include "ui/FirstRunSplash.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using namespace tevak2;
using uitest::kAway;
using uitest::MenuRig;

namespace {

struct Layout {
    menukit::Skin skin;
    const char* rowPrefix;  // hover id of a title-menu row, before "CATEGORY:TITLE"
    const char* keyPrefix;  // hover id of a keyboard move in the title menu
    const char* pausePrefix; // hover id of a pause row, before its title
};

constexpr Layout kLayouts[] = {
    {menukit::Skin::Ribbonmenu, "ribbonmenu:", "ribbonmenu:item:", "pause:"},
    {menukit::Skin::Tonal3, "material:", "material:item:", "material:pause:"},
};

struct MainRig : MenuRig {
    bool canContinue = false;
    const Texture* picture = nullptr;

    int frame(int categoryStep, int rowStep, bool confirm)
    {
        return Menus::mainMenu(ui, cap.hud, menus.main, canContinue, nullptr, picture, now, categoryStep, rowStep,
                               confirm, enter);
    }
    int step(int categoryStep, int rowStep, bool confirm, glm::vec2 mouse = kAway, bool click = false)
    {
        begin(mouse, click);
        return frame(categoryStep, rowStep, confirm);
    }
    // Lets the entrance finish so that every row can be activated.
    void settle()
    {
        for (int i = 0; i < 90; ++i)
            step(0, 0, false);
    }
    std::optional<glm::vec2> find(const std::string& id, float xStep = 160)
    {
        return MenuRig::find(id, [this] { frame(0, 0, false); }, xStep);
    }
};

struct PauseRig : MenuRig {
    int session = 0;
    int frame(int rowStep, bool confirm)
    {
        return Menus::pauseMenu(ui, cap.hud, menus.pause, session, now, rowStep, confirm, enter);
    }
    int step(int rowStep, bool confirm, glm::vec2 mouse = kAway, bool click = false)
    {
        begin(mouse, click);
        return frame(rowStep, confirm);
    }
    void settle()
    {
        for (int i = 0; i < 90; ++i)
            step(0, false);
    }
    std::optional<glm::vec2> find(const std::string& id)
    {
        return MenuRig::find(id, [this] { frame(0, false); });
    }
};

} // namespace

TEST(MenuRows, CategoriesAndPauseRowsFollowSavesUnlocksAndTheSession)
{
    struct Case {
        int category;
        bool canContinue, sibling;
        int count, firstAction, lastAction;
        bool firstEnabled;
    };
    const Case cases[] = {
        {0, false, false, 4, MenuAction::LoadWorld, MenuAction::Speedrun, false},
        {0, true, true, 4, MenuAction::LoadWorld, MenuAction::Speedrun, true},
        {1, false, false, 2, MenuAction::Link, MenuAction::Account, true},
        {2, false, false, 1, MenuAction::OpenSettings, MenuAction::OpenSettings, true},
        {3, false, false, 5, MenuAction::SkinCreator, 19, true},
        {3, false, true, 6, MenuAction::SkinCreator, 15, true},
        {4, false, false, 2, MenuAction::Errors, MenuAction::Quit, true},
        {7, false, false, 2, MenuAction::Errors, MenuAction::Quit, true},
        {-1, true, true, 2, MenuAction::Errors, MenuAction::Quit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        Menus::Entry rows[Menus::kMaxEntries];
        const int n = Menus::categoryEntries(c.category, c.canContinue, c.sibling, rows);
        ASSERT_EQ(n, c.count);
        EXPECT_EQ(rows[0].action, c.firstAction);
        EXPECT_EQ(rows[n - 1].action, c.lastAction);
        EXPECT_EQ(rows[0].enabled, c.firstEnabled);
        for (int i = 1; i < n; ++i)
            EXPECT_TRUE(rows[i].enabled);
    }
    EXPECT_EQ(Menus::categoryIcon(-3), Menus::categoryIcon(0));
    EXPECT_EQ(Menus::categoryIcon(9), static_cast<int>(menukit::Icon::Power));

    struct Session {
        int session;
        std::vector<int> actions; // 0 marks the disabled status row
    };
    const Session sessions[] = {
        {0, {6, 7, 23, 10, 20, 21, 8}},
        {1, {6, 7, 23, 10, 0, 8}},
        {2, {6, 7, 23, 10, 0, 8}},
        {-4, {6, 7, 23, 10, 0, 8}},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.session);
        Menus::Entry rows[Menus::kMaxEntries];
        const int n = Menus::pauseEntries(s.session, rows);
        ASSERT_EQ(n, static_cast<int>(s.actions.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(rows[i].action, s.actions[static_cast<size_t>(i)]);
            EXPECT_EQ(rows[i].enabled, rows[i].action != 0);
        }
    }
    Menus::Entry hosting[Menus::kMaxEntries], client[Menus::kMaxEntries];
    Menus::pauseEntries(1, hosting);
    Menus::pauseEntries(2, client);
    EXPECT_STREQ(hosting[4].title, "HOSTING ONLINE");
    EXPECT_STREQ(client[4].title, "CONNECTED (CLIENT)");
}

TEST(MainMenu, KeysWalkCategoriesAndRowsSkippingTheDisabledContinue)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(static_cast<int>(layout.skin));
        MainRig rig;
        menukit::setSkin(layout.skin);
        // Confirm during the entrance does nothing: the rows are still fading in.
        EXPECT_EQ(rig.step(0, 0, true), 0);
        rig.settle();

        struct Frame {
            int categoryStep, rowStep;
            bool confirm;
            int action;
        };
        const Frame script[] = {
            {0, 0, true, MenuAction::NewGame},    // no save: GAME opens on NEW GAME
            {0, -1, true, MenuAction::Speedrun},  // up wraps to the last row
            {0, 1, true, MenuAction::NewGame},    // down wraps past the disabled CONTINUE
            {0, 1, false, 0},                     // TUTORIAL
            {-1, 0, true, MenuAction::Errors},    // left from GAME is POWER
            {0, 1, true, MenuAction::Quit},
            {1, 0, true, MenuAction::Tutorial},   // right from POWER is GAME, on the row left there
            {1, 0, true, MenuAction::Link},
            {1, 0, true, MenuAction::OpenSettings},
            {0, 1, true, MenuAction::OpenSettings}, // a single row stays selected
            {1, -1, true, 19},                    // EXTRAS: up from the first row is PLAY TEVAK 8
        };
        int i = 0;
        for (const Frame& f : script) {
            SCOPED_TRACE(i++);
            // A category switch fades its rows in; the next frames can activate them.
            if (f.categoryStep != 0) {
                EXPECT_EQ(rig.step(f.categoryStep, f.rowStep, false), 0);
                for (int k = 0; k < 30; ++k)
                    rig.step(0, 0, false);
                EXPECT_EQ(rig.step(0, 0, f.confirm), f.action);
            } else {
                EXPECT_EQ(rig.step(f.categoryStep, f.rowStep, f.confirm), f.action);
            }
        }
        EXPECT_TRUE(rig.heard(std::string(layout.keyPrefix) + "3"));      // GAME row 3, SPEEDRUN
        EXPECT_TRUE(rig.heard(std::string(layout.keyPrefix) + "33"));     // POWER row 1: 1 + 8 x 4
        EXPECT_TRUE(rig.heard(std::string(layout.keyPrefix) + "28"));     // EXTRAS row 4
        EXPECT_TRUE(rig.heard(layout.skin == menukit::Skin::Tonal3 ? "material:navigation:4" : "ribbonmenu:POWER"));
    }
}

TEST(MainMenu, ASavedWorldOpensOnContinueAndTheLayoutsKeepTheirOwnPlaces)
{
    MainRig rig;
    rig.canContinue = true;
    rig.settle();
    EXPECT_EQ(rig.step(0, 0, true), MenuAction::LoadWorld);
    rig.step(0, 1, false);
    EXPECT_EQ(rig.step(0, 0, true), MenuAction::NewGame);

    // The Tonal 3 layout has its own memory: still on CONTINUE.
    menukit::setSkin(menukit::Skin::Tonal3);
    rig.settle();
    EXPECT_EQ(rig.step(0, 0, true), MenuAction::LoadWorld);
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    rig.settle();
    EXPECT_EQ(rig.step(0, 0, true), MenuAction::NewGame);
}

TEST(MainMenu, ThePointerChoosesRowsAndCategories)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(static_cast<int>(layout.skin));
        MainRig rig;
        menukit::setSkin(layout.skin);
        rig.settle();

        const std::string tutorial = std::string(layout.rowPrefix) + "GAME:TUTORIAL";
        const std::optional<glm::vec2> at = rig.find(tutorial);
        ASSERT_TRUE(at.has_value()) << tutorial;
        EXPECT_EQ(rig.step(0, 0, false, *at, true), MenuAction::Tutorial);
        for (const char* name : {"CONTINUE", "NEW GAME", "POBBLETON SPEEDRUN"})
            EXPECT_TRUE(rig.find(std::string(layout.rowPrefix) + "GAME:" + name).has_value()) << name;
        // A disabled row answers to the pointer but never activates.
        const std::optional<glm::vec2> cont = rig.find(std::string(layout.rowPrefix) + "GAME:CONTINUE");
        ASSERT_TRUE(cont.has_value());
        EXPECT_EQ(rig.step(0, 0, false, *cont, true), 0);

        // Click the EXTRAS category, then its first row.
        if (layout.skin == menukit::Skin::Tonal3) {
            bool switched = false;
            for (float y = 100; y < 500 && !switched; y += 8) {
                rig.step(0, 0, false, {100, y}, true);
                switched = rig.heard("material:navigation:3");
            }
            ASSERT_TRUE(switched);
        } else {
            const std::optional<glm::vec2> extras = rig.find("ribbonmenu:EXTRAS", 24);
            ASSERT_TRUE(extras.has_value());
            rig.step(0, 0, false, *extras, true);
        }
        rig.settle();
        const std::optional<glm::vec2> skin = rig.find(std::string(layout.rowPrefix) + "EXTRAS:SKIN CREATOR");
        ASSERT_TRUE(skin.has_value());
        EXPECT_EQ(rig.step(0, 0, false, *skin, true), MenuAction::SkinCreator);
    }
}

TEST(MainMenu, SixClicksOnThePictureAddTheSiblingGame)
{
    MainRig rig;
    Texture sheet;
    sheet.handle.id = 7; // a picture with a device texture behind it
    sheet.width = sheet.height = 96;
    rig.picture = &sheet;
    rig.settle();
    for (int k = 0; k < 3; ++k)
        rig.step(1, 0, false); // EXTRAS: right of GAME, NETWORK, SETTINGS
    rig.settle();
    rig.step(0, -1, false);
    EXPECT_EQ(rig.step(0, 0, true), 19); // five rows: up from the first is PLAY TEVAK 8

    const glm::vec2 picture{80, 720 - 100};
    for (int k = 0; k < 5; ++k) {
        rig.step(0, 0, false, picture, true);
        rig.step(0, 0, false, picture, false);
    }
    // The rows glide to the new selection: wait until it is back in view.
    rig.step(0, 1, false);
    rig.settle();
    EXPECT_EQ(rig.step(0, 0, true), MenuAction::SkinCreator); // still five: down from the last wraps
    rig.step(0, 0, false, picture, true);
    rig.step(0, -1, false);
    rig.settle();
    EXPECT_EQ(rig.step(0, 0, true), 15); // the sixth row, PLAY TEVAK 3 DELUXE

    // The Tonal 3 layout counts its own clicks.
    menukit::setSkin(menukit::Skin::Tonal3);
    for (int k = 0; k < 3; ++k)
        rig.step(1, 0, false);
    rig.settle();
    EXPECT_TRUE(rig.find("material:EXTRAS:PLAY TEVAK 8").has_value());
    EXPECT_FALSE(rig.find("material:EXTRAS:PLAY TEVAK 3 DELUXE").has_value());
}

TEST(PauseMenu, KeysSkipTheStatusRowAndKeepTheSelectionInRange)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(static_cast<int>(layout.skin));
        PauseRig rig;
        menukit::setSkin(layout.skin);
        EXPECT_EQ(rig.step(0, true), 0); // still entering
        rig.settle();
        EXPECT_EQ(rig.step(0, true), MenuAction::Resume);
        EXPECT_EQ(rig.step(-1, true), MenuAction::QuitToMenu); // up from RESUME wraps to row 6
        const std::string keyPrefix = layout.skin == menukit::Skin::Tonal3 ? "material:pause:" : "pause:row:";
        EXPECT_TRUE(rig.heard(keyPrefix + "6"));

        // Hosting: row 6 is clamped to the last row, QUIT TO MENU.
        rig.session = 1;
        EXPECT_EQ(rig.step(0, true), MenuAction::QuitToMenu);
    }
}

TEST(PauseMenu, HostingRowsAreSteppedOverInBothDirections)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(static_cast<int>(layout.skin));
        PauseRig rig;
        menukit::setSkin(layout.skin);
        rig.session = 1;
        rig.settle();
        for (int k = 0; k < 3; ++k)
            rig.step(1, false);
        EXPECT_EQ(rig.step(0, true), MenuAction::OpenSettings);
        EXPECT_EQ(rig.step(1, true), MenuAction::QuitToMenu);
        EXPECT_EQ(rig.step(-1, true), MenuAction::OpenSettings);
        EXPECT_EQ(rig.step(1, false), 0);
        EXPECT_EQ(rig.step(1, true), MenuAction::Resume); // down from the last row wraps to the first
    }
}

TEST(PauseMenu, ThePointerPicksRowsAndAClientStatusRowAnswersNothing)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(static_cast<int>(layout.skin));
        PauseRig rig;
        menukit::setSkin(layout.skin);
        rig.settle();
        struct Click {
            const char* title;
            int action;
        };
        for (const Click& c : {Click{"HOST ONLINE", MenuAction::HostOnline}, Click{"HOST DIRECT IP", MenuAction::HostDirect},
                               Click{"SAVE", MenuAction::Save}, Click{"MODE GUIDE", MenuAction::ModeGuide}}) {
            const std::optional<glm::vec2> at = rig.find(std::string(layout.pausePrefix) + c.title);
            ASSERT_TRUE(at.has_value()) << c.title;
            EXPECT_EQ(rig.step(0, false, *at, true), c.action) << c.title;
        }

        rig.session = 2;
        const std::optional<glm::vec2> status = rig.find(std::string(layout.pausePrefix) + "CONNECTED (CLIENT)");
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(rig.step(0, false, *status, true), 0);
        // Resting on it in the cross-bar layout selects it, so confirm chooses nothing.
        if (layout.skin != menukit::Skin::Tonal3) {
            EXPECT_EQ(rig.step(0, true, *status, false), 0);
        }
    }
}

TEST(FirstRunSplash, EachPictureFadesInHoldsAndFadesOut)
{
    const struct {
        float s, alpha;
    } cases[] = {{0.0f, 0.0f}, {0.625f, 0.5f}, {1.25f, 1.0f}, {2.5f, 1.0f}, {4.375f, 0.5f}, {5.0f, 0.0f}, {-1.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(tevak2::firstRunSplashAlpha(c.s), c.alpha, 1e-5f) << c.s;
}

// In the cross-bar layout the pointer lights the row and the category under it
// below the selection's own light, without choosing them: a frame with the
// pointer there differs from one with it away, before and after the keys move.
// A click plays the row under it.
TEST(MainMenu, CrossBarLightsThePointersRowAndCategory)
{
    // Equal frames: the shapes' colours and places, a sheen's drift aside.
    auto same = [](const std::vector<uitest::Shape>& a, const std::vector<uitest::Shape>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t k = 0; k < a.size(); ++k)
            if (a[k].pipeline != b[k].pipeline || a[k].colour != b[k].colour || std::fabs(a[k].x0 - b[k].x0) > 0.05f ||
                std::fabs(a[k].y1 - a[k].y0 - (b[k].y1 - b[k].y0)) > 0.05f)
                return false;
        return true;
    };
    auto toExtras = [](MainRig& rig) {
        rig.settle();
        for (int i = 0; i < 3; ++i)
            rig.step(1, 0, false); // GAME -> NETWORK -> SETTINGS -> EXTRAS
        rig.settle();
    };
    for (const menukit::Skin skin : {menukit::Skin::Ribbonmenu, menukit::Skin::Whitespace}) {
        SCOPED_TRACE(static_cast<int>(skin));
        menukit::setSkin(skin);
        MainRig probe;
        toExtras(probe);
        const std::optional<glm::vec2> row = probe.find("ribbonmenu:EXTRAS:PLAY TEVAK 6");
        // POWER's icon, one place right of the open EXTRAS, at the middle of its hover box.
        const float W = probe.cap.hud.width, H = probe.cap.hud.height;
        const std::optional<glm::vec2> icon =
            glm::vec2(std::max(0.27f * W, 170.0f) + std::min(0.115f * W, 150.0f), std::max(0.235f * H, 120.0f) + 6.0f);
        ASSERT_TRUE(row.has_value());
        for (const glm::vec2 at : {*row, *icon}) {
            MainRig away, over;
            toExtras(away);
            toExtras(over);
            for (int i = 0; i < 20; ++i) {
                away.step(0, 0, false, kAway);
                over.step(0, 0, false, at);
            }
            EXPECT_FALSE(same(away.cap.dev.shapes, over.cap.dev.shapes)) << "the pointer lit nothing at " << at.y;
            EXPECT_EQ(over.menus.main.crossBar.selected[3], 0) << "hovering chose a row";
            EXPECT_EQ(over.menus.main.crossBar.category, 3) << "hovering chose a category";
            EXPECT_TRUE(over.heard(at == *row ? "ribbonmenu:EXTRAS:PLAY TEVAK 6" : "ribbonmenu:POWER"));
            // The keys move on under the resting pointer. The rows slide under it,
            // but the category icons stand: the one under it stays lit.
            away.step(0, 1, false, kAway);
            over.step(0, 1, false, at);
            for (int i = 0; i < 30; ++i) {
                away.step(0, 0, false, kAway);
                over.step(0, 0, false, at);
            }
            EXPECT_EQ(over.menus.main.crossBar.selected[3], 1) << "the keys chose the row";
            if (at == *icon) {
                EXPECT_FALSE(same(away.cap.dev.shapes, over.cap.dev.shapes)) << "the resting pointer's icon went dark";
            }
            // It moves again over the same entry: lit again.
            for (int i = 0; i < 20; ++i) {
                away.step(0, 0, false, kAway);
                over.step(0, 0, false, at + glm::vec2(i % 2 == 0 ? 3.0f : 0.0f, 0.0f));
            }
            EXPECT_FALSE(same(away.cap.dev.shapes, over.cap.dev.shapes)) << "the moving pointer stayed dark";
        }
        MainRig click;
        toExtras(click);
        EXPECT_EQ(click.step(0, 0, false, *row, true), 17) << "a click plays the row under the pointer";
    }
}

// The plate behind a cross-bar row takes its opacity from the row's focus alone
// (dimmed for a disabled row), while the row's icon and texts fade with the row.
TEST(MenuRows, TheRowPlateFollowsTheFocusNotTheRowsFade)
{
    uitest::KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    struct Case {
        bool enabled;
        float opacity, plate;
    } cases[] = {{true, 1.0f, 1.0f}, {true, 0.5f, 1.0f}, {false, 0.5f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opacity) + (c.enabled ? " enabled" : " disabled"));
        uitest::CaptureHud cap;
        UIContext ui;
        ui.begin(&cap.hud, {-500.0f, -500.0f}, false, false, 1.0f);
        const Menus::Entry entry{5, "CONTINUE", "RESUME", 2, c.enabled};
        menurows::RibbonRow r;
        r.x = 400;
        r.y = 300;
        r.hitY = 300;
        r.width = 400;
        r.focus = 1.0f;
        r.opacity = c.opacity;
        bool hovered = false;
        menurows::ribbonmenuRow(ui, cap.hud, entry, r, "t:", hovered);
        // The plate's face: the rounded skins' navy at 0.96 of the plate's opacity.
        bool face = false;
        for (const uitest::Shape& s : cap.take())
            face = face || (s.is("hud_solid") && std::fabs(s.colour.r - 0.075f) < 1e-4f &&
                            std::fabs(s.colour.b - 0.175f) < 1e-4f && std::fabs(s.colour.a - 0.96f * c.plate) < 1e-4f);
        EXPECT_TRUE(face);
    }
}

// The glow behind a lit cross-bar row's icon takes its strength from the row's
// focus alone, as its plate does; a disabled row has none.
TEST(MenuRows, TheRowGlowFollowsTheFocusNotTheRowsFade)
{
    uitest::KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    struct Case {
        bool enabled;
        float focus, opacity;
        float strength; // the glow's strength, 0 for none
    } cases[] = {{true, 1.0f, 1.0f, 1.2f * 0.7f},
                 {true, 1.0f, 0.5f, 1.2f * 0.7f},
                 {true, 0.8f, 0.3f, 1.2f * 0.5f},
                 {true, 0.3f, 1.0f, 0.0f},
                 {false, 1.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("focus " + std::to_string(c.focus) + " opacity " + std::to_string(c.opacity) +
                     (c.enabled ? " enabled" : " disabled"));
        uitest::CaptureHud cap;
        UIContext ui;
        ui.begin(&cap.hud, {-500.0f, -500.0f}, false, false, 1.0f);
        const Menus::Entry entry{5, "CONTINUE", "RESUME", 2, c.enabled};
        menurows::RibbonRow r;
        r.x = 400;
        r.y = 300;
        r.hitY = 300;
        r.width = 400;
        r.focus = c.focus;
        r.opacity = c.opacity;
        r.time = 0.0f;
        bool hovered = false;
        menurows::ribbonmenuRow(ui, cap.hud, entry, r, "t:", hovered);
        // The glow's inner disk: (0.45, 0.75, 1) at 0.12 of 0.82 x strength at time 0,
        // 1.15 x its radius of 16 across the icon.
        float inner = 0.0f, across = 0.0f;
        for (const uitest::Shape& s : cap.take())
            if (s.is("hud_solid") && std::fabs(s.colour.r - 0.45f) < 1e-4f && std::fabs(s.colour.g - 0.75f) < 1e-4f &&
                std::fabs(s.colour.b - 1.0f) < 1e-4f && s.colour.a > inner) {
                inner = s.colour.a;
                across = s.w();
            }
        EXPECT_NEAR(inner, 0.12f * 0.82f * c.strength, 1e-4f);
        if (c.strength > 0.0f) {
            EXPECT_NEAR(across, 2.0f * 1.15f * 16.0f, 0.5f);
        }
    }
}
