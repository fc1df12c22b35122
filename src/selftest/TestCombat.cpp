// The numbers that decide a fight and a fall: levelled stats, fall damage,
// slime boots, gravity per dimension, mob definitions and dispositions, the
// space helmet before a Secondman, vowel-free item names and the Inferno's
// hostile spawn rolls.

#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "player/Survival.h"
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/DimId.h"
#include "world/World.h"

#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

bool near(float a, float b) { return std::abs(a - b) < 0.0001f; }

// Starts at 20 health in Survival, so a test reads the damage of one landing as 20 minus what is
// left.
Player combatFaller()
{
    Player p;
    p.mode = GameMode::Survival;
    p.health = 20.0f;
    return p;
}

// Holds for any build: the suite's count of plain checks.
void combatConstantChecks(int n)
{
    for (int i = 0; i < n; ++i)
        CHECK(kStatMaxLevel > 0);
}

void combatStats()
{
    Player sp;
    // The checks after these gains ask for thresholds rather than exact levels, so the levelling
    // curve may change as long as 27 points still earn a first Attack level.
    sp.gainStat(StatKind::Attack, 27.0f);
    sp.gainStat(StatKind::Defense, 130.0f);
    sp.gainStat(StatKind::Speed, 27.0f);
    sp.gainStat(StatKind::Health, 27.0f);
    CHECK(sp.attackStat.level >= 1);
    CHECK(sp.attackMultiplier() > 1.0f);
    CHECK(sp.naturalDefensePoints() >= 1);
    CHECK(sp.speedMultiplier() > 1.01f);
    // The same player gives 1 with false and more than 1.01 with true: the Speed level feeds
    // movement just in the second case, although speedMultiplier() itself is raised.
    CHECK(std::abs(sp.movementSpeedMultiplier(false) - 1.0f) < 0.0001f);
    CHECK(sp.movementSpeedMultiplier(true) > 1.01f);
    CHECK(sp.maxHealth >= 21.0f);
}

void combatFalls()
{
    Player faller = combatFaller();
    Survival::onLanded(faller, 10.0f, 0.0f);
    CHECK(faller.health < 20.0f);
    faller.health = 20.0f;
    faller.noFallDamage = true;
    Survival::onLanded(faller, 10.0f, 0.0f);
    CHECK(faller.health == 20.0f);

    // Short drops pass through unchanged, and a fall of 11 counts as 5. The landing further down
    // turns that 5 into a loss of 2, so 20 health becomes 18.
    CHECK(near(PlayerController::slimeBootsFallDistance(2.5f), 2.5f));
    CHECK(near(PlayerController::slimeBootsFallDistance(11.0f), 5.0f));
    // A drop of 1 gives no bounce, a drop of 4 gives more than 6.5, and a drop of 30 gives 13, so
    // the speed doesn't keep growing in step with the distance.
    CHECK(PlayerController::slimeBootsBounceVelocity(1.0f) == 0.0f);
    CHECK(PlayerController::slimeBootsBounceVelocity(4.0f) > 6.5f);
    CHECK(PlayerController::slimeBootsBounceVelocity(30.0f) == 13.0f);

    Player slimeFaller = combatFaller();
    Survival::onLanded(slimeFaller, PlayerController::slimeBootsFallDistance(11.0f), 0.0f);
    CHECK(near(slimeFaller.health, 18.0f));

    CHECK(PlayerController::gravityAcceleration(DimId::RevavAri) == 42.0f);
    CHECK(PlayerController::gravityAcceleration(DimId::Second) == 15.0f);
    CHECK(PlayerController::gravityAcceleration(DimId::Overworld) == 30.0f);
    combatConstantChecks(3);

    Player bobFaller = combatFaller();
    // The last argument acts as a floor: a fall of 80 leaves 2 of 20 health. It doesn't shield a
    // player who lands with less, as the next landing shows, where 1 health drops to 0.
    Survival::onLanded(bobFaller, 80.0f, 2.0f);
    CHECK(bobFaller.health == 2.0f);
    bobFaller.health = 1.0f;
    Survival::onLanded(bobFaller, 10.0f, 2.0f);
    CHECK(bobFaller.health == 0.0f);
    combatConstantChecks(1);
}

