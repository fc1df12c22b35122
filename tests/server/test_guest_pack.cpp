// A Survival guest's pack on a loopback host, step by step as honest play
// goes: logs and leaves picked up, fiber, planks, a table crafted and placed,
// sticks and a pickaxe made at it, planks put into a chest, the pickaxe thrown,
// a cow caught in a cage and thrown in it. Each step
// moves the host's count as it moves the guest's own, and is taken; a step
// past what the pack holds (a craft from nothing, a put or a throw beyond it)
// is refused and leaves the count as it was.

#include "support/GuestClaimsRig.h"

#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "crafting/Crafting.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "net/Client.h"
#include "server/HostWorld.h"
#include "server/RemoteWorlds.h"
#include "world/ContainerStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

using PackRig = testsupport::GuestClaimsRig;

constexpr uint8_t kPackDropKind = 1;
constexpr glm::ivec3 kPackChest{4, 70, 3};
constexpr glm::ivec3 kPackTableAt{-2, 70, -2};

// The first recipe that makes the item out of what a tree gives alone.
uint32_t packRecipeMaking(ItemId out)
{
    const std::vector<ItemId> wood{ItemRegistry::fromResourceId("oak_log"), ItemRegistry::fromResourceId("oak_leaves"),
                                   ItemRegistry::fromResourceId("fiber"), itemOfBlock(BlockId::Planks), items::Stick};
    const std::vector<Recipe>& table = Crafting::recipes();
    for (size_t i = 0; i < table.size(); ++i) {
        bool woodOnly = true;
        for (const Ingredient& in : table[i].in)
            woodOnly = woodOnly && std::find(wood.begin(), wood.end(), in.id) != wood.end();
        if (table[i].out.id == out && woodOnly)
            return static_cast<uint32_t>(i);
    }
    ADD_FAILURE() << "no recipe makes item " << out;
    return 0;
}

struct PackStep {
    const char* what;
    std::function<void(PackRig&)> act; // sends the guest's request
    bool answered;                 // a gameplay result comes back
    const char* refusal;           // the log's reason; null: taken
    std::vector<std::pair<ItemId, uint32_t>> pack; // the host's count afterwards
};

} // namespace

