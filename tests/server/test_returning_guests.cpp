// What is kept of a guest across its joins: the host's records by account
// (where it stood, what it was given) and their file, and what the guest keeps
// on its own machine of what it carried in one host's world.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "game/sidemodes/DodivuvStory.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "net/PlayerState.h"
#include "server/GuestCarried.h"
#include "server/ReturningGuests.h"
#include "server/WorldSession.h"
#include "session/state/HostStepState.h"
#include "session/world/JoinedCarry.h"
#include "support/Items.h"
#include "support/SaveFaults.h"
#include "support/TempDir.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

net::Key32 key(uint8_t b)
{
    net::Key32 k{};
    k.fill(b);
    return k;
}

net::PlayerState standing(DimId dim, glm::vec3 pos, float health = 20.0f)
{
    net::PlayerState s;
    s.dimension = static_cast<uint8_t>(dim);
    s.pos = pos;
    s.health = health;
    return s;
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

} // namespace

// Where a guest was last seen is kept only where it may come back to; a dead
// guest keeps no place; what it was given only grows, and a full table lets the
// longest unseen go.
TEST(ReturningGuests, AGuestsPlaceIsKeptOnlyWhereItMayComeBack)
{
    struct Case {
        DimId dim;
        float health;
        bool placed;
    };
    const Case cases[] = {
        {DimId::Overworld, 20.0f, true}, {DimId::Inferno, 3.0f, true},   {DimId::Zodazed, 20.0f, true},
        {DimId::Dungeon, 20.0f, false},  {DimId::JorvPocket, 20.0f, false}, {DimId::Fractal, 20.0f, false},
        {DimId::Crucible, 20.0f, false}, {DimId::Skyblock, 20.0f, false}, {DimId::Overworld, 0.0f, false},
        {static_cast<DimId>(kDimCount), 20.0f, false},
    };
    for (const Case& c : cases) {
        GuestRecords records;
        noteGuest(records, key(1), standing(c.dim, {5.0f, 70.0f, -3.0f}, c.health), {}, 10);
        const GuestRecord& r = records.byAccount.at(key(1));
        EXPECT_EQ(r.placed, c.placed) << "dimension " << static_cast<int>(c.dim) << ", health " << c.health;
        if (c.placed) {
            EXPECT_EQ(r.dim, c.dim);
            EXPECT_EQ(r.pos, glm::vec3(5.0f, 70.0f, -3.0f));
        }
    }

    GuestRecords records;
    noteGuest(records, key(1), standing(DimId::Overworld, {1.0f, 64.0f, 1.0f}), {7, 3}, 10);
    noteGuest(records, key(1), standing(DimId::Overworld, {1.0f, 64.0f, 1.0f}), {9, 3}, 11);
    EXPECT_EQ(records.byAccount.at(key(1)).given, (std::vector<uint16_t>{3, 7, 9}));
    noteGuest(records, key(1), standing(DimId::Overworld, {1.0f, 64.0f, 1.0f}, 0.0f), {}, 12);
    EXPECT_FALSE(records.byAccount.at(key(1)).placed) << "a death forgets the place";
    EXPECT_EQ(records.byAccount.at(key(1)).given.size(), 3u) << "and keeps what was given";

    GuestRecords full;
    for (size_t i = 0; i < kMostGuestRecords; ++i) {
        net::Key32 k{};
        k[0] = static_cast<uint8_t>(i);
        k[1] = static_cast<uint8_t>(i >> 8);
        k[2] = 1;
        noteGuest(full, k, standing(DimId::Overworld, {0.0f, 64.0f, 0.0f}), {}, static_cast<int64_t>(100 + i));
    }
    net::Key32 oldest{};
    oldest[2] = 1;
    noteGuest(full, key(200), standing(DimId::Overworld, {0.0f, 64.0f, 0.0f}), {}, 99999);
    EXPECT_EQ(full.byAccount.size(), kMostGuestRecords);
    EXPECT_EQ(full.byAccount.count(oldest), 0u) << "the longest unseen went";
    EXPECT_EQ(full.byAccount.count(key(200)), 1u);
}

