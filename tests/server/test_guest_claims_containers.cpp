// A guest's container updates on a loopback host with a witness, one row a
// claim: which container the guest says it has open, which slots it says it
// changed and what it puts in them, and the host's answer. A refusal changes
// nothing the witness hears, sends the guest the host's contents back (its
// screen goes back to them) and is one log line naming its reason; the same
// rows hold on a private and a public session. What a change puts in comes out
// of the pack the host counts the guest holding.

#include "support/GuestClaimsRig.h"

#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "net/Client.h"
#include "world/ContainerStore.h"
#include "world/machines/JadeMachines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

using Slots = std::array<ItemStack, 27>;
using Rig = testsupport::GuestClaimsRig;

Slots with(std::initializer_list<std::pair<size_t, ItemStack>> stacks)
{
    Slots s{};
    for (const auto& [i, stack] : stacks)
        s[i] = stack;
    return s;
}

ItemStack of(BlockId b, int32_t n)
{
    return ItemStack(itemOfBlock(b), n);
}

// One update a player sends: the guest's or the witness's; an open asks for
// the contents, a close says the screen closed.
struct Send {
    bool byWitness;
    glm::ivec3 pos;
    std::function<Slots(const Rig&)> slots;
    bool readOnly;
    bool closing = false;
};

struct ContainerRow {
    const char* what;
    std::function<void(Rig&)> build;
    std::vector<Send> sends;                       // all but the last are taken as sent
    std::function<Slots(const Rig&)> kept;         // the host's contents afterwards
    ItemStack refused;                             // what no player may hear in the container (empty: none)
    const char* refusal;                           // the log's reason; null: the last send is taken
    std::function<Slots(const Rig&)> shown = nullptr; // what the guest's game last showed (null: the contents kept)
    ItemStack handedBack{}; // a stack a refusal gives back whole, its caged animal and all (empty: none)
};

constexpr glm::ivec3 kOpenChest{4, 70, 3};
constexpr glm::ivec3 kSealedChest{6, 70, -4};
constexpr glm::ivec3 kOtherChest{-3, 70, 3};
constexpr glm::ivec3 kHub{-3, 70, -2};
constexpr glm::ivec3 kFarChest{8, 70, 1}; // its centre 8.08 from the guest's feet
const Slots kStart = with({{3, of(BlockId::Cobblestone, 5)}});
constexpr glm::ivec3 kFurnace{-3, 70, 0};
// Ore in, burning (slots 3 to 5: burn left, burn length, progress).
const Slots kSmelting = with({{0, ItemStack(itemOfBlock(BlockId::IronOre), 1)}, {3, ItemStack(1, 120)},
                              {4, ItemStack(1, 300)}, {5, ItemStack(1, 150)}});

Slots stored(const Rig& r, const glm::ivec3& pos)
{
    const ContainerStore::Slots* s = r.w.dimensions[0]->containers.get(pos);
    return s != nullptr ? *s : Slots{};
}

bool heardStack(const std::vector<net::ContainerState>& heard, const glm::ivec3& pos, const ItemStack& stack)
{
    for (const net::ContainerState& c : heard)
        if (c.pos == pos)
            for (const ItemStack& s : c.slots)
                if (s == stack)
                    return true;
    return false;
}

bool heardContents(const std::vector<net::ContainerState>& heard, const glm::ivec3& pos, const Slots& slots)
{
    for (const net::ContainerState& c : heard)
        if (c.pos == pos && c.slots == slots)
            return true;
    return false;
}

void sealChest(World& w)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                w.setBlock(kSealedChest.x + dx, kSealedChest.y + dy, kSealedChest.z + dz, BlockId::Stone);
    w.setBlock(kSealedChest.x, kSealedChest.y, kSealedChest.z, BlockId::Chest);
}

// The host's own change to a chest, shown to everyone in the world.
void hostPuts(Rig& r, const glm::ivec3& pos, size_t slot, const ItemStack& stack)
{
    ContainerStore::Slots& s = r.w.dimensions[0]->containers.at(pos);
    s[slot] = stack;
    r.host().broadcastContainerState(0, pos, s, 3, 0);
}

