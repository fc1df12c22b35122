// The world folder's own steps: removing a world from the saves folder, the
// running world's save and progression writes, and the rules a world is
// opened under (its terrain kind, the tutorial seeds, an older terrain mark).

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "game/portalguns/JorvSample.h"
#include "game/progression/ArkProgression.h"
#include "level/LevelData.h"
#include "inventory/Inventory.h"
#include "server/DimensionTable.h"
#include "server/PortalDimensions.h"
#include "server/WorldFolders.h"
#include "server/WorldSave.h"
#include "server/WorldSession.h"
#include "world/dynamics/Fluid.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/gen/Dodivuv.h"
#include "world/themed/TutorialWorld.h"

#include "support/RecordedText.h"
#include "support/TempDir.h"
#include "support/WorldBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tevak2::foldersteps {
namespace {

namespace fs = std::filesystem;

// Drives the world folder code on real temporary directories and checks both what it answers and
// what is left on disk. The save tests fill a session, a bundle or a bare LevelData, write
// level.dat, then read it back with loadLevel or loadWorld and compare, partly through the text
// helpers that turn an inventory into one line. Tests that call loadWorld initialise the block and
// item registries first. Where a new world is made, resetGameSession comes before createNewWorld,
// and the test's own values go in after both. The spawn tests write no world and only ask the
// search for a position.
TEST(WorldFolderDelete, EachKindOfEntryIsRemovedOrRefusedWithItsReason)
{
    const fs::path root = testsupport::freshTempDir("tevak2_folder_delete");
    const fs::path saves = root / "saves";
    fs::create_directories(root / "outside");
    std::ofstream(root / "outside" / "keep.txt") << "z";
    fs::create_directories(saves / "a" / "region");
    std::ofstream(saves / "a" / "region" / "r.0.0.t2r") << "x";
    // World "a" holds a link to a folder outside the saves. A delete that followed it would remove
    // keep.txt, which is looked for after the loop.
    fs::create_directory_symlink(root / "outside", saves / "a" / "inner-link");
    fs::create_directories(saves / "b" / "nested");
    fs::create_directories(saves / "c");
    fs::create_directories(saves / "d");
    std::ofstream(saves / "file.dat") << "f";
    fs::create_directory_symlink(root / "outside", saves / "link");
    fs::create_directory_symlink(saves, root / "saves-link");

    // The expected reason is taken from the system's own text, so the comparison does not depend
    // on how a platform words it.
    const std::string missing = std::strerror(ENOENT);
    struct Case {
        fs::path savesFolder;
        fs::path folder;
        bool removed;
        std::string error;
        fs::path gone; // what the call must have removed, or must have kept
    };
    // The cases share one tree and run in order: "a", "c" and "d" disappear on the way, while "b"
    // has to outlive each refusal that names it. Paths are judged by where they lead: "b/../c" is
    // the direct child "c" and is removed, but "b/.." is the saves folder itself and is refused.
    // The saves folder may also be given through a link while the world is given by its real path.
    const Case cases[] = {
        {saves, saves / "a", true, "", saves / "a"},
        {saves, saves / "link", false, "not a folder", saves / "link"},
        {saves, saves / "file.dat", false, "not a folder", saves / "file.dat"},
        {saves, saves / "missing", false, missing, {}},
        {saves, saves / "b" / "nested", false, "outside the saves folder", saves / "b" / "nested"},
        {saves, root / "outside", false, "outside the saves folder", root / "outside"},
        {saves, saves, false, "outside the saves folder", saves},
        {saves, saves / "b" / "..", false, "outside the saves folder", saves / "b"},
        {saves, saves / ".", false, "outside the saves folder", saves / "b"},
        {saves, saves / ".." / "outside", false, "outside the saves folder", root / "outside"},
        {saves, saves / "b" / ".." / "c", true, "", saves / "c"},
        {root / "saves-link", saves / "d", true, "", saves / "d"},
        // A saves folder the system cannot even look up refuses everything.
        {root / std::string(300, 'x') / "saves", saves / "b", false, std::strerror(ENAMETOOLONG), saves / "b"},
    };
    for (const Case& c : cases) {
        std::string error = "before";
        const bool ok = deleteWorldFolder(c.savesFolder.string(), c.folder.string(), error);
        EXPECT_EQ(ok, c.removed) << c.folder;
        // The message is compared only for a refusal. After a success both sides become "before",
        // so whatever the call left in `error` then does not matter.
        EXPECT_EQ(ok ? std::string("before") : error, ok ? std::string("before") : c.error) << c.folder;
        if (!c.gone.empty()) {
            // symlink_status looks at the link itself. Plain exists would follow "link" to the
            // outside folder and would still say yes if only the target were left.
            EXPECT_EQ(fs::exists(fs::symlink_status(c.gone)), !c.removed) << c.folder;
        }
    }
    // A link inside a removed world goes as a link; what it points at stays.
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));
    // "b" was named by several refused calls. Its nested folder still being there shows that no
    // refusal deleted part of the tree first.
    EXPECT_TRUE(fs::is_directory(saves / "b" / "nested"));
    fs::remove_all(root);
}

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string, so a
// caller comparing two reads must first make sure that one of them is not empty.
std::string folderStepFileText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes one session through its states in turn: saving off, no world loaded, a good save, a failed
// one, and a good one again. Each step relies on the files and flags left by the step before.
TEST(WorldSaveSteps, TheRunningWorldIsWrittenOnlyWhenLoadedAndSaysWhyItWasNot)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const fs::path dir = testsupport::freshTempDir("tevak2_running_save");
    WorldSession w;
    w.worldFolder = dir.string();
    w.level.worldName = "first";
    int asked = 0;
    // Counts how often the save asks for its references. The count shows that the switch and the
    // loaded flag are looked at before anything is gathered for a write.
    auto refsOf = [&w, &asked] {
        ++asked;
        return worldOnlyRefs(w);
    };

    // Saving switched off passes without asking for anything, loaded or not.
    w.worldState.savingEnabled = false;
    // Switched off counts as success, not failure: the answer is true though no file appears. The
    // same holds for the overload that takes no callback.
    EXPECT_TRUE(saveRunningWorld(w, refsOf));
    w.worldLoaded = true;
    EXPECT_TRUE(saveRunningWorld(w, refsOf));
    EXPECT_TRUE(saveRunningWorld(w));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(fs::exists(dir / "level.dat"));

    // Before a world is loaded there is nothing to write.
    w.worldState.savingEnabled = true;
    w.worldLoaded = false;
    // With saving on but no world loaded the answer turns to false, still without calling refsOf.
    EXPECT_FALSE(saveRunningWorld(w, refsOf));
    EXPECT_FALSE(saveRunningWorld(w));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(fs::exists(dir / "level.dat"));

    w.worldLoaded = true;
    ASSERT_TRUE(saveRunningWorld(w, refsOf));
    EXPECT_EQ(asked, 1);
    const std::string first = folderStepFileText(dir / "level.dat");
    ASSERT_FALSE(first.empty());

    // A failed write keeps the previous file and leaves its reason.
    w.level.worldName = "second";
    // A directory takes the name of the temporary file the save writes first. Creating that file
    // then fails before level.dat is touched, which is why the previous contents can be expected
    // back unchanged.
    fs::create_directories(dir / "level.dat.tmp");
    EXPECT_FALSE(saveRunningWorld(w, refsOf));
    // The references were asked for a second time, so this failure comes from the write itself and
    // not from an early return.
    EXPECT_EQ(asked, 2);
    // The reason names the file, then the step that failed, then the system's text.
    EXPECT_EQ(w.worldState.saveProblem, "level.dat: cannot create the file: Is a directory");
    EXPECT_EQ(folderStepFileText(dir / "level.dat"), first);
    EXPECT_FALSE(saveRunningWorld(w));

    // Once the directory is gone the same session can save again, and that success clears the
    // stored problem instead of leaving the old reason standing.
    fs::remove_all(dir / "level.dat.tmp");
    EXPECT_TRUE(saveRunningWorld(w));
    EXPECT_EQ(w.worldState.saveProblem, "");
    LevelData read;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), read));
    EXPECT_EQ(read.worldName, "second");
    fs::remove_all(dir);
}