// The host's file: every field back as written and items by name; a damaged
// file is kept beside and the records start anew; a newer build's file is left
// whole and never written over.
TEST(ReturningGuests, TheRecordsFileKeepsEveryFieldAndNothingANewerBuildWrote)
{
    BlockRegistry::init();
    ItemRegistry::init();
    GuestRecords records;
    records.byAccount[key(1)] =
        GuestRecord{true, DimId::Inferno, {4.5f, 70.0f, 24.5f}, {items::Coal, items::Apple}, 77, {{items::Apple, 3}}};
    records.byAccount[key(2)] = GuestRecord{false, DimId::Overworld, {0.0f, 0.0f, 0.0f}, {}, 78, {}};
    std::vector<uint8_t> bytes = encodeGuestRecords(records);
    GuestRecords back;
    std::string why;
    bool newer = false;
    ASSERT_TRUE(decodeGuestRecords(bytes.data(), bytes.size(), back, why, newer)) << why;
    std::sort(records.byAccount[key(1)].given.begin(), records.byAccount[key(1)].given.end());
    EXPECT_EQ(back.byAccount, records.byAccount);

    // Every cut of the file and a flipped byte anywhere are refused, leaving the records as they were.
    for (size_t n = 0; n < bytes.size(); ++n) {
        GuestRecords kept = back;
        EXPECT_FALSE(decodeGuestRecords(bytes.data(), n, kept, why, newer)) << "cut at " << n;
        EXPECT_EQ(kept.byAccount, back.byAccount);
        std::vector<uint8_t> flipped = bytes;
        flipped[n] ^= 0x10;
        EXPECT_FALSE(decodeGuestRecords(flipped.data(), flipped.size(), kept, why, newer)) << "flipped at " << n;
        EXPECT_FALSE(newer) << "flipped at " << n << " is damage, not a newer build's file: " << why;
    }
    // Whatever a damaged version field reads, the file is damaged.
    for (size_t at = 4; at < 8; ++at) {
        for (int value = 0; value < 256; ++value) {
            std::vector<uint8_t> damaged = bytes;
            if (damaged[at] == value)
                continue;
            damaged[at] = static_cast<uint8_t>(value);
            GuestRecords kept;
            EXPECT_FALSE(decodeGuestRecords(damaged.data(), damaged.size(), kept, why, newer));
            EXPECT_FALSE(newer) << "byte " << at << " = " << value << ": " << why;
        }
    }

    // A version this build never wrote, checksum and all, is refused too.
    std::vector<uint8_t> zero = bytes;
    zero[4] = 0;
    zero.resize(zero.size() - 4);
    const uint32_t zeroCrc = crc32(zero.data(), zero.size());
    for (int i = 0; i < 4; ++i)
        zero.push_back(static_cast<uint8_t>(zeroCrc >> (8 * i)));
    GuestRecords none;
    EXPECT_FALSE(decodeGuestRecords(zero.data(), zero.size(), none, why, newer));
    EXPECT_FALSE(newer);
    EXPECT_EQ(why, "damaged: version 0") << "refused for its version, not for what the records read as";

    const std::filesystem::path world = testsupport::freshTempDir("returning_guests");
    ASSERT_TRUE(saveGuestRecords(world.string(), records));
    GuestRecords loaded;
    loadGuestRecords(world.string(), loaded);
    EXPECT_EQ(loaded.byAccount, back.byAccount);
    EXPECT_FALSE(loaded.fileRefused);

    bytes[bytes.size() - 1] ^= 1; // the checksum
    { std::ofstream(world / "guests.dat", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())); }
    loadGuestRecords(world.string(), loaded);
    EXPECT_TRUE(loaded.byAccount.empty());
    EXPECT_FALSE(loaded.fileRefused) << "a damaged file's bytes are kept beside, so a new one may be written";
    EXPECT_EQ(fileBytes(world / "guests.dat.damaged"), bytes);
    EXPECT_FALSE(std::filesystem::exists(world / "guests.dat")) << "moved aside at once, not at the next write";
    loadGuestRecords(world.string(), loaded);
    EXPECT_FALSE(loaded.fileRefused) << "the next start finds no damaged file";
    EXPECT_FALSE(std::filesystem::exists(world / "guests.dat.damaged-2"));
    EXPECT_TRUE(saveGuestRecords(world.string(), records));

    // A damaged version field is damage too: kept aside, never left as a newer build's file.
    std::vector<uint8_t> raised = encodeGuestRecords(records);
    raised[5] = 0x7f;
    { std::ofstream(world / "guests.dat", std::ios::binary).write(reinterpret_cast<const char*>(raised.data()), static_cast<std::streamsize>(raised.size())); }
    loadGuestRecords(world.string(), loaded);
    EXPECT_FALSE(loaded.fileRefused);
    EXPECT_EQ(fileBytes(world / "guests.dat.damaged-2"), raised);
    EXPECT_FALSE(std::filesystem::exists(world / "guests.dat"));
    EXPECT_TRUE(saveGuestRecords(world.string(), records));

    // A later version: its bytes stay as they are, whatever this build saves.
    std::vector<uint8_t> later = encodeGuestRecords(records);
    later[4] = static_cast<uint8_t>(later[4] + 1);
    later.resize(later.size() - 4);
    const uint32_t crc = crc32(later.data(), later.size());
    for (int i = 0; i < 4; ++i)
        later.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    { std::ofstream(world / "guests.dat", std::ios::binary).write(reinterpret_cast<const char*>(later.data()), static_cast<std::streamsize>(later.size())); }
    ASSERT_FALSE(decodeGuestRecords(later.data(), later.size(), back, why, newer));
    EXPECT_TRUE(newer) << why;
    loadGuestRecords(world.string(), loaded);
    EXPECT_TRUE(loaded.fileRefused);
    loaded.byAccount = records.byAccount;
    EXPECT_FALSE(saveGuestRecords(world.string(), loaded));
    EXPECT_EQ(fileBytes(world / "guests.dat"), later);
    std::filesystem::remove_all(world);
}

