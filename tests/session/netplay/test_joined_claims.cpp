// An honest joined Survival player under the host's judgement of its claims,
// played through the game's own passes (buttons into the input phase, the
// controller's hooks, the open container screen) with a second guest watching:
// a long break by the held tool, a frame lit with flint and steel, a chest's
// stack taken, each lands on the host and the witness sees it; a frame the
// host finds broken refuses the light, and the player's own game shows its
// portal gone again.

#include "support/JoinedPlayRig.h"

#include "block/ItemIds.h"
#include "world/ContainerStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tevak2;
using testsupport::JoinedPlayRig;

// Named apart: the tests build in batches whose file-local names must not meet.
namespace joinedclaims {

BlockId blockIn(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlock(c.x, c.y, c.z) : BlockId::Air;
}

// A block the host sets and tells its guests of; silent: it tells nobody.
void hostSets(JoinedPlayRig& rig, const glm::ivec3& c, BlockId b, bool silent = false)
{
    Session& h = rig.host();
    currentDimension(h.world)->world.setBlockWithState(c.x, c.y, c.z, b, 0);
    if (!silent)
        h.world.edits.recordBlockEdit(h.world.activeDim, c, b, 0, 0);
}

// An obsidian frame upright along x at z, its opening x0+1..x0+2, y0+1..y0+3.
void frame(JoinedPlayRig& rig, int x0, int y0, int z)
{
    for (int y = y0; y <= y0 + 4; ++y)
        for (int x = x0; x <= x0 + 3; ++x) {
            const bool inside = x > x0 && x < x0 + 3 && y > y0 && y < y0 + 4;
            if (!inside)
                hostSets(rig, {x, y, z}, BlockId::Obsidian);
        }
}

// The player aims at the top of the frame's bottom row, inside the opening,
// and strikes flint and steel.
void light(JoinedPlayRig& rig, Session& s, int x0, int y0, int z)
{
    JoinedPlayRig::hold(s, ItemStack(items::FlintAndSteel, 1));
    rig.handOver(s, ItemStack(items::FlintAndSteel, 1));
    const glm::vec3 aim(x0 + 1.5f, y0 + 1.02f, z + 0.5f);
    rig.walkTo(s, glm::vec3(x0 + 1.5f, s.world.player.pos.y, z + 3.5f), aim);
    rig.passes(4);
    rig.click(s, 1);
    rig.passes(1);
    EXPECT_EQ(blockIn(s, {x0 + 1, y0 + 1, z}), BlockId::InfernoPortal) << "the player's own game lights it at once";
    rig.passes(40);
}

struct ClaimRow {
    const char* what;
    std::function<void(JoinedPlayRig&, Session& player)> act;
    // Each of the three games' word on what came of it.
    std::function<std::string(JoinedPlayRig&, Session& game)> seen;
    std::string expect;
};

std::vector<ClaimRow> claimRows()
{
    const glm::ivec3 obsidian{1, 5, -2};
    return {
        {"placed obsidian broken by holding the button with a magnetic dilby pickaxe",
         [obsidian](JoinedPlayRig& rig, Session& s) {
             JoinedPlayRig::hold(s, ItemStack(itemOfBlock(BlockId::Obsidian), 4));
             rig.handOver(s, ItemStack(itemOfBlock(BlockId::Obsidian), 4));
             JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(obsidian) + glm::vec3(0.5f, 0.02f, 0.5f));
             rig.passes(4);
             rig.click(s, 1);
             rig.passesUntil([&] { return blockIn(rig.host(), obsidian) == BlockId::Obsidian; }, 120);
             JoinedPlayRig::hold(s, ItemStack(items::MagneticDilbyPickaxe, 1));
             rig.handOver(s, ItemStack(items::MagneticDilbyPickaxe, 1));
             JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(obsidian) + glm::vec3(0.5f));
             rig.holdButton(s, 0, true);
             rig.passesUntil([&] { return blockIn(s, obsidian) == BlockId::Air; }, 900);
             rig.holdButton(s, 0, false);
             rig.passes(40);
         },
         [obsidian](JoinedPlayRig&, Session& g) { return std::string(BlockRegistry::get(blockIn(g, obsidian)).name); },
         "air"},
        {"a whole obsidian frame lit with flint and steel",
         [](JoinedPlayRig& rig, Session& s) {
             frame(rig, 0, 5, -3);
             rig.passes(30);
             light(rig, s, 0, 5, -3);
         },
         [](JoinedPlayRig&, Session& g) {
             return std::string(BlockRegistry::get(blockIn(g, {1, 6, -3})).name) + " " +
                    BlockRegistry::get(blockIn(g, {2, 8, -3})).name;
         },
         "inferno_portal inferno_portal"},
        {"a frame the host finds broken, lit all the same",
         [](JoinedPlayRig& rig, Session& s) {
             frame(rig, 5, 5, -3);
             rig.passes(30);
             hostSets(rig, {8, 7, -3}, BlockId::Air, true); // the guests never hear of it
             light(rig, s, 5, 5, -3);
         },
         [](JoinedPlayRig&, Session& g) {
             return std::string(BlockRegistry::get(blockIn(g, {6, 6, -3})).name) + " " +
                    BlockRegistry::get(blockIn(g, {7, 8, -3})).name;
         },
         "air air"},
    };
}

} // namespace joinedclaims

