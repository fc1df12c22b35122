// The level file beyond what the saving self-check pins: a whole filled record
// survives a save and a load, damaged files are refused or read as far as they
// go without harm, values a file carries never index past a table, and a save
// killed at any moment leaves a readable file.

#include "support/Items.h"
#include "support/TempDir.h"

#include "block/ItemIds.h"
#include "world/ByteIO.h"
#include "level/LevelData.h"
#include "level/LevelFile.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

using test::stackOf;

// Replaces whatever the file held, and an empty vector leaves an empty file. The stream is closed
// when the function returns, so the bytes are handed to the system before a test loads the path.
void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives an empty vector, so a comparison against the expected bytes
// fails instead of the helper reporting an error of its own.
std::vector<uint8_t> readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of the current version edited on purpose, with its length and checksum made to match again.
std::vector<uint8_t> resealed(std::vector<uint8_t> bytes)
{
    // The last four bytes hold the checksum of everything before them, so the input needs at least
    // four bytes. Only the checksum is rewritten here: an edit that changes the file's size has to
    // store the new length first, as asStep does.
    const size_t end = bytes.size() - 4;
    const uint32_t crc = crc32(bytes.data(), end);
    // The checksum is stored lowest byte first: 0x11223344 goes out as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        bytes[end + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    return bytes;
}

// A record with something other than its default in every member the level
// file stores apart from the records still declared with no effect.
LevelData filledRecord()
{
    // Callers build this record again to get an equal copy to compare with, so each call must give
    // the same values. The seed 424242 is also written out in
    // CutOrScrambledFilesNeverReadOutOfBounds and has to be changed in both places. The valid flag
    // is left untouched here, which is why tests clear it on a loaded record before comparing.
    LevelData d;
    d.gameRules = GameRules{false, true, 9};
    d.seed = 424242;
    d.worldName = "Filled";
    d.activeDim = 4;
    // These coordinates fit a double exactly but not a float: near 1e7 floats are 1 apart and near
    // 2e7 they are 2 apart, so the fractions would be lost if a position were narrowed on its way
    // through the file.
    d.px = 1e7 + 0.25;
    d.py = 63.5;
    d.pz = -2e7 - 0.75;
    d.yaw = 12.5f;
    d.pitch = -30.0f;
    d.health = 11.0f;
    d.hunger = 3.0f;
    d.gamemode = 0;
    d.difficulty = 3;
    d.timeOfDay = 0.61f;
    // Id and count both depend on the slot, from id 10 with count 1 in slot 0 to id 50 with count
    // 41 in slot 40, so stacks that change places show up in the comparison.
    for (int i = 0; i < 41; ++i)
        d.inv[static_cast<size_t>(i)] = stackOf(static_cast<ItemId>(10 + i), i + 1);
    // The slot becomes a cage because the caged animal is stored only with that item;
    // ItemStackRecordEdges shows the payload dropped from another one. The count stays 6.
    d.inv[5].id = items::AnimalCage;
    d.inv[5].caged.type = 3;
    d.inv[5].caged.health = 4.0f;
    d.inv[5].caged.traits = AnimalTraits{1, 2, 3, 4, 5, 6};
    d.booty = stackOf(items::WobbleToy, 1);
    d.backpack = {stackOf(items::Diamond, 64), stackOf(items::Apple, 3)};
    d.favorites = {stackOf(items::Bread, 2)};

    LevelData::Chest chest;
    chest.dim = 2;
    chest.x = -100;
    chest.y = 12;
    chest.z = 7;
    // Filled slots far apart with empty ones between them show that a stack returns to its own
    // position and isn't packed to the front.
    chest.slots[0] = stackOf(items::IronIngot, 9);
    chest.slots[26] = stackOf(items::Diamond, 1);
    // The second chest has nothing but defaults, so an empty chest must also come back and not be
    // left out.
    d.chests = {chest, LevelData::Chest{}};
    LevelData::Grave grave;
    grave.dim = 1;
    grave.x = 5;
    grave.y = 40;
    grave.z = 6;
    grave.slots = {stackOf(items::Apple, 1)};
    d.graves = {grave};
    d.pollution = {{0, 3, -4, 1200}, {4, -1, 2, 3000}};
    LevelData::SavedAutomationVault vault;
    vault.dim = 4;
    vault.x = 1;
    vault.y = 70;
    vault.z = 2;
    // An amount of 2^40 needs more than 32 bits; cut to its low 32 bits it would read back as 0.
    vault.items = {{items::Diamond, 1ull << 40}, {items::IronIngot, 17}};
    d.automationVaults = {vault};
    LevelData::SavedMachineControl control;
    control.dim = 4;
    control.hubX = 1;
    control.hubY = 70;
    control.hubZ = 2;
    control.machineX = 3;
    control.machineY = 71;
    control.machineZ = 4;
    control.recipe = 12;
    control.amount = 5;
    control.completed = 2;
    control.flags = 5;
    control.name = "smelter line";
    d.machineControls = {control};

    LevelData::SavedMob mob;
    mob.dim = 0;
    mob.type = 50;
    mob.flags = 0xC3;
    mob.variant = 2;
    mob.x = 10.5f;
    mob.y = 70.0f;
    mob.z = -3.25f;
    mob.yaw = 45.0f;
    mob.health = 8.0f;
    mob.age = -12.0f;
    mob.familyId = 7;
    mob.parentFamilyA = 1;
    mob.parentFamilyB = 2;
    mob.familyGeneration = 3;
    mob.traits = AnimalTraits{90, 91, 92, 93, 94, 95};
    mob.traitOriginDimension = 4;
    mob.traitOriginBiome = 23;
    mob.manureTimer = 30.0f;
    mob.homePos = {1.0f, 2.0f, 3.0f};
    mob.homeRadius = 16.0f;
    mob.equipMain = items::IronSword;
    mob.equipArmor = {items::DiamondHelmet, ITEM_NONE, ITEM_NONE, ITEM_NONE};
    mob.inventory = {stackOf(items::Apple, 17)};
    mob.leashed = true;
    d.mobs = {mob};

    d.playTime = 3600.5f;
    d.lastBiome = 23;
    d.attackStat = {3, 0.5f};
    d.defenseStat = {4, 0.25f};
    d.speedStat = {5, 0.75f};
    d.healthStat = {6, 0.125f};
    d.busActive = true;
    // Like the player's position, this needs a double: floats near 3e7 are 2 apart and would drop
    // the half.
    d.busX = 3e7 + 0.5;
    d.busY = 64.0;
    d.busZ = -1.0;
    d.busYaw = 90.0f;
    d.miningStat = {7, 1.5f};
    d.rainLevel = 0.5f;
    d.xp = 1234;
    d.saturation = 2.0f;
    d.air = 4.0f;
    // Bits are set at both ends of the 64, so losing either 32-bit half changes the value. The
    // older-step tests also rely on bit 30 being clear here, since files from before T2MQ get
    // their bus flag from it.
    d.achievements = 0xF00000000000000Full;
    d.eatenFoodsLo = 0x8000000000000001ull;
    d.eatenFoodsHi = 0x10;
    d.skyblockReturnValid = true;
    d.skyblockReturnInv[0] = stackOf(items::IronSword, 1);
    d.skyblockReturnBackpack = {stackOf(items::Apple, 5)};
    d.campfireSpawnValid = true;
    d.campfireSpawnDim = 3;
    d.campfireSpawnX = -22;
    d.campfireSpawnY = 71;
    d.campfireSpawnZ = 14;
    d.worldGenVersion = 24;
    d.worldGenMode = 11;
    d.superflatLayers = "bedrock:1,stone:10";
    d.superflatBiome = 5;
    // Both halves of the word are in use, so neither can be dropped or swapped with the other
    // unnoticed.
    d.journalCompleted = 0xFFFFFFFF00000003ull;
    d.journalCompletedHi = 0x5;
    d.journalObservedHi[3] = 7;
    d.journalObserved[63] = 2;
    d.armorLube = 0.5f;
    d.crucibleChamberReached = 9;
    d.crucibleComplete = true;
    d.crucibleLoanerOut = true;
    d.gelSpray = {0.25f, 0.5f, 0.75f};
    d.mainBossesDefeated = 3;
    d.latteReturnValid = true;
    d.latteReturnDim = 2;
    d.latteGateFound = true;
    d.latteReturnPoint = {1.0f, 90.0f, -2.0f};
    d.compass = stackOf(items::FirehouseCompass, 1);
    d.compassPins = {1, 2, 3};
    d.crucibleLayoutRevision = 2;
    d.jadeProgress = kJadeRefineMilestone | 0x01;
    // Has to lie within the hotbar, 0 to 8, because the reader turns a slot outside it into 0 and
    // the round trip would then differ.
    d.selectedHotbar = 7;
    d.crucibleReturnValid = true;
    d.crucibleReturnDim = 1;
    d.crucibleReturnPoint = {4.0f, 70.0f, 4.0f};
    d.journalSignals = 0x1234;
    d.tutorialStage = 3;
    d.tutorialBridgeBlocks = 17;
    d.journalEnabled = false;
    d.lastDeathValid = true;
    d.lastDeathDim = 2;
    d.lastDeathX = 1.5;
    d.lastDeathY = 2.5;
    d.lastDeathZ = 3.5;
    d.keepItemsOnDeath = false;
    d.alwaysDay = true;
    d.journalRewardsEnabled = false;
    d.infernoReturnValid = true;
    d.infernoReturnX = 9.0;
    d.infernoReturnY = 70.0;
    d.infernoReturnZ = -9.0;
    d.scatlingCampaign = {12, 3, 2, 1, 1, true};
    d.solLives = 2;
    d.solKills = 40;
    d.nightmareLocked = true;
    d.dealershipShotgunTaken = true;
    d.dealershipCarsTaken = 5;
    d.cars = {{1, 2, 10.0, 64.0, 20.0, 180.0f}};
    d.jadeTechStage = 3;
    d.jadeSpawnValid = true;
    d.jadeSpawnX = 1;
    d.jadeSpawnY = 2;
    d.jadeSpawnZ = 3;
    d.jadeBound = true;
    d.dungeonKills[0][0] = 5;
    // A second cell far from the first shows that a count keeps its place in the table as well as
    // its value.
    d.dungeonKills[31][9] = 77;
    d.dungeonResumeValid = true;
    d.dungeonElement = 2;
    d.dungeonSeed = 99;
    d.dungeonInstanceId = "abcdefghij0123456789";
    d.dungeonSourceX = -5;
    d.dungeonSourceY = 30;
    d.dungeonSourceZ = 8;
    d.villagerReputation = -40;
    d.villageProsperity = 500;
    d.villagerTrades = 12;
    d.villagersHelped = 3;
    d.villagerThefts = 1;
    d.jorvPocketSeed = 0xABCDEF;
    d.jorvPocketSerial = 4;
    d.jorvReturnValid = true;
    d.jorvReturnDim = 0;
    d.jorvReturnX = 1.25;
    d.jorvReturnY = 70.0;
    d.jorvReturnZ = -1.25;
    d.achievementsHigh = 0x3;
    d.tetrominoStarterGranted = true;
    d.dodivuv = {true, DodivuvStage::Receipts, 3, true, 2};
    d.dodivuvConfiscated = true;
    d.dodivuvAppliedRuins = 3;
    d.dodivuvEscrow = {stackOf(items::Diamond, 3)};
    d.zodazedReturnValid = true;
    d.zodazedReturnDim = 0;
    d.zodazedReturnX = 7.5;
    d.zodazedReturnY = 91.0;
    d.zodazedReturnZ = 7.5;
    FluidParcel parcel;
    parcel.fluid = BlockId::Water;
    parcel.volume = 4;
    parcel.pos = {10.0f, 90.0f, 20.0f};
    parcel.vel = {4.0f, 8.0f, 2.0f};
    parcel.age = 0.5f;
    d.flyingFluids = {{12, 0, parcel}};
    // Tests that rewrite the file as an older step clear this list first, because the layout those
    // steps share has no waiting cells in it.
    d.flowingCells = {{0, 0, {5, 64, -3}}, {10, 7, {-40, 1, 12}}};
    d.zodazedPlacementDirection = 5;
    d.compactPlacementDirection = 2;
    d.attributes.v[9] = 30.0f;
    return d;
}

} // namespace

