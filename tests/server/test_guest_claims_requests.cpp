// A guest's gameplay requests that put items or mobs into the world, on a
// loopback host with a witness, one row a claim: the stack it says it drops,
// the egg it says it hatches, the material it says it chisels in and where,
// the dealership's shotgun it asks for, and the host's answer. A refusal is answered
// with a failed result (the guest's game keeps its items), puts nothing into
// the host's world and is one log line naming its reason; the same rows hold on
// a private and a public session. What the rows spend comes out of the pack
// the host counts: what it gave, less what the rows before spent. The prizes
// of the world's games (an altar's, the cup's, a catch's, the hiatus shard,
// the pedestal's portal device) are the host's to hand into that pack.

#include "support/GuestClaimsRig.h"

#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "server/DimensionDynamics.h"
#include "server/GuestCatches.h"
#include "server/WorldStepFacts.h"
#include "world/dynamics/Tornado.h"
#include "world/Chisel.h"
#include "world/themed/ScatlingCatch.h"
#include "world/dynamics/ChiselCarving.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

using Rig = testsupport::GuestClaimsRig;

// These numbers are cast to net::GameplayActionKind when a row is sent, so they must keep step
// with that enum. If the enum is renumbered, the code still compiles but its rows ask for another
// action.
constexpr uint8_t kSpawnKind = 0;
constexpr uint8_t kDropKind = 1;
constexpr uint8_t kChiselKind = 16;
constexpr uint8_t kShotgunKind = 20;

// The last two fields have defaults, so a row that is not about a chisel's corner or tip leaves
// them out. The rows are not independent: the host's count of the pack, the drops in the world and
// the taken shotgun carry over from one row to the next.
struct RequestRow {
    const char* what;
    // Runs before the row's counts are taken, so what it gives or builds is not credited to the
    // request. Null means the row runs on what the earlier rows left.
    std::function<void(Rig&)> build;
    uint8_t kind;
    // A claim in the guest's state, not a fact of its pack. A row may name an item here that the
    // host never handed over, and the refusal then shows that the two are checked apart.
    ItemId held;     // what the guest's state says it holds
    ItemStack stack; // what the request names
    glm::vec3 pos;   // a chisel's cell; its sub-cell corner and tip below
    const char* refusal; // the log's reason; null: the request is carried out
    // The default is the lowest corner of the cell. With a tip of 8, a corner of {0, 8, 0} covers
    // sub-cells 8 to 15 in y, the half that does not touch the floor.
    glm::ivec3 sub{0};
    int tip = 8;
};

ItemStack of(BlockId b, int32_t n)
{
    return ItemStack(itemOfBlock(b), n);
}

// Counts drop entities, not the items in them: a thrown stack of 4,096 animal feed adds one. That
// is why a carried-out drop is checked as the count before plus one.
size_t dropsOf(Rig& r, ItemId item)
{
    size_t n = 0;
    for (const Entity& e : r.overworld().entities->entities())
        if (e.alive && e.type == EntityType::DroppedItem && e.item.id == item)
            ++n;
    // A drop spawned since the last flush is still in the pending list. Leaving it out would make
    // an accepted drop look refused, or a refused one look clean.
    for (const Entity& e : r.overworld().entities->pending())
        if (e.alive && e.type == EntityType::DroppedItem && e.item.id == item)
            ++n;
    return n;
}

// Counts grants the guest was sent and not guns in its pack, so the number stays at one after the
// gun is thrown away. The checks on the display case rely on that to tell that the gun was taken
// earlier.
size_t shotgunsGranted(const Rig& r)
{
    size_t n = 0;
    for (const ItemStack& s : r.guestGrants)
        n += s.id == items::Shotgun ? 1 : 0;
    return n;
}

// The world's dealership stands with its display case 5.5 blocks north of the
// site, which the superflat world has none of.
void dealershipAt(Rig& r, const glm::ivec3& site)
{
    // Writes the found dealership straight into the step state, with the overworld's own generator
    // and seed beside it, so the site counts for that world. Calling it again moves the site: the
    // two shotgun rows that use it differ only by 10 blocks in x.
    WorldStepState& st = r.w.worldState;
    st.dealershipGenerator = &r.overworld().generator();
    st.dealershipSeed = r.overworld().generator().seed();
    st.dealershipFound = true;
    st.dealershipSite = site;
}

// Looks through the living and the pending list for the same reason as dropsOf: a hatched zombie
// may not have been flushed yet when the answer arrives.
size_t zombiesOf(Rig& r)
{
    size_t n = 0;
    for (const std::vector<Entity>* list : {&r.overworld().entities->entities(), &r.overworld().entities->pending()})
        for (const Entity& e : *list)
            n += e.alive && e.type == EntityType::Zombie ? 1 : 0;
    return n;
}

// The order of these rows is part of the test. Three diamonds are in the pack: the first throw of
// 3 lands and the same throw again is refused. Of 65 cobblestone, 64 are thrown and the last one
// is chiselled. Moving a row or inserting one that spends items changes the reasons expected
// further down.
std::vector<RequestRow> requestRows(uint8_t guestId)
{
    // Where the drops, the hatched mobs and the shotgun requests are placed. Its cell is (1, 70,
    // 2), which a refused row expects to find unchanged.
    const glm::vec3 ahead(1.5f, 70.5f, 2.5f);
    return {
        {"bedrock x 4,096 from a hand of bedrock", nullptr, kDropKind, itemOfBlock(BlockId::Bedrock),
         of(BlockId::Bedrock, 4096), ahead, "an item a Survival player cannot hold"},
        {"diamonds x 4,097 at once", nullptr, kDropKind, items::Diamond, ItemStack(items::Diamond, 4097), ahead,
         "more than one stack of the item"},
        {"two iron swords as one stack", nullptr, kDropKind, items::IronSword, ItemStack(items::IronSword, 2), ahead,
         "more than one stack of the item"},
        {"diamonds x 3 thrown from the backpack, a stick in hand", nullptr, kDropKind, items::Stick,
         ItemStack(items::Diamond, 3), ahead, nullptr},
        {"diamonds x 3 thrown again, the pack's three gone", nullptr, kDropKind, items::Stick,
         ItemStack(items::Diamond, 3), ahead, "more than the guest's pack holds"},
        {"4,096 relics the pack never held", nullptr, kDropKind, items::Stick, ItemStack(items::PreFlushRelic, 4096),
         ahead, "more than the guest's pack holds"},
        {"a zombie spawn egg thrown from the backpack", nullptr, kDropKind, items::Stick,
         ItemStack(items::ZombieSpawnEgg, 1), ahead, "an item a Survival player cannot hold"},
        {"the pump shotgun thrown from the hand", nullptr, kDropKind, items::Shotgun, ItemStack(items::Shotgun, 1),
         ahead, "an item a Survival player cannot hold"},
        {"a zombie hatched from an egg in hand", nullptr, kSpawnKind, items::ZombieSpawnEgg,
         ItemStack(items::ZombieSpawnEgg, 1), ahead, "a spawn egg a Survival player cannot hold"},
        {"a zombie hatched from an egg the host gave",
         [guestId](Rig& r) {
             // The row just before sends the same request and is refused. With the egg handed over
             // by the host it is carried out, so the difference between the two is the gift alone.
             // The guest's id is captured by value because the closure outlives this call.
             r.host().sendAdminAction(guestId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                items::ZombieSpawnEgg, 1, 0});
         },
         kSpawnKind, items::ZombieSpawnEgg, ItemStack(items::ZombieSpawnEgg, 1), ahead, nullptr},
        {"cobblestone x 64 from a hand of cobblestone", nullptr, kDropKind, itemOfBlock(BlockId::Cobblestone),
         of(BlockId::Cobblestone, 64), ahead, nullptr},
        {"animal feed x 4,096, a storage stack past the hand's 64", nullptr, kDropKind, items::AnimalFeed,
         ItemStack(items::AnimalFeed, 4096), ahead, nullptr},
        {"bedrock the host gave",
         [guestId](Rig& r) {
             // Bedrock is refused in the first row and accepted here, because a Survival player
             // may throw what the host gave. The stack matches the gift of 3, so the pack's count
             // is not what decides the row.
             r.host().sendAdminAction(guestId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                itemOfBlock(BlockId::Bedrock), 3, 0});
         },
         kDropKind, itemOfBlock(BlockId::Bedrock), of(BlockId::Bedrock, 3), ahead, nullptr},
        {"cobblestone chiselled with a chisel the host never handed over", nullptr, kChiselKind, items::Chisel,
         of(BlockId::Cobblestone, 1), glm::vec3(1.5f, 70.5f, -2.5f), "the guest's hand holds no chisel"},
        {"coal ore chiselled onto the floor with the chisel the host gave",
         [guestId](Rig& r) {
             // From here on the pack holds a chisel, so the chisel rows that follow can reach the
             // later checks. This row is refused for its material, which would be masked by the
             // refusal for the chisel if the gift were dropped.
             r.host().sendAdminAction(guestId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                items::Chisel, 1, 0});
         },
         kChiselKind, items::Chisel, of(BlockId::CoalOre, 1),
         glm::vec3(1.5f, 70.5f, -1.5f), "a material a Survival player cannot hold"},
        {"cobblestone chiselled into the air over the floor", nullptr, kChiselKind, items::Chisel,
         of(BlockId::Cobblestone, 1), glm::vec3(1.5f, 71.5f, -2.5f), "no face the guest could aim at holds the block"},
        {"cobblestone chiselled into the upper half of the cell on the floor", nullptr, kChiselKind, items::Chisel,
         of(BlockId::Cobblestone, 1), glm::vec3(1.5f, 70.5f, -2.5f), "no face the guest could aim at holds the block",
         {0, 8, 0}},
        {"cobblestone chiselled onto the floor where the witness stands", nullptr, kChiselKind, items::Chisel,
         of(BlockId::Cobblestone, 1), glm::vec3(2.5f, 70.5f, 0.5f),
         "the block would stand in a player's or creature's body", {0, 0, 0}},
        {"cobblestone chiselled onto the floor 9 blocks off", nullptr, kChiselKind, items::Chisel,
         of(BlockId::Cobblestone, 1), glm::vec3(1.5f, 70.5f, 9.5f), "the cell is out of the guest's reach"},
        {"cobblestone chiselled with a tip of 3 sixteenths", nullptr, kChiselKind, items::Chisel,
         of(BlockId::Cobblestone, 1), glm::vec3(1.5f, 70.5f, -2.5f), "a tip the chisel does not have", {0, 0, 0}, 3},
        {"cobblestone chiselled with a stick in hand", nullptr, kChiselKind, items::Stick, of(BlockId::Cobblestone, 1),
         glm::vec3(1.5f, 70.5f, -2.5f), "the guest's hand holds no chisel"},
        {"cobblestone chiselled onto the floor", nullptr, kChiselKind, items::Chisel, of(BlockId::Cobblestone, 1),
         glm::vec3(1.5f, 70.5f, -2.5f), nullptr},
        {"the shotgun asked for 10 blocks off its display case", [](Rig& r) { dealershipAt(r, {10, 69, -5}); },
         kShotgunKind, ITEM_NONE, ItemStack(), ahead, "the display case is out of the guest's reach"},
        {"the shotgun asked for beside its display case", [](Rig& r) { dealershipAt(r, {0, 69, -5}); },
         kShotgunKind, ITEM_NONE, ItemStack(), ahead, nullptr},
        {"the shotgun asked for again", nullptr, kShotgunKind, ITEM_NONE, ItemStack(), ahead,
         "the shotgun is gone from its case"},
        {"the shotgun the host gave thrown from the hand", nullptr, kDropKind, items::Shotgun,
         ItemStack(items::Shotgun, 1), ahead, nullptr},
        {"a copy of that shotgun thrown after it", nullptr, kDropKind, items::Shotgun, ItemStack(items::Shotgun, 1),
         ahead, "more than the guest's pack holds"},
    };
}

