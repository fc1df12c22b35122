// The settings pages: every page registers its rows with labels, the choice rows
// cycle their values and wrap, shared keys are marked on both bindings, and the
// rows that need an open world are absent without one.

#include "entity/Player.h"
#include "ui/Menus.h"
#include "ui/SettingsPage.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tevak2;
using namespace tevak2::settingsui;

namespace {

// Holds what a settings page is built from and keeps the rows it registered, so a test can read a
// row, run its action and build again. Rows show the records as they were at build time, so a
// changed setting appears only after another build.
struct Page {
    Records records;
    std::vector<Row> rows;
    KeyCapture capture;
    std::string hint;

    // Only the address is kept, so the Settings object must outlive the Page.
    explicit Page(Settings& s) { records.settings = &s; }
    void build(int page)
    {
        rows.clear();
        // The capture belongs to the Page and not to the builder, so a key capture begun by a
        // row's action is still there at the next build.
        PageBuilder b(records, rows, capture);
        buildSettingsPage(page, b);
        hint = b.hint;
    }
    // The pointer leads into rows and is good only until the next build. A label that no row has
    // gives null.
    const Row* row(const std::string& label) const
    {
        for (const Row& r : rows)
            if (r.label == label)
                return &r;
        return nullptr;
    }
    // Chooses the choice row and registers the page again; the new value text.
    std::string choose(int page, const std::string& label)
    {
        const Row* r = row(label);
        // A missing row or one without an action gives a text that matches no expected value, so
        // the test fails with a readable message.
        if (r == nullptr || !r->action)
            return "<no row>";
        r->action();
        build(page);
        // The build has cleared the rows that r pointed into, so the row is looked up afresh.
        return row(label)->value;
    }
};

} // namespace

TEST(SettingsPages, EveryPageHasLabelledRows)
{
    Settings s;
    Difficulty d = Difficulty::Normal;
    bool keep = true, journal = true, rewards = false, day = false;
    Page p(s);
    // The world records are all set, because pages 7 and 11 register no rows without them.
    p.records.difficulty = &d;
    p.records.keepItemsOnDeath = &keep;
    p.records.adventureJournal = &journal;
    p.records.chapterRewards = &rewards;
    p.records.alwaysDay = &day;
    const size_t expected[12] = {6, 9, 3, 3, 7, 7, 8, 1, 8, 6, 23, 5}; // page 10: a row for each of the 22 binds and the reset
    for (int page = 0; page < 12; ++page) {
        SCOPED_TRACE(page);
        p.build(page);
        EXPECT_EQ(p.rows.size(), expected[page]);
        for (const Row& r : p.rows)
            EXPECT_FALSE(r.label.empty());
    }
}

