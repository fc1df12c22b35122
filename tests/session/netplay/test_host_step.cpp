// The host's handling of what guests send, against a fake session: guest
// command lines (stale ones, Jade and dungeon lines, public-session refusals
// told to their sender, answers every player reads, PvP, the reply cap) and blows (damage cut to what the sender's held item strikes,
// senders outside the claimed world, PvP and same-world rules), and the
// invite line.

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "session/netplay/HostStep.h"
#include "net/Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Stands in for the session behind HostSide and writes down what the handlers do through it, so a
// test reads these lists instead of mocking calls. The lists grow over the life of the object: a
// second batch of blows adds to the entries of the first.
struct FakeHost {
    // Kept apart from the replicated states so a test can build a client that has a world and an
    // epoch but no state yet. Use at() to set both together.
    std::map<uint8_t, std::pair<uint8_t, uint32_t>> where; // client -> (dim, epoch)
    std::map<uint8_t, net::PlayerState> states;
    std::vector<std::string> broadcasts;
    std::vector<std::pair<uint8_t, std::string>> told; // lines for one guest alone
    std::vector<std::string> ran;
    std::vector<std::pair<uint8_t, float>> hurts;
    std::vector<std::pair<uint32_t, float>> mobHits;
    std::vector<float> hostHurts;
    // How many lines a command answers with. The callback reads it when the command runs, not when
    // side() is called.
    size_t replies = 1;
    bool pvp = false;
    bool sameWorld = true;

    // A client in a world with its replicated state there, as the host sees it.
    void at(uint8_t client, uint8_t dim, uint32_t epoch)
    {
        where[client] = {dim, epoch};
        states[client].id = client;
        states[client].dimension = dim;
    }

    // Builds the callbacks around a pointer to this object, so the FakeHost must outlive the
    // HostSide and stay where it is in memory. The lists and flags are read live, while
    // publicSession is a copy fixed at this call.
    HostSide side(bool publicSession)
    {
        HostSide h;
        // A client the fake does not know reads as dimension 0, and as epoch 0 below. A line
        // claiming 0 and 0 for such a client therefore matches both answers, and comparing them is
        // not enough to refuse it.
        h.clientDimension = [this](uint8_t c) { return where.count(c) ? where[c].first : uint8_t(0); };
        h.clientWorldEpoch = [this](uint8_t c) { return where.count(c) ? where[c].second : 0u; };
        h.broadcast = [this](const std::string& l) { broadcasts.push_back(l); };
        h.tell = [this](uint8_t c, const std::string& l) { told.push_back({c, l}); };
        // Both ids are ignored: one flag answers for any pair of players, so a test can part them
        // without moving anyone.
        h.sameClientWorld = [this](uint8_t, uint8_t) { return sameWorld; };
        h.sendHurt = [this](uint8_t c, float d, const glm::vec3&, uint8_t) { hurts.push_back({c, d}); };
        h.senderState = [this](uint8_t c, uint8_t dim, glm::vec3& pos, uint16_t& held) {
            auto it = states.find(c);
            // A missing state and a state in another dimension fail alike, and pos and held stay
            // unwritten then, so a caller may read them only after true.
            if (it == states.end() || it->second.dimension != dim)
                return false;
            pos = it->second.pos;
            held = it->second.held;
            return true;
        };
        // The text is recorded before the answer is made, so ran shows what got past the handler's
        // checks even when replies is 0. Answers are numbered from 0, which lets a test see where
        // a long answer was cut.
        h.runCommand = [this](const net::InCommand& r) {
            ran.push_back(r.text);
            std::vector<std::string> out;
            for (size_t i = 0; i < replies; ++i)
                out.push_back("reply " + std::to_string(i));
            return out;
        };
        // The match is exact and in lower case, so the handler has to pass the bare verb, without
        // arguments, for a command to count as allowed.
        h.guestSafe = [](const std::string& verb) { return verb == "/seed"; };
        // Reports a hit for any id, so the fake does not refuse a mob; what is missing from
        // mobHits was stopped by the handler.
        h.damageMob = [this](uint8_t, uint32_t id, float d, const glm::vec3&, bool, uint8_t) {
            mobHits.push_back({id, d});
            return true;
        };
        h.hurtHostPlayer = [this](uint8_t, const glm::vec3&, float d) { hostHurts.push_back(d); };
        h.publicSession = publicSession;
        // A pointer, not a copy: a flip by /pvp shows in the fake, and a test that changes pvp
        // later changes what an existing HostSide sees.
        h.pvp = &pvp;
        return h;
    }
};

net::InCommand line(uint8_t client, uint8_t dim, uint32_t epoch, const char* text)
{
    return {client, dim, epoch, text};
}

TEST(HostGuestCommands, StaleJadeAndDungeonLinesAreIgnored)
{
    FakeHost f;
    f.at(3, 0, 7);
    f.at(4, 4, 2);
    f.at(5, 10, 2);
    // Written past at() on purpose: dimension 0 and epoch 3 will match the line sent below, so the
    // absent state is the one thing left to refuse it by.
    f.where[6] = {0, 3}; // connected, but no replicated state yet
    HostSide h = f.side(false);
    // The one good line comes last, so the test also shows that a refused line does not end the
    // batch. Client 3 sends it with the very dimension and epoch the earlier two got wrong by one
    // value each.
    handleGuestCommands({line(3, 0, 6, "/time set day"),  // an older epoch
                         line(3, 2, 7, "/time set day"),  // another dimension
                         line(4, 4, 2, "/time set day"),  // Jade
                         line(5, 10, 2, "/time set day"), // dungeon
                         line(9, 0, 0, "/time set day"),  // an unknown client has no epoch
                         line(6, 0, 3, "/time set day"),  // not in the roster
                         line(3, 0, 7, "/time set night")},
                        h);
    // Asserted rather than expected, because the next line indexes the list and must not run on an
    // empty one.
    ASSERT_EQ(f.ran.size(), 1u);
    EXPECT_EQ(f.ran[0], "/time set night");
    EXPECT_EQ(f.broadcasts, std::vector<std::string>{"[WORLD 3] reply 0"}) << "every player reads the answer";
    // Stale lines are dropped in silence: unlike a refusal on a public session, their sender is
    // told nothing.
    EXPECT_TRUE(f.told.empty());
}

