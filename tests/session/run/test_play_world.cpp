// The game played end to end through its real loop, window and OpenGL device,
// with scripted keys, mouse buttons and typed text on a scripted clock: a new
// world is created from the menus, walked in, dug and built on, saved from the
// pause menu and left; a second run opens it from the world list and finds
// everything as it was left, with the time played and the slot in hand. A
// /fill typed in the chat over ground far beyond the streamed land is in the
// save as well, laid over that ground.

#include "support/GlTestSupport.h"
#include "support/PlayHarness.h"
#include "block/ItemRegistry.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "render/Screenshots.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "dimension/Dimension.h"
#include "util/Paths.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

using namespace playtest;

constexpr int kChatKey = 84; // T

// What the first run leaves for the second to compare with. The cells are filled in while the
// script digs, places and fills; the player's pose, the slots and the time are taken together
// after SAVE.
struct SavedPlay {
    uint32_t seed = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f, pitch = 0.0f;
    std::vector<ItemStack> slots;
    glm::ivec3 broken{0}, placed{0};
    // Both corners belong to the fill, so the loops over it run with <=.
    glm::ivec3 filledLo{0}, filledHi{0};
    BlockId placedBlock = BlockId::Air;
    int selected = -1;
    float playTime = 0.0f;
    // Also marks that the save has been dealt with: the Quit phase then waits for the main menu,
    // and passes in play are no longer counted.
    bool saved = false;
};

class PlayWorld : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running, so neither test opens a window without a
    // display.
    void SetUp() override
    {
        if (!test::glDisplayAvailable())
            GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    }
};

