/*
 * Checks the staging steps that turn capture options into a posed scene, from small name and
 * number parsers up to whole sessions over a fixed world. The parser tests compare tables of
 * inputs with literal results. The scene tests put a Dimension into a Session, set activeDim and
 * args, and only then call the staging step, because it works from that state; they then inspect
 * the player, inventory, entities or log. The steps report on stderr, so tests that read the
 * report bracket the call with a gtest capture.
 */
#include "game/sidemodes/FractalJourney.h"
#include "server/Args.h"
#include "staging/CaptureStaging.h"
#include "staging/StagingNames.h"
#include "staging/StartupDemos.h"
#include "session/state/TheftWarning.h"
#include "staging/DemoStage.h"
#include "staging/DemoStageSets.h"
#include "level/LevelData.h"
#include "block/ItemIds.h"
#include "staging/StartupChecks.h"
#include "staging/StartScreen.h"
#include "session/state/GameState.h"
#include "staging/WaterTest.h"
#include "world/DimId.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"
#include "dimension/Dimension.h"
#include "game/portalguns/PortalGun.h"
#include "server/DimensionTable.h"
#include "server/WorldSession.h"
#include "entity/Camera.h"
#include "entity/EntityManager.h"
#include "session/Session.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using namespace tevak2;

namespace {

struct StagedDimCase {
    const char* dim;
    const char* structure;
    int expected; // -1: the overworld is kept
};

// Builds count ticks in which those up to and including index lastChangeTick have 3 changes and
// the rest keep their default. With (33, 600) there are 34 busy ticks, indices 0 to 33, and then
// 566 quiet ones; a lastChangeTick of -1 gives a run that is quiet from the start.
std::vector<WaterTestTick> waterTicksChangingUntil(int lastChangeTick, int count)
{
    std::vector<WaterTestTick> ticks(static_cast<size_t>(count));
    for (int k = 0; k <= lastChangeTick && k < count; ++k)
        ticks[static_cast<size_t>(k)].changes = 3;
    return ticks;
}

} // namespace

TEST(CaptureStaging, SceneNamesChooseTheirDimension)
{
    // Either word can choose on its own: library gives 2 with no dimension named. Case matters, so
    // Inferno keeps the overworld where inferno gives 1, and a pair that names no dimension, such
    // as fourest with school_room9, keeps it too.
    const StagedDimCase cases[] = {
        {"inferno", "", 1},           {"", "library", 2},          {"jade", "crater", 2},
        {"", "hairdryer", 1},         {"", "lavender_cliffs", 4},  {"bob", "", 3},
        {"cirrus", "", 11},           {"the_zodazed", "", 12},     {"jorv_pocket", "pad", 13},
        {"crucible_labs", "", 14},    {"ark", "", 7},              {"poop_dimension", "", 9},
        {"dungeon_gate", "", 10},     {"fractal_world", "", 8},    {"fourest", "school_room9", -1},
        {"Inferno", "", -1},          {"", "", -1},
    };
    for (const StagedDimCase& c : cases) {
        const std::optional<DimId> d = stagedDimensionFor(c.dim, c.structure);
        EXPECT_EQ(d ? static_cast<int>(*d) : -1, c.expected) << c.dim << " / " << c.structure;
    }
}

