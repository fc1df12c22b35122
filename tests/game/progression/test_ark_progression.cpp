/*
 * Checks the gate's progression state and the escrow that holds an offering in flight, first as
 * rules in memory, then as byte records, then as files, and last as files left behind by a process
 * killed while saving. arkFreshState and arkUnlockedState build the same values on each call,
 * which lets a loaded file be compared with a state built anew. Refusals are often checked twice,
 * by the returned value and by the target still holding what it held before. File tests work in a
 * temporary directory that they remove on reaching their end.
 */
#include "game/progression/ArkProgression.h"
#include "level/LevelData.h"
#include "support/SaveFaults.h"
#include "support/TempDir.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;
namespace AP = ArkProgression;
using ArkDeposit = ArkProgression::Deposit;

// The world must be non-zero, because valid() refuses a state whose world is 0.
AP::State arkFreshState()
{
    AP::State s;
    s.world = 42;
    return s;
}

// Fills sockets 0 to 5 with transactions 100 to 105, so deposited becomes 63 and six Accepted
// receipts exist. Only socket 0 passes true as the last argument, which leaves localPaid at 1.
// Other tests count on these numbers: transaction 103 is looked up for socket 3, and the saved
// file's size includes six receipts.
AP::State arkUnlockedState()
{
    AP::State s = arkFreshState();
    for (int i = 0; i < 6; ++i)
        AP::deposit(s, 100 + static_cast<uint64_t>(i), i, true, i == 0);
    return s;
}

// The stream closes when the function returns, so the bytes are on file before the caller loads
// them. An empty vector leaves an empty file, which the damage tests use as one of their cases.
void arkWriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ArkProgression, OfferingsAreDecidedOnceForEver)
{
    AP::State s = arkFreshState();
    EXPECT_TRUE(AP::valid(s));
    EXPECT_FALSE(AP::unlocked(s));
    EXPECT_FALSE(AP::beginEncounter(s));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(AP::deposit(s, 100 + static_cast<uint64_t>(i), i, true, i == 0), ArkDeposit::Accepted) << i;
    EXPECT_EQ(s.localPaid, 1);
    EXPECT_TRUE(AP::unlocked(s));
    // The replay passes false for both flags and still gets Accepted: a known transaction with its
    // own socket is answered from its receipt. Comparing the whole state also proves that a replay
    // does not raise the revision.
    const AP::State before = s;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(AP::deposit(s, 100 + static_cast<uint64_t>(i), i, false, false), ArkDeposit::Accepted) << i;
    EXPECT_EQ(s, before);

    // Socket 3 is already filled, so a new transaction for it is refused, and the refusal is
    // itself kept as a receipt. That is why the copy for the next comparison is taken after this
    // call.
    EXPECT_EQ(AP::deposit(s, 203, 3, true, true), ArkDeposit::Rejected);
    EXPECT_EQ(AP::receipt(s, 203, 3), ArkDeposit::Rejected);
    const AP::State afterReject = s;
    // Transaction 100 was decided for socket 0, so naming it with socket 1 is refused. This call
    // and the next three, with transaction 0 and sockets 6 and -1, must add no receipt.
    EXPECT_EQ(AP::deposit(s, 100, 1, true, true), ArkDeposit::Rejected);
    EXPECT_EQ(AP::deposit(s, 0, 1, true, true), ArkDeposit::Rejected);
    EXPECT_EQ(AP::deposit(s, 300, 6, true, true), ArkDeposit::Rejected);
    EXPECT_EQ(AP::deposit(s, 301, -1, true, true), ArkDeposit::Rejected);
    EXPECT_EQ(s, afterReject);
    EXPECT_EQ(AP::receipt(s, 999, 0), ArkDeposit::Pending);

    // A refusal is as final as an acceptance. Transaction 7 is refused with the flag false, and
    // repeating it with true returns the stored answer, leaving the socket empty and the revision
    // at 1.
    AP::State fresh = arkFreshState();
    EXPECT_EQ(AP::deposit(fresh, 7, 0, false, true), ArkDeposit::Rejected);
    EXPECT_EQ(AP::deposit(fresh, 7, 0, true, true), ArkDeposit::Rejected);
    EXPECT_EQ(fresh.deposited, 0);
    EXPECT_EQ(fresh.revision, 1u);
}