// A file of the first version, before the host counted what it handed, still
// opens: its places and given items as they were, and no count.
TEST(ReturningGuests, AFirstVersionFileOpensWithNoCounts)
{
    BlockRegistry::init();
    ItemRegistry::init();
    ByteWriter w;
    w.u32(0x54324755u);
    w.u32(1);
    w.u32(1);
    const net::Key32 k = key(5);
    w.data.insert(w.data.end(), k.begin(), k.end());
    w.u8(1);
    w.u8(static_cast<uint8_t>(DimId::Poop));
    w.f32(8.5f);
    w.f32(40.0f);
    w.f32(-3.5f);
    w.u64(1234);
    w.u16(2);
    w.str("pre_flush_relic");
    w.str("coal");
    w.u32(crc32(w.data.data(), w.data.size()));
    GuestRecords back;
    std::string why;
    bool newer = false;
    ASSERT_TRUE(decodeGuestRecords(w.data.data(), w.data.size(), back, why, newer)) << why;
    std::vector<uint16_t> given{items::PreFlushRelic, items::Coal};
    std::sort(given.begin(), given.end());
    EXPECT_EQ(back.byAccount.at(k), (GuestRecord{true, DimId::Poop, {8.5f, 40.0f, -3.5f}, given, 1234, {}}));

    // Noted again, the counts the session kept replace the record's, only of items given.
    noteGuest(back, k, standing(DimId::Poop, {8.5f, 40.0f, -3.5f}), {items::PreFlushRelic}, 1300,
              {{items::PreFlushRelic, 2}, {items::Diamond, 5}});
    EXPECT_EQ(back.byAccount.at(k).held, (std::map<uint16_t, uint32_t>{{items::PreFlushRelic, 2}}));
    noteGuest(back, k, standing(DimId::Poop, {8.5f, 40.0f, -3.5f}), {}, 1301, {});
    EXPECT_TRUE(back.byAccount.at(k).held.empty()) << "what it no longer holds is not kept";
}

