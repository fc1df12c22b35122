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
#include "entity/Player.h"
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

// The host's give of blocks to the guest: what it places comes out of its pack.
void give(testsupport::GuestClaimsRig& g, uint8_t guestId, BlockId b, int count = 1)
{
    g.host().sendAdminAction(guestId,
                             net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give), itemOf(b), count, 0});
}
std::function<void(testsupport::GuestClaimsRig&)> giving(uint8_t guestId, BlockId b, int count = 1)
{
    return [guestId, b, count](testsupport::GuestClaimsRig& g) { give(g, guestId, b, count); };
}
std::function<void(testsupport::GuestClaimsRig&)> givingItem(uint8_t guestId, ItemId item, int count = 1)
{
    return [guestId, item, count](testsupport::GuestClaimsRig& g) {
        g.host().sendAdminAction(guestId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give), item,
                                                           count, 0});
    };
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
        // Flint and steel is not spent: it lights only out of a pack that holds it.
        {"flint and steel from a pack never handed one lights a whole obsidian frame",
         [](auto& g) { infernoFrame(g.world(), -5, true); }, {}, 0.0,
         opening({3, 71, -5}, {4, 73, -5}, BlockId::InfernoPortal, items::FlintAndSteel),
         "the guest's pack holds no such tool"},
        {"flint and steel the host gave lights that frame", givingItem(guestId, items::FlintAndSteel), {}, 0.0,
         opening({3, 71, -5}, {4, 73, -5}, BlockId::InfernoPortal, items::FlintAndSteel), nullptr},
        {"the eye opens a second portal in mid-air", nullptr, {}, 0.0,
         {{{-3, 71, 3}, BlockId::SecondPortal, 0, items::EyeOfTheSecond}}, "no whole portal frame holds the cell"},
        // Twelve eyes lock into a ring: out of the pack, once for the ring.
        {"eleven eyes open a whole ring of twelve frames",
         [guestId](auto& g) {
             secondRing(g.world(), {-5, 70, -5});
             givingItem(guestId, items::EyeOfTheSecond, 11)(g);
         },
         {}, 0.0, opening({-6, 70, -6}, {-4, 70, -4}, BlockId::SecondPortal, items::EyeOfTheSecond),
         "the guest's pack holds no such block"},
        {"twelve eyes open that ring", givingItem(guestId, items::EyeOfTheSecond, 1), {}, 0.0,
         opening({-6, 70, -6}, {-4, 70, -4}, BlockId::SecondPortal, items::EyeOfTheSecond), nullptr},
        {"an empty bucket floods a zodazed portal in mid-air", nullptr, {}, 0.0,
         {{{-3, 72, -1}, BlockId::ZodazedPortal, 0, items::Bucket}}, "no whole portal frame holds the cell"},
        {"water floods a whole lapis frame", [](auto& g) { lapisFrame(g.world()); }, {}, 0.0,
         opening({7, 70, 5}, {8, 72, 5}, BlockId::ZodazedPortal, items::WaterBucket), nullptr},
        {"bedrock from a bedrock item", nullptr, {}, 0.0,
         {{{1, 70, 3}, BlockId::Bedrock, 0, itemOf(BlockId::Bedrock)}},
         "the guest's hand holds an item a Survival player cannot hold"},
        {"a zombie spawn egg used on the floor", nullptr, {}, 0.0,
         {{{2, 69, 1}, BlockId::Stone, 0x80, items::ZombieSpawnEgg}},
         "the guest's hand holds an item a Survival player cannot hold"},
        {"a water bucket the host gave poured on the floor",
         [guestId](auto& g) { g.host().sendStackGrant(guestId, ItemStack(items::WaterBucket, 1)); }, {}, 0.0,
         {{{2, 70, 0}, BlockId::Water, 0, items::WaterBucket}}, nullptr},
        {"bedrock the host gave", [guestId](auto& g) {
             g.host().sendAdminAction(guestId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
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
        {"a Weed altar's challenge moved on by the guest's own edit",
         [](auto& g) { g.world().setBlockWithState(-1, 70, 3, BlockId::WeedFunAltar, 0); }, {}, 0.0,
         {{{-1, 70, 3}, BlockId::WeedFunAltar, 1, kBare}}, "that block may not take that state"},
        {"dirt in open air, no face beside it", nullptr, {}, 0.0,
         {{{0, 74, -3}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}}, "no face the guest could aim at holds the block"},
        {"dirt against the far side of a wall it cannot see",
         [](auto& g) { fill(g.world(), {-6, 70, -3}, {-6, 72, -1}, BlockId::Stone); }, {}, 0.0,
         {{{-7, 71, -2}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}}, "no face the guest could aim at holds the block"},
        {"dirt against the near side of that wall", giving(guestId, BlockId::Dirt), {}, 0.0,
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
             g.host().sendAdminAction(guestId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                itemOf(BlockId::SecondPortalFrame), 1, 0});
         },
         {}, 0.0, {{{-2, 70, -4}, BlockId::SecondPortalFrame, 0, itemOf(BlockId::SecondPortalFrame)}}, nullptr},
        {"a second frame of The Second, the handed one placed", nullptr, {}, 0.0,
         {{{-2, 70, -3}, BlockId::SecondPortalFrame, 0, itemOf(BlockId::SecondPortalFrame)}},
         "the guest's pack holds no such block"},
        {"a torch in the witness's cell: no box to stand in a body", giving(guestId, BlockId::Torch), {}, 0.0,
         {{{2, 70, 0}, BlockId::TorchLit, 0, itemOf(BlockId::Torch)}}, nullptr},
        {"seeds plant a crop fully grown", nullptr, {}, 0.0,
         {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 2, items::SweetPotatoSeeds}}, "that block may not take that state"},
        {"seeds plant a fresh crop", givingItem(guestId, items::SweetPotatoSeeds), {}, 0.0,
         {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 0, items::SweetPotatoSeeds}}, nullptr},
        {"that crop grown two stages by one bone meal", nullptr, {}, 0.0,
         {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 2, items::BoneMeal}}, "that block may not take that state"},
        {"that crop grown a stage bare-handed", nullptr, {}, 0.0,
         {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 1, kBare}}, "that block may not take that state"},
        {"that crop grown a stage by bone meal from a pack never handed any", nullptr, {}, 0.0,
         {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 1, items::BoneMeal}}, "the guest's pack holds no such block"},
        {"that crop grown a stage by bone meal", givingItem(guestId, items::BoneMeal), {}, 0.0,
         {{{-4, 70, 0}, BlockId::SweetPotatoCrop0, 1, items::BoneMeal}}, nullptr},
        {"a bed's foot in a state no facing gives", nullptr, {}, 0.0,
         {{{-4, 70, 3}, BlockId::Bed, 5, itemOf(BlockId::Bed)}}, "that block may not take that state"},
        {"stone in a state of its own", nullptr, {}, 0.0, {{{-4, 70, 4}, BlockId::Stone, 3, itemOf(BlockId::Stone)}},
         "that block may not take that state"},
        {"obsidian broken bare-handed 0.9 s after it was placed", giving(guestId, BlockId::Obsidian),
         {{{1, 70, -2}, BlockId::Obsidian, 0, itemOf(BlockId::Obsidian)}}, 0.9,
         {{{1, 70, -2}, BlockId::Air, 0, kBare}}, "sooner than the guest's hand breaks that block"},
        {"dirt broken at once after it was placed", giving(guestId, BlockId::Dirt), {{{2, 70, -1}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}},
         0.0, {{{2, 70, -1}, BlockId::Air, 0, kBare}}, nullptr},
        {"old obsidian broken bare-handed after the hand's time",
         [](auto& g) { fill(g.world(), {-1, 70, -4}, {-1, 70, -3}, BlockId::Obsidian); }, {}, 6.5,
         {{{-1, 70, -3}, BlockId::Air, 0, kBare}}, nullptr},
        {"a second old obsidian at once after the first", nullptr, {}, 0.0, {{{-1, 70, -4}, BlockId::Air, 0, kBare}},
         "sooner than the guest's hand breaks that block"},
        {"obsidian broken the steel pick's time after it was placed, a pick its pack never held",
         giving(guestId, BlockId::Obsidian),
         {{{3, 70, -2}, BlockId::Obsidian, 0, itemOf(BlockId::Obsidian)}}, 4.5,
         {{{3, 70, -2}, BlockId::Air, 0, items::SteelPickaxe}}, "sooner than the guest's hand breaks that block"},
        {"a steel pickaxe's square of obsidian after the pick's time",
         [guestId](auto& g) {
             fill(g.world(), {-1, 70, 4}, {1, 72, 4}, BlockId::Obsidian);
             g.host().sendStackGrant(guestId, ItemStack(items::SteelPickaxe, 1));
         },
         {}, 4.5,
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
        // The gun drills a block at once only by a drilling shell out of the pack, one a shot.
        {"obsidian drilled at once after it was placed, a shotgun its pack never held",
         giving(guestId, BlockId::Obsidian),
         {{{-3, 70, -2}, BlockId::Obsidian, 0, itemOf(BlockId::Obsidian)}}, 0.0,
         {{{-3, 70, -2}, BlockId::Air, 0, items::Shotgun}}, "sooner than the guest's hand breaks that block"},
        {"that obsidian drilled by the shotgun the host gave, no drilling shell in its pack",
         [guestId](auto& g) { g.host().sendStackGrant(guestId, ItemStack(items::Shotgun, 1)); }, {}, 0.0,
         {{{-3, 70, -2}, BlockId::Air, 0, items::Shotgun}}, "sooner than the guest's hand breaks that block"},
        {"that obsidian drilled by a drilling shell the host gave",
         [guestId](auto& g) { g.host().sendStackGrant(guestId, ItemStack(items::DrillShell, 1)); }, {}, 0.0,
         {{{-3, 70, -2}, BlockId::Air, 0, items::Shotgun}}, nullptr},
        {"obsidian drilled at once after it was placed, that shell spent", giving(guestId, BlockId::Obsidian),
         {{{-3, 70, -1}, BlockId::Obsidian, 0, itemOf(BlockId::Obsidian)}}, 0.0,
         {{{-3, 70, -1}, BlockId::Air, 0, items::Shotgun}}, "sooner than the guest's hand breaks that block"},
        // The host waits a moment for a craft or take that brings the block; none comes.
        {"dirt on the floor from a pack never handed any", nullptr, {}, 0.0,
         {{{-4, 70, -2}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}}, "the guest's pack holds no such block"},
        {"two stone from a pack handed one",
         giving(guestId, BlockId::Stone), {}, 0.0,
         {{{3, 70, 2}, BlockId::Stone, 0, itemOf(BlockId::Stone)},
          {{3, 70, 3}, BlockId::Stone, 0, itemOf(BlockId::Stone)}},
         "the guest's pack holds no such block", 1},
        // Seeds planted and a stick that lights a torch are spent as a block item is.
        {"sweet potato seeds planted from a pack never handed any", nullptr, {}, 0.0,
         {{{-4, 70, 2}, BlockId::SweetPotatoCrop0, 0, items::SweetPotatoSeeds}},
         "the guest's pack holds no such block"},
        {"two garlic crops from a pack handed one seed", givingItem(guestId, items::GarlicSeeds), {}, 0.0,
         {{{-4, 70, 3}, BlockId::GarlicCrop, 0, items::GarlicSeeds},
          {{-5, 70, 3}, BlockId::GarlicCrop, 0, items::GarlicSeeds}},
         "the guest's pack holds no such block", 1},
        {"a torch lit by a stick from a pack never handed one",
         [](auto& g) { g.world().setBlock(4, 70, -4, BlockId::Torch); }, {}, 0.0,
         {{{4, 70, -4}, BlockId::TorchLit, 0, items::Stick}}, "the guest's pack holds no such block"},
        {"a torch lit by a stick the host handed", givingItem(guestId, items::Stick), {}, 0.0,
         {{{4, 70, -4}, BlockId::TorchLit, 0, items::Stick}}, nullptr},
        {"a stick held to stone makes no torch of it",
         [guestId](auto& g) {
             g.world().setBlock(4, 70, -3, BlockId::Stone);
             givingItem(guestId, items::Stick)(g);
         },
         {}, 0.0, {{{4, 70, -3}, BlockId::TorchLit, 0, items::Stick}}, "the cell holds a block that is not replaced"},
        // Until the world is locked the dealership's blocks wait for the heist
        // warning, whatever the guest's game sends.
        {"a torch of the dealership broken before the world is locked",
         [](auto& g) {
             g.world().setBlock(-2, 70, 1, BlockId::Torch);
             g.markDealership({-2, 70, 1});
         },
         {}, 0.0, {{{-2, 70, 1}, BlockId::Air, 0, kBare}}, "the dealership stands until the world is locked"},
        {"that torch once the world is locked", [](auto& g) { g.w.level.nightmareLocked = true; }, {}, 0.0,
         {{{-2, 70, 1}, BlockId::Air, 0, kBare}}, nullptr},
        // Last: the guest stays Creative.
        {"a Creative guest's frame of The Second, never handed",
         [guestId](auto& g) {
             g.host().sendAdminAction(guestId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::GameMode),
                                                                static_cast<int32_t>(GameMode::Creative), 0, 0});
         },
         {}, 0.0, {{{1, 70, -4}, BlockId::SecondPortalFrame, 0, itemOf(BlockId::SecondPortalFrame)}}, nullptr},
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
// A tool a use names in the hand is the guest's word: the use is made with the
// pack the host counts. A shovel makes a path of grass only once the pack holds one.
TEST(GuestClaimsEdits, AToolUsedOnABlockIsOneThePackHolds)
{
    testsupport::GuestClaimsRig r;
    const glm::ivec3 grass{1, 69, 2};
    r.world().setBlock(grass.x, grass.y, grass.z, BlockId::Grass);
    ASSERT_TRUE(r.join());
    const auto useShovel = [&] {
        r.toldWitness.clear();
        r.guest.requestEdit(grass.x, grass.y, grass.z, static_cast<uint16_t>(BlockId::Grass), 0x80, items::WoodShovel, 0);
        EXPECT_TRUE(r.settleEdits());
        return r.world().getBlock(grass.x, grass.y, grass.z);
    };
    EXPECT_EQ(useShovel(), BlockId::Grass) << "no shovel in the pack";
    EXPECT_FALSE(r.heard(r.toldWitness, grass, BlockId::DirtPath));
    r.host().sendAdminAction(r.guest.myId(), net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
                                                              items::WoodShovel, 1, 0});
    r.wait(0.3);
    EXPECT_EQ(useShovel(), BlockId::DirtPath) << "the shovel the host gave";
    EXPECT_TRUE(r.heard(r.toldWitness, grass, BlockId::DirtPath));
}

