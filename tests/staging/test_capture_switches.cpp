// Capture switches from the command line to the scene they stage: each row
// parses its words as the program does, runs the staging step that reads them
// and states what the staged scene must hold.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/progression/ArkProgression.h"
#include "player/PlayerController.h"
#include "player/UltraMoveset.h"
#include "server/Args.h"
#include "session/Session.h"
#include "staging/CaptureStaging.h"
#include "staging/DemoStage.h"
#include "staging/StartupChecks.h"
#include "support/ArgvWords.h"
#include "support/GlTestSupport.h"
#include "support/TempHome.h"
#include "session/run/Startup.h"
#include "ui/InventoryScreen.h"
#include "ui/NoteBoard.h"
#include "game/sidemodes/DodivuvStory.h"
#include "world/gen/Dodivuv.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// A bare session over one empty overworld with the player's controller and
// inventory screen; no window, so the warm-ups return at once.
std::unique_ptr<Session> switchSession(const Args& args)
{
    // The rows look items up by name, which needs the registries filled.
    BlockRegistry::init();
    ItemRegistry::init();
    auto s = std::make_unique<Session>();
    s->world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, GenMode::Overworld,
                                                         SuperflatConfig{});
    s->world.activeDim = DimId::Overworld;
    s->world.args = args;
    s->world.player.pos = {0.5f, 90.0f, 0.5f};
    // The controller and the screen are built from the player and inventory inside the session; it
    // lives on the heap, so these keep their addresses when s is returned.
    s->controller = std::make_unique<PlayerController>(s->world.player);
    s->inventoryScreen = std::make_unique<InventoryScreen>(s->world.inventory, s->settings);
    return s;
}

// The staging step that reads a row's switches; the test at the end maps each value to one call.
enum class Stage { Previews, SessionStart, StartupChecks, Scene };

// One command line, the step to run on it and the checks for afterwards. holds is a plain function
// pointer, so its lambdas capture nothing and see the staged state through the session alone.
struct SwitchRow {
    std::vector<std::string> words;
    Stage stage;
    void (*holds)(Session&);
};