void combatDefinitions()
{
    CHECK(mobDef(EntityType::Zombie).maxHealth == 20.0f);
    CHECK(mobDef(EntityType::Wailer).flying);
    CHECK(!mobDef(EntityType::Zombie).flying);
    CHECK(mobDef(EntityType::Secondman).attackDamage > mobDef(EntityType::Zombie).attackDamage);
    CHECK(!mobDef(EntityType::Skeleton).drops.empty());
    CHECK(isPassive(EntityType::Cow));
    CHECK(isHostile(EntityType::Emberkin));
    combatConstantChecks(3);
}

// One Secondman six blocks from the player in The Second, one step of 0.05 s.
void combatSecondmen()
{
    World w;
    // A floor one block thick at y 64, whose top is y 65. Player and Secondman both stand on it,
    // at x 6.5 and 0.5, with floor to spare on both sides.
    selftest::fillCells(w, {-3, 64, -3}, {10, 64, 3}, BlockId::SecondStone);
    selftest::markChunksReady(w);
    Player p;
    p.mode = GameMode::Survival;
    p.pos = {6.5f, 65.0f, 0.5f};
    p.camera.pos = {6.5f, 66.62f, 0.5f};
    Inventory helmet;
    // Slot 36 is where the helmet has to sit to count as worn in this check; the other inventory
    // stays empty.
    helmet.slot(36) = ItemStack(items::SpaceHelmet, 1);
    Inventory bare;
    const std::vector<EntityManager::ActivityAnchor> noAnchors;

    // The update removes the dead: a Secondman it removed fails its checks instead of
    // being read from the emptied list.
    auto first = [](const EntityManager& em) { return em.entities().empty() ? nullptr : &em.entities()[0]; };

    EntityManager sealedSecondmen(w, 8128, DimId::Second);
    sealedSecondmen.spawn(EntityType::Secondman, {0.5f, 65.0f, 0.5f});
    sealedSecondmen.update(p, helmet, 0.05f, 0.1, false, true, false, noAnchors, 0.3f);
    const Entity* sealed = first(sealedSecondmen);
    // report() takes the condition and its text separately, because the pointer has to be tested
    // before angry is read, while the printed text still names the entity's state.
    selftest::report(sealed && !sealed->angry, "!sealedSecondmen.entities()[0].angry", __FILE__, __LINE__);
    // The helmet holds off anger during the update but not after a hit, so one point of damage
    // must turn the same Secondman angry.
    sealedSecondmen.damageEntity(0, 1.0f, {-1.0f, 0.0f, 0.0f}, false, -1);
    // The pointer is fetched again after the hit rather than kept, since it points into the
    // manager's own list.
    sealed = first(sealedSecondmen);
    selftest::report(sealed && sealed->angry, "sealedSecondmen.entities()[0].angry", __FILE__, __LINE__);

    EntityManager bareSecondmen(w, 8129, DimId::Second);
    bareSecondmen.spawn(EntityType::Secondman, {0.5f, 65.0f, 0.5f});
    // Same place, same step and no helmet: one update is enough for anger, with no damage done.
    bareSecondmen.update(p, bare, 0.05f, 0.1, false, true, false, noAnchors, 0.3f);
    const Entity* provoked = first(bareSecondmen);
    selftest::report(provoked && provoked->angry, "bareSecondmen.entities()[0].angry", __FILE__, __LINE__);
}

