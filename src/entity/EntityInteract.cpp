// Right-clicking an entity: taking balls back, the walrus's advice, the retro
// phone, cages, trades, raft kits, sticky cubes, trimming, pickpocketing,
// leads, milking, donkeys, ephedra, steroids, feeding, taming and mounting.

#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/CagedAnimalData.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/World.h"

#include <cmath>
#include <string>

namespace tevak2 {

using namespace detail;
using K = EntityType;

namespace {

// Block ids and item ids share one number space, so casting a block's id yields the item that
// places it.
constexpr ItemId kCornItem = static_cast<ItemId>(BlockId::Corn);
constexpr ItemId kEphedraItem = static_cast<ItemId>(BlockId::EphedraSinica);
constexpr ItemId kCraftingTableItem = static_cast<ItemId>(BlockId::CraftingTable);

// Indexed with talkCount & 3, so the array must keep four entries unless the mask changes with it.
const char* const kWalrusExclamations[] = {" Blub-blub!", " Hrrronk!", " Flap flap!", " Bwoooop!"};

const char* const kPhoneLines[] = {
    "[RETRO PHONE] A warped voice says: KEEP THE SIGNAL ALIVE. Supplies clatter from the receiver.",
    "[RETRO PHONE] Someone whispers tomorrow's weather, then mails you a handful of weed.",
    "[RETRO PHONE] Dial-up screams answer you. Something useful falls out of the handset.",
    "[RETRO PHONE] The caller knows your coordinates. They leave a small peace offering.",
};

bool creative(const Player& p) { return p.mode == GameMode::Creative; }

// The held item is spent, except in creative.
void useUpHeld(Inventory& inv, const Player& p)
{
    // The slot may be empty after this. Callers that read the held id later rely on the copy made
    // in interactEntity.
    if (!creative(p))
        inv.removeOne(inv.selectedHotbar());
}

// Corn is the fallback, so a tameable kind without its own case is tamed with corn. Donkeys take
// an apple in interactDonkey, and rafts need no food.
ItemId tamingFood(EntityType t)
{
    if (t == K::Gubby)
        return items::GubbyMeat;
    if (t == K::Kith50)
        return items::Berry;
    return kCornItem;
}

const char* tamedLine(EntityType t)
{
    switch (t) {
    case K::Gubby: return "<Gubby> Gubby chirps happily and is now your pet!";
    case K::Kith50: return "<Kith50> Kith50 purrs and follows you now.";
    case K::Dungworm: return "<Dungworm> It accepts the corn and curls into a saddle shape.";
    default: return "<Tosko> Tosko accepts the corn and is now your pet.";
    }
}

const char* wantsFoodLine(EntityType t)
{
    switch (t) {
    case K::ScatlingRaft: return "The raft is ready to board.";
    case K::Gubby: return "<Gubby> Gubby sniffs your hand, hoping for some gubby meat.";
    case K::Kith50: return "<Kith50> Kith50 wants berries.";
    case K::Dungworm: return "<Dungworm> It watches the corn in your hand.";
    default: return "<Tosko> Tosko wants corn before letting anyone ride.";
    }
}

const char* mountedLine(EntityType t)
{
    switch (t) {
    case K::ScatlingRaft: return "[RAFT] Boarded. Currents steer the hull; sneak to dismount.";
    case K::Dungworm: return "<Dungworm> Mounted. Sneak to dismount.";
    default: return "<Tosko> Mounted. Sneak to dismount.";
    }
}

} // namespace

// Picks the next crafting step from what the player already has. Fiber together with a table leads
// to the pickaxe recipe, and fiber alone to the table recipe. A table without fiber leads to the
// leaves.
std::string walrusAdvice(const Inventory& inventory, uint32_t talkCount, bool tableNearby)
{
    const int fiber = inventory.count(items::Fiber);
    const bool hasTable = tableNearby || inventory.count(kCraftingTableItem) > 0;
    // With neither fiber nor table the two hints alternate by the parity of talkCount: 0 gives the
    // leaves, 1 the table, 2 the leaves again.
    if (fiber > 0 || (!hasTable && (talkCount & 1u) != 0)) {
        // A table here implies fiber, because the second half of the outer condition needs
        // hasTable to be false. A talkCount of 5 picks exclamation 5 & 3 = 1, " Hrrronk!".
        if (hasTable)
            return std::string("<Walrus> Put your crafting table down and right-click it. A wooden pickaxe needs 3 "
                               "planks, 2 sticks and 2 Plant Fiber.") +
                   kWalrusExclamations[talkCount & 3u];
        return "<Walrus> Make a crafting table: turn a log into planks, then craft 4 planks into a table in your "
               "inventory. Place it and right-click it to make tools.";
    }
    return "<Walrus> Break tree leaves! In your inventory, craft 2 oak, birch, spruce, jungle or palm leaves into 4 "
           "Plant Fiber. Tools need that binding.";
}

// Scans 9 by 9 columns over four layers, from one below the feet to two above, and stops at the
// first table. That is at most 324 block reads per call.
bool walrusTableNearby(const World& world, const glm::vec3& pos)
{
    const int x0 = floorInt(pos.x);
    const int y0 = floorInt(pos.y);
    const int z0 = floorInt(pos.z);
    for (int y = y0 - 1; y <= y0 + 2; ++y)
        for (int z = z0 - 4; z <= z0 + 4; ++z)
            for (int x = x0 - 4; x <= x0 + 4; ++x)
                if (world.getBlock(x, y, z) == BlockId::CraftingTable)
                    return true;
    return false;
}

// The hooks are optional: with no listener set, this and the two helpers below do nothing, and the
// interaction still takes full effect.
void EntityManager::say(const std::string& line) const
{
    if (onChatLine)
        onChatLine(line);
}

void EntityManager::pickupSound() const
{
    if (onPickupSound)
        onPickupSound();
}

void EntityManager::loveBurst(const glm::vec3& at, int particles) const
{
    if (onAffectionParticles)
        onAffectionParticles(at, particles);
}

// Pays out once per phone. The result tells whether the click was used, so a dead line still
// returns true, while an unknown id or another kind of entity returns false.
bool EntityManager::answerRetroPhone(uint32_t netId)
{
    // Id 0 means not registered. Several entities could carry it, so it can't single out a phone.
    if (netId == 0)
        return false;
    Entity* phone = nullptr;
    for (Entity& e : entities_)
        if (e.alive && e.netId == netId) {
            phone = &e;
            break;
        }
    if (phone == nullptr || phone->type != K::RetroPhone)
        return false;
    if (phone->specialUsed) {
        say("[RETRO PHONE] The line is dead.");
        return true;
    }
    // Marked as used before anything is handed out, so a second answer finds the line dead.
    phone->specialUsed = true;
    phone->variant = 1;
    phone->ambientTimer = 0.0f;
    // The two random bits give 0 to 3, so 2 to 5 pieces of weed drop.
    const int n = static_cast<int>(rng() & 3u) + 2;
    // Copied because the spawns below may grow entities_ and move its elements. The phone pointer
    // must not be used after the first drop.
    const glm::vec3 at = phone->pos;
    spawnDrop(at + glm::vec3(0.0f, 0.38f, 0.0f), items::RetroWeed, n, glm::vec3(0.0f));
    // Both low bits are zero in one case of four, which adds an emerald to the weed.
    if ((rng() & 3u) == 0)
        spawnDrop(at + glm::vec3(0.12f, 0.38f, 0.0f), items::Emerald, 1, glm::vec3(0.0f));
    pickupSound();
    loveBurst(at + glm::vec3(0.0f, 0.55f, 0.0f), 8);
    // The line depends on the phone's id and the amount dropped: netId 7 with n = 3 gives 10 & 3 =
    // 2, the third line.
    say(kPhoneLines[(netId + static_cast<uint32_t>(n)) & 3u]);
    return true;
}

// Entry point for a click on an entity. Kinds with one fixed reaction are settled in the switch.
// The rest pass through four rule groups in a fixed order, and the result is true when one of them
// used the click.
bool EntityManager::interactEntity(int index, Player& player, Inventory& inv)
{
    if (index < 0 || static_cast<size_t>(index) >= entities_.size() || !entities_[static_cast<size_t>(index)].alive)
        return false;
    Entity& e = entities_[static_cast<size_t>(index)];
    switch (e.type) {
    case K::Walrus:
        if (onChatLine) {
            // The variant byte counts the talks. It wraps from 255 to 0, and since 256 is a
            // multiple of four, neither the alternating hints nor the exclamations lose their
            // rhythm.
            const uint32_t t = e.variant;
            e.variant = static_cast<uint8_t>(e.variant + 1);
            // The table is looked for around the player, not around the walrus.
            onChatLine(walrusAdvice(inv, t, walrusTableNearby(world_, player.pos)));
        }
        e.specialCd = 30.0f;
        return true;
    case K::PhysicsBall:
    case K::SoftbodyBall:
    case K::ChamberCube: return takeBackBall(e, inv);
    case K::RetroPhone: return answerRetroPhone(e.netId);
    default: break;
    }
    // A copy, not a reference: the rule groups spend or replace the selected stack and still read
    // held.id and held.count as they were at the click.
    const ItemStack held = inv.slot(inv.selectedHotbar());
    const bool holding = !held.empty();
    // In this chain -1 means "no rule matched, ask the next group", 0 ends the search with the
    // click unused, and 1 ends it with the click used. A group that returns 0 therefore blocks all
    // later ones.
    int rule = interactTrade(index, player, inv, held);
    if (rule < 0)
        rule = interactOwnership(index, player, inv, held);
    if (rule < 0)
        rule = interactAnimal(index, player, inv, held);
    if (rule < 0)
        rule = interactTameable(index, player, inv, holding ? held.id : ITEM_NONE);
    return rule > 0;
}

// Returns true even when the inventory is full, so the click counts as used and the ball simply
// stays in the world.
bool EntityManager::takeBackBall(Entity& e, Inventory& inv)
{
    ItemId item = items::PhysicsBall;
    // The low three bits of the variant hold the soft ball's shape, which selects the matching
    // item.
    if (e.type == K::SoftbodyBall)
        item = softbodyItemForShape(e.variant & 7);
    else if (e.type == K::ChamberCube)
        item = ItemRegistry::byName("test_cube");
    const bool ball = e.type != K::ChamberCube;
    // The call returns what did not fit. With a count of one, a nonzero result means nothing was
    // added, so the entity must stay alive.
    if (inv.addCollected(item, 1) != 0) {
        say(ball ? "[BALL] Your inventory is full." : "[CUBE] Your inventory is full.");
        return true;
    }
    // Only marks the entity dead. The element stays in the list, which is why its position, size
    // and id can still be read below.
    e.alive = false;
    if (e.type == K::SoftbodyBall && softBalls.release)
        softBalls.release(e.netId);
    pickupSound();
    if (ball) {
        loveBurst(e.pos + glm::vec3(0.0f, 0.5f * e.size.y, 0.0f), 4);
        say(e.type == K::SoftbodyBall ? "[SOFTBODY BALL] Returned to your inventory."
                                      : "[PHYSICS BALL] Returned to your inventory.");
    }
    return true;
}

// Cages, the trader, raft kits, sticky cubes, trimming and pickpocketing:
// 1 used, 0 not used, -1 no rule matched.
int EntityManager::interactTrade(int index, Player& player, Inventory& inv, const ItemStack& held)
{
    Entity& e = entities_[static_cast<size_t>(index)];
    const bool holding = !held.empty();
    if (holding && held.id == items::EmptyAnimalCage && isCageableAnimal(e.type)) {
        CagedAnimalData record;
        // On failure the cage is not touched, so the player keeps it and can try again.
        if (!captureAnimal(index, record)) {
            say("[CAGE] This animal cannot be moved while mounted.");
            return 1;
        }
        ItemStack caged(items::AnimalCage, 1);
        caged.caged = record;
        ItemStack& slot = inv.slot(inv.selectedHotbar());
        // In creative the empty cage stays and a filled one is added. Otherwise one cage leaves a
        // larger stack, or a single cage is replaced in its own slot, which needs no free space.
        if (creative(player)) {
            inv.addCollected(caged);
        } else if (held.count > 1) {
            inv.removeOne(inv.selectedHotbar());
            inv.addCollected(caged);
        } else {
            slot = caged;
        }
        pickupSound();
        loveBurst(e.pos + glm::vec3(0.0f, 0.7f, 0.0f), 5);
        say("[CAGE] Animal secured. Hover the cage in your inventory to inspect its traits.");
        return 1;
    }
    if (e.type == K::ScatlingTrader) {
        if (!holding || held.id != items::Emerald) {
            say("<Scatling Trader> One emerald buys resin, a gas canister, or a stronghold map.");
            return 1;
        }
        // The goods go round in sevens: the map last, the gas on the odd trades of the round.
        const int k = e.variant % 7;
        useUpHeld(inv, player);
        if (k == 6) {
            inv.add(items::ScatlingStrongholdMap, 1);
            say("<Scatling Trader> Jackpot. Follow the map to the buried palace.");
        } else if (k % 2 == 1) {
            inv.add(items::MethaneCanister, 1);
            say("<Scatling Trader> Fresh marsh gas. It burns three times as long as coal.");
        } else {
            inv.add(items::SepticResin, 3);
            say("<Scatling Trader> Septic resin. Waterproof boots won't leak.");
        }
        e.variant = static_cast<uint8_t>(e.variant + 1);
        pickupSound();
        return 1;
    }
    // The kit items must have consecutive ids with the storage kit first, since the distance from
    // it is the kit's bit in the raft's variant. The third kit has distance 2 and so bit value 4.
    if (e.type == K::ScatlingRaft && holding && held.id >= items::RaftStorageKit && held.id <= items::RaftDredgingKit) {
        const uint8_t bit = static_cast<uint8_t>(1u << (held.id - items::RaftStorageKit));
        // Each kit fits once. A repeated one is refused before useUpHeld, so it is not lost.
        if ((e.variant & bit) != 0) {
            say("[RAFT] That attachment is already installed.");
            return 1;
        }
        e.variant = static_cast<uint8_t>(e.variant | bit);
        useUpHeld(inv, player);
        // Armour sets the health to 1.75 times the kind's maximum, whatever it was before: a
        // maximum of 20 would give 35.
        if (held.id == items::RaftArmorKit)
            e.health = mobDef(e.type).maxHealth * 1.75f;
        pickupSound();
        loveBurst(e.pos + glm::vec3(0.0f, e.size.y, 0.0f), 8);
        say(std::string("[RAFT] Installed ") + ScatlingCampaign::raftUpgradeName(bit) + ".");
        return 1;
    }
    // Bit 0 is the storage kit, so only a raft with that kit opens its cargo. Without sneaking,
    // the click goes on to boarding.
    if (e.type == K::ScatlingRaft && player.sneaking && (e.variant & 1) != 0) {
        // The cargo is a single stack, created on first opening, since front() on an empty vector
        // is undefined.
        if (e.inventory.empty())
            e.inventory.emplace_back();
        if (onOpenPouch)
            onOpenPouch(e.netId, e.inventory.front());
        say("[RAFT] Cargo rack opened.");
        return 1;
    }
    if (e.type == K::ToskoCube && holding && held.id == items::Slimeball) {
        if (e.stickyTosko) {
            say("<Tosko> Tosko is already sticky.");
            return 1;
        }
        e.stickyTosko = true;
        e.stickyUp = glm::vec3(0.0f, 1.0f, 0.0f);
        useUpHeld(inv, player);
        pickupSound();
        loveBurst(e.pos + glm::vec3(0.0f, e.size.y, 0.0f), 6);
        say("<Tosko> Tosko becomes sticky. Ride onto walls and ceilings!");
        return 1;
    }
    if (e.type == K::Blastling && holding && held.id == items::HedgeTrimmers) {
        if (e.specialUsed) {
            say("This blastling has already been trimmed.");
            return 1;
        }
        // One harvest per blastling. The trimmers are a tool and are not used up.
        e.specialUsed = true;
        inv.add(items::BlastlingBalls, 1);
        pickupSound();
        say("You carefully obtain Blastling Balls. This blastling has no more to give.");
        return 1;
    }
    if (e.type == K::Villager && player.sneaking)
        return pickpocket(e, player, inv) ? 1 : 0;
    return -1;
}

// A villager's variant serves as its count of loose emeralds. The theft succeeds only from outside
// the villager's field of view, and each success takes one emerald.
bool EntityManager::pickpocket(Entity& v, const Player& player, Inventory& inv)
{
    glm::vec3 d(player.pos.x - v.pos.x, 0.0f, player.pos.z - v.pos.z);
    // A zero vector can't be normalised. A player standing exactly on the villager keeps a
    // direction near zero, which fails the view test below and goes unseen.
    if (glm::length(d) > 0.001f)
        d = glm::normalize(d);
    // The stock is rolled on the first attempt, even one that gets caught: netId 12 gives 12 % 5 +
    // 1 = 3. specialUsed marks a villager already emptied, so a stock of 0 is not rolled again.
    if (v.variant == 0 && !v.specialUsed) {
        const uint32_t s = v.netId != 0 ? v.netId : rng();
        v.variant = static_cast<uint8_t>(s % 5 + 1);
    }
    const float y = v.yaw / kRadToDeg;
    // The dot product is the cosine of the angle between the villager's facing and the player.
    // Above 0.28 means within about 74 degrees to either side. At yaw 0 a player towards +x gives
    // 1 and is caught, one towards -x gives -1.
    if (d.x * std::cos(y) + d.z * std::sin(y) > 0.28f) {
        const glm::vec3 at = v.pos;
        // Covers the living villagers within 28 blocks, the victim included, and points them at
        // the place of the theft.
        for (Entity& o : entities_)
            if (o.alive && o.type == K::Villager && glm::length(o.pos - at) <= 28.0f) {
                o.angry = true;
                o.alert = 90.0f;
                o.focusPos = player.pos;
            }
        say("The villager catches you. The whole market turns hostile!");
        if (onReputationChange)
            onReputationChange(-25, "caught");
        return true;
    }
    if (v.variant == 0) {
        say("This villager has nothing loose left to steal.");
        return true;
    }
    const bool last = v.variant == 1;
    v.variant = static_cast<uint8_t>(v.variant - 1);
    // Set exactly when the stock falls to 0, which tells an emptied villager from one not yet
    // rolled.
    v.specialUsed = last;
    inv.add(items::Emerald, 1);
    pickupSound();
    if (onReputationChange)
        onReputationChange(-3, "theft");
    say(last ? "You lift the villager's last loose emerald without being seen."
             : "You lift one emerald without being seen. The villager still has a few loose.");
    return true;
}

// Owners, leads, milking, the firehouse employee and donkeys.
int EntityManager::interactOwnership(int index, Player& player, Inventory& inv, const ItemStack& held)
{
    Entity& e = entities_[static_cast<size_t>(index)];
    const bool holding = !held.empty();
    // An animal leashed or tamed by another player ends the chain with 0, so the later groups
    // can't feed, dose or mount it either.
    if ((e.leashed || e.tamed) && e.ownerPlayer != 0)
        return 0;
    // Comes before the other uses: a click on a leashed animal takes the lead off whatever is
    // held, and milking or feeding needs another click. Creative gets no lead back because
    // attaching it cost none.
    if (e.leashed) {
        e.leashed = false;
        if (!creative(player))
            inv.addCollected(items::Lead, 1);
        say("Lead removed.");
        pickupSound();
        return 1;
    }
    if (holding && held.id == items::Lead && isLeashableAnimal(e.type)) {
        e.leashed = true;
        e.wishDir = glm::vec3(0.0f);
        useUpHeld(inv, player);
        say("Animal attached to lead. Right-click it again to release.");
        pickupSound();
        return 1;
    }
    if ((e.type == K::Cow || e.type == K::Fow) && holding && held.id == items::Bucket) {
        if (creative(player)) {
            inv.add(items::MilkBucket, 1);
        } else if (held.count == 1) {
            // The single bucket is swapped in place, so milking works with a full inventory.
            inv.slot(inv.selectedHotbar()) = ItemStack(items::MilkBucket, 1);
        } else {
            inv.removeOne(inv.selectedHotbar());
            inv.add(items::MilkBucket, 1);
        }
        pickupSound();
        return 1;
    }
    if (e.type == K::FirehouseEmployee) {
        if (holding && held.id == items::Clampy) {
            // The position is saved for the replacement. Clampy itself is not used up.
            const glm::vec3 at = e.pos;
            e.alive = false;
            // The list may grow here: e is not used after the spawn.
            Entity& hostile = spawn(K::HostileFirehouseEmployee, at);
            hostile.angry = true;
            hostile.alert = 30.0f;
            say("<Firehouse Employee> You brought Clampy into my store. Mustard time.");
        } else {
            say("<Firehouse Employee> Bring me Clampy if you want the Jade Zuvovoz Shard.");
        }
        return 1;
    }
    // Must come before the feeding rules. A donkey click that matches nothing returns -1, so
    // breeding food still reaches interactAnimal.
    if (e.type == K::Donkey)
        return interactDonkey(e, player, inv, held);
    return -1;
}

int EntityManager::interactDonkey(Entity& e, Player& player, Inventory& inv, const ItemStack& held)
{
    const bool holding = !held.empty();
    if (player.riding) {
        // While riding, a click on a donkey without a rider does nothing, so the player can't
        // switch mounts without dismounting first.
        if (!e.ridden)
            return 0;
        dismount(e, player);
        say("<Donkey> You dismount safely.");
        return 1;
    }
    if (!e.tamed && holding && held.id == items::Apple) {
        useUpHeld(inv, player);
        e.tamed = true;
        e.health = mobDef(e.type).maxHealth;
        e.wishDir = glm::vec3(0.0f);
        e.focusPos = player.pos;
        e.homePos = player.pos;
        pickupSound();
        loveBurst(e.pos + glm::vec3(0.0f, e.size.y, 0.0f), 8);
        say("<Donkey> It accepts the apple and trusts you now.");
        return 1;
    }
    if (!e.tamed && !holding) {
        say("<Donkey> It watches your hands. Try offering an Apple.");
        return 1;
    }
    // Mounting a donkey takes an empty hand. With an item held, the click passes on to the next
    // group.
    if (e.tamed && !holding) {
        mountEntity(e, player);
        say("<Donkey> Mounted. Sneak to dismount.");
        return 1;
    }
    return -1;
}

// Stops the mount's own movement and clears the rider's leftover input before syncRider runs.
// Vertical speed is kept, so a mount in mid-air goes on falling.
void EntityManager::mountEntity(Entity& e, Player& player) const
{
    e.ridden = true;
    // Ages below 0 mark a baby, so mounting one makes it an adult.
    e.age = 0.0f;
    e.wishDir = glm::vec3(0.0f);
    e.vel.x = 0.0f;
    e.vel.z = 0.0f;
    player.rideVelocity = glm::vec3(0.0f);
    player.rideJump = false;
    syncRider(e, player, 0.0f);
}

// Ephedra, steroids, feeding and the animal hint.
int EntityManager::interactAnimal(int index, Player& player, Inventory& inv, const ItemStack& held)
{
    Entity& e = entities_[static_cast<size_t>(index)];
    const bool holding = !held.empty();
    const bool cageable = isCageableAnimal(e.type);
    if (cageable && holding && held.id == kEphedraItem) {
        e.health -= ephedraDamage(e.type);
        e.hurtTime = 0.45f;
        // The yield and the fatal check are both taken before the kill, and killMob runs last, so
        // a dying animal still gives its urine and e is not read afterwards.
        const int n = ephedrineProduction(e);
        const bool dies = e.health <= 0.0f;
        useUpHeld(inv, player);
        inv.add(items::EphedrineInfusedAnimalUrine, n);
        pickupSound();
        say("The animal loses 25% max health and produces " + std::to_string(n) + " ephedrine-infused urine.");
        if (dies)
            killMob(index, -1);
        return 1;
    }
    if (cageable && holding && held.id == items::SteroidShot) {
        // When the shot is refused it stays in the hand, but the click still counts as used.
        if (applySteroid(index)) {
            useUpHeld(inv, player);
            pickupSound();
            say("[ANIMAL] Meat yield, move speed, and body size increased; permanently sterile.");
        }
        return 1;
    }
    const ItemId food = breedingFood(e.type);
    // Kinds without a breeding food report ITEM_NONE, which must never match a held item.
    if (holding && food != ITEM_NONE && held.id == food && isPassive(e.type)) {
        const AnimalFeedOutcome outcome = feedAnimal(index);
        // Food is spent only when the animal became ready or a baby grew. Busy explains itself,
        // and other outcomes pass silently, but the click is used in each case.
        if (outcome == AnimalFeedOutcome::AdultReady || outcome == AnimalFeedOutcome::BabyGrew) {
            useUpHeld(inv, player);
            pickupSound();
        } else if (outcome == AnimalFeedOutcome::Busy) {
            say("[ANIMAL] Already ready to breed, or still resting after its last offspring.");
        }
        return 1;
    }
    // The hint ends the chain for cageable kinds, so they don't reach the taming rules below.
    if (cageable) {
        say("[ANIMAL] Breed this animal with Animal Feed. Craft it from sweet potatoes, corn, apples, berries, hay, or "
            "tall grass.");
        return 1;
    }
    return -1;
}

// Taming and riding of the tameable kinds other than the donkey.
int EntityManager::interactTameable(int index, Player& player, Inventory& inv, ItemId heldId)
{
    Entity& e = entities_[static_cast<size_t>(index)];
    if (!isTameable(e.type) || e.type == K::Donkey)
        return 0;
    if (player.riding) {
        if (!e.ridden)
            return 0;
        dismount(e, player);
        say("<Tosko> The ride ends, but the bond remains.");
        return 1;
    }
    // A tamed Kith50 opens its pouch whatever is held and is never mounted.
    if (e.tamed && e.type == K::Kith50) {
        if (e.inventory.empty())
            e.inventory.emplace_back();
        if (onOpenPouch)
            onOpenPouch(e.netId, e.inventory.front());
        say("<Kith50> Kith50 rolls over and opens its tiny pouch.");
        loveBurst(e.pos + glm::vec3(0.0f, e.size.y, 0.0f), 4);
        return 1;
    }
    const bool raft = e.type == K::ScatlingRaft;
    // The ITEM_NONE test keeps an empty hand from counting as food. Taming uses this click, so
    // riding takes a second one.
    if (!e.tamed && !raft && heldId != ITEM_NONE && heldId == tamingFood(e.type)) {
        useUpHeld(inv, player);
        e.tamed = true;
        e.age = 0.0f;
        e.breedCooldown = 0.0f;
        e.health = mobDef(e.type).maxHealth;
        e.wishDir = glm::vec3(0.0f);
        e.hurtTime = 0.45f;
        e.focusPos = player.pos;
        e.homePos = player.pos;
        pickupSound();
        say(tamedLine(e.type));
        return 1;
    }
    if (!e.tamed) {
        say(wantsFoodLine(e.type));
        // A raft needs no food: it is claimed here and boarded further down within the same click.
        if (!raft)
            return 1;
        e.tamed = true;
    }
    if (e.type == K::ToskoCube || e.type == K::Dungworm || raft) {
        e.tamed = true;
        mountEntity(e, player);
        say(mountedLine(e.type));
        return 1;
    }
    // Tamed kinds that can't be ridden, such as Gubby, end here with the click unused.
    return 0;
}

} // namespace tevak2