TEST(HostGuestCommands, PublicSessionRefusesUnsafeVerbsAndPvpFlips)
{
    FakeHost f;
    f.at(2, 0, 1);
    HostSide pub = f.side(true);
    // The capitals and the arguments matter: the refusal below names plain /give, so the verb is
    // cut from its line and lowered before it is judged. The allowed /seed comes after two
    // refusals and must still run.
    handleGuestCommands({line(2, 0, 1, "/GIVE player diamond 64"), line(2, 0, 1, "/pvp"), line(2, 0, 1, "/seed")},
                        pub);
    const std::vector<std::pair<uint8_t, std::string>> toSender = {
        {2, "[WORLD 2] Only the host can use /give on a public server."},
        {2, "[WORLD 2] Only the host can use /pvp on a public server."}};
    // Refusals stay with their sender, as issue 118 asked; answers reach every player.
    EXPECT_EQ(f.told, toSender) << "refusals go to the sender alone";
    EXPECT_EQ(f.broadcasts, std::vector<std::string>{"[WORLD 2] reply 0"}) << "a safe verb's answer reaches everyone";
    // The flag must be untouched, not merely unannounced: the refusal has to come before the
    // toggle.
    EXPECT_FALSE(f.pvp);

    FakeHost g;
    g.at(2, 0, 1);
    HostSide priv = g.side(false);
    // Three flips in one batch take the flag from false to true, false and true again, so each
    // line must see the result of the one before. An even number would end where it began and hide
    // a toggle that does nothing.
    handleGuestCommands({line(2, 0, 1, "/pvp"), line(2, 0, 1, "/pvp"), line(2, 0, 1, "/pvp")}, priv);
    EXPECT_TRUE(g.pvp);
    EXPECT_EQ(g.broadcasts, (std::vector<std::string>{"PvP enabled.", "PvP disabled.", "PvP enabled."}));
    // The handler deals with /pvp itself and does not hand it to runCommand. Its notices also lack
    // the [WORLD 2] prefix that command answers carry.
    EXPECT_TRUE(g.ran.empty());
}

TEST(HostGuestCommands, AtMostTwelveRepliesThenACount)
{
    FakeHost f;
    f.at(1, 0, 1);
    // Fifteen replies make twelve lines, numbered 0 to 11, and one closing line that counts the
    // other 3, so 13 broadcasts in all.
    f.replies = 15;
    HostSide h = f.side(false);
    handleGuestCommands({line(1, 0, 1, "/probe")}, h);
    ASSERT_EQ(f.broadcasts.size(), 13u);
    EXPECT_EQ(f.broadcasts[11], "[WORLD 1] reply 11");
    EXPECT_EQ(f.broadcasts[12], "[WORLD 1] ... 3 more lines not shown.");
    EXPECT_TRUE(f.told.empty());
}

