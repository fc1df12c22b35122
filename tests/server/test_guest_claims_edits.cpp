// A guest's block edits on a loopback host with a witness, one row a claim: the
// field the guest sets, what it claims with it, and the host's answer. A
// refused edit reaches neither the host's world nor the witness, goes back to
// the guest as the host's own block and is one log line naming its reason;
// what a Survival player there could do lands and the witness sees it. The
// same rows hold on a private and a public session.

#include "support/GuestClaimsRig.h"

#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "net/Client.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

struct EditAsk {
    glm::ivec3 cell;
    BlockId block;
    uint8_t state;
    ItemId held;
};

struct EditRow {
    const char* what;
    std::function<void(testsupport::GuestClaimsRig&)> build; // the world (and host) before the claim
    std::vector<EditAsk> before;                             // edits the guest makes first, all taken
    double gap;                                              // seconds from those to the claim
    std::vector<EditAsk> asks;                               // the claim
    const char* refusal;                                     // the log's reason; null: every ask lands
    size_t firstRefused = 0;                                 // the asks before this one land
};

void fill(World& w, const glm::ivec3& from, const glm::ivec3& to, BlockId b)
{
    for (int y = from.y; y <= to.y; ++y)
        for (int z = from.z; z <= to.z; ++z)
            for (int x = from.x; x <= to.x; ++x)
                w.setBlock(x, y, z, b);
}

// An obsidian frame upright along x at z, its opening x 3..4 and y 71..73.
void infernoFrame(World& w, int z, bool whole)
{
    fill(w, {2, 70, z}, {5, 74, z}, BlockId::Obsidian);
    fill(w, {3, 71, z}, {4, 73, z}, BlockId::Air);
    if (!whole)
        w.setBlock(5, 72, z, BlockId::Air);
}

std::vector<EditAsk> opening(const glm::ivec3& from, const glm::ivec3& to, BlockId b, ItemId held)
{
    // The centre first, as an area tool's target comes before its square.
    std::vector<EditAsk> asks{{(from + to) / 2, b, 0, held}};
    for (int y = from.y; y <= to.y; ++y)
        for (int z = from.z; z <= to.z; ++z)
            for (int x = from.x; x <= to.x; ++x)
                if (glm::ivec3(x, y, z) != asks.front().cell)
                    asks.push_back({{x, y, z}, b, 0, held});
    return asks;
}

// The twelve frames of The Second around the opening centred at c.
void secondRing(World& w, const glm::ivec3& c)
{
    for (int d = -1; d <= 1; ++d) {
        w.setBlock(c.x - 2, c.y, c.z + d, BlockId::SecondPortalFrame);
        w.setBlock(c.x + 2, c.y, c.z + d, BlockId::SecondPortalFrame);
        w.setBlock(c.x + d, c.y, c.z - 2, BlockId::SecondPortalFrame);
        w.setBlock(c.x + d, c.y, c.z + 2, BlockId::SecondPortalFrame);
    }
}

// A lapis frame upright along x at z 5, its opening x 7..8 and y 70..72.
void lapisFrame(World& w)
{
    fill(w, {6, 69, 5}, {9, 73, 5}, BlockId::BlockOfLapisLazuli);
    fill(w, {7, 70, 5}, {8, 72, 5}, BlockId::Air);
}

constexpr ItemId kBare = ITEM_NONE;
ItemId itemOf(BlockId b)
{
    return itemOfBlock(b);
}

} // namespace