// Frames until the guest has heard the container as the host holds it, then
// until the host's resends of it are long over: the host takes the guest's
// game to have shown that state, so a slot the guest then sends as it said it
// before is its own change. The host's sends come every one or two frames, so
// a wait just past the host's mark is taken on one run and not on another.
void shownToGuest(Rig& r, const glm::ivec3& pos)
{
    const Slots held = stored(r, pos);
    EXPECT_TRUE(r.frameUntil([&] { return heardContents(r.guestHeard, pos, held); }, 40)) << "the guest hears it";
    r.wait(0.8);
}

CagedAnimalData zombieInACage()
{
    CagedAnimalData a;
    a.type = static_cast<uint8_t>(EntityType::Zombie);
    return a;
}

CagedAnimalData cowInACage(uint8_t meatYield)
{
    CagedAnimalData a;
    a.type = static_cast<uint8_t>(EntityType::Cow);
    a.familyId = 31;
    a.traits.meatYield = meatYield;
    return a;
}

std::vector<ContainerRow> containerRows(uint8_t guestId)
{
    const auto slots = [](Slots s) { return [s](const Rig&) { return s; }; };
    const auto start = slots(kStart);
    const auto open = [&](const glm::ivec3& pos) { return Send{false, pos, start, true}; };
    ItemStack caged(items::AnimalCage, 1);
    caged.caged = zombieInACage();
    // The cow the host caught for the guest, and the one a tampered game says it holds.
    ItemStack cow(items::AnimalCage, 1), bredCow(items::AnimalCage, 1);
    cow.caged = cowInACage(100);
    bredCow.caged = cowInACage(220);
    const auto before = std::make_shared<Slots>();
    const auto putIn = [](const ItemStack& stack) {
        return [stack](const Rig& r) {
            Slots s = stored(r, kOtherChest);
            s[19] = stack;
            return s;
        };
    };
    return {
        {"a chest sealed on six sides opened from outside", [](Rig& r) { sealChest(r.world()); },
         {{false, kSealedChest, start, true}}, [](const Rig& r) { return stored(r, kSealedChest); }, ItemStack{},
         "the guest cannot see the container"},
        {"bedrock x 9,999 written into the sealed chest", nullptr,
         {{false, kSealedChest, slots(with({{0, of(BlockId::Bedrock, 9999)}})), false}},
         [](const Rig& r) { return stored(r, kSealedChest); }, of(BlockId::Bedrock, 9999),
         "the guest cannot see the container"},
        {"cobblestone x 12 into a chest in sight", nullptr,
         {open(kOpenChest), {false, kOpenChest, slots(with({{1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         slots(with({{1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), ItemStack{}, nullptr},
        {"cobblestone x 20 more, twelve left in the pack", nullptr,
         {{false, kOpenChest, slots(with({{1, of(BlockId::Cobblestone, 32)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         slots(with({{1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), of(BlockId::Cobblestone, 32),
         "it puts in more of an item than the guest's pack holds"},
        {"bedrock x 64 into the open chest", nullptr,
         {{false, kOpenChest, slots(with({{0, of(BlockId::Bedrock, 64)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         slots(with({{1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), of(BlockId::Bedrock, 64),
         "a slot holds an item a Survival player cannot hold"},
        {"diamonds x 4,097 in one slot", nullptr,
         {{false, kOpenChest, slots(with({{2, ItemStack(items::Diamond, 4097)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         slots(with({{1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), ItemStack(items::Diamond, 4097),
         "a slot holds more than one stack of its item"},
        {"a cage with a zombie in it", nullptr,
         {{false, kOpenChest, slots(with({{4, caged}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         slots(with({{1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), caged,
         "a slot holds a cage no animal could be in"},
        {"a stale view: only the slot the guest changed is taken",
         [](Rig& r) {
             r.wait(1.2); // what the guest was shown before is no longer on its way back
             Slots w = stored(r, kOpenChest);
             r.witness.updateContainer(kOpenChest, w, true);
             r.wait(0.3);
             w[5] = of(BlockId::Planks, 7);
             r.witness.updateContainer(kOpenChest, w, false);
             r.wait(0.05);
         },
         {{false, kOpenChest, slots(with({{1, of(BlockId::Cobblestone, 12)}, {2, ItemStack(items::Stick, 2)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         slots(with({{1, of(BlockId::Cobblestone, 12)}, {2, ItemStack(items::Stick, 2)}, {3, of(BlockId::Cobblestone, 5)}, {5, of(BlockId::Planks, 7)}})),
         ItemStack{}, nullptr},
        {"an earlier state the host showed sent back",
         [](Rig& r) {
             hostPuts(r, kOpenChest, 7, ItemStack(items::Coal, 3));
             r.wait(0.3);
             hostPuts(r, kOpenChest, 7, ItemStack(items::Coal, 4));
         },
         {{false, kOpenChest, [](const Rig& r) {
              Slots s = stored(r, kOpenChest);
              s[7] = ItemStack(items::Coal, 3);
              s[8] = ItemStack(items::Stick, 1);
              return s;
          }, false}},
         [](const Rig&) {
             return with({{1, of(BlockId::Cobblestone, 12)}, {2, ItemStack(items::Stick, 2)}, {3, of(BlockId::Cobblestone, 5)},
                          {5, of(BlockId::Planks, 7)}, {7, ItemStack(items::Coal, 4)}, {8, ItemStack(items::Stick, 1)}});
         },
         ItemStack{}, nullptr},
        {"output taken as soon as it was shown",
         [](Rig& r) {
             // Shown first with slot 9 empty, then with the output in it.
             hostPuts(r, kOpenChest, 10, ItemStack(items::Stick, 1));
             r.wait(0.3);
             hostPuts(r, kOpenChest, 9, ItemStack(items::Coal, 1));
             r.wait(0.3);
         },
         {{false, kOpenChest, [](const Rig& r) { return stored(r, kOpenChest); }, false},
          {false, kOpenChest, [](const Rig& r) {
              Slots s = stored(r, kOpenChest);
              s[9] = ItemStack{};
              return s;
          }, false}},
         [](const Rig&) {
             return with({{1, of(BlockId::Cobblestone, 12)}, {2, ItemStack(items::Stick, 2)}, {3, of(BlockId::Cobblestone, 5)},
                          {5, of(BlockId::Planks, 7)}, {7, ItemStack(items::Coal, 4)}, {8, ItemStack(items::Stick, 1)},
                          {10, ItemStack(items::Stick, 1)}});
         },
         ItemStack{}, nullptr},
        {"a chest in sight written that it never opened", nullptr,
         {{false, kOtherChest, slots(with({{0, ItemStack(items::Diamond, 3)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         start, ItemStack(items::Diamond, 3), "the guest has not opened that container"},
        {"the same chest written once it opened it", nullptr,
         {open(kOtherChest), {false, kOtherChest, slots(with({{0, ItemStack(items::Diamond, 3)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         slots(with({{0, ItemStack(items::Diamond, 3)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), ItemStack{}, nullptr},
        {"the open chest written again after an answer that never came back",
         [](Rig& r) {
             // The guest was shown the bedrock-free chest long enough ago, and
             // puts a slot back as it last said it was.
             hostPuts(r, kOtherChest, 6, ItemStack(items::Stick, 4));
             shownToGuest(r, kOtherChest);
         },
         {{false, kOtherChest, slots(with({{0, ItemStack(items::Diamond, 3)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         slots(with({{0, ItemStack(items::Diamond, 3)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})), ItemStack{}, nullptr},
        {"a chest written after its screen closed", nullptr,
         {open(kOpenChest), {false, kOpenChest, [](const Rig& r) { return stored(r, kOpenChest); }, false, true},
          {false, kOpenChest, [](const Rig& r) {
              Slots s = stored(r, kOpenChest);
              s[11] = ItemStack(items::Diamond, 2);
              return s;
          }, false}},
         [](const Rig&) {
             return with({{1, of(BlockId::Cobblestone, 12)}, {2, ItemStack(items::Stick, 2)}, {3, of(BlockId::Cobblestone, 5)},
                          {5, of(BlockId::Planks, 7)}, {7, ItemStack(items::Coal, 4)}, {8, ItemStack(items::Stick, 1)},
                          {10, ItemStack(items::Stick, 1)}});
         },
         ItemStack(items::Diamond, 2), "the guest has not opened that container"},
        {"a chest opened just past reach", nullptr, {open(kFarChest)}, start, ItemStack{},
         "the container is out of the guest's reach"},
        {"a chest written just past reach", nullptr,
         {{false, kFarChest, slots(with({{0, ItemStack(items::Diamond, 3)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         start, ItemStack(items::Diamond, 3), "the container is out of the guest's reach"},
        // Taken out of a chest the host refuses the change to: the guest's
        // game gives the stack up again, the pack never having got it.
        {"cobblestone taken from a chest just past reach", nullptr,
         {{false, kFarChest, slots(Slots{}), false}}, start, ItemStack{}, "the container is out of the guest's reach"},
        {"cobblestone moved within that chest, and some taken", nullptr,
         {{false, kFarChest, slots(with({{7, of(BlockId::Cobblestone, 2)}})), false}}, start, ItemStack{},
         "the container is out of the guest's reach"},
        // Taken before the guest's game heard of more put in: only what it showed goes.
        {"the cobblestone taken as the host adds to it",
         [](Rig& r) { hostPuts(r, kFarChest, 3, of(BlockId::Cobblestone, 9)); },
         {{false, kFarChest, slots(Slots{}), false}}, slots(with({{3, of(BlockId::Cobblestone, 9)}})), ItemStack{},
         "the container is out of the guest's reach", start},
        {"a hub's order armed: a setting, not an item",
         [](Rig& r) { r.world().setBlock(kHub.x, kHub.y, kHub.z, BlockId::MachineManagementHub); },
         {{false, kHub, slots(Slots{}), true}, {false, kHub, slots(with({{24, ItemStack(1, 0x8000)}})), false}},
         [](const Rig&) {
             // The hub's container has known its machine since the guest opened it.
             Slots s = with({{24, ItemStack(1, 0x8000)}});
             JadeMachines::rememberType(s, BlockId::MachineManagementHub);
             return s;
         },
         ItemStack{}, nullptr},
        {"bedrock the host gave", [guestId](Rig& r) {
             r.host().sendAdminAction(guestId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                itemOfBlock(BlockId::Bedrock), 64, 0});
         },
         {open(kOtherChest), {false, kOtherChest, slots(with({{0, of(BlockId::Bedrock, 64)}, {3, of(BlockId::Cobblestone, 5)}})), false}},
         slots(with({{0, of(BlockId::Bedrock, 64)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})),
         ItemStack{}, nullptr},
        // What a guest takes out of a shared chest the host gave it, whatever
        // the tables say: it may put it back. The guest still has the chest
        // open from the row before, and has been shown the eggs.
        {"spawn eggs the host put in the chest, taken out",
         [](Rig& r) {
             hostPuts(r, kOtherChest, 11, ItemStack(items::ZombieSpawnEgg, 2));
             shownToGuest(r, kOtherChest);
         },
         {{false, kOtherChest, [](const Rig& r) {
              Slots s = stored(r, kOtherChest);
              s[11] = ItemStack{};
              return s;
          }, false}},
         slots(with({{0, of(BlockId::Bedrock, 64)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)}})),
         ItemStack{}, nullptr},
        {"the eggs taken put back", nullptr,
         {{false, kOtherChest, [](const Rig& r) {
              Slots s = stored(r, kOtherChest);
              s[12] = ItemStack(items::ZombieSpawnEgg, 2);
              return s;
          }, false}},
         slots(with({{0, of(BlockId::Bedrock, 64)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)},
                     {12, ItemStack(items::ZombieSpawnEgg, 2)}})),
         ItemStack{}, nullptr},
        // Only what it took: an item the host left in the chest is none of
        // the guest's for a change of another slot.
        {"a stick put in beside an egg the host left there",
         [](Rig& r) {
             hostPuts(r, kOtherChest, 14, ItemStack(items::CowSpawnEgg, 1));
             shownToGuest(r, kOtherChest);
         },
         {{false, kOtherChest, [](const Rig& r) {
              Slots s = stored(r, kOtherChest);
              s[15] = ItemStack(items::Stick, 1);
              return s;
          }, false}},
         slots(with({{0, of(BlockId::Bedrock, 64)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)},
                     {12, ItemStack(items::ZombieSpawnEgg, 2)}, {14, ItemStack(items::CowSpawnEgg, 1)},
                     {15, ItemStack(items::Stick, 1)}})),
         ItemStack{}, nullptr},
        {"more of the egg left there, claimed into another slot", nullptr,
         {{false, kOtherChest, [](const Rig& r) {
              Slots s = stored(r, kOtherChest);
              s[16] = ItemStack(items::CowSpawnEgg, 3);
              return s;
          }, false}},
         slots(with({{0, of(BlockId::Bedrock, 64)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)},
                     {12, ItemStack(items::ZombieSpawnEgg, 2)}, {14, ItemStack(items::CowSpawnEgg, 1)},
                     {15, ItemStack(items::Stick, 1)}})),
         ItemStack(items::CowSpawnEgg, 3), "a slot holds an item a Survival player cannot hold"},
        {"spawn eggs no one gave into the chest", nullptr,
         {{false, kOtherChest, [](const Rig& r) {
              Slots s = stored(r, kOtherChest);
              s[13] = ItemStack(items::IceZombieSpawnEgg, 2);
              return s;
          }, false}},
         slots(with({{0, of(BlockId::Bedrock, 64)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)},
                     {12, ItemStack(items::ZombieSpawnEgg, 2)}, {14, ItemStack(items::CowSpawnEgg, 1)},
                     {15, ItemStack(items::Stick, 1)}})),
         ItemStack(items::IceZombieSpawnEgg, 2), "a slot holds an item a Survival player cannot hold"},
        // Shown the slot empty a moment before it put cobble in: taking it
        // out again is a take, not that older state sent back.
        {"cobble put in and taken out again",
         [guestId](Rig& r) {
             r.host().sendAdminAction(guestId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                itemOfBlock(BlockId::Cobblestone), 2, 0});
             hostPuts(r, kOtherChest, 18, ItemStack(items::Coal, 1));
             r.wait(0.3);
         },
         {{false, kOtherChest, [](const Rig& r) {
              Slots s = stored(r, kOtherChest);
              s[17] = of(BlockId::Cobblestone, 2);
              return s;
          }, false},
          {false, kOtherChest, [](const Rig& r) {
              Slots s = stored(r, kOtherChest);
              s[17] = ItemStack{};
              return s;
          }, false}},
         slots(with({{0, of(BlockId::Bedrock, 64)}, {1, of(BlockId::Cobblestone, 12)}, {3, of(BlockId::Cobblestone, 5)},
                     {12, ItemStack(items::ZombieSpawnEgg, 2)}, {14, ItemStack(items::CowSpawnEgg, 1)},
                     {15, ItemStack(items::Stick, 1)}, {18, ItemStack(items::Coal, 1)}})),
         ItemStack{}, nullptr},
        // A furnace shown smelting with its output slot empty, then done: the
        // ingot taken the moment it shows leaves the furnace.
        {"a furnace's ingot taken as soon as it shows",
         [](Rig& r) {
             r.world().setBlock(kFurnace.x, kFurnace.y, kFurnace.z, BlockId::Furnace);
             r.overworld().containers.set(kFurnace, kSmelting);
             r.guest.updateContainer(kFurnace, kSmelting, true);
             r.wait(0.3);
             hostPuts(r, kFurnace, 0, ItemStack{});
             hostPuts(r, kFurnace, 2, ItemStack(items::IronIngot, 1));
             hostPuts(r, kFurnace, 5, ItemStack(1, 0));
             r.wait(0.3);
         },
         {{false, kFurnace, [](const Rig& r) {
              Slots s = stored(r, kFurnace);
              s[2] = ItemStack{};
              return s;
          }, false}},
         slots(with({{3, ItemStack(1, 120)}, {4, ItemStack(1, 300)}, {5, ItemStack(1, 0)}})), ItemStack{}, nullptr},
        // Until the world is locked the dealership's stock waits for the heist
        // warning: a refused open leaves the cabinet shut to the guest.
        {"the dealership's stock cabinet opened before the world is locked",
         [](Rig& r) { r.markDealership(kOpenChest); }, {open(kOpenChest)},
         [](const Rig& r) { return stored(r, kOpenChest); }, ItemStack{},
         "the dealership's stock stays shut until the world is locked"},
        {"everything taken out of it as though it had opened", nullptr, {{false, kOpenChest, slots(Slots{}), false}},
         [](const Rig& r) { return stored(r, kOpenChest); }, ItemStack{}, "the guest has not opened that container"},
        {"the cabinet opened once the world is locked", [](Rig& r) { r.w.level.nightmareLocked = true; },
         {open(kOpenChest)}, [](const Rig& r) { return stored(r, kOpenChest); }, ItemStack{}, nullptr},
        // A cage goes in with the animal the host handed over in it, no other.
        {"a cow the host caught for the guest, put in bred",
         [guestId, before](Rig& r) {
             r.host().sendCageCapture(guestId, true, cowInACage(100));
             *before = stored(r, kOtherChest);
         },
         {open(kOtherChest), {false, kOtherChest, putIn(bredCow), false}}, [before](const Rig&) { return *before; },
         bredCow, "a slot holds a caged animal the host never handed the guest"},
        {"the cow put in as it was caught", nullptr, {{false, kOtherChest, putIn(cow), false}},
         [before, cow](const Rig&) {
             Slots s = *before;
             s[19] = cow;
             return s;
         },
         ItemStack{}, nullptr},
        {"the cow taken out again", nullptr, {{false, kOtherChest, putIn(ItemStack{}), false}},
         [before](const Rig&) { return *before; }, ItemStack{}, nullptr},
        {"the cow taken out put back bred", nullptr, {{false, kOtherChest, putIn(bredCow), false}},
         [before](const Rig&) { return *before; }, bredCow,
         "a slot holds a caged animal the host never handed the guest"},
        // Refused, the cow comes back to the guest's game in its cage.
        {"the cow put in a chest just past reach", nullptr,
         {{false, kFarChest, slots(with({{3, of(BlockId::Cobblestone, 9)}, {19, cow}})), false}},
         slots(with({{3, of(BlockId::Cobblestone, 9)}})), cow, "the container is out of the guest's reach", nullptr,
         cow},
    };
}

void sendAll(Rig& r, const std::vector<Send>& sends, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Send& s = sends[i];
        net::Client& c = s.byWitness ? r.witness : r.guest;
        if (s.closing)
            c.closeContainer(s.pos, s.slots(r));
        else
            c.updateContainer(s.pos, s.slots(r), s.readOnly);
        r.wait(0.3);
    }
}

void runContainerRows(bool publicSession)
{
    SCOPED_TRACE(publicSession ? "public" : "private");
    Rig r(publicSession);
    for (const glm::ivec3& pos : {kOpenChest, kOtherChest, kFarChest}) {
        r.world().setBlock(pos.x, pos.y, pos.z, BlockId::Chest);
        r.overworld().containers.set(pos, kStart);
    }
    ASSERT_TRUE(r.join());
    // The guest's pack: what the rows put in that the host did not hand over in them.
    for (const ItemStack& s : {of(BlockId::Cobblestone, 24), ItemStack(items::Stick, 4), ItemStack(items::Diamond, 3)})
        r.host().sendAdminAction(r.guest.myId(),
                                 net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give), s.id, s.count, 0});
    r.host().sendAdminAction(r.witness.myId(), net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                itemOfBlock(BlockId::Planks), 7, 0});
    for (const ContainerRow& row : containerRows(r.guest.myId())) {
        SCOPED_TRACE(row.what);
        if (row.build)
            row.build(r);
        sendAll(r, row.sends, row.sends.size() - 1);
        r.guestHeard.clear();
        r.witnessHeard.clear();
        const Send& last = row.sends.back();
        const Slots sent = last.slots(r);
        // What a refused put gives back to the guest's game: what it put in
        // beyond the host's contents, as much of it as its pack holds.
        std::map<ItemId, int64_t> owed;
        if (row.refusal != nullptr && !last.readOnly) {
            const Slots kept = row.kept(r);
            for (size_t i = 0; i < sent.size(); ++i) {
                if (!sent[i].empty())
                    owed[sent[i].id] += sent[i].count;
                if (!kept[i].empty())
                    owed[kept[i].id] -= kept[i].count;
            }
            for (auto& [item, n] : owed)
                n = std::clamp<int64_t>(n, 0, r.host().givenCount(r.guest.myId(), item));
            std::erase_if(owed, [](const auto& o) { return o.second == 0; });
        }
        // What a refused take costs the guest's game: what it took out, the
        // host's contents holding it still.
        std::map<ItemId, int64_t> retaken;
        if (row.refusal != nullptr && !last.readOnly) {
            const Slots kept = row.shown ? row.shown(r) : row.kept(r);
            for (size_t i = 0; i < sent.size(); ++i) {
                if (!kept[i].empty())
                    retaken[kept[i].id] += kept[i].count;
                if (!sent[i].empty())
                    retaken[sent[i].id] -= sent[i].count;
            }
            std::erase_if(retaken, [](const auto& o) { return o.second <= 0; });
        }
        r.guestLoot.clear();
        r.guestGrants.clear();
        r.guestAdmin.clear();
        testing::internal::CaptureStderr();
        r.guest.updateContainer(last.pos, sent, last.readOnly);
        r.wait(0.5);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(stored(r, last.pos), row.kept(r));
        std::map<ItemId, int64_t> back;
        for (const net::LootGrant& g : r.guestLoot)
            back[g.item] += g.count;
        for (const ItemStack& g : r.guestGrants)
            back[g.id] += g.count;
        if (!row.handedBack.empty()) {
            EXPECT_NE(std::find(r.guestGrants.begin(), r.guestGrants.end(), row.handedBack), r.guestGrants.end())
                << "the stack comes back whole";
        }
        EXPECT_EQ(back, owed) << "a refused put comes back to the guest's game, as far as its pack holds it";
        std::map<ItemId, int64_t> gone;
        for (const net::AdminAction& a : r.guestAdmin)
            if (a.kind == static_cast<uint8_t>(net::AdminActionKind::Take))
                gone[static_cast<ItemId>(a.value)] += a.aux;
        EXPECT_EQ(gone, retaken) << "a refused take goes from the guest's game again";
        if (!row.refused.empty()) {
            EXPECT_FALSE(heardStack(r.witnessHeard, last.pos, row.refused)) << "the witness hears none of it";
            EXPECT_FALSE(heardStack(r.guestHeard, last.pos, row.refused));
        }
        if (row.refusal != nullptr) {
            EXPECT_NE(log.find(std::string("refused: ") + row.refusal), std::string::npos) << log;
            // A refused change of a container the host keeps goes back to its
            // contents; one it never made stays unmade, its loot still to roll.
            const bool kept = r.overworld().containers.get(last.pos) != nullptr;
            if (!last.readOnly && kept) {
                EXPECT_TRUE(heardContents(r.guestHeard, last.pos, row.kept(r)));
            }
            if (!kept) {
                EXPECT_TRUE(r.guestHeard.empty() && r.witnessHeard.empty());
            }
        } else {
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
            EXPECT_TRUE(heardContents(r.witnessHeard, last.pos, row.kept(r))) << "the witness hears the change";
        }
        r.wait(1.1); // one refusal line a second
    }
}

} // namespace

TEST(GuestClaimsContainers, EachClaimIsTakenOnlyWhenASurvivalPlayerThereCouldMakeIt)
{
    runContainerRows(false);
    runContainerRows(true);
}

} // namespace tevak2

namespace tevak2 {

// A machine goes on working while the guest's screen shows what it last
// heard: what the guest takes out of the stack it was shown leaves the slot,
// what the machine made since stays in it and what it (or another player)
// took since is not taken twice: the pack gains what the slot gave, and what
// the guest's game took beyond that goes from it again.
TEST(GuestClaimsContainers, ATakeOutOfAMachineAsItWorksLeavesTheSlotAsTheMachineLeftIt)
{
    const ItemId ore = itemOfBlock(BlockId::IronOre);
    const ItemId gold = items::GoldIngot;
    struct Case {
        const char* what;
        size_t slot;
        ItemId item;
        int32_t shown, since; // the stack shown, and what the machine made (or used) after
        int32_t taken;        // out of those shown; negative: put in from the pack
        ItemId other = ITEM_NONE; // set: the slot holds this instead since, as many
        ItemId swap = ITEM_NONE;  // set: the guest takes all shown and puts one of this in
    };
    const auto stack = [](ItemId item, int32_t n) { return n > 0 ? ItemStack(item, n) : ItemStack{}; };
    const Case cases[] = {
        {"the ingot shown taken, another made since", 2, items::IronIngot, 1, 1, 1},
        {"two of three ingots shown taken, two made since", 2, items::IronIngot, 3, 2, 2},
        {"all the ingots shown taken, none made since", 2, items::IronIngot, 2, 0, 2},
        {"two of five ores shown taken, one smelted since", 0, ore, 5, -1, 2},
        {"both ores shown taken, one smelted since", 0, ore, 2, -1, 2},
        {"both ingots shown taken, another player took them since", 2, items::IronIngot, 2, -2, 2},
        {"one of two ingots shown taken, another player took one since", 2, items::IronIngot, 2, -1, 1},
        {"three ores put into the empty input shown", 0, ore, 0, 0, -3},
        {"two more ores put in as one smelted", 0, ore, 2, -1, -2},
        {"the iron ingots shown taken, gold made in their place since", 2, items::IronIngot, 2, 0, 2, gold},
        {"the ores shown swapped for a coal", 0, ore, 2, 0, 2, ITEM_NONE, items::Coal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r(false);
        r.world().setBlock(kFurnace.x, kFurnace.y, kFurnace.z, BlockId::Furnace);
        // Nothing burns: only the host changes the stack.
        const Slots shown = with({{c.slot, stack(c.item, c.shown)}});
        r.overworld().containers.set(kFurnace, shown);
        ASSERT_TRUE(r.join());
        const uint8_t me = r.guest.myId();
        const int32_t handed = std::max(-c.taken, 0);
        if (handed > 0)
            r.host().noteItemGiven(me, c.item, static_cast<uint32_t>(handed));
        if (c.swap != ITEM_NONE)
            r.host().noteItemGiven(me, c.swap, 1);
        r.guest.updateContainer(kFurnace, shown, true);
        ASSERT_TRUE(r.frameUntil([&] { return heardContents(r.guestHeard, kFurnace, shown); }, 40));
        // Worked before the host next tells the guest of it.
        const int32_t there = c.shown + c.since;
        r.overworld().containers.at(kFurnace)[c.slot] = stack(c.other != ITEM_NONE ? c.other : c.item, there);
        Slots after = shown;
        after[c.slot] = c.swap != ITEM_NONE ? ItemStack(c.swap, 1) : stack(c.item, c.shown - c.taken);
        r.guestAdmin.clear();
        r.guest.updateContainer(kFurnace, after, false);
        r.wait(0.5);
        if (c.other != ITEM_NONE) {
            EXPECT_EQ(stored(r, kFurnace)[c.slot], stack(c.other, there)) << "what is there now stays";
        } else if (c.swap != ITEM_NONE) {
            EXPECT_EQ(stored(r, kFurnace)[c.slot], ItemStack(c.swap, 1));
            EXPECT_EQ(r.host().givenCount(me, c.swap), 0u) << "what went in left the pack";
        } else {
            EXPECT_EQ(stored(r, kFurnace)[c.slot], stack(c.item, there - c.taken));
        }
        const int32_t gave = c.other != ITEM_NONE ? 0 : std::min(c.taken, there);
        EXPECT_EQ(r.host().givenCount(me, c.item), static_cast<uint32_t>(handed + gave))
            << "the pack gains what the slot gave and loses what went in";
        int32_t takenBack = 0;
        for (const net::AdminAction& a : r.guestAdmin)
            if (a.kind == static_cast<uint8_t>(net::AdminActionKind::Take) && a.value == c.item)
                takenBack += a.aux;
        EXPECT_EQ(takenBack, std::max(c.taken - gave, 0)) << "what was no longer there goes from the guest's game";
    }
}

} // namespace tevak2