TEST(GuestClaimsEdits, APlacementHeldBackByTheRateIsTimedFromWhenTheGuestMadeIt)
{
    testsupport::GuestClaimsRig r;
    ASSERT_TRUE(r.join());
    give(r, r.guest.myId(), BlockId::Dirt, 75);
    give(r, r.guest.myId(), BlockId::Obsidian);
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

namespace tevak2 {

// A placement the pack does not hold yet waits for the guest to send it again,
// and the guest's edits after it wait with it, so they land in the order made;
// a Creative guest's placement waits for nothing.
TEST(GuestClaimsEdits, APlacementWaitsForItsPackAndTheEditsAfterItWaitWithIt)
{
    testsupport::GuestClaimsRig r;
    ASSERT_TRUE(r.join());
    const uint8_t me = r.guest.myId();
    give(r, me, BlockId::Dirt);
    r.wait(0.5);
    struct Case {
        const char* what;
        GameMode mode;
        std::vector<EditAsk> asks;
        std::vector<bool> soon;  // landed 0.5 s after they were sent
        std::vector<bool> later; // landed once the wait is over
    };
    const Case cases[] = {
        {"stone never handed, then dirt handed", GameMode::Survival,
         {{{-3, 70, -3}, BlockId::Stone, 0, itemOf(BlockId::Stone)}, {{-3, 70, -4}, BlockId::Dirt, 0, itemOf(BlockId::Dirt)}},
         {false, false}, {false, true}},
        {"a Creative guest's stone never handed", GameMode::Creative,
         {{{-4, 70, -4}, BlockId::Stone, 0, itemOf(BlockId::Stone)}}, {true}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.host().sendAdminAction(me, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::GameMode),
                                                      static_cast<int32_t>(c.mode), 0, 0});
        r.wait(0.2);
        for (const EditAsk& a : c.asks)
            r.guest.requestEdit(a.cell.x, a.cell.y, a.cell.z, static_cast<uint16_t>(a.block), a.state, a.held, 0);
        r.wait(0.5);
        for (size_t i = 0; i < c.asks.size(); ++i)
            EXPECT_EQ(r.world().getBlock(c.asks[i].cell.x, c.asks[i].cell.y, c.asks[i].cell.z) == c.asks[i].block,
                      c.soon[i])
                << "soon, ask " << i;
        ASSERT_TRUE(r.settleEdits());
        for (size_t i = 0; i < c.asks.size(); ++i)
            EXPECT_EQ(r.world().getBlock(c.asks[i].cell.x, c.asks[i].cell.y, c.asks[i].cell.z) == c.asks[i].block,
                      c.later[i])
                << "later, ask " << i;
    }
}

} // namespace tevak2