// Puts a live inventory into one comparable line. The slot loop leaves out empty slots; storage
// items show up twice, once by slot number and once in the storage list after "store".
std::string inventoryText(const Inventory& inv)
{
    std::ostringstream os;
    for (int i = 0; i < Inventory::kSlotCount; ++i)
        if (inv.slot(i).count > 0)
            os << " " << i << ":" << inv.slot(i).id << "x" << inv.slot(i).count;
    os << " store";
    for (const ItemStack& s : inv.storage())
        if (s.count > 0)
            os << " " << s.id << "x" << s.count;
    std::vector<std::pair<ItemId, int>> favourites;
    for (const auto& [id, tier] : inv.favorites())
        favourites.emplace_back(id, static_cast<int>(tier));
    // Sorted by item id, so the text does not depend on the order in which the inventory hands out
    // its favourites.
    std::sort(favourites.begin(), favourites.end());
    os << " fav";
    for (const auto& [id, tier] : favourites)
        os << " " << id << ":" << tier;
    os << " booty " << inv.booty().id << "x" << inv.booty().count << " compass " << inv.compass().id << " sel "
       << inv.selected;
    return os.str();
}

// The same line made from the saved record. The backpack is printed without skipping empty stacks,
// so one that survived the tidying would show up as a difference.
std::string levelInventoryText(const LevelData& l)
{
    std::ostringstream os;
    for (size_t i = 0; i < l.inv.size(); ++i)
        if (l.inv[i].count > 0)
            os << " " << i << ":" << l.inv[i].id << "x" << l.inv[i].count;
    os << " pack";
    for (const ItemStack& s : l.backpack)
        os << " " << s.id << "x" << s.count;
    os << " fav";
    std::vector<std::pair<ItemId, int>> favourites;
    // In the record a favourite is an ItemStack whose count holds the tier, not an amount.
    for (const ItemStack& s : l.favorites)
        favourites.emplace_back(s.id, s.count);
    std::sort(favourites.begin(), favourites.end());
    for (const auto& [id, tier] : favourites)
        os << " " << id << ":" << tier;
    os << " booty " << l.booty.id << "x" << l.booty.count << " compass " << l.compass.id << " sel "
       << int(l.selectedHotbar);
    return os.str();
}

// The inventory both texts above write, from what the test puts in: the
// hotbar, the storage as its first slots, armour, offhand, then the rest.
std::string carriedText(const std::vector<std::pair<ItemId, int>>& storage, std::vector<std::pair<ItemId, int>> favourites,
                        ItemId compass, int selected, const char* storageWord)
{
    std::ostringstream os;
    // Each slot gets its own item and count, slot 0 one of the first item and slot 8 nine of the
    // ninth, so two swapped slots change the text.
    for (int i = 0; i < Inventory::kHotbarSize; ++i)
        os << " " << i << ":" << (items::Apple + i) << "x" << (1 + i);
    // The tidied storage is expected from STORAGE_BASE on without gaps, and once more as a list
    // after the storage word.
    for (size_t i = 0; i < storage.size(); ++i)
        os << " " << Inventory::STORAGE_BASE + static_cast<int>(i) << ":" << storage[i].first << "x" << storage[i].second;
    for (int i = Inventory::ARMOR_BASE; i < Inventory::OFFHAND; ++i)
        os << " " << i << ":" << (items::Diamond + i) << "x1";
    os << " " << Inventory::OFFHAND << ":" << items::Bread << "x5 " << storageWord;
    for (const auto& [id, count] : storage)
        os << " " << id << "x" << count;
    std::sort(favourites.begin(), favourites.end());
    os << " fav";
    for (const auto& [id, tier] : favourites)
        os << " " << id << ":" << tier;
    os << " booty " << items::Bone << "x2 compass " << compass << " sel " << selected;
    return os.str();
}