TEST(ArkProgression, FullReceiptListLeavesNewOfferingsPending)
{
    // The list is filled by hand to exactly kMaxReceipts. A new transaction then cannot be
    // recorded, so it stays Pending instead of being decided without a receipt, while transaction
    // 17 is still answered from its own entry.
    AP::State s = arkFreshState();
    for (uint64_t t = 1; t <= AP::kMaxReceipts; ++t)
        s.receipts.push_back({t, 0, ArkDeposit::Rejected});
    const AP::State before = s;
    EXPECT_EQ(AP::deposit(s, 99999, 2, true, true), ArkDeposit::Pending);
    EXPECT_EQ(AP::deposit(s, 17, 0, true, true), ArkDeposit::Rejected);
    EXPECT_EQ(s, before);
}

TEST(ArkProgression, EncounterStepsAndMigration)
{
    AP::State s = arkUnlockedState();
    EXPECT_TRUE(AP::beginEncounter(s));
    // A running fight is reset only when the second argument is false. After the reset it can
    // begin again, but once finished it can be neither finished, reset nor begun a second time.
    EXPECT_FALSE(AP::resetEncounter(s, true));
    EXPECT_TRUE(AP::resetEncounter(s, false));
    EXPECT_TRUE(AP::beginEncounter(s));
    EXPECT_TRUE(AP::finishEncounter(s));
    EXPECT_FALSE(AP::finishEncounter(s));
    EXPECT_FALSE(AP::resetEncounter(s, false));
    EXPECT_FALSE(AP::beginEncounter(s));

    // Starts from a default state with no world. Migration has to supply a non-zero one and open
    // all the sockets, yet leave localPaid at 0, since no offering was paid for here.
    AP::State legacy;
    EXPECT_TRUE(AP::migrate(legacy, uint64_t{1} << 29, false));
    EXPECT_NE(legacy.world, 0u);
    EXPECT_TRUE(AP::unlocked(legacy));
    EXPECT_EQ(legacy.localPaid, 0);
    EXPECT_TRUE(AP::valid(legacy));

    // Bits 34 and 30 together give a state already won with the bus awarded. Both must be set
    // together, because valid() refuses an award before the win.
    AP::State won;
    EXPECT_TRUE(AP::migrate(won, (uint64_t{1} << 34) | (uint64_t{1} << 30), false));
    EXPECT_EQ(won.encounter, static_cast<uint8_t>(AP::Encounter::Complete));
    EXPECT_TRUE(won.busAwarded);
    EXPECT_TRUE(AP::valid(won));

    // Here migration alters a state that already has a world: the running fight drops back to
    // Ready, and world 42 is kept rather than replaced.
    AP::State fighting = arkUnlockedState();
    AP::beginEncounter(fighting);
    EXPECT_TRUE(AP::migrate(fighting, 0, true));
    EXPECT_EQ(fighting.encounter, static_cast<uint8_t>(AP::Encounter::Ready));
    EXPECT_EQ(fighting.world, 42u);

    // With the last argument true, even a full set of flag bits changes nothing on a locked state,
    // and false reports that there was nothing to do.
    AP::State locked = arkFreshState();
    const AP::State lockedBefore = locked;
    EXPECT_FALSE(AP::migrate(locked, ~uint64_t{0}, true));
    EXPECT_EQ(locked, lockedBefore);
}

// The reward has two halves, the progression's record and the bus placed in the level, and it
// stays due until both are there. The second argument of rewardDue tells whether the level has its
// half, so a save that kept just one of them still gets the other.
TEST(ArkProgression, VictoryRewardIsDueOnceTheFightIsWon)
{
    AP::State s = arkUnlockedState();
    EXPECT_FALSE(AP::rewardDue(s, false)) << "not won yet";
    AP::beginEncounter(s);
    AP::finishEncounter(s);
    EXPECT_TRUE(AP::rewardDue(s, false));
    // withReward returns a changed copy and leaves s alone, which the last check needs: s must
    // still be the won state without the award.
    const AP::State rewarded = AP::withReward(s);
    EXPECT_TRUE(rewarded.busAwarded);
    EXPECT_EQ(rewarded.revision, s.revision + 1);
    EXPECT_TRUE(AP::valid(rewarded));
    EXPECT_TRUE(AP::rewardDue(rewarded, false)) << "the level has not placed the bus yet";
    EXPECT_FALSE(AP::rewardDue(rewarded, true));
    EXPECT_TRUE(AP::rewardDue(s, true)) << "the progression has not recorded it yet";
}

