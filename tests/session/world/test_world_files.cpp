// The save, load, apply and new-world steps over the objects they reference.

#include "block/ItemRegistry.h"
#include "support/Items.h"
#include "support/TempDir.h"
#include "support/WorldBundle.h"

#include "entity/EntityManager.h"
#include "game/portalguns/PortalGun.h"
#include "session/world/ActiveWorld.h"
#include "server/HostWorld.h"
#include "session/state/HostStepState.h"
#include "session/state/PlayState.h"
#include "session/world/DimensionReactions.h"
#include "session/state/InventoryHandOff.h"
#include "server/TravelStatus.h"
#include "render/Culling.h"
#include "session/view/WorldPass.h"
#include "session/run/WorldViews.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "server/Superflat.h"
#include "world/machines/VoroRadeveve.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// Takes the world steps through their whole cycle: resetGameSession sets the seed and folder,
// createNewWorld builds the overworld, saveWorld writes level.dat, and loadWorld or applyLevel
// brings a record back into the game. They work on the plain objects of a Game through its refs,
// so no session is needed. Round trips open the folder in a second Game, which shares no memory
// with the first, so a value that matches must have come from the file. Tests that touch the disk
// use their own temporary folder and remove it at the end.
struct Game : testsupport::WorldBundle {
    Game() : WorldBundle(4242u, false) {}
};

using test::stackOf;

} // namespace

TEST(WorldFiles, SaveWritesNothingWhenDisabledOrNoWorldIsOpen)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_steps_nothing");
    Game g;
    g.worldFolder = dir.string();
    // The folder is set but no world is loaded, which counts as a failed save. Saving switched off
    // is different: there is nothing to do, and that is reported as success.
    EXPECT_FALSE(saveWorld(g.refs)); // no world yet
    g.worldLoaded = true;
    g.state.savingEnabled = false;
    EXPECT_TRUE(saveWorld(g.refs));
    EXPECT_FALSE(fs::exists(dir / "level.dat"));
    fs::remove_all(dir);
}

