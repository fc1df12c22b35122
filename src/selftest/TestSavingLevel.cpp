/*
 * Writes level files into a folder handed in by the caller, reads them back and checks that the
 * loaded LevelData holds what was stored. The current format is tested by filling a LevelData in
 * stages, saving and loading it, and passing the result to check functions whose literals mirror
 * the set functions, so a value changed in one must be changed in the other. Older versions are
 * tested from tables: each row is turned into bytes by one builder, loaded through the ordinary
 * loader and compared with the item numbers and settings expected after migration. Two further
 * tests need no files: one covers the defaults of a new LevelData, the other the folding of a
 * skyblock save back into the normal world.
 */
#include "selftest/TestSavingLevel.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/EntityType.h"
#include "game/progression/AdventureJournal.h"
#include "selftest/SelfTest.h"
#include "world/ByteIO.h"
#include "level/LevelData.h"
#include "world/DimId.h"
#include "world/gen/WorldGen.h"
#include "world/machines/VoroRadeveve.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tevak2::selftest {

namespace {

ItemStack stackOf(ItemId id, int count)
{
    ItemStack s;
    s.id = id;
    s.count = count;
    return s;
}

bool holds(const ItemStack& s, ItemId id, int count)
{
    return s.id == id && s.count == count;
}

// Reports nothing when the file can't be opened or written in full; a bad image has to show up in
// the checks on the load that follows.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// The error_code overload keeps a missing or locked file from throwing, so cleanup can't stop the
// checks that come after it.
void removeFile(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// Plain scalar fields, most of them compared again in levelRoundTrip as literals. Changing a
// number here means changing it there too.
void setIdentityAndPlayer(LevelData& d)
{
    d.seed = 9999;
    d.gamemode = 3;
    d.difficulty = 3;
    d.worldName = "TestWorld";
    d.activeDim = 1;
    d.worldGenVersion = WorldGen::kWorldGenVersion;
    d.worldGenMode = static_cast<uint32_t>(GenMode::Skygrid);
    // Just above 2^24, where neighbouring floats are 2 apart: kept as a float, 16777217.125 would
    // come back as 16777218. levelRoundTrip allows an error of 0.0000001, so the position must
    // travel as a double.
    d.px = 16777217.125;
    d.py = 72.0;
    d.pz = -16777219.875;
    d.health = 15.0f;
    d.hunger = 7.5f;
    d.timeOfDay = 0.77f;
    d.xp = 137;
    d.saturation = 3.25f;
    d.air = 6.5f;
    // These three rules are set opposite to the defaults that levelFreshDefaults checks. A loader
    // that skipped them would leave the default in place and fail.
    d.keepItemsOnDeath = false;
    d.alwaysDay = true;
    d.journalRewardsEnabled = false;
    d.infernoReturnValid = true;
    d.infernoReturnX = 12345.75;
    d.infernoReturnY = 68.125;
    d.infernoReturnZ = -9876.5;
    d.lastDeathValid = true;
    d.lastDeathDim = 2;
    d.lastDeathX = 321.25;
    d.lastDeathY = -14.5;
    d.lastDeathZ = -777.75;
    d.campfireSpawnValid = true;
    d.campfireSpawnDim = 3;
    d.campfireSpawnX = -22;
    d.campfireSpawnY = 71;
    d.campfireSpawnZ = 14;
}

// Six different values, so traits written and read in different orders can't compare equal.
constexpr AnimalTraits kCageTraits{188, 143, 171, 156, 202, 219};

// Fills the carried items, the lists and the containers. The used slots lie apart, from 0 up to
// 40, so an inventory that is cut short or shifted shows in checkInventories.
void setInventoriesAndContainers(LevelData& d)
{
    d.inv[0] = stackOf(7, 42);
    d.inv[1] = stackOf(items::DovUreziviBus, 1);
    d.inv[2] = stackOf(items::Ram, 2);
    // The caged animal is part of the stack itself, so this slot tests that the extra data follows
    // the right item and that the slots after it still line up.
    ItemStack cage = stackOf(items::AnimalCage, 1);
    cage.caged.type = static_cast<uint8_t>(EntityType::Cow);
    cage.caged.flags = 2;
    cage.caged.familyGeneration = 4;
    cage.caged.health = 7.5f;
    cage.caged.age = -35.0f;
    cage.caged.familyId = 9001;
    cage.caged.parentFamilyA = 41;
    cage.caged.parentFamilyB = 42;
    cage.caged.traits = kCageTraits;
    d.inv[3] = cage;
    d.inv[8] = stackOf(3, 1);
    d.inv[36] = stackOf(items::DiamondHelmet, 1);
    d.inv[40] = stackOf(items::Shield, 1);
    d.booty = stackOf(items::WobbleToy, 1);
    d.compass = stackOf(items::FirehouseCompass, 1);
    // Pins are bytes: the value 527 keeps its low byte.
    d.compassPins = {static_cast<uint8_t>(527 & 0xFF)};
    d.favorites = {stackOf(items::SweetPotato, 1), stackOf(itemOfBlock(BlockId::HayBale), 1)};
    // Bits 0, 5 and 63 of the low word, and bit 2 of the high word below. The top bit would be
    // lost if the word were cut to 32 bits.
    d.eatenFoodsLo = 0x8000000000000021ull;
    d.eatenFoodsHi = 4;

    // The two chests differ in dimension, position and used slot, so checkContainers can tell
    // whether they kept their order and their own contents.
    LevelData::Chest first;
    first.dim = 0;
    first.x = -7;
    first.y = 30;
    first.z = 12;
    first.slots[3] = stackOf(items::Diamond, 5);
    LevelData::Chest second;
    second.dim = 2;
    second.x = 4;
    second.y = 64;
    second.z = -2;
    second.slots[26] = stackOf(items::IronIngot, 12);
    d.chests = {first, second};

    LevelData::Grave grave;
    grave.dim = 0;
    grave.x = 3;
    grave.y = 66;
    grave.z = -5;
    // A grave's slots are a list of varying length, unlike the indexed slots of a chest, so its
    // size has to survive the save as well as its stacks.
    grave.slots = {stackOf(items::CookedGubbyMeat, 2), stackOf(21, 1)};
    d.graves = {grave};
}

// Reads the literals set in setInventoriesAndContainers; d is needed only for the compass pins and
// the eaten-food bits, which are compared as a whole.
void checkInventories(const LevelData& d, const LevelData& e)
{
    CHECK(holds(e.inv[0], 7, 42));
    CHECK(holds(e.inv[1], items::DovUreziviBus, 1));
    CHECK(holds(e.inv[2], items::Ram, 2));
    CHECK(e.inv[3].id == items::AnimalCage && e.inv[3].hasCagedAnimal());
    CHECK(e.inv[3].caged.type == static_cast<uint8_t>(EntityType::Cow));
    CHECK(e.inv[3].caged.familyId == 9001 && e.inv[3].caged.familyGeneration == 4);
    CHECK(e.inv[3].caged.traits == kCageTraits);
    CHECK(e.inv[36].id == items::DiamondHelmet);
    CHECK(e.inv[40].id == items::Shield);
    CHECK(holds(e.booty, items::WobbleToy, 1));
    CHECK(holds(e.compass, items::FirehouseCompass, 1));
    // The one pin is 527 & 0xFF, which is 15, so the loaded list must hold that single byte.
    CHECK(e.compassPins == d.compassPins);
    CHECK(e.favorites.size() == 2);
    // The size test stands in the same expression as the index, so a list that came back short
    // fails the check instead of being read past its end.
    CHECK(e.favorites.size() > 0 && e.favorites[0].id == items::SweetPotato);
    CHECK(e.favorites.size() > 1 && e.favorites[1].id == itemOfBlock(BlockId::HayBale));
    CHECK(e.eatenFoodsLo == d.eatenFoodsLo && e.eatenFoodsHi == d.eatenFoodsHi);
}

void checkContainers(const LevelData& e)
{
    CHECK(e.chests.size() == 2);
    // Every later chest check starts with this flag, which short-circuits before chests[0] or
    // chests[1] is touched when the load returned fewer.
    const bool twoChests = e.chests.size() >= 2;
    CHECK(twoChests && e.chests[0].dim == 0 && e.chests[0].x == -7 && e.chests[0].z == 12);
    CHECK(twoChests && holds(e.chests[0].slots[3], items::Diamond, 5));
    CHECK(twoChests && e.chests[1].dim == 2 && e.chests[1].slots[26].count == 12);
    CHECK(e.graves.size() == 1);
    const bool grave = !e.graves.empty();
    CHECK(grave && e.graves[0].dim == 0 && e.graves[0].x == 3 && e.graves[0].z == -5);
    CHECK(grave && e.graves[0].slots.size() == 2);
    CHECK(grave && !e.graves[0].slots.empty() && holds(e.graves[0].slots[0], items::CookedGubbyMeat, 2));
}

// Differs from kCageTraits in each position, so traits of the caged cow ending up on the pet would
// be noticed.
constexpr AnimalTraits kPetTraits{121, 132, 143, 154, 165, 176};

// The bus, a linked portal pair, a fluid parcel in flight and a saved pet;
// returns the pet as added.
LevelData::SavedMob setObjectsOutsideChunks(LevelData& d)
{
    d.zodazedPlacementDirection = 5;
    d.compactPlacementDirection = 2;
    d.busActive = true;
    // Beyond 2^25 with fractions: only doubles hold these.
    d.busX = 33554433.25;
    d.busY = 66.0;
    d.busZ = -33554435.75;
    d.busYaw = 90.0f;

    // Copying p[0] into p[1] opens both ends at the same centre; only the dimension is changed
    // afterwards. checkPlacementPortalsFluids expects linked() to be true for this pair after
    // loading, so both ends must be stored.
    PortalPair& pair = d.portals.gun[7];
    pair.p[0].open = 1;
    pair.p[0].center = {4.0f, 70.0f, 9.0f};
    pair.p[1] = pair.p[0];
    pair.p[1].dim = static_cast<int32_t>(DimId::Zodazed);

    // Position and velocity have three different components each, so swapped axes, or the two
    // vectors exchanged, would fail the exact comparison after loading.
    LevelData::FlyingFluid fluid;
    fluid.dimension = static_cast<uint32_t>(DimId::Zodazed);
    fluid.instance = 0;
    fluid.parcel.fluid = BlockId::Water;
    fluid.parcel.volume = 4;
    fluid.parcel.pos = {10.0f, 90.0f, 20.0f};
    fluid.parcel.vel = {4.0f, 8.0f, 2.0f};
    fluid.parcel.age = 0.5f;
    fluid.parcel.simTime = -1.0;
    d.flyingFluids = {fluid};

    // The fractions used here are multiples of a quarter or a half, which float holds exactly, so
    // the tolerances in checkPet are not used up by rounding on the way in.
    LevelData::SavedMob pet;
    pet.dim = static_cast<int32_t>(DimId::Jade);
    pet.type = static_cast<uint8_t>(EntityType::Kith50);
    pet.flags = 0xC3;
    pet.variant = 2;
    pet.cosmeticColor = 0x66F7FFFF;
    pet.x = 123.25f;
    pet.y = 71.5f;
    pet.z = -456.75f;
    pet.yaw = 135.0f;
    pet.health = 8.5f;
    pet.age = -120.0f;
    pet.familyId = 42;
    pet.parentFamilyA = 7;
    pet.parentFamilyB = 8;
    pet.familyGeneration = 2;
    pet.traits = kPetTraits;
    pet.traitOriginDimension = static_cast<uint8_t>(DimId::Jade);
    pet.traitOriginBiome = static_cast<uint8_t>(Biome::SakuraForest);
    pet.manureTimer = 88.5f;
    pet.homePos = {120.0f, 70.0f, -450.0f};
    pet.homeRadius = 18.0f;
    pet.equipMain = items::FoxbladeSword;
    pet.equipArmor = {items::DiamondHelmet, ITEM_NONE, ITEM_NONE, ITEM_NONE};
    pet.inventory = {stackOf(items::Berry, 17)};
    d.mobs = {pet};
    // d.mobs already holds its own copy, so the returned pet stays as the reference for checkPet
    // whatever happens to d.
    return pet;
}

// Has to be a name that VoroRadeveve::validInstanceId accepts, because the reader drops the
// dungeon state for a refused one. checkDungeon tests both the acceptance and the loaded value.
constexpr const char* kSafeInstanceId = "SelfTestFluidMaze2x9";

// Sets quest, journal, tutorial, village, campaign and dungeon progress. The counters mostly
// differ from one another, so fields read in the wrong order give wrong numbers instead of passing
// by chance.
void setProgression(LevelData& d)
{
    d.winterQuest.stage = WinterQuest::Stage::Rescue;
    d.winterQuest.village = {-130, 49, 267};
    // Bits 0, 1 and 62, so both halves of the 64-bit word carry something.
    d.journalCompleted = 0x4000000000000003ull;
    // Cleared first, so that the byte set below is the only one that isn't zero when
    // levelRoundTrip compares the whole array.
    d.journalObserved = {};
    // Word 7 is 0x50000: bits 16 and 18 of that word, byte 58 of the array.
    d.journalObserved[7 * 8 + 2] = 0x05;
    d.journalSignals = JournalRaidDefeated;
    d.tutorialStage = 4;
    d.tutorialBridgeBlocks = 3;
    d.journalEnabled = false;
    d.villagerReputation = 37;
    d.villageProsperity = 412;
    d.villagerTrades = 29;
    d.villagersHelped = 7;
    d.villagerThefts = 3;
    d.scatlingCampaign.reputation = 71;
    d.scatlingCampaign.jobsCompleted = 8;
    d.scatlingCampaign.pumpsRepaired = 4;
    d.scatlingCampaign.relicsRecovered = 3;
    d.scatlingCampaign.purifierChoice = static_cast<uint8_t>(PurifierChoice::Restore);
    d.scatlingCampaign.greatClogDefeated = true;
    // Two cells far apart in a cleared table: a reader with another row length or order would put
    // 1234 in the wrong place. That number also needs more than one byte.
    d.dungeonKills = {};
    d.dungeonKills[0][0] = 49;
    d.dungeonKills[7][9] = 1234;
    // The dungeon fields go together: the loader is expected to keep this flag only along with an
    // acceptable instance id, as checkDungeon shows.
    d.dungeonResumeValid = true;
    d.dungeonElement = 6;
    d.dungeonSeed = 0xA55A1234u;
    d.dungeonInstanceId = kSafeInstanceId;
    d.dungeonSourceX = -321;
    d.dungeonSourceY = 74;
    d.dungeonSourceZ = 909;
}

// Mirrors the first part of setObjectsOutsideChunks; the bus and the pet have checks of their own.
void checkPlacementPortalsFluids(const LevelData& e)
{
    CHECK(e.zodazedPlacementDirection == 5 && e.compactPlacementDirection == 2);
    CHECK(e.portals.gun[7].linked() && e.portals.gun[7].p[1].dim == static_cast<int32_t>(DimId::Zodazed));
    CHECK(e.flyingFluids.size() == 1);
    // The checks below read element 0, so an empty list ends here after the size check has
    // recorded the failure.
    if (e.flyingFluids.empty())
        return;
    const LevelData::FlyingFluid& fluid = e.flyingFluids[0];
    CHECK(fluid.dimension == static_cast<uint32_t>(DimId::Zodazed) && fluid.parcel.volume == 4);
    // Exact comparison works because whole numbers this small have an exact float form. It would
    // fail if the format packed the parcel's vectors with rounding.
    CHECK(fluid.parcel.vel.x == 4.0f && fluid.parcel.vel.y == 8.0f && fluid.parcel.vel.z == 2.0f &&
          fluid.parcel.pos.x == 10.0f && fluid.parcel.pos.y == 90.0f && fluid.parcel.pos.z == 20.0f);
}

void checkJournalTutorialVillage(const LevelData& e)
{
    CHECK(e.journalSignals == JournalRaidDefeated);
    CHECK(e.tutorialStage == 4 && e.tutorialBridgeBlocks == 3);
    CHECK(e.villagerReputation == 37 && e.villageProsperity == 412);
    CHECK(e.villagerTrades == 29 && e.villagersHelped == 7 && e.villagerThefts == 3);
    CHECK(!e.journalEnabled);
    CHECK(e.scatlingCampaign.reputation == 71 && e.scatlingCampaign.jobsCompleted == 8 &&
          e.scatlingCampaign.pumpsRepaired == 4);
    CHECK(e.scatlingCampaign.relicsRecovered == 3 &&
          e.scatlingCampaign.purifierChoice == static_cast<uint8_t>(PurifierChoice::Restore) &&
          e.scatlingCampaign.greatClogDefeated);
}

// The dungeon state, then a save whose instance id would climb out of the
// world folder: the writer keeps it, the reader must forget the dungeon.
void checkDungeon(const LevelData& d, const LevelData& e, const std::string& p)
{
    // The first and last of these cells were the only ones set in the table, which makes them
    // enough to reveal a shifted row or column.
    CHECK(e.dungeonKills[0][0] == 49 && e.dungeonKills[7][9] == 1234);
    CHECK(e.dungeonResumeValid && e.dungeonElement == 6);
    CHECK(e.dungeonSeed == 0xA55A1234u && e.dungeonInstanceId == kSafeInstanceId);
    CHECK(VoroRadeveve::validInstanceId(kSafeInstanceId));
    CHECK(!VoroRadeveve::validInstanceId("../../../../Documents"));
    CHECK(!VoroRadeveve::validInstanceId("..") && !VoroRadeveve::validInstanceId(""));
    // Neither of these begins with a dot, so the refusal has to cover more than names that start
    // by climbing upward.
    CHECK(!VoroRadeveve::validInstanceId("selftest-fluid-maze") &&
          !VoroRadeveve::validInstanceId("abcdefghij/klmnopqrst"));
    {
        // A full copy of d in which only the instance id changes, so losing the dungeon on load
        // can have no other cause. Its path is derived from p, which keeps it from overwriting the
        // main test level.
        LevelData hostile(d);
        hostile.dungeonInstanceId = "../../../outside-save";
        const std::string hostilePath = p + ".traversal";
        CHECK(saveLevel(hostilePath, hostile));
        LevelData loaded;
        CHECK(loadLevel(hostilePath, loaded));
        // The load itself must still succeed: a bad id costs the player the resumable dungeon, not
        // the whole level.
        CHECK(!loaded.dungeonResumeValid && loaded.dungeonInstanceId.empty());
        removeFile(hostilePath);
    }
    CHECK(e.dungeonSourceX == -321 && e.dungeonSourceY == 74 && e.dungeonSourceZ == 909);
}

void checkBus(const LevelData& d, const LevelData& e)
{
    CHECK(e.busActive);
    // As a float, busX would turn 33554433.25 into 33554432 and be off by 1.25. Doubles of this
    // size are less than 0.00000001 apart, so the tolerance passes a true double and nothing
    // coarser.
    CHECK(std::fabs(e.busX - d.busX) < 0.0000001 && std::fabs(e.busZ - d.busZ) < 0.0000001);
    CHECK(std::fabs(e.busYaw - 90.0f) < 0.01f);
}

// Most values are literals matching setObjectsOutsideChunks; the pet passed in supplies only the
// traits.
void checkPet(const LevelData::SavedMob& pet, const LevelData& e)
{
    CHECK(e.mobs.size() == 1);
    if (e.mobs.empty())
        return;
    const LevelData::SavedMob& loadedPet = e.mobs[0];
    // The pet was stored with DimId::Jade and is compared with a plain 4. That pins the enum's
    // number, so renumbering Jade fails here even when saving and loading agree with each other.
    CHECK(loadedPet.dim == 4 && loadedPet.type == static_cast<uint8_t>(EntityType::Kith50));
    CHECK(loadedPet.flags == 0xC3 && loadedPet.variant == 2);
    // Adding 456.75 is the comparison with the stored negative z, and the age on the next line
    // works the same way.
    CHECK(std::fabs(loadedPet.x - 123.25f) < 0.001f && std::fabs(loadedPet.z + 456.75f) < 0.001f);
    CHECK(std::fabs(loadedPet.health - 8.5f) < 0.001f && std::fabs(loadedPet.age + 120.0f) < 0.001f);
    CHECK(loadedPet.familyId == 42 && loadedPet.parentFamilyA == 7 && loadedPet.parentFamilyB == 8);
    CHECK(loadedPet.familyGeneration == 2);
    CHECK(loadedPet.traits == pet.traits);
    CHECK(loadedPet.traitOriginDimension == static_cast<uint8_t>(DimId::Jade));
    CHECK(loadedPet.traitOriginBiome == static_cast<uint8_t>(Biome::SakuraForest));
    CHECK(std::fabs(loadedPet.manureTimer - 88.5f) < 0.001f);
    CHECK(std::fabs(loadedPet.homeRadius - 18.0f) < 0.001f);
    CHECK(loadedPet.equipMain == items::FoxbladeSword);
    CHECK(loadedPet.equipArmor[0] == items::DiamondHelmet);
    CHECK(loadedPet.inventory.size() == 1 && loadedPet.inventory[0].id == items::Berry);
    CHECK(!loadedPet.inventory.empty() && loadedPet.inventory[0].count == 17);
}

// The image of an older level version, as that version wrote it.
struct LegacyImage {
    // Needs at least four characters, as tagOf reads that many without looking for the end of the
    // string.
    const char* tag;
    const char* name;
    uint32_t seed;
    // Reaches the file only from T2LP on. For older rows the number in the table has no effect on
    // the image.
    uint32_t genVersion;
    uint32_t genMode;
    uint32_t dim;
    // Kept here as doubles for all versions; buildImage narrows them to float for tags before
    // T2LQ.
    double pos[3];
    float look[5]; // yaw, pitch, health, hunger, time of day
    // Item number and count for slots 0 to 2. The numbers are those of the image's own version, so
    // the same item appears under different numbers in different rows.
    uint16_t slots[3][2];
    const char* file;
};

constexpr float kDefaultLook[5] = {-90.0f, 0.0f, 20.0f, 20.0f, 0.3f};

// Packs the four characters with the first in the highest byte, so comparing two tags as numbers
// orders them like text. T2LP becomes 0x54324C50, T2LZ is below T2M0, and T2M9 is below T2MC
// because digits come before capital letters. buildImage relies on this for its tests of the form
// "from this version on". The casts through uint8_t keep a signed char from spreading its sign
// bit.
uint32_t tagOf(const char* t)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(t[0])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(t[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(t[2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(t[3]));
}

// Hands over the bit pattern unchanged, so no precision is lost on the way into the file.
void appendDouble(ByteWriter& w, double v)
{
    w.u64(std::bit_cast<uint64_t>(v));
}

// Fields present in a version: the generator version from T2LP, the generator
// mode from T2LR, a position in doubles from T2LQ, a caged-animal byte per
// stack from T2M4, and the generator-version footer in T2LO alone.
std::vector<uint8_t> buildImage(const LegacyImage& img, const std::vector<uint8_t>& slot0Caged = {})
{
    const uint32_t tag = tagOf(img.tag);
    ByteWriter w;
    w.u32(tag);
    w.u32(img.seed);
    if (tag >= tagOf("T2LP"))
        w.u32(img.genVersion);
    if (tag >= tagOf("T2LR"))
        w.u32(img.genMode);
    const size_t len = std::strlen(img.name);
    // The length comes first and the characters follow without a terminator, so a name must stay
    // below 65536 bytes to fit the count.
    w.u16(static_cast<uint16_t>(len));
    w.data.insert(w.data.end(), img.name, img.name + len);
    w.u32(img.dim);
    // The width depends on the version: a T2LP row such as 1234.5 goes out as a float, a T2LQ row
    // as a double. Using the wrong width would shift everything after it.
    for (double p : img.pos) {
        if (tag >= tagOf("T2LQ"))
            appendDouble(w, p);
        else
            w.f32(static_cast<float>(p));
    }
    // Time of day, look[4], is left out here because two other fields stand between hunger and it
    // in the file.
    for (float v : {img.look[0], img.look[1], img.look[2], img.look[3]})
        w.f32(v);
    w.u32(1);
    w.u32(2);
    w.f32(img.look[4]);
    // All 41 slots are written even though a row describes only three; the rest get number 0 and
    // count 0. The slots have no length in front, so a missing one would make the reader take
    // later fields for items.
    for (int slot = 0; slot < 41; ++slot) {
        const bool named = slot < 3;
        w.u16(named ? img.slots[slot][0] : 0);
        w.u16(named ? img.slots[slot][1] : 0);
        if (tag < tagOf("T2M4"))
            continue;
        // Only slot 0 can carry an animal. Its bytes are copied as given after the marker 1, so
        // the caller must supply them in the layout of the image's version.
        const bool caged = slot == 0 && !slot0Caged.empty();
        w.u8(caged ? 1 : 0);
        if (caged)
            w.data.insert(w.data.end(), slot0Caged.begin(), slot0Caged.end());
    }
    w.u32(0);
    // T2LO has no generator version in its header, so it is put at the very end instead;
    // checkEarlyImage then expects the loaded version to be the current one.
    if (tag == tagOf("T2LO"))
        w.u32(24);
    // A member of a local object is not moved by a plain return, so std::move is what avoids
    // copying the whole image.
    return std::move(w.data);
}

// Leaves the file in place after loading, so removing it falls to the caller. Pass a fresh
// LevelData, or values from an earlier load could hide a field the loader didn't set.
bool loadImage(const std::string& path, const std::vector<uint8_t>& bytes, LevelData& into)
{
    writeFile(path, bytes);
    return loadLevel(path, into);
}

// clang-format off
const LegacyImage kNewestImages[] = {
    {"T2M4", "PreBroadcastBiomes", 7411, 6, 0, 0, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f}, {{224, 1}, {218, 1}, {0, 0}}, "tevak2_t2m4_broadcast_migration.dat"},
    {"T2M5", "PreJadeTech", 7412, 6, 4, 4, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f}, {{231, 3}, {225, 3}, {369, 3}}, "tevak2_t2m5_jade_tech_migration.dat"},
    {"T2M6", "PreNesBlock", 7413, 9, 5, 5, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f}, {{235, 2}, {229, 2}, {0, 0}}, "tevak2_t2m6_nes_migration.dat"},
    {"T2MI", "NumericToString", 9022, 15, 4, 4, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f}, {{356, 1}, {836, 1}, {0, 0}}, "tevak2_t2mi_string_id_migration.dat"},
    {"T2M8", "PreCompleteJade", 7414, 11, 4, 4, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f}, {{236, 2}, {230, 2}, {536, 2}}, "tevak2_t2m8_complete_jade_migration.dat"},
    {"T2M9", "PrePlaceableMultiblocks", 7415, 11, 4, 4, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f}, {{314, 2}, {308, 2}, {656, 2}}, "tevak2_t2m9_placeable_multiblocks_migration.dat"},
    {"T2MC", "PreElementalChest", 7416, 11, 4, 4, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f}, {{318, 2}, {312, 2}, {0, 0}}, "tevak2_t2mc_elemental_chest_migration.dat"},
    {"T2MD", "PreCirrus", 7417, 11, 0, 0, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f}, {{319, 2}, {313, 2}, {755, 2}}, "tevak2_t2md_cirrus_migration.dat"},
    {"T2MG", "PreZodazedSchool", 7418, 14, 14, 12, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f}, {{351, 2}, {345, 2}, {0, 0}}, "tevak2_t2mg_zodazed_school_migration.dat"},
    {"T2MH", "PreMoonCrystal", 7419, 15, 4, 4, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f}, {{355, 2}, {349, 2}, {0, 0}}, "tevak2_t2mh_moon_crystal_migration.dat"},
};