TEST(CaptureStaging, EntryHeightsAndNameTests)
{
    // No dimension at all gives 74, 80 and 60, the same heights as Second. In these rows the scan
    // starts above the spawn height, and the fixed floor is never above it.
    struct HeightCase {
        std::optional<DimId> d;
        int spawn, scan, fixed;
    };
    const HeightCase heights[] = {
        {DimId::Inferno, 78, 110, 40}, {DimId::Weed, 86, 120, 70},   {DimId::Fractal, 32, 80, 32},
        {DimId::Poop, 70, 82, 65},     {DimId::Latte, 112, 125, 104}, {DimId::JorvPocket, 116, 145, 116},
        {DimId::Second, 74, 80, 60},   {std::nullopt, 74, 80, 60},
    };
    for (const HeightCase& h : heights) {
        const DimensionEntryHeights e = dimensionEntryHeights(h.d);
        EXPECT_EQ(e.spawn, h.spawn);
        EXPECT_EQ(e.scanFrom, h.scan);
        EXPECT_EQ(e.fixedFloor, h.fixed);
    }
    // A name made of nothing but the suffix does not count: something has to stand before it.
    EXPECT_FALSE(structEndsWith("_route", "_route"));
    EXPECT_TRUE(structEndsWith("chamber3_route", "_route"));
    EXPECT_FALSE(structEndsWith("chamber3_routeB", "_route"));
    // Numbers that are too large are held at 23. Without digits straight after chamber the result
    // is 0, so the minus in chamber-4 is not read as a sign; text after the digits is ignored.
    EXPECT_EQ(stagedChamberIndex("chamber99_timer"), 23);
    EXPECT_EQ(stagedChamberIndex("chamber_over"), 0);
    EXPECT_EQ(stagedChamberIndex("chamber-4"), 0);
    EXPECT_EQ(stagedChamberIndex("chamber7_button"), 7);
    EXPECT_EQ(stagedChamberIndex("over"), 0);
    // Digit 9 is not a room: room 0 is turned by the seed.
    EXPECT_EQ(stagedSchoolRoom("school_room9", 13), (0 - 5 + 8) % 8);
    // The seed turns the room back by its remainder modulo 8: 16 leaves 0, so room 6 stays 6,
    // while 7 gives (2 - 7 + 8) % 8 = 3 for room 2. Adding 8 keeps the result from going negative.
    EXPECT_EQ(stagedSchoolRoom("school_room6", 16), 6);
    EXPECT_EQ(stagedSchoolRoom("school_room2", 7), 3);
}

TEST(CaptureStaging, PocketAddressAndBiasOptions)
{
    // The prefix chooses the base: 0x1F is 16 + 15 = 31 and 017 is octal, 8 + 7 = 15. The range
    // ends at the largest 32-bit value; one more is refused, not wrapped, and so is text that is
    // not a number as a whole.
    EXPECT_EQ(parseStagedAddress("0x1F"), 31u);
    EXPECT_EQ(parseStagedAddress("017"), 15u);
    EXPECT_EQ(parseStagedAddress("4294967295"), 0xFFFFFFFFu);
    for (const char* bad : {"", "4294967296", "12abc", "-3", " 7", "0x"})
        EXPECT_FALSE(parseStagedAddress(bad).has_value()) << bad;

    JorvBias bias;
    addStagedJorvBias("inferno:3,jade,,Noah:5,:4", bias);
    EXPECT_FLOAT_EQ(bias.source[static_cast<int>(JorvSource::Inferno)], 3.0f);
    EXPECT_FLOAT_EQ(bias.source[static_cast<int>(JorvSource::Jade)], 2.0f);
    // Only the source names are lower-cased, so a capital matches nothing; a
    // nameless item is contained in every name and so goes to the first source.
    EXPECT_FLOAT_EQ(bias.source[static_cast<int>(JorvSource::Overworld)], 4.0f);
    // 3 + 2 + 4 = 9: the empty item between the two commas and the 5 of Noah add nothing to any
    // source.
    EXPECT_FLOAT_EQ(bias.total(), 9.0f);
}

TEST(WaterTest, SettlingVerdicts)
{
    // The verdict counts ticks from 1: the last change is at index 33, which is tick 34, and the
    // first quiet tick after it is 35. The total is 34 busy ticks of 3 changes, 102, and the peak
    // is the 3 of a single tick.
    SettlingVerdict v = judgeSettling(waterTicksChangingUntil(33, 600), 0, -1);
    EXPECT_EQ(v.convergedTick, 35);
    EXPECT_FALSE(v.failed);
    EXPECT_EQ(v.total, 34 * 3);
    EXPECT_EQ(v.peak, 3);

    EXPECT_EQ(judgeSettling(waterTicksChangingUntil(-1, 600), 0, -1).convergedTick, 1);

    v = judgeSettling(waterTicksChangingUntil(599, 600), 0, -1);
    EXPECT_EQ(v.convergedTick, -1);
    EXPECT_TRUE(v.failed);

    // Updates still pending at the end fail the run although the changes stopped. The converged
    // tick is reported all the same, so it does not prove success by itself.
    std::vector<WaterTestTick> leftOver = waterTicksChangingUntil(33, 600);
    leftOver.back().pending = 1;
    v = judgeSettling(leftOver, 0, -1);
    EXPECT_EQ(v.convergedTick, 35);
    EXPECT_TRUE(v.failed);
    EXPECT_EQ(v.finalPending, 1u);

    // The second argument passes at 8 and fails at 9. The third is the latest tick allowed for
    // converging, with -1 for no limit: converging at 35 passes a limit of 35 and fails one of 34.
    EXPECT_TRUE(judgeSettling(waterTicksChangingUntil(33, 600), 9, -1).failed);
    EXPECT_FALSE(judgeSettling(waterTicksChangingUntil(33, 600), 8, 35).failed);
    EXPECT_TRUE(judgeSettling(waterTicksChangingUntil(33, 600), 0, 34).failed);

    EXPECT_TRUE(fallArrivedInTime(60));
    EXPECT_FALSE(fallArrivedInTime(61));
    EXPECT_FALSE(fallArrivedInTime(-1));
}