// What a guest carried, on its own machine: every part of the inventory and
// its health, hunger and experience come back from the record of that host's
// world; a record of another host or world is another folder; a dead player
// is kept as a saved world keeps one; a forfeit removes the record.
TEST(ReturningGuests, WhatAGuestCarriedComesBackFromItsOwnRecord)
{
    const std::filesystem::path joined = testsupport::freshTempDir("guest_carried");
    const std::string here = guestCarriedFolder(joined.string(), "ABCDE12345ABCDE12345", 424242);
    EXPECT_EQ(here, joined.string() + "/ABCDE12345ABCDE12345-424242");
    EXPECT_NE(guestCarriedFolder(joined.string(), "ABCDE12345ABCDE12345", 5), here) << "another world of that host";
    EXPECT_NE(guestCarriedFolder(joined.string(), "FGHIJ12345ABCDE12345", 424242), here) << "another host";
    for (const char* identity : {"", "../../etc", "ab/cd", "abcde", "ABCDE 12345"})
        EXPECT_EQ(guestCarriedFolder(joined.string(), identity, 5), "") << identity;

    Player player;
    Inventory inv;
    inv.clearAll();
    inv.slot(2) = test::stackOf(test::item("dirt"), 8);
    inv.slot(Inventory::ARMOR_BASE + 1) = test::stackOf(test::item("iron_helmet"), 1);
    inv.offhand() = test::stackOf(test::item("bread"), 3);
    for (int i = 0; i < 40; ++i)
        inv.addToStorage(test::stackOf(test::item("cobblestone"), 1 + i));
    inv.selected = 5;
    player.health = 7.5f;
    player.hunger = 11.0f;
    player.xp = 1234;
    std::string why;
    EXPECT_FALSE(keepGuestCarried("", player, inv, why)) << "a host with no identity keeps nothing";
    ASSERT_TRUE(keepGuestCarried(here, player, inv, why)) << why;
    LevelData kept;
    storeGuestCarried(player, inv, kept);

    Player fresh;
    Inventory empty;
    empty.clearAll();
    empty.add(items::PhysicsBall, 1);
    ASSERT_TRUE(restoreGuestCarried(here, fresh, empty));
    LevelData back;
    storeGuestCarried(fresh, empty, back);
    EXPECT_EQ(back.inv, kept.inv);
    EXPECT_EQ(back.backpack, kept.backpack);
    EXPECT_EQ(back.selectedHotbar, 5);
    EXPECT_EQ(empty.count(items::PhysicsBall), 0) << "the new world's start is not added to what it carried";
    EXPECT_EQ(fresh.health, 7.5f);
    EXPECT_EQ(fresh.hunger, 11.0f);
    EXPECT_EQ(fresh.xp, 1234);

    Player other;
    Inventory untouched;
    untouched.clearAll();
    untouched.add(items::PhysicsBall, 1);
    EXPECT_FALSE(restoreGuestCarried(guestCarriedFolder(joined.string(), "ABCDE12345ABCDE12345", 5), other, untouched));
    EXPECT_EQ(untouched.count(items::PhysicsBall), 1) << "another world's join keeps its own start";

    player.health = 0.0f;
    ASSERT_TRUE(keepGuestCarried(here, player, inv, why));
    ASSERT_TRUE(restoreGuestCarried(here, fresh, empty));
    EXPECT_EQ(fresh.health, fresh.maxHealth) << "a dead player comes back alive";

    // The achievements earned there come back too, joined with those of the new start.
    ASSERT_TRUE(keepGuestCarried(here, player, inv, why, CarriedAchievements{uint64_t{1} << 23, uint64_t{1} << 2}));
    CarriedAchievements earned{uint64_t{1} << 0, 0};
    ASSERT_TRUE(restoreGuestCarried(here, fresh, empty, &earned));
    EXPECT_EQ(earned.bits, (uint64_t{1} << 23) | 1u) << "a rejoin does not announce the LAN game again";
    EXPECT_EQ(earned.bitsHigh, uint64_t{1} << 2);

    ASSERT_TRUE(forgetGuestCarried(here, why)) << why;
    EXPECT_FALSE(restoreGuestCarried(here, fresh, empty));
    std::filesystem::remove_all(joined);
}

