// Guests' blows, shots, cage, feed and phone intents over a sealed loopback
// session: only those that pass world, item, reach, rate and number checks queue.

#include "HostLoopback.h"

#include "block/ItemIds.h"
#include "entity/Dislocator.h"
#include "game/sidemodes/Shotgun.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace tevak2::net {

namespace {

// NaN compares false with every number, so a plain check such as damage below zero would let it
// through. The rows that carry it as a strength, a push or a coordinate hold the host to a test of
// its own for it.
constexpr float kCombatNan = std::numeric_limits<float>::quiet_NaN();

// Writes a blow in the order the host reads it: epoch, a zero byte, kind, target, strength, push,
// a zero float and a closing zero byte. Going by the rows below, kind 0 strikes a creature by its
// id, kind 1 with target 0 strikes the host's own player, and kind 2 strikes a coin. The default
// epoch of 1 is the one the host accepts here, so a row passes another only to be out of date.
std::vector<uint8_t> combatAttack(uint8_t kind, uint32_t target, float damage, uint32_t epoch = 1, float knock = 0.0f)
{
    ByteWriter w = gamePacket(packet::Attack);
    w.u32(epoch);
    w.u8(0);
    w.u8(kind);
    w.u32(target);
    w.f32(damage);
    w.f32(knock);
    w.f32(0.0f);
    w.u8(0);
    return w.data;
}

// The epoch, the zero byte after it and the closing 1 are fixed. A shot's row can thus go wrong
// only in its kind, origin, velocity or strength, or in what the connection holds.
std::vector<uint8_t> combatShot(uint8_t kind, const glm::vec3& origin, const glm::vec3& velocity, float damage)
{
    ByteWriter w = gamePacket(packet::Projectile);
    w.u32(1);
    w.u8(0);
    w.u8(kind);
    writeVec3(w, origin);
    writeVec3(w, velocity);
    w.f32(damage);
    w.u8(1);
    return w.data;
}

// Captures, feedings and phone answers share this body, so one builder serves all three. The id
// comes last, which is why taking one byte off the end leaves an id of three bytes and a body too
// short to read.
std::vector<uint8_t> combatEntity(uint8_t type, uint32_t id)
{
    ByteWriter w = gamePacket(type);
    w.u32(1);
    w.u8(0);
    w.u32(id);
    return w.data;
}

// Unlike a capture, a release names no entity: it carries a place and the whole animal record,
// which the host has to check against what it handed over.
std::vector<uint8_t> combatRelease(const glm::vec3& pos, const CagedAnimalData& a, uint32_t epoch = 1)
{
    ByteWriter w = gamePacket(packet::CageRelease);
    w.u32(epoch);
    w.u8(0);
    writeVec3(w, pos);
    writeCagedAnimal(w, a);
    return w.data;
}

// For the rows where only the animal's type matters; the other fields of the record keep their
// defaults. An impossible type such as 255 goes out as it is, so that the host's reading of it is
// tested.
std::vector<uint8_t> combatRelease(const glm::vec3& pos, uint8_t animalType, uint32_t epoch = 1)
{
    CagedAnimalData a;
    a.type = animalType;
    return combatRelease(pos, a, epoch);
}

// One seated guest whose connection on the host the tests write to directly, setting the item in
// hand, mode, pack counts and rate windows without playing them out. The constructor binds g from
// b.join, so b has to stay declared before g. The conn pointer belongs to the host and is good
// only while that guest stays connected.
struct CombatBench {
    ReplBench b;
    ReplGuest& g;
    Host::Conn* conn = nullptr;