TEST(GuestPack, AnHonestGuestsStepsMoveThePackAndAStepPastItIsRefused)
{
    Crafting::init();
    PackRig r;
    r.world().setBlock(kPackChest.x, kPackChest.y, kPackChest.z, BlockId::Chest);
    r.overworld().containers.set(kPackChest, ContainerStore::Slots{});
    ASSERT_TRUE(r.join());
    const uint8_t me = r.guest.myId();
    const ItemId log = ItemRegistry::fromResourceId("oak_log");
    const ItemId leaves = ItemRegistry::fromResourceId("oak_leaves");
    const ItemId fiber = ItemRegistry::fromResourceId("fiber");
    const ItemId planks = itemOfBlock(BlockId::Planks);
    const ItemId table = itemOfBlock(BlockId::CraftingTable);
    const ItemId stick = items::Stick;
    const ItemId pick = items::WoodPickaxe;
    const auto craft = [&r](ItemId out, int times) {
        return [&r, out, times](PackRig&) {
            r.guest.requestGameplay(net::GameplayActionKind::Craft, 0, packRecipeMaking(out), ItemStack(out, times),
                                    r.guestState.pos, glm::vec3(0.0f), 0.0f);
        };
    };
    int32_t leftPlanks = 0;
    CagedAnimalData cow;
    cow.type = static_cast<uint8_t>(EntityType::Cow);
    cow.health = 7.5f;
    cow.age = 2.0f;
    const auto chestWith = [](const ItemStack& s) {
        ContainerStore::Slots slots{};
        slots[0] = s;
        return slots;
    };
    const PackStep steps[] = {
        {"three logs and two leaves picked up where a tree fell",
         [log, leaves](PackRig& g) {
             // The host's world step hands a guest standing by a drop what lies there, a stack a step.
             EntityManager& em = *g.overworld().entities;
             em.spawnDrop(g.guestState.pos + glm::vec3(0.3f, 0.3f, 0.0f), ItemStack(log, 3), glm::vec3(0.0f));
             em.spawnDrop(g.guestState.pos + glm::vec3(-0.3f, 0.3f, 0.0f), ItemStack(leaves, 2), glm::vec3(0.0f));
             em.flushPending();
             for (Entity& e : em.mutableEntities())
                 e.pickupDelay = 0.0f;
             for (int i = 0; i < 2; ++i)
                 remoteRidesAndPickups(g.w, g.overworld(), g.host().clientStates(), 0.05f);
         },
         false, nullptr, {{log, 3}, {leaves, 2}}},
        {"fiber from the leaves", craft(fiber, 1), true, nullptr, {{leaves, 0}, {fiber, 4}}},
        {"planks, three times", craft(planks, 3), true, nullptr, {{log, 0}, {planks, 12}}},
        {"planks once more, no log left", craft(planks, 1), true,
         "the guest's pack holds too few of its ingredients", {{log, 0}, {planks, 12}}},
        {"a crafting table", craft(table, 1), true, nullptr, {{planks, 8}, {table, 1}}},
        {"the table placed on the floor",
         [table](PackRig& g) {
             g.guest.requestEdit(kPackTableAt.x, kPackTableAt.y, kPackTableAt.z, static_cast<uint16_t>(BlockId::CraftingTable), 0,
                                 table, 0);
         },
         false, nullptr, {{table, 0}}},
        {"sticks", craft(stick, 1), true, nullptr, {{planks, 6}, {stick, 4}}},
        {"a wooden pickaxe, the table beside", craft(pick, 1), true, nullptr, {{pick, 1}}},
        {"the planks left into the chest",
         [&](PackRig& g) {
             leftPlanks = static_cast<int32_t>(g.host().givenCount(me, planks));
             EXPECT_GT(leftPlanks, 0);
             g.guest.updateContainer(kPackChest, ContainerStore::Slots{}, true);
             g.wait(0.3);
             g.guest.updateContainer(kPackChest, chestWith(ItemStack(planks, leftPlanks)), false);
         },
         false, nullptr, {{planks, 0}}},
        {"as many planks again into the chest, none left", [&](PackRig& g) {
             g.guest.updateContainer(kPackChest, chestWith(ItemStack(planks, 2 * leftPlanks)), false);
         },
         false, "it puts in more of an item than the guest's pack holds", {{planks, 0}}},
        {"the pickaxe thrown", [pick](PackRig& g) {
             g.guest.requestGameplay(net::GameplayActionKind::DropItem, 0, 0, ItemStack(pick, 1),
                                     g.guestState.pos + glm::vec3(1.0f, 0.5f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f), 0.0f);
         },
         true, nullptr, {{pick, 0}}},
        {"a second pickaxe thrown after it", [pick](PackRig& g) {
             g.guest.requestGameplay(net::GameplayActionKind::DropItem, 0, 0, ItemStack(pick, 1),
                                     g.guestState.pos + glm::vec3(1.0f, 0.5f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f), 0.0f);
         },
         true, "more than the guest's pack holds", {{pick, 0}}},
        {"a use refused with nothing in the pack gives nothing back", [](PackRig& g) {
             hostSink(g.host()).sendRefund(g.guest.myId(), items::RawBeef, 1);
         },
         false, nullptr, {{items::RawBeef, 0}}},
        {"a cow caught in a cage the host handed", [&](PackRig& g) {
             g.host().noteItemGiven(me, items::EmptyAnimalCage, 1);
             g.host().sendCageCapture(me, true, cow);
         },
         false, nullptr, {{items::AnimalCage, 1}, {items::EmptyAnimalCage, 0}}},
        {"the caught cow thrown in its cage", [&](PackRig& g) {
             net::GameplayRequest drop;
             drop.kind = kPackDropKind;
             drop.stack.id = items::AnimalCage;
             drop.stack.count = 1;
             drop.stack.caged = cow;
             drop.pos = g.guestState.pos + glm::vec3(1.0f, 0.5f, 1.0f);
             drop.velocity = glm::vec3(0.0f, 1.0f, 0.0f);
             g.guest.requestGameplay(drop);
         },
         true, nullptr, {{items::AnimalCage, 0}}},
        // The craft and the placement go by different paths: on a poor line
        // the placement may come first, and waits a moment for the craft.
        {"a table handed and a second placed before the host heard of its craft, heard after them",
         [&](PackRig& g) {
             g.host().noteItemGiven(me, planks, 4);
             g.host().noteItemGiven(me, table, 1);
             for (int x : {1, 2})
                 g.guest.requestEdit(kPackTableAt.x + x, kPackTableAt.y, kPackTableAt.z,
                                     static_cast<uint16_t>(BlockId::CraftingTable), 0, table, 0);
             g.wait(0.8);
             EXPECT_EQ(g.world().getBlock(kPackTableAt.x + 2, kPackTableAt.y, kPackTableAt.z), BlockId::Air)
                 << "the second waits for its craft";
             craft(table, 1)(g);
         },
         true, nullptr, {{planks, 0}, {table, 0}}},
        {"a table placed whose craft never comes",
         [&](PackRig& g) {
             g.guest.requestEdit(kPackTableAt.x + 3, kPackTableAt.y, kPackTableAt.z,
                                 static_cast<uint16_t>(BlockId::CraftingTable), 0, table, 0);
             g.wait(2.0);
         },
         false, "the guest's pack holds no such block", {{table, 0}}},
    };
    for (const PackStep& step : steps) {
        SCOPED_TRACE(step.what);
        r.results.clear();
        testing::internal::CaptureStderr();
        step.act(r);
        if (step.answered) {
            EXPECT_TRUE(r.frameUntil([&] { return !r.results.empty(); }, 200));
        }
        r.frameUntil([&] { return r.host().givenCount(me, step.pack.front().first) == step.pack.front().second; }, 100);
        r.wait(0.4);
        const std::string log = testing::internal::GetCapturedStderr();
        if (step.answered && !r.results.empty()) {
            EXPECT_EQ(r.results.front().success != 0, step.refusal == nullptr);
        }
        for (const auto& [item, count] : step.pack)
            EXPECT_EQ(r.host().givenCount(me, item), count) << "item " << item;
        if (step.refusal != nullptr) {
            EXPECT_NE(log.find(std::string("refused: ") + step.refusal), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        }
        r.wait(1.1); // one refusal line a second
    }
    for (int x : {0, 1, 2})
        EXPECT_EQ(r.world().getBlock(kPackTableAt.x + x, kPackTableAt.y, kPackTableAt.z), BlockId::CraftingTable)
            << "table " << x;
    EXPECT_EQ(r.world().getBlock(kPackTableAt.x + 3, kPackTableAt.y, kPackTableAt.z), BlockId::Air);
    EXPECT_EQ(r.overworld().containers.get(kPackChest)->at(0), ItemStack(planks, leftPlanks));
}

} // namespace tevak2

