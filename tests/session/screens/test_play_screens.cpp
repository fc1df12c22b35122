// The game played through its real loop under Xvfb, killed with SIGKILL while
// it plays: what was saved before the kill is all there when the world list
// opens the world again. The same run then shows the screens over the world
// (minimap, effects, boss bar, vibraphone), dies and respawns from the death
// screen and deletes the world from the world list: only that folder goes.
// A second run opens the superflat editors of the new-world form and creates
// the tutorial world.

#include "support/ChildProcess.h"
#include "support/GlTestSupport.h"
#include "support/PlayHarness.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "session/world/Streaming.h"
#include "render/Screenshots.h"
#include "util/Paths.h"
#include "world/themed/TutorialWorld.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using namespace playtest;

// What the first run saved, handed from the killed child to the parent.
struct Saved {
    // The defaults matter when reading fails: placedBlock 0 is what the later check takes to mean
    // that no block was placed.
    glm::vec3 pos{0.0f};
    float yaw = 0.0f, pitch = 0.0f;
    glm::ivec3 placed{0};
    int placedBlock = 0;
    std::vector<ItemStack> slots;
};

// Writes one line of numbers split by spaces, in the order readSaved takes them: position, look,
// placed cell, block, then the slot count and an id and count for each slot. The two functions
// must change together, since nothing in the file names a field.
void writeSaved(const fs::path& file, const Saved& v)
{
    std::ofstream out(file);
    // Nine significant digits are enough for a float to come back as the same value; the default
    // of six would lose some of the position.
    out.precision(9);
    out << v.pos.x << ' ' << v.pos.y << ' ' << v.pos.z << ' ' << v.yaw << ' ' << v.pitch << ' ' << v.placed.x << ' '
        << v.placed.y << ' ' << v.placed.z << ' ' << v.placedBlock << ' ' << v.slots.size();
    for (const ItemStack& st : v.slots)
        out << ' ' << st.id << ' ' << st.count;
    out << '\n';
}

// A missing file fails the first read and leaves n at 0, so the loop is skipped and the answer is
// false. A line cut short also fails, because the stream has to be good after the last pair. The
// 41 is the exact number of slots wanted, so a change of inventory size has to be made here too.
bool readSaved(const fs::path& file, Saved& v)
{
    std::ifstream in(file);
    size_t n = 0;
    in >> v.pos.x >> v.pos.y >> v.pos.z >> v.yaw >> v.pitch >> v.placed.x >> v.placed.y >> v.placed.z >>
        v.placedBlock >> n;
    for (size_t i = 0; i < n && in; ++i) {
        ItemStack st;
        in >> st.id >> st.count;
        v.slots.push_back(st);
    }
    return static_cast<bool>(in) && v.slots.size() == 41;
}

// Looks down ahead and places the held block on the ground in front; the cell or nothing.
std::optional<glm::ivec3> placeTarget(Session& s)
{
    // The cell to fill is the one that touches the face under the crosshair. Looking at the top of
    // the block at (3, 64, 5), the normal is (0, 1, 0) and the answer is (3, 65, 5).
    const RaycastHit& t = s.controller->target;
    if (!t.hit)
        return std::nullopt;
    return t.cell + t.normal;
}