    // The position is written straight into the connection, so each distance in the tests is
    // measured from x 0, y 64, z 0. A creature at x 7 is then 7 blocks away.
    CombatBench() : g(b.join("fighter"))
    {
        conn = b.host.connForRoute(Route::peer(g.link.localPeerId()));
        EXPECT_NE(conn, nullptr);
        conn->state.pos = {0.0f, 64.0f, 0.0f};
    }
    // Creatures are numbered from 1 in the order given, and blows name them by that number: the
    // second entry is target 2. The second of each pair goes into aux8, where the attack test uses
    // 32 for the record that counts as a coin.
    void mobsAt(const std::vector<std::pair<glm::vec3, uint8_t>>& mobs)
    {
        std::vector<MobState> list;
        uint32_t id = 1;
        for (const auto& [pos, variant] : mobs) {
            MobState m;
            m.id = id++;
            m.pos = pos;
            m.aux8 = variant;
            list.push_back(m);
        }
        b.host.setDimensionSnapshot(0, TornadoState{}, CataclysmSnapshot{}, list);
    }
    // One packet, then one short frame for the host to read it, so a test can drain the queue as
    // soon as this returns. A burst must use sendGame directly, or each packet would get a frame
    // of its own.
    void send(const std::vector<uint8_t>& bytes)
    {
        g.sendGame(bytes);
        b.step(1, 0.005);
    }
};

} // namespace

// The guests' queues hold the host's own records.
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainAttacks()), std::vector<Host::InAttack>>);
// The calls sit inside decltype and are not run, so no host is needed and no queue is emptied. A
// drain whose element type changes stops the build here.
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainProjectiles()), std::vector<Host::InProjectile>>);
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainCageCaptures()), std::vector<Host::InCageCapture>>);
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainCageReleases()), std::vector<Host::InCageRelease>>);
// The feeding test below stores this drain's result in a vector of EntityRequest, which compiles
// only while Host::InAnimalFeed is that same type, as vectors of different types do not convert.
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainAnimalFeeds()), std::vector<Host::InAnimalFeed>>);
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainPhoneAnswers()), std::vector<Host::InPhoneAnswer>>);
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainPortalPreparations()), std::vector<Host::InPortalPrepare>>);
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainWorldTravelRequests()), std::vector<Host::InWorldTravel>>);
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainVehicleActions()), std::vector<Host::InVehicleAction>>);
static_assert(std::is_same_v<decltype(std::declval<Host&>().vehicleControls()), std::vector<Host::InVehicleControl>>);