TEST(JoinedClaims, AnHonestSurvivalPlayersClaimsLandAndARefusedOneIsUndoneOnItsOwnScreen)
{
    using namespace joinedclaims;
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    ASSERT_TRUE(rig.grantMode(rig.actor(), GameMode::Survival));
    testing::internal::CaptureStderr();
    for (const ClaimRow& row : claimRows()) {
        SCOPED_TRACE(row.what);
        rig.heal();
        row.act(rig, rig.actor());
        rig.passes(20);
        for (Session* g : {&rig.host(), &rig.actor(), &rig.witness()})
            EXPECT_EQ(row.seen(rig, *g), row.expect) << (g == &rig.host() ? "host" : g == &rig.actor() ? "player" : "witness");
    }
    const std::string log = testing::internal::GetCapturedStderr();
    // Only the broken frame's light is refused, for its frame.
    EXPECT_NE(log.find("refused: no whole portal frame holds the cell"), std::string::npos) << log;
    size_t refusals = 0;
    for (size_t at = log.find("refused:"); at != std::string::npos; at = log.find("refused:", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 1u) << log;
}

// A chest the host keeps, opened through the player's own screen: the stack the
// screen takes out leaves the host's chest, and the witness hears it.
TEST(JoinedClaims, AChestOpenedOnTheScreenGivesUpTheStackTakenFromIt)
{
    using namespace joinedclaims;
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    ASSERT_TRUE(rig.grantMode(rig.actor(), GameMode::Survival));
    Session& s = rig.actor();
    const glm::ivec3 chest{1, 5, -2};
    hostSets(rig, chest, BlockId::Chest);
    ContainerStore::Slots stored{};
    stored[0] = ItemStack(items::Diamond, 3);
    stored[4] = ItemStack(items::Coal, 9);
    currentDimension(rig.host().world)->containers.set(chest, stored);
    rig.passesUntil([&] { return blockIn(s, chest) == BlockId::Chest; }, 120);
    JoinedPlayRig::hold(s, ItemStack{});
    JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(chest) + glm::vec3(0.5f));
    rig.passes(4);
    testing::internal::CaptureStderr();
    rig.click(s, 1);
    const auto shows = [&](Session& g, size_t slot, const ItemStack& want) {
        const Dimension* d = currentDimension(g.world);
        const ContainerStore::Slots* slots = d != nullptr ? d->containers.get(chest) : nullptr;
        return slots != nullptr && (*slots)[slot] == want;
    };
    ASSERT_TRUE(rig.passesUntil([&] { return s.inventoryScreen->isOpen() && shows(s, 0, stored[0]); }, 240))
        << "the screen opens on the host's contents";
    // A moment later (no hand is quicker) the screen takes the diamonds into
    // the inventory, as a click on the slot does.
    rig.passes(12);
    currentDimension(s.world)->containers.get(chest)->at(0) = ItemStack{};
    s.world.inventory.addCollected(items::Diamond, 3);
    rig.passesUntil([&] { return shows(rig.host(), 0, ItemStack{}); }, 240);
    rig.passes(20);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shows(rig.host(), 0, ItemStack{})) << "the host's chest gave the stack up";
    EXPECT_TRUE(shows(rig.host(), 4, stored[4])) << "and kept the rest";
    EXPECT_TRUE(shows(rig.witness(), 0, ItemStack{})) << "the witness hears it";
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
}