TEST(ArkProgression, TablesAndConsistencyRule)
{
    // shardIndex must invert the table for each socket. Values outside it, 0 included, give -1,
    // and the name lookups answer out-of-range input with a fixed text.
    const auto shards = AP::shards();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(AP::shardIndex(shards[static_cast<size_t>(i)]), i);
    EXPECT_EQ(shards[1], 567);
    EXPECT_EQ(AP::shardIndex(0xFFFF), -1);
    EXPECT_EQ(AP::shardIndex(0), -1);
    EXPECT_STREQ(AP::shardName(6), "Unknown");
    EXPECT_STREQ(AP::shardName(-1), "Unknown");
    EXPECT_STREQ(AP::shardName(2), "The Second");
    EXPECT_STREQ(AP::targetName(AP::Target::None), "");
    EXPECT_STREQ(AP::targetName(static_cast<AP::Target>(5)), "");
    EXPECT_STREQ(AP::targetName(AP::Target::Forge), "FORGE RUINS");

    struct ArkBreak {
        const char* what;
        void (*apply)(AP::State&);
    };
    // Each entry spoils one field of a state that is valid with just socket 0 deposited and paid.
    // For example, localPaid 2 claims socket 1 while deposited is 1, and encounter 1 claims a
    // fight with five sockets empty.
    const ArkBreak breaks[] = {
        {"no world", [](AP::State& s) { s.world = 0; }},
        {"bit 6 deposited", [](AP::State& s) { s.deposited = 64; }},
        {"paid but not deposited", [](AP::State& s) { s.localPaid = 2; }},
        {"encounter 3", [](AP::State& s) { s.encounter = 3; }},
        {"bus before the win", [](AP::State& s) { s.busAwarded = true; }},
        {"fight while locked", [](AP::State& s) { s.encounter = 1; }},
    };
    for (const ArkBreak& b : breaks) {
        AP::State s = arkFreshState();
        s.deposited = 1;
        s.localPaid = 1;
        ASSERT_TRUE(AP::valid(s));
        b.apply(s);
        EXPECT_FALSE(AP::valid(s)) << b.what;
    }
    EXPECT_NE(AP::newId(), AP::newId());
}

TEST(ArkProgressionFiles, RecordsRoundTripAndTruncationsChangeNothing)
{
    AP::State s = arkUnlockedState();
    // All sockets are full, so these six offerings are refused. Their receipts bring the list to
    // 12 and put both decided results into the record.
    for (int i = 0; i < 6; ++i)
        AP::deposit(s, 500 + static_cast<uint64_t>(i), i, true, false);
    s.gateway = {true, {10, 64, -20}};
    s.forgeBuilt = true;
    ASSERT_EQ(s.receipts.size(), 12u);
    ByteWriter w;
    AP::write(w, s, true);
    // The fixed part takes 57 bytes: world 8, revision 4, three sites of 13 and six single bytes.
    // The receipt count adds 2 and each receipt 10, so 12 receipts make 59 + 120.
    EXPECT_EQ(w.data.size(), 59u + 120u);
    {
        ByteReader r(w.data);
        AP::State back;
        ASSERT_TRUE(AP::read(r, back, true));
        EXPECT_EQ(back, s);
    }
    // Each shorter length must fail, and world 999 shows that read() fills the caller's state only
    // after the whole record has parsed.
    for (size_t cut = 0; cut < w.data.size(); ++cut) {
        AP::State target;
        target.world = 999;
        ByteReader r(w.data.data(), cut);
        EXPECT_FALSE(AP::read(r, target, true)) << cut;
        EXPECT_EQ(target.world, 999u);
    }
    // Without receipts the count is left out as well, hence 57 bytes and not 59. The reader must
    // be given the same flag as the writer.
    ByteWriter bare;
    AP::write(bare, s, false);
    EXPECT_EQ(bare.data.size(), 57u);
    ByteReader br(bare.data);
    AP::State noReceipts;
    ASSERT_TRUE(AP::read(br, noReceipts, false));
    EXPECT_TRUE(noReceipts.receipts.empty());
    EXPECT_EQ(noReceipts.deposited, 63);

    // One transaction may have only one receipt, so a record where two entries share a number is
    // refused although its length is right.
    AP::State dup = s;
    dup.receipts[5].transaction = dup.receipts[2].transaction;
    ByteWriter dw;
    AP::write(dw, dup, true);
    ByteReader dr(dw.data);
    AP::State dupOut;
    EXPECT_FALSE(AP::read(dr, dupOut, true));
}

