// A guest's gameplay requests that put items or mobs into the world, on a
// loopback host with a witness, one row a claim: the stack it says it drops,
// the egg it says it hatches, the material it says it chisels in and where,
// the dealership's shotgun it asks for, and the host's answer. A refusal is answered
// with a failed result (the guest's game keeps its items), puts nothing into
// the host's world and is one log line naming its reason; the same rows hold on
// a private and a public session. What the rows spend comes out of the pack
// the host counts: what it gave, less what the rows before spent.

#include "support/GuestClaimsRig.h"

#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "world/Chisel.h"
#include "world/dynamics/ChiselCarving.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

using Rig = testsupport::GuestClaimsRig;

constexpr uint8_t kSpawnKind = 0;
constexpr uint8_t kDropKind = 1;
constexpr uint8_t kChiselKind = 16;
constexpr uint8_t kShotgunKind = 20;

struct RequestRow {
    const char* what;
    std::function<void(Rig&)> build;
    uint8_t kind;
    ItemId held;     // what the guest's state says it holds
    ItemStack stack; // what the request names
    glm::vec3 pos;   // a chisel's cell; its sub-cell corner and tip below
    const char* refusal; // the log's reason; null: the request is carried out
    glm::ivec3 sub{0};
    int tip = 8;
};

ItemStack of(BlockId b, int32_t n)
{
    return ItemStack(itemOfBlock(b), n);
}

size_t dropsOf(Rig& r, ItemId item)
{
    size_t n = 0;
    for (const Entity& e : r.overworld().entities->entities())
        if (e.alive && e.type == EntityType::DroppedItem && e.item.id == item)
            ++n;
    for (const Entity& e : r.overworld().entities->pending())
        if (e.alive && e.type == EntityType::DroppedItem && e.item.id == item)
            ++n;
    return n;
}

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
    WorldStepState& st = r.w.worldState;
    st.dealershipGenerator = &r.overworld().generator();
    st.dealershipSeed = r.overworld().generator().seed();
    st.dealershipFound = true;
    st.dealershipSite = site;
}

size_t zombiesOf(Rig& r)
{
    size_t n = 0;
    for (const std::vector<Entity>* list : {&r.overworld().entities->entities(), &r.overworld().entities->pending()})
        for (const Entity& e : *list)
            n += e.alive && e.type == EntityType::Zombie ? 1 : 0;
    return n;
}

std::vector<RequestRow> requestRows(uint8_t guestId)
{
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
             r.host().sendAdminAction(guestId, net::AdminAction{static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                items::ZombieSpawnEgg, 1, 0});
         },
         kSpawnKind, items::ZombieSpawnEgg, ItemStack(items::ZombieSpawnEgg, 1), ahead, nullptr},
        {"cobblestone x 64 from a hand of cobblestone", nullptr, kDropKind, itemOfBlock(BlockId::Cobblestone),
         of(BlockId::Cobblestone, 64), ahead, nullptr},
        {"animal feed x 4,096, a storage stack past the hand's 64", nullptr, kDropKind, items::AnimalFeed,
         ItemStack(items::AnimalFeed, 4096), ahead, nullptr},
        {"bedrock the host gave",
         [guestId](Rig& r) {
             r.host().sendAdminAction(guestId, net::AdminAction{static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                itemOfBlock(BlockId::Bedrock), 3, 0});
         },
         kDropKind, itemOfBlock(BlockId::Bedrock), of(BlockId::Bedrock, 3), ahead, nullptr},
        {"coal ore chiselled onto the floor", nullptr, kChiselKind, items::Chisel, of(BlockId::CoalOre, 1),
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
                                 net::AdminAction{static_cast<uint8_t>(net::AdminActionKind::Give), s.id, s.count, 0});
    for (const RequestRow& row : requestRows(r.guest.myId())) {
        SCOPED_TRACE(row.what);
        if (row.build)
            row.build(r);
        r.guestState.held = row.held;
        r.wait(0.3);
        const bool spawn = row.kind == kSpawnKind;
        const bool shotgun = row.kind == kShotgunKind;
        const auto count = [&] {
            return shotgun ? shotgunsGranted(r) : spawn ? zombiesOf(r) : dropsOf(r, row.stack.id);
        };
        const size_t before = count();
        const glm::ivec3 cell(glm::floor(row.pos));
        const BlockId cellBefore = r.world().getBlock(cell.x, cell.y, cell.z);
        r.results.clear();
        testing::internal::CaptureStderr();
        // A chisel stroke names the cell, the sub-cell corner (velocity) and
        // the resolution (entity type); target 1 adds the stack's material.
        const bool chisel = row.kind == kChiselKind;
        const uint8_t type = chisel ? static_cast<uint8_t>(row.tip) : spawn ? static_cast<uint8_t>(EntityType::Zombie) : 0;
        ASSERT_TRUE(r.guest.requestGameplay(row.kind, type, chisel ? 1 : 0, row.stack, row.pos,
                                            chisel ? glm::vec3(row.sub) + 0.5f : glm::vec3(0.0f, 1.0f, 0.0f), 0.0f));
        ASSERT_TRUE(r.frameUntil([&] { return !r.results.empty(); }, 200));
        r.wait(0.3);
        const std::string log = testing::internal::GetCapturedStderr();
        const bool done = r.results.front().success != 0;
        const BlockId cellAfter = r.world().getBlock(cell.x, cell.y, cell.z);
        if (shotgun) {
            EXPECT_EQ(r.w.level.dealershipShotgunTaken, row.refusal == nullptr || before > 0)
                << "the case empties once";
            EXPECT_EQ(r.host().gaveItem(r.guest.myId(), items::Shotgun), row.refusal == nullptr || before > 0)
                << "the host counts the gun as given";
            EXPECT_EQ(r.results.front().entityNetId, !done && before > 0 ? 1u : 0u) << "a refusal tells an empty case";
        }
        if (row.refusal != nullptr) {
            EXPECT_FALSE(done);
            EXPECT_EQ(count(), before) << "nothing lies in the host's world";
            EXPECT_EQ(cellAfter, cellBefore);
            EXPECT_NE(log.find(std::string("refused: ") + row.refusal), std::string::npos) << log;
        } else {
            EXPECT_TRUE(done);
            if (chisel) {
                EXPECT_EQ(cellAfter, BlockId::ChiseledBlock);
            } else {
                EXPECT_EQ(count(), before + 1);
            }
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        }
        r.wait(1.1); // one refusal line a second
    }
}

} // namespace

TEST(GuestClaimsRequests, EachClaimIsCarriedOutOnlyWhenASurvivalPlayerThereCouldMakeIt)
{
    runRequestRows(false);
    runRequestRows(true);
}

} // namespace tevak2