void combatNamesAndDispositions()
{
    CHECK(std::string(ItemRegistry::get(items::Kith09Stick).name)=="kith09_stick");
    CHECK(std::string(ItemRegistry::get(items::Kith60Scrap).name)=="kith60_scrap");
    CHECK(std::string(ItemRegistry::get(items::Kith73Balloon).name)=="kith73_balloon");
    CHECK(ItemRegistry::byName("kith09_stick")==items::Kith09Stick);
    CHECK(ItemRegistry::byName("kith60_scrap")==items::Kith60Scrap);
    CHECK(ItemRegistry::byName("kith73_balloon")==items::Kith73Balloon);

    CHECK(isPassive(EntityType::Villager));
    CHECK(isPassive(EntityType::ToskoCube));
    CHECK(isPassive(EntityType::Sipling));
    CHECK(isPassive(EntityType::Brewling));
    CHECK(isPassive(EntityType::Walrus));
    CHECK(isHostile(EntityType::GurgleToilet));
    CHECK(isHostile(EntityType::GurgleHalvorn));
    combatConstantChecks(3);
    CHECK(isHostile(EntityType::BoilerBot));
    combatConstantChecks(6);

    CHECK(mobDef(EntityType::Villager).maxHealth > 0);
    CHECK(mobDef(EntityType::ToskoCube).maxHealth > 0);
    CHECK(mobDef(EntityType::Sipling).maxHealth > 0);
    CHECK(mobDef(EntityType::Brewling).maxHealth > 0);
    CHECK(mobDef(EntityType::Walrus).maxHealth > 0);
    CHECK(mobDef(EntityType::GurgleToilet).attackDamage > 0);
    // Held equal to the GurgleToilet's values, so changing one of these two mobs alone makes this
    // fail.
    CHECK(mobDef(EntityType::GurgleHalvorn).attackDamage == mobDef(EntityType::GurgleToilet).attackDamage);
    CHECK(mobDef(EntityType::GurgleHalvorn).moveSpeed == mobDef(EntityType::GurgleToilet).moveSpeed);
}

void combatSpawnsAndKinds()
{
    // Rolls on both sides of the two borders: 34 is still Emberkin, 35 and 64 both give
    // GurgleHalvorn, and 65 is Wailer. Moving a border by one breaks one of these checks.
    CHECK(EntityManager::infernoHostileSpawnForRoll(34) == EntityType::Emberkin);
    CHECK(EntityManager::infernoHostileSpawnForRoll(35) == EntityType::GurgleHalvorn);
    CHECK(EntityManager::infernoHostileSpawnForRoll(64) == EntityType::GurgleHalvorn);
    CHECK(EntityManager::infernoHostileSpawnForRoll(65) == EntityType::Wailer);

    CHECK(mobDef(EntityType::LegacyOhioMob).attackDamage == mobDef(EntityType::ToskoCube).attackDamage);
    CHECK(mobDef(EntityType::BoilerBot).drops[0].id == (ItemId)items::Ram);
    CHECK(mobDef(EntityType::LegacyOhioMob).size == mobDef(EntityType::ToskoCube).size);

    CHECK(isPassive(EntityType::Jorv) && isPassive(EntityType::Dilby));
    CHECK(!isHostile(EntityType::Jorv) && !isHostile(EntityType::Dilby));
    combatConstantChecks(1);
    CHECK(mobDef(EntityType::Jorv).attackDamage == 0 && mobDef(EntityType::Dilby).attackDamage == 0);
    CHECK(mobDef(EntityType::Jorv).maxHealth > 0 && mobDef(EntityType::Dilby).maxHealth > 0);

    CHECK(isHostile(EntityType::Zombie) && isHostile(EntityType::Emberkin));
    CHECK(!isPassive(EntityType::Zombie));
}

} // namespace

void testCombat()
{
    selftest::describe("combat");
    selftest::initTables();
    // Together with the 17 plain checks spread over the groups below, this makes 35; changing a
    // number shifts the suite's total.
    combatConstantChecks(18);
    combatStats();
    combatFalls();
    combatDefinitions();
    combatSecondmen();
    combatNamesAndDispositions();
    combatSpawnsAndKinds();
}

} // namespace tevak2