// Everything carried is saved into the level and comes back on open: the
// storage tidied (empty stacks gone, one stack an item, "coal" before
// "stick" by name), a selection past the hotbar's ends clamped, and in an
// older save the storage from the level's own slots, favourite tiers
// clamped to 1..3 and a compass slot that holds no compass emptied.
TEST(WorldSaveSteps, TheWholeInventoryGoesIntoTheLevelAndComesBack)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const fs::path dir = testsupport::freshTempDir("tevak2_inventory_steps");
    using Tier = Inventory::FavoriteTier;
    const std::vector<std::pair<ItemId, int>> storage = {{items::Coal, 3}, {items::Stick, 9}};
    const std::vector<std::pair<ItemId, int>> favourites = {{items::Apple, int(Tier::Gold)},
                                                            {items::Coal, int(Tier::Platinum)}};
    {
        // The first bundle lives only in this block. The later ones start from another seed and
        // see nothing but the file, so what they hold must have come through it.
        testsupport::WorldBundle g(77u, true);
        resetGameSession(g.refs, 77u, dir.string());
        createNewWorld(g.refs);
        Inventory& inv = g.inventory;
        // Creating a world may leave items in the inventory; clearing first means the text can
        // hold only what is put in below.
        inv.clearAll();
        for (int i = 0; i < Inventory::kHotbarSize; ++i)
            inv.slot(i) = ItemStack(static_cast<ItemId>(items::Apple + i), 1 + i);
        for (int i = Inventory::ARMOR_BASE; i < Inventory::OFFHAND; ++i)
            inv.slot(i) = ItemStack(static_cast<ItemId>(items::Diamond + i), 1);
        inv.offhand() = ItemStack(items::Bread, 5);
        inv.booty() = ItemStack(items::Bone, 2);
        inv.compass() = ItemStack(items::SecondCompass, 1);
        // Pairs of a live selection and the stored one: 12 is saved as 8 and -2 as 0, while both
        // ends of the hotbar, 8 and 0, stay as they are.
        for (const auto& [selected, stored] : {std::pair{12, 8}, std::pair{-2, 0}, std::pair{8, 8}, std::pair{0, 0}}) {
            inv.selected = selected;
            ASSERT_TRUE(saveWorld(g.refs));
            EXPECT_EQ(int(g.level.selectedHotbar), stored) << "a selection of " << selected;
        }
        inv.selected = 7;
        // Handed over in the wrong order and with a stack of no item, so the tidying has something
        // to do: the record must hold 3 coal, then 9 sticks.
        inv.loadStorage({ItemStack(items::Stick, 9), ItemStack(items::Coal, 3), ItemStack(ITEM_NONE, 4)});
        inv.loadFavorites(std::vector<std::pair<ItemId, Tier>>{{items::Apple, Tier::Gold}, {items::Coal, Tier::Platinum}});
        ASSERT_TRUE(saveWorld(g.refs));
        EXPECT_EQ(levelInventoryText(g.level), carriedText(storage, favourites, items::SecondCompass, 7, "pack"));
    }
    LevelData l;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), l));
    {
        testsupport::WorldBundle h(1u, true);
        ASSERT_TRUE(loadWorld(h.refs, dir.string()));
        EXPECT_EQ(inventoryText(h.inventory), carriedText(storage, favourites, items::SecondCompass, 7, "store"));
    }
    // A save from before the backpack: slots 9 (6 sticks over the 3 coal), 10
    // (9 sticks), 20 (nothing: a count of 0) and 35 (2 coal) are the storage.
    l.backpack.clear();
    // Slot 9 held the 3 coal and slot 10 still holds 9 sticks. After this line the sticks add up
    // to 6 + 9 = 15, and the only coal left is the 2 put in slot 35.
    l.inv[Inventory::STORAGE_BASE] = ItemStack(items::Stick, 6);
    l.inv[Inventory::ARMOR_BASE - 1] = ItemStack(items::Coal, 2);
    l.inv[20] = ItemStack(items::Bone, 0);
    // Tiers outside the range are pulled to its nearest end: 0 becomes 1 and 7 becomes 3, while 2
    // stays.
    l.favorites = {ItemStack(items::Apple, 0), ItemStack(items::Bread, 7), ItemStack(items::Bone, 2)};
    const std::vector<std::pair<ItemId, int>> olderStorage = {{items::Coal, 2}, {items::Stick, 15}};
    const std::vector<std::pair<ItemId, int>> olderFavourites = {{items::Apple, 1}, {items::Bread, 3}, {items::Bone, 2}};
    struct Older {
        ItemId savedCompass;
        int savedSlot;
        ItemId compass; // what the compass slot holds after the open
        int selected;
    };
    // A stored selection of 12 opens as slot 0, unlike a live 12, which the save turns into 8. The
    // apple is no compass and is dropped; both real compasses stay.
    const Older olders[] = {
        {items::Apple, 12, ITEM_NONE, 0},
        {items::Compass, 8, items::Compass, 8},
        {items::FirehouseCompass, 8, items::FirehouseCompass, 8},
    };
    for (const Older& o : olders) {
        SCOPED_TRACE("a saved compass slot of " + std::to_string(o.savedCompass));
        l.compass = ItemStack(o.savedCompass, 1);
        l.selectedHotbar = static_cast<uint8_t>(o.savedSlot);
        // Each case overwrites the same level.dat, so this save has to come before the fresh
        // bundle opens the folder.
        ASSERT_TRUE(saveLevel((dir / "level.dat").string(), l));
        testsupport::WorldBundle h(1u, true);
        ASSERT_TRUE(loadWorld(h.refs, dir.string()));
        EXPECT_EQ(inventoryText(h.inventory), carriedText(olderStorage, olderFavourites, o.compass, o.selected, "store"));
    }
    fs::remove_all(dir);
}