// Saves the filled record, loads it into a fresh one and compares them as a whole and by groups,
// then saves the loaded copy and compares the two files byte for byte.
TEST(LevelFile, FilledRecordSurvivesSaveAndLoad)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_roundtrip");
    const LevelData d = filledRecord();
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), d));
    LevelData e;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), e));
    EXPECT_TRUE(e.valid);
    // Loading sets the flag and filledRecord doesn't, so it is cleared to keep the whole-record
    // comparison about the saved content.
    e.valid = false;
    EXPECT_TRUE(e == d);
    // Field groups apart, so a difference names its group.
    EXPECT_TRUE(e.inv == d.inv);
    EXPECT_TRUE(e.chests == d.chests);
    EXPECT_TRUE(e.mobs == d.mobs);
    EXPECT_TRUE(e.automationVaults == d.automationVaults);
    EXPECT_TRUE(e.machineControls == d.machineControls);
    EXPECT_TRUE(e.flyingFluids == d.flyingFluids);
    EXPECT_TRUE(e.flowingCells == d.flowingCells);
    EXPECT_TRUE(e.dungeonKills == d.dungeonKills);
    EXPECT_TRUE(e.attributes == d.attributes);

    // Saving what was loaded gives the same bytes.
    ASSERT_TRUE(saveLevel((dir / "again.dat").string(), e));
    // Comparing bytes also requires the writer to give the same output for equal records,
    // including the length and checksum it works out itself.
    EXPECT_EQ(readBytes(dir / "level.dat"), readBytes(dir / "again.dat"));
    fs::remove_all(dir);
}

// The Jade milestones ride at the end of the versioned block: a payload of an
// older version (which ends before them) leaves them clear, and whatever a
// payload holds past what its version names is skipped.
TEST(LevelFile, JadeMilestonesNeedTheNewerBlockVersion)
{
    // Saves with the current writer, lowers the version byte of the block in the saved bytes, and
    // loads both forms. Together with the hotbar test below it fixes the order of growth: version
    // 4 ends before the milestones, 5 has them, and 6 adds the selected slot.
    const fs::path dir = testsupport::freshTempDir("tevak2_level_jade");
    LevelData d = filledRecord();
    d.jadeProgress = kJadeRefineMilestone;
    const fs::path path = dir / "level.dat";
    ASSERT_TRUE(saveLevel(path.string(), d));
    std::vector<uint8_t> bytes = readBytes(path);
    const uint8_t tagBytes[4] = {'6', '2', 'P', 'X'}; // "XP26" little-endian
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(tagBytes), std::end(tagBytes));
    ASSERT_NE(at, bytes.end());
    // The block is a four-byte tag, a four-byte length and then the payload, whose first byte is
    // the version.
    const size_t version = static_cast<size_t>(at - bytes.begin()) + 8; // after the tag and the length
    // Makes sure the search landed on the real block before its byte is patched. A new block
    // version in the writer has to be reflected here.
    ASSERT_EQ(bytes[version], 6);

    LevelData e;
    ASSERT_TRUE(loadLevel(path.string(), e));
    EXPECT_EQ(e.jadeProgress, kJadeRefineMilestone);

    // Only the version changes. The length still covers the newer bytes, so the reader has to use
    // it to get past them to the sections that follow.
    bytes[version] = 4;
    // Without a matching checksum the file would be refused as damaged before the block version
    // mattered.
    writeBytes(path, resealed(bytes));
    LevelData f;
    ASSERT_TRUE(loadLevel(path.string(), f));
    EXPECT_EQ(f.jadeProgress, 0);
    EXPECT_EQ(f.crucibleReturnPoint, d.crucibleReturnPoint) << "the older groups are read as before";
    // The rules are stored behind the block. A reader that stopped at the end of the version 4
    // fields would take leftover payload bytes for the next section and miss them.
    EXPECT_EQ(f.gameRules.creativeBlockBreakingSpeed, d.gameRules.creativeBlockBreakingSpeed)
        << "the sections after the block are found";
    fs::remove_all(dir);
}