// The child: a new world "kill", a block placed, SAVE from the pause menu, then
// more changes, and SIGKILL in the middle of play. Never returns.
[[noreturn]] void playSaveAndDie(const fs::path& record)
{
    // The phases run in this order, one step of the script in each. An agent call acts for the
    // current phase and returns, so a phase that waits for a game state just gets asked again on
    // the next pass.
    enum Phase { Menus, Form, Enter, Place, Walk, Pause, Save, Resume, More, Die };
    Phase phase = Menus;
    int tries = 0, phaseFrame = 0;
    bool typed = false;
    Saved saved;
    // Remembers the pass at which a phase began. The timed steps compare against phaseFrame with
    // ==, so each fires once, and moving on without next() would leave them counting from the
    // wrong pass.
    auto next = [&](Phase p, int frame) {
        std::fprintf(stderr, "kill script: phase %d at pass %d\n", static_cast<int>(p), frame);
        phase = p;
        phaseFrame = frame;
    };
    auto agent = [&](Session& s, Script& script, int frame) {
        const int32_t state = s.frame.gameState;
        Dimension* d = currentDimension(s.world);
        switch (phase) {
        case Menus:
            if (frame < 50)
                return;
            if (state == GameState::CreateWorld)
                return next(Form, frame);
            throughMainMenu(s, script, GameState::CreateWorld, tries);
            return;
        case Form:
            if (fillNewWorldForm(s, script, "kill", "4242", typed))
                next(Enter, frame);
            return;
        case Enter:
            if (state == GameState::Playing && frame > phaseFrame + 10) {
                // Slot 4 counts from zero, so key 5 is the one that puts the cobblestone in hand.
                // The camera is tilted down 40 degrees so that the ground ahead comes within
                // reach, and syncCamera follows because the angle was written directly.
                s.world.inventory.slot(4) = ItemStack(ItemRegistry::byName("cobblestone"), 16);
                script.key(kKey5);
                s.world.player.camera.pitch = -40.0f;
                s.world.player.syncCamera();
                return next(Place, frame);
            }
            return;
        case Place:
            // Eight passes go by before the target is read, so it belongs to the new camera angle
            // and the newly chosen slot. The mouse is held from here to pass 11, and the world is
            // asked for the block at pass 18.
            if (frame == phaseFrame + 8) {
                const std::optional<glm::ivec3> cell = placeTarget(s);
                if (!cell) {
                    // A failure added here stays in the child's copy of the test. The parent
                    // learns of it through the exit code 3, which it prints when it finds that the
                    // child did not die by the signal.
                    ADD_FAILURE() << "no ground in reach";
                    ::_exit(3);
                }
                saved.placed = *cell;
                script.holdMouse = 1;
            }
            if (frame == phaseFrame + 11)
                script.holdMouse = -1;
            if (frame == phaseFrame + 18) {
                saved.placedBlock = static_cast<int>(d->world.getBlock(saved.placed.x, saved.placed.y, saved.placed.z));
                script.held = {kW};
                return next(Walk, frame);
            }
            return;
        case Walk:
            if (frame == phaseFrame + 40) {
                script.held.clear();
                script.key(kEscape);
                return next(Pause, frame);
            }
            return;
        case Pause:
            // The menu gets more than 30 passes after Escape before the keys go in, and the script
            // must have no keys left, so that Down and Enter meet an open menu.
            if (script.idle() && state == GameState::Paused && frame > phaseFrame + 30) {
                script.key(kDown); // SAVE
                script.key(kEnter);
                return next(Save, frame);
            }
            return;
        case Save:
            // Once the queue is empty the SAVE keys have been delivered. The game is still paused,
            // so the position, look and slots read now are the ones the save saw. The record is
            // written before Escape lets play go on and change them.
            if (!script.idle())
                return;
            saved.pos = s.world.player.pos;
            saved.yaw = s.world.player.camera.yaw;
            saved.pitch = s.world.player.camera.pitch;
            saved.slots = allSlots(s.world.inventory);
            writeSaved(record, saved);
            script.key(kEscape); // back to play
            return next(Resume, frame);
        case Resume:
            if (state == GameState::Playing && script.idle()) {
                // Changes after the save, lost or kept: either is allowed.
                s.world.player.camera.pitch = -30.0f;
                s.world.player.camera.yaw += 60.0f;
                s.world.player.syncCamera();
                script.held = {kW};
                return next(More, frame);
            }
            return;
        case More:
            if (frame == phaseFrame + 20)
                script.holdMouse = 1; // build on
            if (frame == phaseFrame + 50) {
                // SIGKILL cannot be caught, so no destructor, exit handler or save on quitting
                // runs after it. Whatever the parent finds on disk was written earlier.
                std::fprintf(stderr, "kill script: SIGKILL while playing at pass %d\n", frame);
                ::kill(::getpid(), SIGKILL);
            }
            return;
        case Die: return;
        }
    };
    play(agent);
    // Reached only if the loop ends by itself. _exit leaves without running the parent's exit
    // handlers or test code in this copy of the process, and code 2 tells this case apart from 3,
    // no ground in reach.
    std::fprintf(stderr, "kill script: the loop ended in phase %d\n", static_cast<int>(phase));
    ::_exit(2);
}