// Choices 0, 1 and 2 come back as stored; 3 and 255 are unknown and come back as 0.
TEST(WorldSaveSteps, TheCampaignComesBackWithEachKnownChoiceAndNoOther)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_campaign_steps");
    std::ostringstream os;
    for (int choice : {0, 1, 2, 3, 255}) {
        LevelData l;
        // High values that the load must hand back as they are: nothing beside the choice is
        // clamped or narrowed.
        l.scatlingCampaign.reputation = 999;
        l.scatlingCampaign.jobsCompleted = 65535;
        l.scatlingCampaign.pumpsRepaired = 1;
        l.scatlingCampaign.relicsRecovered = 255;
        l.scatlingCampaign.purifierChoice = static_cast<uint8_t>(choice);
        // True for 1, 3 and 255. The last two also have their choice reset, so the record shows
        // that an unknown choice does not take the flag beside it along.
        l.scatlingCampaign.greatClogDefeated = choice % 2 == 1;
        ASSERT_TRUE(saveLevel((dir / "level.dat").string(), l));
        LevelData back;
        ASSERT_TRUE(loadLevel((dir / "level.dat").string(), back));
        const ScatlingCampaignState& s = back.scatlingCampaign;
        os << "choice " << choice << ": " << s.reputation << " " << s.jobsCompleted << " " << s.pumpsRepaired << " "
           << int(s.relicsRecovered) << " " << int(s.purifierChoice) << " " << s.greatClogDefeated << "\n";
    }
    fs::remove_all(dir);
    EXPECT_EQ(os.str(), "choice 0: 999 65535 1 255 0 0\n"
                        "choice 1: 999 65535 1 255 1 1\n"
                        "choice 2: 999 65535 1 255 2 0\n"
                        "choice 3: 999 65535 1 255 0 1\n"
                        "choice 255: 999 65535 1 255 0 1\n");
}

// Stores more samples than a level keeps, with one bad block and some weights past the limit, then
// rebuilds by hand the list that should come back.
TEST(WorldSaveSteps, TheHeldPlaceSamplesComeBackWithTheirTuningKeptInRange)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_sample_steps");
    LevelData l;
    // Two more than the twelve that are kept, so samples 12 and 13 must be missing after the load.
    for (int i = 0; i < 14; ++i) {
        JorvSample s;
        // Only blocks are kept; 448 is past the last of them.
        s.block = static_cast<uint16_t>(i == 5 ? 448 : 436 + i);
        s.dimension = static_cast<uint8_t>(i % 4);
        s.biome = static_cast<uint8_t>(250 + i % 6);
        s.source = static_cast<uint8_t>(i % 3);
        s.terrain = static_cast<uint8_t>(i);
        // Runs from -100 to 65 over the twelve stored samples, so a temperature read back as
        // unsigned would fail.
        s.temperature = static_cast<int8_t>(-100 + 15 * i);
        s.weight = static_cast<uint8_t>(i % 6);
        s.fromInventory = static_cast<uint8_t>(i % 2);
        s.flora = {static_cast<uint16_t>(i), 416, static_cast<uint16_t>(65535 - i)};
        s.built = static_cast<uint16_t>(1000 + i);
        s.mobs = {static_cast<uint8_t>(i), 0, 255};
        l.jorvSamples.push_back(s);
    }
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), l));
    LevelData back;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), back));
    fs::remove_all(dir);
    // The first twelve are stored; of those the one past the last block is
    // left out, a weight past the last tuning step comes back as that step, and
    // every other value comes back as it went.
    std::vector<JorvSample> expected;
    // Twelve are stored and number 5 falls out, which leaves eleven. The list closes up: the
    // sample made as number 6 comes back at index 5.
    for (int i = 0; i < kJorvMaxSamples; ++i) {
        if (i == 5)
            continue;
        JorvSample s = l.jorvSamples[static_cast<size_t>(i)];
        s.weight = static_cast<uint8_t>(std::min(i % 6, kJorvMaxTuned - 1));
        expected.push_back(s);
    }
    ASSERT_EQ(back.jorvSamples.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("sample of block " + std::to_string(expected[i].block));
        const JorvSample& got = back.jorvSamples[i];
        EXPECT_TRUE(got == expected[i]);
        // Temperature and weight are compared again as plain numbers, so a failure prints their
        // values and not just that two samples differ.
        EXPECT_EQ(int(got.temperature), int(expected[i].temperature));
        EXPECT_EQ(int(got.weight), int(expected[i].weight));
    }
}

TEST(WorldSaveSteps, TheProgressionIsWrittenBesideTheLevelOrOnlyHeld)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_progression_save");
    // An ordinary file used as a world folder in the last case: progression.dat cannot be created
    // beneath it, which gives a write that surely fails.
    std::ofstream(dir / "blocker") << "x";
    ArkProgression::State state;
    // The world number must not be 0, since a level's progression record with world 0 is read back
    // as an empty state.
    state.world = 77;
    state.deposited = 0x5;
    state.localPaid = 0x1;
    struct Case {
        std::string folder;
        bool saving;
        bool written; // the call's answer
        bool onDisk;
    };
    // The answer is true in two cases where no file appears: saving switched off, and no folder at
    // all. There the state is only held in the level. False is left for a write that was tried and
    // failed.
    const Case cases[] = {
        {dir.string(), true, true, true},
        {dir.string(), false, true, false},
        {"", true, true, false},
        {(dir / "blocker").string(), true, false, false},
    };
    for (const Case& c : cases) {
        // The cases share one folder, so the file of an earlier case must go before its presence
        // can mean anything.
        fs::remove(dir / "progression.dat");
        WorldSession w;
        w.worldFolder = c.folder;
        w.worldState.savingEnabled = c.saving;
        const std::string at = c.folder + "/" + std::to_string(c.saving);
        EXPECT_EQ(saveWorldProgression(w, state), c.written) << at;
        // A write that failed leaves the level's record as it was.
        EXPECT_EQ(w.level.progression == state, c.written) << at;
        EXPECT_EQ(fs::exists(dir / "progression.dat"), c.onDisk) << at;
        if (c.onDisk) {
            ArkProgression::State back;
            ASSERT_TRUE(ArkProgression::load((dir / "progression.dat").string(), back)) << at;
            EXPECT_TRUE(back == state) << at;
        }
    }
    fs::remove_all(dir);
}

