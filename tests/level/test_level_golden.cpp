// The level file against a golden image laid out by hand, field by field, in
// the order and widths of the format's byte tables, with no help from the
// game's writer: the reader must give back exactly the values the image holds,
// and the writer must give back exactly the image. A layout change made on
// both sides alike then fails here.

#include "support/TempDir.h"

#include "block/ItemRegistry.h"
#include "level/LevelData.h"
#include "level/LevelFile.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <bit>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// Little-endian bytes, written with nothing of the game's byte writer.
struct Golden {
    // The methods below append here, so the order of calls is the order of bytes in the file and
    // b.size() is the offset of the next field.
    std::vector<uint8_t> b;
    // Takes a wide argument and keeps the low 8 bits, so bools, bytes and assignment expressions
    // can be passed without a cast. A larger value is cut without notice.
    void u8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void u64(uint64_t v)
    {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    // Writes the exact bit pattern, not a rounded text form: 0.5f is 0x3F000000 and lands as 00 00
    // 00 3F.
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<uint64_t>(v)); }
    void text(const std::string& s)
    {
        // The length counts bytes and takes two of them, with no terminator after the letters. An
        // empty string is therefore just 00 00.
        u16(static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
    // Four letters, read from the most significant byte.
    void tag(const char* t) { u32(uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | uint32_t(t[3])); }
    // An item stack record: resource id, low 16 bits of the count, no caged animal.
    void stack(const char* item, int count)
    {
        // "apple" with count 5 takes 10 bytes: 05 00, the five letters, 05 00 for the count and 00
        // for the animal.
        text(item);
        u16(static_cast<uint32_t>(count) & 0xFFFF);
        u8(0);
    }
    // Five zero bytes: an empty name, a zero count and no animal. An empty slot still takes up its
    // place in the image.
    void emptyStack() { stack("", 0); }
};

// The record's side of Golden::stack: callers pass both the same name and count, one for the bytes
// and one for the expected value. The id comes from the registry, which goldenWorld initialises
// before it builds anything.
ItemStack stackOf(const char* item, int count)
{
    ItemStack s;
    s.id = ItemRegistry::fromResourceId(item);
    s.count = count;
    return s;
}

uint16_t itemId(const char* item) { return ItemRegistry::fromResourceId(item); }

// The header and the first half of the body; every value differs from its default.
void headerAndFirstHalf(Golden& g, LevelData& d)
{
    // The tag goes out as a little-endian u32, so the file starts with the bytes Q, M, 2, T. From
    // here on, an assignment used as an argument puts one literal into both the record and the
    // image, and the order of the lines is the layout.
    g.tag("T2MQ");
    g.u32(d.seed = 424242);
    g.u32(d.worldGenVersion = 24);
    g.u32(d.worldGenMode = 11);
    g.text(d.worldName = "Golden");
    g.u32(static_cast<uint32_t>(d.activeDim = 4));
    // The position needs all 64 bits: near 1e7 a float steps by whole units, so 10000000.25 would
    // lose its fraction if either side narrowed it.
    g.f64(d.px = 1e7 + 0.25);
    g.f64(d.py = 63.5);
    g.f64(d.pz = -2e7 - 0.75);
    g.f32(d.yaw = 12.5f);
    g.f32(d.pitch = -30.0f);
    g.f32(d.health = 11.0f);
    g.f32(d.hunger = 3.0f);
    g.u32(static_cast<uint32_t>(d.gamemode = 0));
    g.u32(static_cast<uint32_t>(d.difficulty = 3));
    g.f32(d.timeOfDay = 0.61f);
    for (int i = 0; i < 41; ++i) {
        // The first, ninth and last slots are filled, with counts 1, 9 and 41, so a list that is
        // shifted or one slot short cannot match.
        if (i == 0 || i == 8 || i == 40) {
            const char* item = i == 0 ? "diamond" : i == 8 ? "apple" : "shield";
            g.stack(item, i + 1);
            d.inv[static_cast<size_t>(i)] = stackOf(item, i + 1);
        } else {
            g.emptyStack();
        }
    }
    // one container: dim, x, y, z, 27 stacks
    g.u32(1);
    LevelData::Chest chest;
    g.u32(static_cast<uint32_t>(chest.dim = 2));
    g.u32(static_cast<uint32_t>(chest.x = -100));
    g.u32(static_cast<uint32_t>(chest.y = 12));
    g.u32(static_cast<uint32_t>(chest.z = 7));
    // The 27 stacks follow with no count of their own, unlike a grave's slots. Filling just the
    // last one shows that the empty ones before it are stepped over at their right size.
    for (int i = 0; i < 27; ++i) {
        if (i == 26) {
            g.stack("iron_ingot", 9);
            chest.slots[26] = stackOf("iron_ingot", 9);
        } else {
            g.emptyStack();
        }
    }
    // Assigned after the slots are filled, because the list takes a copy of chest.
    d.chests = {chest};
    g.f32(d.playTime = 3600.5f);
    g.u32(static_cast<uint32_t>(d.lastBiome = 23));
    g.u32(1);
    g.stack("bread", 3);
    d.backpack = {stackOf("bread", 3)};
    // Four different levels and amounts, so two stats read in swapped order are noticed. The file
    // order is attack, defense, speed, health.
    const PlayerStat stats[4] = {{3, 0.5f}, {4, 0.25f}, {5, 0.75f}, {6, 0.125f}};
    for (const PlayerStat& s : stats) {
        g.u32(static_cast<uint32_t>(s.level));
        g.f32(s.xp);
    }
    d.attackStat = stats[0];
    d.defenseStat = stats[1];
    d.speedStat = stats[2];
    d.healthStat = stats[3];
    g.u8(d.busActive = true);
    g.f64(d.busX = 3e7 + 0.5);
    g.f64(d.busY = 64.0);
    g.f64(d.busZ = -1.0);
    g.f32(d.busYaw = 90.0f);
    // The mining stat is not in the run of four above; its level and xp come after the bus fields.
    g.u32(7);
    g.f32(1.5f);
    d.miningStat = {7, 1.5f};
    // one grave with one slot
    g.u32(1);
    LevelData::Grave grave;
    g.u32(static_cast<uint32_t>(grave.dim = 1));
    g.u32(static_cast<uint32_t>(grave.x = 5));
    g.u32(static_cast<uint32_t>(grave.y = 40));
    g.u32(static_cast<uint32_t>(grave.z = 6));
    g.u32(1);
    g.stack("apple", 1);
    grave.slots = {stackOf("apple", 1)};
    d.graves = {grave};
    g.u32(1);
    g.stack("bread", 2);
    d.favorites = {stackOf("bread", 2)};
    g.f32(d.rainLevel = 0.5f);
    g.u32(static_cast<uint32_t>(d.xp = 1234));
    g.f32(d.saturation = 2.0f);
    g.f32(d.air = 4.0f);
    // Bits are set at both ends of the word, so losing or swapping a 32-bit half changes the
    // value: the low half is 0x0000000F, the high half 0xF0000000.
    g.u64(d.achievements = 0xF00000000000000Full);
    g.u64(d.eatenFoodsLo = 0x8000000000000001ull);
    g.u64(d.eatenFoodsHi = 0x10);
    g.u8(d.skyblockReturnValid = true);
    for (int i = 0; i < 41; ++i) {
        if (i == 1) {
            g.stack("iron_sword", 1);
            d.skyblockReturnInv[1] = stackOf("iron_sword", 1);
        } else {
            g.emptyStack();
        }
    }
    g.u32(1);
    g.stack("apple", 5);
    d.skyblockReturnBackpack = {stackOf("apple", 5)};
}

void savedMob(Golden& g, LevelData& d)
{
    LevelData::SavedMob m;
    g.u32(static_cast<uint32_t>(m.dim = 0));
    g.u8(m.type = 50);
    g.u8(m.flags = 0xC3);
    g.u8(m.variant = 2);
    g.u32(m.cosmeticColor = 0x11223344);
    g.f32(m.x = 10.5f);
    g.f32(m.y = 70.0f);
    g.f32(m.z = -3.25f);
    g.f32(m.yaw = 45.0f);
    g.f32(m.health = 8.0f);
    g.f32(m.age = -12.0f);
    g.u32(m.familyId = 7);
    g.u32(m.parentFamilyA = 1);
    g.u32(m.parentFamilyB = 2);
    g.u8(m.familyGeneration = 3);
    // The six traits are set in one go and written as single bytes in the same order. Their values
    // differ, so a swap shows.
    m.traits = AnimalTraits{90, 91, 92, 93, 94, 95};
    for (uint8_t t : {90, 91, 92, 93, 94, 95})
        g.u8(t);
    g.u8(m.traitOriginDimension = 4);
    g.u8(m.traitOriginBiome = 23);
    g.f32(m.manureTimer = 30.0f);
    m.homePos = {1.0f, 2.0f, 3.0f};
    g.f32(1.0f);
    g.f32(2.0f);
    g.f32(3.0f);
    g.f32(m.homeRadius = 16.0f);
    // Equipment is stored as a bare name with no count or animal byte, so text() is used here and
    // not stack(). The main hand comes first, then four armour entries.
    g.text("iron_sword");
    m.equipMain = itemId("iron_sword");
    g.text("diamond_helmet");
    m.equipArmor[0] = itemId("diamond_helmet");
    // The other three armour entries are empty names, two bytes each, and their ids in the record
    // keep the default.
    for (int i = 1; i < 4; ++i)
        g.text("");
    // This list's count is 16 bits wide, where the chest, grave and backpack counts take 32.
    g.u16(1);
    g.stack("apple", 17);
    m.inventory = {stackOf("apple", 17)};
    m.leashed = true; // in "LEAD"
    d.mobs = {m};
}

void secondHalf(Golden& g, LevelData& d)
{
    g.u8(d.campfireSpawnValid = true);
    g.u32(static_cast<uint32_t>(d.campfireSpawnDim = 3));
    g.u32(static_cast<uint32_t>(d.campfireSpawnX = -22));
    g.u32(static_cast<uint32_t>(d.campfireSpawnY = 71));
    g.u32(static_cast<uint32_t>(d.campfireSpawnZ = 14));
    // Must stay equal to the 24 that headerAndFirstHalf gives d.worldGenVersion, as the record
    // gets no second field for it.
    g.u32(24); // the generator version again
    // The body holds just the low 32 bits, 0x00000003. The "JTRE" section carries the full word
    // later, so the reader must end up with the high half from there.
    d.journalCompleted = 0xFFFFFFFF00000003ull;
    g.u32(0x00000003);
    g.u32(d.journalSignals = 0x1234);
    g.u8(d.tutorialStage = 3);
    g.u16(d.tutorialBridgeBlocks = 17);
    g.u8(d.journalEnabled = false);
    g.u8(d.lastDeathValid = true);
    g.u32(static_cast<uint32_t>(d.lastDeathDim = 2));
    g.f64(d.lastDeathX = 1.5);
    g.f64(d.lastDeathY = 2.5);
    g.f64(d.lastDeathZ = 3.5);
    g.u32(1);
    savedMob(g, d);
    g.text(d.superflatLayers = "bedrock:1,stone:10");
    g.u32(d.superflatBiome = 5);
    g.u8(d.keepItemsOnDeath = false);
    g.u8(d.alwaysDay = true);
    g.u8(d.journalRewardsEnabled = false);
    g.u8(d.infernoReturnValid = true);
    g.f64(d.infernoReturnX = 9.0);
    g.f64(d.infernoReturnY = 70.0);
    g.f64(d.infernoReturnZ = -9.0);
    // Six values in one aggregate but two widths in the file: 12, 3 and 2 as u16, then 1, 1 and
    // true as single bytes.
    d.scatlingCampaign = {12, 3, 2, 1, 1, true};
    for (uint32_t v : {12, 3, 2})
        g.u16(v);
    for (uint32_t v : {1, 1, 1})
        g.u8(v);
    g.u32(d.solLives = 2);
    g.u32(d.solKills = 40);
    g.u8(d.nightmareLocked = true);
    g.u8(d.dealershipShotgunTaken = true);
    g.u8(d.dealershipCarsTaken = 5);
    // The number of cars is a single byte, unlike the 32-bit counts of the lists that follow.
    g.u8(1);
    LevelData::SavedCar car{1, 2, 10.0, 64.0, 20.0, 180.0f};
    g.u8(1);
    g.u8(2);
    g.f64(10.0);
    g.f64(64.0);
    g.f64(20.0);
    g.f32(180.0f);
    d.cars = {car};
    g.u8(d.jadeTechStage = 3);
    g.u8(d.jadeSpawnValid = true);
    g.u32(static_cast<uint32_t>(d.jadeSpawnX = 1));
    g.u32(static_cast<uint32_t>(d.jadeSpawnY = 2));
    g.u32(static_cast<uint32_t>(d.jadeSpawnZ = 3));
    g.u8(d.jadeBound = true);
    g.u32(1);
    d.pollution = {{4, -1, 2, 3000}};
    g.u32(4);
    g.u32(static_cast<uint32_t>(-1));
    g.u32(2);
    g.u32(3000);
    g.u32(1);
    LevelData::SavedAutomationVault vault;
    g.u32(static_cast<uint32_t>(vault.dim = 4));
    g.u32(static_cast<uint32_t>(vault.x = 1));
    g.u32(static_cast<uint32_t>(vault.y = 70));
    g.u32(static_cast<uint32_t>(vault.z = 2));
    g.u32(1);
    g.text("diamond");
    // Too big for 32 bits: an amount narrowed to u32 anywhere on the way would come back as 0.
    g.u64(1ull << 40);
    vault.items = {{itemId("diamond"), 1ull << 40}};
    d.automationVaults = {vault};
    g.u32(1);
    LevelData::SavedMachineControl control;
    // Pointers to the fields in file order, paired by index with values. The loop is bounded by
    // values, so a new field needs an entry at the same place in both arrays.
    int32_t* fields[] = {&control.dim,      &control.hubX,     &control.hubY,   &control.hubZ,   &control.machineX,
                         &control.machineY, &control.machineZ, &control.recipe, &control.amount, &control.completed};
    const int32_t values[] = {4, 1, 70, 2, 3, 71, -4, 12, 5, 2};
    for (size_t i = 0; i < std::size(values); ++i) {
        *fields[i] = values[i];
        g.u32(static_cast<uint32_t>(values[i]));
    }
    g.u8(control.flags = 5);
    control.name = "smelter line";
    // This name has a one-byte length, so text() with its two-byte length does not fit: 0C, then
    // the 12 letters of "smelter line".
    g.u8(static_cast<uint32_t>(control.name.size()));
    g.b.insert(g.b.end(), control.name.begin(), control.name.end());
    d.machineControls = {control};
    // A fixed grid of 32 by 10 with no count in front. Each cell holds its own number, so swapped
    // indices show: row 1, k 2 is 12, while row 2, k 1 is 21.
    for (int row = 0; row < 32; ++row)
        for (int k = 0; k < 10; ++k) {
            d.dungeonKills[static_cast<size_t>(row)][static_cast<size_t>(k)] = static_cast<uint32_t>(row * 10 + k);
            g.u32(static_cast<uint32_t>(row * 10 + k));
        }
    g.u8(d.dungeonResumeValid = true);
    g.u8(d.dungeonElement = 2);
    g.u32(d.dungeonSeed = 99);
    g.text(d.dungeonInstanceId = "abcdefghij0123456789");
    g.u32(static_cast<uint32_t>(d.dungeonSourceX = -5));
    g.u32(static_cast<uint32_t>(d.dungeonSourceY = 30));
    g.u32(static_cast<uint32_t>(d.dungeonSourceZ = 8));
    g.stack("wobble_toy", 1);
    d.booty = stackOf("wobble_toy", 1);
    g.u32(static_cast<uint32_t>(d.villagerReputation = -40));
    g.u16(d.villageProsperity = 500);
    g.u16(d.villagerTrades = 12);
    g.u16(d.villagersHelped = 3);
    g.u16(d.villagerThefts = 1);
    g.u32(d.jorvPocketSeed = 0xABCDEF);
    g.u32(d.jorvPocketSerial = 4);
    g.u8(d.jorvReturnValid = true);
    g.u32(static_cast<uint32_t>(d.jorvReturnDim = 0));
    g.f64(d.jorvReturnX = 1.25);
    g.f64(d.jorvReturnY = 70.0);
    g.f64(d.jorvReturnZ = -1.25);
    // The upper achievement word stands near the end of the body, far from d.achievements in the
    // first half.
    g.u64(d.achievementsHigh = 0x3);
    g.u8(d.tetrominoStarterGranted = true);
}

// Version 4 as the format tables give it; today's version 6 adds the Jade
// progress byte (5) and the selected hotbar slot (6).
void xp26Payload(Golden& p, LevelData& d, int version)
{
    p.u8(static_cast<uint32_t>(version));
    p.u8(0); // no samples
    p.u8(d.crucibleChamberReached = 9);
    p.u8(d.crucibleComplete = true);
    p.u8(d.crucibleLoanerOut = true);
    d.gelSpray = {0.25f, 0.5f, 0.75f};
    for (float v : d.gelSpray)
        p.f32(v);
    p.u32(d.mainBossesDefeated = 3);
    p.u8(d.latteReturnValid = true);
    p.u8(d.latteReturnDim = 2);
    p.u8(d.latteGateFound = true);
    d.latteReturnPoint = {1.0f, 90.0f, -2.0f};
    for (float v : {1.0f, 90.0f, -2.0f})
        p.f32(v);
    // Name and count without the animal byte that stack() would add; one extra byte here would
    // shift the rest of the payload.
    p.text("firehouse_compass");
    p.u16(1);
    d.compass = stackOf("firehouse_compass", 1);
    d.compassPins = {1, 2, 3};
    p.u8(3);
    for (uint32_t v : {1, 2, 3})
        p.u8(v);
    p.u8(d.crucibleLayoutRevision = 2);
    p.u8(d.crucibleReturnValid = true);
    p.u8(d.crucibleReturnDim = 1);
    d.crucibleReturnPoint = {4.0f, 70.0f, 4.0f};
    for (float v : {4.0f, 70.0f, 4.0f})
        p.f32(v);
    // Later versions add their bytes at the end. The record's field is set only when its byte is
    // written, so the version 4 image expects the default in both.
    if (version >= 5)
        p.u8(d.jadeProgress = 0x01);
    if (version >= 6)
        p.u8(d.selectedHotbar = 8);
}

void sections(Golden& g, LevelData& d, bool current)
{
    g.tag("BRIM");
    // The first four members go out as bytes and the fifth as a u32. The stage is written as a
    // plain 5, not cast from the enum, so renumbering DodivuvStage makes the test fail.
    d.dodivuv = {true, DodivuvStage::Receipts, 3, true, 2};
    for (uint32_t v : {1, 5, 3, 1})
        g.u8(v);
    g.u32(2);
    g.u8(d.dodivuvConfiscated = true);
    g.u32(1);
    g.stack("diamond", 3);
    d.dodivuvEscrow = {stackOf("diamond", 3)};
    g.u8(d.dodivuvAppliedRuins = 3);
    g.tag("FRTN");
    g.u8(d.zodazedReturnValid = true);
    g.u32(static_cast<uint32_t>(d.zodazedReturnDim = 0));
    g.f64(d.zodazedReturnX = 7.5);
    g.f64(d.zodazedReturnY = 91.0);
    g.f64(d.zodazedReturnZ = 7.5);
    g.tag("PORT");
    // The older image has no bytes for the openings and goes straight from the tag to the two
    // directions.
    if (current)
        for (int i = 0; i < 18; ++i)
            g.u8(0); // every opening closed
    g.u8(d.zodazedPlacementDirection = 5);
    g.u8(d.compactPlacementDirection = 2);
    g.tag("FLYQ");
    g.u32(1);
    FluidParcel parcel;
    parcel.fluid = BlockId::Water;
    parcel.volume = 4;
    parcel.pos = {10.0f, 90.0f, 20.0f};
    parcel.vel = {4.0f, 8.0f, 2.0f};
    parcel.age = 0.5f;
    d.flyingFluids = {{12, 0, parcel}};
    // The two numbers in front of the parcel come first, then the fluid's block id, its volume and
    // seven floats: position, velocity, age.
    g.u32(12);
    g.u32(0);
    g.u16(static_cast<uint32_t>(BlockId::Water));
    g.u8(4);
    for (float v : {10.0f, 90.0f, 20.0f, 4.0f, 8.0f, 2.0f, 0.5f})
        g.f32(v);
    g.tag("JTRE");
    // The full 64 bits of the word whose low half secondHalf has already written. That function
    // must run first, since it sets the field.
    g.u64(d.journalCompleted);
    d.journalObserved[63] = 2;
    g.b.insert(g.b.end(), d.journalObserved.begin(), d.journalObserved.end());
    g.tag("LEAD");
    // One entry for the one saved mob, set because savedMob marks it leashed. A second mob there
    // would need a second byte here and a count of 2.
    g.u32(1);
    g.u8(1);
    g.tag("JTR2");
    g.u64(d.journalCompletedHi = 0x5);
    d.journalObservedHi[3] = 7;
    g.b.insert(g.b.end(), d.journalObservedHi.begin(), d.journalObservedHi.end());
    g.tag("LUBE");
    g.f32(d.armorLube = 0.5f);
    // Built in a buffer of its own because the section's byte length stands in front of its
    // content.
    Golden payload;
    xp26Payload(payload, d, current ? 6 : 4);
    g.tag("XP26");
    g.u32(static_cast<uint32_t>(payload.b.size()));
    g.b.insert(g.b.end(), payload.b.begin(), payload.b.end());
    // no "ARK1": the record has no gate progression
    g.tag("GRUL");
    d.gameRules = GameRules{false, true, 9};
    g.u8(0);
    g.u8(1);
    g.u32(9);
    g.tag("ATTR");
    // The count must match the number of elements in d.attributes.v, which the loop writes in
    // full. Apart from index 9, the image takes the record's default values.
    g.u8(14);
    d.attributes.v[9] = 30.0f;
    for (float v : d.attributes.v)
        g.f32(v);
    // no "WTR1": no winter quest
    // no "FLOW": no cell waits for its update
    if (current) {
        g.tag("DRUN");
        g.u32(d.dungeonRunId = 5);
        g.tag("MRKS");
        g.u8(d.infernoWarpValid = true);
        d.infernoWarp = {-81, 33, 1207};
        // Signed coordinates go out as two's complement: -81 becomes 0xFFFFFFAF.
        for (int v : {d.infernoWarp.x, d.infernoWarp.y, d.infernoWarp.z})
            g.u32(static_cast<uint32_t>(v));
        g.u8(d.scatlingArrived = true);
        g.u8(d.levelFlags = 0xC1);
    }
}

// Files from T2MM on close with the end marker: its tag, the whole length, the CRC-32 of all before it.
void endMarker(Golden& g)
{
    g.u32(levelfile::kEndTag);
    // At this point b holds the tag but neither the length nor the checksum, 4 bytes each, hence
    // the 8. With 1000 bytes before the marker, b.size() is 1004 and the length written is 1012.
    g.u32(static_cast<uint32_t>(g.b.size() + 8));
    // The checksum is worked out before its own bytes are appended, so it covers the tag and the
    // length but not itself.
    g.u32(crc32(g.b.data(), g.b.size()));
}

// The bytes of a level file and the record that reading them must give, built side by side so that
// they agree.
struct Image {
    std::vector<uint8_t> bytes;
    LevelData record;
};

// T2MQ as written today; T2ML as the build before the end marker wrote it,
// its "PORT" holding the two directions only.
Image goldenWorld(bool current)
{
    // Must come before the builders, which look up item ids by name.
    ItemRegistry::init();
    Golden g;
    Image img;
    headerAndFirstHalf(g, img.record);
    secondHalf(g, img.record);
    sections(g, img.record, current);
    if (current) {
        endMarker(g);
    } else {
        // Byte 0 is the last letter of the little-endian tag, so this turns T2MQ into T2ML. No
        // checksum has to follow the change, since this image has no end marker.
        g.b[0] = 'L';
    }
    img.bytes = std::move(g.b);
    return img;
}

// A file that cannot be opened gives an empty vector, which then fails the size check in the test.
std::vector<uint8_t> readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first byte where two images part, or their common length.
size_t firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // If one image is the start of the other, the result is the shorter length. A result equal to
    // the golden size therefore does not rule out extra bytes at the end; the separate size check
    // does.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

TEST(LevelGolden, TheReaderGivesBackTheImagesValuesAndTheWriterTheImage)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_level_golden");
    const fs::path path = dir / "level.dat";
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current ? "T2MQ" : "T2ML");
        const Image golden = goldenWorld(current);
        // Checks the fixture itself: a name without an id would weaken the comparison, because the
        // expected stack would hold no item.
        for (const ItemStack& s : golden.record.inv)
            EXPECT_TRUE(s.count == 0 || s.id != ITEM_NONE) << "an item name the table lacks";
        {
            // The inner scope closes the stream, so the bytes are on file before loadLevel opens
            // the same path.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(golden.bytes.data()), static_cast<std::streamsize>(golden.bytes.size()));
        }
        LevelData read;
        std::string why;
        ASSERT_TRUE(loadLevel(path.string(), read, why)) << why;
        // The builders never set valid, so it is not part of the image and is cleared before the
        // whole records are compared.
        read.valid = false;
        EXPECT_TRUE(read == golden.record);
        // The comparison above covers the whole record but prints no field. These narrower checks
        // still run after it fails and point to the part that differs.
        EXPECT_TRUE(read.inv == golden.record.inv);
        EXPECT_TRUE(read.mobs == golden.record.mobs);
        EXPECT_TRUE(read.chests == golden.record.chests && read.graves == golden.record.graves);
        EXPECT_TRUE(read.automationVaults == golden.record.automationVaults);
        EXPECT_TRUE(read.machineControls == golden.record.machineControls);
        EXPECT_EQ(read.worldName, golden.record.worldName);
        EXPECT_EQ(read.px, golden.record.px);
        EXPECT_EQ(read.achievementsHigh, golden.record.achievementsHigh);
        EXPECT_EQ(read.tetrominoStarterGranted, golden.record.tetrominoStarterGranted);
        EXPECT_TRUE(read.gameRules == golden.record.gameRules);
        EXPECT_EQ(read.compass.id, golden.record.compass.id);
        // The T2ML image is only read. The writer produces the current layout, so there is nothing
        // to compare it with byte for byte.
        if (!current)
            continue;
        // Saves the hand-built record and not the one just read, so the writer is tested apart
        // from the reader. It replaces the golden file at the same path.
        ASSERT_TRUE(saveLevel(path.string(), golden.record));
        const std::vector<uint8_t> written = readBytes(path);
        EXPECT_EQ(written.size(), golden.bytes.size());
        const size_t at = firstDifference(written, golden.bytes);
        EXPECT_EQ(at, golden.bytes.size()) << "the writer parts from the image at byte " << at;

    }
    // Reached only when no ASSERT has ended the test early; after such a failure the directory and
    // its level.dat stay behind.
    fs::remove_all(dir);
}