// The hotbar slot in hand follows the Jade milestones in the versioned block:
// an older payload leaves the first slot selected, and a slot outside the
// hotbar read from the file falls back to it.
TEST(LevelFile, SelectedHotbarSlotRidesInTheVersionedBlock)
{
    // Finds the slot byte once in a saved file, then patches version and slot for each case in a
    // fresh copy of those bytes.
    const fs::path dir = testsupport::freshTempDir("tevak2_level_selected_slot");
    const fs::path path = dir / "level.dat";
    LevelData d = filledRecord();
    d.selectedHotbar = 6;
    ASSERT_TRUE(saveLevel(path.string(), d));
    const std::vector<uint8_t> saved = readBytes(path);
    const uint8_t tagBytes[4] = {'6', '2', 'P', 'X'}; // "XP26" little-endian
    const auto at = std::search(saved.begin(), saved.end(), std::begin(tagBytes), std::end(tagBytes));
    ASSERT_NE(at, saved.end());
    const size_t lengthAt = static_cast<size_t>(at - saved.begin()) + 4;
    // Reads the length lowest byte first. Each byte is widened to an unsigned 32-bit value before
    // the shift, since a large top byte shifted by 24 as a signed int would overflow.
    const uint32_t length = static_cast<uint32_t>(saved[lengthAt]) | static_cast<uint32_t>(saved[lengthAt + 1]) << 8 |
                            static_cast<uint32_t>(saved[lengthAt + 2]) << 16 |
                            static_cast<uint32_t>(saved[lengthAt + 3]) << 24;
    const size_t versionAt = lengthAt + 4;
    // The length counts the version byte too, so with the version at 100 and a length of 50 the
    // payload ends at 149.
    const size_t slotAt = versionAt + length - 1; // the last byte of the payload
    // Holds as long as the slot is the last thing in the payload. A field added behind it would
    // move the byte, and this check stops the test before a wrong byte is patched.
    ASSERT_EQ(saved[slotAt], 6);

    // Slots 0 to 8 are accepted as they are. Slot 9 becomes 0, not the nearest valid slot 8, and
    // with version 5 the stored 6 isn't read at all.
    const struct {
        const char* what;
        uint8_t version;
        uint8_t slot;
        uint8_t expected;
    } cases[] = {
        {"as saved", 6, 6, 6},
        {"the last hotbar slot", 6, 8, 8},
        {"past the hotbar", 6, 9, 0},
        {"far past the hotbar", 6, 255, 0},
        {"an older block", 5, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the saved bytes, so an earlier patch can't carry over into
        // the next.
        std::vector<uint8_t> bytes = saved;
        bytes[versionAt] = c.version;
        bytes[slotAt] = c.slot;
        writeBytes(path, resealed(bytes));
        LevelData e;
        ASSERT_TRUE(loadLevel(path.string(), e));
        EXPECT_EQ(e.selectedHotbar, c.expected);
        EXPECT_EQ(e.jadeProgress, d.jadeProgress) << "the group before it is read as before";
    }
    fs::remove_all(dir);
}

// Mixes records with a dimension or kind out of range among good ones, saves and loads the lot,
// and expects exactly the lists of filledRecord back with the load still succeeding.
TEST(LevelFile, RecordsOfUnknownDimensionsOrKindsAreLeftOutAndTheRestKept)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_range");
    LevelData d = filledRecord();
    LevelData::Chest stray;
    stray.dim = 99;
    // Placed in front of the good chests, so leaving it out must not shift the reading of those
    // behind it.
    d.chests.insert(d.chests.begin(), stray);
    // A negative dimension has to fail the range check as well as one that is too large, because
    // either would index outside a table.
    d.graves.push_back({-3, 0, 0, 0, {stackOf(items::Apple, 1)}});
    LevelData::SavedMob unknownKind = d.mobs[0];
    unknownKind.type = 200;
    LevelData::SavedMob unknownDim = d.mobs[0];
    unknownDim.dim = 1000;
    // The good mob stands between one of an unknown kind and one of an unknown dimension, so a
    // rejected record must be passed over completely for the next one to line up.
    d.mobs = {unknownKind, d.mobs[0], unknownDim};
    // Close to the upper edge: 14 is a dimension in use in the chamber layout test below, while 15
    // is left out.
    d.pollution.push_back({15, 0, 0, 10});
    d.automationVaults.push_back({40, 0, 0, 0, {{items::Diamond, 1}}});
    LevelData::SavedMachineControl badControl = d.machineControls[0];
    badControl.dim = -1;
    d.machineControls.push_back(badControl);
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), d));

    LevelData e;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), e));
    const LevelData want = filledRecord();
    EXPECT_TRUE(e.chests == want.chests);
    EXPECT_TRUE(e.graves == want.graves);
    // The mob moves from index 1 in the saved list to index 0 in the loaded one, so anything
    // matched to a mob by its position has to follow that move.
    EXPECT_TRUE(e.mobs == want.mobs); // the kept mob keeps its leash flag
    EXPECT_TRUE(e.pollution == want.pollution);
    EXPECT_TRUE(e.automationVaults == want.automationVaults);
    EXPECT_TRUE(e.machineControls == want.machineControls);
    EXPECT_EQ(e.seed, want.seed);
    fs::remove_all(dir);
}

// Tries paths and headers that can't be a level file. Each load must return false and leave the
// caller's seed and valid flag as they were, so a failed load can't half overwrite a running
// world.
TEST(LevelFile, RefusedFilesLeaveTheRecordAsItWas)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_refused");
    // Writes a file of eight bytes, a magic and a seed, which is just enough for a reader that
    // accepts the magic to pick up the wrong seed.
    const auto magicFile = [&](const char* name, uint32_t magic) {
        ByteWriter w;
        w.u32(magic);
        w.u32(777); // a seed that must not be taken
        writeBytes(dir / name, w.data);
        return dir / name;
    };
    fs::create_directories(dir / "folder.dat");
    writeBytes(dir / "empty.dat", {});
    {
        // The inner scope closes the stream, so the file exists and is no longer open when it is
        // resized.
        std::ofstream big(dir / "big.dat", std::ios::binary);
    }
    // One byte above 256 MiB, the smallest size that breaks the limit.
    fs::resize_file(dir / "big.dat", 268435456ull + 1); // sparse: nothing is written

    struct Case {
        const char* what;
        fs::path path;
    };
    // The first magic is T2ML with its four bytes reversed. 0x54324C3A ends in the character right
    // after '9', in the gap before the letters begin. 0x54324D4D is T2MM and one more is T2MN;
    // both steps close with an end marker, which these eight-byte files don't have.
    const Case cases[] = {
        {"missing", dir / "missing.dat"},
        {"a folder", dir / "folder.dat"},
        {"empty", dir / "empty.dat"},
        {"over 256 MiB", dir / "big.dat"},
        {"letters in the wrong byte order", magicFile("swapped.dat", 0x4C4D3254)},
        {"between two versions", magicFile("between.dat", 0x54324C3A)},
        {"one below the oldest", magicFile("below.dat", 0x54324C36 - 1)},
        {"one above the newest", magicFile("above.dat", 0x54324D4D + 1)},
        {"the newest without its end marker", magicFile("unmarked.dat", 0x54324D4D)},
    };
    for (const Case& c : cases) {
        LevelData e;
        e.gameRules.freezeTime = true;
        // Differs from the 777 in the files, so a seed taken from a refused file is noticed.
        e.seed = 5;
        EXPECT_FALSE(loadLevel(c.path.string(), e)) << c.what;
        EXPECT_EQ(e.seed, 5u) << c.what;
        EXPECT_FALSE(e.valid) << c.what;
    }
    fs::remove_all(dir);
}