TEST(WorldFiles, NewWorldSavedAndOpenedAgain)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_steps_roundtrip");
    Game g;
    // A slot other than 0, so the check after createNewWorld shows that a new world puts the first
    // slot in hand.
    g.inventory.selected = 6;
    resetGameSession(g.refs, 4242, dir.string());
    createNewWorld(g.refs);
    EXPECT_TRUE(g.worldLoaded);
    EXPECT_EQ(g.inventory.selectedHotbar(), 0);
    ASSERT_TRUE(g.dimensions[0] && g.dimensions[0]->entities);
    EXPECT_EQ(&g.dimensions[0]->entities->world(), &g.dimensions[0]->world); // the new overworld's own
    const int ground = g.dimensions[0]->generator().terrainHeightAt(0, 0);
    // The player stands in the middle of the column, with the feet in the cell just above the
    // ground.
    EXPECT_EQ(g.player.pos, glm::vec3(0.5f, static_cast<float>(ground + 1), 0.5f));
    EXPECT_GE(g.inventory.count(items::PhysicsBall), 1);

    // These fractions are exact in binary, so the values read back can be compared for equality
    // without a tolerance.
    g.player.pos = {12.25f, 70.0f, -3.5f};
    g.player.camera.yaw = 33.0f;
    g.player.health = 9.0f;
    g.player.xp = 77;
    g.player.mode = GameMode::Creative;
    g.inventory.slot(0) = stackOf(items::Diamond, 5);
    // A slot outside the hotbar and the storage, where the helmet is worn. It is stored by its
    // slot number, so it must come back in slot 36 itself.
    g.inventory.slot(36) = stackOf(items::DiamondHelmet, 1);
    // Storage may be ordered differently after loading, so the apples are later checked by their
    // total and not by slot.
    g.inventory.addToStorage(items::Apple, 40);
    g.inventory.selected = 4;
    g.level.playTime = 3725.5f;
    g.portalGun.pairs[2].p[0].open = true;
    ASSERT_TRUE(saveWorld(g.refs));

    Game h;
    ASSERT_TRUE(loadWorld(h.refs, dir.string()));
    EXPECT_EQ(h.seed, 4242u);
    EXPECT_EQ(h.genMode, GenMode::Superflat);
    EXPECT_EQ(h.worldFolder, dir.string());
    EXPECT_EQ(h.player.pos, g.player.pos);
    EXPECT_EQ(h.player.camera.yaw, 33.0f);
    EXPECT_EQ(h.player.health, 9.0f);
    EXPECT_EQ(h.player.xp, 77);
    EXPECT_EQ(h.player.mode, GameMode::Creative);
    EXPECT_TRUE(h.inventory.slot(0) == stackOf(items::Diamond, 5));
    EXPECT_EQ(h.inventory.slot(36).id, items::DiamondHelmet);
    EXPECT_EQ(h.inventory.count(items::Apple), 40);
    EXPECT_EQ(h.inventory.count(items::PhysicsBall), g.inventory.count(items::PhysicsBall));
    EXPECT_EQ(h.inventory.selectedHotbar(), 4) << "the slot in hand is saved with the inventory";
    EXPECT_EQ(h.level.playTime, 3725.5f);
    // A second save of the opened world gives the same record.
    h.level.valid = false;
    LevelData first;
    // Read before the next save, which writes over the same file.
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), first));
    ASSERT_TRUE(saveWorld(h.refs));
    LevelData second;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), second));
    // Storage may come back in the inventory's own order: compare contents.
    const auto sorted = [](std::vector<ItemStack> v) {
        // Ordering by id alone settles the order only while no id fills two stacks of different
        // sizes; stacks with equal ids could come out either way round.
        std::sort(v.begin(), v.end(), [](const ItemStack& a, const ItemStack& b) { return a.id < b.id; });
        return v;
    };
    EXPECT_TRUE(sorted(first.backpack) == sorted(second.backpack));
    // Slots 0 to 8 and those from 36 on are compared in place. Slots 9 to 35 are left out, since
    // storage is compared through the backpack above.
    EXPECT_TRUE(std::equal(first.inv.begin(), first.inv.begin() + 9, second.inv.begin()));
    EXPECT_TRUE(std::equal(first.inv.begin() + 36, first.inv.end(), second.inv.begin() + 36));
    EXPECT_EQ(first.px, second.px);
    fs::remove_all(dir);
}

// A world made while the game holds its own layers (a hosted or speed-run world
// after a custom superflat one) keeps them, and opens on the same ground.
TEST(WorldFiles, NewWorldKeepsTheLayersItIsBuiltWith)
{
    ItemRegistry::init(); // the layers are read by block name
    const fs::path dir = testsupport::freshTempDir("tevak2_steps_layers");
    Game g;
    g.superflat = parseSuperflatConfig("bedrock:1,stone:6,sand:2", 2);
    resetGameSession(g.refs, 4242, dir.string());
    createNewWorld(g.refs);
    // Writing the layers out gives the same text that was parsed, so the strings can be compared
    // directly here and after loading.
    EXPECT_EQ(g.level.superflatLayers, "bedrock:1,stone:6,sand:2");
    ASSERT_TRUE(saveWorld(g.refs));

    Game h;
    ASSERT_TRUE(loadWorld(h.refs, dir.string()));
    EXPECT_EQ(h.genMode, GenMode::Superflat);
    EXPECT_EQ(serializeSuperflatLayers(h.superflat.layers), "bedrock:1,stone:6,sand:2");
    ASSERT_TRUE(h.dimensions[0]);
    // Equal layer text alone would not prove that the loaded generator uses it; equal ground
    // height in both games does.
    EXPECT_EQ(h.dimensions[0]->generator().terrainHeightAt(0, 0),
              g.dimensions[0]->generator().terrainHeightAt(0, 0));
    fs::remove_all(dir);
}