// While joined, the guest writes its record once a second when its stacks
// changed. Killed at any moment while they change every second, it leaves the
// record of the last write it finished or of the one under way, whole.
TEST(ReturningGuests, AJoinedGuestsRecordKilledWhileItsStacksChangeIsWhole)
{
    const std::filesystem::path joined = testsupport::freshTempDir("guest_carried_kills");
    const std::string here = guestCarriedFolder(joined.string(), "ABCDE12345ABCDE12345", 4242);
    const ItemId kinds[] = {test::item("dirt"), test::item("cobblestone"), test::item("bread"), test::item("stone")};
    // The stacks of second n: eight that count n, the ninth its 64s, the hand's slot.
    const auto stacksOf = [&](uint32_t n, Inventory& inv) {
        inv.clearAll();
        for (int i = 0; i < 8; ++i)
            inv.slot(i) = test::stackOf(kinds[i % 4], 1 + static_cast<int>((n + i) % 64));
        inv.slot(8) = test::stackOf(kinds[0], 1 + static_cast<int>((n / 64) % 64));
        inv.selected = static_cast<int32_t>(n % 9);
    };
    // Forked per kill from this session: each child plays from the same start.
    WorldSession w;
    ClientStepState cs;
    cs.carriedFolder = here;
    testsupport::killDuringSaves(
        24, 152, 6000,
        [&](uint32_t n) {
            stacksOf(n, w.inventory);
            w.now = static_cast<double>(n);
            keepJoinedCarry(w, cs, false);
            return true;
        },
        [&](int kill, uint32_t lastDone) {
            Player player;
            Inventory back;
            ASSERT_TRUE(restoreGuestCarried(here, player, back)) << "after kill " << kill;
            const uint32_t n = static_cast<uint32_t>(back.slot(8).count - 1) * 64 + static_cast<uint32_t>(back.slot(0).count - 1);
            Inventory expected;
            stacksOf(n, expected);
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(back.slot(i), expected.slot(i)) << "slot " << i << " after kill " << kill;
            EXPECT_EQ(back.selected, expected.selected) << "after kill " << kill;
            if (lastDone > 0) {
                EXPECT_TRUE(n == lastDone || n == lastDone + 1) << "second " << n << " after " << lastDone;
            }
        });
    std::filesystem::remove_all(joined);
}

// A robbed guest's game that goes before the story's return puts its keeping
// back in the bag: leaving ends the robbery. The record it keeps of that
// world holds it, both the one written at the leave and the one written while
// it played robbed (all a lost host leaves).
TEST(ReturningGuests, AJoinedGuestRobbedByTheStoryLeavesWithItsWholeBag)
{
    struct Case {
        const char* what;
        bool hostHeard;
    };
    const Case cases[] = {{"it leaves a host it hears", true}, {"it leaves a silent host", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path joined = testsupport::freshTempDir("guest_carried_robbed");
        const std::string here = guestCarriedFolder(joined.string(), "ABCDE12345ABCDE12345", 4242);
        const ItemId diamond = test::item("diamond");
        WorldSession w;
        ClientStepState cs;
        cs.carriedFolder = here;
        w.inventory.slot(0) = test::stackOf(diamond, 5);
        Dodivuv::confiscate(w.inventory, w.level.dodivuvEscrow);
        ASSERT_EQ(w.inventory.count(diamond), 0);
        ASSERT_FALSE(w.level.dodivuvEscrow.empty());
        w.now = 10.0;
        keepJoinedCarry(w, cs, false);
        {
            Player player;
            Inventory back;
            ASSERT_TRUE(restoreGuestCarried(here, player, back));
            EXPECT_EQ(back.count(diamond), 5) << "written while it played robbed";
        }

        leaveJoinedCarry(w, cs, c.hostHeard);
        EXPECT_EQ(w.inventory.count(diamond), 5) << "back in its bag";
        EXPECT_TRUE(w.level.dodivuvEscrow.empty());
        Player player;
        Inventory back;
        ASSERT_TRUE(restoreGuestCarried(here, player, back));
        EXPECT_EQ(back.count(diamond), 5) << "the record of that world";
        std::filesystem::remove_all(joined);
    }
}