// Each row gets a session of its own, so no row depends on what another one staged and their order
// is free. The lambdas run after switchSession has filled the registries, which is why they can
// call byName.
const SwitchRow kSwitches[] = {
    {{"--cage-tooltip"}, Stage::Previews,
     [](Session& s) {
         const ItemStack& first = s.world.inventory.slot(0);
         EXPECT_EQ(first.id, items::AnimalCage);
         EXPECT_TRUE(first.hasCagedAnimal()) << "the cage holds its animal";
         EXPECT_TRUE(s.inventoryScreen->stageCageHover_);
         EXPECT_TRUE(s.inventoryScreen->isOpen());
     }},
    {{"--animal-feed-tooltip"}, Stage::Previews,
     [](Session& s) {
         EXPECT_EQ(s.world.inventory.slot(0).id, items::AnimalFeed);
         EXPECT_EQ(s.world.inventory.slot(0).count, 16);
         EXPECT_EQ(s.inventoryScreen->stageHoverItem_, items::AnimalFeed);
     }},
    {{"--inv", "--craftmenu", "--cage-tooltip"}, Stage::Previews,
     [](Session& s) {
         EXPECT_NE(s.world.inventory.slot(0).id, items::AnimalCage) << "the crafting menu stages no tooltip";
         EXPECT_FALSE(s.inventoryScreen->stageCageHover_);
     }},
    {{"--furnace", "--fuel-tooltip"}, Stage::Previews,
     [](Session& s) {
         EXPECT_TRUE(s.inventoryScreen->isOpen());
         EXPECT_TRUE(s.inventoryScreen->stageFuelHover_);
     }},
    {{"--wobbletoy"}, Stage::Previews,
     [](Session& s) {
         EXPECT_EQ(s.world.inventory.booty().id, items::WobbleToy) << "worn in the slot after the armour";
         EXPECT_EQ(s.world.inventory.booty().count, 1);
         EXPECT_TRUE(s.world.inventory.offhand().empty()) << "not held";
     }},
    {{"--inv", "--invlayout", "grid"}, Stage::Previews,
     [](Session& s) { EXPECT_EQ(s.inventoryScreen->board_.mode, NoteBoard::Grid); }},
    {{"--inv", "--invlayout", "stacks"}, Stage::Previews,
     [](Session& s) { EXPECT_EQ(s.inventoryScreen->board_.mode, NoteBoard::Stacks); }},
    {{"--inv", "--invlayout", "heap"}, Stage::Previews,
     [](Session& s) { EXPECT_EQ(s.inventoryScreen->board_.mode, NoteBoard::Free); }},
    {{"--solhand", "diamond_sword"}, Stage::SessionStart,
     [](Session& s) {
         EXPECT_EQ(s.world.player.mode, GameMode::Sol);
         EXPECT_EQ(s.world.inventory.slot(0).id, ItemRegistry::byName("diamond_sword"));
         EXPECT_EQ(s.world.inventory.slot(0).count, 1);
         EXPECT_EQ(s.world.inventory.selected, 0);
         EXPECT_EQ(s.controller->carriedBlock, BlockId::Air) << "nothing carried without --solcarry";
     }},
    {{"--solhand", "no_such_thing"}, Stage::SessionStart,
     [](Session& s) { EXPECT_TRUE(s.world.inventory.slot(0).empty()) << "an unknown item is only warned about"; }},
    {{"--solcarry"}, Stage::SessionStart,
     [](Session& s) {
         EXPECT_EQ(s.world.player.mode, GameMode::Sol);
         EXPECT_EQ(s.controller->carriedBlock, static_cast<BlockId>(23));
         EXPECT_EQ(s.controller->carriedBlockState, 30);
     }},
    {{"--ultrarank", "sss"}, Stage::SessionStart,
     [](Session& s) {
         EXPECT_EQ(s.world.player.mode, GameMode::Ultra);
         EXPECT_EQ(s.controller->ultra.rank(), UltraRank::SSS);
         EXPECT_FLOAT_EQ(s.world.player.ultraHud.style, UltraMoveset::kRankSSS) << "kept on the player";
         EXPECT_TRUE(s.controller->ultraEntered) << "the mode's first step keeps it";
     }},
    {{"--ultrarank", "f"}, Stage::SessionStart,
     [](Session& s) { EXPECT_FLOAT_EQ(s.controller->ultra.style, 0.0f); }},
    {{"--compassbar"}, Stage::SessionStart,
     [](Session& s) {
         EXPECT_EQ(s.world.inventory.compass().id, static_cast<ItemId>(561));
         EXPECT_TRUE(s.world.level.campfireSpawnValid && s.world.level.lastDeathValid);
         const ArkProgression::Site& gate = s.world.level.progression.gateway;
         ASSERT_TRUE(gate.valid) << "the third place, far ahead";
         // The front is flattened and made unit length again, so distances measured along it are
         // true ground distances whatever the pitch.
         const glm::vec3 front = s.world.player.camera.front();
         const glm::vec2 ahead = glm::normalize(glm::vec2(front.x, front.z));
         const glm::vec2 off(gate.pos.x - s.world.player.pos.x, gate.pos.z - s.world.player.pos.z);
         EXPECT_NEAR(glm::dot(off, ahead), 240.0f, 1.5f);
         // (-ahead.y, ahead.x) is the view turned a quarter to the right: facing +x, (1, 0)
         // becomes (0, 1), which is +z. The gateway lies 240 ahead and 8 to that side. Rounding to
         // whole blocks shifts each axis by less than 1, about 1.41 at most along any direction,
         // so 1.5 covers it.
         EXPECT_NEAR(glm::dot(off, glm::vec2(-ahead.y, ahead.x)), 8.0f, 1.5f);
         EXPECT_EQ(gate.pos.y, static_cast<int>(std::floor(s.world.player.pos.y)));
     }},
    {{"--dodivuv-vista", "2"}, Stage::SessionStart,
     [](Session& s) {
         EXPECT_EQ(s.world.level.dodivuv.stage, DodivuvStage::Welcome);
         const glm::vec3 look = s.world.player.camera.front();
         EXPECT_GT(s.world.player.pos.x, 30.0f) << "the lantern road's vista, not the beat";
         EXPECT_GT(look.x, 0.9f) << "looking east, to Outer Brimstone";
         EXPECT_TRUE(s.world.player.flying) << "held in the air over the road";
         // The seen revision has to match the level's, or the staged stage would count as a story
         // change still to be answered.
         EXPECT_EQ(s.world.story.dodivuvRevisionSeen, s.world.level.dodivuv.revision);
     }},
    {{"--dodivuv", "3", "--dodivuv-hud"}, Stage::SessionStart,
     [](Session& s) {
         EXPECT_EQ(s.world.level.dodivuv.stage, DodivuvStage::OutsideGate);
         EXPECT_EQ(s.world.story.dodivuvRevisionSeen, s.world.level.dodivuv.revision) << "the story change answered";
         EXPECT_EQ(s.story.lastSceneRevision, s.world.level.dodivuv.revision) << "and its scene";
         EXPECT_FLOAT_EQ(s.world.player.camera.yaw, -90.0f) << "the camera keeps the beat's pose";
         const glm::vec3 beat = Dodivuv::beat(3).target;
         // The player stands 6 along +z from the beat's target, read from the beat table so that
         // moving a beat needs no change here.
         EXPECT_LT(glm::length(s.world.player.pos - (beat + glm::vec3(0.0f, 0.0f, 6.0f))), 0.01f);
     }},
    {{"--dodivuv", "3"}, Stage::SessionStart,
     [](Session& s) {
         // The counterpart of the row above: without --dodivuv-hud the scene's revision has to
         // differ, as equal revisions mark the scene as already answered.
         EXPECT_NE(s.story.lastSceneRevision, s.world.level.dodivuv.revision) << "without the HUD the scene may play";
     }},
    {{"--liquidgun", "4"}, Stage::StartupChecks,
     [](Session& s) {
         EXPECT_EQ(s.world.inventory.slot(0).id, items::LiquidDispersalGun);
         EXPECT_EQ(s.play.gunMode, 4);
     }},
    {{"--liquidgun", "9"}, Stage::StartupChecks, [](Session& s) { EXPECT_EQ(s.play.gunMode, 6); }},
    {{"--liquidgun"}, Stage::StartupChecks, [](Session& s) { EXPECT_EQ(s.play.gunMode, 0); }},
    {{"--dim", "cirrus", "--struct", "cage"}, Stage::Scene,
     [](Session& s) {
         Dimension& d = *currentDimension(s.world);
         // Spawned entities can wait in the pending list; without the flush the count below could
         // be 0.
         d.entities->flushPending();
         ASSERT_EQ(d.entities->entities().size(), 1u);
         // Copied, not referenced, because the updates below may move the entity or its storage.
         const glm::vec3 at = d.entities->entities()[0].pos;
         // Bit 0x80 of variant marks a caged entity; the other bits are left out of the check.
         EXPECT_NE(d.entities->entities()[0].variant & 0x80, 0) << "caged";
         Inventory none;
         // 30 steps of 0.05 add up to 1.5, with the clock going from 10.0 to 11.45, so an entity
         // that is not held has time to drift.
         for (int i = 0; i < 30; ++i)
             d.entities->update(s.world.player, none, 0.05f, 10.0 + 0.05 * i, false, true, false, {}, 0.5f);
         // Taken again after the updates, since a reference from before them could dangle if the
         // list changed.
         const Entity& v = d.entities->entities()[0];
         EXPECT_TRUE(v.shielded) << "the cage's brain holds it";
         EXPECT_NEAR(v.pos.x, at.x, 0.01f);
         EXPECT_NEAR(v.pos.z, at.z, 0.01f);
     }},
    // Each stat as a level and the progress toward the next one, every
    // progress short of what that level needs, so every bar shows part full.
    {{"--stats"}, Stage::SessionStart,
     [](Session& s) {
         const Player& p = s.world.player;
         const struct {
             StatKind kind;
             int level;
             float xp;
         } kShown[] = {{StatKind::Attack, 6, 120.0f},
                       {StatKind::Defense, 3, 40.0f},
                       {StatKind::Speed, 9, 200.0f},
                       {StatKind::Mining, 4, 60.0f},
                       {StatKind::Health, 12, 80.0f}};
         for (const auto& row : kShown) {
             const PlayerStat& stat = p.stat(row.kind);
             EXPECT_EQ(stat.level, row.level) << static_cast<int>(row.kind);
             EXPECT_FLOAT_EQ(stat.xp, row.xp) << static_cast<int>(row.kind);
             // The progress a level needs is 26 + 16 * L + 10 * L * L. Defense at level 3 needs 26
             // + 48 + 90 = 164 and shows 40; Health at level 12 needs 26 + 192 + 1440 = 1658 and
             // shows 80. If the levelling rule changes, this copy of it has to change as well.
             EXPECT_LT(stat.xp, 26.0f + 16.0f * stat.level + 10.0f * stat.level * stat.level)
                 << "short of the next level";
         }
         // A plain player raised to the same health level gives the expected maximum, so the row
         // does not repeat the bonus as a number.
         Player fresh;
         fresh.stat(StatKind::Health).level = 12;
         fresh.applyStatBonuses();
         EXPECT_FLOAT_EQ(p.maxHealth, fresh.maxHealth) << "the health level's bonus applied";
         EXPECT_TRUE(s.play.screens.stats.open);
     }},
    // Opened after the network start, so a host's start neither replaces the
    // world the journal reads nor captures the pointer over the trade screen.
    {{"--journal"}, Stage::SessionStart,
     [](Session& s) {
         EXPECT_TRUE(s.play.screens.journal.isOpen());
         EXPECT_EQ(s.play.screens.journal.page, 0);
     }},
    {{"--journal-dimensions"}, Stage::SessionStart,
     [](Session& s) {
         EXPECT_TRUE(s.play.screens.journal.isOpen());
         EXPECT_EQ(s.play.screens.journal.page, 1);
     }},
    {{"--journal-dimensions", "--journal-page", "2"}, Stage::SessionStart,
     [](Session& s) { EXPECT_EQ(s.play.screens.journal.page, 2) << "a chosen page wins over the guides"; }},
    {{"--villagerlife"}, Stage::SessionStart, [](Session& s) { EXPECT_TRUE(s.play.screens.trade.isOpen()); }},
    {{"--stats", "--hp", "1"}, Stage::SessionStart,
     [](Session& s) {
         Player& p = s.world.player;
         EXPECT_EQ(p.stat(StatKind::Attack).level, 6);
         // --stats alone raises Health to level 12; with --hp that level stays at 0 while Attack
         // still gets its 6.
         EXPECT_EQ(p.stat(StatKind::Health).level, 0) << "--hp sets the health on its own";
         EXPECT_FLOAT_EQ(p.health, 1.0f) << "the least --hp that counts";
     }},
};

} // namespace

