/*
 * Checks that the spawn egg table, the item registry, the entity kinds and the mob renderer agree
 * with one another. Table lookups come first, in both directions between egg and kind, followed by
 * the stats, tactic choices and aiming helpers of Zuvovoz. Armour tints and a row-by-row
 * comparison of eggs with their items come next. The last part spawns the kind of every egg row in
 * a fresh world and counts the entities. Both registries are initialised before the first lookup.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "selftest/TileCheck.h"

#include "block/ItemIds.h"
#include "block/SpawnEggs.h"
#include "block/Tile.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"
#include "entity/ZuvovozTactics.h"
#include "render/MobRenderer.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace tevak2 {

void testSpawnEggs()
{
    selftest::describe("spawn eggs");
    BlockRegistry::init();
    ItemRegistry::init();
    // The counts are pinned as literals, and 157 is repeated below as a loop bound and an array
    // size. Adding an entity kind means changing all of them together, or the new kind goes
    // unvisited and seen is too short for it.
    CHECK(items::SpawnEggCount == 137);
    CHECK(spawnEggDefs().size() == 137);
    CHECK(static_cast<int>(EntityType::COUNT) == 157);
    CHECK(static_cast<int>(EntityType::LegacyOhioMob) == 25);
    CHECK(static_cast<int>(EntityType::Villager) == 5);
    CHECK(ITEM_NONE == 0xFFFF);
    CHECK(kZuvovozBodyScale == 2.25f);

    // Counts the kinds that survive the round trip from kind to egg and back, so that a missing
    // row shows up in the total as well.
    int expected = 0;
    for (int i = 0; i < 157; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        // Villager has a row in the table, but its egg maps back to COUNT, so the round trip below
        // would fail for it. LegacyOhioMob has no row at all.
        if (!isMobType(t) || t == EntityType::Villager || t == EntityType::LegacyOhioMob)
            continue;
        const ItemId egg = spawnEggForEntity(t);
        CHECK(egg != ITEM_NONE);
        CHECK(isSpawnEggItem(egg));
        CHECK(entityForSpawnEgg(egg) == t);
        ++expected;
    }
    // Villager is the one row not counted by the loop, which leaves 137 - 1 = 136.
    CHECK(expected == items::SpawnEggCount - 1);

    CHECK(spawnEggForEntity(EntityType::CornGuard) == items::CornGuardSpawnEgg);
    CHECK(spawnEggForEntity(EntityType::Buffalo) == items::BuffaloSpawnEgg);
    CHECK(spawnEggForEntity(EntityType::Bird) == items::BirdSpawnEgg);
    CHECK(spawnEggForEntity(EntityType::Donkey) == items::DonkeySpawnEgg);
    CHECK(spawnEggIcon(items::DonkeySpawnEgg) == Tile::IconDonkeySpawnEgg);
    CHECK(spawnEggForEntity(EntityType::Zint) == items::ZintSpawnEgg);
    CHECK(spawnEggForEntity(EntityType::Zuvovoz) == items::ZuvovozSpawnEgg);
    CHECK(spawnEggForEntity(EntityType::ShrillOtter) == items::ShrillOtterSpawnEgg);
    CHECK(spawnEggForEntity(EntityType::DealDough) == items::DealDoughSpawnEgg);
    CHECK(spawnEggIcon(items::ZintSpawnEgg) == Tile::IconZintSpawnEgg);
    CHECK(spawnEggIcon(items::ZuvovozSpawnEgg) == Tile::IconZuvovozSpawnEgg);
    CHECK(spawnEggIcon(items::ShrillOtterSpawnEgg) == Tile::IconShrillOtterSpawnEgg);
    CHECK(spawnEggIcon(items::DealDoughSpawnEgg) == Tile::IconDealDoughSpawnEgg);
    CHECK(spawnEggForEntity(EntityType::Oriel) == items::OrielSpawnEgg);
    CHECK(spawnEggIcon(items::OrielSpawnEgg) == Tile::IconOrielSpawnEgg);
    // A kind without an egg answers ITEM_NONE, the value 0xFFFF pinned above.
    CHECK(spawnEggForEntity(EntityType::RetroPhone) == ITEM_NONE);

    CHECK(MobRenderer::hasProceduralModel(EntityType::CornGuard));
    CHECK(MobRenderer::hasProceduralModel(EntityType::Buffalo));
    CHECK(MobRenderer::hasProceduralModel(EntityType::Bird));
    CHECK(MobRenderer::hasProceduralModel(EntityType::Donkey));
    CHECK(MobRenderer::hasProceduralModel(EntityType::Zint));
    // Unlike the kinds around it, Zuvovoz must report no procedural model.
    CHECK(!MobRenderer::hasProceduralModel(EntityType::Zuvovoz));
    CHECK(MobRenderer::hasProceduralModel(EntityType::ShrillOtter));
    CHECK(MobRenderer::hasProceduralModel(EntityType::DealDough));
    CHECK(isPassive(EntityType::Zint));
    CHECK(isPassive(EntityType::DealDough));
    CHECK(isHostile(EntityType::ShrillOtter));
    CHECK(isHostile(EntityType::Zuvovoz));
    CHECK(static_cast<int>(EntityType::Zuvovoz) == 115);

    CHECK(mobDef(EntityType::Zuvovoz).size == glm::vec3(0.6f, 1.8f, 0.6f));
    CHECK(!mobDef(EntityType::Zuvovoz).flying);

    auto peer = std::make_unique<Player>();
    Player& zuvovozPeer = *peer;
    // Attack and Mining get different levels, 20 and 8, so a mirror that mixed them up can show in
    // the multiplier checks.
    zuvovozPeer.maxHealth = 73.0f;
    zuvovozPeer.stat(StatKind::Attack).level = 20;
    zuvovozPeer.stat(StatKind::Defense).level = 18;
    zuvovozPeer.stat(StatKind::Speed).level = 12;
    zuvovozPeer.stat(StatKind::Mining).level = 8;
    // The mirrored sprint speed is also the boss speed in the tactic cases below, so those cases
    // follow whatever this call returns.
    const ZuvovozStats mirrored = mirrorZuvovozStats(zuvovozPeer);
    CHECK(std::abs(mirrored.maxHealth - 73.0f) < 0.001f);
    CHECK(mirrored.defensePoints == zuvovozPeer.naturalDefensePoints());
    CHECK(std::abs(mirrored.attackMultiplier - zuvovozPeer.attackMultiplier()) < 0.001f);
    CHECK(std::abs(mirrored.miningMultiplier - zuvovozPeer.miningMultiplier()) < 0.001f);

    // The eight arguments follow the order of the first eight fields set on sit below, from
    // distance to hasBlocks. A player at rest gives Drive at 40 and Trap at 4. A quarter of the
    // health at 9 gives Cover, and losing sight at 8 gives Breach.
    CHECK(chooseZuvovozTactic(40.0f, 0.0f, 0.0f, mirrored.sprintSpeed, 1.0f, true, false, true) == ZuvovozTactic::Drive);
    CHECK(chooseZuvovozTactic(4.0f, 0.0f, 0.0f, mirrored.sprintSpeed, 1.0f, true, false, true) == ZuvovozTactic::Trap);
    CHECK(chooseZuvovozTactic(9.0f, 0.0f, 0.0f, mirrored.sprintSpeed, 0.25f, true, false, true) == ZuvovozTactic::Cover);
    CHECK(chooseZuvovozTactic(8.0f, 0.0f, 0.0f, mirrored.sprintSpeed, 1.0f, false, false, true) == ZuvovozTactic::Breach);

    // The situation record of the boss's own rules: the trap blocked is an airborne
    // player, the breach score the time unseen, the reach the body scale.
    ZuvovozSituation sit;
    // The record is reused by all the cases that follow, and each changes only a few fields. A
    // case therefore depends on the assignments before it, and moving one can change the answers
    // of later ones.
    sit.distance = 18.0f;
    sit.heightDiff = 0.0f;
    sit.playerSpeed = 1.1f * mirrored.sprintSpeed;
    sit.bossSpeed = mirrored.sprintSpeed;
    sit.healthFraction = 1.0f;
    sit.seesPlayer = true;
    sit.stuck = false;
    sit.hasBlocks = true;
    sit.lastTactic = static_cast<uint8_t>(ZuvovozTactic::Flank);
    sit.closingSpeed = mirrored.sprintSpeed;
    sit.playerHealthFraction = 1.0f;
    sit.playerAirborne = false;
    sit.unseenTime = 0.0f;
    sit.driveReady = true;
    sit.bodyScale = 1.0f;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Shotgun);
    sit.distance = 26.0f;
    // A negative closing speed means the gap is growing, and at 26 the answer turns from Shotgun
    // to Drive.
    sit.closingSpeed = -mirrored.sprintSpeed;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Drive);
    sit.distance = 8.0f;
    sit.seesPlayer = false;
    sit.stuck = false;
    sit.closingSpeed = 0.0f;
    // Only the time unseen differs between the next two cases: 0.1 still gives Flank, while 1.0
    // gives Breach.
    sit.unseenTime = 0.1f;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Flank);
    sit.unseenTime = 1.0f;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Breach);
    sit.seesPlayer = true;
    sit.unseenTime = 0.0f;
    sit.distance = 2.0f;
    // Low health does not win at close range: 0.2 at distance 2 must still give Sword.
    sit.healthFraction = 0.2f;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Sword);
    sit.distance = 4.0f;
    sit.healthFraction = 1.0f;
    sit.playerAirborne = true;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Shotgun);
    sit.playerAirborne = false;
    sit.distance = 9.0f;
    sit.healthFraction = 0.25f;
    // A player nearly out of health turns the answer to Shotgun, although the boss is at 0.25,
    // where the short form above chose Cover at the same distance.
    sit.playerHealthFraction = 0.15f;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Shotgun);
    sit.playerHealthFraction = 1.0f;
    sit.distance = 16.0f;
    // The boss health is still 0.25 from the case before. With Drive as the last tactic, the
    // answer at 16 stays Drive.
    sit.lastTactic = static_cast<uint8_t>(ZuvovozTactic::Drive);
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Drive);

    // The target moves 5 along z per unit of time, so a lead of 0.8 to 1.3 stands for a flight
    // time of 0.16 to 0.26. The x stays at 10 because nothing moves along it.
    const glm::vec3 lead = zuvovozShotgunAim({0.0f, 1.0f, 0.0f}, {10.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 5.0f});
    CHECK(lead.z > 0.8f && lead.z < 1.3f);
    CHECK(std::abs(lead.x - 10.0f) < 0.01f);
    // Distance 20 over speed 20 is 1, and the last argument is 1 too, so the point lies one full
    // unit ahead: 8 * 1 = 8 along z.
    const glm::vec3 cut = zuvovozPursuitPoint({0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, 20.0f, 1.0f);
    CHECK(std::abs(cut.z - 8.0f) < 0.01f);
    // The position 5.5 lies in cell 5 and the velocity points to positive x, so the block must
    // land in a later cell.
    const glm::ivec3 wall = zuvovozEscapeBlock({5.5f, 64.0f, 5.5f}, {3.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
    CHECK(wall.x > 5);
    // The results match the sign of the y part of the cross product, a.z * b.x - a.x * b.z: here 0
    // * 0 - 1 * 1 = -1, and +1 once the second vector is reversed.
    CHECK(zuvovozFlankSign({1, 0, 0}, {0, 0, 1}) == -1);
    CHECK(zuvovozFlankSign({1, 0, 0}, {0, 0, -1}) == 1);

    const ItemDef& peanutButter = ItemRegistry::get(ItemRegistry::byName("peanut_butter"));
    CHECK(peanutButter.foodPoints == 7);
    CHECK(peanutButter.saturation == 9);
    CHECK(peanutButter.healthPoints == 3);

    CHECK(MobRenderer::showsEquipment(EntityType::Zombie));
    CHECK(MobRenderer::showsEquipment(EntityType::Skeleton));
    CHECK(MobRenderer::showsEquipment(EntityType::Secondman));
    CHECK(MobRenderer::showsEquipment(EntityType::Villager));
    CHECK(!MobRenderer::showsEquipment(EntityType::Spider));
    CHECK(!MobRenderer::showsEquipment(EntityType::Slime));
    CHECK(!MobRenderer::showsEquipment(EntityType::Cow));
    CHECK(!MobRenderer::showsEquipment(EntityType::Wailer));

    // The index follows the order of the names below: 0 leather, 1 iron, 2 diamond, 3 gold. The
    // later checks on single pieces use these positions.
    std::array<glm::vec3, 4> tints;
    const char* chestplates[4] = {"leather_chestplate", "iron_chestplate", "diamond_chestplate", "golden_chestplate"};
    for (int i = 0; i < 4; ++i)
        tints[static_cast<size_t>(i)] = MobRenderer::armorTint(ItemRegistry::byName(chestplates[i]));
    // Starting j at i + 1 compares each of the six pairs once and never a tint with itself.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j)
            CHECK(glm::length(tints[i] - tints[j]) > 0.25f);
    CHECK(MobRenderer::armorTint(items::DiamondHelmet) == tints[2]);
    CHECK(MobRenderer::armorTint(items::DiamondLegs) == tints[2]);
    CHECK(MobRenderer::armorTint(items::DiamondBoots) == tints[2]);
    CHECK(MobRenderer::armorTint(items::GoldBoots) == tints[3]);
    // An item that is not armour gets the same tint as iron.
    CHECK(MobRenderer::armorTint(items::Stick) == tints[1]);

    // Indexed by entity kind, this catches two rows that claim the same kind.
    std::array<bool, 157> seen{};
    for (int r = 0; r < items::SpawnEggCount; ++r) {
        // Row r of the table and the r-th egg item must describe the same egg, which is what the
        // name, icon and kind checks below compare.
        const ItemId id = spawnEggItemAt(r);
        const ItemDef& item = ItemRegistry::get(id);
        const SpawnEggDef& egg = spawnEggDefs()[static_cast<size_t>(r)];
        CHECK(isMobType(egg.type));
        CHECK(egg.type != EntityType::LegacyOhioMob);
        CHECK(!seen[(int)egg.type]);
        seen[static_cast<size_t>(egg.type)] = true;
        CHECK(item.id == id);
        CHECK(item.name && std::strlen(item.name) > 0);
        CHECK(std::string(item.name) == egg.name);
        CHECK(item.maxStack == 4096);
        CHECK(!item.isBlock);
        CHECK(item.icon == spawnEggIcon(id));
        CHECK(item.icon != Tile::Missing);
        // The reverse lookup gives COUNT for the Villager egg, although its row names the Villager
        // kind.
        CHECK(entityForSpawnEgg(id) == (egg.type == EntityType::Villager ? EntityType::COUNT : egg.type));
        CHECK(ItemRegistry::byName(egg.name) == id);
        const int n = static_cast<int>(egg.type);
        // The numbered creatures keep one fixed form: the kind's number after "kith".
        if (n == 9 || (n >= 39 && n <= 73)) {
            // Cuts the suffix off before comparing, so "kith09_spawn_egg" becomes "kith09". A name
            // without the suffix stays whole and fails the check.
            std::string numberedName = egg.name;
            numberedName = numberedName.substr(0, numberedName.find("_spawn_egg"));
            // Numbers below 10 get a leading zero: 9 gives "kith09" and 39 gives "kith39".
            CHECK(numberedName == "kith" + std::string(n < 10 ? "0" : "") + std::to_string(n));
        }
    }

    // The manager is built on this world and declared after it, so it is destroyed first.
    auto w = std::make_unique<World>();
    auto emStore = std::make_unique<EntityManager>(*w, 123u, DimId::Overworld);
    EntityManager& em = *emStore;
    for (int r = 0; r < items::SpawnEggCount; ++r) {
        const SpawnEggDef& egg = spawnEggDefs()[static_cast<size_t>(r)];
        // The spawns stand one block apart along x, from 0.5 to 136.5.
        const Entity& e = em.spawn(egg.type, {r + 0.5f, 80.0f, 0.5f});
        CHECK(e.type == egg.type);
        // Spawning a Villager returns an entity that is not alive, yet its health is above zero
        // and its type is kept.
        CHECK(e.alive == (egg.type != EntityType::Villager));
        CHECK(e.health > 0.0f);
    }
    // The total of 137 includes the Villager that came back not alive.
    CHECK((int)em.count() == items::SpawnEggCount);
}

} // namespace tevak2