// Plays the rows on a fresh rig. For each one it sets the scene, notes the counts, sends the
// request, waits for the answer and compares the host's world, the grants and the log with the
// row. A failed ASSERT here leaves this function and not the test that called it.
void runRequestRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    ASSERT_TRUE(Chisel::chiselable(BlockId::CoalOre)) << "the refusal is the hand's, not the block's";
    // The guest's pack: what the rows spend that the host did not hand over in them.
    for (const ItemStack& s : {ItemStack(items::Diamond, 3), of(BlockId::Cobblestone, 65),
                               ItemStack(items::AnimalFeed, 4096)})
        r.host().sendAdminAction(r.guest.myId(),
                                 net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give), s.id, s.count, 0});
    // The id is known only after the join, so the table is built here. The returned vector lives
    // until the loop ends, so the row references stay valid.
    for (const RequestRow& row : requestRows(r.guest.myId())) {
        SCOPED_TRACE(row.what);
        if (row.build)
            row.build(r);
        // The held item goes out with the guest's state, apart from the request. The wait lets it
        // and the gifts of build arrive first; otherwise the host could judge the claim by the
        // previous row's hand.
        r.guestState.held = row.held;
        r.wait(0.3);
        const bool spawn = row.kind == kSpawnKind;
        const bool shotgun = row.kind == kShotgunKind;
        // Picks the number a carried-out row should raise by one: shotguns granted, zombies, or
        // drops of the named item. For a chisel row it counts drops of the material, which serves
        // only to show that a refusal left none behind.
        const auto count = [&] {
            return shotgun ? shotgunsGranted(r) : spawn ? zombiesOf(r) : dropsOf(r, row.stack.id);
        };
        // Taken after build and the wait. For a shotgun row it also says whether the gun was
        // handed out earlier, which the checks below use as the sign of an empty case.
        const size_t before = count();
        // Floors instead of truncating because the rows use negative coordinates: z of -2.5 must
        // give cell -3, where a plain cast would give -2 and watch the wrong block.
        const glm::ivec3 cell(glm::floor(row.pos));
        const BlockId cellBefore = r.world().getBlock(cell.x, cell.y, cell.z);
        // Emptied so that the first result to appear belongs to this request.
        r.results.clear();
        testing::internal::CaptureStderr();
        // A chisel stroke names the cell, the sub-cell corner (velocity) and
        // the resolution (entity type); target 1 adds the stack's material.
        const bool chisel = row.kind == kChiselKind;
        // One field carries a different thing for each kind: the chisel's tip, the mob to hatch,
        // or zero where the kind does not use it.
        const uint8_t type = chisel ? static_cast<uint8_t>(row.tip) : spawn ? static_cast<uint8_t>(EntityType::Zombie) : 0;
        // The half added to the sub-cell corner puts the value in the middle of its sub-cell: {0,
        // 8, 0} is sent as (0.5, 8.5, 0.5). A small rounding error then cannot tip it into the
        // neighbour.
        ASSERT_TRUE(r.guest.requestGameplay(static_cast<net::GameplayActionKind>(row.kind), type, chisel ? 1 : 0,
                                            row.stack, row.pos,
                                            chisel ? glm::vec3(row.sub) + 0.5f : glm::vec3(0.0f, 1.0f, 0.0f), 0.0f));
        ASSERT_TRUE(r.frameUntil([&] { return !r.results.empty(); }, 200));
        // The answer may come before its effects do. This gives a grant or a drop time to arrive,
        // so that a wrong one after a refusal is caught too.
        r.wait(0.3);
        const std::string log = testing::internal::GetCapturedStderr();
        const bool done = r.results.front().success != 0;
        const BlockId cellAfter = r.world().getBlock(cell.x, cell.y, cell.z);
        if (shotgun) {
            // The case is empty on the row that takes the gun and on those after it. Over the
            // three rows: 10 blocks off, refused with none granted, gives false; beside it gives
            // true; asked again, refused with one granted before, gives true.
            EXPECT_EQ(r.w.level.dealershipShotgunTaken, row.refusal == nullptr || before > 0)
                << "the case empties once";
            EXPECT_EQ(r.host().gaveItem(r.guest.myId(), items::Shotgun), row.refusal == nullptr || before > 0)
                << "the host counts the gun as given";
            // On a refusal this field tells the guest why: 1 when the case was already emptied, 0
            // when the guest was merely out of reach. The three rows expect 0, 0 and 1.
            EXPECT_EQ(r.results.front().entityNetId, !done && before > 0 ? 1u : 0u) << "a refusal tells an empty case";
            if (done) {
                // The shells arrive with the gun, so the pack is expected to count 17 of them
                // after the one successful request.
                EXPECT_EQ(r.host().givenCount(r.guest.myId(), items::ShotgunShell), 12u + 5u)
                    << "the case's shells and the five the gun comes loaded with are in the pack";
            }
        }
        // A refusal has to leave no trace: the count and the cell stay as they were. The reason is
        // compared as well, since a row refused on other grounds would not test the rule it names.
        if (row.refusal != nullptr) {
            EXPECT_FALSE(done);
            EXPECT_EQ(count(), before) << "nothing lies in the host's world";
            EXPECT_EQ(cellAfter, cellBefore);
            EXPECT_NE(log.find(std::string("refused: ") + row.refusal), std::string::npos) << log;
        } else {
            EXPECT_TRUE(done);
            if (chisel) {
                // A stroke shows as a change of the cell, not as a new entity, so it is checked by
                // the block that now stands there.
                EXPECT_EQ(cellAfter, BlockId::ChiseledBlock);
            } else {
                EXPECT_EQ(count(), before + 1);
            }
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        }
        // The log lets one refusal through a second. A shorter pause could swallow the next row's
        // line, and that row would fail for want of its reason.
        r.wait(1.1); // one refusal line a second
    }
}

} // namespace

TEST(GuestClaimsRequests, EachClaimIsCarriedOutOnlyWhenASurvivalPlayerThereCouldMakeIt)
{
    // The two calls share nothing: each builds its own rig. Since an ASSERT returns from the
    // helper only, the public session still runs after the private one has stopped early.
    runRequestRows(false);
    runRequestRows(true);
}

} // namespace tevak2