// A blow can end in three ways: queued for the game, refused with one log line giving the reason,
// or passed over in silence when its epoch is out of date. The rows pin which way each takes, and
// the loop after them pins how many get through in a second.
TEST(HostCombat, AttacksNeedReachAFiniteDamageAndTheRate)
{
    CombatBench t;
    // Target 1 stands 5 blocks off, within a hand's reach, and target 2 stands 7 off, beyond it.
    // Target 3 is the coin at 50, which only Ultra's reach of 104 covers.
    t.mobsAt({{{5.0f, 64.0f, 0.0f}, 0}, {{7.0f, 64.0f, 0.0f}, 0}, {{50.0f, 64.0f, 0.0f}, 32}});
    struct Row {
        std::vector<uint8_t> packet;
        uint16_t held;
        uint8_t mode;
        bool queued;
        const char* refusal; // the log's reason; null: no line
    };
    // One reason covers four cases: a coin struck outside Ultra, a record that is no coin, a kind
    // the host does not know and an id it does not have. The log line therefore does not tell them
    // apart.
    constexpr const char* kNoTarget = "at no creature or player the host has there";
    // 0xFFFF is the empty hand and mode 8 is Ultra. The blow of 1000 is still expected in the
    // queue: too much strength is cut down, while strength below zero or NaN is refused.
    const std::vector<Row> rows = {
        {combatAttack(0, 1, 10.0f), 0xFFFF, 0, true, nullptr},
        {combatAttack(0, 2, 10.0f), 0xFFFF, 0, false, "out of its reach"}, // 7 blocks
        {combatAttack(0, 2, 10.0f), 0xFFFF, 8, true, nullptr},              // Ultra reaches 104
        // Its strength is cut to the held item's where the world is known.
        {combatAttack(0, 1, 1000.0f), 0xFFFF, 0, true, nullptr},
        {combatAttack(0, 1, -1.0f), 0xFFFF, 0, false, "a strength below nothing"},
        {combatAttack(0, 1, kCombatNan), 0xFFFF, 0, false, "a strength or push that is no number"},
        {combatAttack(0, 1, 5.0f, 1, kCombatNan), 0xFFFF, 0, false, "a strength or push that is no number"},
        {combatAttack(0, 1, 5.0f, 2), 0xFFFF, 0, false, nullptr}, // an old world epoch: out of date, not refused
        {combatAttack(2, 3, 1.0f), 0xFFFF, 0, false, kNoTarget},  // coins only in Ultra
        {combatAttack(2, 1, 1.0f), 0xFFFF, 8, false, kNoTarget},  // a record that is no coin
        {combatAttack(2, 3, 1.0f), 0xFFFF, 8, true, nullptr},
        {combatAttack(1, 0, 3.0f), 0xFFFF, 0, true, nullptr}, // the host's own player, 2 blocks away
        {combatAttack(5, 1, 3.0f), 0xFFFF, 0, false, kNoTarget},
        {combatAttack(0, 9, 3.0f), 0xFFFF, 0, false, kNoTarget}, // a creature the host does not have
    };
    // Rows must not affect one another. A count left over would use up the next row's rate, and a
    // refusal already noted in intentLogs could keep the next one's line out of the log. The
    // host's player is put 2 blocks away for the row that strikes it.
    for (size_t i = 0; i < rows.size(); ++i) {
        t.conn->state.held = rows[i].held;
        t.conn->state.gameMode = rows[i].mode;
        t.conn->attackCount = 0;
        t.conn->intentLogs.clear();
        t.b.local.pos = {2.0f, 64.0f, 0.0f};
        testing::internal::CaptureStderr();
        t.send(rows[i].packet);
        const std::string log = testing::internal::GetCapturedStderr();
        // The drain has to leave the queue empty as well as return it, or a blow queued by one row
        // would be counted again in the next.
        EXPECT_EQ(t.b.host.drainAttacks().size(), rows[i].queued ? 1u : 0u) << "row " << i;
        if (rows[i].refusal != nullptr)
            EXPECT_NE(log.find(std::string("net: client 1's blow refused: ") + rows[i].refusal), std::string::npos)
                << "row " << i << ": " << log;
        else
            EXPECT_EQ(log.find("blow refused"), std::string::npos) << "row " << i << ": " << log;
    }

    // The host in another dimension is out of reach.
    t.b.local.dimension = 3;
    t.send(combatAttack(1, 0, 3.0f));
    EXPECT_TRUE(t.b.host.drainAttacks().empty());
    t.b.local.dimension = 0;

    // Ten in-reach blows a second outside Ultra, 128 in it.
    for (const auto& [mode, allowed] : std::vector<std::pair<uint8_t, size_t>>{{0, 10}, {8, 128}}) {
        // Both windows are set to open just after the present time with nothing counted, so the
        // whole burst falls into one fresh window. The datagram window is reset too, since it
        // counts the same packets and must not be what stops them.
        t.conn->state.gameMode = mode;
        t.conn->attackWindowStart = t.b.now + 0.001;
        t.conn->attackCount = 0;
        t.conn->rateWindowStart = t.b.now + 0.001;
        t.conn->rateCount = 0;
        // 140 is above both caps, so each mode must turn some away: 130 outside Ultra and 12 in
        // it. It also stays under the cap of 240 datagrams a second, so the blow's own rate is the
        // one that decides.
        for (int i = 0; i < 140; ++i)
            t.g.sendGame(combatAttack(0, 1, 1.0f));
        t.conn->intentLogs.clear();
        testing::internal::CaptureStderr();
        t.b.step(1, 0.002);
        t.b.step(1, 0.002);
        t.b.step(1, 0.002);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t.b.host.drainAttacks().size(), allowed) << "mode " << int(mode);
        // The second search starts one past the first hit, so any further refusal line fails the
        // test. Had the first search found nothing, npos plus one wraps to zero and the second
        // scans the whole log.
        const size_t line = log.find("blow refused: faster than a hand strikes");
        EXPECT_NE(line, std::string::npos) << "mode " << int(mode) << ": " << log;
        EXPECT_EQ(log.find("blow refused", line + 1), std::string::npos) << "one line however many: " << log;
    }
}