// Feeds the reader cut and randomly overwritten files and asks mainly that it comes back with
// lists no larger than the file could hold. Whether such files are refused is settled by the tests
// further down.
TEST(LevelFile, CutOrScrambledFilesNeverReadOutOfBounds)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_damaged");
    const fs::path path = dir / "level.dat";
    ASSERT_TRUE(saveLevel(path.string(), filledRecord()));
    const std::vector<uint8_t> whole = readBytes(path);
    ASSERT_GT(whole.size(), 1000u);

    // A cut anywhere in the body still reads what is there.
    for (size_t len = 8; len < whole.size(); len += 37) {
        writeBytes(path, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(len)});
        LevelData e;
        const bool ok = loadLevel(path.string(), e);
        if (ok) {
            // The seed lies in bytes 4 to 7, which each of these cuts includes, so a load that
            // succeeds has to return it.
            EXPECT_EQ(e.seed, 424242u) << "cut at " << len;
        }
    }
    // Scrambled bytes may be refused or read, but never crash or run away.
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = whole;
        // Overwrites 1 to 8 bytes per round. The positions start at 4, which leaves the magic
        // intact, and the fixed generator seed makes a failing round repeatable.
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < flips; ++i)
            bytes[4 + rng() % (bytes.size() - 4)] = static_cast<uint8_t>(rng());
        writeBytes(path, bytes);
        LevelData e;
        loadLevel(path.string(), e);
        // A scrambled count could claim billions of entries. The limit allows one chest per 16
        // bytes of file, so a list sized from the claimed count alone would exceed it.
        EXPECT_LE(e.chests.size(), bytes.size() / 16);
        EXPECT_LE(e.mobs.size(), bytes.size());
    }
    fs::remove_all(dir);
}

namespace {

// The kept copies beside a level file, removed as they are counted.
int takeKeptCopies(const fs::path& path, const std::vector<uint8_t>& expected)
{
    // Returns how many copies were found and checks the content of each. Callers compare the
    // result with 1, which catches both a missing copy and a second one.
    int kept = 0;
    for (const auto& e : fs::directory_iterator(path.parent_path())) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test. It accepts level.dat.damaged and the same name with anything added to its
        // end.
        if (name.rfind(path.filename().string() + ".damaged", 0) != 0)
            continue;
        ++kept;
        EXPECT_EQ(readBytes(e.path()), expected) << name;
        // Removing the copy lets the next call count only what was kept since this one.
        fs::remove(e.path());
    }
    return kept;
}

} // namespace

// Covers the two kinds of damage the end marker is there to detect, missing bytes and changed
// bytes. Each damaged file must be refused, leave the record alone and have exactly one unchanged
// copy put beside it.
TEST(LevelFile, EveryCutAndEveryFlippedByteIsRefusedAndKeptAside)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_whole");
    const fs::path path = dir / "level.dat";
    ASSERT_TRUE(saveLevel(path.string(), filledRecord()));
    const std::vector<uint8_t> whole = readBytes(path);
    ASSERT_GT(whole.size(), 1000u);

    // No proper prefix loads, however far it goes; each is kept as it was.
    int loaded = 0, unkept = 0;
    // Goes through each length from 0 up to one byte short of the whole, so the empty file has to
    // be refused and kept as well.
    for (size_t len = 0; len < whole.size(); ++len) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(len));
        // Simply returns false when no file is there, so the loop works whether or not the refused
        // load left the file in its place.
        fs::remove(path);
        writeBytes(path, cut);
        LevelData e;
        e.seed = 5;
        std::string why;
        // Adds the boolean result, so the number of cuts that loaded is checked once after the
        // loop.
        loaded += loadLevel(path.string(), e, why);
        EXPECT_EQ(e.seed, 5u) << "cut at " << len;
        EXPECT_FALSE(why.empty()) << "cut at " << len;
        unkept += takeKeptCopies(path, cut) != 1;
    }
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(unkept, 0);

    // A changed byte anywhere, the end marker and checksum included, is refused.
    std::mt19937 rng(4404);
    loaded = 0;
    unkept = 0;
    for (int round = 0; round < 500; ++round) {
        std::vector<uint8_t> bytes = whole;
        const size_t at = rng() % bytes.size();
        // The value mixed in is 1 to 255 and never 0, so the byte is sure to change: 0x41 with 1
        // becomes 0x40. A zero would leave a whole file, which loads.
        bytes[at] ^= static_cast<uint8_t>(1 + rng() % 255);
        fs::remove(path);
        writeBytes(path, bytes);
        LevelData e;
        loaded += loadLevel(path.string(), e);
        EXPECT_FALSE(e.valid) << "byte " << at;
        unkept += takeKeptCopies(path, bytes) != 1;
    }
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(unkept, 0);

    // The whole file still loads, and a refused file is kept once however often it is read.
    fs::remove(path);
    writeBytes(path, whole);
    LevelData e;
    EXPECT_TRUE(loadLevel(path.string(), e));
    // Lacks only its last byte, the smallest possible cut. Loading it three times must still leave
    // a single copy, so reading again doesn't fill the folder.
    writeBytes(path, {whole.begin(), whole.end() - 1});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(loadLevel(path.string(), e));
    EXPECT_EQ(takeKeptCopies(path, {whole.begin(), whole.end() - 1}), 1);
    fs::remove_all(dir);
}