namespace tevak2 {

namespace {

constexpr uint8_t kAltarPrizeKind = 23;

// The rows run in order against the same altar, whose state moves on with a paid prize. A row's
// expectations therefore hold only after the rows above it.
struct AltarRow {
    const char* what;
    // Sent as the request's subject. 0 is the school game and 1 the pong game; 2 stands for a
    // challenge the altar does not have.
    uint8_t challenge;   // the altar state the guest says it won from
    glm::ivec3 cell;     // where it says the altar stands
    uint8_t dim;
    const char* refusal; // null: the prize is paid
    // The state doubles as the next challenge on offer: at 0 the altar pays for the school game,
    // at 1 for pong, and at 2 both have been paid. Refused rows repeat the value of the row
    // before.
    uint8_t stateAfter;  // the first altar's state the host holds after the row
};

// Adds up the items in the grants and not the number of grants, so one stack of 7 notebooks gives
// 7. It is a running total; callers compare it with a total of their own or with a value read
// beforehand.
uint32_t grantedOf(const Rig& r, ItemId item)
{
    uint32_t n = 0;
    for (const ItemStack& s : r.guestGrants)
        n += s.id == item ? static_cast<uint32_t>(s.count) : 0u;
    return n;
}

// A world of that kind beside the overworld, with the same stone floor.
World& flooredWorld(Rig& r, DimId id)
{
    // Assigning to the slot destroys the dimension that was in it, and references to its world
    // with it. Call this before the players are sent there, and do not call it again for the same
    // id while the returned World is in use.
    auto& slot = r.w.dimensions[static_cast<size_t>(id)];
    slot = std::make_unique<Dimension>(id, r.w.seed, "", false, GenMode::Superflat, SuperflatConfig{});
    // The floor covers x from -12 to 20 and z from -12 to 12 at y 69, so players and test blocks
    // stand at y 70 as they do in the overworld. Blocks a row needs must fall within these bounds
    // to have ground beneath them.
    for (int z = -12; z <= 12; ++z)
        for (int x = -12; x <= 20; ++x)
            slot->world.setBlock(x, 69, z, BlockId::Stone);
    return slot->world;
}

// Both players go to that world as the host sends them, where they stand.
bool sendBoth(Rig& r, uint8_t dim)
{
    // Pairs an id with a pointer to that player's state, so the loop changes the rig's own copy.
    // If the host turns one transition down, the function stops there and the other player may
    // already have been moved.
    for (auto [id, state] : {std::pair{r.guest.myId(), &r.guestState}, std::pair{r.witness.myId(), &r.witnessState}}) {
        if (!r.host().transitionClient(id, dim, state->pos))
            return false;
        // The players go on reporting this state, so it has to name the new world as well. The
        // wait below then looks for that dimension in what the host holds of them.
        state->dimension = dim;
    }
    // Succeeds once the host sees both players in the new world and the guest has finished its
    // sync. Only then does the right side run: it takes the finished sync, lets things settle and
    // yields true through the comma operator. On a timeout it is skipped and the result is false.
    return r.frameUntil(
        [&] {
            int there = 0;
            for (const net::PlayerState& p : r.host().clientStates())
                there += p.dimension == dim ? 1 : 0;
            // The guest's requests name the world once its sync of it is done.
            return there == 2 && r.guest.worldSyncDimension() == dim && r.guest.worldSyncReady();
        },
        400) && (r.guest.takeWorldSyncBlob(), r.wait(0.5), true);
}

// Sends the request and waits for its answer; the log of the wait.
std::string answered(Rig& r, uint8_t kind, uint8_t subject, const glm::vec3& pos)
{
    // Also empties what the witness heard, so a caller can look there for edits caused by this
    // very request. The helper asked further down leaves that list alone.
    r.results.clear();
    r.toldWitness.clear();
    testing::internal::CaptureStderr();
    const bool sent = r.guest.requestGameplay(static_cast<net::GameplayActionKind>(kind), subject, 0, ItemStack(), pos,
                                              glm::vec3(0.0f), 0.0f);
    // A request that could not be sent ends the wait at once, since the right side is then not
    // evaluated. The capture is closed before the check, so a timeout still returns the log. The
    // check is not fatal, which is why callers assert that a result exists before reading it.
    const bool heard = sent && r.frameUntil([&] { return !r.results.empty(); }, 200);
    r.wait(0.3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(heard);
    return log;
}

void runAltarRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    const auto weed = static_cast<uint8_t>(DimId::Weed);
    World& world = flooredWorld(r, DimId::Weed);
    // The stone cell is the one directly below the near altar. It is within reach, so that row can
    // be refused only for what stands there, not for distance.
    const glm::ivec3 altar(1, 70, 3), farAltar(1, 70, 10), stone(1, 69, 3);
    // The overworld's own altar, where no challenge is played.
    r.world().setBlockWithState(altar.x, altar.y, altar.z, BlockId::WeedFunAltar, 0);
    // Both altars start in state 0, and the far one must still be there at the end. A prize that
    // advanced whichever altar was found, instead of the one named, would show up on it.
    world.setBlockWithState(altar.x, altar.y, altar.z, BlockId::WeedFunAltar, 0);
    world.setBlockWithState(farAltar.x, farAltar.y, farAltar.z, BlockId::WeedFunAltar, 0);
    const AltarRow rows[] = {
        {"the school prize from the overworld's altar", 0, altar, 0,
         "the altar's challenges are played in the Weed world", 0},
        {"the pong prize while the altar still offers the school game", 1, altar, weed,
         "the altar does not offer that challenge", 0},
        {"the school prize from an altar 10 blocks off", 0, farAltar, weed, "the altar is out of the guest's reach", 0},
        {"the school prize from the stone floor", 0, stone, weed, "no Weed altar stands there", 0},
        {"a third challenge of the altar", 2, altar, weed, "no challenge of the altar", 0},
        {"the school prize beside the altar", 0, altar, weed, nullptr, 1},
        {"the school prize again", 0, altar, weed, "the altar does not offer that challenge", 1},
        {"the pong prize beside the altar", 1, altar, weed, nullptr, 2},
        {"the pong prize again", 1, altar, weed, "the altar does not offer that challenge", 2},
    };
    uint32_t notebooks = 0, weedLeaves = 0, shards = 0;
    bool inWeed = false;
    for (const AltarRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The first row is played from the overworld. The move happens before the first row set in
        // the Weed world and once only, as the flag keeps later rows from repeating it.
        if (row.dim == weed && !inWeed) {
            inWeed = sendBoth(r, weed);
            ASSERT_TRUE(inWeed);
        }
        const std::string log = answered(r, kAltarPrizeKind, row.challenge, glm::vec3(row.cell) + glm::vec3(0.5f));
        ASSERT_FALSE(r.results.empty());
        const bool paid = row.refusal == nullptr;
        EXPECT_EQ(r.results.front().success != 0, paid);
        if (paid) {
            // The school game pays 7 notebooks and 3 retro weed, pong pays one shard. The totals
            // grow on paid rows alone, so a second payment of the same prize would exceed them:
            // after the repeated school row they are still 7, 3 and 0.
            notebooks += row.challenge == 0 ? 7 : 0;
            weedLeaves += row.challenge == 0 ? 3 : 0;
            shards += row.challenge == 1 ? 1 : 0;
            EXPECT_EQ(r.results.front().entityNetId, row.challenge) << "the answer names the challenge won";
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
            bool witnessSaw = false;
            // Gathers over the edits the witness was told of, so other edits among them do no
            // harm. Cell, state and dimension must agree, because the overworld has an altar at
            // the same coordinates.
            for (const net::EditRecord& e : r.toldWitness)
                witnessSaw |= glm::ivec3(e.x, e.y, e.z) == altar && e.state == row.stateAfter && e.dimension == weed;
            EXPECT_TRUE(witnessSaw) << "every player hears the altar's new state";
        } else {
            EXPECT_NE(log.find(std::string("refused: ") + row.refusal), std::string::npos) << log;
        }
        EXPECT_EQ(world.getBlockState(altar.x, altar.y, altar.z), row.stateAfter);
        EXPECT_EQ(world.getBlock(altar.x, altar.y, altar.z), BlockId::WeedFunAltar);
        EXPECT_EQ(world.getBlockState(farAltar.x, farAltar.y, farAltar.z), 0);
        // The same prize is checked on two sides: what reached the guest as a grant, and below
        // what the host counts in its pack. If the two drift apart, the guest would own items it
        // cannot spend.
        EXPECT_EQ(grantedOf(r, items::Tevak4Notebook), notebooks);
        EXPECT_EQ(grantedOf(r, items::RetroWeed), weedLeaves);
        EXPECT_EQ(grantedOf(r, items::ZuvovozShardWeed), shards);
        EXPECT_EQ(r.host().givenCount(r.guest.myId(), items::Tevak4Notebook), notebooks) << "the pack holds the prize";
        EXPECT_EQ(r.host().givenCount(r.guest.myId(), items::RetroWeed), weedLeaves);
        EXPECT_EQ(r.host().givenCount(r.guest.myId(), items::ZuvovozShardWeed), shards);
        r.wait(1.1); // one refusal line a second
    }
    // The prize is the guest's to spend: its drop of the notebooks lands.
    r.results.clear();
    // Relies on the 7 notebooks of the school row. The stack equals the whole prize, so it is
    // accepted only if the host booked all of it.
    r.guestState.held = items::Tevak4Notebook;
    r.wait(0.3);
    ASSERT_TRUE(r.guest.requestGameplay(net::GameplayActionKind::DropItem, 0, 0, ItemStack(items::Tevak4Notebook, 7),
                                        glm::vec3(1.5f, 70.5f, 1.5f), glm::vec3(0.0f, 1.0f, 0.0f), 0.0f));
    ASSERT_TRUE(r.frameUntil([&] { return !r.results.empty(); }, 200));
    EXPECT_NE(r.results.front().success, 0) << "the notebooks the host paid are in the pack";
}

constexpr uint8_t kCupWinKind = 24;

struct CupRow {
    const char* what;
    std::function<void(Rig&)> build;
    uint8_t dim;
    const char* refusal; // null: the win is recorded
};

// Walks the checks in turn: the world, the mended pump, the terminal, and last the cup already
// decided. Each step of the setup stays in place for the rows below, so a row meets one obstacle
// more than those before it have cleared.
void runCupRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    const auto sea = static_cast<uint8_t>(DimId::Poop);
    World& world = flooredWorld(r, DimId::Poop);
    const glm::ivec3 terminal(4, 70, 4);
    // The inner function copies the cell, because the parameter is gone once terminalAt returns.
    // It keeps the world by reference, which holds as long as the sea's dimension is not created
    // anew.
    const auto terminalAt = [&](const glm::ivec3& at) {
        return [&world, at](Rig&) { world.setBlock(at.x, at.y, at.z, BlockId::SewerPipeTerminal); };
    };
    // One mended pump is enough for the pipe to count as sealed here. The last row is refused in
    // the same words as the one before the repair, this time because the cup is decided.
    const auto pumpMended = [](Rig& x) { x.w.level.scatlingCampaign.pumpsRepaired = 1; };
    // The overworld's own terminal, where no match is played.
    r.world().setBlock(terminal.x, terminal.y, terminal.z, BlockId::SewerPipeTerminal);
    const CupRow rows[] = {
        {"a win by the overworld's terminal", nullptr, 0,
         "the World Cup is played in the Scatling sea"},
        {"a win before any pump is mended", nullptr, sea, "the campaign's pipe is not sealed for the cup"},
        {"a win with no terminal in the sea", pumpMended, sea, "no Pipe Terminal stands by the guest"},
        {"a win 7 blocks from a terminal", terminalAt({7, 70, 0}), sea, "no Pipe Terminal stands by the guest"},
        {"a win beside a terminal", terminalAt(terminal), sea, nullptr},
        {"a win again, the cup decided", nullptr, sea, "the campaign's pipe is not sealed for the cup"},
    };
    bool inSea = false, decided = false;
    // Starts from what the campaign holds and not from zero, so the rows check the gain of 40 for
    // one win and that refusals add nothing.
    uint16_t reputation = r.w.level.scatlingCampaign.reputation;
    for (const CupRow& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.dim == sea && !inSea) {
            inSea = sendBoth(r, sea);
            ASSERT_TRUE(inSea);
        }
        if (row.build)
            row.build(r);
        // The request carries the guest's own position, not the terminal's cell: the host has to
        // find a terminal near it. The terminal 7 blocks away still stands during the winning row,
        // but it is the one at (4, 70, 4) that counts.
        const std::string log = answered(r, kCupWinKind, 0, r.guestState.pos);
        ASSERT_FALSE(r.results.empty());
        const bool won = row.refusal == nullptr;
        EXPECT_EQ(r.results.front().success != 0, won);
        if (won) {
            reputation = static_cast<uint16_t>(reputation + 40);
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        } else {
            EXPECT_NE(log.find(std::string("refused: ") + row.refusal), std::string::npos) << log;
        }
        // Stays true once a win was recorded. The refused repeat must still find the campaign won,
        // and exactly one trophy.
        decided |= won;
        EXPECT_EQ(r.w.level.scatlingCampaign.greatClogDefeated, decided) << "the host's campaign counts the cup won";
        EXPECT_EQ(r.w.level.scatlingCampaign.reputation, reputation);
        EXPECT_EQ(grantedOf(r, items::ClogHeart), decided ? 1u : 0u) << "the trophy once";
        EXPECT_EQ(r.host().givenCount(r.guest.myId(), items::ClogHeart), decided ? 1u : 0u);
        r.wait(1.1); // one refusal line a second
    }
}

} // namespace