// The creature stands 1 block off and the blow is an ordinary one, so neither reach nor strength
// would refuse it. What holds it back is the countdown set on the connection.
TEST(HostCombat, TransitionCountdownIgnoresEveryIntent)
{
    CombatBench t;
    t.mobsAt({{{1.0f, 64.0f, 0.0f}, 0}});
    t.conn->transitionCountdown = 12;
    t.conn->state.held = 745;
    t.send(combatAttack(0, 1, 1.0f));
    t.send(combatEntity(packet::AnimalFeed, 4));
    t.send(combatEntity(packet::PhoneAnswer, 4));
    EXPECT_TRUE(t.b.host.drainAttacks().empty());
    EXPECT_TRUE(t.b.host.drainAnimalFeeds().empty());
    EXPECT_TRUE(t.b.host.drainPhoneAnswers().empty());
}

// A gun held from the pack strikes out to its range, a shot's pellets at once;
// without the gun in the pack a blow keeps a hand's reach.
TEST(HostCombat, AGunsPelletsStrikeAsFarAsTheGunReaches)
{
    CombatBench t;
    // Targets 1 to 4 stand at 7, 31, 43 and 50 blocks. Each gun gets one target just inside its
    // range plus a body's width and one beyond it: 31 and 43 for a range of 30, 43 and 50 for a
    // range of 42.
    t.mobsAt({{{7.0f, 64.0f, 0.0f}, 0}, {{31.0f, 64.0f, 0.0f}, 0}, {{43.0f, 64.0f, 0.0f}, 0},
              {{50.0f, 64.0f, 0.0f}, 0}});
    struct Row {
        uint16_t held;
        bool inPack;
        uint32_t target;
        bool queued;
    };
    const Row rows[] = {
        {items::CervicalDislocator, true, 1, true},   // 7 blocks
        {items::CervicalDislocator, true, 2, true},   // 31: the globs' 30 and a body
        {items::CervicalDislocator, true, 3, false},  // 43
        {items::CervicalDislocator, false, 1, false}, // not the host's to give: a hand's reach
        {items::Shotgun, true, 3, true},              // 43: the pellets' 42 and a body
        {items::Shotgun, true, 4, false},             // 50
        {items::Shotgun, false, 2, false},
        {items::Bow, true, 1, false}, // its arrows fly as shots, not blows
    };
    // Both the mode the guest states and the mode the host granted go back to 0, as other modes
    // lift limits. The pack count is rebuilt for each row, because that count, and not the item in
    // hand alone, earns a gun its range.
    for (size_t i = 0; i < std::size(rows); ++i) {
        t.conn->state.held = rows[i].held;
        t.conn->state.gameMode = 0;
        t.conn->grantedMode = 0;
        t.conn->givenCounts.clear();
        if (rows[i].inPack)
            t.conn->givenCounts[rows[i].held] = 1;
        t.conn->attackCount = 0;
        t.send(combatAttack(0, rows[i].target, 2.0f));
        EXPECT_EQ(t.b.host.drainAttacks().size(), rows[i].queued ? 1u : 0u) << "row " << i;
    }

    // Two shots' pellets in a second, and no more.
    for (const auto& [gun, allowed] : std::vector<std::pair<uint16_t, size_t>>{
             {items::Shotgun, 2u * kShotgunPellets}, {items::CervicalDislocator, 2u * kDislocatorGlobs}}) {
        // Target 1 is 7 blocks off, past a hand's reach, so these blows count only because the gun
        // is in the pack. The allowance follows each gun's own pellet constant. The 40 blows sent
        // must stay above twice that constant, or the cap would not be met.
        t.conn->state.held = gun;
        t.conn->givenCounts.clear();
        t.conn->givenCounts[gun] = 1;
        t.conn->attackWindowStart = t.b.now + 0.001;
        t.conn->attackCount = 0;
        t.conn->rateWindowStart = t.b.now + 0.001;
        t.conn->rateCount = 0;
        for (int i = 0; i < 40; ++i)
            t.g.sendGame(combatAttack(0, 1, 1.0f));
        t.b.step(1, 0.002);
        t.b.step(1, 0.002);
        t.b.step(1, 0.002);
        EXPECT_EQ(t.b.host.drainAttacks().size(), allowed) << "gun " << gun;
    }
}