// What the newest images load as: slot 0, its count (-1: not checked), slot 1, slot 2 (0: not checked).
struct NewestExpect {
    uint32_t genMode; // 0xFFFFFFFF: not checked
    int count0;
    ItemId slot1;
    ItemId slot2;
};
// Matched to kNewestImages by index alone, so rows must be added, moved or removed in both tables
// together. Row 1 belongs to T2M5: mode 4 is kept, {231, 3} loads as 3 Diamond, 225 as NewsTurf
// and 369 as Rubber.
const NewestExpect kNewestExpect[] = {
    {0xFFFFFFFF, -1, itemOfBlock(BlockId::DungwormEgg), 0},
    {4, 3, itemOfBlock(BlockId::NewsTurf), items::Rubber},
    {0xFFFFFFFF, 2, itemOfBlock(BlockId::ElectricSmelter), 0},
    {0xFFFFFFFF, -1, items::LunarTrinityGift, 0},
    {0xFFFFFFFF, -1, itemOfBlock(BlockId::NesEmulator), items::SteroidShot},
    {0xFFFFFFFF, -1, itemOfBlock(BlockId::SuperSuckyMachine), items::MultiblockHeart},
    {0xFFFFFFFF, -1, itemOfBlock(BlockId::SakuraDirt), 0},
    {0xFFFFFFFF, -1, itemOfBlock(BlockId::ElementalChest), items::PeanutButter},
    {0xFFFFFFFF, -1, itemOfBlock(BlockId::ZodazedSign), 0},
    {0xFFFFFFFF, -1, itemOfBlock(BlockId::ZodazedSchoolDesk), 0},
};
// The current-format round trip runs after the T2M6 image, before T2MI.
constexpr size_t kImagesBeforeCurrentFormat = 3;