namespace {

// A portal opening on a wall that passes the reader's checks.
PortalOpening wallOpening(int dim)
{
    // Describes an upright opening on the side of a wall one cell wide and three high. The fields
    // depend on each other: centre, axes, cell range and supports must agree, or the reader may
    // not accept the opening.
    PortalOpening o;
    o.open = 1;
    o.dim = dim;
    // The plane z = 10 is the low side of the cells at z = 10, and the normal points away from
    // them towards smaller z.
    o.center = {0.5f, 65.7f, 10.0f};
    o.normal = {0, 0, -1};
    o.up = {0, 1, 0};
    o.right = {-1, 0, 0}; // up = normal x right
    o.cellLow = {0, 64, 10};
    o.cellHigh = {0, 66, 10};
    // Lists the cells (0, 64, 10), (0, 65, 10) and (0, 66, 10), the same ones that cellLow and
    // cellHigh span; supportCount has to match.
    for (int i = 0; i < 3; ++i)
        o.supports[static_cast<size_t>(i)] = {0, 64 + i, 10};
    o.supportCount = 3;
    o.openT = 1.0f;
    return o;
}

// Today's bytes of a record as an older step's writer put them: the last letter
// of the magic, without the portal openings' records (all closed: eighteen zero
// bytes after "PORT") where that step had none, and with or without the end marker.
std::vector<uint8_t> asStep(std::vector<uint8_t> bytes, char letter, bool arsenal, bool endMarker)
{
    // The magic is stored lowest byte first, so its last letter is the first byte of the file.
    bytes[0] = static_cast<uint8_t>(letter);
    if (letter < 'Q') {
        // Before T2MQ no section held the world's marks.
        const std::vector<uint8_t> marks = {'S', 'K', 'R', 'M'};
        // The marks are the last section before the end marker: a four-byte tag and fifteen bytes
        // of content, 19 in all. They are found by counting back from the end, so a section added
        // after them changes this offset.
        const auto at = bytes.end() - static_cast<std::ptrdiff_t>(levelfile::kEndBytes + 19);
        EXPECT_TRUE(std::equal(marks.begin(), marks.end(), at));
        bytes.erase(at, at + 19);
    }
    if (letter < 'P') {
        // Before T2MP no section named the saved run's id.
        const std::vector<uint8_t> run = {'N', 'U', 'R', 'D'};
        // Once the marks are gone this section is the last one, with a four-byte tag and a
        // four-byte id. The offset is right only if the marks were removed first.
        const auto at = bytes.end() - static_cast<std::ptrdiff_t>(levelfile::kEndBytes + 8);
        EXPECT_TRUE(std::equal(run.begin(), run.end(), at));
        bytes.erase(at, at + 8);
    }
    if (!arsenal) {
        // Matches only when all openings are closed. Bytes with an open one don't contain this run
        // of zeros, so they must be passed with arsenal set.
        const std::vector<uint8_t> port = {'T', 'R', 'O', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        const auto at = std::search(bytes.begin(), bytes.end(), port.begin(), port.end());
        EXPECT_NE(at, bytes.end());
        // The expectation above reports a failure but doesn't stop the function, so the erase
        // needs its own guard. The tag stays and only the 18 bytes behind it go.
        if (at != bytes.end())
            bytes.erase(at + 4, at + 22);
    }
    // The stored length and checksum go away with the marker, so there is nothing left to update.
    if (!endMarker) {
        bytes.resize(bytes.size() - levelfile::kEndBytes);
        return bytes;
    }
    // The four bytes before the checksum hold the size of the whole file. For 1000 bytes,
    // positions 992 to 995 become E8 03 00 00 and the checksum fills 996 to 999. The length is
    // written first because the checksum covers it.
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[size - 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return resealed(std::move(bytes));
}

// The played world that tests/data/level-sample-writer.cc hands to an earlier
// build's writer, as today's reader must give it back.
void expectSampleWorld(const LevelData& e, bool opening)
{
    // Items are compared by resource id and not by number, so the check doesn't depend on how
    // ItemId is numbered today.
    struct Stack {
        size_t slot;
        const char* item;
        int count;
    };
    const Stack stacks[] = {
        {0, "diamond_sword", 1},    {1, "diamond_pickaxe", 1}, {2, "bread", 12},          {3, "apple", 5},
        {4, "portal_gun", 1},       {9, "iron_ingot", 64},     {10, "iron_ingot", 23},    {20, "diamond", 7},
        {21, "caged_animal", 1},    {36, "iron_helmet", 1},    {37, "iron_chestplate", 1}, {38, "iron_leggings", 1},
        {39, "iron_boots", 1},      {40, "shield", 1},
    };
    EXPECT_EQ(e.seed, 90210u);
    EXPECT_EQ(e.activeDim, 0);
    // Exact comparison works because the sample uses values a float or double holds exactly, or
    // compares with the same float literal.
    EXPECT_EQ(e.px, 131.5);
    EXPECT_EQ(e.py, 71.0);
    EXPECT_EQ(e.pz, -42.25);
    EXPECT_EQ(e.yaw, 135.0f);
    EXPECT_EQ(e.pitch, -12.5f);
    EXPECT_EQ(e.health, 17.0f);
    EXPECT_EQ(e.hunger, 14.0f);
    EXPECT_EQ(e.saturation, 2.5f);
    EXPECT_EQ(e.gamemode, 0);
    EXPECT_EQ(e.difficulty, 3);
    EXPECT_EQ(e.timeOfDay, 0.72f);
    EXPECT_EQ(e.playTime, 5432.5f);
    EXPECT_EQ(e.xp, 345);
    EXPECT_EQ(e.selectedHotbar, 4);
    EXPECT_TRUE(e.campfireSpawnValid);
    EXPECT_EQ(glm::ivec4(e.campfireSpawnDim, e.campfireSpawnX, e.campfireSpawnY, e.campfireSpawnZ),
              glm::ivec4(0, 120, 68, -40));

    size_t filled = 0;
    for (const ItemStack& st : e.inv)
        filled += st.empty() ? 0 : 1;
    // With as many filled slots as entries in the table, and each entry checked below, no
    // unexpected stack can sit in another slot.
    EXPECT_EQ(filled, std::size(stacks));
    for (const Stack& st : stacks) {
        EXPECT_EQ(ItemRegistry::resourceId(e.inv[st.slot].id), st.item) << st.slot;
        EXPECT_EQ(e.inv[st.slot].count, st.count) << st.slot;
    }
    const CagedAnimalData& caged = e.inv[21].caged;
    EXPECT_EQ(caged.type, 3);
    EXPECT_EQ(caged.health, 6.0f);
    EXPECT_TRUE(caged.traits == (AnimalTraits{110, 95, 120, 100, 90, 105}));
    // The size is asserted before the elements are used. A failure here leaves only this helper,
    // and the calling test goes on.
    ASSERT_EQ(e.backpack.size(), 2u);
    EXPECT_EQ(ItemRegistry::resourceId(e.backpack[0].id), "diamond");
    EXPECT_EQ(e.backpack[0].count, 64);
    EXPECT_EQ(ItemRegistry::resourceId(e.backpack[1].id), "apple");
    EXPECT_EQ(e.backpack[1].count, 3);

    ASSERT_EQ(e.chests.size(), 1u);
    EXPECT_EQ(glm::ivec3(e.chests[0].x, e.chests[0].y, e.chests[0].z), glm::ivec3(125, 69, -41));
    EXPECT_EQ(ItemRegistry::resourceId(e.chests[0].slots[0].id), "iron_ingot");
    EXPECT_EQ(e.chests[0].slots[0].count, 9);
    EXPECT_EQ(ItemRegistry::resourceId(e.chests[0].slots[26].id), "diamond");
    EXPECT_EQ(e.chests[0].slots[26].count, 2);
    ASSERT_EQ(e.mobs.size(), 1u);
    EXPECT_EQ(e.mobs[0].type, 3);
    EXPECT_EQ(e.mobs[0].flags, 0x01);
    EXPECT_EQ(glm::vec3(e.mobs[0].x, e.mobs[0].y, e.mobs[0].z), glm::vec3(130.5f, 71.0f, -43.5f));
    EXPECT_EQ(e.mobs[0].health, 8.0f);

    PortalArsenal portals;
    // Without the opening the expected arsenal stays at its defaults, which is what a file from
    // before the openings must give.
    if (opening) {
        PortalOpening& o = portals.gun[4].p[0];
        o.open = 1;
        o.center = {128.5f, 70.0f, -44.0f};
        o.normal = {0, 0, 1};
        o.up = {0, 1, 0};
        o.right = {1, 0, 0};
        o.cellLow = {128, 69, -45};
        o.cellHigh = {128, 70, -45};
        o.supports[0] = {128, 69, -45};
        o.supports[1] = {128, 70, -45};
        o.supportCount = 2;
        o.openT = 1.0f;
    }
    EXPECT_TRUE(e.portals == portals);
}

} // namespace

// Checks older files in two ways: sample files from the test data, and today's bytes cut back by
// asStep to each step's layout. Each must load in full and must not be put aside as damaged.
TEST(LevelFile, EveryStepAnEarlierBuildWroteOpens)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_steps");
    const fs::path path = dir / "level.dat";

    // A world saved by the build before the end marker, kept as it was written.
    {
        fs::copy_file(TEVAK2_TEST_DATA_DIR "/level-T2ML.dat", path, fs::copy_options::overwrite_existing);
        LevelData e;
        std::string why;
        ASSERT_TRUE(loadLevel(path.string(), e, why)) << why;
        struct Stack {
            size_t slot;
            const char* item;
        };
        const Stack stacks[] = {{9, "physics_ball"}, {10, "softbody_ball"}, {13, "softbody_l"}, {17, "softbody_z"}};
        EXPECT_EQ(e.seed, 1337u);
        EXPECT_EQ(e.worldName, "w1");
        EXPECT_EQ(e.activeDim, 0);
        // This position isn't a round number, so it is compared within a thousandth and not
        // exactly.
        EXPECT_NEAR(e.px, -8.301, 1e-3);
        EXPECT_NEAR(e.py, 70.001, 1e-3);
        EXPECT_NEAR(e.pz, 6.301, 1e-3);
        EXPECT_EQ(e.health, 20.0f);
        EXPECT_EQ(e.difficulty, 2);
        EXPECT_EQ(e.worldGenVersion, 24u);
        for (const Stack& st : stacks) {
            EXPECT_EQ(ItemRegistry::resourceId(e.inv[st.slot].id), st.item) << st.slot;
            EXPECT_EQ(e.inv[st.slot].count, 1) << st.slot;
        }
        EXPECT_EQ(e.mobs.size(), 28u);
        EXPECT_EQ(e.backpack.size(), 9u);
        EXPECT_TRUE(e.portals == PortalArsenal{});
        // An older file that is whole must not be taken for a damaged one just because it has no
        // end marker.
        EXPECT_FALSE(fs::exists(dir / "level.dat.damaged"));
    }

    // One played world written by a build of each later step (tests/data/README.md).
    struct Written {
        const char* file;
        const char* worldName;
        bool opening;
    };
    const Written written[] = {
        {"level-T2MM.dat", "Flow days", false},
        {"level-T2MN-before-openings.dat", "Waiting water", false},
        {"level-T2MN.dat", "Portal wing", true},
        {"level-T2MO.dat", "Sealed steps", true},
    };
    for (const Written& w : written) {
        SCOPED_TRACE(w.file);
        fs::copy_file(fs::path(TEVAK2_TEST_DATA_DIR) / w.file, path, fs::copy_options::overwrite_existing);
        LevelData e;
        std::string why;
        ASSERT_TRUE(loadLevel(path.string(), e, why)) << why;
        EXPECT_TRUE(e.valid);
        EXPECT_EQ(e.worldName, w.worldName);
        expectSampleWorld(e, w.opening);
        EXPECT_FALSE(fs::exists(dir / "level.dat.damaged"));
    }

    // The record without waiting fluid cells or open portals has the layout of
    // every step from T2ML on; T2MN was written with and without the openings,
    // and a T2ML file may hold them too, as the format has them in every step.
    LevelData plain = filledRecord();
    // The comparison with older steps also relies on filledRecord leaving the world's marks at
    // their defaults and achievement bit 30 clear. Steps before T2MQ store no marks, so other
    // values here would not come back from them.
    plain.flowingCells.clear();
    LevelData gun = plain;
    gun.portals.gun[4].p[1] = wallOpening(0);
    ASSERT_TRUE(saveLevel(path.string(), plain));
    const std::vector<uint8_t> plainBytes = readBytes(path);
    ASSERT_TRUE(saveLevel(path.string(), gun));
    const std::vector<uint8_t> gunBytes = readBytes(path);
    // Each case owns its bytes but only refers to the expected record, so plain and gun must stay
    // alive and unchanged until the loop is done.
    struct Case {
        const char* step;
        const std::vector<uint8_t> bytes;
        const LevelData& expected;
    };
    // Only plainBytes is used without the openings' records, because asStep can remove them only
    // when all are closed.
    const Case cases[] = {
        {"T2ML", asStep(plainBytes, 'L', false, false), plain},
        {"T2ML with an open opening", asStep(gunBytes, 'L', true, false), gun},
        {"T2ML with every opening closed", asStep(plainBytes, 'L', true, false), plain},
        {"T2MM", asStep(plainBytes, 'M', false, true), plain},
        {"T2MN before the openings", asStep(plainBytes, 'N', false, true), plain},
        {"T2MN with an open opening", asStep(gunBytes, 'N', true, true), gun},
        {"T2MN with every opening closed", asStep(plainBytes, 'N', true, true), plain},
        {"T2MO", asStep(plainBytes, 'O', true, true), plain},
        {"T2MP", asStep(plainBytes, 'P', true, true), plain},
        {"T2MQ", plainBytes, plain},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        LevelData e;
        std::string why;
        ASSERT_TRUE(loadLevel(path.string(), e, why)) << c.step << ": " << why;
        e.valid = false;
        EXPECT_TRUE(e == c.expected) << c.step;
        EXPECT_TRUE(e.portals == c.expected.portals) << c.step;
        EXPECT_TRUE(e.inv == c.expected.inv) << c.step;
        EXPECT_FALSE(fs::exists(dir / "level.dat.damaged")) << c.step;
    }
    fs::remove_all(dir);
}

// The Inferno's return warp, the Scatling arrival and the level's flags come
// back as saved; a file of the step before them opens with their defaults, even
// over a record that held them, and its bus mark is the achievement's bit.
TEST(LevelFile, TheWorldsMarksComeBackAndTheStepBeforeThemTakesDefaults)
{
    // Each case is saved and loaded in the current format, then cut back to T2MP and loaded over a
    // record that already holds other marks.
    const fs::path dir = testsupport::freshTempDir("tevak2_level_marks");
    const fs::path path = dir / "level.dat";
    constexpr uint64_t kBusAchievement = uint64_t{1} << 30;
    struct Case {
        const char* what;
        uint64_t achievements;
        uint8_t flags;
        uint8_t flagsFromOlderStep;
    };
    // The current format returns the flags exactly as saved, whatever the achievement says. The
    // older step has no flags to read: it sets the bus flag when bit 30 of the achievements is set
    // and clears the rest, so 0xFF comes back as that one flag.
    const Case cases[] = {
        {"bus placed, achievement not held", 0, kLevelArkBusPlaced, 0},
        {"achievement held, no bus placed", kBusAchievement, 0, kLevelArkBusPlaced},
        {"every flag", kBusAchievement, 0xFF, kLevelArkBusPlaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelData d = filledRecord();
        d.flowingCells.clear();
        d.achievements = c.achievements;
        d.infernoWarpValid = true;
        d.infernoWarp = {-4000123, 31, 77};
        d.scatlingArrived = true;
        d.levelFlags = c.flags;
        ASSERT_TRUE(saveLevel(path.string(), d));
        const std::vector<uint8_t> current = readBytes(path);
        LevelData back;
        ASSERT_TRUE(loadLevel(path.string(), back));
        back.valid = false;
        EXPECT_TRUE(back == d);

        writeBytes(path, asStep(current, 'P', true, true));
        LevelData older = d; // what a running world held before it opened the file
        // Starts from the opposite of each expected bit, so a reader that leaves even one of them
        // untouched fails. Expecting 0, for example, the record begins with 0xFF.
        older.levelFlags = static_cast<uint8_t>(~c.flagsFromOlderStep);
        std::string why;
        ASSERT_TRUE(loadLevel(path.string(), older, why)) << why;
        // The record held true and a real position before the load, so these values show that the
        // reader resets the marks and doesn't merely skip them.
        EXPECT_FALSE(older.infernoWarpValid);
        EXPECT_EQ(older.infernoWarp, glm::ivec3(0));
        EXPECT_FALSE(older.scatlingArrived);
        EXPECT_EQ(older.levelFlags, c.flagsFromOlderStep);
        // Working out the bus flag must not use up or change the achievement it came from.
        EXPECT_EQ(older.achievements, c.achievements);
    }
    fs::remove_all(dir);
}

// Steps before T2MM have no checksum, so a damaged magic that spells another step could get a file
// read without that check. One flipped bit is enough to turn T2MQ into T2MP or T2LQ. The test
// flips each bit in turn and expects a refusal that leaves the record untouched.
TEST(LevelFile, NoFlippedBitReadsAsAnotherStep)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_bits");
    const fs::path path = dir / "level.dat";
    LevelData d = filledRecord();
    // With one opening set, the portal section has real content whose bits are flipped too.
    d.portals.gun[0].p[0] = wallOpening(0);
    ASSERT_TRUE(saveLevel(path.string(), d));
    const std::vector<uint8_t> whole = readBytes(path);
    // Every single-bit change of the file, read from memory; each is refused whole.
    int read = 0;
    std::vector<size_t> readAt;
    for (size_t at = 0; at < whole.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> bytes = whole;
            bytes[at] ^= static_cast<uint8_t>(1u << bit);
            LevelData e;
            e.seed = 77;
            std::string why;
            // Reading from memory keeps this affordable: there are eight loads for each byte of
            // the file, and none touches the disk or leaves a kept copy.
            if (readLevelImage(bytes.data(), bytes.size(), e, why)) {
                ++read;
                // Only the first few positions are remembered; the failure message below names the
                // first.
                if (readAt.size() < 8)
                    readAt.push_back(at);
            }
            EXPECT_EQ(e.seed, 77u);
        }
    EXPECT_EQ(read, 0) << "first at byte " << (readAt.empty() ? 0 : readAt[0]);
    // A flipped version byte on disk is kept aside and the next save does not lose it.
    std::vector<uint8_t> older = whole;
    older[1] ^= 0x01; // T2MQ -> T2LQ
    writeBytes(path, older);
    LevelData e;
    std::string why;
    EXPECT_FALSE(loadLevel(path.string(), e, why));
    // The reason has to speak of damage, so the file isn't reported as merely unknown or
    // unreadable.
    EXPECT_NE(why.find("damaged"), std::string::npos) << why;
    EXPECT_EQ(readBytes(dir / "level.dat.damaged"), older);
    fs::remove_all(dir);
}

// Tests the odd cases of a single stored stack: counts outside 16 bits, negative counts, a cage
// payload on the wrong item, and an item name that isn't registered.
TEST(LevelFile, ItemStackRecordEdges)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_stacks");
    const fs::path path = dir / "level.dat";
    LevelData d;
    // The count is stored in 16 signed bits and isn't clamped, neither on saving nor on loading.
    d.inv[0] = stackOf(items::Diamond, 32768);  // wraps to -32768
    d.inv[1] = stackOf(items::Diamond, 65536);  // wraps to 0
    d.inv[2] = stackOf(items::Diamond, -5);
    d.inv[3] = stackOf(items::Apple, 2);
    d.inv[3].caged.type = 4; // a payload on an item other than the cage is dropped
    d.inv[4] = stackOf(items::Bread, 6);
    ASSERT_TRUE(saveLevel(path.string(), d));
    LevelData e;
    ASSERT_TRUE(loadLevel(path.string(), e));
    EXPECT_EQ(e.inv[0].count, -32768);
    EXPECT_EQ(e.inv[1].count, 0);
    EXPECT_EQ(e.inv[2].count, -5);
    EXPECT_EQ(e.inv[3].id, items::Apple);
    // 0xFF is the value for no animal, so the 4 set before the save has not come back.
    EXPECT_EQ(e.inv[3].caged.type, 0xFF);
    EXPECT_EQ(e.inv[4].id, items::Bread); // the record after the dropped payload reads right
    EXPECT_EQ(e.inv[4].count, 6);