TEST(SettingsPages, ChoiceRowsCycleAndWrap)
{
    Settings s;
    Page p(s);
    struct Case {
        int page;
        const char* label;
        std::function<void()> set;
        const char* before;
        const char* after;
    };
    // Startup theme 99 shows the last name, as 10 does, but the step counts from the stored
    // number: 99 leads to 1, Ribbon Menu, while 10 leads to 11 mod 11 = 0, Auto.
    const Case cases[] = {
        {0, "Frame limit", [&] { s.fpsCap = 75; }, "75 FPS", "30 FPS"},
        {0, "Frame limit", [&] { s.fpsCap = 240; }, "240 FPS", "Unlimited"},
        {0, "Quality preset", [&] { s.graphicsPreset = "shiny"; }, "shiny", "potato"},
        {9, "Graphics API", [&] { s.graphicsBackend = "vulkan"; }, "Vulkan (unavailable)", "OpenGL"},
        {1, "Startup theme", [&] { s.bootShell = 10; }, "Blank Room", "Auto"},
        {1, "Startup theme", [&] { s.bootShell = 99; }, "Blank Room", "Ribbon Menu"}, // (99 + 1) mod 11
        {6, "Lighting style", [&] { s.lightingStyle = 2; }, "Crisp", "Classic"},
        {8, "Fog", [&] { s.fogMode = 1; }, "Height based", "Classic"},
        {5, "Player physics", [&] { s.playerPhysicsMode = 2; }, "Softbody", "Off"},
        {5, "Player physics", [&] { s.playerPhysicsMode = 0; }, "Off", "Ragdoll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.before);
        // One Settings object serves all cases, so each writes its own start value before the page
        // is built.
        c.set();
        p.build(c.page);
        ASSERT_NE(p.row(c.label), nullptr);
        EXPECT_EQ(p.row(c.label)->value, c.before);
        EXPECT_EQ(p.choose(c.page, c.label), c.after);
    }
    // This reads what the last case left behind, the step from 0 to 1. That case must stay last
    // among the physics cases, as the one before it ends on Off.
    EXPECT_TRUE(s.playerRagdolls) << "Off to Ragdoll sets the ragdolls";
    s.playerPhysicsMode = 2;
    p.build(5);
    p.choose(5, "Player physics");
    EXPECT_FALSE(s.playerRagdolls) << "Softbody to Off clears them";
}

TEST(SettingsPages, SharedKeysAreMarkedOnBothBindings)
{
    Settings s;
    Page p(s);
    // Two bindings on one key make the clash; the third binding, checked below, must stay
    // unmarked.
    s.keys[1] = s.keys[0];
    p.build(10);
    const std::string forward = Settings::bindLabel(static_cast<Bind>(0));
    const std::string back = Settings::bindLabel(static_cast<Bind>(1));
    EXPECT_NE(p.row(forward)->value.find(" (shared)"), std::string::npos);
    EXPECT_NE(p.row(back)->value.find(" (shared)"), std::string::npos);
    EXPECT_EQ(p.row(Settings::bindLabel(static_cast<Bind>(2)))->value.find(" (shared)"), std::string::npos);

    // The action only starts the capture; the prompt appears in the row and the hint once the page
    // is built again.
    p.row(back)->action();
    p.build(10);
    EXPECT_EQ(p.row(back)->value, "Press a key");
    EXPECT_EQ(p.hint, "Press the new key. Escape cancels.");
    s.keys[1] = Settings::defaultKeys()[1];
    // Building does not end a capture, so it is reset by hand, or the row would go on asking for a
    // key.
    p.capture = {};
    p.build(10);
    EXPECT_EQ(p.row(forward)->value.find(" (shared)"), std::string::npos) << "the mark goes from both";
    EXPECT_EQ(p.hint, "Select a binding to change it. Shared keys are marked.");
}

TEST(SettingsPages, WorldRowsNeedAnOpenWorld)
{
    Settings s;
    Page p(s);
    // No world record has been set yet, which is how the pages tell that no world is open.
    p.build(11);
    EXPECT_TRUE(p.rows.empty()) << "no difficulty and no rules without a world";
    EXPECT_EQ(p.hint, "Open a world to change its rules.");
    p.build(4);
    // This row works the other way round: it is there without a world and gone once one is open,
    // as checked further down.
    EXPECT_NE(p.row("Developer mode"), nullptr);
    p.build(7);
    EXPECT_TRUE(p.rows.empty());

    Difficulty d = Difficulty::Nightmare;
    bool keep = true;
    p.records.difficulty = &d;
    p.records.keepItemsOnDeath = &keep;
    p.records.rulesLocked = true;
    p.build(11);
    EXPECT_EQ(p.row("Difficulty")->value, "NIGHTMARE (locked)");
    // The locked row must still carry an action, one that changes nothing, since choose would
    // otherwise return its "<no row>" text.
    EXPECT_EQ(p.choose(11, "Difficulty"), "NIGHTMARE (locked)") << "locked rules stay";
    EXPECT_EQ(p.row("Keep inventory after death")->value, "On (locked)");
    EXPECT_EQ(p.hint, "Tutorial world rules are locked.");
    p.records.rulesLocked = false;
    p.build(11);
    // Nightmare is the last difficulty, so the next step goes round to the first.
    EXPECT_EQ(p.choose(11, "Difficulty"), "PEACEFUL") << "the nightmare wraps";
    p.build(4);
    EXPECT_EQ(p.row("Developer mode"), nullptr);
    p.build(7);
    EXPECT_EQ(p.row("Hidden item")->value, "Give wobble_toy");
}

TEST(SettingsPages, ValueNamesComeFromTheMenuTextTable)
{
    // One setting whose names stand in a row in the menu text table: base is the index of the
    // first, and value v has its name at base + v.
    struct Run {
        int page;
        const char* label;
        int base, count;
        std::vector<std::string> names;
        std::function<void(Settings&, int)> store;
    };
    const Run runs[] = {
        {6, "Lighting style", Menus::kLightingStyleBase, Menus::kLightingStyleCount, {"Classic", "Soft", "Crisp"},
         [](Settings& s, int v) { s.lightingStyle = v; }},
        {1, "Material contrast", Menus::kContrastBase, Menus::kContrastCount, {"Standard", "Medium", "High"},
         [](Settings& s, int v) { s.materialContrast = v; }},
        {1, "Startup theme", Menus::kStartupThemeBase, Menus::kStartupThemeCount,
         {"Auto", "Ribbon Menu", "Herocard", "Orbital", "Portalverse", "Tonal 3", "3D Cube", "Corvanel",
          "First run splash", "Shuffle", "Blank Room"},
         [](Settings& s, int v) { s.bootShell = v; }},
        {5, "Player physics", Menus::kPlayerPhysicsBase, Menus::kPlayerPhysicsCount, {"Off", "Ragdoll", "Softbody"},
         [](Settings& s, int v) { s.playerPhysicsMode = static_cast<uint8_t>(v); }},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.label);
        // The loop below indexes names up to count, so a differing length has to stop the test
        // here.
        ASSERT_EQ(static_cast<size_t>(run.count), run.names.size());
        for (int v = 0; v < run.count; ++v) {
            EXPECT_EQ(std::string(Menus::kCategoryNames[run.base + v]), run.names[static_cast<size_t>(v)]);
            // Fresh settings for each value, so that nothing carries over from the one before.
            Settings s;
            run.store(s, v);
            Page p(s);
            p.build(run.page);
            ASSERT_NE(p.row(run.label), nullptr);
            EXPECT_EQ(p.row(run.label)->value, run.names[static_cast<size_t>(v)]);
        }
    }
    // Past either end a stored value shows the nearest name.
    Settings s;
    // Both values lie outside 0 to 2: -4 shows name 0 and 7 shows name 2.
    s.lightingStyle = -4;
    s.materialContrast = 7;
    Page p(s);
    p.build(6);
    EXPECT_EQ(p.row("Lighting style")->value, "Classic");
    p.build(1);
    EXPECT_EQ(p.row("Material contrast")->value, "High");
}