TEST(HostAttacks, DamageIsCutToWhatTheHeldItemStrikesAtMost)
{
    // The expected values below read the diamond sword's damage from the registry, so it has to be
    // filled first.
    ItemRegistry::init();
    // NaN compares false with any number, so a clamp made of plain comparisons may let it through.
    // The rows want 0 for it, and for infinity too: an endless request is refused, not cut down to
    // the item's own limit.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The game's own multiplier of a guest at the highest attack level in the
    // leggings that strengthen its blows at night.
    Player top;
    top.attackStat.level = kStatMaxLevel;
    top.attackScale = 1.5f;
    // Taken from the game's own Player rather than written as a number, so the limits expected
    // here follow a change in the attack formula.
    const float most = top.attackMultiplier();
    const float bare = most * 1.5f; // a critical blow of a bare hand (its own damage 1)
    const float rush = ItemRegistry::get(items::DiamondSword).attackDamage * most * 2.5f; // a sword's longest rush
    const float pellet = 5.0f * most * 1.5f;
    constexpr uint8_t kSurvival = 0, kSol = 6, kOverworld = 0, kDungeon = 10;
    // Each row asks for an amount and names what may be dealt. Requests at the limit must pass
    // whole, which shows the cap is not too tight, while 40 or 1,000 must come down to it. Mode
    // and dimension can override the item: a dungeon allows the Jade sword its 5 but gives the
    // iron sword 0, and mode 6 with an empty hand is cut to 40 instead of the hand's limit.
    struct Row {
        const char* what;
        float requested;
        uint16_t held;
        uint8_t mode, dim;
        float dealt;
    } rows[] = {
        {"a bare hand's hardest blow, whole", bare, ITEM_NONE, kSurvival, kOverworld, bare},
        {"a plain blow, whole", 1.0f, ITEM_NONE, kSurvival, kOverworld, 1.0f},
        {"40 with nothing in hand, cut to the hand's", 40.0f, ITEM_NONE, kSurvival, kOverworld, bare},
        {"40 with a bucket, no weapon, cut as a hand's", 40.0f, items::Bucket, kSurvival, kOverworld, bare},
        {"a diamond sword's longest rush, whole", rush, items::DiamondSword, kSurvival, kOverworld, rush},
        {"1,000 with a diamond sword, cut to its rush", 1000.0f, items::DiamondSword, kSurvival, kOverworld, rush},
        {"1,000 with the pump shotgun, cut to a pellet at the muzzle", 1000.0f, items::Shotgun, kSurvival,
         kOverworld, pellet},
        {"1,000 with the tailless, its own 250", 1000.0f, 590, kSurvival, kOverworld, 250.0f},
        {"1,000 with the lunar gift, its own 250", 1000.0f, items::LunarTrinityGift, kSurvival, kOverworld, 250.0f},
        {"an iron sword in a dungeon run strikes nothing", 5.0f, items::IronSword, kSurvival, kDungeon, 0.0f},
        {"a Jade sword in a dungeon run strikes", 5.0f, items::SakuraSword, kSurvival, kDungeon, 5.0f},
        {"a moveset's blow, not the hand's: 40", 1000.0f, ITEM_NONE, kSol, kOverworld, 40.0f},
        {"below nothing", -5.0f, items::Bucket, kSurvival, kOverworld, 0.0f},
        {"not a number", nan, items::Bucket, kSurvival, kOverworld, 0.0f},
        {"without end", inf, items::LunarTrinityGift, kSurvival, kOverworld, 0.0f},
    };
    // Keeps the two rows that ask for 40 meaningful: with a hand's limit of 40 or more they would
    // no longer show a cut.
    EXPECT_LT(bare, 40.0f) << "a bare hand is no weapon";
    // The time since the last blow is left out here. The rows that expect a whole blow rely on
    // that default meaning a charged item.
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(allowedAttackDamage(r.requested, r.held, r.mode, r.dim), r.dealt) << r.what;

    // A blow of the hand deals its whole only once its item has charged, as in
    // the guest's own game: (0.2 + 0.8 c^2) of it at charge c. The host's clock
    // may see two blows a little closer than the guest struck them.
    const struct {
        const char* what;
        uint16_t held;
        uint8_t mode;
        double since;
        float least, most; // the share of the item's hardest blow
    } charges[] = {
        {"a steel axe a frame after its last blow: a fifth", items::SteelAxe, kSurvival, 0.05, 0.2f, 0.25f},
        {"a steel axe at once again: a fifth", items::SteelAxe, kSurvival, 0.0, 0.2f, 0.25f},
        {"a steel axe half charged", items::SteelAxe, kSurvival, 0.5 / 0.35, 0.4f, 0.75f},
        {"a steel axe charged", items::SteelAxe, kSurvival, 1.0 / 0.35, 1.0f, 1.0f},
        {"a steel axe charged, seen 0.2 s early", items::SteelAxe, kSurvival, 1.0 / 0.35 - 0.2, 1.0f, 1.0f},
        {"a steel axe never swung before", items::SteelAxe, kSurvival, 1.0e9, 1.0f, 1.0f},
        {"a bare hand a frame after: it charges in a quarter second", ITEM_NONE, kSurvival, 0.05, 1.0f, 1.0f},
        {"the lunar gift a frame after: no rush of its own", items::LunarTrinityGift, kSurvival, 0.05, 0.2f, 0.5f},
        {"a diamond sword a frame after: its rush strikes whole", items::DiamondSword, kSurvival, 0.05, 1.0f, 1.0f},
        {"the pump shotgun's pellets at once", items::Shotgun, kSurvival, 0.0, 1.0f, 1.0f},
        {"a moveset's blows at once", items::SteelAxe, kSol, 0.0, 1.0f, 1.0f},
    };
    for (const auto& c : charges) {
        // The cap takes no account of charge, so it is the whole that the shares are measured
        // against.
        const float cap = heldBlowCap(c.held, c.mode, kOverworld);
        // Asking for 1,000 makes the result the limit itself, so dealt divided by cap is the share
        // that the charge allowed.
        const float dealt = allowedAttackDamage(1000.0f, c.held, c.mode, kOverworld, c.since);
        // The factors just below and above 1 absorb float rounding. Without them, the rows whose
        // least and most are both 1 would demand bit-exact equality.
        EXPECT_GE(dealt, c.least * cap * 0.9999f) << c.what;
        EXPECT_LE(dealt, c.most * cap * 1.0001f) << c.what;
    }
}