namespace tevak2 {

// A bed craft through the host's queue is judged at the host's difficulty:
// under its Nightmare the pack keeps its planks and wool and gains no bed.
TEST(GuestPack, ABedCraftedUnderTheHostsNightmareLeavesThePackAsItWas)
{
    Crafting::init();
    PackRig r;
    r.world().setBlock(kPackTableAt.x, kPackTableAt.y, kPackTableAt.z, BlockId::CraftingTable);
    ASSERT_TRUE(r.join());
    const uint8_t me = r.guest.myId();
    const ItemId bed = itemOfBlock(BlockId::Bed);
    const ItemId planks = itemOfBlock(BlockId::Planks);
    const ItemId wool = itemOfBlock(BlockId::Wool);
    const std::vector<Recipe>& table = Crafting::recipes();
    const auto recipe = std::find_if(table.begin(), table.end(), [bed](const Recipe& x) { return x.out.id == bed; });
    ASSERT_NE(recipe, table.end());
    r.host().noteItemGiven(me, planks, 3);
    r.host().noteItemGiven(me, wool, 3);
    struct Case {
        Difficulty host;
        bool made;
    };
    for (const Case& c : {Case{Difficulty::Nightmare, false}, Case{Difficulty::Hard, true}}) {
        SCOPED_TRACE(difficultyName(c.host));
        r.w.player.difficulty = c.host;
        r.results.clear();
        testing::internal::CaptureStderr();
        r.guest.requestGameplay(net::GameplayActionKind::Craft, 0, static_cast<uint32_t>(recipe - table.begin()),
                                ItemStack(bed, 1), r.guestState.pos, glm::vec3(0.0f), 0.0f);
        EXPECT_TRUE(r.frameUntil([&] { return !r.results.empty(); }, 200));
        r.wait(0.2);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(r.results.empty());
        EXPECT_EQ(r.results.front().success != 0, c.made);
        EXPECT_EQ(r.host().givenCount(me, bed), c.made ? 1u : 0u);
        EXPECT_EQ(r.host().givenCount(me, wool), c.made ? 0u : 3u);
        EXPECT_EQ(log.find("refused: no bed is made at the host's Nightmare difficulty") != std::string::npos, !c.made)
            << log;
        r.wait(1.1); // one refusal line a second
    }
}

} // namespace tevak2