TEST(GuestClaimsRequests, AnAltarPrizeIsPaidOnceForEachChallengeByAnAltarBesideTheGuest)
{
    runAltarRows(false);
    runAltarRows(true);
}

TEST(GuestClaimsRequests, AWorldCupWinIsRecordedOnceByASealedTerminalBesideTheGuest)
{
    runCupRows(false);
    runCupRows(true);
}

} // namespace tevak2

namespace tevak2 {

namespace {

constexpr uint8_t kJobKind = 32;
constexpr uint8_t kFusionKind = 33;

// Hands the guest items through the host's admin action, which also raises the host's count of its
// pack. That makes it the honest way to stock a row, unlike setting the held item, which is only a
// claim.
void give(Rig& r, ItemId item, int32_t count)
{
    r.host().sendAdminAction(r.guest.myId(),
                             net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give), item, count, 0});
}

// Sends the request and waits for its answer; the log of the wait.
std::string asked(Rig& r, uint8_t kind, uint8_t subject, uint32_t target, const ItemStack& stack, const glm::vec3& pos)
{
    // Like answered, but with a target and a stack, and without clearing what the witness heard.
    // The bucket rows depend on that: they look for the emptied cell after the whole table has
    // run.
    r.results.clear();
    testing::internal::CaptureStderr();
    const bool sent = r.guest.requestGameplay(static_cast<net::GameplayActionKind>(kind), subject, target, stack, pos,
                                              glm::vec3(0.0f), 0.0f);
    const bool heard = sent && r.frameUntil([&] { return !r.results.empty(); }, 200);
    r.wait(0.3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(heard);
    return log;
}

// A request row of the host's own grants: what the guest asks, the stack it
// names, where; and what the pack holds after it.
struct GrantRow {
    const char* what;
    std::function<void(Rig&)> build;
    // Its meaning depends on the kind of request. For jobs 0 is a village board and 1 the Scatling
    // trader; for fusions 0 is the pliers and 1 the gift; for vessels 0 is a bottle, 1 a water
    // bucket and 2 a lava bucket.
    uint8_t subject;
    // Used by the job rows for the number of the job in the settlement's sequence. The other
    // tables pass 0.
    uint32_t target;
    ItemStack stack;
    // A function and not a fixed point, because it is called after build. A row can thus name the
    // place of a trader that its own build has just moved.
    std::function<glm::vec3(Rig&)> at;
    const char* refusal; // null: granted
    // The host's count of the listed items once the row is over. Items left out are not checked,
    // and an empty list checks nothing.
    std::vector<std::pair<ItemId, uint32_t>> pack;
};

// made: the stack the host grants when it pays; ITEM_NONE where the guest's game makes it on the answer.
void expectRow(Rig& r, uint8_t kind, const GrantRow& row, uint32_t& granted, ItemId made)
{
    SCOPED_TRACE(row.what);
    if (row.build)
        row.build(r);
    r.wait(0.3);
    // Read after the setup and before the request. With ITEM_NONE for made there is no stack to
    // look for, and the row rests on the answer and on the pack counts.
    const uint32_t before = grantedOf(r, made);
    const std::string log = asked(r, kind, row.subject, row.target, row.stack, row.at(r));
    ASSERT_FALSE(r.results.empty());
    const bool paid = row.refusal == nullptr;
    EXPECT_EQ(r.results.front().success != 0, paid);
    if (paid) {
        EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        if (made != ITEM_NONE) {
            // The reward travels apart from the answer, so it may not have arrived yet. Waiting
            // for the total to rise keeps the pack checks below from running too early.
            ASSERT_TRUE(r.frameUntil([&] { return grantedOf(r, made) > before; }, 100)) << "the host grants the reward";
        }
        // Two ways of counting share this output. With a reward item it becomes the running total
        // granted, such as 2 after a job that pays 2 scrip; without one it counts the accepted
        // rows, such as 2 after two fusions.
        granted = made != ITEM_NONE ? grantedOf(r, made) : granted + 1;
    } else {
        EXPECT_NE(log.find(std::string("refused: ") + row.refusal), std::string::npos) << log;
        EXPECT_EQ(grantedOf(r, made), before) << "nothing is granted";
    }
    for (const auto& [item, n] : row.pack)
        EXPECT_EQ(r.host().givenCount(r.guest.myId(), item), n) << ItemRegistry::get(item).name;
    r.wait(1.1); // one refusal line a second
}

// What the guest was granted can be spent: its drop of it lands.
void expectDroppable(Rig& r, const ItemStack& stack)
{
    // Sends an ordinary drop of the stack with the item in hand. It spends what it drops, so
    // callers use it as their last step, after the pack has been compared.
    r.results.clear();
    r.guestState.held = stack.id;
    r.wait(0.3);
    ASSERT_TRUE(r.guest.requestGameplay(net::GameplayActionKind::DropItem, 0, 0, stack,
                                        r.guestState.pos + glm::vec3(1.0f, 0.5f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                        0.0f));
    ASSERT_TRUE(r.frameUntil([&] { return !r.results.empty(); }, 200));
    EXPECT_NE(r.results.front().success, 0) << "the granted stack is in the pack";
}

// The pointer leads into the entity list and is good only until that list changes. Look the trader
// up again after a spawn or a flush. Null means that no living trader is there.
Entity* traderIn(Dimension& d)
{
    for (Entity& e : d.entities->mutableEntities())
        if (e.alive && e.type == EntityType::ScatlingTrader)
            return &e;
    return nullptr;
}

// The sea's trader stands there, still (it would walk off between rows).
std::function<void(Rig&)> traderAt(DimId dim, const glm::vec3& at)
{
    return [dim, at](Rig& r) {
        // The slot is dereferenced without a check, so the dimension must have been created before
        // the row runs; runJobRows does that with flooredWorld ahead of its tables.
        Dimension& d = *r.w.dimensions[static_cast<size_t>(dim)];
        Entity* e = traderIn(d);
        if (e == nullptr) {
            // Spawned only when there is none, so later rows move the same trader and one trader
            // at most is in play. The spawn waits in the pending list until the flush, hence the
            // second lookup.
            d.entities->spawn(EntityType::ScatlingTrader, at);
            d.entities->flushPending();
            e = traderIn(d);
        }
        ASSERT_NE(e, nullptr);
        e->pos = at;
        e->vel = glm::vec3(0.0f);
    };
}

// Reads the trader's place at the moment of the request, so a small drift since the setup does not
// make the row name an empty spot. Without a trader it falls back to a fixed point, and the host's
// answer then fails the row.
glm::vec3 traderPos(Rig& r)
{
    Entity* e = traderIn(*r.w.dimensions[static_cast<size_t>(DimId::Poop)]);
    return e != nullptr ? e->pos : glm::vec3(0.0f, 70.0f, 3.5f);
}

void runJobRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    const ItemId corn = itemOfBlock(BlockId::Corn);
    const ItemStack sixCorn(corn, 6);
    flooredWorld(r, DimId::Poop);
    // Both lie on the floor laid by flooredWorld and differ only in z, 3.5 against 11.5. The row
    // with the far trader is therefore refused for the distance alone.
    const glm::vec3 beside(0.5f, 70.0f, 3.5f), far(0.5f, 70.0f, 11.5f);
    const auto near = [](Rig&) { return glm::vec3(0.5f, 70.0f, 3.5f); };
    const auto atTrader = [](Rig& x) { return traderPos(x); };
    // Exactly what the first job wants. The rows expect 6 after each refusal and 0 after the paid
    // one, which shows that a refused job does not cost the goods.
    give(r, corn, 6);
    // In the overworld: no board (villages stand nowhere in this world kind) and no trader.
    const GrantRow home[] = {
        {"a bulletin job at a cell of no village", nullptr, 0, 0, ItemStack(static_cast<ItemId>(BlockId::Planks), 10),
         near, "no village board stands there", {}},
        {"a Scatling job handed to the sea's trader from the overworld",
         traderAt(DimId::Poop, glm::vec3(0.5f, 70.0f, 3.5f)), 1, 0, sixCorn, atTrader,
         "no Scatling trader stands there", {{corn, 6}}},
    };
    uint32_t scrip = 0;
    for (const GrantRow& row : home)
        expectRow(r, kJobKind, row, scrip, items::ScatlingScrip);
    ASSERT_TRUE(sendBoth(r, static_cast<uint8_t>(DimId::Poop)));
    // Job 0 takes 6 corn and pays 2 scrip, and job 1 wants a methane canister. At first job 1 is
    // refused as not yet on offer. Once job 0 is paid, job 1 is the current one and fails for the
    // empty pack, while job 0 is refused as done.
    const GrantRow sea[] = {
        {"a job of no kind", traderAt(DimId::Poop, beside), 2, 0, sixCorn, atTrader, "no job of that kind", {{corn, 6}}},
        {"the job with the trader 11 blocks off", traderAt(DimId::Poop, far), 1, 0, sixCorn, atTrader,
         "the trader is out of the guest's reach", {{corn, 6}}},
        {"the job at a place no trader stands", traderAt(DimId::Poop, beside), 1, 0, sixCorn,
         [](Rig&) { return glm::vec3(-6.5f, 70.0f, 0.5f); }, "no Scatling trader stands there", {{corn, 6}}},
        {"the job with four corn", nullptr, 1, 0, ItemStack(corn, 4), atTrader, "not the goods the job wants",
         {{corn, 6}}},
        {"the job the settlement offers after it", nullptr, 1, 1, ItemStack(items::MethaneCanister, 1), atTrader,
         "not the job the host's settlement offers", {{corn, 6}}},
        {"the job beside the trader", nullptr, 1, 0, sixCorn, atTrader, nullptr,
         {{corn, 0}, {items::ScatlingScrip, 2}}},
        {"the same job again", nullptr, 1, 0, sixCorn, atTrader, "the job was already handed in",
         {{corn, 0}, {items::ScatlingScrip, 2}}},
        {"the next job with no canister in the pack", nullptr, 1, 1, ItemStack(items::MethaneCanister, 1), atTrader,
         "the guest's pack holds too few of the goods", {{items::ScatlingScrip, 2}}},
    };
    for (const GrantRow& row : sea)
        expectRow(r, kJobKind, row, scrip, items::ScatlingScrip);
    // The total runs over both tables, so this also shows that no refused row paid scrip, neither
    // in the overworld nor in the sea.
    EXPECT_EQ(scrip, 2u);
    EXPECT_EQ(r.w.level.scatlingCampaign.jobsCompleted, 1) << "the host's campaign counts the job once";
    expectDroppable(r, ItemStack(items::ScatlingScrip, 2));
}

void runFusionRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    const glm::ivec3 crystal(1, 70, 3), farCrystal(1, 70, 11);
    r.world().setBlock(crystal.x, crystal.y, crystal.z, BlockId::ShinyMoonCrystal);
    r.world().setBlock(farCrystal.x, farCrystal.y, farCrystal.z, BlockId::ShinyMoonCrystal);
    const auto cellOf = [](glm::ivec3 c) { return [c](Rig&) { return glm::vec3(c) + glm::vec3(0.5f); }; };
    // Restocks both parts of the pliers at once for the last row. The earlier rows give them one
    // at a time, to show that a half-filled pack is not enough.
    const auto parts = [](Rig& x) {
        give(x, items::WireStrippers, 1);
        give(x, items::RoseFlintShears, 1);
    };
    // The parts pile up over the rows: strippers, then shears. Refusals for the place, the
    // distance or the kind leave them in the pack, and the accepted fusion takes both. The gift is
    // refused with the same two parts, since they are not what it is made of.
    const GrantRow rows[] = {
        {"the pliers with no parts in the pack", nullptr, 0, 0, ItemStack(), cellOf(crystal),
         "the guest's pack holds not every part of the fusion", {{items::LunarPliers, 0}}},
        {"the pliers with only the strippers", [](Rig& x) { give(x, items::WireStrippers, 1); }, 0, 0, ItemStack(),
         cellOf(crystal), "the guest's pack holds not every part of the fusion",
         {{items::WireStrippers, 1}, {items::LunarPliers, 0}}},
        {"the pliers at the stone floor", [](Rig& x) { give(x, items::RoseFlintShears, 1); }, 0, 0, ItemStack(),
         cellOf({1, 69, 3}), "no shiny moon crystal stands there", {{items::RoseFlintShears, 1}}},
        {"the pliers at a crystal 11 blocks off", nullptr, 0, 0, ItemStack(), cellOf(farCrystal),
         "the crystal is out of the guest's reach", {{items::WireStrippers, 1}}},
        {"a fusion of no kind", nullptr, 2, 0, ItemStack(), cellOf(crystal), "no fusion of that kind", {}},
        {"the gift with the strippers and shears", nullptr, 1, 0, ItemStack(), cellOf(crystal),
         "the guest's pack holds not every part of the fusion", {{items::LunarTrinityGift, 0}}},
        {"the pliers beside the crystal", nullptr, 0, 0, ItemStack(), cellOf(crystal), nullptr,
         {{items::WireStrippers, 0}, {items::RoseFlintShears, 0}, {items::LunarPliers, 1}}},
        {"the pliers again, the parts spent", nullptr, 0, 0, ItemStack(), cellOf(crystal),
         "the guest's pack holds not every part of the fusion", {{items::LunarPliers, 1}}},
        {"the pliers once more with new parts", parts, 0, 0, ItemStack(), cellOf(crystal), nullptr,
         {{items::WireStrippers, 0}, {items::LunarPliers, 2}}},
    };
    uint32_t fused = 0;
    // ITEM_NONE because the host sends no stack here; the number of accepted rows is what fused
    // holds afterwards.
    for (const GrantRow& row : rows)
        expectRow(r, kFusionKind, row, fused, ITEM_NONE);
    EXPECT_EQ(fused, 2u);
    // The host books two pliers in the pack but grants none. A grant on top of the guest's own
    // making would give it each pair twice.
    EXPECT_EQ(grantedOf(r, items::LunarPliers), 0u) << "the guest's game makes the pliers on the answer";
    expectDroppable(r, ItemStack(items::LunarPliers, 1));
}