class PlayScreens : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so neither test forks a child or
    // opens a window on a machine without a display.
    void SetUp() override
    {
        if (!test::glDisplayAvailable())
            GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    }
};

TEST_F(PlayScreens, KilledWhilePlayingKeepsTheSaveThenDiesRespawnsAndDeletesOnlyItsWorld)
{
    const fs::path home = scratchHome("screens");
    // Taken before the fork, so the child and the second run in this process work in the same
    // home, and the child's saves are found under the path built below.
    ScopedHome scopedHome(home);
    const fs::path record = home / "saved.txt";
    const fs::path saves = testsupport::dataFolderOf(home) / "saves";

    // The killed run
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        playSaveAndDie(record);
    const std::optional<int> waited = testsupport::waitForChild(child, std::chrono::seconds(600));
    ASSERT_TRUE(waited.has_value()) << "the child was still running after 600 s";
    const int status = *waited;
    // Three ways to fail show up here: exit 2 for a loop that ended, exit 3 for no ground, and -1
    // for a death by some other signal.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child was not killed in play: exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    Saved saved;
    ASSERT_TRUE(readSaved(record, saved)) << "the child saved nothing before the kill";
    ASSERT_TRUE(fs::exists(saves / "kill/level.dat"));

    // A second world beside it, and things outside the saves folder that the
    // world reaches through links: deleting "kill" must leave all of them.
    fs::create_directories(saves / "keep");
    // The level file alone is enough for the world list to show "keep" as a second entry, which
    // the count of two after QUIT TO MENU depends on.
    fs::copy_file(saves / "kill/level.dat", saves / "keep/level.dat");
    fs::create_directories(home / "outside");
    std::ofstream(home / "outside/precious.txt") << "keep me\n";
    // One link leads to a folder and one to a file, because a recursive delete meets them
    // differently: it could walk into the first and remove what the second points at.
    fs::create_symlink(home / "outside", saves / "kill/linked_folder");
    fs::create_symlink(home / "outside/precious.txt", saves / "kill/linked_file");

    // The second run: open "kill" from the list, then the screens
    enum Phase { List, Check, Screens, Instrument, Die, Respawn, Pause, Quit, ToList, Delete, Confirm, Done };
    Phase phase = List;
    int tries = 0, phaseFrame = 0;
    bool checked = false, deleted = false;
    std::vector<std::string> listedAfter;
    const std::string dir = paths::exeDir();
    auto next = [&](Phase p, int frame) {
        std::fprintf(stderr, "screens script: phase %d at pass %d\n", static_cast<int>(p), frame);
        phase = p;
        phaseFrame = frame;
    };
    // By folder: the copy beside it carries the same name in its level file.
    auto selectWorld = [](Session& s, Script& script, const std::string& folder) {
        const auto& worlds = s.worldPages.worlds;
        if (s.worldPages.selected >= 0 && static_cast<size_t>(s.worldPages.selected) < worlds.size() &&
            fs::path(worlds[static_cast<size_t>(s.worldPages.selected)].path).filename() == folder)
            return true;
        script.key(kDown);
        return false;
    };
    auto agent = [&](Session& s, Script& script, int frame) {
        const int32_t state = s.frame.gameState;
        Dimension* d = currentDimension(s.world);
        switch (phase) {
        case List:
            if (frame < 50)
                return;
            if (state == GameState::WorldList && script.idle()) {
                if (selectWorld(s, script, "kill"))
                    script.key(kEnter);
                return;
            }
            if (state == GameState::Playing)
                return next(Check, frame);
            throughMainMenu(s, script, GameState::WorldList, tries);
            return;
        case Check:
            if (frame < phaseFrame + 5)
                return;
            // The child typed "4242" into the form, so this seed shows that its world was opened
            // rather than a new one.
            EXPECT_EQ(s.world.seed, 4242u);
            EXPECT_NEAR(s.world.player.pos.x, saved.pos.x, 0.001f);
            EXPECT_NEAR(s.world.player.pos.y, saved.pos.y, 0.001f);
            EXPECT_NEAR(s.world.player.pos.z, saved.pos.z, 0.001f);
            EXPECT_NEAR(s.world.player.camera.yaw, saved.yaw, 0.001f);
            EXPECT_NEAR(s.world.player.camera.pitch, saved.pitch, 0.001f);
            for (size_t i = 0; i < saved.slots.size(); ++i) {
                EXPECT_EQ(s.world.inventory.slot(static_cast<int>(i)).id, saved.slots[i].id) << "slot " << i;
                EXPECT_EQ(s.world.inventory.slot(static_cast<int>(i)).count, saved.slots[i].count) << "slot " << i;
            }
            // Without this the next check could pass on nothing: a placement that failed would
            // have recorded 0, and an empty cell would match it.
            EXPECT_NE(saved.placedBlock, 0) << "the block before the save was never placed";
            EXPECT_EQ(static_cast<int>(d->world.getBlock(saved.placed.x, saved.placed.y, saved.placed.z)),
                      saved.placedBlock)
                << "the block placed before the save is gone";
            checked = true;
            // The screens over the world: the map in hand, two effects and a boss in view.
            s.world.inventory.slot(0) = ItemStack(items::Minimap, 1);
            s.world.inventory.selected = 0;
            s.world.player.addEffect(EffectType::Speed, 30.0f, 0);
            s.world.player.addEffect(EffectType::DungeonFire, 12.0f, 1);
            s.world.player.camera.pitch = 0.0f;
            s.world.player.syncCamera();
            if (d->entities)
                d->entities->spawn(EntityType::SleepyStar, s.world.player.pos + s.world.player.camera.front() * 12.0f);
            return next(Screens, frame);
        case Screens:
            if (frame == phaseFrame + 20) {
                // The keyboard is opened by its flag, with no block needed in the world. The Z
                // that follows has until pass 4 of the next phase to sound its note.
                s.frame.instrument.open = true;
                script.key('Z');
                return next(Instrument, frame);
            }
            return;
        case Instrument:
            if (frame == phaseFrame + 4) {
                EXPECT_EQ(s.frame.instrument.lastNote, 0) << "Z plays the first bar";
                script.key(kEscape);
            }
            if (frame == phaseFrame + 10) {
                EXPECT_FALSE(s.frame.instrument.open) << "Escape closes the keyboard";
                EXPECT_EQ(state, GameState::Playing) << "and does not pause";
                // Health is set to zero and nothing more; the game loop itself has to notice it
                // and change the state to Dead within 30 passes.
                s.world.player.health = 0.0f;
                return next(Die, frame);
            }
            return;
        case Die:
            if (frame == phaseFrame + 30) {
                EXPECT_EQ(state, GameState::Dead);
                script.key(kEnter); // RESPAWN is chosen first
                return next(Respawn, frame);
            }
            return;
        case Respawn:
            if (frame == phaseFrame + 10) {
                EXPECT_EQ(state, GameState::Playing);
                EXPECT_FLOAT_EQ(s.world.player.health, s.world.player.maxHealth);
                script.key(kEscape);
                return next(Pause, frame);
            }
            return;
        case Pause:
            // Both conditions have to hold on this one pass. If the game is not paused by then the
            // script stays in this phase, and the message of the assert after the run gives its
            // number.
            if (frame == phaseFrame + 40 && state == GameState::Paused) {
                // Six steps down from the first entry, where the child's run needed one to reach
                // SAVE. An entry added to or taken from the pause menu above QUIT TO MENU changes
                // this count.
                for (int i = 0; i < 6; ++i) // down to QUIT TO MENU
                    script.key(kDown);
                script.key(kEnter);
                return next(Quit, frame);
            }
            return;
        case Quit:
            if (script.idle() && state == GameState::MainMenu) {
                // The second trip through the main menu starts its count of tries afresh.
                tries = 0;
                return next(ToList, frame);
            }
            return;
        case ToList:
            if (state == GameState::WorldList && script.idle() && frame > phaseFrame + 20) {
                EXPECT_EQ(s.worldPages.worlds.size(), 2u);
                return next(Delete, frame);
            }
            throughMainMenu(s, script, GameState::WorldList, tries);
            return;
        case Delete:
            if (!script.idle())
                return;
            if (selectWorld(s, script, "kill")) {
                script.key(kDelete);
                script.key(kRight); // from CANCEL to DELETE FOREVER
                script.key(kEnter);
                return next(Confirm, frame);
            }
            return;
        case Confirm:
            if (script.idle() && frame > phaseFrame + 10) {
                // Says that the keys were delivered, not that the folder is gone; the checks on
                // the disk after the run settle that. The names are copied here because the
                // session cannot be asked once play() has returned.
                deleted = true;
                for (const WorldEntry& e : s.worldPages.worlds)
                    listedAfter.push_back(fs::path(e.path).filename().string());
                s.window->setShouldClose(true);
                return next(Done, frame);
            }
            return;
        case Done: return;
        }
    };
    // Each picture is taken a few passes before its phase moves on, such as pass 15 of Screens,
    // which ends at 20. The pause picture comes at pass 6 on purpose, while the menu is still
    // coming in. A change to the script's pass numbers has to keep these inside their phases.
    auto capture = [&](Session& s, int frame) {
        const char* name = nullptr;
        if (phase == Screens && frame == phaseFrame + 15)
            name = "play_minimap_effects.png";
        else if (phase == Instrument && frame == phaseFrame + 3)
            name = "play_vibraphone.png";
        else if (phase == Die && frame == phaseFrame + 25)
            name = "play_death.png";
        else if (phase == Pause && frame == phaseFrame + 6)
            name = "play_pause_transition.png";
        if (name)
            writeScreenshot(*s.device, dir + "/" + name, s.window->fbWidth, s.window->fbHeight);
    };
    EXPECT_EQ(play(agent, capture), 0);
    EXPECT_TRUE(checked) << "the killed world never opened again";
    // The rest makes sense only after a delete, so this one stops the test. The phase in the
    // message is the one the script was waiting in.
    ASSERT_TRUE(deleted) << "the run stopped before the delete, in phase " << static_cast<int>(phase);
    EXPECT_EQ(listedAfter, std::vector<std::string>{"keep"});
    EXPECT_FALSE(fs::exists(saves / "kill"));
    EXPECT_TRUE(fs::exists(saves / "keep/level.dat"));
    EXPECT_TRUE(fs::exists(home / "outside/precious.txt")) << "the delete followed a link out of the world";
    fs::remove_all(home);
}