TEST(WorldOpenRules, TheTerrainKindTheTutorialSeedsAndAnOlderTerrainMarkOnOpen)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const fs::path dir = testsupport::freshTempDir("tevak2_open_rules");
    struct Case {
        uint32_t seed;
        uint32_t genMode;
        uint32_t flatBiome;
        uint32_t genVersion;
        GenMode mode;      // only skygrid and superflat are kept; any other kind opens as the overworld
        uint32_t flat;     // a superflat biome of 66 or more opens as 2
        bool tutorial;     // either tutorial seed: peaceful, journal and its rewards, items kept, always day at noon
        bool told;         // a terrain mark of 23 or less says once that unexplored chunks use the newer terrain
    };
    // The rows sit on both sides of each limit: flat biome 65 is kept and 66 becomes 2, mark 23 is
    // told and 24 is not, and a seed one above or below the tutorial's gets no tutorial rules.
    const Case cases[] = {
        {TutorialWorld::kSeed, static_cast<uint32_t>(GenMode::Superflat), 65, 24, GenMode::Superflat, 65, true, false},
        {TutorialWorld::kLegacySeed, static_cast<uint32_t>(GenMode::Superflat), 66, 23, GenMode::Superflat, 2, true, true},
        {TutorialWorld::kSeed + 1, static_cast<uint32_t>(GenMode::Superflat), 1, 23, GenMode::Superflat, 1, false, true},
        {TutorialWorld::kSeed - 1, static_cast<uint32_t>(GenMode::Skygrid), 0, 25, GenMode::Skygrid, 0, false, false},
        {4242u, static_cast<uint32_t>(GenMode::Inferno), 0, 24, GenMode::Overworld, 0, false, false},
    };
    for (const Case& c : cases) {
        LevelData l;
        l.seed = c.seed;
        l.worldGenMode = c.genMode;
        l.superflatBiome = c.flatBiome;
        l.worldGenVersion = c.genVersion;
        // This and the switches below are set opposite to what a tutorial forces. An ordinary seed
        // must bring them back untouched, a tutorial seed must turn every one of them.
        l.difficulty = 3;
        l.journalEnabled = false;
        l.keepItemsOnDeath = false;
        l.alwaysDay = false;
        l.journalRewardsEnabled = false;
        // The level stores the time as a 32-bit float. 0.125 is exact in it, so it can be compared
        // as a double after the round trip.
        l.timeOfDay = 0.125;
        l.px = 0.5;
        l.py = 80.0;
        l.pz = 0.5;
        ASSERT_TRUE(saveLevel((dir / "level.dat").string(), l));
        testsupport::WorldBundle h(1u, true);
        ASSERT_TRUE(loadWorld(h.refs, dir.string()));
        int oldTerrainLines = 0;
        // Searching backwards from position 0 can match only at the very start of a line, so this
        // adds 1 for each message with that prefix. The count also catches the notice being said
        // twice.
        for (const std::string& line : h.said())
            oldTerrainLines += line.rfind("[WORLDGEN] ", 0) == 0;
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " kind " + std::to_string(c.genMode) + " v" +
                     std::to_string(c.genVersion));
        EXPECT_EQ(h.genMode, c.mode);
        EXPECT_EQ(int(h.superflat.biome), int(c.flat));
        // The difficulty is held by the player and by the level, and a tutorial has to change
        // both.
        EXPECT_EQ(int(h.player.difficulty), c.tutorial ? 0 : 3);
        EXPECT_EQ(int(h.level.difficulty), c.tutorial ? 0 : 3);
        EXPECT_EQ(h.level.journalEnabled, c.tutorial);
        EXPECT_EQ(h.level.journalRewardsEnabled, c.tutorial);
        EXPECT_EQ(h.level.keepItemsOnDeath, c.tutorial);
        EXPECT_EQ(h.level.alwaysDay, c.tutorial);
        EXPECT_DOUBLE_EQ(h.weather.timeOfDay, c.tutorial ? 0.5 : 0.125);
        EXPECT_EQ(oldTerrainLines, c.told ? 1 : 0);
    }
    fs::remove_all(dir);
}