// Slot 0, where filled, holds the number Diamond had in that version, such as 143 in T2LQ and 175
// in T2LW. The T2LP and T2LO rows leave it empty, as they test position and generator version
// instead.
const LegacyImage kEarlyImages[] = {
    {"T2LW", "PreBed", 7335, 24, 0, 0, {5.5, 69.0, 0.5}, {-90, 0, 20, 20, 0.3f}, {{175, 7}, {0, 0}, {0, 0}}, "tevak2_t2lw_bed_migration.dat"},
    {"T2LP", "FloatPositionWorld", 8642, 24, 0, 0, {1234.5, 71.25, -987.75}, {-45, 12, 18, 16, 0.4f}, {{0, 0}, {0, 0}, {0, 0}}, "tevak2_t2lp_float_positions.dat"},
    {"T2LO", "FooterWorld", 2468, 0, 0, 0, {0.0, 70.0, 0.0}, {-90, 0, 20, 20, 0.3f}, {{0, 0}, {0, 0}, {0, 0}}, "tevak2_t2lo_footer_worldgen.dat"},
    {"T2LQ", "PreJadeCity", 7331, 24, 0, 0, {2.5, 65.0, -3.5}, {-90, 0, 20, 20, 0.3f}, {{143, 2}, {0, 0}, {0, 0}}, "tevak2_t2lq_jade_city_migration.dat"},
    {"T2LR", "PreUranium", 7332, 24, 10, 0, {1.5, 66.0, -2.5}, {-90, 0, 20, 20, 0.3f}, {{146, 4}, {0, 0}, {0, 0}}, "tevak2_t2lr_uranium_migration.dat"},
    {"T2LS", "PreEphedra", 7333, 24, 0, 0, {3.5, 67.0, -1.5}, {-90, 0, 20, 20, 0.3f}, {{147, 5}, {0, 0}, {0, 0}}, "tevak2_t2ls_ephedra_migration.dat"},
    {"T2LZ", "PreElen", 7338, 24, 4, 4, {8.5, 72.0, 3.5}, {-90, 0, 20, 20, 0.3f}, {{204, 11}, {0, 0}, {0, 0}}, "tevak2_t2lz_elen_migration.dat"},
};