TEST(HostAttacks, SenderMustBeInTheClaimedWorldAndPvpDecidesPlayerHits)
{
    FakeHost f;
    net::PlayerState a;
    a.id = 2;
    a.dimension = 0;
    a.held = items::Bucket;
    // Only the replicated state is filled in and where stays empty, so the sender's place and held
    // item come from senderState.
    f.states[2] = a;
    HostSide h = f.side(false);
    // The third value tells a mob (0) from a player (1), and the fourth is the target's id within
    // that kind. The ids 77, 78 and 79 differ so that the one recorded hit shows which blow got
    // through.
    std::vector<net::InAttack> blows;
    blows.push_back({2, 0, 0, 77, 1000.0f, glm::vec3(1.0f), false}); // a mob, capped
    blows.push_back({2, 3, 0, 78, 10.0f, glm::vec3(1.0f), false});   // claims a world it is not in
    blows.push_back({5, 0, 0, 79, 10.0f, glm::vec3(1.0f), false});   // an unknown sender
    blows.push_back({2, 0, 1, 3, 10.0f, glm::vec3(1.0f), false});    // a player while PvP is off
    handleAttacks(blows, h);
    ASSERT_EQ(f.mobHits.size(), 1u);
    EXPECT_EQ(f.mobHits[0].first, 77u);
    // The request was 1,000, so equality with the bucket's cap proves the blow was cut and not
    // merely let through.
    EXPECT_FLOAT_EQ(f.mobHits[0].second, heldBlowCap(items::Bucket, 0, 0));
    EXPECT_TRUE(f.hurts.empty());

    // Flipped on the fake after side() was called; the HostSide sees it through its pointer.
    f.pvp = true;
    // Player 0 is the host, who is hurt through hurtHostPlayer, while player 3 is sent a hurt
    // message. Id 300 does not fit the roster's 8 bits: cut down to them it would become 44 and
    // hurt a stranger, so the range has to be checked before the id is narrowed.
    handleAttacks({{2, 0, 1, 3, 10.0f, glm::vec3(1.0f), false},
                   {2, 0, 1, 0, 6.0f, glm::vec3(1.0f), false},
                   {2, 0, 1, 2, 6.0f, glm::vec3(1.0f), false},   // itself
                   {2, 0, 1, 300, 6.0f, glm::vec3(1.0f), false}}, // no such roster id
                  h);
    ASSERT_EQ(f.hurts.size(), 1u);
    EXPECT_EQ(f.hurts[0].first, 3);
    // The 6 arrives whole because it lies under the cap of the bucket in the sender's hand.
    EXPECT_EQ(f.hostHurts, std::vector<float>{6.0f});

    f.sameWorld = false;
    // The same blow landed a moment ago with the same PvP flag, so the world check alone can stop
    // it. The count of 1 below is left from that earlier batch.
    handleAttacks({{2, 0, 1, 3, 10.0f, glm::vec3(1.0f), false}}, h);
    EXPECT_EQ(f.hurts.size(), 1u) << "players in different worlds cannot hit each other";
}

TEST(HostInvite, ChatLineKeepsTheLinkAndDedicatedHasNoClipboardNote)
{
    // With a link at hand the line shows the link and not the code. The second call passes an
    // empty link, and the line falls back to the code.
    EXPECT_EQ(inviteChatLine("tevak2://join/ABC", "ABC", false), "ONLINE INVITE: tevak2://join/ABC (copied to clipboard)");
    EXPECT_EQ(inviteChatLine("", "ABC", true), "ONLINE INVITE: ABC");
}

} // namespace
} // namespace tevak2

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "server/GuestEdits.h"
#include "world/World.h"