// Reads the flushed list alone, unlike dropsOf, as its caller has stepped the world before it
// looks. It counts over the whole overworld and takes no position.
size_t dropsAt(Rig& r, ItemId item)
{
    size_t n = 0;
    for (const Entity& e : r.overworld().entities->entities())
        n += e.alive && e.type == EntityType::DroppedItem && e.item.id == item ? 1 : 0;
    return n;
}

// A drop three blocks off lies past a bare hand's reach and within a magnet's.
void runMagnetRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    struct MagnetRow {
        const char* what;
        ItemId held;
        bool given; // the host gave the magnet before the row
        bool picked;
    };
    // The first two rows differ in the claim and the last two in the gift. Holding a magnet in the
    // guest's state alone must bring the same result as the bare hand.
    const MagnetRow rows[] = {
        {"a bare hand", ITEM_NONE, false, false},
        {"a magnet in hand the pack never held", items::MagnetRod, false, false},
        {"a magnet the host gave", items::MagnetRod, true, true},
    };
    for (const MagnetRow& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.given)
            give(r, items::MagnetRod, 1);
        r.guestState.held = row.held;
        r.wait(0.3);
        const size_t before = grantedOf(r, items::Flint);
        // Spawned at rest, so that it stays 3 blocks away and is not carried into a bare hand's
        // reach by its own motion.
        r.overworld().entities->spawnDrop(r.guestState.pos + glm::vec3(-3.0f, 0.0f, 0.0f), ItemStack(items::Flint, 1),
                                          glm::vec3(0.0f));
        // The host's world steps its creatures and drops beside the exchange.
        for (int i = 0; i < 40; ++i) {
            // Network exchange and world step take turns, so the host sees the guest's current
            // state while it moves and picks up drops. The frame alone does not do the second
            // part, which is why the step is called here by hand.
            r.frame();
            std::vector<TornadoState> storms;
            stepActiveDimension(r.w, r.overworld(), WorldStepFacts{}, r.w.hostState.standIns, nullptr, storms);
        }
        r.wait(0.3);
        // Two signs of one event: the guest was granted flint, and none lies in the world any
        // longer. A pickup that copied the drop would pass the first check and fail the second.
        EXPECT_EQ(grantedOf(r, items::Flint) > before, row.picked);
        EXPECT_EQ(dropsAt(r, items::Flint) == 0, row.picked) << "the drop still lies unless it was picked up";
        // Clears the flint left by rows that picked up none. Otherwise a later row would start
        // with an old drop on the ground, and a magnet could collect that one instead of its own.
        for (Entity& e : r.overworld().entities->mutableEntities())
            if (e.type == EntityType::DroppedItem)
                e.alive = false;
        r.wait(0.2);
    }
}