// Each slot 0 is again Diamond under its old number, from 154 in T2LU to 213 in T2M1. The order
// must match kOldestRecords below, which is read with the same index.
const LegacyImage kOldestImages[] = {
    {"T2LU", "PreCrazyTnt", 7334, 24, 0, 0, {4.5, 68.0, -0.5}, {-90, 0, 20, 20, 0.3f}, {{154, 6}, {0, 0}, {0, 0}}, "tevak2_t2lu_tnt_migration.dat"},
    {"T2M0", "PreScatlingExpansion", 7339, 4, 9, 9, {0.5, 65.0, 0.5}, {-90, 0, 20, 20, 0.3f}, {{206, 12}, {0, 0}, {0, 0}}, "tevak2_t2m0_scatling_migration.dat"},
    {"T2LV", "PreFire", 7335, 24, 0, 0, {5.5, 69.0, 0.5}, {-90, 0, 20, 20, 0.3f}, {{174, 7}, {0, 0}, {0, 0}}, "tevak2_t2lv_fire_migration.dat"},
    {"T2M1", "PreSanitationCampaign", 7340, 5, 9, 9, {0.5, 65.0, 0.5}, {-90, 0, 20, 20, 0.3f}, {{213, 6}, {0, 0}, {0, 0}}, "tevak2_t2m1_campaign_migration.dat"},
    {"T2LX", "PreCommonShapes", 7336, 24, 0, 0, {6.5, 70.0, 1.5}, {-90, 0, 20, 20, 0.3f}, {{176, 8}, {0, 0}, {0, 0}}, "tevak2_t2lx_shape_migration.dat"},
    {"T2LY", "PreWildContent", 7337, 24, 0, 0, {7.5, 71.0, 2.5}, {-90, 0, 20, 20, 0.3f}, {{192, 9}, {0, 0}, {0, 0}}, "tevak2_t2ly_content_migration.dat"},
};
// clang-format on
// The loaded record of each oldest image as its failure lines name it; the six
// images share one loop, so the name is what tells their lines apart.
constexpr const char* kOldestRecords[] = {"oldU", "old", "oldV", "old", "oldX", "oldY"};
// Catches a row added to only one of the tables. It can't notice two rows that changed places,
// which would put the wrong name in a failure line.
static_assert(std::size(kOldestRecords) == std::size(kOldestImages));