namespace tevak2 {
namespace {

class GuestEdits : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so blocks set by one test do not reach the next. The
    // cell above the stone, (0, 65, 0), is left as air because most placing rows aim at it.
    void SetUp() override
    {
        BlockRegistry::init();
        world.setBlock(0, 64, 0, BlockId::Stone);
        world.setBlock(1, 64, 0, BlockId::Bedrock);
        world.setBlock(2, 65, 0, BlockId::TallGrass);
    }
    // The defaults describe an edit whose hand is in order: dirt is held, so a row that places
    // dirt and is refused is refused for another reason. Rows about the hand pass their own item.
    net::ClientEdit edit(int x, int y, int z, BlockId block, uint8_t state, uint8_t mode,
                         uint16_t held = itemOfBlock(BlockId::Dirt))
    {
        net::ClientEdit e;
        e.x = x, e.y = y, e.z = z;
        e.block = static_cast<uint16_t>(block);
        e.state = state;
        e.gameMode = mode;
        e.heldItem = held;
        e.clientId = 2;
        return e;
    }
    World world;
};

TEST_F(GuestEdits, VerdictsFollowTheSendersPlaceModeAndTheHostsWorld)
{
    // About 2.9 blocks from the stone's centre, sqrt(2.1^2 + 2^2), so the rows using it are not
    // decided by distance.
    const glm::vec3 near(0.5f, 66.6f, 2.5f); // an eye beside the stone
    // One block from the cell (97, 65, 0) but far from the origin: it shows that reach is measured
    // from the sender.
    const glm::vec3 far(97.5f, 64.5f, 0.5f); // far from the origin
    const glm::vec3 three(0.5f, 64.5f, 3.7f); // 3.2 blocks from the stone's centre
    // A null eye stands for a sender who is not in the edit's world. In these rows Echo answers an
    // edit that is well formed but refused, and Skip one that names a block or dimension that does
    // not exist.
    struct Row {
        const char* what;
        net::ClientEdit e;
        const glm::vec3* eye;
        EditVerdict verdict;
    } rows[] = {
        {"place into air", edit(0, 65, 0, BlockId::Dirt, 0, 0), &near, EditVerdict::Place},
        {"place over grass", edit(2, 65, 0, BlockId::Dirt, 0, 0), &near, EditVerdict::Place},
        {"place into stone", edit(0, 64, 0, BlockId::Dirt, 0, 0), &near, EditVerdict::Echo},
        {"same block is a state change", edit(0, 64, 0, BlockId::Stone, 3, 0), &near, EditVerdict::Place},
        {"a use of nothing scripted", edit(0, 64, 0, BlockId::Stone, 0x80, 0), &near, EditVerdict::Echo},
        {"far out, beside the sender", edit(97, 65, 0, BlockId::Dirt, 0, 0), &far, EditVerdict::Place},
        {"sender not in that world", edit(0, 65, 0, BlockId::Dirt, 0, 0), nullptr, EditVerdict::Echo},
        {"adventure may not place", edit(0, 65, 0, BlockId::Dirt, 0, 2), &near, EditVerdict::Echo},
        {"spectator may not place", edit(0, 65, 0, BlockId::Dirt, 0, 3), &near, EditVerdict::Echo},
        {"mode 10 counts as adventure", edit(0, 65, 0, BlockId::Dirt, 0, 12), &near, EditVerdict::Echo},
        {"bed with the use flag", edit(0, 65, 0, BlockId::Bed, 0x81, 0), &near, EditVerdict::Echo},
        {"current block state 6", edit(0, 65, 0, BlockId::ZodazedFall, 6, 0), &near, EditVerdict::Echo},
        {"new locker needs 0x40", edit(0, 65, 0, BlockId::ZodazedSchoolLocker, 0, 0), &near, EditVerdict::Echo},
        {"new locker with 0x40",
         edit(0, 65, 0, BlockId::ZodazedSchoolLocker, 0x40, 0, itemOfBlock(BlockId::ZodazedSchoolLocker)), &near,
         EditVerdict::Place},
        {"break in creative", edit(0, 64, 0, BlockId::Air, 0, 1), &near, EditVerdict::Break},
        {"bedrock outside creative", edit(1, 64, 0, BlockId::Air, 0, 0), &near, EditVerdict::Echo},
        {"half body 3.2 blocks away", edit(0, 64, 0, BlockId::Air, 0, 5), &three, EditVerdict::Echo},
        {"half body placing 3.2 away", edit(0, 65, 0, BlockId::Dirt, 0, 5), &three, EditVerdict::Echo},
        {"unknown block", edit(0, 65, 0, static_cast<BlockId>(448), 0, 1), &near, EditVerdict::Skip},
    };
    for (const Row& r : rows)
        EXPECT_EQ(judgeClientEdit(r.e, world, r.eye), r.verdict) << r.what;

    net::ClientEdit odd = edit(0, 65, 0, BlockId::Dirt, 0, 0);
    odd.dimension = 15;
    EXPECT_EQ(judgeClientEdit(odd, world, &near), EditVerdict::Skip) << "no such dimension";
    const glm::vec3 beyond(97.5f, 65.5f, 0.5f); // 97 blocks from the cell's centre
    EXPECT_EQ(judgeClientEdit(edit(0, 65, 0, BlockId::Dirt, 0, 0), world, &beyond), EditVerdict::Echo)
        << "97 blocks from the sender";
    // Sent in creative mode, so that neither the hand nor the mode can refuse it first. A distance
    // made from NaN is not greater than any limit, so a bare "too far" comparison would let this
    // edit pass.
    const glm::vec3 nan(std::nanf(""), 64.0f, 0.0f);
    EXPECT_EQ(judgeClientEdit(edit(0, 65, 0, BlockId::Dirt, 0, 1), world, &nan), EditVerdict::Echo);
}

// The mode byte is the host's record (stamped on receipt); reach is the game's
// own at the sender's scale plus a small margin; a new block needs a full hand.
TEST_F(GuestEdits, ReachHandAndModeAreJudgedByTheHostsRecords)
{
    // The logs lie at different z only to keep them apart. The eye is placed from each cell's
    // centre below, so these coordinates do not set the distance.
    world.setBlockWithState(0, 64, 40, BlockId::WoodOak, 0x80); // a grown tree's log
    world.setBlockWithState(0, 64, 60, BlockId::WoodOak, 0x80);
    world.setBlockWithState(0, 64, 20, BlockId::WoodOak, 0); // a placed log
    const uint16_t none = 0xFFFF;
    // Scale is tested from both sides. 12 blocks is well within the 18 allowed at scale 1 but is
    // refused at 0.5; 24 is beyond the 19 refused at scale 1 but is allowed at 1.5.
    struct Row {
        const char* what;
        net::ClientEdit e;
        float distance; // from the cell's centre to the eye
        float scale;
        EditVerdict verdict;
        // Widens the reach for a felled tree's logs but does not remove it: with the record, 40
        // blocks passes and 60 does not. Without it the ordinary reach holds, and 20 is already
        // too far.
        bool felled = false; // the host's record of the sender's fells holds the cell
    } rows[] = {
        {"place 6 away", edit(0, 65, 0, BlockId::Dirt, 0, 0), 6.0f, 1.0f, EditVerdict::Place},
        {"place 18 away, the longest reach and margin", edit(0, 65, 0, BlockId::Dirt, 0, 0), 18.0f, 1.0f,
         EditVerdict::Place},
        {"place 19 away", edit(0, 65, 0, BlockId::Dirt, 0, 0), 19.0f, 1.0f, EditVerdict::Echo},
        {"place 48 away", edit(0, 65, 0, BlockId::Dirt, 0, 0), 48.0f, 1.0f, EditVerdict::Echo},
        {"break 48 away in creative", edit(0, 64, 0, BlockId::Air, 0, 1), 48.0f, 1.0f, EditVerdict::Echo},
        {"a small pocket body 12 away", edit(0, 65, 0, BlockId::Dirt, 0, 0), 12.0f, 0.5f, EditVerdict::Echo},
        {"a large pocket body 24 away", edit(0, 65, 0, BlockId::Dirt, 0, 0), 24.0f, 1.5f, EditVerdict::Place},
        {"survival place with an empty hand", edit(0, 65, 0, BlockId::Dirt, 0, 0, none), 3.0f, 1.0f,
         EditVerdict::Echo},
        {"survival place with an unknown item", edit(0, 65, 0, BlockId::Dirt, 0, 0, 60000), 3.0f, 1.0f,
         EditVerdict::Echo},
        {"creative place with an empty hand", edit(0, 65, 0, BlockId::Dirt, 0, 1, none), 3.0f, 1.0f,
         EditVerdict::Place},
        {"a state change by an empty hand", edit(0, 64, 0, BlockId::Stone, 3, 0, none), 3.0f, 1.0f,
         EditVerdict::Place},
        {"bedrock by a survival record", edit(1, 64, 0, BlockId::Air, 0, 0), 3.0f, 1.0f, EditVerdict::Echo},
        {"bedrock by a creative record", edit(1, 64, 0, BlockId::Air, 0, 1), 3.0f, 1.0f, EditVerdict::Break},
        {"a grown tree's log 20 away, felled by nobody", edit(0, 64, 40, BlockId::Air, 0, 0), 20.0f, 1.0f,
         EditVerdict::Echo},
        {"a felled tree's log 20 away", edit(0, 64, 40, BlockId::Air, 0, 0), 20.0f, 1.0f, EditVerdict::Break, true},
        {"a felled tree's log 40 away", edit(0, 64, 40, BlockId::Air, 0, 0), 40.0f, 1.0f, EditVerdict::Break, true},
        {"a felled tree's log 60 away", edit(0, 64, 60, BlockId::Air, 0, 0), 60.0f, 1.0f, EditVerdict::Echo, true},
        {"a placed log 20 away is no tree", edit(0, 64, 20, BlockId::Air, 0, 0), 20.0f, 1.0f, EditVerdict::Echo},
    };
    for (const Row& r : rows) {
        const glm::vec3 centre = glm::vec3(r.e.x, r.e.y, r.e.z) + glm::vec3(0.5f);
        // Moved along one axis only, so the distance from eye to centre is exactly the row's
        // number.
        const glm::vec3 eye = centre - glm::vec3(0.0f, 0.0f, r.distance);
        EXPECT_EQ(judgeClientEdit(r.e, world, &eye, r.scale, r.felled), r.verdict) << r.what;
    }
}

} // namespace
} // namespace tevak2