    // An empty stack is five zero bytes: empty name, count 0, no cage.
    const std::vector<uint8_t> bytes = readBytes(path);
    const std::vector<uint8_t> five(5, 0);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), five.begin(), five.end()), bytes.end());

    // An unknown resource id reads as no item with its count.
    std::vector<uint8_t> renamed = bytes;
    const std::string bread = ItemRegistry::resourceId(items::Bread);
    // Bread is used in one slot only and the rest of the record is at its defaults, so the first
    // match is the name stored with slot 4.
    const auto at = std::search(renamed.begin(), renamed.end(), bread.begin(), bread.end());
    ASSERT_NE(at, renamed.end());
    *at = 'Q';
    // The new name is as long as the old one, so the stored sizes still hold and only the checksum
    // needs updating.
    writeBytes(path, resealed(renamed));
    LevelData f;
    ASSERT_TRUE(loadLevel(path.string(), f));
    EXPECT_EQ(f.inv[4].id, ITEM_NONE);
    EXPECT_EQ(f.inv[4].count, 6);
    fs::remove_all(dir);
}

namespace {

// The smallest image of an older version: header, position, vitals, 41 stacks, no chests.
std::vector<uint8_t> oldImage(uint32_t magic, uint16_t slot0, uint32_t tail)
{
    // Built by hand because the current writer puts out only the newest layout. Numbers are
    // little-endian, items are 16-bit ids instead of names, and positions are 32-bit floats. There
    // is no end marker, so the image needs no checksum.
    ByteWriter w;
    w.u32(magic);
    w.u32(1);
    w.str("Old");
    w.u32(0);
    for (int i = 0; i < 3; ++i)
        w.f32(0.0f);
    for (float v : {-90.0f, 0.0f, 20.0f, 20.0f})
        w.f32(v);
    w.u32(1);
    w.u32(2);
    w.f32(0.3f);
    // Only the first slot varies, with a count of 1; the other 40 are zero for both id and count.
    for (int slot = 0; slot < 41; ++slot) {
        w.u16(slot == 0 ? slot0 : 0);
        w.u16(slot == 0 ? 1 : 0);
    }
    w.u32(0);
    // The last four bytes of the image, where a T2LO file may carry its generator version.
    w.u32(tail);
    // A member of a local object isn't moved automatically on return, so without the explicit move
    // the vector would be copied.
    return std::move(w.data);
}

} // namespace

