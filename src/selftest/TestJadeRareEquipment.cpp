/*
 * Checks the Jade rare equipment against fixed expected values: drop chances, registry names,
 * recipe tabs, effects, fusing rituals, volleys and summoned spirits. The entry point at the end
 * sets up the tables and recipes first, because the helpers read them, and then runs the helpers
 * one after another. Helpers that need entities build their own RareFloor, so nothing alive
 * carries over from one check to the next. The others work on a bare Player or Inventory, or on
 * the tables alone.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "crafting/Crafting.h"
#include "entity/MobData.h"
#include "game/sidemodes/LunarRelics.h"
#include "game/sidemodes/SuperSucky.h"
#include "ui/InventoryScreen.h"
#include "ui/RandomInstalledFont.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace tevak2 {

namespace {

// Raw ids, tied to their registry names in rareGiftAndTabs. That helper runs before rareRelics, so
// a renumbered item shows up there as a name mismatch before the fusing checks use it.
constexpr ItemId kRareWireStrippers = 798;
constexpr ItemId kRareRoseFlintShears = 800;

// True if some entry of the mob's drop table gives exactly one of the item at this chance; an
// entry for one to two pieces does not match. The chance is compared with a tolerance because it
// is a float, and even the rarest one asked for here, 0.001, is a hundred times that tolerance.
bool hasDrop(EntityType type, ItemId item, float chance)
{
    const auto& drops = mobDef(type).drops;
    return std::any_of(drops.begin(), drops.end(), [&](const MobDef::Drop& d) {
        return d.id == item && d.minN == 1 && d.maxN == 1 && std::fabs(d.chance - chance) < 0.00001f;
    });
}

// The one-chunk stone floor at y 63 with its own manager, and the player and
// inventory every update of the suite receives.
struct RareFloor {
    // Declared ahead of mobs, so it is destroyed after the manager that was built on it.
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<EntityManager> mobs;
    std::unique_ptr<Player> player = std::make_unique<Player>();
    std::unique_ptr<Inventory> inventory = std::make_unique<Inventory>();

    explicit RareFloor(uint32_t seed)
    {
        // The stone fills y 63, so its top face is at y 64, the height at which the player stands
        // and the mobs are spawned.
        selftest::fillCells(*world, {0, 63, 0}, {15, 63, 15}, BlockId::Stone);
        mobs = std::make_unique<EntityManager>(*world, seed, DimId::Overworld);
        player->pos = {14.5f, 64.0f, 14.5f};
    }
    void step(float dt) { selftest::stepEntities(*mobs, *player, *inventory, dt, dt, false, false, false); }
    // Tests the alive flag too, so an entity that has been killed but still sits in the list is
    // not counted.
    int live(EntityType type, uint8_t variant) const
    {
        int n = 0;
        for (const Entity& e : mobs->entities())
            n += e.alive && e.type == type && e.variant == variant ? 1 : 0;
        return n;
    }
};

void rareDropsAndNames()
{
    CHECK(hasDrop(EntityType::Mint, items::MintSpear, 0.75f));
    CHECK(hasDrop(EntityType::Wolfinia, items::WolfSpiritTome, 0.75f));
    CHECK(hasDrop(EntityType::Wolfinia, itemOfBlock(BlockId::SuperSuckyMachine), 0.001f));
    CHECK(hasDrop(EntityType::Foxblade, items::FoxbladeSword, 0.75f));
    CHECK(std::string(ItemRegistry::get(items::FoxbladeSword).name) == "tailless");
    // Both names must lead to the same id, while the registry entry itself reports only
    // "tailless".
    CHECK(ItemRegistry::byName("tailless") == items::FoxbladeSword);
    CHECK(ItemRegistry::byName("foxblade_sword") == items::FoxbladeSword);
    CHECK(ItemRegistry::get(items::MintSpear).attackDamage <= 3.25f);
    CHECK(ItemRegistry::get(items::MintSpear).attackSpeed >= 3.2f);
}

// The carved shape is a rounded 5x5x5 cube. An offset such as (2,1,1) has squared length 6 and
// stays, while (2,2,0) has 8 and is left out. Cells with two or three coordinates at distance 2
// number 12 + 24 + 8 = 44, and 125 - 44 gives the 81 expected.
void rareVacuumShape()
{
    const glm::ivec3 vacuumCenter{12, 70, -5};
    const std::vector<glm::ivec3> vacuum = SuperSucky::carveCells(vacuumCenter);
    CHECK(vacuum.size() == 81);
    CHECK(std::find(vacuum.begin(), vacuum.end(), vacuumCenter) != vacuum.end());
    // The corner offset (2,2,2) lies inside the cube but has squared length 12, so it must be
    // missing.
    CHECK(std::find(vacuum.begin(), vacuum.end(), vacuumCenter + glm::ivec3(2)) == vacuum.end());
    for (const glm::ivec3& c : vacuum) {
        const glm::ivec3 d = c - vacuumCenter;
        CHECK(std::abs(d.x) <= 2 && std::abs(d.y) <= 2 && std::abs(d.z) <= 2);
        CHECK(d.x * d.x + d.y * d.y + d.z * d.z <= 6);
    }
}

// The live shots of one volley, each checked for its owner.
int rareVolley(uint32_t seed, bool lunar)
{
    RareFloor floor(seed);
    const uint8_t owner = lunar ? 3 : 7;
    if (lunar)
        floor.mobs->spawnLunarVolley({2, 66, 2}, {48, 0, 0}, owner, 1.0f);
    else
        floor.mobs->spawnMintVolley({2, 66, 2}, {38, 0, 0}, owner, 1.0f);
    // The volley goes through one update before it is counted, so a shot that dies on its first
    // step is missing from the total.
    floor.step(0.01f);
    const EntityType kind = lunar ? EntityType::Projectile : EntityType::Arrow;
    // Type and variant together pick out the volley; any other entity is passed over and does not
    // fail the owner check.
    const uint8_t variant = lunar ? 6 : 4;
    int shots = 0;
    for (const Entity& e : floor.mobs->entities()) {
        if (!e.alive || e.type != kind || e.variant != variant)
            continue;
        ++shots;
        CHECK(e.ownerPlayer == owner);
    }
    return shots;
}

void rareGiftAndTabs()
{
    CHECK(ItemRegistry::get(items::LunarTrinityGift).attackDamage == 50.0f);
    CHECK(ItemRegistry::get(items::LunarTrinityGift).jadeNative);
    const BlockDef& crystal = BlockRegistry::get(BlockId::ShinyMoonCrystal);
    CHECK(crystal.solid);
    CHECK(crystal.lightEmission >= 10);
    CHECK(crystal.minTier == tier::Elemental);
    CHECK(std::string(ItemRegistry::get(items::MintSpear).name) == "mint_spear");
    CHECK(std::string(ItemRegistry::get(items::WolfSpiritTome).name) == "wolf_spirit_tome");
    CHECK(std::string(ItemRegistry::get(items::LunarTrinityGift).name) == "lunar_trinitys_gift");
    CHECK(std::string(ItemRegistry::get(items::DuskSword).name) == "sword_of_the_dusk_heart");
    CHECK(std::string(ItemRegistry::get(items::DawnSword).name) == "sword_of_the_dawn_heart");
    CHECK(std::string(BlockRegistry::get(BlockId::SuperSuckyMachine).name) == "super_sucky_machine");
    CHECK(std::string(BlockRegistry::get(BlockId::ShinyMoonCrystal).name) == "shiny_moon_crystal");
    CHECK(InventoryScreen::creativeCategoryContains(items::WolfSpiritTome, 3));
    CHECK(ItemRegistry::byName("wire_strippers") == kRareWireStrippers);
    CHECK(ItemRegistry::byName("rose_flint_shears") == kRareRoseFlintShears);

    const std::vector<Recipe>& allRecipes = Crafting::recipes();
    // The wire recipe stands in for the machine recipes that category 6 has to list. The end()
    // test comes first in the CHECK, so the iterator is not dereferenced when no recipe yields
    // wire.
    const auto machineRecipe = std::find_if(allRecipes.begin(), allRecipes.end(), [](const Recipe& r) {
        return r.out.id == itemOfBlock(BlockId::Wire);
    });
    CHECK(machineRecipe != allRecipes.end() && InventoryScreen::craftCategoryContains(*machineRecipe, 6));
    // The counterexample is built by hand and not looked up: a recipe for the Hand station must
    // stay out of category 6.
    Recipe ordinary;
    ordinary.in = {{3, 1}};
    ordinary.out = ItemStack{1, 1};
    ordinary.station = Station::Hand;
    CHECK(!InventoryScreen::craftCategoryContains(ordinary, 6));
}

// Takes one player through four credited kills. Each kill raises foxfireBonus by one, which is
// worth 2 damage, and creditFoxfireKill returns false three times and then true on the fourth.
void rareFoxfire()
{
    auto foxfire = std::make_unique<Player>();
    foxfire->startFoxfire(15.0f);
    CHECK(foxfire->hasEffect(EffectType::Foxfire));
    CHECK(foxfire->effectAmplifier(EffectType::Foxfire) == 0);
    CHECK(!foxfire->creditFoxfireKill());
    CHECK(foxfire->foxfireBonus == 1);
    CHECK(foxfire->foxfireDamageBonus() == 2.0f);
    // Nothing else has been applied to this new player, so the last effect is the Foxfire one. It
    // is cut to 2 to show that a refresh restores the full 15 and keeps the kill already counted.
    foxfire->effects.back().timeLeft = 2.0f;
    foxfire->refreshFoxfire();
    CHECK(std::fabs(foxfire->effects.back().timeLeft - 15.0f) < 0.001f);
    CHECK(foxfire->foxfireBonus == 1);
    CHECK(!foxfire->creditFoxfireKill());
    CHECK(!foxfire->creditFoxfireKill());
    CHECK(foxfire->creditFoxfireKill());
    CHECK(foxfire->foxfireBonus == 4);
    CHECK(foxfire->foxfireDamageBonus() == 8.0f);
    // Base 10 plus 4 kills at 2 each gives 18.
    CHECK(std::fabs(foxfire->damageFromBase(10.0f) - 18.0f) < 0.001f);
    // Starting it anew forgets the kills.
    foxfire->startFoxfire(15.0f);
    CHECK(foxfire->foxfireBonus == 0);
}

void rareRelics()
{
    auto cutters = std::make_unique<Inventory>();
    cutters->selected = 0;
    cutters->slot(0) = ItemStack{kRareWireStrippers, 1};
    cutters->offhand() = ItemStack{kRareRoseFlintShears, 1};
    // The wrong block is tried first. The fuse on the next line succeeds with the same two tools,
    // which shows that the refusal consumed nothing.
    CHECK(!LunarPliers::tryFuse(*cutters, BlockId::Stone));
    CHECK(LunarPliers::tryFuse(*cutters, BlockId::ShinyMoonCrystal));
    CHECK(cutters->slot(0).id == items::LunarPliers);
    CHECK(cutters->offhand().empty());
    CHECK(cutters->slot(0).count == 1);
    // The first fuse left the pliers in the selected slot and the offhand empty, so the
    // ingredients are gone and a second try must fail.
    CHECK(!LunarPliers::tryFuse(*cutters, BlockId::ShinyMoonCrystal));
    CHECK(std::string(ItemRegistry::get(items::LunarPliers).name) == "lunar_pliers");

    auto ritual = std::make_unique<Inventory>();
    ritual->selected = 0;
    ritual->slot(0) = ItemStack{items::DuskSword, 1};
    ritual->offhand() = ItemStack{items::DawnSword, 1};
    // The ritual needs both swords held, one in the selected slot and one in the offhand, and the
    // three catalysts elsewhere in the hotbar. Success puts the gift in place of the held sword,
    // empties the offhand and uses up the tome, so repeating it fails.
    ritual->slot(1) = ItemStack{items::WolfSpiritTome, 1};
    ritual->slot(2) = ItemStack{items::FoxbladeSword, 1};
    ritual->slot(3) = ItemStack{items::MintSpear, 1};
    CHECK(LunarTrinity::holdingHeartSwords(*ritual));
    CHECK(LunarTrinity::hotbarHasCatalysts(*ritual));
    CHECK(LunarTrinity::tryCraftGift(*ritual));
    CHECK(ritual->slot(0).id == items::LunarTrinityGift);
    CHECK(ritual->offhand().empty());
    CHECK(!LunarTrinity::hotbarHas(*ritual, items::WolfSpiritTome));
    CHECK(!LunarTrinity::tryCraftGift(*ritual));
}

void rareKillMarker()
{
    RareFloor floor(0x7712);
    const uint32_t cow = floor.mobs->spawn(EntityType::Cow, {4, 64, 4}).netId;
    // damageEntity takes a list index while spawn hands out a net id, so the id is translated
    // first. With health set to 1, the 2 damage credited to player 7 is a killing blow.
    const int index = floor.mobs->indexOfNetId(cow);
    floor.mobs->mutableEntities()[static_cast<size_t>(index)].health = 1.0f;
    floor.mobs->damageEntity(index, 2.0f, glm::vec3(0.0f), false, 7);
    int killMarkers = 0;
    // The kill marker is an entry with the kExperienceOnly item and a count of zero. Other entries
    // in the drained list are ignored, and exactly one marker must be there for the one kill.
    for (const EntityManager::CreditedLoot& l : floor.mobs->drainCreditedLoot())
        killMarkers += l.player == 7 && l.item == EntityManager::CreditedLoot::kExperienceOnly && l.count == 0 ? 1 : 0;
    CHECK(killMarkers == 1);
}

void rareSpirits()
{
    RareFloor spiritMobs(0x7711);
    const uint32_t targetId = spiritMobs.mobs->spawn(EntityType::Zombie, {10.5f, 64, 8.5f}).netId;
    const uint32_t firstSpirit = spiritMobs.mobs->summonSpiritWolf({4.5f, 64, 8.5f}, targetId, 9);
    CHECK(firstSpirit != 0);
    Entity* first = selftest::findByNetId(*spiritMobs.mobs, firstSpirit);
    CHECK(first && first->variant == 255 && first->shielded && first->ownerPlayer == 9 &&
          first->spiritTarget == targetId);
    if (first) {
        const float before = first->health;
        spiritMobs.mobs->damageEntity(spiritMobs.mobs->indexOfNetId(firstSpirit), 200.0f, glm::vec3(0.0f), false, -1);
        // The spirit is looked up again by id after the hit. Its health must be exactly what it
        // was, although 200 damage was dealt to a shielded entity.
        CHECK(selftest::findByNetId(*spiritMobs.mobs, firstSpirit)->health == before);
    }
    // A second summon for the same owner and target returns 0, the value for no spirit, and must
    // leave the first one in place.
    const uint32_t duplicate = spiritMobs.mobs->summonSpiritWolf({4.5f, 64, 8.5f}, targetId, 9);
    CHECK(duplicate == 0);
    CHECK(spiritMobs.mobs->indexOfNetId(firstSpirit) >= 0);
    // The target is switched off directly instead of being damaged. One step later its spirit must
    // have left the list, as it has nothing to hunt.
    if (Entity* target = selftest::findByNetId(*spiritMobs.mobs, targetId))
        target->alive = false;
    spiritMobs.step(0.05f);
    CHECK(spiritMobs.mobs->indexOfNetId(firstSpirit) < 0);

    // A new floor keeps the earlier spirit out of the counts. The trinity is one spirit of each of
    // three types, all carrying variant 255, so each type is counted separately; a pack of three
    // of one kind would fail.
    RareFloor trinity(0x8822);
    const uint32_t zombie = trinity.mobs->spawn(EntityType::Zombie, {11.5f, 64, 8.5f}).netId;
    const int packCount = trinity.mobs->summonSpiritTrinity({5.5f, 64, 8.5f}, zombie, 4);
    CHECK(packCount == 3);
    CHECK(trinity.live(EntityType::Wolfinia, 255) == 1);
    CHECK(trinity.live(EntityType::Kith68, 255) == 1);
    CHECK(trinity.live(EntityType::Kith67, 255) == 1);
}

} // namespace

void testJadeRareEquipmentAndUtilities()
{
    selftest::describe("Jade rare equipment, utility blocks, and credits font selection");
    selftest::initTables();
    Crafting::init();
    rareDropsAndNames();
    rareVacuumShape();
    const int mintProjectiles = rareVolley(0x5511, false);
    CHECK(mintProjectiles == 5);
    rareGiftAndTabs();
    rareFoxfire();
    rareRelics();
    const int lunarProjectiles = rareVolley(0x6611, true);
    CHECK(lunarProjectiles == LunarTrinity::kVolleyCount);
    rareKillMarker();
    rareSpirits();
    std::set<uint64_t> fontChoices;
    // An even random spread of 128 draws over 97 remainders would hit about 71 of them. Requiring
    // more than 64 therefore catches a mix that bunches its results.
    for (uint64_t seed = 0; seed < 128; ++seed)
        fontChoices.insert(RandomInstalledFont::pickMix(seed) % 97);
    CHECK(fontChoices.size() > 64);
}

} // namespace tevak2