TEST(WorldOpenRules, ASavedDungeonRunReopensOnlyWhenItCanBeResumed)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const fs::path dir = testsupport::freshTempDir("tevak2_open_dungeon");
    const std::string id = "abcdefghij0123456789";
    struct Case {
        int32_t dim;
        bool valid;
        uint8_t element;
        std::string instance;
        bool resumes; // saved inside a run of a known element with an id of 20 letters and digits
    };
    // One row can be resumed and the others mostly change a single thing about it. Element 10 is
    // still known and 11 is not. The id must have exactly 20 characters, so 19 and 21 are refused,
    // and so is a "-" in place of its last digit.
    const Case cases[] = {
        {10, true, 3, id, true},          {10, false, 3, id, false},         {0, true, 3, id, false},
        {10, true, 10, id, true},         {10, true, 11, id, false},         {10, true, 3, id.substr(1), false},
        {10, true, 3, id + "x", false},   {10, true, 3, "abcdefghij012345678-", false},
    };
    for (const Case& c : cases) {
        LevelData l;
        l.seed = 3u;
        l.worldGenMode = static_cast<uint32_t>(GenMode::Superflat);
        l.activeDim = c.dim;
        l.px = 4.5;
        l.py = 61.0;
        l.pz = 4.5;
        l.dungeonResumeValid = c.valid;
        l.dungeonElement = c.element;
        l.dungeonSeed = 0xBEEFu;
        l.dungeonInstanceId = c.instance;
        l.dungeonSourceX = 12;
        l.dungeonSourceY = 70;
        l.dungeonSourceZ = -30;
        l.dungeonKills[5][2] = 9;
        // Two chests share one cell and differ by dimension: the dungeon's holds 4 + 10 = 14
        // diamonds and the overworld's 4. Finding 14 in the run shows that the dimension decided
        // where each went.
        for (int32_t chestDim : {10, 0}) {
            LevelData::Chest chest;
            chest.dim = chestDim;
            chest.x = 3;
            chest.y = 61;
            chest.z = 5;
            chest.slots[2] = ItemStack(items::Diamond, 4 + chestDim);
            l.chests.push_back(chest);
        }
        ASSERT_TRUE(saveLevel((dir / "level.dat").string(), l));
        testsupport::WorldBundle h(1u, true);
        ASSERT_TRUE(loadWorld(h.refs, dir.string()));
        // A reference to the bundle's own pointer, not a second owner of the run. It is null when
        // the save could not be resumed, and the player then starts in the overworld.
        const std::shared_ptr<Dimension>& run = h.runs.dungeonRun;
        SCOPED_TRACE("dim " + std::to_string(c.dim) + " valid " + std::to_string(c.valid) + " element " +
                     std::to_string(c.element) + " id " + c.instance);
        EXPECT_EQ(h.currentDim, c.resumes ? DimId::Dungeon : DimId::Overworld);
        ASSERT_EQ(run != nullptr, c.resumes);
        if (run) {
            EXPECT_NE(h.runs.dungeonGroup, 0u);
            EXPECT_EQ(run->seed, 0xBEEFu);
            // The run's own chest comes back into it, not the overworld's.
            const auto* slots = run->containers.get({3, 61, 5});
            ASSERT_NE(slots, nullptr);
            EXPECT_EQ((*slots)[2].count, 14);
        }
        // Saved again: the run to resume is kept only from inside it, the kill
        // counts of every player slot always.
        std::array<uint32_t, 10> kills{};
        // Slot 31 is filled at its last counter, after the load has brought back slot 5, so the
        // save has both a restored and a new count to keep.
        kills[9] = 31;
        h.dungeons.setPlayerKills(31, kills);
        ASSERT_TRUE(saveWorld(h.refs));
        // Also a reference: the checks after the second save below read the updated record through
        // it.
        const LevelData& saved = h.level;
        EXPECT_EQ(h.dungeons.playerKills(5)[2], 9u);
        EXPECT_EQ(saved.dungeonResumeValid, c.resumes);
        if (saved.dungeonResumeValid) {
            EXPECT_EQ(saved.dungeonElement, c.element);
            EXPECT_EQ(saved.dungeonSeed, 0xBEEFu);
            EXPECT_EQ(saved.dungeonInstanceId, id);
            EXPECT_EQ(glm::ivec3(saved.dungeonSourceX, saved.dungeonSourceY, saved.dungeonSourceZ),
                      glm::ivec3(12, 70, -30));
        }
        EXPECT_EQ(saved.dungeonKills[5][2], 9u);
        EXPECT_EQ(saved.dungeonKills[31][9], 31u);
        if (run) {
            // The run stays open and only the current dimension changes. That alone must make the
            // next save drop the run to resume.
            h.currentDim = DimId::Overworld;
            ASSERT_TRUE(saveWorld(h.refs));
            EXPECT_FALSE(saved.dungeonResumeValid) << "saved again from outside the run";
        }
    }
    // A tool's world keeps no runs: in the dungeon's slot it saves no run either.
    {
        // The second argument is false here, and the dimension is then set to the dungeon by hand
        // with no run behind it. Saving must succeed and record nothing to resume.
        testsupport::WorldBundle bare(3u, false);
        resetGameSession(bare.refs, 3u, dir.string());
        createNewWorld(bare.refs);
        bare.currentDim = DimId::Dungeon;
        ASSERT_TRUE(saveWorld(bare.refs));
        EXPECT_FALSE(bare.level.dungeonResumeValid);
    }
    fs::remove_all(dir);
}

// A change detector: where each of these searches puts the spawn.
TEST(WorldOpenRules, ASpawnSearchBesideTheStoryTownRecord)
{
    // Two seeds, each with the town's terrain off and on, give four lines that are compared with a
    // stored record. A change to the terrain or to the search can therefore fail here without
    // being wrong in itself.
    std::ostringstream os;
    for (const uint32_t seed : {1u, TutorialWorld::kSeed}) {
        for (const bool townTerrain : {false, true}) {
            testsupport::WorldBundle g(seed, false);
            g.genMode = GenMode::Overworld;
            // Saving is off and the folder is empty, so the search runs without writing a world
            // anywhere.
            g.state.savingEnabled = false;
            resetGameSession(g.refs, seed, "");
            g.overworld().generator().dodivuvTerrain.store(townTerrain, std::memory_order_release);
            g.level.dodivuv.enabled = false;
            const glm::vec3 at = findSpawnPosition(g.refs);
            os << "seed " << seed << " town terrain " << townTerrain << " at " << at.x << "," << at.y << "," << at.z
               << "\n";
        }
    }
    testsupport::expectMatchesRecord("level_spawn_beside_the_town", os.str());
}