TEST(ArkProgressionFiles, SiteAndGuidanceLimits)
{
    struct ArkSiteCase {
        uint8_t valid;
        int32_t y, x;
        bool parses;
    };
    // Height runs from 2 to 239, and x must stay below 30000000 in size. The limits apply only to
    // a site marked valid, so the first case parses in spite of its coordinates. The valid byte
    // itself must be 0 or 1.
    const ArkSiteCase cases[] = {
        {0, -5000, INT32_MIN, true}, {1, 1, 0, false},         {1, 240, 0, false},
        {1, 2, 0, true},             {1, 239, 29999999, true}, {1, 64, 30000000, false},
        {1, 64, INT32_MIN, false},   {2, 64, 0, false},
    };
    for (const ArkSiteCase& c : cases) {
        // Written field by field because the record is target, route, discovered and two sites.
        // The case's values go into the first site; the second is left not valid so that it cannot
        // decide the outcome.
        ByteWriter w;
        w.u8(static_cast<uint8_t>(AP::Target::Raid));
        w.u8(0);
        w.u8(0);
        w.u8(c.valid);
        w.i32(c.x);
        w.i32(c.y);
        w.i32(0);
        w.u8(0);
        w.i32(0);
        w.i32(0);
        w.i32(0);
        ByteReader r(w.data);
        AP::Guidance g;
        EXPECT_EQ(AP::readGuidance(r, g), c.parses) << int(c.valid) << " y " << c.y << " x " << c.x;
    }
    ByteWriter w;
    AP::writeGuidance(w, {static_cast<AP::Target>(5), 0, 0, {}, {}});
    ByteReader r(w.data);
    AP::Guidance g;
    EXPECT_FALSE(AP::readGuidance(r, g));
}

// Little-endian bytes laid out by hand from the file tables, with nothing of the game's byte writer.
struct ArkGolden {
    std::vector<uint8_t> b;
    void u8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v)
    {
        u8(v & 0xFF);
        u8(v >> 8);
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
    // Takes 13 bytes, a flag and three coordinates. The cast keeps a negative number's two's
    // complement bits: -200 is written as 38 FF FF FF.
    void site(const AP::Site& s)
    {
        u8(s.valid ? 1 : 0);
        u32(static_cast<uint32_t>(s.pos.x));
        u32(static_cast<uint32_t>(s.pos.y));
        u32(static_cast<uint32_t>(s.pos.z));
    }
};