#include "server/GameplayRequests.h"
#include "block/EntityType.h"

#include <tuple>

namespace tevak2 {
namespace {

TEST(GuestGameplay, DropsNeedAStackOfAHoldableItemNearTheSenderAndOtherKindsAreRefused)
{
    // The values are whether the sender is in the world, its position, its held item and its game
    // mode. A default GameplaySender, used in one row below, counts as elsewhere.
    GameplaySender sender{true, glm::vec3(0.0f, 64.0f, 0.0f), items::Bucket, 0};
    int spawned = 0;
    // Only spawnDrop is set, so a drop has to be answered with the world's other callbacks left
    // empty.
    GameplayWorld world;
    world.spawnDrop = [&spawned](const net::GameplayRequest&) { ++spawned; };
    auto drop = [](uint16_t item, int32_t count, glm::vec3 at) {
        net::GameplayRequest r;
        // An arbitrary number that must come back in the result, for refusals as well, so an
        // answer can be matched to its request.
        r.seq = 9;
        r.kind = 1;
        r.stack.id = item;
        r.stack.count = count;
        r.pos = at;
        return r;
    };
    const glm::vec3 near(1.0f, 65.0f, 0.0f);
    // The stack need not be the one in hand: the bottle passes while a bucket is held. A spawn egg
    // from another slot does not.
    struct Row {
        const char* what;
        net::GameplayRequest r;
        GameplaySender who;
        bool ok;
    } rows[] = {
        {"held stack nearby", drop(items::Bucket, 3, near), sender, true},
        {"a stack of another slot, the hand holding a bucket", drop(items::GlassBottle, 1, near), sender, true},
        {"a spawn egg from another slot", drop(items::ZombieSpawnEgg, 1, near), sender, false},
        {"no count", drop(items::Bucket, 0, near), sender, false},
        {"more than a stack may hold", drop(items::Bucket, 4097, near), sender, false},
        {"nine blocks away", drop(items::Bucket, 1, glm::vec3(9.0f, 64.0f, 0.0f)), sender, false},
        {"not a number", drop(items::Bucket, 1, glm::vec3(std::nanf(""), 64.0f, 0.0f)), sender, false},
        {"sender elsewhere", drop(items::Bucket, 1, near), GameplaySender{}, false},
        {"spectator", drop(items::Bucket, 1, near), GameplaySender{true, sender.pos, items::Bucket, 3}, false},
    };
    for (const Row& row : rows) {
        const net::GameplayResult res = answerGameplayRequest(row.r, row.who, world);
        EXPECT_EQ(res.success != 0, row.ok) << row.what;
        EXPECT_EQ(res.seq, 9u);
        // A success consumes the whole stack that was asked for and a refusal consumes nothing.
        EXPECT_EQ(res.consumeCount, row.ok ? row.r.stack.count : 0) << row.what;
    }
    // The total over all rows: two are allowed, so none of the refused ones reached spawnDrop.
    EXPECT_EQ(spawned, 2);
    net::GameplayRequest spawn = drop(items::Bucket, 1, near);
    // Kind 0 asks for a mob, and this request carries a bucket instead of an egg in a world
    // without a spawnMob callback.
    spawn.kind = 0;
    EXPECT_EQ(answerGameplayRequest(spawn, sender, world).success, 0) << "kinds not built yet are refused";
}

TEST(GuestGameplay, SpawnsNeedTheirEggNearbyUnlessFreeOnAPrivateSession)
{
    const glm::vec3 at(0.5f, 65.0f, 0.5f);
    GameplaySender egg{true, glm::vec3(2.0f, 64.0f, 0.0f), items::ZombieSpawnEgg, 0};
    size_t count = 0;
    int spawned = 0;
    float yaw = 0.0f;
    // Starts at a value no row expects: a spawn passes on either -1 or the request's own variant.
    int32_t variant = -2;
    auto worldFor = [&](bool privateSession, uint8_t dim, bool eggGiven) {
        GameplayWorld w;
        w.dim = dim;
        w.privateSession = privateSession;
        // Stands for the host's record of what it gave the sender. An egg in hand is not enough
        // when this says no, even on a private session where the same mob would be free without an
        // item.
        w.couldHold = [eggGiven](uint16_t item) { return eggGiven && item == items::ZombieSpawnEgg; };
        // Reads the outer count by reference, so the loop can fill the dimension before each
        // request.
        w.entityCount = [&count] { return count; };
        // Solid ground up to y = 64. A spawn at 65 is in the open, while 63.5 falls in cell 63 and
        // is inside the ground.
        w.solidAt = [](const glm::ivec3& c) { return c.y < 64; };
        w.spawnMob = [&](uint8_t, const glm::vec3&, float y, int32_t v) {
            ++spawned;
            yaw = y;
            variant = v;
            return 77u;
        };
        return w;
    };
    auto spawn = [&](uint16_t item, uint8_t type, glm::vec3 pos, uint8_t dim = 0, uint32_t kindVariant = 0) {
        net::GameplayRequest r;
        // A spawn request has no mob id yet, so this field carries the wanted variant instead. In
        // the result the same field holds the new mob's id.
        r.entityNetId = kindVariant;
        r.kind = 0;
        r.stack.id = item;
        r.stack.count = item == ITEM_NONE ? 0 : 1;
        r.entityType = type;
        r.pos = pos;
        r.yaw = 30.0f;
        r.dimension = dim;
        return r;
    };
    const uint8_t zombie = static_cast<uint8_t>(EntityType::Zombie);
    const uint8_t furry = static_cast<uint8_t>(EntityType::VantoshFurry);
    GameplaySender empty = egg;
    empty.heldItem = ITEM_NONE;
    GameplaySender creative = egg;
    creative.gameMode = 1;
    // Distances are from the sender at x = 2. With an egg, x = 11 is about 9 blocks off and too
    // far; free on a private session, x = 500 lies within the 512 allowed and x = 600 does not.
    // Variants are checked by kind: the brute takes 9 but not 10, while the soft ball's is a set
    // of bits, so 0x87 passes and the smaller 0x08 does not.
    struct Row {
        const char* what;
        net::GameplayRequest r;
        GameplaySender who;
        bool privateSession;
        size_t entities;
        bool ok;
        uint16_t consumed;
        bool eggGiven = true; // the host gave the sender its zombie egg
    } rows[] = {
        {"the egg the host gave in hand", spawn(items::ZombieSpawnEgg, zombie, at), egg, false, 0, true, 1},
        {"an egg in hand no Survival player comes by", spawn(items::ZombieSpawnEgg, zombie, at), egg, true, 0, false,
         0, false},
        {"creative keeps its egg", spawn(items::ZombieSpawnEgg, zombie, at), creative, false, 0, true, 0, false},
        {"another kind than the egg's", spawn(items::ZombieSpawnEgg, static_cast<uint8_t>(EntityType::Pig), at), egg,
         false, 0, false, 0},
        {"an egg not in hand", spawn(items::IceZombieSpawnEgg, static_cast<uint8_t>(EntityType::IceZombie), at), egg,
         false, 0, false, 0},
        {"nine blocks away", spawn(items::ZombieSpawnEgg, zombie, glm::vec3(11.0f, 65.0f, 0.0f)), egg, false, 0, false,
         0},
        {"free on a private session, far", spawn(ITEM_NONE, zombie, glm::vec3(500.0f, 65.0f, 0.0f)), empty, true, 0,
         true, 0},
        {"free beyond 512", spawn(ITEM_NONE, zombie, glm::vec3(600.0f, 65.0f, 0.0f)), empty, true, 0, false, 0},
        {"no item on a public session", spawn(ITEM_NONE, zombie, at), empty, false, 0, false, 0},
        {"a full dimension", spawn(items::ZombieSpawnEgg, zombie, at), egg, false, 4096, false, 0},
        {"inside a solid cell", spawn(items::ZombieSpawnEgg, zombie, glm::vec3(0.5f, 63.5f, 0.5f)), egg, false, 0,
         false, 0},
        {"the ark", spawn(items::ZombieSpawnEgg, zombie, at, 7), egg, false, 0, false, 0},
        {"no such kind", spawn(ITEM_NONE, 200, at), empty, true, 0, false, 0},
        {"not a number", spawn(items::ZombieSpawnEgg, zombie, glm::vec3(NAN, 65.0f, 0.0f)), egg, false, 0, false, 0},
        {"a dungeon brute of variant 9", spawn(ITEM_NONE, 126, at, 0, 9), empty, true, 0, true, 0},
        {"a dungeon brute of variant 10", spawn(ITEM_NONE, 126, at, 0, 10), empty, true, 0, false, 0},
        {"a dungeon skitter of variant 10", spawn(ITEM_NONE, 128, at, 0, 10), empty, true, 0, false, 0},
        {"a primed charge, no mob", spawn(ITEM_NONE, static_cast<uint8_t>(EntityType::PrimedTnt), at), empty, true, 0,
         false, 0},
        {"a soft ball of shape bits 0x87", spawn(ITEM_NONE, 129, at, 0, 0x87), empty, true, 0, true, 0},
        {"a soft ball with a bit outside 0x87", spawn(ITEM_NONE, 129, at, 0, 0x08), empty, true, 0, false, 0},
        {"a mob inside a dungeon run", spawn(ITEM_NONE, zombie, at, 10), empty, true, 0, false, 0},
        {"a later kind with a variant of its own rolling", spawn(ITEM_NONE, furry, at, 0, 3), empty, true, 0, true, 0},
        {"a later kind named with a variant past the dungeon's", spawn(ITEM_NONE, furry, at, 0, 12), empty, true, 0,
         true, 0},
    };
    for (const Row& row : rows) {
        // Set before the call because entityCount reads it during the answer. The spawn count is
        // cleared too, so each row is judged alone.
        count = row.entities;
        spawned = 0;
        const net::GameplayResult res =
            answerGameplayRequest(row.r, row.who, worldFor(row.privateSession, row.r.dimension, row.eggGiven));
        EXPECT_EQ(res.success != 0, row.ok) << row.what;
        // Checked for refusals too: a request answered with failure must not have left a mob
        // behind.
        EXPECT_EQ(spawned, row.ok ? 1 : 0) << row.what;
        EXPECT_EQ(res.consumeCount, row.consumed) << row.what;
        if (row.ok) {
            EXPECT_EQ(res.entityNetId, 77u) << row.what;
            // The request's yaw is 30, and the mob is turned half a circle from it: 30 + 180 =
            // 210.
            EXPECT_EQ(yaw, 210.0f) << "faces the sender";
            // The kinds 126 to 129 take the request's variant; the others keep their own.
            const bool takesVariant = row.r.entityType >= 126 && row.r.entityType <= 129;
            // For the other kinds the requested variant is dropped, not refused: the furry asked
            // for with 12 still spawns and gets -1.
            EXPECT_EQ(variant, takesVariant ? static_cast<int32_t>(row.r.entityNetId) : -1) << row.what;
        }
    }
}

TEST(GuestGameplay, IceCreamMachineRepairAndServing)
{
    std::map<std::tuple<int, int, int>, uint16_t> blocks;
    const glm::ivec3 cell(3, 64, 0);
    std::vector<std::pair<uint16_t, uint16_t>> granted;
    GameplayWorld w;
    // A cell missing from the map reads as block 0, so the lookup does not add entries as
    // operator[] would.
    w.blockAt = [&](const glm::ivec3& c) {
        const auto it = blocks.find({c.x, c.y, c.z});
        return it == blocks.end() ? uint16_t{0} : it->second;
    };
    w.setBlock = [&](const glm::ivec3& c, uint16_t b, uint8_t) { blocks[{c.x, c.y, c.z}] = b; };
    w.grant = [&](uint16_t item, uint16_t n) { granted.emplace_back(item, n); };
    const uint16_t wire = static_cast<uint16_t>(BlockId::ItemTransferWire);
    GameplaySender sender{true, glm::vec3(0.0f, 64.0f, 0.0f), wire, 0};
    // Kind 11 mends the machine and kind 12 asks it for ice cream. The default position is the
    // middle of the machine's cell, about 3.6 blocks from the sender, and rounds down to (3, 64,
    // 0).
    auto request = [&](uint8_t kind, int32_t count, glm::vec3 at = glm::vec3(3.5f, 64.5f, 0.5f)) {
        net::GameplayRequest r;
        r.kind = kind;
        r.stack.id = wire;
        r.stack.count = count;
        r.pos = at;
        return r;
    };
    blocks[{3, 64, 0}] = static_cast<uint16_t>(BlockId::BrokenIceCreamMachine);
    // The order of these requests matters, since they share one map: the refusals must leave the
    // machine broken for the mending that follows.
    EXPECT_EQ(answerGameplayRequest(request(12, 0), sender, w).success, 0) << "a broken machine serves nothing";
    EXPECT_EQ(answerGameplayRequest(request(11, 15), sender, w).success, 0) << "fifteen wires are too few";
    EXPECT_EQ(answerGameplayRequest(request(11, 16, glm::vec3(12.0f, 64.0f, 0.0f)), sender, w).success, 0) << "too far";
    const net::GameplayResult mended = answerGameplayRequest(request(11, 16), sender, w);
    EXPECT_EQ(mended.success, 1);
    // The result tells how many wires to take, and it is the 16 that were needed.
    EXPECT_EQ(mended.consumeCount, 16);
    EXPECT_EQ(blocks[std::make_tuple(3, 64, 0)], static_cast<uint16_t>(BlockId::IceCreamMachine));
    // The block is no longer the broken one, so a repeated request cannot cost the sender another
    // sixteen wires.
    EXPECT_EQ(answerGameplayRequest(request(11, 16), sender, w).success, 0) << "mended already";
    EXPECT_EQ(answerGameplayRequest(request(12, 0), sender, w).success, 1);
    // Two servings have been asked for by now, one while the machine was broken, and just the
    // later one may have granted anything.
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0], std::make_pair(items::IceCream, uint16_t{1}));
    GameplaySender spectator = sender;
    // Everything else is as in the serving that succeeded, so the spectator mode alone decides the
    // refusal.
    spectator.gameMode = 3;
    EXPECT_EQ(answerGameplayRequest(request(12, 0), spectator, w).success, 0);
}

} // namespace
} // namespace tevak2