TEST(WorldFiles, WhereTheSaveSaysThePlayerIs)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_steps_place");
    Game g;
    resetGameSession(g.refs, 4242, dir.string());
    createNewWorld(g.refs);
    g.player.pos = {100.0f, 64.0f, 100.0f};
    g.player.health = 0.0f; // dead: stored with full health

    // With no way back recorded, the place inside the fractal dimension is not stored. The save
    // points to dimension 0 at x 0.5 and height 92, not to the player's own x of 100.
    g.currentDim = DimId::Fractal;
    ASSERT_TRUE(saveWorld(g.refs));
    EXPECT_EQ(g.level.activeDim, 0);
    EXPECT_EQ(g.level.px, 0.5);
    EXPECT_EQ(g.level.py, 92.0);
    EXPECT_EQ(g.level.health, g.player.maxHealth);

    // The way back the travel into the fractal dimension recorded.
    TravelState travel;
    // With a valid return the save takes its place from there: dimension 4 and z 8, where the
    // player's own z is 100.
    travel.fractalReturn.valid = true;
    travel.fractalReturn.dim = 4;
    travel.fractalReturn.pos = {7.0f, 80.0f, 8.0f};
    g.refs.travel = &travel;
    ASSERT_TRUE(saveWorld(g.refs));
    EXPECT_EQ(g.level.activeDim, 4);
    EXPECT_EQ(g.level.pz, 8.0);

    // The fractal return is still valid but must not matter here: in the Inferno the player's own
    // position is saved, so x is 100 again and not 7.
    g.currentDim = DimId::Inferno;
    ASSERT_TRUE(saveWorld(g.refs));
    EXPECT_EQ(g.level.activeDim, 1);
    EXPECT_EQ(g.level.lastBiome, 100);
    EXPECT_EQ(g.level.px, 100.0);
    fs::remove_all(dir);
}

TEST(WorldFiles, ApplyRepairsStoredRules)
{
    struct Case {
        int32_t gamemode, difficulty;
        bool nightmareLocked;
        GameMode mode;
        Difficulty wantDifficulty;
    };
    // Mode 12 and difficulty 9 are outside the known values and open as Creative and Normal. In
    // the last case the lock wins over a difficulty that is valid by itself: 1 opens as Nightmare.
    const Case cases[] = {
        {12, 9, false, GameMode::Creative, Difficulty::Normal},
        {0, 3, false, GameMode::Survival, Difficulty::Hard},
        {2, 1, true, GameMode::Adventure, Difficulty::Nightmare},
    };
    for (const Case& c : cases) {
        Game g;
        g.level.gamemode = c.gamemode;
        g.level.difficulty = c.difficulty;
        g.level.nightmareLocked = c.nightmareLocked;
        // Set in all cases, so that the check below shows applyLevel drops it whatever the other
        // rules are.
        g.level.jadeBound = true;
        applyLevel(g.refs);
        EXPECT_EQ(g.player.mode, c.mode) << c.gamemode;
        EXPECT_EQ(g.player.difficulty, c.wantDifficulty) << c.difficulty;
        EXPECT_FALSE(g.level.jadeBound);
    }
    // Saves from before the backpack keep their storage in the first page.
    Game old;
    // Slots 9 and 20 are storage slots of the old layout, and the record's backpack is left empty,
    // as in such a save.
    old.level.inv[9] = stackOf(items::Apple, 3);
    old.level.inv[20] = stackOf(items::Bread, 2);
    applyLevel(old.refs);
    EXPECT_EQ(old.inventory.count(items::Apple), 3);
    EXPECT_EQ(old.inventory.count(items::Bread), 2);
}

// The Sol counters are stored as 32-bit words; a word with its top bit set is
// a negative count, which opens as none.
TEST(WorldFiles, ApplyReadsStoredSolCountersAsSigned)
{
    struct Case {
        uint32_t lives, kills;
        int32_t wantLives, wantKills;
    };
    // Lives are limited to 99, so 150 opens as 99, while kills may go up to 0x7FFFFFFF. 0xFFFFFFFF
    // is -1 and 0x80000000 the lowest negative number; both open as 0. Limiting the lives before
    // reading them as signed would turn these words into 99.
    const Case cases[] = {
        {7, 12, 7, 12},
        {150, 0, 99, 0},
        {0xFFFFFFFFu, 0xFFFFFFFEu, 0, 0},
        {0x80000000u, 0x7FFFFFFFu, 0, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        Game g;
        g.level.solLives = c.lives;
        g.level.solKills = c.kills;
        applyLevel(g.refs);
        EXPECT_EQ(g.player.solLives, c.wantLives) << c.lives;
        EXPECT_EQ(g.player.solKills, c.wantKills) << c.kills;
    }
}

TEST(WorldFiles, FailedLoadLeavesTheGameAlone)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_steps_failed");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before loadWorld reads it.
    std::ofstream(dir / "level.dat") << "garbage";
    Game g;
    // Values the load would replace if it wrote anything into the game before it knew that the
    // file can be read.
    g.level.worldName = "running";
    g.seed = 9;
    EXPECT_FALSE(loadWorld(g.refs, dir.string()));
    EXPECT_EQ(g.level.worldName, "running");
    EXPECT_EQ(g.seed, 9u);
    EXPECT_FALSE(g.worldLoaded);
    fs::remove_all(dir);
}