std::vector<uint8_t> arkReadBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The gate progression file and the escrow file against images built from
// their tables: read back to the values, written back to the bytes.
TEST(ArkProgressionFiles, GoldenImagesReadAndWriteBothWays)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_ark_golden");
    AP::State s;
    s.world = 0x0102030405060708ull;
    s.revision = 77;
    s.gateway = {true, {100, 70, -200}};
    s.forge = {true, {-5, 40, 9}};
    s.arkReturn = {false, {0, 0, 0}};
    // Bits 0 and 2 are deposited, matching the two Accepted receipts, and localPaid holds bit 2, a
    // subset of them. The state must stay consistent or load and save would refuse it.
    s.deposited = 0x05;
    s.localPaid = 0x04;
    s.encounter = 0;
    s.busAwarded = false;
    s.gatewayBuilt = true;
    s.forgeBuilt = false;
    s.receipts = {{1001, 0, ArkDeposit::Accepted}, {1002, 2, ArkDeposit::Accepted}, {1003, 0, ArkDeposit::Rejected}};
    ArkGolden g;
    g.b = {'1', 'K', 'R', 'A'};
    g.u64(s.world);
    g.u32(s.revision);
    g.site(s.gateway);
    g.site(s.forge);
    g.site(s.arkReturn);
    // In file order: deposited, localPaid, encounter, busAwarded, gatewayBuilt, forgeBuilt.
    for (uint32_t v : {0x05, 0x04, 0, 0, 1, 0})
        g.u8(v);
    g.u16(3);
    for (const AP::Receipt& r : s.receipts) {
        g.u64(r.transaction);
        g.u8(r.socket);
        g.u8(static_cast<uint32_t>(r.result));
    }
    const std::string campaign = (dir / "campaign.dat").string();
    arkWriteBytes(campaign, g.b);
    AP::State read;
    ASSERT_TRUE(AP::load(campaign, read));
    EXPECT_EQ(read, s);
    ASSERT_TRUE(AP::save(campaign, s));
    EXPECT_EQ(arkReadBytes(campaign), g.b);

    AP::Escrow e;
    e.world = 0x1122334455667788ull;
    e.transaction = 4242;
    e.socket = 3;
    e.result = ArkDeposit::Pending;
    e.active = true;
    e.walletValid = true;
    e.wallet = {4, 0, 1, 0, 9, 2};
    e.guidance.target = AP::Target::Forge;
    e.guidance.route = 1;
    e.guidance.discovered = 0x0C;
    e.guidance.infernoReturn = {true, {12, 65, -34}};
    e.guidance.raid = {true, {-700, 80, 1500}};
    ArkGolden h;
    h.b = {'1', 'C', 'S', 'E'};
    h.u64(e.world);
    h.u64(e.transaction);
    // Socket, result, active and walletValid, with Pending written as 0.
    for (uint32_t v : {3, 0, 1, 1})
        h.u8(v);
    for (uint32_t w : e.wallet)
        h.u32(w);
    h.u8(3);
    h.u8(1);
    h.u8(0x0C);
    h.site(e.guidance.infernoReturn);
    h.site(e.guidance.raid);
    ASSERT_EQ(h.b.size(), 77u);
    const std::string escrow = (dir / "escrow.dat").string();
    arkWriteBytes(escrow, h.b);
    AP::Escrow got;
    ASSERT_TRUE(AP::loadEscrow(escrow, got));
    EXPECT_EQ(got, e);
    ASSERT_TRUE(AP::saveEscrow(escrow, e));
    EXPECT_EQ(arkReadBytes(escrow), h.b);
    fs::remove_all(dir);
}