// Where the town is stamped (a world of the story town's terrain that is not a
// tutorial), no spawn lies on its ground; the tutorial seeds stamp no town.
TEST(WorldOpenRules, ASpawnSearchKeepsOutOfTheStoryTownItsTerrainHolds)
{
    struct Case {
        const char* name;
        uint32_t seed;
        bool townTerrain;
        bool townStamped;
    };
    // The order matters: the comparisons after the loop use indexes 0 to 3, the plain seed without
    // and with the town, then the tutorial seed the same way.
    const Case cases[] = {
        {"plain world", 1u, false, false},
        {"town terrain", 1u, true, true},
        {"tutorial", TutorialWorld::kSeed, false, false},
        {"tutorial with town terrain", TutorialWorld::kSeed, true, false},
    };
    std::vector<glm::vec3> spawns;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WorldBundle g(c.seed, false);
        g.genMode = GenMode::Overworld;
        g.state.savingEnabled = false;
        resetGameSession(g.refs, c.seed, "");
        g.overworld().generator().dodivuvTerrain.store(c.townTerrain, std::memory_order_release);
        // Off in each case, so the two runs of one seed differ by the generator's terrain flag and
        // nothing else.
        g.level.dodivuv.enabled = false;
        const glm::vec3 at = findSpawnPosition(g.refs);
        spawns.push_back(at);
        // Rounded down before the cast, because a cast alone cuts toward zero. A spawn at -3.5
        // stands in column -4, whose centre is -3.5; the cast alone would give column -3 and
        // expect -2.5.
        const int x = static_cast<int>(std::floor(at.x));
        const int z = static_cast<int>(std::floor(at.z));
        // A column's centre, standing on its ground, on land a little above the sea.
        EXPECT_EQ(at.x, x + 0.5f);
        EXPECT_EQ(at.z, z + 0.5f);
        const int h = g.overworld().generator().terrainHeightAt(x, z);
        // terrainHeightAt gives the top ground block, and the feet stand one above it: ground at
        // 70 means a spawn at 71.
        EXPECT_EQ(at.y, static_cast<float>(h + 1));
        EXPECT_GE(h, 63);
        EXPECT_LE(h, 86);
        if (c.townStamped) {
            // A weight of 0 means that the town's ground does not reach this column.
            EXPECT_EQ(Dodivuv::terrainWeight(x, z), 0.0f) << "spawn at " << x << "," << z << " on the town's ground";
        }
    }
    // Without the town the search is free, and its first find lies on ground the
    // town would cover: keeping out of it moves the spawn.
    EXPECT_GT(Dodivuv::terrainWeight(static_cast<int>(std::floor(spawns[0].x)), static_cast<int>(std::floor(spawns[0].z))),
              0.0f);
    // Together with the check above this keeps the test honest: if the plain world's spawn had
    // been off the town's ground anyway, staying out of it would prove nothing.
    EXPECT_NE(spawns[0], spawns[1]);
    // A tutorial seed stamps no town, so its terrain setting moves nothing.
    EXPECT_EQ(spawns[2], spawns[3]);
}

// One entry goes into each list so that clearing can be seen. The call is narrower than its name:
// the mobs and the world's name stay, and whoever starts a new world must deal with those
// separately.
TEST(WorldOpenRules, ACreatedWorldStartsWithoutTheRecordsOfTheLastOne)
{
    LevelData l;
    l.chests.emplace_back();
    l.graves.emplace_back();
    l.pollution.emplace_back();
    l.automationVaults.emplace_back();
    l.machineControls.emplace_back();
    l.mobs.emplace_back();
    l.playTime = 12.5f;
    l.lastBiome = 7;
    l.worldName = "kept";
    clearPerWorldRecords(l);
    EXPECT_TRUE(l.chests.empty() && l.graves.empty() && l.pollution.empty() && l.automationVaults.empty() &&
                l.machineControls.empty());
    EXPECT_EQ(l.playTime, 0.0f);
    // -1 stands for no biome yet, since 0 would be a biome number.
    EXPECT_EQ(l.lastBiome, -1);
    EXPECT_EQ(l.mobs.size(), 1u);
    EXPECT_EQ(l.worldName, "kept");
}


// The airborne water and the waiting cells of one dungeon run, as the level
// record keys them.
std::vector<glm::vec3> runParcels(const LevelData& l, uint32_t run)
{
    std::vector<glm::vec3> out;
    // Both keys have to match, the dungeon dimension and the run's number. The order of the record
    // is kept, so the result can be compared directly with an expected list.
    for (const LevelData::FlyingFluid& f : l.flyingFluids)
        if (f.dimension == static_cast<uint32_t>(DimId::Dungeon) && f.instance == run)
            out.push_back(f.parcel.pos);
    return out;
}

// The same choice for cells waiting to flow, which are whole block positions and not points in the
// air.
std::vector<glm::ivec3> runCells(const LevelData& l, uint32_t run)
{
    std::vector<glm::ivec3> out;
    for (const LevelData::FlowingCell& f : l.flowingCells)
        if (f.dimension == static_cast<uint32_t>(DimId::Dungeon) && f.instance == run)
            out.push_back(f.cell);
    return out;
}

// Reads the running simulation instead of the saved record. The dimension must already have its
// fluid, because the pointer is used unchecked.
std::vector<glm::vec3> inFlight(const Dimension& d)
{
    std::vector<glm::vec3> out;
    for (const FluidParcel& p : d.fluid->parcels())
        out.push_back(p.pos);
    return out;
}