TEST(StartupChecks, BiomeBlendPairs)
{
    // Plains and Forest differ enough in tint; the heights decide.
    EXPECT_TRUE(biomeBlendPairPasses(2, 3, 70, 74));
    EXPECT_FALSE(biomeBlendPairPasses(2, 3, 70, 75));
    EXPECT_FALSE(biomeBlendPairPasses(2, 3, 66, 67));
    EXPECT_FALSE(biomeBlendPairPasses(2, 2, 70, 70)); // one tint: no border to see
    EXPECT_FALSE(biomeBlendPairPasses(2, 1, 70, 70));
}

// The check walks the chunk-border grid row by row from (-2048,-2048) and poses
// the camera at the first border that passes; a world with no such border fails
// the run, and outside the overworld the check is not made.
TEST(StartupChecks, BiomeBlendCheckPosesAtTheFirstChunkBorder)
{
    struct Case {
        GenMode mode;
        DimId active;
        std::optional<int> status;
        const char* line; // the log line's head, empty for none
    };
    const Case cases[] = {
        {GenMode::Overworld, DimId::Overworld, std::nullopt, "biome blend QA: biomes "},
        {GenMode::Superflat, DimId::Overworld, 1, "biome blend QA: no suitable border found"},
        {GenMode::Overworld, DimId::Inferno, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        Session s;
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, c.mode, SuperflatConfig{});
        // Slot 0 holds an overworld in the Inferno row too; only activeDim differs, so that row
        // shows that the check goes by the active dimension.
        s.world.activeDim = c.active;
        s.world.args.biomeBlendPreview = true;
        const glm::vec3 start = s.world.player.pos;
        testing::internal::CaptureStderr();
        const std::optional<int> status = runStartupChecks(s);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << static_cast<int>(c.mode);
        if (*c.line == '\0') {
            EXPECT_EQ(log.find("biome blend"), std::string::npos) << log;
            continue;
        }
        const size_t at = log.find(c.line);
        ASSERT_NE(at, std::string::npos) << log;
        if (c.status) {
            EXPECT_EQ(s.world.player.pos, start);
            continue;
        }
        int a = 0, b = 0, x = 0, z = 0;
        ASSERT_EQ(std::sscanf(log.c_str() + at, "biome blend QA: biomes %d/%d boundary %d,%d", &a, &b, &x, &z), 4)
            << log;
        EXPECT_EQ(x, -2032);
        EXPECT_EQ(z, -1984);
        const WorldGen& gen = s.world.dimensions[0]->generator();
        const int ha = gen.terrainHeightAt(x, z), hb = gen.terrainHeightAt(x + 16, z);
        EXPECT_EQ(a, static_cast<int>(gen.biomeAt(x, z)));
        EXPECT_EQ(b, static_cast<int>(gen.biomeAt(x + 16, z)));
        EXPECT_TRUE(biomeBlendPairPasses(a, b, ha, hb));
        // The higher side sets the height, so the pose clears both: heights of 70 and 74 would put
        // the player at 92.
        EXPECT_EQ(s.world.player.pos, glm::vec3(x + 26.0f, std::max(ha, hb) + 18.0f, z + 26.0f));
        const Camera& cam = s.world.player.camera;
        const glm::vec3 toBorder = glm::normalize(glm::vec3(x + 8.0f, ha + 1.0f, z) - cam.pos);
        // A cosine above 0.9999 keeps the view within about 0.8 degrees of the point one block
        // above the border's ground.
        EXPECT_GT(glm::dot(cam.front(), toBorder), 0.9999f);
    }
}