constexpr uint8_t kFillKind = 34;

// A bucket filled at water the host sees, then poured back: the pack holds a
// full bucket between, an empty one after; what it does not hold pours nothing.
void runFillRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    const glm::ivec3 water(1, 70, 3), farWater(1, 70, 11);
    r.world().setBlock(water.x, water.y, water.z, BlockId::Water);
    r.world().setBlock(farWater.x, farWater.y, farWater.z, BlockId::Water);
    const auto cellOf = [](glm::ivec3 c) { return [c](Rig&) { return glm::vec3(c) + glm::vec3(0.5f); }; };
    // A bucket given in the second row survives the refusals and is filled in the row that
    // succeeds: Bucket 1 to 0, WaterBucket 0 to 1. That fill removes the water, so the last row is
    // refused at the same cell although its new bucket is empty.
    const GrantRow rows[] = {
        {"a bucket at water with no bucket in the pack", nullptr, 1, 0, ItemStack(), cellOf(water),
         "the guest's pack holds no empty vessel", {{items::WaterBucket, 0}}},
        {"a bucket at the stone floor", [](Rig& x) { give(x, items::Bucket, 1); }, 1, 0, ItemStack(),
         cellOf({1, 69, 3}), "no such liquid lies there", {{items::Bucket, 1}}},
        {"a bucket at water 11 blocks off", nullptr, 1, 0, ItemStack(), cellOf(farWater),
         "the liquid is out of the guest's reach", {{items::Bucket, 1}}},
        {"lava asked of the water", nullptr, 2, 0, ItemStack(), cellOf(water), "no such liquid lies there",
         {{items::LavaBucket, 0}}},
        {"latte water bottled in the overworld", [](Rig& x) { give(x, items::GlassBottle, 1); }, 0, 0, ItemStack(),
         cellOf(water), "latte water is bottled only in the Liminal Latte sea", {{items::LatteWaterBottle, 0}}},
        {"a vessel of no kind", nullptr, 3, 0, ItemStack(), cellOf(water), "no vessel of that kind", {}},
        {"a bucket at water", nullptr, 1, 0, ItemStack(), cellOf(water), nullptr,
         {{items::Bucket, 0}, {items::WaterBucket, 1}}},
        {"a bucket at the cell it emptied", [](Rig& x) { give(x, items::Bucket, 1); }, 1, 0, ItemStack(),
         cellOf(water), "no such liquid lies there", {{items::Bucket, 1}, {items::WaterBucket, 1}}},
    };
    uint32_t filled = 0;
    for (const GrantRow& row : rows)
        expectRow(r, kFillKind, row, filled, items::WaterBucket);
    EXPECT_EQ(filled, 1u);
    EXPECT_EQ(r.world().getBlock(water.x, water.y, water.z), BlockId::Air) << "the host took the water";
    // Works because the rows go through expectRow and asked, which do not clear the witness's
    // edits. The edit came one row before the last.
    EXPECT_TRUE(Rig::heard(r.toldWitness, water, BlockId::Air)) << "and every player sees it gone";
    // The full bucket poured back into its cell, then one the pack no longer holds beside it.
    const uint32_t me = r.guest.myId();
    r.guestState.held = items::WaterBucket;
    r.wait(0.3);
    // Pouring is an ordinary edit that names the bucket as the item used. It turns the full bucket
    // back into an empty one: with the one given in the last row, the pack goes from 1 empty and 1
    // full to 2 empty.
    r.guest.requestEdit(water.x, water.y, water.z, static_cast<uint16_t>(BlockId::Water), 0, items::WaterBucket, 0);
    ASSERT_TRUE(r.settleEdits());
    EXPECT_EQ(r.world().getBlock(water.x, water.y, water.z), BlockId::Water) << "the poured bucket lands";
    EXPECT_EQ(r.host().givenCount(static_cast<uint8_t>(me), items::WaterBucket), 0u);
    EXPECT_EQ(r.host().givenCount(static_cast<uint8_t>(me), items::Bucket), 2u) << "the pack's bucket is empty again";
    // The same request right after, with the full bucket spent, while the guest's state still says
    // it holds one. The cell must stay empty and the count of empty buckets must stay at 2, so a
    // refused pour yields no bucket either.
    r.guest.requestEdit(water.x + 1, water.y, water.z, static_cast<uint16_t>(BlockId::Water), 0, items::WaterBucket, 0);
    ASSERT_TRUE(r.settleEdits());
    EXPECT_EQ(r.world().getBlock(water.x + 1, water.y, water.z), BlockId::Air) << "a bucket the pack lacks pours nothing";
    EXPECT_EQ(r.host().givenCount(static_cast<uint8_t>(me), items::Bucket), 2u);
}