// The Jade state, a vault, a machine control and a row of items through the
// current format, which keeps items by resource id.
void currentFormatRoundTrip(const std::string& folder)
{
    LevelData fresh;
    fresh.seed = 9021;
    fresh.worldName = "T2M9RoundTrip";
    const ItemStack row[] = {
        stackOf(itemOfBlock(BlockId::Wire), 24),       stackOf(itemOfBlock(BlockId::OilDerrick), 1),
        stackOf(itemOfBlock(BlockId::Refinery), 1),    stackOf(itemOfBlock(BlockId::ElectricSmelter), 1),
        stackOf(items::CrudeOil, 12),                  stackOf(items::Skateboard, 1),
        stackOf(items::Rollerblades, 1),               stackOf(itemOfBlock(BlockId::NesEmulator), 1),
        stackOf(items::SteroidShot, 3),                stackOf(items::DrillShell, 7),
        stackOf(itemOfBlock(BlockId::NylonCloth), 32), stackOf(items::KineticPickaxe, 1),
        stackOf(items::LunarPliers, 1),
    };
    // The 13 stacks fill the front of the inventory in order, so the loop at the end can compare
    // slot by slot.
    std::copy(std::begin(row), std::end(row), fresh.inv.begin());
    fresh.jadeTechStage = 3;
    fresh.jadeSpawnValid = true;
    fresh.jadeSpawnX = -41;
    fresh.jadeSpawnY = 77;
    fresh.jadeSpawnZ = 209;
    fresh.jadeBound = true;
    const int32_t jade = static_cast<int32_t>(DimId::Jade);
    // The values are dimension, x, z and points, in that order, as the checks after the load read
    // them.
    fresh.pollution = {{jade, -7, 12, 2345}};
    LevelData::SavedAutomationVault vault;
    vault.dim = jade;
    vault.x = 4;
    vault.y = 71;
    vault.z = -9;
    // 4000000000 lies above 2147483647, so a count squeezed into a signed 32-bit number would not
    // come back whole.
    vault.items = {{items::Diamond, 4000000000ull}, {items::RubberIngot, 123456789ull}};
    fresh.automationVaults = {vault};
    LevelData::SavedMachineControl control;
    control.dim = jade;
    control.hubX = 4;
    control.hubY = 71;
    control.hubZ = -9;
    control.machineX = 19;
    control.machineY = 71;
    control.machineZ = -9;
    control.recipe = 3;
    control.amount = 44;
    control.completed = 7;
    control.flags = 7;
    control.name = "EAST ALLOYER";
    fresh.machineControls = {control};

    const std::string path = folder + "/tevak2_t2m9_roundtrip.dat";
    CHECK(saveLevel(path, fresh));
    std::vector<char> bytes;
    // If the file can't be opened, bytes stays empty, the search below finds nothing and the check
    // fails.
    if (std::ifstream in{path, std::ios::binary})
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string_view needle = "lunar_pliers";
    // Looks for the text in the raw file. Loading alone can't prove how items are stored, since
    // numbers would also survive a round trip within one build; the readable name can.
    CHECK(std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end());

    LevelData back;
    CHECK(loadLevel(path, back));
    CHECK(back.jadeTechStage == 3);
    // An untouched level has 0xFF here, so the 3 found above must have come from the file.
    CHECK(LevelData{}.jadeTechStage == 0xFF);
    CHECK(back.jadeSpawnValid && back.jadeBound);
    CHECK(back.jadeSpawnX == -41 && back.jadeSpawnY == 77 && back.jadeSpawnZ == 209);
    CHECK(back.pollution.size() == 1);
    if (back.pollution.size() == 1) {
        const LevelData::SavedPollution& pol = back.pollution[0];
        CHECK(pol.dim == jade);
        CHECK(pol.x == -7 && pol.z == 12);
        CHECK(pol.points == 2345);
    }
    CHECK(back.automationVaults.size() == 1);
    // The size is checked once to record a failure and tested again so that the element is only
    // read when it exists. The other lists here follow the same pattern.
    if (back.automationVaults.size() == 1) {
        const LevelData::SavedAutomationVault& v = back.automationVaults[0];
        CHECK(v.dim == jade);
        CHECK(v.x == 4 && v.y == 71 && v.z == -9);
        CHECK(v.items.size() == 2);
        if (v.items.size() == 2) {
            CHECK(v.items[0].count == 4000000000ull);
            CHECK(v.items[1].count == 123456789ull);
        }
    }
    CHECK(back.machineControls.size() == 1);
    if (back.machineControls.size() == 1) {
        const LevelData::SavedMachineControl& loaded = back.machineControls[0];
        CHECK(loaded.hubX == 4 && loaded.hubY == 71 && loaded.hubZ == -9);
        CHECK(loaded.machineX == 19 && loaded.machineY == 71 && loaded.machineZ == -9);
        CHECK(loaded.recipe == 3 && loaded.amount == 44 && loaded.completed == 7);
        CHECK(loaded.flags == 7 && loaded.name == "EAST ALLOYER");
    }
    for (size_t i = 0; i < std::size(row); ++i) {
        CHECK(back.inv[i].id == fresh.inv[i].id);
        CHECK(back.inv[i].count == fresh.inv[i].count);
    }
    removeFile(path);
}