TEST(StartScreen, MenuNamesOpenTheirScreen)
{
    // A name that matches nothing, including Pause with its capital, falls back to the main menu.
    // Since main gives the same state, MainMenu does not tell a known name from an unknown one.
    const std::pair<const char*, int32_t> cases[] = {
        {"warning", GameState::PhotosensitivityWarning}, {"splash2", GameState::Title},
        {"game-ingame", GameState::SettingsMenu},        {"jade-notice", GameState::Paused},
        {"solgameover", GameState::Dead},                {"superflat-biomes", GameState::CreateWorld},
        {"load-delete", GameState::WorldList},           {"account-full", GameState::Account},
        {"multiplayer-direct", GameState::OnlinePlay},   {"antipiracy", GameState::PiracyJoke},
        {"crystalcredits", GameState::Playing},          {"no-such-screen", GameState::MainMenu},
        {"main", GameState::MainMenu},                   {"Pause", GameState::MainMenu},
    };
    for (const auto& [name, state] : cases)
        EXPECT_EQ(startScreenState(name), state) << name;
}

TEST(CaptureStaging, TripOptionsAdvanceTheJourney)
{
    // The first four fields are options, the last three the journey's state after them. Pages
    // count pushes: 3 reach passage 3, but 15 stop at 5. That last row also asks for the
    // inventory, which stays shut there, while the row with time 30 and no contact opens it.
    struct TripCase {
        bool lost;
        float time;
        int pages;
        bool inventory;
        bool contact;
        int passage;
        bool inventoryOpen;
    };
    // Past the question (passage 5) no push turns a page until it is answered.
    const TripCase cases[] = {
        {false, -1.0f, 0, false, false, 0, false}, {false, 30.0f, 0, true, false, 0, true},
        {true, -1.0f, 0, false, true, 0, false},   {true, -1.0f, 3, false, true, 3, false},
        {true, -1.0f, 15, true, true, 5, false},
    };
    for (const TripCase& c : cases) {
        Args a;
        a.fractalLost = c.lost;
        a.tripTime = c.time;
        a.tripPage = c.pages;
        a.tripInventory = c.inventory;
        FractalJourney j;
        j.selectedSlot = 4;
        advanceStagedJourney(j, a);
        EXPECT_EQ(j.contact(), c.contact) << c.pages << " " << c.time;
        EXPECT_EQ(j.passage(), c.passage) << c.pages << " " << c.time;
        EXPECT_EQ(j.inventoryOpen(), c.inventoryOpen) << c.pages << " " << c.time;
        EXPECT_EQ(j.selectedSlot, 0) << "the journey starts afresh";
    }
}

TEST(StartupDemos, CarCameraNamesAndTheTheftWarning)
{
    // An empty name asks for no camera and gives no value, while an unknown one such as First
    // still gives 1, the same as overhead.
    EXPECT_FALSE(stagedCarCamera("").has_value());
    const std::pair<const char*, int> cams[] = {{"first", 0}, {"second", 2}, {"cinematic", 3}, {"overhead", 1},
                                                {"First", 1}};
    for (const auto& [name, cam] : cams)
        EXPECT_EQ(stagedCarCamera(name).value_or(-1), cam) << name;

    // Starts from a used counter so that the reset shows. Staged at 12.5, the warning counts as
    // begun at 11.5, so it is already one second old.
    TheftWarning w;
    w.counter = 7;
    stageTheftWarning(w, 12.5);
    EXPECT_TRUE(w.shown && w.hudShown);
    EXPECT_EQ(w.counter, 0);
    EXPECT_DOUBLE_EQ(w.startedAt, 11.5);
}