TEST(ArkProgressionFiles, ProgressionFileSaveLoadAndDamage)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_ark_file");
    const std::string path = (dir / "progression.dat").string();
    const AP::State s = arkUnlockedState();
    ASSERT_TRUE(AP::save(path, s));
    EXPECT_EQ(fs::file_size(path), 63u + 60u);
    AP::State back;
    ASSERT_TRUE(AP::load(path, back));
    EXPECT_EQ(AP::receipt(back, 103, 3), ArkDeposit::Accepted);
    EXPECT_EQ(back, s);

    AP::State invalid = s;
    invalid.world = 0;
    EXPECT_FALSE(AP::save(path, invalid));
    // A plain file stands where the directory should be, so the save cannot create its target and
    // has to return false.
    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(AP::save((dir / "plain" / "progression.dat").string(), s));

    std::vector<uint8_t> bytes;
    {
        std::ifstream f(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    std::vector<uint8_t> padded = bytes;
    padded.push_back(0);
    std::vector<uint8_t> badMagic = bytes;
    badMagic[0] ^= 1;
    // Empty, one byte short, one byte too long, and a wrong first byte. The long one shows that
    // bytes after the last receipt make the file invalid.
    const std::vector<std::vector<uint8_t>> damaged = {{}, {bytes.begin(), bytes.end() - 1}, padded, badMagic};
    for (size_t i = 0; i < damaged.size(); ++i) {
        arkWriteBytes(dir / "bad.dat", damaged[i]);
        AP::State keep;
        keep.world = 7;
        EXPECT_FALSE(AP::load((dir / "bad.dat").string(), keep)) << i;
        EXPECT_EQ(keep.world, 7u);
    }
    EXPECT_FALSE(AP::load((dir / "missing.dat").string(), back));
    fs::remove_all(dir);
}

TEST(ArkProgressionFiles, EscrowReserveReconcileAndFile)
{
    const std::array<uint32_t, 6> wallet = {4, 0, 1, 0, 0, 0};
    AP::Guidance guide{AP::Target::Forge, 1, 0x1E, {true, {1, 40, 2}}, {true, {-3, 50, 9}}};
    AP::Escrow e;
    EXPECT_FALSE(AP::reserve(e, 77, 5, 1, wallet, guide)); // nothing to pay with
    EXPECT_FALSE(AP::reserve(e, 0, 5, 0, wallet, guide));
    EXPECT_FALSE(AP::reserve(e, 77, 0, 0, wallet, guide));
    // Reserving takes one from the socket's entry at once, 4 to 3. While the escrow is active a
    // second offering is refused, even for socket 2, which could be paid.
    ASSERT_TRUE(AP::reserve(e, 77, 5, 0, wallet, guide));
    EXPECT_EQ(e.wallet[0], 3u);
    EXPECT_TRUE(e.active);
    EXPECT_FALSE(AP::reserve(e, 77, 6, 2, wallet, guide));

    const fs::path dir = testsupport::freshTempDir("tevak2_ark_escrow");
    const std::string path = (dir / "progression-escrow" / "77.dat").string();
    ASSERT_TRUE(AP::saveEscrow(path, e));
    EXPECT_EQ(fs::file_size(path), 77u);
    AP::Escrow back;
    ASSERT_TRUE(AP::loadEscrow(path, back));
    EXPECT_EQ(back, e);
    std::vector<uint8_t> bytes;
    {
        std::ifstream f(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    std::vector<uint8_t> hugeWallet = bytes;
    // The wallet starts at byte 24, so byte 27 is the top byte of its first entry, and 3 turns
    // into 0x80000003, a count the loader refuses.
    hugeWallet[27] = 0x80;
    const std::vector<std::vector<uint8_t>> damaged = {{bytes.begin(), bytes.end() - 1}, longer, hugeWallet};
    for (size_t i = 0; i < damaged.size(); ++i) {
        arkWriteBytes(dir / "bad.dat", damaged[i]);
        AP::Escrow keep;
        EXPECT_FALSE(AP::loadEscrow((dir / "bad.dat").string(), keep)) << i;
        EXPECT_EQ(keep, AP::Escrow{});
    }
    fs::remove_all(dir);

    const std::array<uint32_t, 6> now = {3, 0, 1, 0, 0, 0};
    const AP::Escrow open = e;
    // World, transaction and socket must all match and the result must be decided; otherwise the
    // escrow stays open and unchanged.
    EXPECT_FALSE(AP::reconcile(e, 78, 5, 0, ArkDeposit::Rejected, now));
    EXPECT_FALSE(AP::reconcile(e, 77, 6, 0, ArkDeposit::Rejected, now));
    EXPECT_FALSE(AP::reconcile(e, 77, 5, 1, ArkDeposit::Rejected, now));
    EXPECT_FALSE(AP::reconcile(e, 77, 5, 0, ArkDeposit::Pending, now));
    EXPECT_EQ(e, open);
    // Works on a copy so that the same open escrow can be settled both ways. Accepted keeps the
    // payment and the count stays 3; Rejected gives one back, making it 4.
    AP::Escrow accepted = e;
    ASSERT_TRUE(AP::reconcile(accepted, 77, 5, 0, ArkDeposit::Accepted, now));
    EXPECT_FALSE(accepted.active);
    EXPECT_EQ(accepted.wallet[0], 3u);
    ASSERT_TRUE(AP::reconcile(e, 77, 5, 0, ArkDeposit::Rejected, now));
    EXPECT_FALSE(e.active);
    EXPECT_EQ(e.wallet[0], 4u);
    EXPECT_EQ(e.result, ArkDeposit::Rejected);
}

TEST(ArkProgressionFiles, LevelFileCarriesStateAndGuidance)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_ark_level");
    const std::string path = (dir / "level.dat").string();
    LevelData d;
    d.progression = arkUnlockedState();
    d.guidance.target = AP::Target::Raid;
    d.guidance.raid = {true, {5, 30, 5}};
    ASSERT_TRUE(saveLevel(path, d));
    LevelData back;
    ASSERT_TRUE(loadLevel(path, back));
    EXPECT_EQ(back.progression, d.progression);
    EXPECT_EQ(back.guidance, d.guidance);
    fs::remove_all(dir);
}

// Saves in a loop with a rising revision, telling the parent each completed
// one through the pipe; never returns.
[[noreturn]] void arkSaveForever(const std::string& path, int out)
{
    AP::State s = arkUnlockedState();
    for (uint32_t rev = 1;; ++rev) {
        s.revision = rev;
        // The revision is sent only after save has returned, so a kill between the two leaves a
        // file one ahead of the last number reported. _exit ends the child without running the
        // test program's exit handlers.
        if (AP::save(path, s) && ::write(out, &rev, sizeof rev) != sizeof rev)
            ::_exit(1);
    }
}

TEST(ArkProgressionFiles, KilledSavesLeaveTheLastOrTheNextFile)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_ark_kill");
    const std::string path = (dir / "progression.dat").string();
    std::mt19937 rng(67);
    for (int kill = 0; kill < 100; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            arkSaveForever(path, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        uint32_t rev = 0, lastDone = 0;
        // The child is dead and the parent has closed its own write end, so read returns 0 after
        // the last number instead of waiting. The loop keeps the newest revision reported.
        while (::read(fds[0], &rev, sizeof rev) == sizeof rev)
            lastDone = rev;
        ::close(fds[0]);
        // An early kill can come before any save has finished. In later rounds a file from an
        // earlier child may remain, and when lastDone is 0 only its contents can be checked.
        if (!fs::exists(path))
            continue;
        AP::State e;
        ASSERT_TRUE(AP::load(path, e)) << "after kill " << kill;
        if (lastDone > 0) {
            EXPECT_TRUE(e.revision == lastDone || e.revision == lastDone + 1) << e.revision << " after " << lastDone;
        }
        // The revision is the one field that differs between saves, so with it cleared on both
        // sides the rest must match exactly.
        e.revision = 0;
        AP::State expected = arkUnlockedState();
        expected.revision = 0;
        EXPECT_EQ(e, expected);
    }
    fs::remove_all(dir);
}

TEST(ArkProgressionFiles, KilledEscrowSavesLeaveTheLastOrTheNextFile)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_escrow_kill");
    const std::string path = (dir / "progression-escrow" / "77.dat").string();
    const std::array<uint32_t, 6> wallet = {4, 0, 1, 0, 0, 0};
    const AP::Guidance guide{AP::Target::Forge, 1, 0x1E, {true, {1, 40, 2}}, {true, {-3, 50, 9}}};
    // Each call reserves from an empty escrow, since an active one would refuse. n becomes the
    // transaction and must not be 0.
    auto escrowOf = [&](uint32_t n) {
        AP::Escrow e;
        AP::reserve(e, 77, n, 0, wallet, guide);
        return e;
    };
    EXPECT_FALSE(testsupport::saveWithFileLimit(8, [&] { return AP::saveEscrow(path, escrowOf(1)); }));
    testsupport::killDuringSaves(
        20, 77, 3000, [&](uint32_t n) { return AP::saveEscrow(path, escrowOf(n)); },
        [&](int kill, uint32_t lastDone) {
            AP::Escrow back;
            ASSERT_TRUE(AP::loadEscrow(path, back)) << "after kill " << kill;
            if (lastDone > 0) {
                EXPECT_TRUE(back.transaction == lastDone || back.transaction == lastDone + 1)
                    << back.transaction << " after " << lastDone;
            }
            // The transaction found in the file is enough to rebuild the whole expected escrow, so
            // a file with any other field damaged fails here.
            EXPECT_EQ(back, escrowOf(static_cast<uint32_t>(back.transaction)));
        });
    fs::remove_all(dir);
}

} // namespace
} // namespace tevak2