namespace {

std::vector<EditRow> editRows(uint8_t guestId)
{
    return {
        {"flint and steel lights an inferno portal in mid-air", nullptr, {}, 0.0,
         {{{3, 71, 3}, BlockId::InfernoPortal, 0, items::FlintAndSteel}}, "no whole portal frame holds the cell"},
        {"flint and steel lights a frame with a gap", [](auto& g) { infernoFrame(g.world(), -3, false); }, {}, 0.0,
         opening({3, 71, -3}, {4, 73, -3}, BlockId::InfernoPortal, items::FlintAndSteel),
         "no whole portal frame holds the cell"},
        {"flint and steel lights a whole obsidian frame", [](auto& g) { infernoFrame(g.world(), -5, true); }, {}, 0.0,
         opening({3, 71, -5}, {4, 73, -5}, BlockId::InfernoPortal, items::FlintAndSteel), nullptr},
        {"the eye opens a second portal in mid-air", nullptr, {}, 0.0,
         {{{-3, 71, 3}, BlockId::SecondPortal, 0, items::EyeOfTheSecond}}, "no whole portal frame holds the cell"},
        {"the eye opens a whole ring of twelve frames", [](auto& g) { secondRing(g.world(), {-5, 70, -5}); }, {}, 0.0,
         opening({-6, 70, -6}, {-4, 70, -4}, BlockId::SecondPortal, items::EyeOfTheSecond), nullptr},
        {"an empty bucket floods a zodazed portal in mid-air", nullptr, {}, 0.0,
         {{{-3, 72, -1}, BlockId::ZodazedPortal, 0, items::Bucket}}, "no whole portal frame holds the cell"},
        {"water floods a whole lapis frame", [](auto& g) { lapisFrame(g.world()); }, {}, 0.0,
         opening({7, 70, 5}, {8, 72, 5}, BlockId::ZodazedPortal, items::WaterBucket), nullptr},
        {"bedrock from a bedrock item", nullptr, {}, 0.0,
         {{{1, 70, 3}, BlockId::Bedrock, 0, itemOf(BlockId::Bedrock)}},
         "the guest's hand holds an item a Survival player cannot hold"},
        {"stone broken at once with the pump shotgun in hand",
         [](auto& g) { g.world().setBlock(2, 70, 2, BlockId::Stone); }, {}, 0.0,
         {{{2, 70, 2}, BlockId::Air, 0, items::Shotgun}},
         "the guest's hand holds an item a Survival player cannot hold"},
        {"a zombie spawn egg used on the floor", nullptr, {}, 0.0,
         {{{2, 69, 1}, BlockId::Stone, 0x80, items::ZombieSpawnEgg}},
         "the guest's hand holds an item a Survival player cannot hold"},
        {"a water bucket poured on the floor", nullptr, {}, 0.0, {{{2, 70, 0}, BlockId::Water, 0, items::WaterBucket}},
         nullptr},
        {"bedrock the host gave", [guestId](auto& g) {
             g.host().sendAdminAction(guestId, net::AdminAction{static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                itemOf(BlockId::Bedrock), 1, 0});
         },
         {}, 0.0, {{{1, 70, 4}, BlockId::Bedrock, 0, itemOf(BlockId::Bedrock)}}, nullptr},
        {"bedrock's state set", [](auto& g) { g.world().setBlock(-2, 70, -2, BlockId::Bedrock); }, {}, 0.0,
         {{{-2, 70, -2}, BlockId::Bedrock, 3, itemOf(BlockId::Bedrock)}},
         "a block no Survival break removes keeps its state"},
        {"an opened treasure chest closed again",
         [](auto& g) { g.world().setBlockWithState(-2, 70, 2, BlockId::CirrusTreasureChest, 4); }, {}, 0.0,
         {{{-2, 70, 2}, BlockId::CirrusTreasureChest, 0, itemOf(BlockId::CirrusTreasureChest)}},
         "that block may not take that state"},
        {"dirt in open air, no face beside it", nullptr, {}, 0.0,
         {{{0, 74, -3}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}}, "no face the guest could aim at holds the block"},
        {"dirt against the far side of a wall it cannot see",
         [](auto& g) { fill(g.world(), {-6, 70, -3}, {-6, 72, -1}, BlockId::Stone); }, {}, 0.0,
         {{{-7, 71, -2}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}}, "no face the guest could aim at holds the block"},
        {"dirt against the near side of that wall", nullptr, {}, 0.0,
         {{{-5, 71, -2}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}}, nullptr},
        {"dirt into the cell it stands in", nullptr, {}, 0.0, {{{0, 70, 0}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}},
         "the block would stand in a player's or creature's body"},
        {"dirt into the witness's feet", nullptr, {}, 0.0, {{{2, 70, 0}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}},
         "the block would stand in a player's or creature's body"},
        {"dirt into a cow", [](auto& g) { g.overworld().entities->spawn(EntityType::Cow, {-2.5f, 70.0f, 2.5f}); }, {},
         0.0, {{{-3, 70, 2}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}},
         "the block would stand in a player's or creature's body"},
        {"the frame of The Second in open air", nullptr, {}, 0.0,
         {{{0, 75, 2}, BlockId::SecondPortalFrame, 0, itemOf(BlockId::SecondPortalFrame)}},
         "no face the guest could aim at holds the block"},
        {"the frame of The Second into the witness's body", nullptr, {}, 0.0,
         {{{2, 70, 0}, BlockId::SecondPortalFrame, 0, itemOf(BlockId::SecondPortalFrame)}},
         "the block would stand in a player's or creature's body"},
        {"the frame of The Second on the floor from an empty pack", nullptr, {}, 0.0,
         {{{-2, 70, -4}, BlockId::SecondPortalFrame, 0, itemOf(BlockId::SecondPortalFrame)}},
         "the guest's pack holds no such block"},
        {"the frame of The Second the host handed, on the floor",
         [guestId](auto& g) {
             g.host().sendAdminAction(guestId, net::AdminAction{static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                itemOf(BlockId::SecondPortalFrame), 1, 0});
         },
         {}, 0.0, {{{-2, 70, -4}, BlockId::SecondPortalFrame, 0, itemOf(BlockId::SecondPortalFrame)}}, nullptr},
        {"a second frame of The Second, the handed one placed", nullptr, {}, 0.0,
         {{{-2, 70, -3}, BlockId::SecondPortalFrame, 0, itemOf(BlockId::SecondPortalFrame)}},
         "the guest's pack holds no such block"},
        {"a torch in the witness's cell: no box to stand in a body", nullptr, {}, 0.0,
         {{{2, 70, 0}, BlockId::TorchLit, 0, itemOf(BlockId::Torch)}}, nullptr},
        {"seeds plant a crop fully grown", nullptr, {}, 0.0,
         {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 2, items::SweetPotatoSeeds}}, "that block may not take that state"},
        {"seeds plant a fresh crop", nullptr, {}, 0.0, {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 0, items::SweetPotatoSeeds}},
         nullptr},
        {"that crop grown two stages by one bone meal", nullptr, {}, 0.0,
         {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 2, items::BoneMeal}}, "that block may not take that state"},
        {"that crop grown a stage bare-handed", nullptr, {}, 0.0,
         {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 1, kBare}}, "that block may not take that state"},
        {"that crop grown a stage by bone meal", nullptr, {}, 0.0,
         {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 1, items::BoneMeal}}, nullptr},
        {"a bed's foot in a state no facing gives", nullptr, {}, 0.0,
         {{{-4, 70, 3}, BlockId::Bed, 5, itemOf(BlockId::Bed)}}, "that block may not take that state"},
        {"stone in a state of its own", nullptr, {}, 0.0, {{{-4, 70, 4}, BlockId::Stone, 3, itemOf(BlockId::Stone)}},
         "that block may not take that state"},
        {"obsidian broken bare-handed 0.9 s after it was placed", nullptr,
         {{{1, 70, -2}, BlockId::Obsidian, 0, itemOf(BlockId::Obsidian)}}, 0.9,
         {{{1, 70, -2}, BlockId::Air, 0, kBare}}, "sooner than the guest's hand breaks that block"},
        {"dirt broken at once after it was placed", nullptr, {{{2, 70, -1}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}},
         0.0, {{{2, 70, -1}, BlockId::Air, 0, kBare}}, nullptr},
        {"old obsidian broken bare-handed after the hand's time",
         [](auto& g) { fill(g.world(), {-1, 70, -4}, {-1, 70, -3}, BlockId::Obsidian); }, {}, 6.5,
         {{{-1, 70, -3}, BlockId::Air, 0, kBare}}, nullptr},
        {"a second old obsidian at once after the first", nullptr, {}, 0.0, {{{-1, 70, -4}, BlockId::Air, 0, kBare}},
         "sooner than the guest's hand breaks that block"},
        {"a steel pickaxe's square of obsidian after the pick's time",
         [](auto& g) { fill(g.world(), {-1, 70, 4}, {1, 72, 4}, BlockId::Obsidian); }, {}, 4.5,
         opening({-1, 70, 4}, {1, 72, 4}, BlockId::Air, items::SteelPickaxe), nullptr},
        {"obsidian behind the square and past its edge with it",
         [](auto& g) {
             fill(g.world(), {-1, 70, 4}, {1, 72, 4}, BlockId::Obsidian);
             g.world().setBlock(0, 71, 5, BlockId::Obsidian);
             g.world().setBlock(2, 71, 4, BlockId::Obsidian);
         },
         {}, 4.5,
         [] {
             std::vector<EditAsk> asks = opening({-1, 70, 4}, {1, 72, 4}, BlockId::Air, items::SteelPickaxe);
             asks.push_back({{0, 71, 5}, BlockId::Air, 0, items::SteelPickaxe});
             asks.push_back({{2, 71, 4}, BlockId::Air, 0, items::SteelPickaxe});
             return asks;
         }(),
         "sooner than the guest's hand breaks that block", 9},
    };
}

void runEditRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    testsupport::GuestClaimsRig r(publicSession);
    ASSERT_TRUE(r.join());
    for (const EditRow& row : editRows(r.guest.myId())) {
        SCOPED_TRACE(row.what);
        if (row.build)
            row.build(r);
        for (const EditAsk& a : row.before)
            r.guest.requestEdit(a.cell.x, a.cell.y, a.cell.z, static_cast<uint16_t>(a.block), a.state, a.held, 0);
        ASSERT_TRUE(r.settleEdits());
        for (const EditAsk& a : row.before)
            ASSERT_EQ(r.world().getBlock(a.cell.x, a.cell.y, a.cell.z), a.block) << "the guest's own edit first";
        r.wait(row.gap);
        std::vector<BlockId> was;
        for (const EditAsk& a : row.asks)
            was.push_back(r.world().getBlock(a.cell.x, a.cell.y, a.cell.z));
        r.toldGuest.clear();
        r.toldWitness.clear();
        testing::internal::CaptureStderr();
        for (const EditAsk& a : row.asks)
            r.guest.requestEdit(a.cell.x, a.cell.y, a.cell.z, static_cast<uint16_t>(a.block), a.state, a.held, 0);
        ASSERT_TRUE(r.settleEdits());
        const std::string log = testing::internal::GetCapturedStderr();
        for (size_t i = 0; i < row.asks.size(); ++i) {
            const EditAsk& a = row.asks[i];
            const BlockId now = r.world().getBlock(a.cell.x, a.cell.y, a.cell.z);
            if (row.refusal == nullptr || i < row.firstRefused) {
                EXPECT_EQ(now, a.block) << "ask " << i;
                EXPECT_TRUE(r.heard(r.toldWitness, a.cell, a.block)) << "the witness sees ask " << i;
                continue;
            }
            EXPECT_EQ(now, was[i]) << "ask " << i;
            EXPECT_FALSE(r.heard(r.toldWitness, a.cell, a.block)) << "the witness hears nothing of ask " << i;
            EXPECT_TRUE(r.heard(r.toldGuest, a.cell, was[i])) << "the guest is told the host's block for ask " << i;
        }
        if (row.refusal != nullptr) {
            EXPECT_NE(log.find(std::string("refused: ") + row.refusal), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        }
        r.wait(1.1); // one refusal line a second
    }
}

} // namespace