TEST(CaptureStaging, GalleryPagesAndNeighbourArmour)
{
    const std::vector<int> first = galleryPage(0);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    const std::vector<int> second = galleryPage(1);
    ASSERT_FALSE(second.empty());
    EXPECT_GT(second.front(), first.back()) << "the next six, in order";
    const std::vector<int> last = galleryPage(1000);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(galleryPage(999), last) << "a page past the end shows the last page";
    // Types 5 and 25 are left out of the gallery. Pages past the last repeat it, so the sweep may
    // run beyond the real page count.
    for (int page = 0; page < 40; ++page)
        for (const int t : galleryPage(page))
            EXPECT_TRUE(t != 5 && t != 25) << "page " << page;
    using Armour = std::array<uint16_t, 4>;
    // The two whole sets are four consecutive ids from 494 + 4 * n, so set 3 starts at 494 + 12 =
    // 506. -1 leaves the middle two places empty, and -2 all four. The parentheses round Armour
    // keep the commas in its braces from splitting the macro's arguments.
    EXPECT_EQ(neighbourArmour(0), (Armour{494, 495, 496, 497}));
    EXPECT_EQ(neighbourArmour(3), (Armour{506, 507, 508, 509}));
    EXPECT_EQ(neighbourArmour(-1), (Armour{498, ITEM_NONE, ITEM_NONE, 505}));
    EXPECT_EQ(neighbourArmour(-2), (Armour{ITEM_NONE, ITEM_NONE, ITEM_NONE, ITEM_NONE}));
}

TEST(CaptureStaging, CompassPlacesSitAroundTheLevelFront)
{
    LevelData level;
    // Facing +x: right is +z, whatever the pitch.
    stageCompassPlaces(level, 0, {10.0f, 70.0f, 20.0f}, glm::normalize(glm::vec3(1.0f, -0.5f, 0.0f)));
    EXPECT_TRUE(level.campfireSpawnValid && level.lastDeathValid);
    // The places follow the view flattened to the ground: the campfire 60 behind and 40 to the
    // left, the death 80 ahead and 70 to the right. If the flattened direction were not made unit
    // length again, the pitch would shrink 60 to about 54 and put the campfire near x = -44.
    EXPECT_EQ(level.campfireSpawnX, 10 - 60);
    EXPECT_EQ(level.campfireSpawnZ, 20 - 40);
    EXPECT_EQ(level.campfireSpawnY, 70);
    EXPECT_NEAR(level.lastDeathX, 10.0 + 80.0, 1e-3);
    EXPECT_NEAR(level.lastDeathZ, 20.0 + 70.0, 1e-3);
    EXPECT_EQ(level.lastDeathDim, 0);
}

// A biome's name poses the capture over a column of that biome, found from the
// origin; a name of no biome is left to the scenes after it.
TEST(CaptureStaging, BiomeNamesPoseOverTheirOwnBiome)
{
    Session s;
    s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, GenMode::Overworld,
                                                        SuperflatConfig{});
    s.world.activeDim = DimId::Overworld;
    const WorldGen& gen = s.world.dimensions[0]->generator();
    struct Case {
        const char* name;
        Biome biome;
        const char* scene; // the kind of vista the log names
    };
    const Case cases[] = {
        {"plains", Biome::Plains, "landscape"},
        {"desert", Biome::Desert, "landscape"},
        {"river", Biome::River, "biome"},
        {"kelp", Biome::KelpForest, "biome"},
    };
    for (const Case& c : cases) {
        // Clears the switches of the row before; the screenshot has to be set again because this
        // wipes it too.
        s.world.args = Args{};
        s.world.args.screenshot = "capture.png";
        s.world.args.structure = c.name;
        s.world.player.flying = false;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(stageCaptureScene(s)) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string head = std::string(c.name) + " " + c.scene + " vista: (";
        const size_t at = log.find(head);
        ASSERT_NE(at, std::string::npos) << c.name << ": " << log;
        int x = 0, z = 0;
        ASSERT_EQ(std::sscanf(log.c_str() + at + head.size(), "%d,%d", &x, &z), 2) << log;
        EXPECT_EQ(gen.biomeAt(x, z), c.biome) << c.name << " at " << x << "," << z;
        EXPECT_NE(log.find("found=1"), std::string::npos) << log;
        EXPECT_TRUE(s.world.player.flying) << c.name;
    }
    s.world.args = Args{};
    s.world.args.screenshot = "capture.png";
    s.world.args.structure = "shapes";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(stageCaptureScene(s));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("vista"), std::string::npos);
}

