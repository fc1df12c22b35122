// The loop in play on scripted input, later scripts: a survival player loads a
// furnace with ore and fuel and takes the ingot out; the altar cabinet's school
// game from the title to the report card; the gallery of the later creature families.

#include "support/GlTestSupport.h"
#include "support/Items.h"
#include "support/PastMenusRun.h"
#include "support/PlayWindow.h"
#include "support/TempHome.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "collision/PortalOpening.h"
#include "render/MobRenderer.h"
#include "crafting/Crafting.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "game/progression/Achievements.h"
#include "session/state/GameState.h"
#include "render/Screenshots.h"
#include "session/Session.h"
#include "util/KeyCodes.h"
#include "server/ProgressionInPlay.h"
#include "session/world/Streaming.h"
#include "ui/InventoryScreen.h"
#include "ui/Menus.h"
#include "util/Paths.h"
#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "world/ChunkManager.h"
#include "world/WorldClock.h"
#include "world/themed/TutorialWorld.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "PlayScriptSteps.h"

namespace tevak2 {

using namespace playsteps;

namespace {

// The furnace a survival player meets first: placed in front of them, opened
// with the use button, loaded by shift-clicks, and emptied of its ingot.
struct FurnaceScript {
    // Passes since playStart, stored by afterEvents and read back by afterFrame, so both hooks of
    // one pass agree on the number. It stays 0 while the world loads, which is why the script's
    // time limit also needs a bound on run.pass.
    int frame = 0;
    int playStart = -1;
    glm::ivec3 cell{0};
    bool opened = false, loaded = false, smelting = false, smelted = false, taken = false;
    int ingotsAfter = 0;
    // Frame of the latest try at taking the ingot, rewritten on each try until one finds it. From
    // then on it is fixed, and the crafting viewer steps count from it: with doneAt 230, v == 7 is
    // frame 237.
    int doneAt = -1;
    // The crafting viewer in hand afterwards: both catalogues, search and a page turn.
    bool viewerOpened = false, viewerSearched = false, viewerPaged = false, viewerClosed = false;
    bool tiersOpened = false, tiersClosed = false;
    glm::ivec3 guideCell{0};
    // Rows listed before the search and rows left while it is active. The test compares the two,
    // so neither depends on a fixed number of recipes.
    size_t viewerRows = 0, viewerMatches = 0;
};

// Shift-clicks the first slot of a region holding the item; false when none does.
bool shiftClickFurnaceSlot(InventoryScreen& screen, ItemId item, bool container)
{
    // At most one quickMove per call: the loop returns right after it, so the view is not used
    // once the move has changed the slots. The result says that a matching slot was found, not
    // that its items found room on the other side.
    for (const InventoryScreen::SlotView& v : screen.views_) {
        const bool inContainer = v.region == InventoryScreen::RegContainer;
        if (inContainer == container && v.st->id == item && v.st->count > 0) {
            screen.quickMove(v);
            return true;
        }
    }
    return false;
}

void aimAt(Player& p, const glm::vec3& target)
{
    // Yaw 0 looks along +x and yaw 90 along +z; a positive pitch looks up. For an offset of (2,
    // -1, 0) the yaw is atan2(0, 2) = 0 and the pitch asin(-1 / 2.236), about -26.6 degrees. The
    // target must not be the eye itself, because the offset's length is a divisor.
    const glm::vec3 d = target - p.eyePos();
    p.camera.yaw = glm::degrees(std::atan2(d.z, d.x));
    p.camera.pitch = glm::degrees(std::asin(d.y / glm::length(d)));
    p.syncCamera();
}

} // namespace

// Two hooks drive the run. afterEvents writes the input and block changes for a pass, and
// afterFrame looks at what that pass made of them, setting the flags that let the next step begin.
// The expectations run after the loop has ended, on the values kept in FurnaceScript.
TEST(PlayScript, SurvivalFurnaceSmeltsOreWithFuelAndGivesTheIngot)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_furnace", 2);
    FurnaceScript sc;
    const ItemId ore = itemOfBlock(BlockId::IronOre);
    const ItemId planks = itemOfBlock(BlockId::Planks);
    run.driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        run.beginPass(s);
        if (run.pass == 0)
            s.settings.renderScale = 0.5f; // the screen is what this play looks at
        // The script waits until afterFrame has seen the Playing state once and noted playStart,
        // so however long loading takes, its frame numbers start from the same point.
        if (s.frame.gameState != GameState::Playing || sc.playStart < 0)
            return;
        const int f = run.pass - sc.playStart;
        sc.frame = f;
        Player& p = s.world.player;
        Dimension* d = currentDimension(s.world);
        if (f == 1 && d != nullptr) {
            p.mode = GameMode::Survival;
            s.world.inventory.add(ore, 1);
            s.world.inventory.add(planks, 2);
            // The furnace goes two cells away along whichever horizontal axis the view leans to. A
            // front of (0.8, -0.1, 0.6) gives step (2, 0, 0), and step / 2 is then the one cell
            // between. A tie goes to z.
            const glm::vec3 front = p.camera.front();
            const glm::ivec3 step = std::fabs(front.x) > std::fabs(front.z) ? glm::ivec3(front.x > 0 ? 2 : -2, 0, 0)
                                                                           : glm::ivec3(0, 0, front.z > 0 ? 2 : -2);
            // floor, not a plain cast, finds the player's cell: at x = -0.5 the cell is -1, while
            // truncation would give 0 and shift the furnace by one.
            sc.cell = glm::ivec3(glm::floor(p.pos)) + step;
            // Nothing between the player and the furnace catches the ray.
            for (const glm::ivec3& c : {sc.cell - step / 2, sc.cell - step / 2 + glm::ivec3(0, 1, 0),
                                        sc.cell + glm::ivec3(0, 1, 0)})
                d->world.setBlock(c.x, c.y, c.z, BlockId::Air);
            d->world.setBlock(sc.cell.x, sc.cell.y, sc.cell.z, BlockId::Furnace);
        }
        // The aim is set on three frames before the click on frame 5, so the view already rests on
        // the furnace's centre when the use button goes down.
        if (f >= 2 && f <= 4)
            aimAt(p, glm::vec3(sc.cell) + glm::vec3(0.5f));
        if (f == 5)
            in.scripted.mouse[1] = 1; // the use button on the furnace
        // Frame 8 comes after the check on frame 7 that the screen is open on the right slots. The
        // second move is tried only if the ore was found, so loaded means that both items were in
        // the player's own slots.
        if (f == 8 && s.inventoryScreen && s.inventoryScreen->isOpen()) {
            InventoryScreen& screen = *s.inventoryScreen;
            sc.loaded = shiftClickFurnaceSlot(screen, ore, false) && shiftClickFurnaceSlot(screen, planks, false);
        }
        // afterFrame sets smelted, so the take happens on a later pass than the one that produced
        // the ingot. It is tried again each frame while the screen is open, this time searching
        // the container's slots instead of the player's.
        if (sc.smelted && !sc.taken && s.inventoryScreen && s.inventoryScreen->isOpen()) {
            sc.taken = shiftClickFurnaceSlot(*s.inventoryScreen, items::IronIngot, true);
            sc.doneAt = f;
        }
        // Escape waits three frames so that the picture of the emptied furnace, taken one frame
        // after the ingot, still shows the open screen. The screen has to be gone before the
        // viewer is used at v == 7.
        if (sc.doneAt >= 0 && f == sc.doneAt + 3)
            in.scripted.keys[kEscape] = 1;
        if (sc.doneAt < 0)
            return;
        // The second half runs on v: 6 puts the viewer in hand, 7 uses it, 8 scrolls, 9 types, 10
        // closes, 11 builds a block to aim at, 12 uses the viewer on it while sneaking, and 14
        // closes again.
        const int v = f - sc.doneAt;
        if (v == 6) {
            // The viewer replaces whatever the selected hotbar slot held, so the use one frame
            // later acts with it without a change of selection.
            s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(items::CraftingViewer, 1);
            aimAt(p, p.camera.pos + glm::vec3(0.01f, 40.0f, 0.0f)); // the sky: no block takes the use
        }
        if (v == 7)
            in.scripted.mouse[1] = 1;
        if (v == 8)
            in.onScroll(-1.0);
        if (v == 9) // the keys too: E, T and S are game keys that must not act while the viewer types
            for (const char c : std::string("steel")) {
                // Letter keys are numbered by their capital's character code: 's' is 115 - 97 + 65
                // = 83. Each letter is sent in three forms, as a held key, as a press event and as
                // typed text, since game keys and text fields can listen to different ones.
                const int key = c - 'a' + 'A';
                in.scripted.keys[static_cast<size_t>(key)] = 1;
                in.onKey(key, 1, 0);
                in.onChar(static_cast<unsigned char>(c));
            }
        if (v == 10 || v == 14)
            in.scripted.keys[kEscape] = 1;
        // The first Escape came on the frame before, so the recipe catalogue is closed by now. The
        // target is one cell above the feet's level, with both cells in front of it emptied so
        // that the view ray reaches it.
        if (v == 11 && d != nullptr) {
            // A block two steps ahead of wherever the player stands now.
            const glm::ivec3 feet = glm::ivec3(glm::floor(p.pos));
            for (const glm::ivec3& c : {feet + glm::ivec3(1, 0, 0), feet + glm::ivec3(1, 1, 0)})
                d->world.setBlock(c.x, c.y, c.z, BlockId::Air);
            sc.guideCell = feet + glm::ivec3(2, 1, 0);
            d->world.setBlock(sc.guideCell.x, sc.guideCell.y, sc.guideCell.z, BlockId::Stone);
        }
        if (v == 11 || v == 12)
            aimAt(p, glm::vec3(sc.guideCell) + glm::vec3(0.5f));
        // Sneak and the use button must go down on the same frame, because it is the pair that
        // asks for the other catalogue. Both are set for this frame alone.
        if (v == 12)
            in.scripted.keys[static_cast<size_t>(s.settings.key(Bind::Sneak))] = 1;
        if (v == 12)
            in.scripted.mouse[1] = 1; // sneak-use on a block: the block and tool catalogue
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass(1.0 / 30.0);
        if (s.frame.gameState == GameState::Playing && sc.playStart < 0)
            sc.playStart = run.pass;
        const int f = sc.frame;
        Dimension* d = currentDimension(s.world);
        // Null until the furnace has slots stored for its cell, so each check below tests it
        // first. The lookup is repeated each pass and the pointer is not kept from one pass to the
        // next.
        const ContainerStore::Slots* slots = d ? d->containers.get(sc.cell) : nullptr;
        // Comparing addresses shows that the screen works on the storage of this very furnace, not
        // on a copy or on another container with equal contents.
        if (f == 7)
            sc.opened = s.inventoryScreen && s.inventoryScreen->isOpen() && slots != nullptr &&
                        s.inventoryScreen->machineSlots() == slots->data();
        // Slots 3 and 5 carry numbers in their count, not items: 5 is the progress, halfway at
        // 100, and 3 is above zero while fuel burns. The test is for exactly 100, so the time step
        // per pass must be short enough for some pass to end on that count.
        if (slots != nullptr && (*slots)[5].count == 100 && !sc.smelting) {
            sc.smelting = (*slots)[3].count > 0;
            writeScreenshot(*s.device, paths::exeDir() + "/play_furnace.png", s.window->fbWidth, s.window->fbHeight);
        }
        if (slots != nullptr && (*slots)[2].id == items::IronIngot)
            sc.smelted = true;
        // Counted again on each pass after the take, so the value tested at the end is the last
        // one. An ingot doubled or lost by the later viewer steps would show up in it.
        if (sc.taken)
            sc.ingotsAfter = s.world.inventory.count(items::IronIngot);
        if (sc.doneAt >= 0 && f == sc.doneAt + 1)
            writeScreenshot(*s.device, paths::exeDir() + "/play_furnace_taken.png", s.window->fbWidth,
                            s.window->fbHeight);
        const CraftingViewerScreen& viewer = s.play.screens.viewer;
        // Worked out as in afterEvents, with -1 standing for the time before any take, so that
        // none of the checks below can match early.
        const int v = sc.doneAt >= 0 ? f - sc.doneAt : -1;
        if (v == 7) {
            sc.viewerOpened = viewer.isOpen() && viewer.view() == 0;
            sc.viewerRows = viewer.entryCount();
        }
        if (v == 8)
            sc.viewerPaged = viewer.isOpen() && viewer.pageIndex() == 1;
        // Page 0 here also proves that the search turned the page back, since the check one frame
        // earlier requires page 1. The inventory and chat tests catch a typed letter that leaked
        // through to a game key.
        if (v == 9) {
            sc.viewerSearched = viewer.isOpen() && viewer.search() == "steel" && viewer.pageIndex() == 0 &&
                                !(s.inventoryScreen && s.inventoryScreen->isOpen()) && !s.chat.isOpen;
            sc.viewerMatches = viewer.filteredEntryCount();
            writeScreenshot(*s.device, paths::exeDir() + "/play_crafting_viewer.png", s.window->fbWidth,
                            s.window->fbHeight);
        }
        if (v == 10)
            sc.viewerClosed = !viewer.isOpen();
        if (v == 12) {
            sc.tiersOpened = viewer.isOpen() && viewer.view() == 1;
            writeScreenshot(*s.device, paths::exeDir() + "/play_tool_catalogue.png", s.window->fbWidth,
                            s.window->fbHeight);
        }
        if (v == 14)
            sc.tiersClosed = !viewer.isOpen();
        // The script ends one frame after its last check at v == 14. The other two limits stop a
        // stuck run: 420 frames for a smelt that does not finish, and 3000 passes for a world that
        // does not load, when f stays at 0.
        if ((sc.doneAt >= 0 && f >= sc.doneAt + 15) || f > 420 || run.pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(sc.playStart, 0) << "the world never finished loading";
    EXPECT_TRUE(sc.opened) << "the use button opens the furnace's own slots";
    EXPECT_TRUE(sc.loaded) << "shift-clicks move the ore and the planks into the furnace";
    EXPECT_TRUE(sc.smelting) << "halfway through, the fuel burns";
    EXPECT_TRUE(sc.smelted) << "200 machine ticks smelt the ore";
    EXPECT_TRUE(sc.taken) << "a shift-click takes the ingot out";
    EXPECT_EQ(sc.ingotsAfter, 1);
    EXPECT_TRUE(sc.viewerOpened) << "using the crafting viewer opens the recipe catalogue";
    // Strictly more rows than crafting recipes, so the catalogue has to list other entries besides
    // them.
    EXPECT_GT(sc.viewerRows, Crafting::recipes().size());
    EXPECT_TRUE(sc.viewerPaged) << "a wheel notch turns to the second page";
    EXPECT_TRUE(sc.viewerSearched) << "typed letters become the search, go back to page 1 and open nothing else";
    // Together with the next line this puts the matches strictly between none and all: a filter
    // that drops everything fails here, and one that drops nothing fails there.
    EXPECT_GT(sc.viewerMatches, 0u);
    EXPECT_LT(sc.viewerMatches, sc.viewerRows);
    EXPECT_TRUE(sc.viewerClosed) << "Escape closes the viewer";
    EXPECT_TRUE(sc.tiersOpened) << "a sneaking use on a block opens the block and tool catalogue";
    EXPECT_TRUE(sc.tiersClosed);
}

namespace {

// What the school game's play saw, frame by frame of the cabinet visit.
struct SchoolScript {
    int playStart = -1;
    int frame = -1;
    // Set four frames ahead of the moment the Weed dimension is first seen, so it may lie in the
    // future. The altar script does not start until the frame count reaches it.
    int weedAt = -1;
    glm::ivec3 cabinet{0};
    // Frames on which each stage was first seen, -1 until then. A stage's input is timed from the
    // stage before, so slow loading or a long walk moves the whole script along and does not break
    // it.
    int openedAt = -1, runAt = -1, quizAt = -1, caughtAt = -1, secondRunAt = -1, wonAt = -1, leftAt = -1;
    int answered = 0;
    bool titleSeen = false, teacherWoke = false, prizeGiven = false, closedAgain = false;
    // After the cabinet: the altar's pong challenge, then the quick search and the two wheels.
    int pongAt = -1, pongWonAt = -1, quickAt = -1, modeWheelAt = -1, jorvWheelAt = -1;
    int shardsBefore = 0, shardsAfter = 0, pongWinLines = 0;
    bool pongChallenge = false, equippedBanner = false, modeWheelOpen = false, jorvWheelOpen = false;
    bool wheelsClosed = false;
    // Then a death: the grave, the death menu and the respawn at the world spawn.
    int deadAt = -1, respawnedAt = -1;
    glm::vec3 deathPos{0.0f};
    bool graveFound = false, carriedNothing = false, respawnedWhole = false, atOverworld = false;
    int notebooksBefore = 0, notebooksAfter = 0, caughtLines = 0, escapedLines = 0, slippedLines = 0;
    // Entries are not removed after use. The frame number grows on each call of schoolApply, so an
    // entry matches once and then lies in the past.
    std::vector<std::pair<int, int>> keys; // pass, key: one press each
    std::vector<std::pair<int, std::string>> typing;
};

// Queues a press for frame `at`. For the current frame it must be called before schoolApply; an
// entry for a frame already gone by has no effect.
void schoolPress(SchoolScript& sc, int at, int key)
{
    sc.keys.push_back({at, key});
}

// Turns the queued entries for frame f into input. A key is both marked as held and sent as a
// press event, so code that polls and code that waits for events see the same press. Typed text
// goes in as characters alone.
void schoolApply(Input& in, const SchoolScript& sc, int f)
{
    for (const auto& [at, key] : sc.keys)
        if (f == at) {
            in.scripted.keys[static_cast<size_t>(key)] = 1;
            in.onKey(key, 1, 0);
        }
    for (const auto& [at, text] : sc.typing)
        if (f == at)
            for (const char c : text)
                in.onChar(static_cast<unsigned char>(c));
}

// Counts lines equal to the whole text, not lines that contain it. The test expects exactly 1, so
// a message sent twice fails just as a missing one does.
int schoolChatCount(const Session& s, const char* text)
{
    int n = 0;
    for (const Chat::Line& l : s.chat.lines)
        n += l.text == text ? 1 : 0;
    return n;
}

} // namespace

// The Weed dimension's fun altar opens the school game on its cabinet: the
// title, a walk into a notebook and its quiz answered by typing, the teacher's
// catch and its game-over screen, then a second run out of the fourth exit to
// the report card and the altar's prize, and Escape twice back to the world.
TEST(PlayScript, AltarCabinetSchoolGameFromTitleToCaughtAndTheReportCard)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_school");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 2;
    args.dim = "weed";
    // The game reads its time from this variable, which only afterFrame advances. Waits in the
    // script are therefore counted in frames and do not depend on how fast the machine draws.
    double clock = 10.0;
    int pass = 0;
    SchoolScript sc;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        // Before the first pass the input is detached from its device and the state is forced to
        // Loading, so real keys and the opening notice cannot disturb the script.
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            s.settings.gameModeHints = false;
            s.settings.renderScale = 0.5f;
        }
        // Cleared on each pass before anything is scripted, so a key counts as held only on the
        // passes that set it again. Leaving it out of the next pass is how the script releases it.
        in.scripted.keys.fill(0);
        in.scripted.mouse.fill(0);
        // Half a second on the death screen, then RESPAWN, the menu's first row.
        if (sc.deadAt >= 0 && sc.respawnedAt < 0 && pass - sc.playStart == sc.deadAt + 30) {
            in.scripted.keys[static_cast<size_t>(kEnter)] = 1;
            in.onKey(kEnter, 1, 0);
        }
        // Nothing below runs on the death screen, which is why the press for RESPAWN stands above
        // this line.
        if (s.frame.gameState != GameState::Playing || sc.playStart < 0)
            return;
        const int f = pass - sc.playStart;
        sc.frame = f;
        Player& p = s.world.player;
        Dimension* d = currentDimension(s.world);
        Tevak4Game& g = s.play.screens.school;
        typeChatCommand(in, f, 5, "/dim 5");
        if (sc.weedAt < 0 || f < sc.weedAt)
            return;
        const int w = f - sc.weedAt;
        if (w == 1 && d != nullptr) {
            const glm::vec3 front = p.camera.front();
            const glm::ivec3 step = std::fabs(front.x) > std::fabs(front.z) ? glm::ivec3(front.x > 0 ? 2 : -2, 0, 0)
                                                                           : glm::ivec3(0, 0, front.z > 0 ? 2 : -2);
            sc.cabinet = glm::ivec3(glm::floor(p.pos)) + step;
            for (const glm::ivec3& c : {sc.cabinet - step / 2, sc.cabinet - step / 2 + glm::ivec3(0, 1, 0),
                                        sc.cabinet + glm::ivec3(0, 1, 0)})
                d->world.setBlock(c.x, c.y, c.z, BlockId::Air);
            d->world.setBlock(sc.cabinet.x, sc.cabinet.y, sc.cabinet.z, BlockId::WeedFunAltar);
            // A baseline, so that the prize is measured as a difference of seven whatever the
            // player already carries.
            sc.notebooksBefore = s.world.inventory.count(items::Tevak4Notebook);
        }
        if (w >= 2 && w <= 4)
            aimAt(p, glm::vec3(sc.cabinet) + glm::vec3(0.5f));
        if (w == 5)
            in.scripted.mouse[1] = 1; // the use button on the altar
        if (sc.openedAt >= 0 && f == sc.openedAt + 3)
            schoolPress(sc, f, kEnter); // PLAY
        // The run starts in the bottom hall; a few steps north of the first classroom's notebook.
        if (sc.runAt >= 0 && f == sc.runAt + 3) {
            // Position and cell are set together and must agree: (12.5, 6.4) lies in cell (12, 6).
            // The yaw is in radians, a quarter turn to the negative side.
            g.playerPos = {12.5f, 6.4f};
            g.playerCell = {12, 6};
            g.playerYaw = -1.5707964f;
        }
        // The key is set anew for each of at most 16 frames, runAt + 4 to runAt + 19. With the
        // cabinet's clock at 0.1 a frame that is 1.6 seconds of walking, cut short as soon as the
        // quiz opens.
        if (sc.runAt >= 0 && sc.quizAt < 0 && f > sc.runAt + 3 && f < sc.runAt + 20)
            in.scripted.keys[static_cast<size_t>(87)] = 1;
        // An answer every five frames, with Enter one frame after its text. For quizAt = 100 the
        // texts go in at 103, 108 and 113 and the Enters at 104, 109 and 114. The answer is read
        // from the game's own question, so it is right whatever was asked. The counter rises on
        // typing, not on acceptance.
        if (sc.quizAt >= 0 && sc.answered < 3 && f >= sc.quizAt + 3 && (f - sc.quizAt - 3) % 5 == 0) {
            sc.typing.push_back({f, std::to_string(g.questions[sc.answered].answer)});
            schoolPress(sc, f + 1, kEnter);
            ++sc.answered;
        }
        // Awake now, the teacher stands right beside the player.
        if (sc.teacherWoke && sc.caughtAt < 0 && g.phase() == Tevak4Game::Phase::Playing)
            g.teacherPos = g.playerPos + glm::vec2(0.3f, 0.0f);
        // The key comes two frames after the picture of the game-over screen. PLAY follows three
        // frames later, when the title is up again.
        if (sc.caughtAt >= 0 && f == sc.caughtAt + 16)
            schoolPress(sc, f, kSpace); // any key: back to the title
        if (sc.caughtAt >= 0 && f == sc.caughtAt + 19)
            schoolPress(sc, f, kEnter); // PLAY again
        // Sets the second run up at its end: all seven notebooks in hand, the teacher moved away
        // with a next step at 1e9, far beyond the scripted clock, and the player placed before the
        // exit that is left.
        if (sc.secondRunAt >= 0 && f == sc.secondRunAt + 2) {
            g.debugGiveNotebooks(7);
            g.teacherPos = {3.5f, 1.5f};
            g.teacherNextStep = 1e9;
            // The three flags and the counter below describe the same thing and are set together.
            // Exit 3 stays open as the way out.
            for (int k = 0; k < 3; ++k)
                g.exitClosed[k] = true;
            g.exitsClosed = 3;
            g.playerPos = {17.5f, 25.4f};
            g.playerYaw = 1.5707964f;
        }
        if (sc.secondRunAt >= 0 && sc.wonAt < 0 && f > sc.secondRunAt + 2 && f < sc.secondRunAt + 20)
            in.scripted.keys[static_cast<size_t>(87)] = 1;
        // Each Escape steps back one level, so two are needed, three frames apart. The first waits
        // until the report card has been captured at wonAt + 3.
        if (sc.wonAt >= 0 && (f == sc.wonAt + 4 || f == sc.wonAt + 7))
            schoolPress(sc, f, kEscape); // to the title, then out of the cabinet
        // The altar again: its second challenge is the pong match.
        if (sc.leftAt >= 0 && f == sc.leftAt + 1) {
            // The walk moved the player; the altar, now at its second challenge, goes where the view meets.
            if (d != nullptr && s.play.hit.hit) {
                // The stage is read from the old cell before sc.cabinet moves to the new one.
                // Placing the altar without that state would lose the progress from the school
                // game, and its next use would not start the pong match.
                const uint8_t stage = d->world.getBlockState(sc.cabinet.x, sc.cabinet.y, sc.cabinet.z);
                sc.cabinet = s.play.hit.cell;
                d->world.setBlockWithState(sc.cabinet.x, sc.cabinet.y, sc.cabinet.z, BlockId::WeedFunAltar, stage);
            }
        }
        if (sc.leftAt >= 0 && f >= sc.leftAt + 1 && f <= sc.leftAt + 3)
            aimAt(p, glm::vec3(sc.cabinet) + glm::vec3(0.5f));
        if (sc.leftAt >= 0 && f == sc.leftAt + 4)
            in.scripted.mouse[1] = 1;
        WeedPongState& pong = s.play.screens.pong;
        // Done one frame after the picture of the match. The ball is past the right edge at 1.03
        // and still moving right, while the paddle stands at 0.8 and the ball at 0.05, so the
        // point is decided at once. The shards are counted before the win can pay.
        if (sc.pongAt >= 0 && f == sc.pongAt + 3 && pong.active) {
            pong.ball = {1.03f, 0.05f}; // the computer's paddle is far: the point is the player's
            pong.ballVel = {1.0f, 0.0f};
            pong.cpuY = 0.8f;
            sc.shardsBefore = s.world.inventory.count(items::ZuvovozShardWeed);
        }
        // Tab held a few frames opens the search; its release equips the pointed item.
        if (sc.pongWonAt >= 0 && f >= sc.pongWonAt + 2 && f <= sc.pongWonAt + 6)
            in.scripted.keys[static_cast<size_t>(kKeyTabForSearch)] = 1;
        // The press event is sent once, while the held state lasts five frames, pongWonAt + 2 to
        // pongWonAt + 6. The release is frame pongWonAt + 7, where nothing sets the key again.
        if (sc.pongWonAt >= 0 && f == sc.pongWonAt + 2)
            in.onKey(kKeyTabForSearch, 1, 0);
        // The game-mode key tapped: the wheel stays open for a click; Escape closes it.
        if (sc.quickAt >= 0 && f == sc.quickAt + 8)
            schoolPress(sc, f, s.settings.key(Bind::ModeWheel));
        if (sc.modeWheelAt >= 0 && f == sc.modeWheelAt + 3)
            schoolPress(sc, f, kEscape);
        // The pocket gun in hand and its wheel key.
        if (sc.modeWheelAt >= 0 && f == sc.modeWheelAt + 6) {
            s.world.inventory.slot(s.world.inventory.selected) = ItemStack(items::JorvsPortalGun, 1);
        }
        if (sc.modeWheelAt >= 0 && f == sc.modeWheelAt + 7)
            schoolPress(sc, f, s.settings.key(Bind::JorvWheel));
        if (sc.jorvWheelAt >= 0 && f == sc.jorvWheelAt + 3)
            schoolPress(sc, f, kEscape);
        // Items must not be kept, or there would be no grave to look for. The position is noted
        // before the health drops, because the respawn moves the player elsewhere.
        if (sc.jorvWheelAt >= 0 && f == sc.jorvWheelAt + 6) {
            s.world.level.keepItemsOnDeath = false;
            sc.deathPos = p.pos;
            p.health = 0.0f;
        }
        // Last on purpose: the steps above queue presses for the current frame, and only a call
        // after them can still deliver those in this pass.
        schoolApply(in, sc, f);
    };
    driver.afterFrame = [&](Session& s) {
        // Counted up first, so playStart becomes the number of the coming pass and the script's
        // first frame is 0.
        ++pass;
        // The cabinet's waits are on the wall clock; tenths of a second keep its frames few.
        clock += s.play.screens.school.open() ? 0.1 : 1.0 / 30.0;
        if (s.frame.gameState == GameState::Playing && sc.playStart < 0)
            sc.playStart = pass;
        const int f = sc.frame;
        const Tevak4Game& g = s.play.screens.school;
        // Being in the dimension is not enough; play must have resumed too, or the altar would be
        // placed while the world is still loading.
        if (sc.weedAt < 0 && s.world.activeDim == DimId::Weed && s.frame.gameState == GameState::Playing)
            sc.weedAt = f + 4; // a moment to land
        const auto shot = [&s](const char* name) {
            writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
        };
        // Judged once, on the first frame the cabinet is open. The comparison with sc.cabinet
        // shows that the game was opened by the altar the script placed and will report back to
        // it.
        if (sc.openedAt < 0 && g.open()) {
            sc.openedAt = f;
            sc.titleSeen = g.phase() == Tevak4Game::Phase::Title && g.hasAltar() && g.altar() == sc.cabinet;
        }
        if (sc.openedAt >= 0 && f == sc.openedAt + 2)
            shot("play_school_title.png");
        if (sc.runAt < 0 && g.phase() == Tevak4Game::Phase::Playing)
            sc.runAt = f;
        if (sc.runAt >= 0 && f == sc.runAt + 2)
            shot("play_school_hall.png");
        if (sc.quizAt < 0 && g.phase() == Tevak4Game::Phase::Quiz)
            sc.quizAt = f;
        if (sc.quizAt >= 0 && f == sc.quizAt + 5)
            shot("play_school_quiz.png");
        // The teacher also has to be awake with exactly one notebook and no wrong answer. This is
        // the real proof that the typed answers were accepted, since sc.answered only counts what
        // was typed.
        if (!sc.teacherWoke && g.teacherAwake() && g.phase() == Tevak4Game::Phase::Playing)
            sc.teacherWoke = g.notebooks() == 1 && g.wrongAnswers == 0;
        if (sc.caughtAt < 0 && g.phase() == Tevak4Game::Phase::GameOver) {
            sc.caughtAt = f;
            sc.caughtLines = schoolChatCount(s, "[TEVAK 4] Caught by MR. HUE. Education has consequences.");
        }
        if (sc.caughtAt >= 0 && f == sc.caughtAt + 14)
            shot("play_school_caught.png");
        // The bound on f ties this start to the second press of PLAY, so secondRunAt cannot be set
        // before the script has asked for a new run.
        if (sc.caughtAt >= 0 && sc.secondRunAt < 0 && f > sc.caughtAt + 19 &&
            g.phase() == Tevak4Game::Phase::Playing)
            sc.secondRunAt = f;
        if (sc.wonAt < 0 && g.phase() == Tevak4Game::Phase::Won) {
            sc.wonAt = f;
            sc.escapedLines =
                schoolChatCount(s, "[TEVAK 4] You escaped the schoolhouse. The altar now offers Ultra Fun Pong.");
            sc.notebooksAfter = s.world.inventory.count(items::Tevak4Notebook);
            const Dimension* d = currentDimension(s.world);
            sc.prizeGiven = d && d->world.getBlockState(sc.cabinet.x, sc.cabinet.y, sc.cabinet.z) == 1;
        }
        if (sc.wonAt >= 0 && f == sc.wonAt + 3)
            shot("play_school_report.png");
        if (sc.wonAt >= 0 && sc.leftAt < 0 && f > sc.wonAt + 7 && !g.open()) {
            sc.leftAt = f;
            sc.slippedLines = schoolChatCount(s, "[TEVAK 4] You slipped out of class.");
            sc.closedAgain = true;
        }
        const WeedPongState& pong = s.play.screens.pong;
        if (sc.leftAt >= 0 && sc.pongAt < 0 && pong.active) {
            sc.pongAt = f;
            sc.pongChallenge = pong.challenge && pong.altar == sc.cabinet;
        }
        if (sc.pongAt >= 0 && f == sc.pongAt + 2)
            shot("play_pong.png");
        // The match ends for either side's point, so an inactive match alone does not mean a win.
        // The shard count and the chat line, read on the same frame, tell who won.
        if (sc.pongAt >= 0 && sc.pongWonAt < 0 && f > sc.pongAt + 3 && !pong.active) {
            sc.pongWonAt = f;
            sc.shardsAfter = s.world.inventory.count(items::ZuvovozShardWeed);
            sc.pongWinLines = schoolChatCount(s, "[PONG] One point. Two games beaten. Weed Zuvovoz Shard earned.");
        }
        const QuickHotbarSearchState& quick = s.play.screens.quick;
        if (sc.pongWonAt >= 0 && sc.quickAt < 0 && quick.active)
            sc.quickAt = f;
        if (sc.quickAt >= 0 && f == sc.quickAt + 2)
            shot("play_quick_search.png");
        // Tried on each frame after the search closes until it holds once, then kept. The banner
        // runs out by itself, so a later look could miss it.
        if (sc.quickAt >= 0 && !quick.active && !sc.equippedBanner)
            sc.equippedBanner = s.world.now < quick.equippedUntil && !quick.equippedName.empty();
        if (sc.quickAt >= 0 && sc.modeWheelAt < 0 && s.play.modeWheel.isOpen())
            sc.modeWheelAt = f;
        // The key was down for one frame only. That the wheel is still open two frames later shows
        // that letting the key go did not close it.
        if (sc.modeWheelAt >= 0 && f == sc.modeWheelAt + 2) {
            sc.modeWheelOpen = s.play.modeWheel.isOpen();
            shot("play_mode_wheel.png");
        }
        if (sc.modeWheelAt >= 0 && sc.jorvWheelAt < 0 && s.play.screens.jorvWheel.isOpen())
            sc.jorvWheelAt = f;
        if (sc.jorvWheelAt >= 0 && f == sc.jorvWheelAt + 2) {
            sc.jorvWheelOpen = s.play.screens.jorvWheel.isOpen();
            shot("play_tuning_wheel.png");
        }
        if (sc.jorvWheelAt >= 0 && f == sc.jorvWheelAt + 5)
            sc.wheelsClosed = !s.play.screens.jorvWheel.isOpen() && !s.play.modeWheel.isOpen();
        const int now = pass - sc.playStart;
        if (sc.deadAt < 0 && s.frame.gameState == GameState::Dead) {
            sc.deadAt = now;
            // Checked on the shard the pong match paid, an item the player is known to have owned
            // just before dying.
            sc.carriedNothing = s.world.inventory.count(items::ZuvovozShardWeed) == 0;
            if (const Dimension* d = currentDimension(s.world)) {
                const glm::ivec3 at(glm::floor(sc.deathPos));
                // Searches 5 by 5 columns from two below to one above the death cell, 100 cells in
                // all. A cell counts only if it holds both the block and a grave record. The loop
                // conditions end the search at the first hit, so a later cell cannot overwrite it.
                for (int dy = -2; dy <= 1 && !sc.graveFound; ++dy)
                    for (int dz = -2; dz <= 2 && !sc.graveFound; ++dz)
                        for (int dx = -2; dx <= 2 && !sc.graveFound; ++dx)
                            sc.graveFound = d->world.getBlock(at.x + dx, at.y + dy, at.z + dz) == BlockId::Gravestone &&
                                            d->graves.exists(at + glm::ivec3(dx, dy, dz));
            }
        }
        if (sc.deadAt >= 0 && now == sc.deadAt + 10)
            shot("play_death_menu.png");
        if (sc.deadAt >= 0 && sc.respawnedAt < 0 && now > sc.deadAt + 30 && s.frame.gameState == GameState::Playing) {
            sc.respawnedAt = now;
            // The second half rules out equal values of zero, which would pass the comparison with
            // a dead player.
            sc.respawnedWhole = s.world.player.health == s.world.player.maxHealth && s.world.player.health > 0.0f;
            sc.atOverworld = s.world.activeDim == DimId::Overworld;
        }
        if (sc.respawnedAt >= 0 && now == sc.respawnedAt + 2)
            shot("play_respawned.png");
        // The first condition is the normal end. Each of the others gives up on one stage that can
        // hang: the death screen, the time after the cabinet, the trip to the Weed dimension, the
        // opening of the altar, then the whole run. The death limit uses now, because f stands
        // still there.
        if ((sc.respawnedAt >= 0 && now >= sc.respawnedAt + 3) || (sc.deadAt >= 0 && now > sc.deadAt + 60) ||
            (sc.leftAt >= 0 && f > sc.leftAt + 120) ||
            (sc.weedAt < 0 && f > 400) || (sc.openedAt < 0 && sc.weedAt >= 0 && f > sc.weedAt + 20) || f > 600 || pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    // The asserts follow the order of the script, so the first to fail names the stage where it
    // stopped and the checks that depend on it are skipped.
    ASSERT_GE(sc.playStart, 0) << "the world never finished loading";
    ASSERT_GE(sc.weedAt, 0) << "the chat command takes the player to the Weed dimension";
    ASSERT_GE(sc.openedAt, 0) << "the use button on the fun altar opens the cabinet";
    EXPECT_TRUE(sc.titleSeen) << "the cabinet opens at the title, as the altar's challenge";
    ASSERT_GE(sc.runAt, 0) << "Enter on PLAY starts a run";
    ASSERT_GE(sc.quizAt, 0) << "walking onto the notebook opens its quiz";
    EXPECT_EQ(sc.answered, 3);
    EXPECT_TRUE(sc.teacherWoke) << "three right answers finish the notebook and wake the teacher";
    ASSERT_GE(sc.caughtAt, 0) << "the teacher beside the player catches them";
    EXPECT_EQ(sc.caughtLines, 1);
    ASSERT_GE(sc.secondRunAt, 0) << "a key after the game-over screen, then PLAY, starts a second run";
    ASSERT_GE(sc.wonAt, 0) << "the fourth exit lets the player out";
    EXPECT_EQ(sc.escapedLines, 1);
    EXPECT_EQ(sc.notebooksAfter, sc.notebooksBefore + 7) << "the altar's prize";
    EXPECT_TRUE(sc.prizeGiven) << "the altar moves on to its second challenge";
    EXPECT_TRUE(sc.closedAgain) << "Escape twice leaves the cabinet";
    EXPECT_EQ(sc.slippedLines, 1);
    ASSERT_GE(sc.pongAt, 0) << "the altar's second use starts the pong match";
    EXPECT_TRUE(sc.pongChallenge) << "as the altar's challenge";
    ASSERT_GE(sc.pongWonAt, 0) << "the player's point ends the match";
    EXPECT_EQ(sc.shardsAfter, sc.shardsBefore + 1) << "the challenge pays one shard";
    EXPECT_EQ(sc.pongWinLines, 1);
    ASSERT_GE(sc.quickAt, 0) << "holding Tab opens the quick hotbar search";
    EXPECT_TRUE(sc.equippedBanner) << "releasing Tab equips the pointed item with its banner";
    ASSERT_GE(sc.modeWheelAt, 0) << "the game-mode key opens the wheel";
    EXPECT_TRUE(sc.modeWheelOpen) << "a tap keeps the wheel open for a click";
    ASSERT_GE(sc.jorvWheelAt, 0) << "the tuning key opens the pocket gun's wheel";
    EXPECT_TRUE(sc.jorvWheelOpen);
    EXPECT_TRUE(sc.wheelsClosed) << "Escape closes each wheel";
    ASSERT_GE(sc.deadAt, 0) << "no health left: the death screen";
    EXPECT_TRUE(sc.graveFound) << "what the player carried lies in a gravestone beside the death";
    EXPECT_TRUE(sc.carriedNothing) << "and the inventory is empty";
    ASSERT_GE(sc.respawnedAt, 0) << "Enter on RESPAWN brings the player back";
    EXPECT_TRUE(sc.respawnedWhole);
    EXPECT_TRUE(sc.atOverworld) << "without a bed or campfire the player wakes at the world spawn";
}

namespace {

// One creature of a gallery page: its kind and look.
struct GalleryKind {
    EntityType type;
    uint8_t variant;
};

// The later creature families, a row per page, the big ones last.
const std::vector<std::vector<GalleryKind>> kGalleryPages = {
    {{EntityType::VantoshObject, 0}, {EntityType::VantoshObject, 1}, {EntityType::VantoshObject, 2},
     {EntityType::VantoshObject, 3}, {EntityType::VantoshObject, 4}, {EntityType::VantoshObject, 5},
     {EntityType::Sipling, 0}, {EntityType::Brewling, 0}},
    {{EntityType::Jorv, 0}, {EntityType::Dilby, 0}, {EntityType::GurgleToilet, 0}, {EntityType::GurgleHalvorn, 0},
     {EntityType::BoilerBot, 0}, {EntityType::ToskoCube, 0}, {EntityType::Gubby, 0}, {EntityType::ArcticFox, 0},
     {EntityType::Walrus, 0}},
    {{EntityType::Kith55, 0}, {EntityType::Boymoder, 0}, {EntityType::Winter, 0}, {EntityType::FirehouseEmployee, 0},
     {EntityType::HostileFirehouseEmployee, 0}, {EntityType::Therian, 0}, {EntityType::Wolfinia, 0},
     {EntityType::Wolfinia, 255}, {EntityType::Mint, 0}, {EntityType::Foxblade, 0}},
    {{EntityType::Rolo, 0}, {EntityType::WeedGoblin, 0}, {EntityType::Orange, 0}, {EntityType::HomeroomRaider, 0},
     {EntityType::NullMite, 0}, {EntityType::PearlWraith, 0}, {EntityType::GlassWatcher, 0},
     {EntityType::LapisLibrarian, 0}, {EntityType::SecondSentinel, 0}},
    {{EntityType::MayorGilt, 0}, {EntityType::Ledger, 0}, {EntityType::Brass, 0}, {EntityType::Wick, 0},
     {EntityType::Pip, 0}, {EntityType::Thread, 0}},
    {{EntityType::Scatling, 0}, {EntityType::CornbackScatling, 0}, {EntityType::DungBubble, 0},
     {EntityType::CornGuard, 0}, {EntityType::ScatlingTrader, 0}, {EntityType::Scavenger, 0},
     {EntityType::Dungworm, 0}, {EntityType::StoolCrab, 0}, {EntityType::MethaneFirefly, 0},
     {EntityType::PipeEel, 0}, {EntityType::Clogling, 0}},
    {{EntityType::SleepyStar, 0}, {EntityType::MiniSleepyStar, 0}, {EntityType::WeedCar, 0},
     {EntityType::SterlingScatlord, 0}, {EntityType::ScatlingRaft, 0}, {EntityType::DungwormQueen, 0}},
    {{EntityType::SepticTank, 0}, {EntityType::Zorvek, 0}, {EntityType::GreatClog, 0}},
};

// A page is spawned on the first of its frames and captured on the last: page 0 on frames 10 and
// 14, page 1 on 15 and 19. The frames between give the creatures time to appear.
constexpr int kGalleryFramesPerPage = 5;

// A spawned creature by its id and its place in the row. The id is looked up afresh each time, so
// no pointer into the entity list is held while that list changes.
struct GalleryPlaced {
    uint32_t netId;
    glm::vec3 pos;
};

struct GalleryScript {
    int playStart = -1;
    int frame = -1;
    glm::vec3 origin{0.0f};
    std::vector<GalleryPlaced> placed;
    // spawned gets an entry for each galleryPage call that spawns, including the empty page at the
    // start, so page i is found at i + 1. changed gets one for each captured page, so there page i
    // is at i.
    std::vector<int> spawned, changed;
    bool summoned = false;
};

// A stone floor in the open air, cleared above, in front of the camera's spot.
void galleryFloor(Dimension& d, const glm::ivec3& o)
{
    // The floor starts four cells ahead and ends at 34, past the farthest row at 30. There is none
    // under the camera itself, so the player has to fly.
    for (int dx = 4; dx <= 34; ++dx)
        for (int dz = -16; dz <= 16; ++dz) {
            d.world.setBlock(o.x + dx, o.y - 1, o.z + dz, BlockId::Stone);
            for (int dy = 0; dy <= 14; ++dy)
                d.world.setBlock(o.x + dx, o.y + dy, o.z + dz, BlockId::Air);
        }
}

// Spawns one page as a row across the view, spaced by the models' widths, facing the camera.
void galleryPage(Session& s, GalleryScript& gs, const std::vector<GalleryKind>& page)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return;
    // The old row is only marked dead, and the entity manager removes it. The ids are then
    // forgotten, so galleryHold no longer touches those creatures.
    for (Entity& e : d->entities->mutableEntities())
        for (const GalleryPlaced& g : gs.placed)
            if (e.netId == g.netId)
                e.alive = false;
    gs.placed.clear();
    float width = 0.0f, depth = 0.0f;
    std::vector<float> widths;
    // Each model gets its larger horizontal extent plus a gap of 0.6. Extents of 1.4 and 2.4 give
    // widths 2.0 and 3.0 and a row 5.0 wide, with centres at z = -1.5 and z = 1.0 from the middle.
    for (const GalleryKind& k : page) {
        const glm::vec3 ext = MobRenderer::modelMetrics(k.type).extent;
        widths.push_back(std::max(ext.x, ext.z) + 0.6f);
        width += widths.back();
        depth = std::max(depth, std::max(ext.x, ext.z));
    }
    // Wider rows stand farther off so that they fit the view; half the deepest model keeps its
    // front away from the camera. The row of the example above stands at 2.75 + 1.2 + 2 = 5.95.
    // The cap of 30 keeps it on the floor.
    const float distance = std::min(30.0f, 0.55f * width + depth / 2.0f + 2.0f);
    float z = -width / 2.0f;
    int count = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        const glm::vec3 at = gs.origin + glm::vec3(distance, 0.0f, z + widths[i] / 2.0f);
        z += widths[i];
        // The reference is used only until the next spawn, which may move the stored entities.
        // What has to last is the netId, kept in placed.
        Entity& e = d->entities->spawn(page[i].type, at);
        e.variant = page[i].variant;
        e.yaw = 180.0f; // facing back along -x, at the camera
        e.age = 1.0f;
        gs.placed.push_back({e.netId, at});
        ++count;
    }
    gs.spawned.push_back(count);
    // Each page puts the camera back in exactly the same place and direction, the empty page
    // included. The pictures are compared pixel by pixel, so a drifting view would count as a
    // change.
    Player& p = s.world.player;
    p.pos = gs.origin;
    p.vel = glm::vec3(0.0f);
    p.camera.yaw = 0.0f; // along +x
    p.camera.pitch = -12.0f;
    p.syncCamera();
}