// Runs the rows of kNewestImages against kNewestExpect by index, with the current-format round
// trip slotted in before row 3.
void newestImages(const std::string& folder)
{
    for (size_t i = 0; i < std::size(kNewestImages); ++i) {
        if (i == kImagesBeforeCurrentFormat) {
            currentFormatRoundTrip(folder);
        }
        const LegacyImage& img = kNewestImages[i];
        const NewestExpect& want = kNewestExpect[i];
        const std::string path = folder + "/" + img.file;
        // A new object for each image, so nothing from the previous load can satisfy a check.
        LevelData old;
        CHECK(loadImage(path, buildImage(img), old));
        if (want.genMode != 0xFFFFFFFF)
            CHECK(old.worldGenMode == want.genMode);
        // Slot 0 must be Diamond either way; a count of -1 only drops the comparison of its
        // amount. CHECK stands here without braces between if and else, so it has to remain a
        // single statement.
        if (want.count0 >= 0)
            CHECK(holds(old.inv[0], items::Diamond, want.count0));
        else
            CHECK(old.inv[0].id == items::Diamond);
        CHECK(old.inv[1].id == want.slot1);
        if (want.slot2 != 0)
            CHECK(old.inv[2].id == want.slot2);
        removeFile(path);
    }
}

// Two images that need checks the tables can't express: the conversion of a caged animal's data,
// and the rule settings given to a level that has none stored.
void steroidAndPreRulesImages(const std::string& folder)
{
    const LegacyImage steroid = {"T2M7", "T2M7SteroidMigration", 7420, 10, 0, 0, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f},
                                 {{527, 1}, {0, 0}, {0, 0}}, "tevak2_t2m7_steroid_migration.dat"};
    // The animal in the layout of T2M7: six bytes, a float, four 32-bit numbers and six trait
    // bytes, 32 bytes in all. A wrong length would shift the other slots.
    ByteWriter caged;
    for (uint8_t b : {0, 8, 0, 0, 0, 0})
        caged.u8(b);
    caged.f32(20.0f);
    for (int i = 0; i < 4; ++i)
        caged.u32(0);
    for (uint8_t b : {100, 110, 120, 130, 140, 150})
        caged.u8(b);
    const std::string steroidPath = folder + "/" + steroid.file;
    LevelData migrated;
    CHECK(loadImage(steroidPath, buildImage(steroid, caged.data), migrated));
    // The 8 written as the second byte above must arrive as flag 4, so this value is translated on
    // loading and not copied.
    CHECK(migrated.inv[0].caged.flags == 4);
    // The first three traits rise by 50, from 100, 110 and 120 to 150, 160 and 170, while the last
    // three stay as written. The extra parentheses are needed because the preprocessor would
    // otherwise split the braced list at its commas into several macro arguments.
    CHECK((migrated.inv[0].caged.traits == AnimalTraits{150, 160, 170, 130, 140, 150}));
    CHECK(migrated.mobs.empty());
    removeFile(steroidPath);

    const LegacyImage preRules = {"T2MI", "PreWorldRules", 7421, 15, 0, 0, {0.5, 65.0, 0.5}, {0, 0, 20, 20, 0.5f},
                                  {{0, 0}, {0, 0}, {0, 0}}, "tevak2_test_level_pre_keep_inventory.dat"};
    LevelData legacy;
    CHECK(loadImage(folder + "/" + preRules.file, buildImage(preRules), legacy));
    // From here on the expected rules are the ones levelFreshDefaults demands of a new level, so
    // an old world keeps its items on death after loading.
    CHECK(legacy.keepItemsOnDeath);
    CHECK(!legacy.alwaysDay);
    CHECK(legacy.journalRewardsEnabled);
    CHECK(!legacy.infernoReturnValid);
    CHECK(!shouldDropInventoryOnDeath(legacy));
}