namespace tevak2 {

// A placement that waited for the craft or take that brings its block is timed
// from when the guest made it: the guest's bare-handed break after the hand's
// time from then lands.
TEST(GuestClaimsEdits, APlacementThatWaitedForItsPackIsTimedFromWhenTheGuestMadeIt)
{
    testsupport::GuestClaimsRig r;
    ASSERT_TRUE(r.join());
    r.wait(8.0); // the guest's mining clock is full
    const glm::ivec3 cell{1, 70, -2};
    r.guest.requestEdit(cell.x, cell.y, cell.z, static_cast<uint16_t>(BlockId::Obsidian), 0,
                        itemOfBlock(BlockId::Obsidian), 0);
    r.wait(1.0);
    ASSERT_EQ(r.world().getBlock(cell.x, cell.y, cell.z), BlockId::Air) << "it waits for its block";
    give(r, r.guest.myId(), BlockId::Obsidian);
    r.wait(5.5);
    ASSERT_EQ(r.world().getBlock(cell.x, cell.y, cell.z), BlockId::Obsidian) << "the placement was taken";
    r.guest.requestEdit(cell.x, cell.y, cell.z, 0, 0, ITEM_NONE, 0);
    ASSERT_TRUE(r.settleEdits());
    EXPECT_EQ(r.world().getBlock(cell.x, cell.y, cell.z), BlockId::Air);
    EXPECT_TRUE(r.heard(r.toldWitness, cell, BlockId::Air));
}

} // namespace tevak2