// Takes each row through parsing, a fresh session, its staging step and its checks, in that order.
TEST(CaptureSwitches, EachSwitchStagesWhatItNames)
{
    for (const SwitchRow& row : kSwitches) {
        std::string line;
        for (const std::string& w : row.words)
            line += w + " ";
        SCOPED_TRACE(line);
        std::vector<std::string> words = row.words;
        // Every row runs as a screenshot capture, so the rows list just the switches they are
        // about.
        words.insert(words.end(), {"--screenshot", "capture.png"});
        std::unique_ptr<Session> s = switchSession(test::parse(words));
        // gtest allows one stderr capture at a time, so this one has to be ended below before the
        // next row starts another.
        testing::internal::CaptureStderr();
        switch (row.stage) {
        case Stage::Previews: stagePreviews(*s, 0, 70, 0); break;
        case Stage::SessionStart: stageSessionStartScenes(*s); break;
        case Stage::StartupChecks: runStartupChecks(*s); break;
        case Stage::Scene: stageCaptureScene(*s); break;
        }
        const std::string log = testing::internal::GetCapturedStderr();
        if (row.words[0] == "--solhand" && row.words[1] == "no_such_thing") {
            EXPECT_NE(log.find("--solhand: unknown item 'no_such_thing'"), std::string::npos) << log;
        }
        // A failed ASSERT inside holds returns from that lambda alone, so the remaining rows still
        // run.
        row.holds(*s);
    }
}

// The debug overlay the frame loop starts with: the profiler's page with
// --profile.
TEST(CaptureSwitches, TheOverlayStartsAtTheLevelItsSwitchAsks)
{
    // startUp needs a real OpenGL display, so a machine without one skips the test rather than
    // failing it.
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    // Declared outside the loop so that the directory for the capture file outlives the session
    // using it.
    const testsupport::TempHome home("tevak2-overlay-start");
    struct Row {
        const char* word;
        int32_t level;
    };
    for (const Row& r : {Row{"--profile", 2}}) {
        SCOPED_TRACE(r.word);
        Session s;
        // An empty result means that the start went through; otherwise ASSERT leaves the test
        // before the overlay level of a session that did not start is read.
        ASSERT_FALSE(startUp(s, test::parse({r.word, "--screenshot", (home.dir() / "c.png").string()})).has_value());
        EXPECT_EQ(s.frame.overlayLevel, r.level);
    }
}