// The portal chamber staged in a Jorv pocket opens its portals in that pocket,
// as a shot fired there would, so the pocket's view shows them.
TEST(StartupChecks, APortalChamberInAPocketOpensItsPortalsThere)
{
    Session s;
    s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, GenMode::Overworld,
                                                        SuperflatConfig{});
    auto pocket = std::make_unique<Dimension>(DimId::JorvPocket, 4242, "", false, GenMode::Overworld,
                                              SuperflatConfig{});
    s.world.dimensionRuns.pocket = pocket.get();
    s.world.activeDim = DimId::JorvPocket;
    s.world.args.portalGun = true;
    s.world.player.pos = glm::vec3(0.5f, 90.0f, 0.5f);
    testing::internal::CaptureStderr();
    runStartupChecks(s);
    testing::internal::GetCapturedStderr();
    const PortalPair& pair = s.world.portalGun.pairs[0];
    ASSERT_TRUE(pair.linked());
    for (const PortalOpening& o : pair.p) {
        EXPECT_EQ(o.dim, static_cast<int32_t>(DimId::JorvPocket));
        // Besides its dimension, an opening holds the id of the very instance it lies in, which
        // here is 4242, the number this pocket was built with.
        EXPECT_EQ(o.address, dimensionInstanceId(s.world.dimensionRuns, *pocket));
        EXPECT_EQ(o.address, 4242u);
    }
    // pocket is declared after s and so destroyed before it; the pointer is cleared first so that
    // the session is not torn down while still pointing at a dead dimension.
    s.world.dimensionRuns.pocket = nullptr;
}

// The chisel set hands the player a chisel and sixteen planks to try the
// showroom with; the explosives set puts nothing into the hands, which keep
// what the player held. Both pose the player.
TEST(CaptureStaging, TheChiselSetHandsAChiselAndPlanksAndTheExplosivesSetLeavesTheHands)
{
    struct Case {
        const char* what;
        void (*arm)(Args&);
        glm::vec3 pose; // from the stage column
        ItemStack hand, offhand;
    };
    const Case cases[] = {
        {"chisel set", [](Args& a) { a.chiselDemo = true; }, {0.5f, 3.2f, -5.0f}, ItemStack(items::Chisel, 1),
         ItemStack(itemOfBlock(BlockId::Planks), 16)},
        {"explosives set", [](Args& a) { a.tntDemo = true; }, {0.5f, 5.5f, -11.0f}, ItemStack(items::Stick, 3),
         ItemStack()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, GenMode::Superflat, SuperflatConfig{});
        s.world.activeDim = DimId::Overworld;
        s.world.args.screenshot = "capture.png";
        c.arm(s.world.args);
        s.world.inventory.selected = 2;
        // The selected slot starts with three sticks, so the two outcomes differ: the chisel
        // replaces them, and the explosives set has to leave exactly these.
        s.world.inventory.slot(2) = ItemStack(items::Stick, 3);
        const int sx = 10, sy = 4, sz = -20;
        ASSERT_TRUE(stageDemoSet(s, sx, sy, sz));
        EXPECT_EQ(s.world.inventory.slot(2), c.hand);
        EXPECT_EQ(s.world.inventory.offhand(), c.offhand);
        const glm::vec3 pose = glm::vec3(sx, sy, sz) + c.pose;
        EXPECT_LT(glm::distance(s.world.player.pos, pose), 1e-4f);
    }
}