// A shot passes when the item in hand can fire that kind, the pack holds the item, and the numbers
// are finite and in bounds. Mode 1 waives the pack count, and mode 8 allows kind 39 from an empty
// hand.
TEST(HostCombat, ShotsNeedTheirItemAndSaneNumbers)
{
    CombatBench t;
    const glm::vec3 at(0.0f, 65.0f, 0.0f);
    struct Row {
        std::vector<uint8_t> packet;
        uint16_t held;
        uint8_t mode;
        bool queued;
        bool inPack = true; // the host's count of its pack holds the item in hand
    };
    // Each refused row differs from a queued one in a single value, so the row number points at
    // the check that failed. Item 933 fires kind 4 but not kind 5, and kind 39 passes in mode 8 at
    // a strength of 18 but not at 40.1. The origin at x 6.5 lies more than 6.5 blocks from the
    // guest.
    const std::vector<Row> rows = {
        {combatShot(0, at, {10.0f, 0.0f, 0.0f}, 5.0f), 0xFFFF, 0, false},
        {combatShot(0, at, {10.0f, 0.0f, 0.0f}, 5.0f), 511, 0, true},
        {combatShot(0, at, {10.0f, 0.0f, 0.0f}, 5.0f), 511, 0, false, false},
        {combatShot(0, at, {10.0f, 0.0f, 0.0f}, 5.0f), 511, 1, true, false},
        {combatShot(4, at, {10.0f, 0.0f, 0.0f}, 5.0f), 933, 0, true},
        {combatShot(5, at, {10.0f, 0.0f, 0.0f}, 5.0f), 933, 0, false},
        {combatShot(39, at, {10.0f, 0.0f, 0.0f}, 18.0f), 0xFFFF, 8, true},
        {combatShot(39, at, {10.0f, 0.0f, 0.0f}, 40.1f), 0xFFFF, 8, false},
        {combatShot(39, at, {10.0f, 0.0f, 0.0f}, 18.0f), 0xFFFF, 0, false},
        {combatShot(0, at, {10.0f, 0.0f, 0.0f}, 25.5f), 511, 0, false},
        {combatShot(0, {6.5f, 65.6f, 0.0f}, {10.0f, 0.0f, 0.0f}, 5.0f), 511, 0, false},
        {combatShot(0, at, {81.0f, 0.0f, 0.0f}, 5.0f), 511, 0, false},
        {combatShot(0, at, {kCombatNan, 0.0f, 0.0f}, 5.0f), 511, 0, false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        t.conn->state.held = rows[i].held;
        t.conn->state.gameMode = rows[i].mode;
        t.conn->grantedMode = rows[i].mode;
        t.conn->givenCounts.clear();
        if (rows[i].inPack)
            t.conn->givenCounts[rows[i].held] = 1;
        // Shots are also limited by time. Clearing the stored times for all kinds leaves the row's
        // own item or numbers as the only ground for a refusal.
        t.conn->shotCreditAt.fill(-1.0);
        t.send(rows[i].packet);
        EXPECT_EQ(t.b.host.drainProjectiles().size(), rows[i].queued ? 1u : 0u) << "row " << i;
    }
}

// The host takes one from its own count for each throw it accepts: 2, then 1, then 0, and the
// third throw finds nothing left. The guest's word on what it still holds plays no part.
TEST(HostCombat, EachPebbleThrownLeavesThePack)
{
    CombatBench t;
    const glm::vec3 at(0.0f, 65.0f, 0.0f);
    t.conn->state.held = 524;
    t.conn->givenCounts.clear();
    t.conn->givenCounts[524] = 2;
    size_t thrown = 0;
    for (int i = 0; i < 3; ++i) {
        t.send(combatShot(1, at, {10.0f, 0.0f, 0.0f}, 5.0f));
        thrown += t.b.host.drainProjectiles().size();
        t.b.step(6); // past the throw's interval
    }
    EXPECT_EQ(thrown, 2u) << "two pebbles, two throws";
    EXPECT_EQ(t.b.host.givenCount(t.conn->playerId, 524), 0u);
    // Creative throws from a pack that never runs out.
    t.conn->grantedMode = 1;
    t.conn->state.gameMode = 1;
    // The count is set to 1 again because the throws above left it at 0. That it is still 1 after
    // the throw shows that Creative takes nothing.
    t.conn->givenCounts[524] = 1;
    t.send(combatShot(1, at, {10.0f, 0.0f, 0.0f}, 5.0f));
    EXPECT_EQ(t.b.host.drainProjectiles().size(), 1u);
    EXPECT_EQ(t.b.host.givenCount(t.conn->playerId, 524), 1u);
}

TEST(HostCombat, CageFeedAndPhoneIntents)
{
    CombatBench t;
    // A refusal is answered as the game answers one (the guest keeps its cage
    // or its food, and may ask again) and is one log line naming its reason.
    struct Row {
        const char* what;
        std::vector<uint8_t> packet;
        uint16_t held;
        size_t captures, feeds, releases, phones; // queued for the game
        uint8_t answer;                            // the refusal's inner type; 0: none
        const char* refusal;
        bool inPack = true; // the host's count of its pack holds the item in hand
    };
    const glm::vec3 near(1.0f, 64.0f, 0.0f);
    const float nan = kCombatNan;
    // Each accepted intent stands beside the same one with the pack count taken away, so holding
    // the item in hand is shown not to be enough. The release at 7.1 blocks lies just past the
    // reach, and the one with epoch 2 comes from a world the host does not see the guest in.
    // Unlike a blow out of date, that one is answered.
    const std::vector<Row> rows = {
        {"a capture with no cage", combatEntity(packet::CageCapture, 9), 1, 0, 0, 0, 0, packet::CageCaptureResult,
         "capture refused: its hand holds no empty cage"},
        {"a capture", combatEntity(packet::CageCapture, 9), 743, 1, 0, 0, 0, 0, nullptr},
        {"a capture with a cage its pack never held", combatEntity(packet::CageCapture, 9), 743, 0, 0, 0, 0,
         packet::CageCaptureResult, "capture refused: its pack holds no empty cage", false},
        {"a feeding with a berry", combatEntity(packet::AnimalFeed, 9), 581, 0, 1, 0, 0, 0, nullptr},
        {"a feeding with a berry its pack never held", combatEntity(packet::AnimalFeed, 9), 581, 0, 0, 0, 0,
         packet::AnimalFeedResult, "feeding refused: its pack holds no such food", false},
        {"a feeding with a stick", combatEntity(packet::AnimalFeed, 9), 448, 0, 0, 0, 0, packet::AnimalFeedResult,
         "feeding refused: its hand holds no food an animal takes"},
        {"a release 7.1 off", combatRelease({7.1f, 64.0f, 0.0f}, 3), 744, 0, 0, 0, 0, packet::CageReleaseResult,
         "release refused: out of its reach"},
        {"a release at no place", combatRelease({nan, 64.0f, 0.0f}, 3), 744, 0, 0, 0, 0, packet::CageReleaseResult,
         "release refused: at no place"},
        {"a release of no animal", combatRelease(near, 255), 744, 0, 0, 0, 0, packet::CageReleaseResult,
         "release refused: an animal record that does not read"},
        {"a release with an empty hand", combatRelease(near, 3), 0xFFFF, 0, 0, 0, 0, packet::CageReleaseResult,
         "release refused: its hand holds no caged animal"},
        {"a release in a world it left", combatRelease(near, 3, 2), 744, 0, 0, 0, 0, packet::CageReleaseResult,
         "release refused: from a world the host does not see it in"},
        {"a release", combatRelease(near, 3), 744, 0, 0, 1, 0, 0, nullptr},
        {"a release of a cage its pack never held", combatRelease(near, 3), 744, 0, 0, 0, 0, packet::CageReleaseResult,
         "release refused: its pack holds no caged animal", false},
        {"a phone answered", combatEntity(packet::PhoneAnswer, 12), 0xFFFF, 0, 0, 0, 1, 0, nullptr},
    };
    for (const Row& row : rows) {
        t.conn->state.held = row.held;
        t.conn->givenCounts.clear();
        if (row.inPack)
            t.conn->givenCounts[row.held] = 1;
        t.conn->intentLogs.clear();
        t.g.packets.clear();
        testing::internal::CaptureStderr();
        t.send(row.packet);
        // A second frame, so that an answer the host sent while handling the packet also reaches
        // the guest before the checks.
        t.b.step(1);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t.b.host.drainCageCaptures().size(), row.captures) << row.what;
        const std::vector<EntityRequest> feeds = t.b.host.drainAnimalFeeds();
        EXPECT_EQ(feeds.size(), row.feeds) << row.what;
        // The packet names only the animal. The item in the queued record is what the host saw in
        // the guest's hand when the feeding came in.
        if (!feeds.empty()) {
            EXPECT_EQ(feeds[0].item, row.held) << row.what;
        }
        const std::vector<InCageRelease> released = t.b.host.drainCageReleases();
        EXPECT_EQ(released.size(), row.releases) << row.what;
        if (!released.empty()) {
            EXPECT_EQ(released[0].animal.type, 3) << row.what;
        }
        EXPECT_EQ(t.b.host.drainPhoneAnswers().size(), row.phones) << row.what;
        const auto envelopes = t.g.ofType(packet::ReliableEnvelope);
        // Acknowledged, so the next row hears only its own answers.
        for (const auto& e : envelopes) {
            // Bytes 2 to 5 of an envelope are its id, which the acknowledgement has to repeat.
            // Left unacknowledged, the envelope could be sent again and be counted against a later
            // row.
            ByteReader id(e.data() + 2, 4);
            ByteWriter ack = gamePacket(packet::ReliableAck);
            ack.u32(id.u32());
            t.send(ack.data);
        }
        if (row.answer != 0) {
            // These two stop the test rather than only marking it failed, since the lines after
            // them read bytes 7 and 8 of the first envelope. Byte 7 is the inner packet's type and
            // byte 8 the first of its body, where 0 means refused.
            ASSERT_EQ(envelopes.size(), 1u) << row.what;
            ASSERT_GE(envelopes[0].size(), 9u) << row.what;
            EXPECT_EQ(envelopes[0][7], row.answer) << row.what;
            EXPECT_EQ(envelopes[0][8], 0) << row.what << ": the answer says refused";
            EXPECT_NE(log.find(std::string("net: client 1's ") + row.refusal), std::string::npos)
                << row.what << ": " << log;
        } else {
            // An intent that was queued gets no answer yet: the result goes out only when the game
            // has dealt with it and calls the host's send function.
            EXPECT_TRUE(envelopes.empty()) << row.what;
            EXPECT_EQ(log.find("refused"), std::string::npos) << row.what << ": " << log;
        }
    }

    // A body short of its minimum does not refresh the connection.
    const double heard = t.conn->lastHeard;
    // Only the last byte of the id is missing. The time last heard must stay exactly as it was, so
    // broken packets cannot keep a connection from timing out.
    std::vector<uint8_t> shortFeed = combatEntity(packet::AnimalFeed, 9);
    shortFeed.pop_back();
    t.send(shortFeed);
    EXPECT_EQ(t.conn->lastHeard, heard);
}