TEST(WorldFiles, SkyblockSaveOpensOnTheOverworldGround)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_steps_skyblock");
    LevelData d;
    d.seed = 4242;
    d.worldGenMode = static_cast<uint32_t>(GenMode::Superflat);
    // Dimension 6 is not opened as stored: both the record and the game must end up in the
    // overworld.
    d.activeDim = 6;
    d.px = 3.5;
    d.py = 200.0;
    d.pz = 4.5;
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), d));
    Game g;
    ASSERT_TRUE(loadWorld(g.refs, dir.string()));
    EXPECT_EQ(g.level.activeDim, 0);
    EXPECT_EQ(g.currentDim, DimId::Overworld);
    // The stored height of 200 is dropped. x 3.5 and z 4.5 lie in column (3, 4), and the player is
    // put 2 above its ground.
    EXPECT_EQ(g.level.py, g.dimensions[0]->generator().terrainHeightAt(3, 4) + 2);
    fs::remove_all(dir);
}

TEST(WorldFiles, NewWorldNeverSavesOverAnUnreadableLevelFile)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_steps_aside");
    // The new world goes into a folder that already holds a level file which can't be read. Its
    // bytes must outlive the first save, under another name.
    std::ofstream(dir / "level.dat") << "damaged level";
    Game g;
    resetGameSession(g.refs, 4242, dir.string());
    createNewWorld(g.refs);
    ASSERT_TRUE(saveWorld(g.refs));
    LevelData fresh;
    EXPECT_TRUE(loadLevel((dir / "level.dat").string(), fresh));
    int aside = 0;
    // The old file has to turn up exactly once as level.dat.damaged with its text unchanged; a
    // count of 0 would mean that the save wrote over it.
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string() != "level.dat.damaged")
            continue;
        ++aside;
        std::ifstream in(e.path());
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "damaged level");
    }
    EXPECT_EQ(aside, 1);

    // A readable level file stays where it is.
    EXPECT_TRUE(setAsideUnreadableLevel(dir.string()));
    EXPECT_TRUE(fs::exists(dir / "level.dat"));
    fs::remove_all(dir);
}