TEST_F(PlayScreens, SuperflatEditorsOverTheFormAndTheTutorialWorldStartsInItsShelter)
{
    const fs::path home = scratchHome("editors");
    ScopedHome scopedHome(home);
    enum Phase { ToForm, Editors, Tutorial, Done };
    Phase phase = ToForm;
    int tries = 0, phaseFrame = 0;
    bool tutorialChecked = false;
    // The pass on which play began, or -1 until then. Creating the world takes a varying number of
    // passes, so the later steps count from here and not from the start of the phase.
    int tutorialPlaying = -1;
    const std::string dir = paths::exeDir();
    auto next = [&](Phase p, int frame) {
        std::fprintf(stderr, "editors script: phase %d at pass %d\n", static_cast<int>(p), frame);
        phase = p;
        phaseFrame = frame;
    };
    auto agent = [&](Session& s, Script& script, int frame) {
        const int32_t state = s.frame.gameState;
        if (frame < 50)
            return;
        switch (phase) {
        case ToForm:
            if (state == GameState::CreateWorld && script.idle()) {
                // Type 11 is the superflat world, and the focused row is counted within that
                // type's rows, so the two go together.
                s.worldPages.form.worldType = 11;
                s.worldPages.form.focusedRow = 10; // BIOME, with its name
                return next(Editors, frame);
            }
            throughMainMenu(s, script, GameState::CreateWorld, tries);
            return;
        // The braces are needed: ed and t are initialised here, and a jump to a later case label
        // may not pass over them.
        case Editors: {
            // The superflat editors, each drawn for a few passes, then closed with Escape.
            SuperflatEditorState& ed = s.worldPages.form.editors;
            // The whole phase is timed from this count: layers at 12, block chooser at 24, Escape
            // at 36, biome chooser at 40, Escape at 52, the last Escape at 56 and the form at 62.
            // The checks stand four or more passes after their key, which gives the key time to
            // arrive.
            const int t = frame - phaseFrame;
            if (t == 12)
                ed.layersOpen = true;
            if (t == 24) {
                ed.target = 2;
                ed.blockOpen = true;
            }
            if (t == 36)
                script.key(kEscape);
            if (t == 40) {
                EXPECT_FALSE(ed.blockOpen) << "Escape closes the block chooser";
                EXPECT_TRUE(ed.layersOpen) << "and goes back to the layers";
                ed.biomeOpen = true;
            }
            if (t == 52)
                script.key(kEscape);
            if (t == 56) {
                EXPECT_FALSE(ed.biomeOpen);
                // Emptied first, so that the text found at pass 62 can only have been written by
                // DONE.
                s.worldPages.form.superflatText.clear();
                script.key(kEscape); // DONE
            }
            if (t == 62) {
                EXPECT_FALSE(superflatEditorOpen(ed));
                EXPECT_EQ(s.worldPages.form.superflatText, "bedrock:1,dirt:3,grass:1") << "DONE writes the layers";
                // The tutorial seed: whatever the form says, the world starts in the campus shelter.
                NewWorldForm& form = s.worldPages.form;
                form.seedText = std::to_string(TutorialWorld::kSeed);
                form.gameMode = 1;
                // CREATE WORLD is the last row but one. Counting from the end keeps this right for
                // a world type with more or fewer rows above it.
                form.focusedRow = static_cast<int32_t>(newWorldRows(form.worldType).size()) - 2; // CREATE WORLD
                script.key(kEnter);
                return next(Tutorial, frame);
            }
            return;
        }
        case Tutorial:
            if (state == GameState::Playing && tutorialPlaying < 0)
                tutorialPlaying = frame;
            if (tutorialPlaying >= 0 && frame == tutorialPlaying + 30) {
                EXPECT_EQ(s.world.seed, TutorialWorld::kSeed);
                EXPECT_EQ(s.world.player.mode, GameMode::Survival);
                EXPECT_NEAR(s.world.player.pos.x, 0.5f, 1.0f);
                EXPECT_NEAR(s.world.player.pos.z, -29.5f, 1.0f);
                bool welcomed = false;
                // The welcome has to stand at the start of a line, though more text may follow it,
                // and other chat lines may come before or after.
                for (const auto& line : s.chat.lines)
                    welcomed = welcomed || line.text.find("[TUTORIAL] Welcome to the Tutorial World.") == 0;
                EXPECT_TRUE(welcomed) << "no welcome in the chat";
                tutorialChecked = true;
                s.window->setShouldClose(true);
                return next(Done, frame);
            }
            return;
        case Done: return;
        }
    };
    auto capture = [&](Session& s, int frame) {
        const char* name = nullptr;
        // The editor pictures are taken two passes before the next change, at 10, 22, 34 and 50,
        // so every view has been open for about ten passes when it is written.
        if (phase == Editors && frame == phaseFrame + 10)
            name = "play_new_world_superflat.png";
        else if (phase == Editors && frame == phaseFrame + 22)
            name = "play_superflat_layers.png";
        else if (phase == Editors && frame == phaseFrame + 34)
            name = "play_block_chooser.png";
        else if (phase == Editors && frame == phaseFrame + 50)
            name = "play_biome_chooser.png";
        else if (phase == Tutorial && tutorialPlaying >= 0 && frame == tutorialPlaying + 25)
            name = "play_tutorial.png";
        if (name)
            writeScreenshot(*s.device, dir + "/" + name, s.window->fbWidth, s.window->fbHeight);
    };
    EXPECT_EQ(play(agent, capture), 0);
    EXPECT_TRUE(tutorialChecked) << "the tutorial world never opened, in phase " << static_cast<int>(phase);
    fs::remove_all(home);
}

} // namespace
} // namespace tevak2