// The host remembers which animal went into each cage it gave out. A release must match one of
// those records in full, and a successful release uses the record up.
TEST(HostCombat, AReleasedAnimalIsOneTheHostHandedOver)
{
    CombatBench t;
    const glm::vec3 near(1.0f, 64.0f, 0.0f);
    t.conn->state.held = 744;
    CagedAnimalData cow;
    cow.type = 3;
    cow.familyId = 77;
    CagedAnimalData sheep = cow;
    sheep.type = 5;
    CagedAnimalData bred = cow;
    bred.traits.meatYield = 220; // the cow as a tampered game would tell it
    t.conn->givenCounts.clear();
    t.b.host.sendCageCapture(t.conn->playerId, true, cow);
    t.b.host.sendCageCapture(t.conn->playerId, true, sheep);
    // True only when exactly one release was queued and its animal equals the one sent. The
    // expectation inside also requires that the queue is empty exactly when the refusal was
    // logged, so a release cannot vanish without a reason or be both queued and refused.
    const auto released = [&](const CagedAnimalData& a) {
        t.conn->intentLogs.clear();
        testing::internal::CaptureStderr();
        t.send(combatRelease(near, a));
        const std::string log = testing::internal::GetCapturedStderr();
        const std::vector<InCageRelease> queued = t.b.host.drainCageReleases();
        const bool refused = log.find("release refused: an animal the host never handed it") != std::string::npos;
        EXPECT_NE(queued.empty(), !refused) << log;
        return queued.size() == 1 && queued[0].animal == a;
    };
    // This differs from the cow in meatYield alone; type and family are the same. Comparing those
    // two would let it pass.
    EXPECT_FALSE(released(bred)) << "an animal no cage of its pack holds";
    EXPECT_TRUE(released(cow));
    // Queuing a release does not yet use up the cage. This success result does, which is why the
    // same cow is refused two lines on.
    t.b.host.sendCageReleaseResult(t.conn->playerId, true, cow);
    EXPECT_FALSE(t.b.host.holdsCagedAnimals(t.conn->playerId, {cow})) << "the cow is out";
    EXPECT_FALSE(released(cow)) << "the cow let out once already";
    EXPECT_TRUE(released(sheep)) << "the other cage's animal";
    // A cage the host counts whose animal it never saw (an earlier session's)
    // holds whatever the guest says, one animal a cage.
    t.conn->givenCounts[744] += 1;
    // The count is now two cages: one known to hold the sheep, whose release was queued but not
    // yet confirmed, and one whose animal is unknown. The unknown one can stand for a single bred
    // animal, so one fits, two do not, and the sheep with one bred does.
    EXPECT_TRUE(t.b.host.holdsCagedAnimals(t.conn->playerId, {bred}));
    EXPECT_FALSE(t.b.host.holdsCagedAnimals(t.conn->playerId, {bred, bred}));
    EXPECT_TRUE(t.b.host.holdsCagedAnimals(t.conn->playerId, {sheep, bred}));
    t.conn->grantedMode = 1;
    EXPECT_TRUE(t.b.host.holdsCagedAnimals(t.conn->playerId, {bred, bred})) << "Creative holds any";
    // A cage picked up brings the animal in it.
    t.conn->grantedMode = 0;
    // Both the count and the remembered animals are cleared, so the cage granted below is the only
    // one. As the host knows what that cage holds, it no longer stands for any animal, and the cow
    // is turned down.
    t.conn->givenCounts.clear();
    t.conn->cagedGiven.clear();
    ItemStack found(744, 1);
    found.caged = bred;
    t.b.host.sendStackGrant(t.conn->playerId, found);
    EXPECT_TRUE(t.b.host.holdsCagedAnimals(t.conn->playerId, {bred}));
    EXPECT_FALSE(t.b.host.holdsCagedAnimals(t.conn->playerId, {cow}));
}

} // namespace tevak2::net