void checkEarlyImage(const LegacyImage& img, const LevelData& old)
{
    const std::string tag = img.tag;
    if (tag == "T2LP") {
        // Both coordinates are multiples of a quarter and small enough to be exact as floats, so
        // the narrow format of T2LP costs them nothing.
        CHECK(std::fabs(old.px - 1234.5) < 0.0001 && std::fabs(old.pz + 987.75) < 0.0001);
        CHECK(old.worldGenVersion == WorldGen::kWorldGenVersion);
        return;
    }
    if (tag == "T2LO") {
        CHECK(old.worldGenVersion == WorldGen::kWorldGenVersion);
        return;
    }
    CHECK(holds(old.inv[0], items::Diamond, img.slots[0][1]));
    // T2LQ has no mode in its image, since that field starts with T2LR; the 0 in its row is
    // therefore the default the loader must supply. T2LR, by contrast, must bring back its stored
    // 10.
    if (tag != "T2LW")
        CHECK(old.worldGenMode == img.genMode);
}

// The image of T2LL with another version tag and another number in slot 0.
void writeLegacyLevelImage(const char* path, uint32_t tag, uint16_t id)
{
    // Undoes tagOf to get the text form LegacyImage wants. The array must outlive the buildImage
    // call below, because plain keeps only a pointer to it.
    const char letters[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                             static_cast<char>(tag), '\0'};
    const LegacyImage plain = {letters, "Legacy", 1337, 0, 0, 0, {0.0, 70.0, 0.0}, {-90, 0, 20, 20, 0.3f},
                               {{id, 3}, {0, 0}, {0, 0}}, ""};
    writeFile(path, buildImage(plain));
}

void earlyImages(const std::string& folder)
{
    for (const LegacyImage& img : kEarlyImages) {
        const std::string path = folder + "/" + img.file;
        LevelData old;
        CHECK(loadImage(path, buildImage(img), old));
        checkEarlyImage(img, old);
        removeFile(path);
        // The T2LO row also triggers the three images of still older versions; every other row is
        // finished at this point.
        if (std::string(img.tag) != "T2LO")
            continue;
        // The three images that differ only in their version and Diamond's number.
        const char* tags[] = {"T2LL", "T2LM", "T2LN"};
        const char* files[] = {"tevak2_t2ll_migration.dat", "tevak2_t2lm_migration.dat", "tevak2_t2ln_migration.dat"};
        std::string paths[3];
        for (int i = 0; i < 3; ++i) {
            paths[i] = folder + "/" + files[i];
            // Diamond's number goes up by one with each version: 140 in T2LL, 141 in T2LM and 142
            // in T2LN. All three must load as the same 3 Diamond, so each tag has to select its
            // own translation.
            writeLegacyLevelImage(paths[i].c_str(), tagOf(tags[i]), static_cast<uint16_t>(140 + i));
        }
        LevelData oldL, oldM, oldN;
        CHECK(loadLevel(paths[0], oldL));
        CHECK(loadLevel(paths[1], oldM));
        CHECK(loadLevel(paths[2], oldN));
        CHECK(holds(oldL.inv[0], items::Diamond, 3));
        CHECK(holds(oldM.inv[0], items::Diamond, 3));
        CHECK(holds(oldN.inv[0], items::Diamond, 3));
        for (const std::string& p : paths)
            removeFile(p);
    }
}