namespace tevak2 {

// A bed's head and a door's upper half come with the half placed first, out
// of the one item it spent, at once: neither waits for an item the pack will
// never get, nor stands where its other half is not. A slab laid onto its
// like spends a second slab.
TEST(GuestPack, TwoCellBlocksSpendOneItemAndASlabMadeWholeSpendsAnother)
{
    PackRig r;
    ASSERT_TRUE(r.join());
    const uint8_t me = r.guest.myId();
    const ItemId bed = itemOfBlock(BlockId::Bed);
    const ItemId door = itemOfBlock(BlockId::ZodazedSchoolDoor);
    const ItemId slab = itemOfBlock(BlockId::StoneSlab);
    r.host().noteItemGiven(me, bed, 1);
    r.host().noteItemGiven(me, door, 1);
    r.host().noteItemGiven(me, slab, 4);
    struct Cell {
        glm::ivec3 at;
        BlockId block;
        uint8_t state;
        ItemId held;
    };
    struct Case {
        const char* what;
        std::vector<Cell> sent;
        std::vector<Cell> standing; // afterwards, block and state; Air for none
        ItemId item;
        uint32_t left;              // of the item in the host's count
        const char* refusal;        // null: taken
    };
    const Case cases[] = {
        {"a bed facing east, foot then head",
         {{{-2, 70, 3}, BlockId::Bed, 6, bed}, {{-1, 70, 3}, BlockId::Bed, 14, bed}},
         {{{-2, 70, 3}, BlockId::Bed, 6, bed}, {{-1, 70, 3}, BlockId::Bed, 14, bed}}, bed, 0, nullptr},
        {"a bed's head with no foot beside it",
         {{{-2, 70, 5}, BlockId::Bed, 14, bed}}, {{{-2, 70, 5}, BlockId::Air, 0, bed}}, bed, 0,
         "the half it belongs to is not there"},
        {"a head against the other bed's head",
         {{{0, 70, 3}, BlockId::Bed, 14, bed}}, {{{0, 70, 3}, BlockId::Air, 0, bed}}, bed, 0,
         "the half it belongs to is not there"},
        {"a door, lower then upper",
         {{{3, 70, 3}, BlockId::ZodazedSchoolDoor, 1, door}, {{3, 71, 3}, BlockId::ZodazedSchoolDoor, 9, door}},
         {{{3, 70, 3}, BlockId::ZodazedSchoolDoor, 1, door}, {{3, 71, 3}, BlockId::ZodazedSchoolDoor, 9, door}}, door, 0,
         nullptr},
        {"a door's upper half over the bed",
         {{{-1, 71, 3}, BlockId::ZodazedSchoolDoor, 9, door}}, {{{-1, 71, 3}, BlockId::Air, 0, door}}, door, 0,
         "the half it belongs to is not there"},
        {"a slab on the floor", {{{-3, 70, -4}, BlockId::StoneSlab, 0, slab}},
         {{{-3, 70, -4}, BlockId::StoneSlab, 0, slab}}, slab, 3, nullptr},
        {"a second slab onto it", {{{-3, 70, -4}, BlockId::StoneSlab, 2, slab}},
         {{{-3, 70, -4}, BlockId::StoneSlab, 2, slab}}, slab, 2, nullptr},
        {"a slab in the upper half", {{{-1, 70, -4}, BlockId::StoneSlab, 1, slab}},
         {{{-1, 70, -4}, BlockId::StoneSlab, 1, slab}}, slab, 1, nullptr},
        {"a second slab under it", {{{-1, 70, -4}, BlockId::StoneSlab, 2, slab}},
         {{{-1, 70, -4}, BlockId::StoneSlab, 2, slab}}, slab, 0, nullptr},
        {"a slab with none left", {{{3, 70, -4}, BlockId::StoneSlab, 0, slab}},
         {{{3, 70, -4}, BlockId::Air, 0, slab}}, slab, 0, "the guest's pack holds no such block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        for (const Cell& s : c.sent)
            r.guest.requestEdit(s.at.x, s.at.y, s.at.z, static_cast<uint16_t>(s.block), s.state, s.held, 0);
        r.toldGuest.clear();
        const auto settled = [&] {
            // A refused cell is told back to the guest as the host holds it.
            if (c.refusal != nullptr && std::none_of(r.toldGuest.begin(), r.toldGuest.end(), [&](const net::EditRecord& e) {
                    return glm::ivec3(e.x, e.y, e.z) == c.sent.back().at;
                }))
                return false;
            for (const Cell& s : c.standing)
                if (r.world().getBlock(s.at.x, s.at.y, s.at.z) != s.block ||
                    (s.block != BlockId::Air && r.world().getBlockState(s.at.x, s.at.y, s.at.z) != s.state))
                    return false;
            return true;
        };
        // Well inside the wait for an item still to come, but for a slab the pack lacks.
        const bool waits = c.refusal != nullptr && std::string(c.refusal) == "the guest's pack holds no such block";
        EXPECT_TRUE(r.frameUntil([&] { return settled(); }, waits ? 60 : 20));
        r.wait(0.3);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(settled());
        EXPECT_EQ(r.host().givenCount(me, c.item), c.left);
        if (c.refusal != nullptr) {
            EXPECT_NE(log.find(std::string("refused: ") + c.refusal), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        }
        r.wait(1.1); // one refusal line a second
    }
}

} // namespace tevak2

namespace tevak2 {

// A jade spade shatters as it breaks a block: the break the guest's game makes
// with it takes it out of the pack, whether the host takes the break or not.
// Another tool stays, and a spade the pack never held breaks as the bare hand.
TEST(GuestPack, AJadeSpadesBreakTakesItOutOfThePackAndAnotherToolStays)
{
    PackRig r;
    ASSERT_TRUE(r.join());
    const uint8_t me = r.guest.myId();
    struct Case {
        const char* what;
        ItemId held;
        uint32_t counted;       // of the held tool before the break
        glm::ivec3 at;
        bool broken;
        uint32_t left;          // of the held tool afterwards
    };
    const Case cases[] = {
        {"dirt broken with a counted jade spade", items::JadeSpade, 1, {1, 70, 2}, true, 0},
        {"dirt broken with one of two spades", items::JadeSpade, 2, {2, 70, 2}, true, 1},
        {"dirt out of reach, the spade shattered all the same", items::JadeSpade, 1, {19, 70, 11}, false, 0},
        {"dirt broken with a spade the pack never held", items::JadeSpade, 0, {3, 70, 2}, true, 0},
        {"dirt broken with a counted diamond shovel", items::DiamondShovel, 1, {-1, 70, 2}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.world().setBlock(c.at.x, c.at.y, c.at.z, BlockId::Dirt);
        const uint32_t before = r.host().givenCount(me, c.held);
        if (before < c.counted)
            r.host().noteItemGiven(me, c.held, c.counted - before);
        else if (before > c.counted)
            r.host().noteItemLeft(me, c.held, before - c.counted);
        r.wait(1.0); // the guest's mining credit, a second's worth
        r.toldGuest.clear();
        r.guest.requestEdit(c.at.x, c.at.y, c.at.z, 0, 0, c.held, 0);
        const auto judged = [&] {
            if (c.broken)
                return r.world().getBlock(c.at.x, c.at.y, c.at.z) == BlockId::Air;
            return std::any_of(r.toldGuest.begin(), r.toldGuest.end(),
                               [&](const net::EditRecord& e) { return glm::ivec3(e.x, e.y, e.z) == c.at; });
        };
        EXPECT_TRUE(r.frameUntil(judged, 60));
        r.wait(0.2);
        EXPECT_EQ(r.world().getBlock(c.at.x, c.at.y, c.at.z), c.broken ? BlockId::Air : BlockId::Dirt);
        EXPECT_EQ(r.host().givenCount(me, c.held), c.left);
    }
}

} // namespace tevak2

namespace tevak2 {

// A yoga ball used on a bucket block settles into it out of the pack; with
// none counted the bucket stays empty and nothing is handed back.
TEST(GuestPack, AYogaBallSetIntoABucketComesOutOfThePack)
{
    PackRig r;
    ASSERT_TRUE(r.join());
    const uint8_t me = r.guest.myId();
    const ItemId ball = itemOfBlock(BlockId::YogaBall);
    struct Case {
        const char* what;
        uint32_t counted;
        glm::ivec3 at;
        BlockId after;
        uint32_t left;
        int handedBack;
    };
    const Case cases[] = {
        {"one of two balls counted", 2, {1, 70, 2}, BlockId::YogaBall, 1, 0},
        {"the last ball counted", 1, {2, 70, 2}, BlockId::YogaBall, 0, 0},
        {"no ball counted", 0, {3, 70, 2}, BlockId::BucketBlock, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.world().setBlock(c.at.x, c.at.y, c.at.z, BlockId::BucketBlock);
        if (const uint32_t now = r.host().givenCount(me, ball); now < c.counted)
            r.host().noteItemGiven(me, ball, c.counted - now);
        r.wait(0.3);
        r.toldGuest.clear();
        r.guestLoot.clear();
        r.guest.requestEdit(c.at.x, c.at.y, c.at.z, static_cast<uint16_t>(BlockId::BucketBlock), 0x80, ball, 0);
        // A refusal is told back to the guest; a ball set goes into the host's world.
        EXPECT_TRUE(r.frameUntil(
            [&] {
                if (c.after != BlockId::BucketBlock)
                    return r.world().getBlock(c.at.x, c.at.y, c.at.z) == c.after;
                return std::any_of(r.toldGuest.begin(), r.toldGuest.end(),
                                   [&](const net::EditRecord& e) { return glm::ivec3(e.x, e.y, e.z) == c.at; });
            },
            60));
        r.wait(0.2);
        EXPECT_EQ(r.world().getBlock(c.at.x, c.at.y, c.at.z), c.after);
        EXPECT_EQ(r.host().givenCount(me, ball), c.left);
        const int back = static_cast<int>(std::count_if(r.guestLoot.begin(), r.guestLoot.end(),
                                                        [&](const net::LootGrant& l) { return l.item == ball; }));
        EXPECT_EQ(back, c.handedBack);
    }
}

} // namespace tevak2