// Loads hand-built images to check how item numbers of older steps are turned into today's, and
// which of those files yield a generator version.
TEST(LevelFile, OldNumericIdsAndTheGeneratorFooter)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_ids");
    const fs::path path = dir / "level.dat";
    struct Case {
        uint32_t magic;
        uint16_t stored;
        uint16_t today;
    };
    // Numbers shifted more than once between steps. In T2L6 ids up to 54 stay and 55 becomes 80.
    // Id 74 of T2L6, 99 of T2LG and 137 of T2LO all give 137 today, and the next number, 75 or
    // 138, jumps to 448. The pairs sit on both sides of these borders to catch a range that is off
    // by one.
    const Case cases[] = {
        {0x54324C36, 54, 54},   {0x54324C36, 55, 80},     {0x54324C36, 74, 137}, {0x54324C36, 75, 448},
        {0x54324C36, 0xFFFF, 0xFFFF}, {0x54324C47, 99, 137}, {0x54324C4F, 137, 137}, {0x54324C4F, 138, 448},
    };
    for (const Case& c : cases) {
        writeBytes(path, oldImage(c.magic, c.stored, 0));
        LevelData e;
        ASSERT_TRUE(loadLevel(path.string(), e));
        EXPECT_EQ(e.inv[0].id, c.today) << std::hex << c.magic << std::dec << " id " << c.stored;
    }
    // Only files of T2LO look at their last four bytes, and only for 1 to 24.
    struct Footer {
        uint32_t magic;
        uint32_t tail;
        uint32_t version;
    };
    // 24 is the highest accepted value. 0 and 25 lie just outside the range and give 0, as does a
    // 24 at the end of a T2LN file, where those bytes carry no version.
    const Footer footers[] = {
        {0x54324C4F, 24, 24}, {0x54324C4F, 0, 0}, {0x54324C4F, 25, 0}, {0x54324C4E, 24, 0},
    };
    for (const Footer& f : footers) {
        writeBytes(path, oldImage(f.magic, 0, f.tail));
        LevelData e;
        ASSERT_TRUE(loadLevel(path.string(), e));
        EXPECT_EQ(e.worldGenVersion, f.version) << std::hex << f.magic << std::dec << " footer " << f.tail;
    }
    fs::remove_all(dir);
}