// The same take from a chest the host has walled in where the player's game
// never heard it: the host refuses the change, the screen goes back to the
// host's contents, and the diamonds the player's game took leave its
// inventory again, as the host's pack for it never got them.
TEST(JoinedClaims, ARefusedTakeLeavesThePlayersInventoryAsThePackHoldsIt)
{
    using namespace joinedclaims;
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    ASSERT_TRUE(rig.grantMode(rig.actor(), GameMode::Survival));
    Session& s = rig.actor();
    const glm::ivec3 chest{1, 5, -2};
    hostSets(rig, chest, BlockId::Chest);
    ContainerStore::Slots stored{};
    stored[0] = ItemStack(items::Diamond, 3);
    currentDimension(rig.host().world)->containers.set(chest, stored);
    rig.passesUntil([&] { return blockIn(s, chest) == BlockId::Chest; }, 120);
    JoinedPlayRig::hold(s, ItemStack(items::Diamond, 2));
    rig.handOver(s, ItemStack(items::Diamond, 2)); // its own, which it keeps
    JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(chest) + glm::vec3(0.5f));
    rig.passes(4);
    rig.click(s, 1);
    const auto shows = [&](Session& g, const ItemStack& want) {
        const Dimension* d = currentDimension(g.world);
        const ContainerStore::Slots* slots = d != nullptr ? d->containers.get(chest) : nullptr;
        return slots != nullptr && (*slots)[0] == want;
    };
    ASSERT_TRUE(rig.passesUntil([&] { return s.inventoryScreen->isOpen() && shows(s, stored[0]); }, 240));
    testing::internal::CaptureStderr();
    for (const glm::ivec3& side : {glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0), glm::ivec3(0, 1, 0), glm::ivec3(0, 0, 1),
                                   glm::ivec3(0, 0, -1), glm::ivec3(0, -1, 0)})
        hostSets(rig, chest + side, BlockId::Stone, true);
    rig.passes(12);
    currentDimension(s.world)->containers.get(chest)->at(0) = ItemStack{};
    s.world.inventory.addCollected(items::Diamond, 3);
    const uint8_t me = s.frame.client->myId();
    const bool agreed = rig.passesUntil([&] { return s.world.inventory.count(items::Diamond) == 2; }, 240);
    rig.passes(20);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("refused: the guest cannot see the container"), std::string::npos) << log;
    EXPECT_TRUE(shows(rig.host(), stored[0])) << "the host's chest kept the diamonds";
    EXPECT_TRUE(shows(s, stored[0])) << "and the screen shows them there again";
    EXPECT_TRUE(agreed) << s.world.inventory.count(items::Diamond);
    EXPECT_EQ(s.world.inventory.count(items::Diamond), 2) << "its own two stay";
    EXPECT_EQ(rig.host().world.host->givenCount(me, items::Diamond), 2u);
}

// A chest this game last saw with coal in it, which the host has since filled
// with diamonds: a loot-all pressed on the screen before the host's copy is on
// it takes nothing, and the screen then shows the host's diamonds.
TEST(JoinedClaims, AChestScreenTakesNothingBeforeTheHostsCopyIsOnIt)
{
    using namespace joinedclaims;
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    ASSERT_TRUE(rig.grantMode(rig.actor(), GameMode::Survival));
    Session& s = rig.actor();
    const glm::ivec3 chest{1, 5, -2};
    hostSets(rig, chest, BlockId::Chest);
    ContainerStore::Slots stored{};
    stored[0] = ItemStack(items::Diamond, 3);
    currentDimension(rig.host().world)->containers.set(chest, stored);
    rig.passesUntil([&] { return blockIn(s, chest) == BlockId::Chest; }, 120);
    ContainerStore::Slots stale{};
    stale[0] = ItemStack(items::Coal, 7);
    currentDimension(s.world)->containers.set(chest, stale);
    JoinedPlayRig::hold(s, ItemStack{});
    JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(chest) + glm::vec3(0.5f));
    rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == chest; }, 60);
    rig.click(s, 1);
    ASSERT_TRUE(rig.passesUntil([&] { return s.inventoryScreen->isOpen(); }, 60));
    ASSERT_FALSE(s.hostState.client.container.received) << "the host answered within the pass that opened it";
    InventoryScreen& screen = *s.inventoryScreen;
    EXPECT_TRUE(screen.sharedPending_) << "the screen waits for the host's copy";
    screen.buildLayout(s.hud);
    screen.computeBounds();
    glm::vec4 loot{0.0f}, dump{0.0f};
    ASSERT_TRUE(screen.containerButtonRects(loot, dump));
    rig.pointAt(s, glm::vec2(loot.x + loot.z / 2.0f, loot.y + loot.w / 2.0f));
    rig.click(s, 0);
    rig.pass();
    EXPECT_EQ(s.world.inventory.count(items::Coal), 0) << "nothing taken from this game's own copy";
    const auto shows = [&](Session& g, const ItemStack& want) {
        const ContainerStore::Slots* slots = currentDimension(g.world)->containers.get(chest);
        return slots != nullptr && (*slots)[0] == want;
    };
    ASSERT_TRUE(rig.passesUntil([&] { return s.hostState.client.container.received; }, 240));
    EXPECT_FALSE(screen.sharedPending_) << "the host's copy is on the screen";
    rig.passes(20);
    EXPECT_TRUE(shows(s, stored[0])) << "the screen shows the host's diamonds";
    EXPECT_TRUE(shows(rig.host(), stored[0])) << "and the host's chest keeps them";
    EXPECT_EQ(s.world.inventory.count(items::Coal) + s.world.inventory.count(items::Diamond), 0);
}