// One scripted player goes through two runs of the game on the same home folder. The agent is
// called once a pass and works as a state machine: each phase presses something, waits a set
// number of passes and then looks at the result. Results land in locals that are checked after the
// run, and the second agent compares the loaded world with them.
TEST_F(PlayWorld, NewWorldPlayedSavedAndLoadedFromTheList)
{
    const fs::path home = scratchHome();
    ScopedHome scopedHome(home);
    const std::string shot = paths::exeDir() + "/play_ci_world.png";
    // Old pictures are deleted first, so a file left by an earlier test run cannot satisfy the
    // checks below.
    fs::remove(shot);

    // First run: create "ci", walk, dig, build, save, quit
    SavedPlay saved;
    enum Phase { Menus, Form, Enter, Walk, Dig, Select, Place, Use, Shot, Fill, Pause, Quit, Close, Done };
    Phase phase = Menus;
    // phaseFrame is the pass in which the current phase was entered; the waits below are offsets
    // from it.
    int tries = 0, phaseFrame = 0;
    glm::vec3 walkStart{0.0f};
    float walked = 0.0f;
    bool typed = false;
    // Wall time from the create press to the first pass of play, for the report.
    std::chrono::steady_clock::time_point createdAt;
    // Empty until play is first seen, so later passes do not move the time.
    std::optional<std::chrono::steady_clock::time_point> playingAt;
    BlockId brokenWas = BlockId::Air;
    // The use step: a chest put over the player's head opens on a right click
    // (with blocks in hand, nothing is placed against it) and Escape closes it.
    glm::ivec3 chest{0}, faceCell{0};
    BlockId faceBefore = BlockId::Air;
    float aimYaw = 0.0f, aimPitch = 0.0f;
    bool chestOpened = false, chestClosed = false, placedAgainst = false;
    bool filledAhead = false; // nothing had made the land the fill went into
    bool filled = false;
    const std::string useShot = paths::exeDir() + "/play_ci_chest.png";
    fs::remove(useShot);
    // Resets the offset along with the phase, so the new phase's first look comes at offset 1. It
    // returns nothing, which lets the cases leave with return next(...).
    auto next = [&](Phase p, int frame) {
        std::fprintf(stderr, "play script: phase %d at pass %d\n", static_cast<int>(p), frame);
        phase = p;
        phaseFrame = frame;
    };
    int playingPasses = 0; // before the save
    // An ASSERT in here leaves just this call of the lambda, not the test; the run itself goes on
    // to the next pass.
    auto agent = [&](Session& s, Script& script, int frame) {
        const int32_t state = s.frame.gameState;
        Dimension* d = currentDimension(s.world);
        // Passes in the pause menu have another state and are not counted, so the total can be
        // held against the level's play time.
        if (state == GameState::Playing && !saved.saved)
            ++playingPasses;
        switch (phase) {
        case Menus:
            if (frame < 50)
                return;
            if (state == GameState::CreateWorld)
                return next(Form, frame);
            throughMainMenu(s, script, GameState::CreateWorld, tries);
            return;
        case Form:
            // Called again on each pass until it reports the form done; typed carries over between
            // the calls.
            if (fillNewWorldForm(s, script, "ci", "1337", typed)) {
                createdAt = std::chrono::steady_clock::now();
                return next(Enter, frame);
            }
            return;
        case Enter:
            if (state == GameState::Playing && !playingAt)
                playingAt = std::chrono::steady_clock::now();
            // The ten passes count from the form being sent, not from the start of play: after a
            // longer load, walking begins on the first pass in play.
            if (state == GameState::Playing && frame > phaseFrame + 10) {
                walkStart = s.world.player.pos;
                script.held = {kW};
                return next(Walk, frame);
            }
            return;
        case Walk:
            // 180 passes at a 60th of a second are three seconds with W held.
            if (frame < phaseFrame + 180)
                return;
            script.held.clear();
            // Height is left out, so a fall or a climb does not pass for walking.
            walked = glm::length(glm::vec2(s.world.player.pos.x - walkStart.x, s.world.player.pos.z - walkStart.z));
            // Looks down at the ground ahead, to have a block within reach for the dig.
            s.world.player.camera.pitch = -55.0f;
            s.world.player.syncCamera();
            return next(Dig, frame);
        case Dig: {
            const RaycastHit& t = s.controller->target;
            // The target is worked out by the game's own passes, so it gets a few of them to
            // follow the new pitch before it is read.
            if (frame == phaseFrame + 5) {
                ASSERT_TRUE(t.hit) << "nothing in reach in front";
                // The cell is remembered because the target moves on to the block behind as soon
                // as this one breaks.
                saved.broken = t.cell;
                brokenWas = d->world.getBlock(t.cell.x, t.cell.y, t.cell.z);
                // Button 0 is the left one, and -1 below lets go. It is held over many passes
                // since digging takes time.
                script.holdMouse = 0;
            }
            if (frame > phaseFrame + 5 && d->world.getBlock(saved.broken.x, saved.broken.y, saved.broken.z) == BlockId::Air) {
                script.holdMouse = -1;
                // A few blocks further on, so the new block stands on the ground in view.
                s.world.player.camera.yaw += 35.0f;
                s.world.player.camera.pitch = -22.0f;
                s.world.player.syncCamera();
                return next(Select, frame);
            }
            // After 900 passes, fifteen seconds of scripted time, the failure is noted but the
            // script carries on, so the later steps still report and the run can end by its usual
            // way.
            if (frame > phaseFrame + 900) {
                ADD_FAILURE() << "the block in front never broke";
                script.holdMouse = -1;
                return next(Select, frame);
            }
            return;
        }
        case Select:
            if (frame == phaseFrame + 1) {
                const ItemId cobble = ItemRegistry::byName("cobblestone");
                ASSERT_NE(cobble, ITEM_NONE);
                // Slots count from 0 and the number keys from 1, so key 5 has to select index 4.
                // The stack is put there directly, so the test does not depend on what the dig
                // gave.
                s.world.inventory.slot(4) = ItemStack(cobble, 16);
                script.key(kKey5);
            }
            if (frame == phaseFrame + 6) {
                EXPECT_EQ(s.world.inventory.selected, 4);
                return next(Place, frame);
            }
            return;
        case Place: {
            const RaycastHit& t = s.controller->target;
            if (frame == phaseFrame + 2) {
                ASSERT_TRUE(t.hit);
                // A block is placed in the free cell at the face looked at: for cell (10, 63, 4)
                // hit from above, the normal (0, 1, 0) gives (10, 64, 4). It is noted before the
                // click, because afterwards the target may be the new block.
                saved.placed = t.cell + t.normal;
                script.holdMouse = 1;
            }
            // The right button is down for three passes, and the cell is read seven passes after
            // its release.
            if (frame == phaseFrame + 5)
                script.holdMouse = -1;
            if (frame == phaseFrame + 12) {
                saved.placedBlock = d->world.getBlock(saved.placed.x, saved.placed.y, saved.placed.z);
                EXPECT_NE(saved.placedBlock, BlockId::Air)
                    << "no block was placed at " << saved.placed.x << "," << saved.placed.y << "," << saved.placed.z
                    << " from " << s.world.player.pos.x << "," << s.world.player.pos.y << "," << s.world.player.pos.z << " held "
                    << s.world.inventory.slot(s.world.inventory.selected).id << " mode " << static_cast<int>(s.world.player.mode);
                return next(Use, frame);
            }
            return;
        }
        case Use: {
            if (frame == phaseFrame + 1) {
                // Two cells above the head, looking straight up: nothing else is in the way.
                const glm::ivec3 head = glm::ivec3(glm::floor(s.world.player.eyePos()));
                // With the eyes at height 84.62 the head's cell is 84, the cell cleared is 85 and
                // the chest stands at 86.
                chest = head + glm::ivec3(0, 2, 0);
                d->world.setBlock(head.x, head.y + 1, head.z, BlockId::Air);
                d->world.setBlock(chest.x, chest.y, chest.z, BlockId::Chest);
                // The aim is kept to be put back at the end of this phase; otherwise the
                // screenshot and the saved view would look at the sky.
                aimYaw = s.world.player.camera.yaw;
                aimPitch = s.world.player.camera.pitch;
                s.world.player.camera.pitch = 89.0f;
                s.world.player.syncCamera();
            }
            if (frame == phaseFrame + 3) {
                const RaycastHit& t = s.controller->target;
                EXPECT_TRUE(t.hit && t.cell == chest)
                    << "the chest is not under the cross-hair: hit " << t.hit << " at " << t.cell.x << ","
                    << t.cell.y << "," << t.cell.z << ", chest " << chest.x << "," << chest.y << "," << chest.z;
                // The cell at the chest's visible face, where a block would land if the click went
                // through to placing. Its content is read before the click, to compare with
                // afterwards.
                faceCell = t.cell + t.normal;
                faceBefore = d->world.getBlock(faceCell.x, faceCell.y, faceCell.z);
                script.mouse(1);
            }
            if (frame == phaseFrame + 8) {
                // Read on the same offset at which capture takes its picture, two passes before
                // Escape is pressed.
                chestOpened = s.inventoryScreen->isOpen();
                placedAgainst = d->world.getBlock(faceCell.x, faceCell.y, faceCell.z) != faceBefore;
            }
            if (frame == phaseFrame + 10)
                script.key(kEscape);
            if (frame == phaseFrame + 16) {
                // Escape must close the chest and do no more: had it opened the pause menu too,
                // the state would not be Playing.
                chestClosed = !s.inventoryScreen->isOpen() && state == GameState::Playing;
                s.world.player.camera.yaw = aimYaw;
                s.world.player.camera.pitch = aimPitch;
                s.world.player.syncCamera();
                return next(Shot, frame);
            }
            return;
        }
        case Shot:
            // The picture is taken at offset 3 and the chat key comes at 4, so the chat line is
            // not in it.
            if (frame == phaseFrame + 4) {
                script.key(kChatKey);
                return next(Fill, frame);
            }
            return;
        case Fill:
            // The chat gets three passes to open before the text; letters sent sooner could miss
            // it.
            if (frame == phaseFrame + 3) {
                // 40 chunks east, beyond every streamed chunk, inside one chunk: through the
                // ground and the air over it.
                const glm::ivec3 at = glm::ivec3(glm::floor(s.world.player.pos)) + glm::ivec3(640, 0, 0);
                // Masking off the low four bits gives the chunk's first cell, also below zero:
                // 1000 becomes 992 and the fill starts at 996, while -5 becomes -16 and it starts
                // at -12. Starting at 4, its 3 by 2 cells stay inside the 16.
                saved.filledLo = {(at.x & ~15) + 4, 58, (at.z & ~15) + 4};
                saved.filledHi = saved.filledLo + glm::ivec3(2, 14, 1);
                // Has to be asked before the command is sent, since the fill may bring the chunk
                // in.
                filledAhead = d->world.getChunk({saved.filledLo.x >> 4, saved.filledLo.z >> 4}) == nullptr;
                // The heights 58 and 72 are written out here and must agree with filledLo.y and
                // filledHi.y, which is 58 + 14.
                const std::string line = "/fill " + std::to_string(saved.filledLo.x) + " 58 " +
                                         std::to_string(saved.filledLo.z) + " " + std::to_string(saved.filledHi.x) +
                                         " 72 " + std::to_string(saved.filledHi.z) + " glass";
                // The whole line goes in as characters within one pass; Enter follows on the next.
                for (char c : line)
                    s.input.onChar(static_cast<unsigned>(c));
            }
            if (frame == phaseFrame + 4)
                s.input.onKey(kEnter, 1, 0);
            if (frame == phaseFrame + 8) {
                const std::vector<std::string> said = s.chat.transcript();
                // The reply gives the count: 3 x 15 x 2 cells are 90. The text is matched as part
                // of a line, so anything the chat puts around it does no harm.
                filled = std::any_of(said.begin(), said.end(),
                                     [](const std::string& t) { return t.find("Filled 90 blocks") != std::string::npos; });
                script.key(kEscape);
                return next(Pause, frame);
            }
            return;
        case Pause:
            // Waits for the key presses to be used up and for the menu to settle. If the game is
            // not paused the script stays here, and the check on the final phase reports it.
            if (!script.idle() || frame < phaseFrame + 40)
                return;
            std::fprintf(stderr, "play script: pause phase sees state %d\n", state);
            if (state != GameState::Paused)
                return;
            script.key(kDown); // SAVE, below RESUME
            script.key(kEnter);
            return next(Quit, frame);
        case Quit:
            if (!script.idle())
                return;
            // Comes in once the two SAVE keys are used up. The values are read while the menu is
            // still open, before leaving the world, so they are those of the save.
            if (!saved.saved) {
                saved.saved = fs::exists(s.world.worldFolder + "/level.dat");
                saved.seed = s.world.seed;
                saved.pos = s.world.player.pos;
                saved.yaw = s.world.player.camera.yaw;
                saved.pitch = s.world.player.camera.pitch;
                saved.slots = allSlots(s.world.inventory);
                saved.selected = s.world.inventory.selected;
                saved.playTime = s.world.level.playTime;
                EXPECT_TRUE(saved.saved) << "SAVE wrote no level file";
                EXPECT_EQ(state, GameState::Paused) << "SAVE leaves the menu open";
                // Four rows lie between, so the fifth press lands on the row that leaves the
                // world.
                for (int i = 0; i < 5; ++i) // past mode guide, settings and the two hosting rows
                    script.key(kDown);
                script.key(kEnter);
                return;
            }
            if (state == GameState::MainMenu)
                return next(Close, frame);
            return;
        case Close:
            // Escape in the main menu ends the first run, so Close is the last phase and the one
            // asserted below.
            if (frame == phaseFrame + 10)
                script.key(kEscape);
            return;
        case Done: return;
        }
    };
    // Takes pictures by the agent's phase and offset. Both offsets are ones at which the agent
    // stays in its phase, so the two agree on where the script is.
    auto capture = [&](Session& s, int frame) {
        if (phase == Use && frame == phaseFrame + 8)
            writeScreenshot(*s.device, useShot, s.window->fbWidth, s.window->fbHeight);
        if (phase == Shot && frame == phaseFrame + 3)
            writeScreenshot(*s.device, shot, s.window->fbWidth, s.window->fbHeight);
    };
    EXPECT_EQ(play(agent, capture), 0);
    // An ASSERT here, unlike in the agent, ends the test: without a finished first run there is
    // nothing for the second to compare with.
    ASSERT_EQ(phase, Close) << "the first run stopped early";
    ASSERT_TRUE(playingAt.has_value());
    std::fprintf(stderr, "play world: create to playing %.2f s\n",
                 std::chrono::duration<double>(*playingAt - createdAt).count());
    EXPECT_GT(walked, 3.0f) << "three seconds of walking moved the player " << walked << " blocks";
    EXPECT_NE(brokenWas, BlockId::Air);
    EXPECT_TRUE(chestOpened) << "a right click on the chest did not open it";
    EXPECT_FALSE(placedAgainst) << "the click that opened the chest also placed a block";
    EXPECT_TRUE(chestClosed) << "Escape did not close the chest and return to play";
    EXPECT_TRUE(filledAhead) << "the land under the /fill was made before it";
    EXPECT_TRUE(filled) << "the /fill typed in the chat was not done";
    EXPECT_TRUE(fs::exists(useShot));
    EXPECT_EQ(saved.seed, 1337u);
    ASSERT_TRUE(fs::exists(testsupport::dataFolderOf(home) / "saves/ci/level.dat"));

    // The picture: sky, terrain and the HUD, many colours.
    int w = 0, h = 0, n = 0;
    // The last argument asks for three bytes a pixel whatever the file holds, which the indexing
    // by i * 3 relies on; n receives the file's own channel count.
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no screenshot";
    std::set<int> colours;
    // Looks at one pixel in 53, about 17,000 of a 1280 by 720 picture. Red, green and blue are
    // packed into one number, so the set counts distinct colours; a blank picture gives 1.
    for (int i = 0; i < w * h; i += 53)
        colours.insert(px[i * 3] << 16 | px[i * 3 + 1] << 8 | px[i * 3 + 2]);
    EXPECT_GT(colours.size(), 200u);
    stbi_image_free(px);

    // Second run: the world list opens "ci" as it was left
    tries = 0;
    bool checked = false;
    int listed = -1;
    float listedPlayTime = -1.0f;
    int listShotAt = -1;
    const std::string listShot = paths::exeDir() + "/play_ci_world_list.png";
    fs::remove(listShot);
    auto second = [&](Session& s, Script& script, int frame) {
        const int32_t state = s.frame.gameState;
        if (frame % 100 == 0)
            std::fprintf(stderr, "play script: second run pass %d state %d\n", frame, state);
        // Once the checks have run, the agent presses nothing more while the window closes.
        if (frame < 50 || checked)
            return;
        if (state == GameState::WorldList && listShotAt < 0)
            listShotAt = frame + 20; // the list has scanned and slid in
        // Strictly after listShotAt, so Enter cannot leave the list before its picture is taken on
        // that pass.
        if (state == GameState::WorldList && script.idle() && frame > listShotAt) {
            // Recorded rather than asserted, so that a wrong list is reported after the run by the
            // check that listed is 1.
            listed = static_cast<int>(s.worldPages.worlds.size());
            if (listed > 0)
                listedPlayTime = s.worldPages.worlds[0].playTime;
            // Enter is pressed just when "ci" is the sole world; with another list, Escape goes
            // back instead of opening the wrong world.
            if (listed == 1 && s.worldPages.worlds[0].name == "ci")
                script.key(kEnter);
            else
                script.key(kEscape);
            return;
        }
        if (state == GameState::Playing) {
            // Set first, so the comparison happens on the first pass in play, before the player
            // has had time to move; hence the tight tolerance of 0.001.
            checked = true;
            Dimension* d = currentDimension(s.world);
            EXPECT_EQ(s.world.seed, saved.seed);
            EXPECT_NEAR(s.world.player.pos.x, saved.pos.x, 0.001f);
            EXPECT_NEAR(s.world.player.pos.y, saved.pos.y, 0.001f);
            EXPECT_NEAR(s.world.player.pos.z, saved.pos.z, 0.001f);
            EXPECT_NEAR(s.world.player.camera.yaw, saved.yaw, 0.001f);
            EXPECT_NEAR(s.world.player.camera.pitch, saved.pitch, 0.001f);
            const std::vector<ItemStack> slots = allSlots(s.world.inventory);
            // Goes by index through both lists, which come from the same allSlots and so have the
            // same order.
            for (size_t i = 0; i < slots.size(); ++i) {
                EXPECT_EQ(slots[i].id, saved.slots[i].id) << "slot " << i;
                EXPECT_EQ(slots[i].count, saved.slots[i].count) << "slot " << i;
            }
            EXPECT_EQ(s.world.inventory.selected, saved.selected) << "the slot in hand comes back";
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->world.getBlock(saved.broken.x, saved.broken.y, saved.broken.z), BlockId::Air);
            // Compared with the block found after the placing in the first run, so this checks the
            // saving and not the placing.
            EXPECT_EQ(d->world.getBlock(saved.placed.x, saved.placed.y, saved.placed.z), saved.placedBlock);
            // The filled chunk as stored: every filled cell, and the land under the fill.
            ASSERT_NE(d->regions, nullptr);
            // Read straight from the region files into a chunk of the test's own, because the land
            // 640 blocks away is not among the streamed chunks around the player.
            Chunk far(ChunkPos{saved.filledLo.x >> 4, saved.filledLo.z >> 4});
            ASSERT_TRUE(d->regions->loadChunk(far.pos(), far)) << "the filled chunk was not saved";
            int glass = 0;
            for (int y = saved.filledLo.y; y <= saved.filledHi.y; ++y)
                for (int z = saved.filledLo.z; z <= saved.filledHi.z; ++z)
                    for (int x = saved.filledLo.x; x <= saved.filledHi.x; ++x)
                        glass += far.getBlock(x & 15, y, z & 15) == BlockId::Glass ? 1 : 0;
            EXPECT_EQ(glass, 3 * 15 * 2) << "filled cells kept";
            // Height 0 lies far under the fill's lowest layer at 58, so bedrock here can come just
            // from the generated land.
            EXPECT_EQ(far.getBlock(saved.filledLo.x & 15, 0, saved.filledLo.z & 15), BlockId::Bedrock)
                << "the fill lies over the land, not over a chunk of air";
            s.window->setShouldClose(true);
            return;
        }
        // In any other state the helper goes on towards the world list.
        throughMainMenu(s, script, GameState::WorldList, tries);
    };
    // Needs listShotAt from the agent; while that is -1 no pass matches and no picture is written.
    auto listCapture = [&](Session& s, int frame) {
        if (s.frame.gameState == GameState::WorldList && frame == listShotAt)
            writeScreenshot(*s.device, listShot, s.window->fbWidth, s.window->fbHeight);
    };
    EXPECT_EQ(play(second, listCapture), 0);
    EXPECT_TRUE(checked) << "the second run never reached play";
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(saved.selected, 4);
    // One 60th of a second of the scripted clock for each pass in play before the save.
    EXPECT_GT(saved.playTime, 2.0f) << "the time played is counted";
    // The allowed difference grows with the time: for 10 seconds played it is 0.1 x 10 + 0.1 = 1.1
    // seconds.
    EXPECT_NEAR(saved.playTime, static_cast<float>(playingPasses) / 60.0f, 0.1f * saved.playTime + 0.1f);
    EXPECT_NEAR(listedPlayTime, saved.playTime, 0.5f) << "the world list shows the time saved with the level";
    EXPECT_TRUE(fs::exists(listShot));
    // Reached when no ASSERT in the test's body has ended it; otherwise the scratch home stays on
    // disk with its save.
    fs::remove_all(home);
}