// The function returns whether it changed anything: a save outside dimension 6 is left exactly as
// it was, and one inside it is moved to dimension 0.
TEST(LevelMigrations, SkyblockRetirement)
{
    LevelData outside;
    outside.inv[0] = stackOf(items::Bread, 1);
    const LevelData before = outside;
    EXPECT_FALSE(retireSkyblockSave(outside));
    EXPECT_TRUE(outside == before);

    // Without a put-aside inventory only the dimension and the put-aside backpack change.
    LevelData bare;
    bare.activeDim = 6;
    bare.inv[2] = stackOf(items::Apple, 4);
    bare.backpack = {stackOf(items::Diamond, 1)};
    bare.skyblockReturnBackpack = {stackOf(items::IronIngot, 1)};
    EXPECT_TRUE(retireSkyblockSave(bare));
    EXPECT_EQ(bare.activeDim, 0);
    // No inventory was marked as put aside, so the one in hand is kept. Replacing it with the
    // empty return inventory would lose the player's items.
    EXPECT_TRUE(bare.inv[2] == stackOf(items::Apple, 4));
    ASSERT_EQ(bare.backpack.size(), 1u);
    EXPECT_TRUE(bare.skyblockReturnBackpack.empty());
}

// Sets up one thing to remove and one to keep for each rule of the upgrade, runs it, and then runs
// it again to show that the revision number stops a second pass.
TEST(LevelMigrations, OldChamberLayoutIsUpgradedOnce)
{
    LevelData d;
    d.activeDim = 14;
    d.px = 5000.0; // outside every chamber
    d.crucibleChamberReached = 10;
    d.inv[9] = stackOf(items::Bread, 2);
    LevelData::SavedMob turret;
    turret.dim = 14;
    turret.type = 149;
    LevelData::SavedMob liftedCube;
    liftedCube.dim = 14;
    liftedCube.type = 150;
    liftedCube.homePos = {0.0f, 5.0f, 0.0f};
    LevelData::SavedMob groundCube = liftedCube;
    groundCube.homePos.y = 0.0f;
    LevelData::SavedMob outsideTurret = turret;
    outsideTurret.dim = 0;
    // Of these four, the turret and the lifted cube in dimension 14 are removed, while the cube at
    // height 0 and the turret in dimension 0 remain in their order.
    d.mobs = {turret, liftedCube, groundCube, outsideTurret};
    d.portals.gun[2].p[0].open = true;
    d.portals.gun[2].p[0].dim = 14;
    d.portals.gun[3].p[1].open = true;
    d.portals.gun[3].p[1].dim = 0;
    // The empty stack between two real ones must not reach the backpack. The second grave is
    // outside the wing and stays where it is.
    d.graves = {{14, 0, 0, 0, {stackOf(items::IronIngot, 3), ItemStack{}, stackOf(items::Diamond, 4)}},
                {0, 1, 2, 3, {stackOf(items::Apple, 1)}}};
    d.lastDeathValid = true;
    d.lastDeathDim = 14;

    upgradeCrucibleLayout(d);
    EXPECT_EQ(d.crucibleLayoutRevision, 2);
    EXPECT_EQ(d.pitch, 0.0f);
    ASSERT_EQ(d.mobs.size(), 2u);
    EXPECT_EQ(d.mobs[0].type, 150); // the cube on the ground stays
    EXPECT_EQ(d.mobs[1].dim, 0);
    EXPECT_FALSE(d.portals.gun[2].p[0].open);
    EXPECT_TRUE(d.portals.gun[3].p[1].open);
    // The storage slot joins the backpack first, then the grave's stacks.
    ASSERT_EQ(d.backpack.size(), 3u);
    EXPECT_TRUE(d.backpack[0] == stackOf(items::Bread, 2));
    EXPECT_TRUE(d.backpack[1] == stackOf(items::IronIngot, 3));
    EXPECT_TRUE(d.backpack[2] == stackOf(items::Diamond, 4));
    ASSERT_EQ(d.graves.size(), 1u);
    EXPECT_EQ(d.graves[0].dim, 0);
    // The place of death was in the old layout, so it is forgotten together with the grave there.
    EXPECT_FALSE(d.lastDeathValid);

    const LevelData once = d;
    d.graves.push_back({14, 0, 0, 0, {stackOf(items::Apple, 1)}});
    const LevelData withGrave = d;
    // The revision is already 2, so the new grave in the wing stays. Emptying it again would move
    // items a player left there in the upgraded layout.
    upgradeCrucibleLayout(d);
    EXPECT_TRUE(d == withGrave); // revision 2: nothing happens, even with a grave in the wing
}

namespace {

// Saves the record in a loop with an increasing seed and tells the parent each
// completed seed through the pipe; never returns.
[[noreturn]] void saveForever(const std::string& path, int out)
{
    // Built once before the loop, so the time of the run goes into saving and a kill is likely to
    // hit the middle of one.
    LevelData d = filledRecord();
    for (uint32_t seed = 1;; ++seed) {
        d.seed = seed;
        // The seed is reported only after its save has succeeded, so the parent can be at most one
        // completed save behind. A failed save reports nothing and the loop goes on. Four bytes go
        // through a pipe in one piece, so a partly written seed isn't possible.
        if (saveLevel(path, d) && ::write(out, &seed, sizeof seed) != sizeof seed)
            ::_exit(1);
    }
}

} // namespace

// Starts a child that saves without pause, kills it after a random short time and loads what is on
// disk, a hundred times over the same file. At each kill the file must be whole and hold either
// the last reported save or the one after it.
TEST(LevelFile, KilledSavesLeaveTheLastOrTheNextFile)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_kill");
    const std::string path = (dir / "level.dat").string();
    std::mt19937 rng(99);
    uint32_t lastDone = 0;
    for (int kill = 0; kill < 100; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Doesn't return, so the child can't go on into the rest of the loop and start
            // children of its own.
            saveForever(path, fds[1]);
        }
        ::close(fds[1]);
        // Waits 200 to 8199 microseconds, so kills fall at different points of a save. SIGKILL
        // can't be caught, which means the child gets no chance to finish or tidy up.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 8000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        uint32_t seed = 0;
        // Reads what the dead child left in the pipe and keeps the last seed. The loop ends only
        // because the parent has closed its own writing end; with that open, the read would wait
        // forever.
        while (::read(fds[0], &seed, sizeof seed) == sizeof seed)
            lastDone = seed;
        ::close(fds[0]);
        if (!fs::exists(path))
            continue; // killed before the first save of the run completed
        LevelData e;
        ASSERT_TRUE(loadLevel(path, e)) << "after kill " << kill;
        // The child restarts at seed 1: the file holds this run's last completed
        // save, the one after it, or an earlier run's file when none completed.
        if (lastDone > 0) {
            // If seeds up to 7 were reported and the kill came after save 8 was in place but
            // before its report, the file holds 8 while lastDone is 7.
            EXPECT_TRUE(e.seed == lastDone || e.seed == lastDone + 1) << e.seed << " after " << lastDone;
        }
        // The next child counts from 1 again, so this run's number would be a wrong measure for
        // it.
        lastDone = 0;
        // The seed was checked above and differs by run, so it is set back to let the rest of the
        // record be compared as a whole.
        e.seed = filledRecord().seed;
        e.valid = false;
        EXPECT_TRUE(e == filledRecord());
    }
    fs::remove_all(dir);
}