namespace tevak2 {

// A ring of The Second opened by a guest takes twelve eyes from its pack,
// once; one refused for want of them gives the guest's game back, once, what
// the pack holds, so that the two agree.
TEST(GuestClaimsEdits, ARingOfTheSecondTakesTwelveEyesFromThePackOnce)
{
    testsupport::GuestClaimsRig r;
    ASSERT_TRUE(r.join());
    const uint8_t me = r.guest.myId();
    const auto eyesOf = [&] { return r.host().givenCount(me, items::EyeOfTheSecond); };
    const auto refunded = [&] {
        int n = 0;
        for (const net::LootGrant& g : r.guestLoot)
            n += g.item == items::EyeOfTheSecond ? g.count : 0;
        return n;
    };
    const auto openRing = [&] {
        for (const EditAsk& a : opening({-6, 70, -6}, {-4, 70, -4}, BlockId::SecondPortal, items::EyeOfTheSecond))
            r.guest.requestEdit(a.cell.x, a.cell.y, a.cell.z, static_cast<uint16_t>(a.block), a.state, a.held, 0);
        return r.settleEdits();
    };
    secondRing(r.world(), {-5, 70, -5});
    givingItem(me, items::EyeOfTheSecond, 11)(r);
    r.wait(0.3);
    ASSERT_EQ(eyesOf(), 11u);
    ASSERT_TRUE(openRing());
    EXPECT_EQ(r.world().getBlock(-5, 70, -5), BlockId::Air) << "eleven eyes open nothing";
    EXPECT_EQ(refunded(), 11) << "the guest's game holds the pack's eleven again, given back once";
    EXPECT_EQ(eyesOf(), 11u);

    givingItem(me, items::EyeOfTheSecond, 1)(r);
    r.wait(0.3);
    ASSERT_TRUE(openRing());
    for (const EditAsk& a : opening({-6, 70, -6}, {-4, 70, -4}, BlockId::SecondPortal, items::EyeOfTheSecond))
        EXPECT_EQ(r.world().getBlock(a.cell.x, a.cell.y, a.cell.z), BlockId::SecondPortal);
    EXPECT_EQ(eyesOf(), 0u) << "twelve for the ring, not one a cell";
}

} // namespace tevak2