void oldestImages(const std::string& folder)
{
    for (size_t i = 0; i < std::size(kOldestImages); ++i) {
        const LegacyImage& img = kOldestImages[i];
        const std::string record = kOldestRecords[i];
        const std::string path = folder + "/" + img.file;
        LevelData old;
        const std::string loaded = "loadLevel(path, " + record + ")";
        // Calls report directly because CHECK would show the same expression for all six images.
        // For the first row the text reads "loadLevel(path, oldU)", and the slot check below reads
        // "holds(oldU.inv[0], items::Diamond, 6)".
        report(loadImage(path, buildImage(img), old), loaded.c_str(), __FILE__, __LINE__);
        const std::string slot =
            "holds(" + record + ".inv[0], items::Diamond, " + std::to_string(img.slots[0][1]) + ")";
        report(holds(old.inv[0], items::Diamond, img.slots[0][1]), slot.c_str(), __FILE__, __LINE__);
        const std::string tag = img.tag;
        // The row stores mode 9, which has to come back as this GenMode value.
        if (tag == "T2M0")
            CHECK(old.worldGenMode == static_cast<uint32_t>(GenMode::Poop));
        // The image carries no campaign data, so the loader must leave the campaign at its
        // starting state instead of filling it from whatever bytes come last.
        if (tag == "T2M1")
            CHECK(old.scatlingCampaign.reputation == 0 &&
                  old.scatlingCampaign.purifierChoice == static_cast<uint8_t>(PurifierChoice::Undecided));
        removeFile(path);
    }
}

} // namespace

// Builds a level caught in dimension 6 with a stored return inventory, and works purely in memory.
// Retiring it must bring back the stored items without losing what the player was carrying.
void levelSkyblockRetirement()
{
    LevelData legacy;
    legacy.activeDim = 6;
    legacy.inv[0] = stackOf(items::Bread, 3);
    legacy.backpack = {stackOf(items::Diamond, 2)};
    legacy.skyblockReturnValid = true;
    legacy.skyblockReturnInv[0] = stackOf(items::IronSword, 1);
    legacy.skyblockReturnBackpack = {stackOf(items::Apple, 5)};

    CHECK(retireSkyblockSave(legacy));
    CHECK(legacy.activeDim == 0);
    CHECK(!legacy.skyblockReturnValid);
    CHECK(legacy.inv[0].id == items::IronSword);
    // Searches the whole backpack for a stack with exactly this item and count, so the order of
    // the merged stacks is free, but splitting or joining them would fail. It captures legacy by
    // reference and thus sees the state after the call.
    const auto found = [&](ItemId id, int count) {
        return std::any_of(legacy.backpack.begin(), legacy.backpack.end(),
                           [&](const ItemStack& s) { return holds(s, id, count); });
    };
    // The three stacks come from different places: Apple from the stored backpack, Bread from slot
    // 0, which IronSword has taken over, and Diamond from the backpack in use.
    CHECK(found(items::Apple, 5) && found(items::Bread, 3) && found(items::Diamond, 2));
    // A second call must find nothing to do and return false, so running it again on a converted
    // level does not merge the items twice.
    CHECK(!retireSkyblockSave(legacy));
}

// All four set functions must run before the save, since the checks expect values from each of
// them. The level is then loaded into a new object, e, so that d stays untouched for comparison.
void levelRoundTrip(const std::string& folder)
{
    const std::string p = folder + "/tevak2_test_level.dat";
    LevelData d;
    setIdentityAndPlayer(d);
    setInventoriesAndContainers(d);
    const LevelData::SavedMob pet = setObjectsOutsideChunks(d);
    setProgression(d);
    CHECK(saveLevel(p, d));
    LevelData e;
    CHECK(loadLevel(p, e));

    CHECK(e.seed == 9999);
    CHECK(e.gamemode == 3);
    CHECK(e.difficulty == 3);
    CHECK(e.worldName == "TestWorld");
    CHECK(e.activeDim == 1);
    CHECK(e.worldGenVersion == WorldGen::kWorldGenVersion);

    CHECK(e.winterQuest.stage == d.winterQuest.stage && e.winterQuest.village == d.winterQuest.village);

    CHECK(e.worldGenMode == static_cast<uint32_t>(GenMode::Skygrid));

    CHECK(e.journalCompleted == d.journalCompleted);
    CHECK(e.journalObserved == d.journalObserved);

    checkPlacementPortalsFluids(e);
    checkJournalTutorialVillage(e);

    CHECK(!e.keepItemsOnDeath);
    CHECK(e.alwaysDay);
    CHECK(!e.journalRewardsEnabled);
    CHECK(e.infernoReturnValid);
    CHECK(std::fabs(e.infernoReturnX - d.infernoReturnX) < 0.000001);
    CHECK(std::fabs(e.infernoReturnY - d.infernoReturnY) < 0.000001);
    CHECK(std::fabs(e.infernoReturnZ - d.infernoReturnZ) < 0.000001);
    // Follows from keepItemsOnDeath having been saved as false; the fresh and migrated levels
    // elsewhere expect the opposite answer.
    CHECK(shouldDropInventoryOnDeath(e));
    CHECK(e.lastDeathValid && e.lastDeathDim == 2);
    CHECK(std::fabs(e.lastDeathX - 321.25) < 0.000001 && std::fabs(e.lastDeathZ + 777.75) < 0.000001);

    // Gets the path as well, because it saves and loads a second level next to this one.
    checkDungeon(d, e, p);

    CHECK(std::fabs(e.health - 15.0f) < 0.01f);
    CHECK(std::fabs(e.hunger - 7.5f) < 0.01f);
    CHECK(std::fabs(e.timeOfDay - 0.77f) < 0.01f);

    checkInventories(d, e);

    // Tight enough to reject a float: px would be off by 0.875 and pz by 0.125 after rounding to
    // one.
    CHECK(std::fabs(e.px - d.px) < 0.0000001);
    CHECK(std::fabs(e.py - d.py) < 0.0000001);
    CHECK(std::fabs(e.pz - d.pz) < 0.0000001);

    checkContainers(e);
    checkBus(d, e);

    CHECK(e.xp == 137);
    CHECK(std::fabs(e.saturation - 3.25f) < 0.01f);
    CHECK(std::fabs(e.air - 6.5f) < 0.01f);
    CHECK(e.campfireSpawnValid && e.campfireSpawnDim == 3);
    CHECK(e.campfireSpawnX == -22 && e.campfireSpawnY == 71 && e.campfireSpawnZ == 14);

    checkPet(pet, e);
}

// Pins the defaults that the other tests lean on: the round trip sets the three rules the other
// way, and the image without stored rules must load with these same values.
void levelFreshDefaults()
{
    CHECK(LevelData{}.keepItemsOnDeath);
    CHECK(!LevelData{}.alwaysDay);
    CHECK(LevelData{}.journalRewardsEnabled);
    CHECK(!shouldDropInventoryOnDeath(LevelData{}));
}

// The groups build their own files and objects and share only the folder, so a failure in one
// leaves the images of the next unaffected.
void levelLegacyImages(const std::string& folder)
{
    newestImages(folder);
    steroidAndPreRulesImages(folder);
    earlyImages(folder);
    oldestImages(folder);
}

} // namespace tevak2::selftest