TEST(WorldFiles, ResetAndOpenForgetTheOldWorldsTables)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_steps_tables");
    Game g;
    resetGameSession(g.refs, 4242, dir.string());
    createNewWorld(g.refs);
    ASSERT_TRUE(saveWorld(g.refs));

    TravelState travel;
    HostStepState host;
    HostState hostWorld;
    HostPlayers hostPlayers;
    ActiveWorldState active;
    PlayState play;
    VisibilityGraph visibility;
    InventoryHandOff handOff;
    PouchState pouch;
    // Puts something into every table that the steps may have to clear. The keys and numbers are
    // arbitrary, since the checks ask only whether an entry is left. It runs again before the
    // second half because the reset has emptied the tables.
    const auto fill = [&] {
        travel.fractalReturn.valid = true;
        hostWorld.travel.pending[3] = net::InWorldTravel{};
        hostWorld.travel.pocketReturns[3] = JorvReturn{};
        hostWorld.travel.pocketStash[3] = nullptr;
        host.client.book.receivedChunks.insert({4, 4});
        host.client.book.chunkRequestTimes[{5, 5}] = 1.0;
        hostWorld.previews.pending.push_back(net::InPortalPrepare{});
        hostWorld.previews.previews[2] = {};
        host.previews.staged.push_back(PortalChunkStage{});
        // This table is keyed by the dimension's address, and the two managers below point into
        // the same dimension. Kept past a reset, they would refer to a destroyed world.
        host.previews.installed[g.dimensions[0].get()].insert({1, 1});
        hostPlayers.pockets[2] = nullptr;
        active.run.chamber = 4;
        active.liftPadArmed = false;
        play.motion.exit = 3;
        play.motion.crossings.push_back({});
        visibility.width = visibility.depth = 2;
        handOff.manager = g.dimensions[0]->entities.get();
        pouch.manager = g.dimensions[0]->entities.get();
        pouch.entity = 7;
    };
    g.refs.travel = &travel;
    g.refs.hostWorld = &hostWorld;
    g.refs.hostPlayers = &hostPlayers;
    WorldPassContext pass;
    // The view, crossing and client tables are known to the steps only through these callbacks,
    // while travel, previews and pockets are reached by the pointers above. They capture locals by
    // reference, so g.refs must not be used beyond this test.
    g.refs.forgetViews = [&] { forgetChunkViews(visibility, pass, handOff, pouch); };
    g.refs.resetCrossing = [&] { resetCrossingRecord(play); };
    g.refs.resetClientTables = [&] { resetClientWorldTables(host, active); };
    g.refs.dropRequestedChunks = [&] { dropRequestedChunkTables(host); };

    fill();
    resetGameSession(g.refs, 99, dir.string());
    EXPECT_FALSE(travel.fractalReturn.valid);
    EXPECT_TRUE(hostWorld.travel.pending.empty() && hostWorld.travel.pocketReturns.empty() &&
                hostWorld.travel.pocketStash.empty());
    EXPECT_TRUE(host.client.book.receivedChunks.empty() && host.client.book.chunkRequestTimes.empty());
    EXPECT_TRUE(hostWorld.previews.pending.empty() && hostWorld.previews.previews.empty());
    EXPECT_TRUE(host.previews.staged.empty() && host.previews.installed.empty());
    EXPECT_TRUE(hostPlayers.pockets.empty());
    EXPECT_EQ(active.run.chamber, -1);
    EXPECT_TRUE(active.liftPadArmed);
    EXPECT_EQ(visibility.width, 0);
    EXPECT_EQ(handOff.manager, nullptr); // it pointed into the overworld just destroyed
    EXPECT_EQ(pouch.manager, nullptr);
    EXPECT_EQ(pouch.entity, 0u);

    // Applying the level record drops what a joined game or a preview asked
    // for and the crossing record, and keeps the chunks already received.
    fill();
    applyLevel(g.refs);
    EXPECT_TRUE(host.client.book.chunkRequestTimes.empty());
    // The one chunk that fill() put in is still there, whereas the reset above had to empty this
    // set as well.
    EXPECT_EQ(host.client.book.receivedChunks.size(), 1u);
    EXPECT_TRUE(host.previews.staged.empty() && host.previews.installed.empty());
    EXPECT_TRUE(hostWorld.travel.pocketStash.empty());
    EXPECT_EQ(play.motion.exit, -1);
    EXPECT_TRUE(play.motion.crossings.empty());
    fs::remove_all(dir);
}

TEST(WorldFiles, AFolderThatCannotBeWrittenIsToldWithItsReason)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_steps_writable");
    // A plain file where a folder is needed. The cases use it as the parent of the world folder
    // and as the world folder itself, and both must give the same reason.
    std::ofstream(dir / "file") << "x";
    struct Case {
        fs::path folder;
        bool writable;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "fresh", true, ""},
        {dir / "file" / "world", false, "cannot create the folder: Not a directory"},
        {dir / "file", false, "cannot create the folder: Not a directory"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so the empty reason of the writable folder can't hide text
        // left by an earlier one.
        std::string why;
        EXPECT_EQ(worldFolderWritable(c.folder.string(), why), c.writable) << c.folder;
        EXPECT_EQ(why, c.reason) << c.folder;
        // The trial file must be gone after a success too. For a path beneath a plain file,
        // exists() simply answers false and does not throw.
        EXPECT_FALSE(fs::exists(c.folder / ".write-check")) << c.folder;
    }
    fs::remove_all(dir);
}