// Two runs are open, the player in one of them or outside both: the save keeps
// the water in flight and the waiting cells of both, each under its run; the
// reopened run gets back its own and nothing of the other, and no run opened
// later gets what the file kept of the runs that did not come back.
TEST(WorldSaveSteps, EveryOpenRunKeepsItsFluidsAndAResumedRunGetsBackOnlyItsOwn)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const fs::path dir = testsupport::freshTempDir("tevak2_run_fluids");
    const std::string ids[] = {"abcdefghij0123456789", "ABCDEFGHJK2345678923", "zyxwvutsrq9876543222"};
    // The player is in the first run, in the second, or in neither (-1). In the last case no run
    // is reopened, yet the save must still hold the water of both.
    for (const int here : {0, 1, -1}) {
        SCOPED_TRACE("inside run " + std::to_string(here));
        // Each pass starts from an empty folder, so a world left by the pass before cannot be what
        // gets loaded.
        fs::remove_all(dir);
        fs::create_directories(dir);
        testsupport::WorldBundle h(3u, true);
        resetGameSession(h.refs, 3u, dir.string());
        createNewWorld(h.refs);
        h.worldLoaded = true;
        std::array<VoroRadeveve::CreateResult, 2> runs;
        std::array<glm::vec3, 2> water;
        std::array<glm::ivec3, 2> waiting;
        for (int i = 0; i < 2; ++i) {
            // The two runs get their own place, seed and id: 12 and 52 for x, 0xBEE0 and 0xBEE1
            // for the seed. Each also gets its own parcel and waiting cell, so a mix-up shows in
            // the positions.
            runs[i] = h.dungeons.restore({12 + 40 * i, 70, -30}, 3, 0xBEE0u + i, ids[i]);
            ASSERT_TRUE(runs[i].ok && runs[i].dimension && runs[i].dimension->fluid);
            water[i] = glm::vec3(10.5f + i, 90.0f, 20.5f);
            FluidParcel p;
            p.volume = 4;
            p.pos = water[i];
            p.vel = {1.0f, 2.0f, 0.0f};
            ASSERT_TRUE(runs[i].dimension->fluid->launch(p, 0.0));
            waiting[i] = glm::ivec3(3 + i, 61, 5);
            runs[i].dimension->resumeFlow.push_back(waiting[i]);
        }
        // The records tell runs apart only by this number, so the checks below would mean nothing
        // if both had the same.
        ASSERT_NE(runs[0].runId, runs[1].runId);
        h.player.pos = {4.5f, 62.0f, 4.5f};
        // An opening inside a run the player is not in.
        PortalOpening& away = h.portalGun.pairs[3].p[1];
        away.open = 1;
        away.dim = static_cast<int32_t>(DimId::Dungeon);
        // Run 1 when the player is in run 0, otherwise run 0. With the player outside, that too is
        // a run which does not come back.
        away.address = runs[here == 0 ? 1 : 0].runId;
        away.center = {0.5f, 62.7f, 20.0f};
        away.cellLow = {0, 61, 20};
        away.cellHigh = {0, 63, 20};
        if (here >= 0) {
            // Being inside a run takes three values that must agree: the dimension object, its
            // number and the current dimension.
            h.runs.dungeonRun = runs[here].dimension;
            h.runs.dungeonGroup = runs[here].runId;
            h.currentDim = DimId::Dungeon;
            // An opening placed inside the run the player is in.
            PortalOpening& inside = h.portalGun.pairs[2].p[0];
            inside.open = 1;
            inside.dim = static_cast<int32_t>(DimId::Dungeon);
            inside.address = runs[here].runId;
            inside.center = {0.5f, 62.7f, 10.0f};
            inside.cellLow = {0, 61, 10};
            inside.cellHigh = {0, 63, 10};
        }
        // Saved twice because the second save starts from a record that already holds these
        // fluids. It must replace them, so the lists stay at one entry and do not grow to two.
        for (int save = 0; save < 2; ++save) {
            ASSERT_TRUE(saveWorld(h.refs));
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(runParcels(h.level, runs[i].runId), std::vector<glm::vec3>{water[i]}) << "run " << i;
                EXPECT_EQ(runCells(h.level, runs[i].runId), std::vector<glm::ivec3>{waiting[i]}) << "run " << i;
            }
        }

        testsupport::WorldBundle back(3u, true);
        std::vector<std::pair<uint32_t, std::vector<glm::vec3>>> wired;
        // Set before loadWorld, since the load itself reopens the run and calls this. It feeds the
        // run from the loaded record, then notes which water is in flight, so `wired` lists the
        // built runs in order.
        back.state.dungeonRunBuilt = [&back, &wired](const std::shared_ptr<Dimension>& d, uint32_t run) {
            wireFluidPortals(*d, run, back.level.flyingFluids, 0.0, {});
            wired.emplace_back(run, inFlight(*d));
        };
        ASSERT_TRUE(loadWorld(back.refs, dir.string()));
        ASSERT_EQ(back.runs.dungeonRun != nullptr, here >= 0);
        // The reopened run's number is taken from the session and not assumed to be the saved one.
        // The fluids, the waiting cells and the opening's address must all be found under it.
        const uint32_t again = back.runs.dungeonGroup;
        if (here >= 0) {
            ASSERT_EQ(wired.size(), 1u) << "the reopened run is wired as an opened one";
            EXPECT_EQ(wired[0].first, again);
            // What the simulation really holds, while the next two checks look at the record. Both
            // must have this run's water and not the other's.
            EXPECT_EQ(wired[0].second, std::vector<glm::vec3>{water[here]});
            EXPECT_EQ(runParcels(back.level, again), std::vector<glm::vec3>{water[here]});
            EXPECT_EQ(runCells(back.level, again), std::vector<glm::ivec3>{waiting[here]});
            EXPECT_EQ(back.portalGun.pairs[2].p[0].address, again) << "the opening stays in the reopened run";
        } else {
            EXPECT_TRUE(wired.empty());
        }
        EXPECT_EQ(back.portalGun.pairs[3].p[1].open, 0) << "an opening in a run that did not come back leads nowhere";

        // A run opened afterwards starts dry, whatever id it gets.
        const VoroRadeveve::CreateResult later = back.dungeons.restore({90, 70, 9}, 4, 0xCAFEu, ids[2]);
        ASSERT_TRUE(later.ok && later.dimension);
        EXPECT_NE(later.runId, again);
        EXPECT_TRUE(runParcels(back.level, later.runId).empty());
        EXPECT_TRUE(runCells(back.level, later.runId).empty());
        // The test calls the hook itself for the later run, so the last entry of `wired` belongs
        // to that run and must show no water in flight.
        back.state.dungeonRunBuilt(later.dimension, later.runId);
        EXPECT_TRUE(wired.back().second.empty());
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace tevak2::foldersteps