// Berries fed to a Kith73 beside the guest: each the pack holds is spent, and
// each balloon the host's roll ties is in the pack, its drop accepted.
void runBalloonRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    Dimension& d = r.overworld();
    d.entities->spawn(EntityType::Kith73, glm::vec3(0.5f, 70.0f, 2.5f));
    d.entities->flushPending();
    // Read straight after the flush, while the Kith73 is the last entry in the list. The net id is
    // then used for the feeding, as it stays with the creature whatever its place in the list.
    const uint32_t kith = d.entities->entities().back().netId;
    const uint8_t me = r.guest.myId();
    // Feeds one berry and returns the host's code for it. Old answers are drained first so they
    // cannot be taken for this one. Silence fails the check and returns 0, the same code as a
    // refusal.
    const auto feed = [&] {
        r.guest.drainAnimalFeedResults();
        r.guest.requestAnimalFeed(kith);
        std::vector<uint8_t> heard;
        EXPECT_TRUE(r.frameUntil(
            [&] {
                // Draining empties the client's list, so the codes are kept here; a condition that
                // only looked at the drained list would lose them.
                for (uint8_t code : r.guest.drainAnimalFeedResults())
                    heard.push_back(code);
                return !heard.empty();
            },
            200));
        return heard.empty() ? uint8_t{0} : heard.front();
    };
    r.guestState.held = items::Berry;
    r.wait(0.3);
    // The guest's state says berry but the pack has none yet. The refusal must also come without a
    // balloon.
    EXPECT_EQ(feed(), 0) << "a berry the pack never held is refused";
    EXPECT_EQ(r.host().givenCount(me, items::Kith73Balloon), 0u);
    constexpr int kBerries = 12;
    give(r, items::Berry, kBerries);
    r.wait(0.3);
    uint32_t balloons = 0;
    for (int i = 0; i < kBerries; ++i) {
        // Takes the last entity to be the Kith73 from above. Nothing in this loop spawns another;
        // a spawn added here would have to look the creature up by its net id instead.
        d.entities->mutableEntities().back().pos = glm::vec3(0.5f, 70.0f, 2.5f); // it would wander off
        const uint8_t code = feed();
        // 4 means the berry was eaten without a balloon, 5 that a balloon was tied. Both cost a
        // berry: after the first round 11 are left, after the twelfth none.
        ASSERT_TRUE(code == 4 || code == 5) << int(code);
        balloons += code == 5 ? 1 : 0;
        EXPECT_EQ(r.host().givenCount(me, items::Berry), static_cast<uint32_t>(kBerries - i - 1));
        EXPECT_EQ(r.host().givenCount(me, items::Kith73Balloon), balloons);
    }
    EXPECT_EQ(feed(), 0) << "the berries spent, the next is refused";
    // The roll is the host's, so the number of balloons is not fixed. With even odds, twelve
    // misses in a row come up once in 4,096 runs. The drop below needs at least one balloon to
    // throw.
    ASSERT_GT(balloons, 0u) << "twelve even rolls tied no balloon";
    expectDroppable(r, ItemStack(items::Kith73Balloon, 1));
}

} // namespace

TEST(GuestClaimsRequests, AKith73sBalloonIsTiedByTheHostsRollForABerryFromThePack)
{
    runBalloonRows(false);
    runBalloonRows(true);
}

// A ringing phone out of the guest's reach is not picked up, however often it
// asks; the one beside it is, once.
TEST(GuestClaimsRequests, ARetroPhoneIsPickedUpOnlyWithinTheGuestsReach)
{
    Rig r(false);
    ASSERT_TRUE(r.join());
    EntityManager& em = *r.overworld().entities;
    em.spawn(EntityType::RetroPhone, glm::vec3(0.5f, 70.0f, 20.5f));
    em.spawn(EntityType::RetroPhone, glm::vec3(0.5f, 70.0f, 2.5f));
    em.flushPending();
    // Relies on the order of the two spawns: the far phone went in first, so it is the last but
    // one after the flush. Swapping the spawns would swap the ids.
    const uint32_t far = em.entities()[em.entities().size() - 2].netId;
    const uint32_t near = em.entities().back().netId;
    // Looks the phone up by its net id each time, because its index may shift as the list changes.
    // Variant 1 marks a phone that was picked up; a phone that is gone counts as not picked.
    const auto picked = [&](uint32_t id) {
        const int i = em.indexOfNetId(id);
        return i >= 0 && em.entities()[static_cast<size_t>(i)].variant == 1;
    };
    r.wait(0.3);
    for (int i = 0; i < 3; ++i) {
        r.guest.requestPhoneAnswer(far);
        r.wait(0.3);
    }
    EXPECT_FALSE(picked(far)) << "twenty blocks off, the phone rings on";
    r.guest.requestPhoneAnswer(near);
    // Shows that the refusals above were about the distance: the same guest in the same session
    // gets an answer from the near phone, even after asking for the other one three times.
    EXPECT_TRUE(r.frameUntil([&] { return picked(near); }, 200)) << "the phone beside the guest is picked up";
}

TEST(GuestClaimsRequests, ABucketOrBottleIsFilledByTheHostFromLiquidBesideTheGuestAndPouredFromThePack)
{
    runFillRows(false);
    runFillRows(true);
}

TEST(GuestClaimsRequests, AJobIsPaidOnceByTheHostFromGoodsInThePackBesideItsTrader)
{
    runJobRows(false);
    runJobRows(true);
}

TEST(GuestClaimsRequests, AMoonFusionTakesItsPartsFromThePackAtACrystalBesideTheGuest)
{
    runFusionRows(false);
    runFusionRows(true);
}

TEST(GuestClaimsRequests, AMagnetReachesForADropOnlyWhenThePackHoldsIt)
{
    runMagnetRows(false);
    runMagnetRows(true);
}

} // namespace tevak2

namespace tevak2 {

namespace {

constexpr uint8_t kCatchKind = 25;
constexpr uint8_t kJadeShardKind = 26;

// The rod and the number of fish handed carry over between the rows, so their order matters here
// too.
struct CatchRow {
    const char* what;
    std::function<void(Rig&)> build;
    ItemId held;
    // Decides both the catch and the score: in the overworld grade 2 gives 2 fish. The row with 4
    // lies just past the last grade, as 3 is still a valid one.
    uint8_t grade;
    glm::vec3 line;      // where the guest says its line went in
    const char* refusal; // null: the catch is handed
    // When set, a real catch is made immediately before the claim. The row then expects that
    // catch's fish and score to arrive, and nothing on top of them.
    bool afterOne = false; // an honest catch of grade 1 just before
};

// The fish and score the guest heard of; clears what it heard.
std::pair<uint32_t, int32_t> caughtOf(Rig& r, ItemId item)
{
    // Adds up the count of the asked item but the score of every grant, whatever item it carries.
    // Clearing the list means a second call returns only what came since, so read both numbers
    // from one call.
    std::pair<uint32_t, int32_t> out{0, 0};
    for (const net::LootGrant& l : r.guestLoot) {
        out.first += l.item == item ? l.count : 0u;
        out.second += l.xp;
    }
    r.guestLoot.clear();
    return out;
}

void runCatchRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    // A pond in the floor 8 blocks off, and one deep below.
    for (int z = 4; z <= 8; ++z)
        for (int x = 6; x <= 10; ++x)
            r.world().setBlock(x, 69, z, BlockId::Water);
    // Gives the line far below the guest real water to lie in. Without it that row would be
    // refused for the dry cell and would not test the reach.
    r.world().setBlock(8, 15, 6, BlockId::Water);
    // A height of 69.92 is just under the top of the water block in cell 69. At 70 or above the
    // point would fall in the air cell over the pond.
    const glm::vec3 pond(8.5f, 69.92f, 6.5f);
    const uint8_t me = r.guest.myId();
    // Makes a catch of grade 1 and returns as soon as the answer is in, without a pause. The claim
    // that follows has to come too soon after it for the row to work.
    const auto honest = [pond](Rig& x) {
        x.results.clear();
        x.guestState.held = items::FishingRod;
        ASSERT_TRUE(x.guest.requestGameplay(net::GameplayActionKind::FishingCatch, 1, 0, ItemStack(), pond,
                                            glm::vec3(0.0f), 0.0f));
        ASSERT_TRUE(x.frameUntil([&x] { return !x.results.empty(); }, 200));
        ASSERT_NE(x.results.front().success, 0);
    };
    const CatchRow rows[] = {
        {"a catch with a stick in hand", nullptr, items::Stick, 2, pond, "the guest's hand holds no fishing rod"},
        {"a catch with a rod the pack never held", nullptr, items::FishingRod, 2, pond,
         "the guest's pack holds no fishing rod"},
        {"a catch of a fourth grade", [](Rig& x) { give(x, items::FishingRod, 1); }, items::FishingRod, 4, pond,
         "no grade of the fishing game"},
        {"a catch out of the stone floor", nullptr, items::FishingRod, 2, glm::vec3(3.5f, 69.92f, 3.5f),
         "no water lies under the line"},
        {"a catch 54 blocks below the guest", nullptr, items::FishingRod, 2, glm::vec3(8.5f, 15.92f, 6.5f),
         "the line is out of the guest's reach"},
        {"a catch in the pond", nullptr, items::FishingRod, 2, pond, nullptr},
        {"a catch a moment after another", nullptr, items::FishingRod, 3, pond, "a catch sooner than a fish can bite",
         true},
    };
    uint32_t fish = 0;
    for (const CatchRow& row : rows) {
        SCOPED_TRACE(row.what);
        r.guestState.held = row.held;
        r.wait(0.3);
        // Called for its clearing, so loot that arrived late from the previous row is not counted
        // for this one.
        caughtOf(r, items::RawFish);
        if (row.build)
            row.build(r);
        if (row.afterOne) {
            honest(r);
            ++fish;
        }
        const std::string log = answered(r, kCatchKind, row.grade, row.line);
        ASSERT_FALSE(r.results.empty());
        const auto [heard, score] = caughtOf(r, items::RawFish);
        if (row.refusal == nullptr) {
            EXPECT_NE(r.results.front().success, 0);
            // The answer's field carries the value of the catch here, worked out from the item,
            // the number of fish and the grade. In the overworld the number and the grade are the
            // same.
            EXPECT_EQ(r.results.front().entityNetId, catchValue(items::RawFish, row.grade, row.grade));
            EXPECT_EQ(heard, row.grade) << "the host hands the fish";
            // Grade 2 scores 2 times 3, which is 6. Grade 1 scores 2, the amount expected below
            // when an honest catch came just before a refused one.
            EXPECT_EQ(score, row.grade * (row.grade + 1)) << "and the fishing score";
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
            fish += row.grade;
        } else {
            EXPECT_EQ(r.results.front().success, 0);
            // The 1 is the fish of the honest catch. Had the refused claim of grade 3 been handed
            // as well, this would read 4.
            EXPECT_EQ(heard, row.afterOne ? 1u : 0u) << "nothing is handed for the claim";
            EXPECT_EQ(score, row.afterOne ? 2 : 0);
            EXPECT_NE(log.find(std::string("refused: ") + row.refusal), std::string::npos) << log;
        }
        EXPECT_EQ(r.host().givenCount(me, items::RawFish), fish) << "the pack holds what the host handed";
        r.wait(1.1); // one refusal line a second
    }
    // The fish are the guest's to spend: its drop of them lands.
    r.results.clear();
    r.guestState.held = items::RawFish;
    r.wait(0.3);
    ASSERT_TRUE(r.guest.requestGameplay(net::GameplayActionKind::DropItem, 0, 0,
                                        ItemStack(items::RawFish, static_cast<int32_t>(fish)),
                                        glm::vec3(1.5f, 70.5f, 1.5f), glm::vec3(0.0f, 1.0f, 0.0f), 0.0f));
    ASSERT_TRUE(r.frameUntil([&] { return !r.results.empty(); }, 200));
    EXPECT_NE(r.results.front().success, 0) << "the fish the host handed are in the pack";
    EXPECT_EQ(r.host().givenCount(me, items::RawFish), 0u);