// Holds the row in place while the page is shown: no walking off, no turning away.
void galleryHold(Session& s, const GalleryScript& gs)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return;
    // Runs before each pass is simulated, so a creature can stray by one pass of movement at most.
    // One summoned through the chat is not in placed and moves freely.
    for (Entity& e : d->entities->mutableEntities())
        for (const GalleryPlaced& g : gs.placed)
            if (e.netId == g.netId) {
                e.pos = g.pos;
                e.vel = glm::vec3(0.0f);
                e.yaw = 180.0f;
            }
}

} // namespace

// The gallery of the later creature families: each page puts a row of them on a
// floor in the open air before the camera and captures it; every page differs
// from the empty floor, so every model of the row is drawn.
TEST(PlayScript, GalleryOfTheLaterCreatureFamilies)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_gallery");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 3;
    double clock = 10.0;
    int pass = 0;
    GalleryScript gs;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    const int pages = static_cast<int>(kGalleryPages.size());
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            s.settings.gameModeHints = false;
        }
        in.scripted.keys.fill(0);
        if (s.frame.gameState != GameState::Playing || gs.playStart < 0)
            return;
        const int f = pass - gs.playStart;
        gs.frame = f;
        // A real frame gives the chunk workers its time: the floor and the rows stand in chunks they remesh,
        // however busy the machine is.
        if (const Dimension* d = currentDimension(s.world); d != nullptr && d->cm)
            for (int k = 0; k < 20 && d->cm->busy(); ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Player& p = s.world.player;
        // Flying holds the player at height 150, well above the ground, where no floor lies
        // beneath the origin. Adding 0.5 to the floored position centres it in its cell: x = -3.2
        // becomes -3.5.
        if (f == 1) {
            s.frame.hudPanels.trailCardShown = true;
            s.frame.hudPanels.trailCardStart = -1.0;
            p.mode = GameMode::Creative;
            p.flying = true;
            gs.origin = glm::vec3(std::floor(p.pos.x) + 0.5f, 150.0f, std::floor(p.pos.z) + 0.5f);
            if (Dimension* d = currentDimension(s.world))
                galleryFloor(*d, glm::ivec3(glm::floor(gs.origin)));
            // An empty page spawns nothing but still sets the camera, so the picture on frame 8
            // shows the bare floor from the view the later pages use.
            galleryPage(s, gs, {});
        }
        // Integer division rounds toward zero, so frames 6 to 9 also give page 0. The test for f
        // >= 10 keeps them out.
        const int page = (f - 10) / kGalleryFramesPerPage;
        if (f >= 10 && (f - 10) % kGalleryFramesPerPage == 0 && page < pages)
            galleryPage(s, gs, kGalleryPages[static_cast<size_t>(page)]);
        // Last, a player summons one through the chat, onto the floor ahead.
        const int summonAt = 10 + pages * kGalleryFramesPerPage;
        // With eight pages this is frame 50. Clearing the last row first leaves the summoned
        // creature alone on the floor when it is captured.
        if (f == summonAt)
            galleryPage(s, gs, {});
        // The offsets are relative to the player at the origin: five ahead along +x, where the
        // floor has begun, and at the height of its surface.
        typeChatCommand(in, f, summonAt + 1, "/summon boymoder ~5 ~ ~");
        // Called after the page change, so a row spawned on this very pass is held from its first
        // step on.
        galleryHold(s, gs);
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && gs.playStart < 0)
            gs.playStart = pass;
        const int f = gs.frame;
        const std::string empty = paths::exeDir() + "/play_gallery_empty.png";
        if (f == 8)
            writeScreenshot(*s.device, empty, s.window->fbWidth, s.window->fbHeight);
        // Frames 54 and 59 match this as well, after the last page, so the page number is checked
        // again inside.
        if (f >= 10 && (f - 10) % kGalleryFramesPerPage == kGalleryFramesPerPage - 1) {
            const int page = (f - 10) / kGalleryFramesPerPage;
            if (page < pages) {
                const std::string shot = paths::exeDir() + "/play_gallery_" + std::to_string(page) + ".png";
                writeScreenshot(*s.device, shot, s.window->fbWidth, s.window->fbHeight);
                gs.changed.push_back(changedMiddlePixels(empty, shot));
            }
        }
        const int summonAt = 10 + pages * kGalleryFramesPerPage;
        // Ten frames after the floor was cleared, nine after the command starts, which leaves time
        // for the typing, the spawn and the drawing.
        if (f == summonAt + 10) {
            const std::string shot = paths::exeDir() + "/play_gallery_summon.png";
            writeScreenshot(*s.device, shot, s.window->fbWidth, s.window->fbHeight);
            bool present = false;
            if (const Dimension* d = currentDimension(s.world))
                for (const Entity& e : d->entities->entities())
                    present |= e.alive && e.type == EntityType::Boymoder;
            // All three are needed: the creature exists, the chat confirms it, and the picture
            // differs from the bare floor. The bound of 300 pixels is far below the 2000 asked of
            // a page, because a single creature covers less than a row.
            gs.summoned = present && chatHas(s, "Summoned boymoder") && changedMiddlePixels(empty, shot) > 300;
        }
        if (f >= summonAt + 12 || pass > 4000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_GE(gs.playStart, 0) << "the world never finished loading";
    // Asserted before the loop, which indexes changed by page and would read past its end if a
    // capture were missing.
    ASSERT_EQ(gs.changed.size(), kGalleryPages.size());
    for (int i = 0; i < pages; ++i) {
        EXPECT_EQ(gs.spawned[static_cast<size_t>(i + 1)], static_cast<int>(kGalleryPages[static_cast<size_t>(i)].size()));
        EXPECT_GT(gs.changed[static_cast<size_t>(i)], 2000) << "page " << i << " shows its creatures in play_gallery_"
                                                            << i << ".png";
    }
    EXPECT_TRUE(gs.summoned) << "/summon puts the creature on the floor, drawn in play_gallery_summon.png";
}

} // namespace tevak2