TEST(GuestClaimsEdits, EachClaimLandsOnlyWhenASurvivalPlayerThereCouldMakeIt)
{
    runEditRows(false);
    runEditRows(true);
}

} // namespace tevak2

namespace tevak2 {

// A placement that waited behind a burst of edits for the host's rate is
// timed from when the guest could have made it, not from when the host took
// it: the guest's break after the bare hand's time lands.
TEST(GuestClaimsEdits, APlacementHeldBackByTheRateIsTimedFromWhenTheGuestMadeIt)
{
    testsupport::GuestClaimsRig r;
    ASSERT_TRUE(r.join());
    r.wait(8.0); // the guest's mining clock is full
    // Past two of the host's one-second windows of edits.
    for (int n = 0; n < 75; ++n)
        r.guest.requestEdit(-12 + n % 7, 70, -10 + n / 7, static_cast<uint16_t>(BlockId::Dirt), 0,
                            itemOfBlock(BlockId::Dirt), 0);
    const glm::ivec3 cell{1, 70, -2};
    r.guest.requestEdit(cell.x, cell.y, cell.z, static_cast<uint16_t>(BlockId::Obsidian), 0,
                        itemOfBlock(BlockId::Obsidian), 0);
    r.wait(6.5);
    ASSERT_EQ(r.world().getBlock(cell.x, cell.y, cell.z), BlockId::Obsidian) << "the placement was taken";
    ASSERT_EQ(r.world().getBlock(-8, 70, 0), BlockId::Dirt) << "the burst was taken";
    r.guest.requestEdit(cell.x, cell.y, cell.z, 0, 0, ITEM_NONE, 0);
    ASSERT_TRUE(r.settleEdits());
    EXPECT_EQ(r.world().getBlock(cell.x, cell.y, cell.z), BlockId::Air);
    EXPECT_TRUE(r.heard(r.toldWitness, cell, BlockId::Air));
}

} // namespace tevak2