    // In the Scatling sea the host draws the find from its own world.
    const auto sea = static_cast<uint8_t>(DimId::Poop);
    World& seaWorld = flooredWorld(r, DimId::Poop);
    ASSERT_TRUE(sendBoth(r, sea));
    r.guestState.held = items::FishingRod;
    // Longer than the pause between rows, so that neither the time a fish needs to bite nor the
    // log's limit decides the answer.
    r.wait(1.5);
    caughtOf(r, items::RawFish);
    // The overworld has water at these very coordinates and the sea has stone. The refusal shows
    // that the host looks in the world the guest is in. The same line is accepted once the sea has
    // its own pond.
    std::string log = answered(r, kCatchKind, 2, pond);
    EXPECT_EQ(r.results.front().success, 0) << "the overworld's pond is not in the sea";
    EXPECT_NE(log.find("refused: no water lies under the line"), std::string::npos) << log;
    for (int z = 4; z <= 8; ++z)
        for (int x = 6; x <= 10; ++x)
            seaWorld.setBlock(x, 69, z, BlockId::Water);
    r.wait(1.5);
    // Works out the expected find with the world's seed, the line's position and a draw number of
    // 0. It is 0 because neither the overworld's catches nor the refused claim move the sea's draw
    // on. The final check expects 1.
    const ItemId find = ScatlingContent::fishingReward(r.w.seed, pond, 0);
    // A stronghold map comes as a single item whatever the grade. Other finds come in the number
    // of the grade, here 2.
    const uint32_t finds = find == items::ScatlingStrongholdMap ? 1u : 2u;
    log = answered(r, kCatchKind, 2, pond);
    ASSERT_NE(r.results.front().success, 0) << log;
    EXPECT_EQ(r.results.front().entityNetId, catchValue(find, static_cast<int>(finds), 2));
    EXPECT_EQ(caughtOf(r, find).first, finds);
    EXPECT_EQ(r.host().givenCount(me, find), finds);
    EXPECT_EQ(r.w.hostPlayers.catches.seaCatches, 1u) << "the host's draw moves on";
}

struct ShardRow {
    const char* what;
    std::function<void(Rig&)> build;
    const char* refusal; // null: the shard is handed
    uint32_t held;       // the pack's Jade shards after the row
};

// Tells apart two reasons for refusing a second shard: having one in the pack, and having been
// handed one before. The second must hold even when the pack is empty.
void runShardRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    const uint8_t me = r.guest.myId();
    // Used as the setup of the last row. It drops the shard and so empties the pack, which also
    // proves that the shard granted first can be spent. Had it stayed in the pack, the last row
    // would meet the other refusal.
    const auto dropShard = [](Rig& x) {
        x.results.clear();
        x.guestState.held = items::ZuvovozShardJade;
        x.wait(0.3);
        ASSERT_TRUE(x.guest.requestGameplay(net::GameplayActionKind::DropItem, 0, 0,
                                            ItemStack(items::ZuvovozShardJade, 1), glm::vec3(1.5f, 70.5f, 1.5f),
                                            glm::vec3(0.0f, 1.0f, 0.0f), 0.0f));
        ASSERT_TRUE(x.frameUntil([&x] { return !x.results.empty(); }, 200));
        EXPECT_NE(x.results.front().success, 0) << "the shard the host handed is the guest's to drop";
    };
    const ShardRow rows[] = {
        {"the first claim", nullptr, nullptr, 1},
        {"a claim with the shard in the pack", nullptr, "the guest's pack holds a Jade shard", 1},
        {"a claim after the shard was dropped", dropShard, "the guest was handed a Jade shard before", 0},
    };
    uint32_t granted = 0;
    for (const ShardRow& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.build)
            row.build(r);
        const std::string log = answered(r, kJadeShardKind, 0, r.guestState.pos);
        ASSERT_FALSE(r.results.empty());
        EXPECT_EQ(r.results.front().success != 0, row.refusal == nullptr);
        if (row.refusal == nullptr) {
            ++granted;
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        } else {
            EXPECT_NE(log.find(std::string("refused: ") + row.refusal), std::string::npos) << log;
        }
        // Grants and pack part ways in the last row: the total granted stays at 1 while the pack
        // falls to 0.
        EXPECT_EQ(grantedOf(r, items::ZuvovozShardJade), granted) << "one shard, once";
        EXPECT_EQ(r.host().givenCount(me, items::ZuvovozShardJade), row.held);
        r.wait(1.1);
    }
}

// Named through the enum and cast back because answered takes the kind as a plain number.
constexpr uint8_t kBlockGiftKind = static_cast<uint8_t>(net::GameplayActionKind::BlockGift);

struct PedestalRow {
    const char* what;
    glm::ivec3 cell;     // where the guest says the pedestal stands
    const char* refusal; // null: the device is handed
};

// The first row points at the stone under the near pedestal, which is in reach, so the refusal is
// for the block. The far pedestal is a real one, so its refusal is for the distance.
void runPedestalRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    ASSERT_TRUE(r.join());
    const glm::ivec3 pedestal(2, 70, 3), farPedestal(2, 70, 11);
    r.world().setBlock(pedestal.x, pedestal.y, pedestal.z, BlockId::CruciblePedestal);
    r.world().setBlock(farPedestal.x, farPedestal.y, farPedestal.z, BlockId::CruciblePedestal);
    const PedestalRow rows[] = {
        {"a device off the stone floor", {2, 69, 3}, "no such block stands there"},
        {"a device off a pedestal 11 blocks off", farPedestal, "the block is out of the guest's reach"},
        {"a device off the pedestal beside the guest", pedestal, nullptr},
        {"a second device, the first in the pack", pedestal, "the guest's pack holds a portal device already"},
    };
    uint32_t granted = 0;
    for (const PedestalRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The subject names which gift is asked for, and the centre of the cell is sent so that
        // the point lies well within the block.
        const std::string log = answered(r, kBlockGiftKind, static_cast<uint8_t>(net::BlockGiftOutcome::CrucibleDevice),
                                           glm::vec3(row.cell) + glm::vec3(0.5f));
        ASSERT_FALSE(r.results.empty());
        EXPECT_EQ(r.results.front().success != 0, row.refusal == nullptr);
        if (row.refusal == nullptr) {
            ++granted;
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        } else {
            EXPECT_NE(log.find(std::string("refused: ") + row.refusal), std::string::npos) << log;
        }
        EXPECT_EQ(grantedOf(r, items::PortalGun), granted);
        // The same count serves for the grants and for the pack, since nothing here spends the
        // device. It is 0 after the first two rows and 1 after the last two.
        EXPECT_EQ(r.host().givenCount(r.guest.myId(), items::PortalGun), granted) << "one device, in the pack";
        r.wait(1.1);
    }
}

} // namespace

TEST(GuestClaimsRequests, ThePortalDeviceIsHandedOffAPedestalBesideTheGuestToAPackWithoutOne)
{
    runPedestalRows(false);
    runPedestalRows(true);
}

TEST(GuestClaimsRequests, ACatchIsHandedByTheHostOnlyForARodInThePackAndWaterWithinACast)
{
    runCatchRows(false);
    runCatchRows(true);
}

TEST(GuestClaimsRequests, TheJadeHiatusShardIsHandedOnceToAGuestNeverGivenOne)
{
    runShardRows(false);
    runShardRows(true);
}

} // namespace tevak2