// A world made from the new-world form with the story switched on: the player
// arrives south of the golden square, the welcome scene opens there with its
// dialogue box, ENTER moves on a line, walking leaves the scene, and the stamped
// town stands around the arrival point.
TEST_F(PlayWorld, StoryTownGeneratesAndItsWelcomeSceneOpens)
{
    // A home folder name of its own keeps this test's saves apart from the first test's.
    const fs::path home = scratchHome("story_town");
    ScopedHome scopedHome(home);
    enum Phase { Menus, Form, Enter, Done };
    Phase phase = Menus;
    int tries = 0, playStart = -1;
    // The flags start false and are set by one look each, but cameraFreed starts true because it
    // is narrowed down over many passes.
    bool typed = false, enabled = false, atArrival = false, sceneOpened = false, nextLine = false, sceneLeft = false,
         street = false, hedge = false, lamp = false, cameraFreed = true;
    const std::string sceneShot = paths::exeDir() + "/play_story_scene.png";
    const std::string townShot = paths::exeDir() + "/play_story_town.png";
    auto agent = [&](Session& s, Script& script, int frame) {
        const int32_t state = s.frame.gameState;
        NewWorldForm& form = s.worldPages.form;
        // From the third pass after W goes down, a single pass with time left on the cutscene
        // timer makes this false for good.
        if (playStart >= 0 && frame > playStart + 38)
            cameraFreed = cameraFreed && s.worldPassContext.camera.cutsceneTimer <= 0.0;
        switch (phase) {
        case Menus:
            if (frame < 50)
                return;
            if (state == GameState::CreateWorld) {
                phase = Form;
                return;
            }
            throughMainMenu(s, script, GameState::CreateWorld, tries);
            return;
        case Form: {
            if (!typed) {
                // Ctrl+A marks the name already in the field, so the letters replace it instead of
                // being added to it.
                s.input.onKey(kA, 1, kControl);
                for (char c : std::string("town"))
                    s.input.onChar(static_cast<unsigned>(c));
                typed = true;
                return;
            }
            if (!script.idle())
                return;
            // Row 0 is the name and row 1 the seed. One step is taken per pass and only when
            // earlier keys are used up, so focusedRow is up to date each time.
            if (form.focusedRow == 0) {
                script.key(kDown);
                return;
            }
            // The seed is typed while the field is empty; on the next pass it holds text and the
            // script moves on instead of typing it twice.
            if (form.focusedRow == 1 && form.seedText.empty()) {
                for (char c : std::string("1337"))
                    s.input.onChar(static_cast<unsigned>(c));
                return;
            }
            // Rows are found by label, not by a fixed number, as they depend on the world type.
            // The goal is the story row until the story is on, and then the create row. From row 2
            // to a goal at row 5 takes three presses of Down and then Enter.
            const std::vector<FormRow> rows = newWorldRows(form.worldType);
            int want = -1;
            for (size_t i = 0; i < rows.size(); ++i)
                if (std::string(rows[i].label) == (form.story ? "CREATE WORLD" : "DODIVUV STORY"))
                    want = static_cast<int>(i);
            ASSERT_GE(want, 0) << "the overworld form offers the story";
            if (form.focusedRow < want)
                script.key(kDown);
            else if (form.focusedRow > want)
                script.key(kUp);
            else
                script.key(kEnter);
            // On the pass that presses Enter on the story row form.story is still false, so the
            // phase changes just with the Enter on the create row.
            if (form.story && form.focusedRow == want)
                phase = Enter;
            return;
        }
        case Enter:
            if (state != GameState::Playing)
                return;
            // The first pass in play; the offsets below count from it, however long the loading
            // took.
            if (playStart < 0)
                playStart = frame;
            if (frame == playStart + 20) {
                enabled = s.world.level.dodivuv.enabled;
                // Within one block of the arrival point, which leaves room for settling on the
                // ground.
                atArrival = glm::length(s.world.player.pos - glm::vec3(0.5f, 83.0f, 34.5f)) < 1.0f;
                sceneOpened = s.frame.storyScene.running && s.frame.storyScene.index == 0;
            }
            if (frame == playStart + 24)
                script.key(kEnter);
            // Index 1 exactly: one press must move one line, neither none nor two.
            if (frame == playStart + 32)
                nextLine = s.frame.storyScene.running && s.frame.storyScene.index == 1;
            // W is held for four passes, enough to leave the scene, and the result is read ten
            // passes after its release.
            if (frame == playStart + 36)
                script.held = {kW};
            if (frame == playStart + 40)
                script.held.clear();
            if (frame == playStart + 50) {
                sceneLeft = !s.frame.storyScene.running;
                const Dimension* d = currentDimension(s.world);
                const auto block = [d](int x, int y, int z) { return d->world.getBlock(x, y, z); };
                // The arrival point (0.5, 83, 34.5) lies in cell (0, 83, 34), so this looks at the
                // paving under the player's feet and the free cell over it.
                street = block(0, 82, 34) == BlockId::StoneBricks && block(0, 83, 34) == BlockId::Air;
                hedge = block(23, 83, 23) == BlockId::LeavesOak;
                lamp = block(6, 87, 35) == BlockId::Lumenite;
                // Stand a few steps south of the fountain square, facing the gathered townsfolk.
                s.world.player.pos = glm::vec3(0.5f, 83.0f, 9.5f);
                s.world.player.camera.yaw = -90.0f;
                s.world.player.camera.pitch = -8.0f;
                s.world.player.syncCamera();
            }
            // Fourteen passes lie between moving the player and closing, so the town's picture
            // shows the new view.
            if (frame == playStart + 64) {
                phase = Done;
                s.window->setShouldClose(true);
            }
            return;
        case Done: return;
        }
    };
    auto shots = [&](Session& s, int frame) {
        // Between the Enter at 24 and the walk at 36, so the dialogue box is still up in this
        // picture.
        if (phase == Enter && playStart >= 0 && frame == playStart + 30)
            writeScreenshot(*s.device, sceneShot, s.window->fbWidth, s.window->fbHeight);
        if (phase == Done)
            writeScreenshot(*s.device, townShot, s.window->fbWidth, s.window->fbHeight);
    };
    EXPECT_EQ(play(agent, shots), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_TRUE(enabled) << "the new world has the story town";
    EXPECT_TRUE(atArrival) << "the player arrives south of the square";
    EXPECT_TRUE(sceneOpened) << "the welcome scene opens at the arrival point";
    EXPECT_TRUE(nextLine) << "ENTER moves to the next line";
    EXPECT_TRUE(sceneLeft) << "walking leaves the scene";
    EXPECT_TRUE(cameraFreed) << "and the camera returns to the player";
    EXPECT_TRUE(street) << "the street is paved where the player arrives";
    EXPECT_TRUE(hedge) << "the east garden's hedge stands";
    EXPECT_TRUE(lamp) << "the plaza lamp is lit";
    std::error_code ec;
    // The form with an error code does not throw, so a folder that cannot be removed does not fail
    // the test.
    fs::remove_all(home, ec);
}

} // namespace
} // namespace tevak2