// The gun model capture keeps one dropped dislocator lying in front of the
// camera for the whole run: its long life is the drop's own, not another
// entity's, even when the drop is the first entity of the world.
TEST(CaptureStaging, TheGunModelDropLivesOnItsOwn)
{
    // With the cow spawned first the drop is no longer the first entity, so a long life written to
    // a fixed place in the list would land on the cow and fail the zero lifetime check below.
    for (const bool crowded : {false, true}) {
        SCOPED_TRACE(crowded ? "after a cow" : "alone");
        Session s;
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, GenMode::Superflat, SuperflatConfig{});
        s.world.activeDim = DimId::Overworld;
        s.world.args.screenshot = "capture.png";
        s.world.args.wildlife = "gunmodel";
        EntityManager& em = *s.world.dimensions[0]->entities;
        if (crowded)
            em.spawn(EntityType::Cow, {0.5f, 5.0f, 0.5f});
        const int sx = 10, sy = 4, sz = -20;
        ASSERT_TRUE(stageDemoSet(s, sx, sy, sz));
        int drops = 0;
        // A spawned entity can still be waiting in the pending list, so both lists are searched.
        for (const std::vector<Entity>* list : {&em.entities(), &em.pending()})
            for (const Entity& e : *list) {
                if (e.type != EntityType::DroppedItem) {
                    EXPECT_EQ(e.lifetime, 0.0f);
                    continue;
                }
                ++drops;
                EXPECT_EQ(e.item, ItemStack(items::CervicalDislocator, 1));
                EXPECT_EQ(e.itemId, items::CervicalDislocator);
                EXPECT_EQ(e.lifetime, 1000000.0f);
                EXPECT_LT(glm::distance(e.pos, glm::vec3(sx + 0.5f, sy + 1.1f, sz + 0.5f)), 1e-4f);
            }
        EXPECT_EQ(drops, 1);
    }
}

// The liquid gun scene marks what it shows: the gel view beside a portal
// chamber, the gun itself seen otherwise; never both.
TEST(StartupChecks, TheLiquidGunSceneMarksWhatItShows)
{
    struct Case {
        bool portalGun;
        int gel;
        bool gelView, gunSeen;
        // The gun mode that gel leads to: 0 and 3 are taken as they are, while 9 is held at 6.
        uint8_t mode;
    };
    const Case cases[] = {
        {false, 0, false, true, 0},
        {false, 9, false, true, 6},
        {true, 3, true, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portalGun);
        Session s;
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, GenMode::Superflat, SuperflatConfig{});
        s.world.activeDim = DimId::Overworld;
        s.world.player.pos = glm::vec3(0.5f, 10.0f, 0.5f);
        s.world.args.liquidGun = true;
        s.world.args.portalGun = c.portalGun;
        s.world.args.liquidGel = c.gel;
        testing::internal::CaptureStderr();
        runStartupChecks(s);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.play.gelView, c.gelView);
        EXPECT_EQ(s.play.liquidGunSeen, c.gunSeen);
        EXPECT_EQ(s.play.gunMode, c.mode);
        EXPECT_EQ(s.world.player.mode, GameMode::Creative);
    }
}

// A world without the asked biome frames the origin: a water biome from just
// above the water, a land one from the inland height.
TEST(CaptureStaging, BiomeVistasWithoutTheirBiomeFrameTheOrigin)
{
    Session s;
    s.world.dimensions[0] =
        std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, GenMode::Superflat, SuperflatConfig{});
    s.world.activeDim = DimId::Overworld;
    // Read from the generator so that the expected poses follow the flat world's own height: with
    // h at 10 a water biome is framed from 15 and a land one from 25. The water height is capped
    // at 59, which takes over once h is above 54.
    const int h = s.world.dimensions[0]->generator().terrainHeightAt(0, 0);
    struct Case {
        const char* name;
        glm::vec3 pose;
    };
    const Case cases[] = {
        {"kelp", {0.5f, std::min(h + 5.0f, 59.0f), -7.5f}},
        {"deep_ocean", {0.5f, std::min(h + 5.0f, 59.0f), -7.5f}},
        {"taiwan", {14.5f, h + 15.0f, -18.5f}},
        {"desert", {14.5f, h + 15.0f, -18.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.world.args = Args{};
        s.world.args.screenshot = "capture.png";
        s.world.args.structure = c.name;
        testing::internal::CaptureStderr();
        // Staging counts as done even though the biome is not there; found=0 in the log is what
        // tells the two cases apart.
        EXPECT_TRUE(stageCaptureScene(s));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string(c.name) + " biome vista: (0,0) surf=" + std::to_string(h) + " found=0"),
                  std::string::npos)
            << log;
        EXPECT_FLOAT_EQ(s.world.player.pos.x, c.pose.x);
        EXPECT_FLOAT_EQ(s.world.player.pos.y, c.pose.y);
        EXPECT_FLOAT_EQ(s.world.player.pos.z, c.pose.z);
    }
}
