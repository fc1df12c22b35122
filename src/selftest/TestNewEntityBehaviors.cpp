// The newer entity kinds in short scenarios: the oriel, the physics ball, the
// boiler bot against the buffalo, their spawn rules and lights, the retro
// phone, the buffalo's temper, breeding, loot and tunnelling, and the walrus.

#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/FighterState.h"
#include "entity/MobData.h"
#include "render/DynamicLights.h"
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/dynamics/Burning.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace tevak2 {

namespace {

using selftest::stepEntities;

// Scans the list in order and returns null when no entity has the id. The pointer leads into the
// manager's own list, so look the entity up again after a step or a spawn rather than keeping it.
const Entity* newKindsFind(const EntityManager& em, uint32_t id)
{
    for (const Entity& e : em.entities())
        if (e.netId == id)
            return &e;
    return nullptr;
}

// A step removes the dead, so a check on an entity found again by its net id
// fails when it is gone instead of reading the list past its end.
void newKindsReport(bool ok, const char* text, int line)
{
    // The text is handed in separately, so a report can name a plain comparison while the
    // condition also covers a missing entity. The caller passes its own line; otherwise each
    // report would point here.
    selftest::report(ok, text, __FILE__, line);
}

// Only the copy changes mode, so the caller's player stays in Survival for the scenarios that need
// one who can be hurt.
Player newKindsCreativeCopy(const Player& p)
{
    Player c = p;
    c.mode = GameMode::Creative;
    return c;
}

// The floor and wall worlds' chunks count as generated, so mobs may break blocks there.
void newKindsMarkGenerated(World& w)
{
    // Visits only chunks that are already loaded, so call it after the blocks have been placed.
    for (const ChunkPos& pos : w.loadedKeys())
        if (auto chunk = w.getChunk(pos))
            chunk->setState(Chunk::State::Generated);
}

// Only arrows of variant 2 count, so an arrow of another variant in the same list does not satisfy
// a check on the boiler bot's shot.
bool newKindsSteamArrow(const EntityManager& em)
{
    for (const Entity& e : em.entities())
        if (e.type == EntityType::Arrow && e.variant == 2)
            return true;
    return false;
}

// Each block builds its own EntityManager, so index 0 is the first mob spawned there and only the
// floor and the player carry over from block to block.
void orielAndBall(World& floor, Player& p)
{
    // In Weed the limit lies between rolls 11 and 12. The Overworld row uses 9, which is under
    // that limit, so the dimension alone has to reject it.
    CHECK(EntityManager::isOrielSpawnCandidate(DimId::Weed, 8));
    CHECK(EntityManager::isOrielSpawnCandidate(DimId::Weed, 11));
    CHECK(!EntityManager::isOrielSpawnCandidate(DimId::Weed, 12));
    CHECK(!EntityManager::isOrielSpawnCandidate(DimId::Overworld, 9));
    CHECK(isPassive(EntityType::Oriel));
    CHECK(mobDef(EntityType::Oriel).moveSpeed > 4.0f);
    {
        Inventory inv;
        EntityManager em(floor, 49569u, DimId::Weed);
        Entity& spawnedOriel = em.spawn(EntityType::Oriel, {1.5f, 65.0f, 0.5f});
        // With the timer at zero the oriel is due to act in the single short step below.
        spawnedOriel.idleTimer = 0.0f;
        // The id is read before the pig is spawned, because adding to the list may move the
        // entities and leave the reference dangling.
        const uint32_t orielId = spawnedOriel.netId;
        const uint32_t pigId = em.spawn(EntityType::Pig, {2.5f, 65.0f, 0.5f}).netId;
        stepEntities(em, p, inv, 0.05f, 0.05, false);
        const Entity* oriel = newKindsFind(em, orielId);
        const Entity* pig = newKindsFind(em, pigId);
        newKindsReport(oriel && oriel->variant != 0u, "em.entities()[0].variant != 0u", __LINE__);
        // The pig stands one block from the oriel and was given no speed here, so an upward speed
        // above 1 has to come from the step.
        newKindsReport(pig && pig->vel.y > 1.0f, "em.entities()[1].vel.y > 1.0f", __LINE__);
    }
    {
        Inventory inv;
        EntityManager em(floor, 333u, DimId::Overworld);
        Entity& spawnedBall = em.spawn(EntityType::PhysicsBall, {1.5f, 65.0f, 0.5f});
        const float hp = spawnedBall.health;
        const uint32_t ballId = spawnedBall.netId;
        // The hit must turn into a push and nothing else: health stays exactly equal, and the +x
        // direction becomes a speed above 5.
        em.damageEntity(0, 6.0f, {1.0f, 0.0f, 0.0f}, false, -1);
        CHECK(em.entities()[0].health == hp);
        CHECK(em.entities()[0].vel.x > 5.0f);
        // Taken after the hit and before the step. At a speed of 5, 0.12 seconds would cover 0.6
        // blocks, so the 0.2 asked for leaves room for drag.
        const float x0 = em.entities()[0].pos.x;
        stepEntities(em, p, inv, 0.12f, 0.12, false);
        const Entity* ball = newKindsFind(em, ballId);
        newKindsReport(ball && ball->pos.x > x0 + 0.2f, "em.entities()[0].pos.x > x0 + 0.2f", __LINE__);
    }
    {
        Inventory inv;
        inv.add(items::Ram, 1);
        EntityManager em(floor, 444u, DimId::Overworld);
        Entity& bot = em.spawn(EntityType::BoilerBot, {1.7f, 65.0f, 0.5f});
        // The bot is made alert with its focus on the player, 1.2 blocks away, so that one step is
        // enough for it to take the item. The checks follow the Ram from the player's inventory
        // into the bot's.
        bot.alert = 5.0f;
        bot.focusPos = p.pos;
        const uint32_t botId = bot.netId;
        stepEntities(em, p, inv, 0.1f, 0.1, true);
        CHECK(inv.count(items::Ram) == 0);
        // Reported under the plain comparisons; a bot or an inventory that is gone fails them instead of being read past.
        const Entity* after = newKindsFind(em, botId);
        newKindsReport(after && !after->inventory.empty(), "!em.entities()[0].inventory.empty()", __LINE__);
        newKindsReport(after && !after->inventory.empty() && after->inventory[0].id == (ItemId)items::Ram,
                       "em.entities()[0].inventory[0].id == (ItemId)items::Ram", __LINE__);
    }
}

// The distance to the bot decides what the buffalo does in one step. At 10 blocks it fires its
// laser, at 36 blocks and 6 higher it takes off, and at 2 blocks it stomps.
void buffaloAgainstBoilerBot(World& floor, const Player& p)
{
    Player creative = newKindsCreativeCopy(p);
    {
        Inventory inv;
        EntityManager em(floor, 445u, DimId::Overworld);
        // The buffalo spawns on the spot where the player stands, so the zero hit count also shows
        // that the player is not caught up in the fight.
        const uint32_t buffaloId = em.spawn(EntityType::Buffalo, {0.5f, 65.0f, 0.5f}).netId;
        const uint32_t steamId = em.spawn(EntityType::BoilerBot, {10.5f, 65.0f, 0.5f}).netId;
        bool killedSteam = false;
        int playerHits = 0;
        em.onMobKilled = [&killedSteam](EntityType t, const glm::vec3&, int) {
            if (t == EntityType::BoilerBot)
                killedSteam = true;
        };
        em.onPlayerHurt = [&playerHits](float, const glm::vec3&) { ++playerHits; };
        stepEntities(em, creative, inv, 0.1f, 0.1, false, false);
        const Entity* buffaloAfter = newKindsFind(em, buffaloId);
        const Entity* steamAfter = newKindsFind(em, steamId);
        CHECK(buffaloAfter != nullptr);
        CHECK(buffaloAfter && buffaloState(buffaloAfter->type, buffaloAfter->variant) == BuffaloState::Laser);
        // The bot survives the first step with 70 health, give or take 0.01, so a change to its
        // health or to the laser's damage shows up here.
        CHECK(steamAfter && std::abs(steamAfter->health - 70.0f) < 0.01f);
        CHECK(!killedSteam);
        CHECK(playerHits == 0);
    }
    CHECK(mobDef(EntityType::Buffalo).maxHealth == 4096.0f);
    CHECK(mobDef(EntityType::Buffalo).attackDamage >= 250.0f);
    CHECK(mobDef(EntityType::Buffalo).armorPoints >= 30);
    CHECK(isFireImmune(EntityType::Buffalo));
    {
        Inventory inv;
        EntityManager em(floor, 446u, DimId::Overworld);
        Entity& b = em.spawn(EntityType::Buffalo, {0.5f, 65.0f, 4.5f});
        const uint32_t id = b.netId;
        const float beforeY = b.pos.y;
        // The target is far out in +x and higher up, so the buffalo has to gain height and its
        // wished direction must point towards positive x.
        em.spawn(EntityType::BoilerBot, {36.5f, 71.0f, 4.5f});
        stepEntities(em, creative, inv, 0.2f, 0.2, false, false);
        const Entity* after = newKindsFind(em, id);
        CHECK(after != nullptr);
        CHECK(after && buffaloState(after->type, after->variant) == BuffaloState::Flying);
        CHECK(after && after->pos.y > beforeY);
        CHECK(after && after->wishDir.x > 0.0f);
    }
    {
        Inventory inv;
        EntityManager em(floor, 447u, DimId::Overworld);
        Entity& b = em.spawn(EntityType::Buffalo, {0.5f, 65.0f, -4.5f});
        const uint32_t id = b.netId;
        // Saved before the step because the stomp costs the buffalo itself more than 900 health.
        const float buffaloHp = b.health;
        const uint32_t steamId = em.spawn(EntityType::BoilerBot, {2.5f, 65.0f, -4.5f}).netId;
        int explosions = 0;
        em.onExplosion = [&explosions](const glm::vec3&) { ++explosions; };
        stepEntities(em, creative, inv, 0.1f, 0.1, false, false);
        const Entity* after = newKindsFind(em, id);
        const Entity* steamAfter = newKindsFind(em, steamId);
        CHECK(after && buffaloState(after->type, after->variant) == BuffaloState::Stomp);
        // Both outcomes count as a kill: the bot may already have been removed from the list, or
        // still be in it and marked as not alive.
        CHECK(!steamAfter || !steamAfter->alive);
        CHECK(after && after->health < buffaloHp - 900.0f);
        // Exactly one, so a stomp that sets off its explosion twice fails.
        CHECK(explosions == 1);
    }
}

// The spawn rules are plain functions of dimension, biome, a flag and a roll, so they are tested
// at their limits without spawning anything. In Weed the buffalo passes up to roll 7, the boiler
// bot up to 51 and the phone up to 7. The rows for other dimensions use roll 0, except JadeCity
// with 11, so a low roll does not rescue them.
void spawnRulesPhoneAndLights(World& floor)
{
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::Overworld, Biome::Ohio, true, 0));
    CHECK(EntityManager::isBuffaloSpawnCandidate(DimId::Weed, Biome::Weedlands, true, 0));
    CHECK(EntityManager::isBuffaloSpawnCandidate(DimId::Weed, Biome::NewsNet, false, 7));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::Weed, Biome::Weedlands, true, 8));
    CHECK(!EntityManager::isBoilerBotSpawnCandidate(DimId::Overworld, Biome::Plains, true, 0));
    CHECK(EntityManager::isBoilerBotSpawnCandidate(DimId::Weed, Biome::Plains, true, 0));
    CHECK(EntityManager::isBoilerBotSpawnCandidate(DimId::Weed, Biome::Plains, false, 51));
    CHECK(!EntityManager::isBoilerBotSpawnCandidate(DimId::Weed, Biome::Plains, true, 52));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::Overworld, Biome::Plains, false, 0));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::Inferno, Biome::Plains, true, 0));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::Second, Biome::PurpleIce, false, 0));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::RevavAri, Biome::RevavAriWastes, true, 0));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::Jade, Biome::Plains, false, 0));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::Jade, Biome::JadeCity, true, 11));
    // Plains passes in Weed as Weedlands and NewsNet do, while the same biome and roll fail in
    // other dimensions; here the dimension decides, not the biome.
    CHECK(EntityManager::isBuffaloSpawnCandidate(DimId::Weed, Biome::Plains, true, 0));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::Skyblock, Biome::Plains, false, 0));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::NoahsArk, Biome::Plains, true, 0));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::Fractal, Biome::Plains, false, 0));
    CHECK(!EntityManager::isBuffaloSpawnCandidate(DimId::Poop, Biome::Plains, true, 0));
    CHECK(!EntityManager::isBoilerBotSpawnCandidate(DimId::Inferno, Biome::Plains, false, 0));
    CHECK(!EntityManager::isBoilerBotSpawnCandidate(DimId::NoahsArk, Biome::Plains, true, 0));
    CHECK(!EntityManager::isBoilerBotSpawnCandidate(DimId::Poop, Biome::Plains, false, 0));
    CHECK(EntityManager::isRetroPhoneSpawnCandidate(DimId::Weed, 0));
    CHECK(EntityManager::isRetroPhoneSpawnCandidate(DimId::Weed, 7));
    CHECK(!EntityManager::isRetroPhoneSpawnCandidate(DimId::Weed, 8));
    CHECK(!EntityManager::isRetroPhoneSpawnCandidate(DimId::Overworld, 0));
    CHECK(!isHostile(EntityType::RetroPhone));

    DynamicLightSpec retroPhoneLight;
    // Variant 0 gives light and variant 1 gives none. Answering the phone sets variant 1, as
    // checked below, so an answered phone goes dark.
    CHECK(dynamicLightForEntity(EntityType::RetroPhone, 0, retroPhoneLight));
    CHECK(retroPhoneLight.radius >= 2.5f);
    CHECK(!dynamicLightForEntity(EntityType::RetroPhone, 1, retroPhoneLight));
    {
        EntityManager em(floor, 4511u, DimId::Weed);
        const uint32_t phoneId = em.spawn(EntityType::RetroPhone, {7.5f, 65.0f, 0.5f}).netId;
        int calls = 0;
        // Counts only lines that contain the phone's name, so other chat from the manager would
        // not disturb the count.
        em.onChatLine = [&calls](const std::string& line) {
            if (line.find("RETRO PHONE") != std::string::npos)
                ++calls;
        };
        CHECK(em.answerRetroPhone(phoneId));
        const Entity* after = newKindsFind(em, phoneId);
        CHECK(after && after->specialUsed && after->variant == 1);
        CHECK(calls == 1);
        // A second answer still succeeds and adds another line: specialUsed records that the phone
        // was answered but does not block it.
        CHECK(em.answerRetroPhone(phoneId));
        CHECK(calls == 2);
    }
    DynamicLightSpec buffaloLaserLight;
    CHECK(!isHostile(EntityType::Buffalo));
    // The entity's variant byte carries the buffalo's state, so the light lookup takes the state
    // cast to that byte.
    CHECK(dynamicLightForEntity(EntityType::Buffalo, static_cast<uint8_t>(BuffaloState::Laser), buffaloLaserLight));
    CHECK(buffaloLaserLight.radius >= 10.0f);
}

// Distance and surroundings choose the bot's reaction to a buffalo: at 15 blocks it flies off, at
// 28 it stands and shoots, and with a wall at its back it breaks through.
void boilerBotTactics(World& floor, const Player& p)
{
    Player creative = newKindsCreativeCopy(p);
    {
        Inventory inv;
        EntityManager em(floor, 452u, DimId::Overworld);
        const uint32_t id = em.spawn(EntityType::BoilerBot, {-4.5f, 65.0f, -6.5f}).netId;
        // The buffalo is on the +x side, so retreating means that x falls below -4.5 while y rises
        // above the floor.
        em.spawn(EntityType::Buffalo, {10.5f, 65.0f, -6.5f});
        const float beforeX = -4.5f;
        stepEntities(em, creative, inv, 0.1f, 0.1, false, false);
        const Entity* after = newKindsFind(em, id);
        CHECK(after && boilerBotState(after->type, after->variant) == BoilerBotState::Flying);
        CHECK(after && after->pos.x < beforeX);
        CHECK(after && after->pos.y > 65.0f);
    }
    {
        Inventory inv;
        EntityManager em(floor, 453u, DimId::Overworld);
        Entity& steam = em.spawn(EntityType::BoilerBot, {-9.5f, 65.0f, -8.5f});
        const uint32_t id = steam.netId;
        CHECK(steam.shootCd >= 0.70f);
        // A fresh bot starts with a cooldown of at least 0.70 seconds, more than the 0.1 second
        // step, so it is cleared here to let the bot shoot at once.
        steam.shootCd = 0.0f;
        em.spawn(EntityType::Buffalo, {18.5f, 65.0f, -8.5f});
        stepEntities(em, creative, inv, 0.1f, 0.1, false, false);
        const Entity* after = newKindsFind(em, id);
        const bool foundSteamArrow = newKindsSteamArrow(em);
        CHECK(after && boilerBotState(after->type, after->variant) == BoilerBotState::Shooting);
        CHECK(foundSteamArrow);
    }
    {
        Inventory inv;
        EntityManager em(floor, 454u, DimId::Overworld);
        em.spawn(EntityType::BoilerBot, {-9.5f, 65.0f, 8.5f}).vel.x = 2.0f;
        em.spawn(EntityType::Buffalo, {18.5f, 65.0f, 8.5f});
        stepEntities(em, creative, inv, 0.1f, 0.1, false, false);
        const bool firedWhileMoving = newKindsSteamArrow(em);
        CHECK(!firedWhileMoving);
    }
    {
        EntityManager em(floor, 455u, DimId::Overworld);
        Entity& b = em.spawn(EntityType::Buffalo, {5.5f, 65.0f, -5.5f});
        const uint32_t id = b.netId;
        const float hp = b.health;
        // The arrow is placed at the buffalo's own position, raised by 0.8, with no speed. It does
        // not have to fly anywhere, so a step of 0.01 seconds is enough for the hit, and the
        // buffalo's heavy armour must still let some damage through.
        const glm::vec3 at = b.pos + glm::vec3(0.0f, 0.8f, 0.0f);
        em.spawnArrow(at, glm::vec3(0.0f), 0, 2, 1.0f, false);
        Inventory inv;
        stepEntities(em, creative, inv, 0.01f, 0.01, false, false);
        const Entity* after = newKindsFind(em, id);
        CHECK(after && after->health < hp);
    }
    {
        // This scenario destroys blocks, so it gets a world of its own and the shared floor stays
        // whole for the scenarios that follow.
        auto wall = std::make_unique<World>();
        selftest::fillCells(*wall, {-8, 64, -3}, {8, 64, 3}, BlockId::Stone);
        // The wall is two blocks high at x -1, behind the bot at 0.5, while the buffalo stands at
        // 5.5. The way out therefore leads through the wall.
        wall->setBlock(-1, 65, 0, BlockId::Stone);
        wall->setBlock(-1, 66, 0, BlockId::Stone);
        newKindsMarkGenerated(*wall);
        Inventory inv;
        EntityManager em(*wall, 456u, DimId::Overworld);
        const uint32_t id = em.spawn(EntityType::BoilerBot, {0.5f, 65.0f, 0.5f}).netId;
        em.spawn(EntityType::Buffalo, {5.5f, 65.0f, 0.5f});
        stepEntities(em, creative, inv, 0.1f, 0.1, false, false);
        const int remainingWall = (wall->getBlock(-1, 65, 0) == BlockId::Stone ? 1 : 0) +
                                  (wall->getBlock(-1, 66, 0) == BlockId::Stone ? 1 : 0);
        const Entity* after = newKindsFind(em, id);
        // One broken block of the two is enough, as the bot has only a single step.
        CHECK(remainingWall < 2);
        CHECK(after && boilerBotState(after->type, after->variant) == BoilerBotState::Breaching);
    }
}

void buffaloTemperBreedingLoot(World& floor, Player& p)
{
    {
        Inventory inv;
        EntityManager em(floor, 448u, DimId::Overworld);
        Entity& buffalo = em.spawn(EntityType::Buffalo, {2.5f, 65.0f, 0.5f});
        CHECK(!buffalo.angry);
        CHECK(!buffalo.specialUsed);
        const uint32_t buffaloId = buffalo.netId;
        int playerHits = 0;
        // Counts only blows of 250 or more, the least attack damage the buffalo's definition is
        // checked for, so weaker harm from another source is not taken for its attack.
        em.onPlayerHurt = [&playerHits](float damage, const glm::vec3&) {
            if (damage >= 250.0f)
                ++playerHits;
        };
        // A step next to an unprovoked buffalo comes first, to show that standing two blocks away
        // does not set it off.
        stepEntities(em, p, inv, 0.1f, 0.1, false);
        CHECK(playerHits == 0);
        // One point of damage is enough to provoke it, and both flags must be set by the hit
        // itself, before the next step.
        em.damageEntity(0, 1.0f, {1.0f, 0.0f, 0.0f}, false, -1);
        const Entity* hit = newKindsFind(em, buffaloId);
        newKindsReport(hit && hit->angry, "em.mutableEntities()[0].angry", __LINE__);
        newKindsReport(hit && hit->specialUsed, "em.mutableEntities()[0].specialUsed", __LINE__);
        // The time argument moves on to 0.2 because this manager has already been stepped to 0.1.
        // Exactly one blow may land in that step.
        stepEntities(em, p, inv, 0.1f, 0.2, false);
        CHECK(playerHits == 1);
    }
    {
        Player creative = newKindsCreativeCopy(p);
        Inventory inv;
        EntityManager em(floor, 449u, DimId::Overworld);
        // Both parents are ready to breed and stand 1.5 blocks apart. The cooldown is set directly
        // on the result of spawn, so no reference is held across the second spawn.
        em.spawn(EntityType::Buffalo, {-3.5f, 65.0f, 3.5f}).breedCooldown = 0.0f;
        em.spawn(EntityType::Buffalo, {-2.0f, 65.0f, 3.5f}).breedCooldown = 0.0f;
        stepEntities(em, creative, inv, 0.1f, 0.1, false, false);
        int buffaloCount = 0;
        const Entity* baby = nullptr;
        for (const Entity& e : em.entities()) {
            if (e.type != EntityType::Buffalo)
                continue;
            ++buffaloCount;
            // A negative age marks the young one. The pointer stays good for the checks below
            // because nothing is spawned or stepped in between.
            if (e.age < 0.0f)
                baby = &e;
        }
        CHECK(buffaloCount == 3);
        CHECK(baby && !baby->angry);
        // The baby must be under 60 percent of the height in the mob definition, so one born at
        // full size fails.
        CHECK(baby && baby->size.y < mobDef(EntityType::Buffalo).size.y * 0.6f);
    }
    {
        EntityManager em(floor, 450u, DimId::Overworld);
        em.spawn(EntityType::Buffalo, {6.5f, 65.0f, 6.5f});
        // The damage is far above the maximum health of 4096, so one hit kills despite the armour.
        // The last argument is 1 where the other hits pass -1, and the loot is then read from the
        // credited list without a step.
        em.damageEntity(0, 100000.0f, {1.0f, 0.0f, 0.0f}, false, 1);
        const std::vector<EntityManager::CreditedLoot> loot = em.drainCreditedLoot();
        // True when some row for the item has a positive count; rows of zero are passed over.
        auto hasGuaranteed = [&loot](ItemId id) {
            for (const EntityManager::CreditedLoot& row : loot)
                if (row.item == id && row.count > 0)
                    return true;
            return false;
        };
        CHECK(hasGuaranteed(items::DiamondHelmet));
        CHECK(hasGuaranteed(items::DiamondChest));
        CHECK(hasGuaranteed(items::DiamondLegs));
        CHECK(hasGuaranteed(items::DiamondBoots));
        CHECK(hasGuaranteed(items::DiamondPickaxe));
        CHECK(hasGuaranteed(items::DiamondAxe));
        CHECK(hasGuaranteed(items::DiamondShovel));
        CHECK(hasGuaranteed(items::DiamondSword));
    }
    {
        auto wall = std::make_unique<World>();
        selftest::fillCells(*wall, {-8, 64, -3}, {8, 64, 3}, BlockId::Stone);
        // A column three blocks high at x -2 separates the buffalo at -3.5 from the player at 0.5.
        selftest::fillCells(*wall, {-2, 65, 0}, {-2, 67, 0}, BlockId::Stone);
        newKindsMarkGenerated(*wall);
        Player copy = p;
        copy.pos = glm::vec3(0.5f, 65.0f, 0.5f);
        // Has to follow the change of position, because eyePos is worked out from it.
        copy.camera.pos = copy.eyePos();
        Inventory inv;
        EntityManager em(*wall, 451u, DimId::Overworld);
        em.spawn(EntityType::Buffalo, {-3.5f, 65.0f, 0.5f});
        // An unprovoked buffalo leaves the player alone, so this hit gives it a reason to go
        // through the wall.
        em.damageEntity(0, 1.0f, {-1.0f, 0.0f, 0.0f}, false, -1);
        stepEntities(em, copy, inv, 0.1f, 0.1, false);
        int remainingWall = 0;
        for (int y = 65; y <= 67; ++y)
            remainingWall += wall->getBlock(-2, y, 0) == BlockId::Stone ? 1 : 0;
        CHECK(remainingWall < 3);
    }
}

// Covers the walrus from both sides: what it does when stepped or spoken to, and the advice
// function called directly. The same inventory is used down to the interaction, and each item
// added moves the advice on, so the order of the calls matters.
void walrusGuide(World& floor, Player& p)
{
    Inventory inv;
    EntityManager em(floor, 555u, DimId::Overworld);
    Entity& spawnedWalrus = em.spawn(EntityType::Walrus, {5.5f, 65.0f, 0.5f});
    const float before = spawnedWalrus.pos.x;
    const uint32_t walrusId = spawnedWalrus.netId;
    stepEntities(em, p, inv, 0.25f, 0.25, false);
    const Entity* walrus = newKindsFind(em, walrusId);
    // The player stands at x 0.5 and the walrus starts at 5.5, so a smaller x means that it came
    // closer.
    newKindsReport(walrus && walrus->pos.x < before, "em.entities()[0].pos.x < before", __LINE__);

    EntityManager em2(floor, 556u, DimId::Overworld);
    // Close to the player and with its cooldown at zero, the walrus must speak within one step.
    // The inventory is still empty, which calls for the line about fiber.
    em2.spawn(EntityType::Walrus, {1.1f, 65.0f, 0.5f}).specialCd = 0.0f;
    bool said = false;
    em2.onChatLine = [&said](const std::string& line) {
        if (line.find("Plant Fiber") != std::string::npos)
            said = true;
    };
    stepEntities(em2, p, inv, 0.1f, 0.1, false);
    CHECK(said);

    CHECK(walrusAdvice(inv, 1).find("4 planks") != std::string::npos);
    // Two fibers move the advice from gathering on to the crafting table, and holding the table
    // moves it on to the pickaxe.
    inv.add(items::Fiber, 2);
    CHECK(walrusAdvice(inv, 0).find("crafting table") != std::string::npos);
    inv.add(static_cast<ItemId>(BlockId::CraftingTable), 1);
    CHECK(walrusAdvice(inv, 0).find("pickaxe") != std::string::npos);

    std::string advice;
    // Replaces the earlier handler and keeps the whole line, so the advice given through an
    // interaction can be compared with the direct calls.
    em2.onChatLine = [&advice](const std::string& line) { advice = line; };
    CHECK(em2.interactEntity(0,p,inv));
    CHECK(advice.find("pickaxe") != std::string::npos);
    // Asking for advice must not cost the player anything.
    CHECK(inv.count(items::Fiber) == 2);

    auto adviceStore = std::make_unique<World>();
    World& adviceWorld = *adviceStore;
    adviceWorld.setBlock(3, 65, 2, BlockId::CraftingTable);
    // The table at (3, 65, 2) is about 3.6 blocks from the first point and about 17.1 from the
    // second, so the limit of the search lies somewhere between the two.
    CHECK(walrusTableNearby(adviceWorld,glm::vec3(0,65,0)));
    CHECK(!walrusTableNearby(adviceWorld,glm::vec3(20,65,0)));
    Inventory starter;
    starter.add(items::Fiber, 2);
    // The starter holds only fiber, which alone led to the crafting table line above. With the
    // third argument true, a table nearby counts like one carried and the advice goes on to the
    // pickaxe.
    CHECK(walrusAdvice(starter,0,true).find("pickaxe") != std::string::npos);
}

} // namespace

// The tables must be set up before the world and the mobs use them. The floor is a 21 by 21 sheet
// of stone at y 64, which is why mobs and player are placed at y 65. It is shared by all the
// scenarios, so they must leave its blocks alone.
void testNewEntityBehaviors()
{
    selftest::describe("new entity behaviors");
    selftest::initTables();
    auto floor = std::make_unique<World>();
    selftest::fillCells(*floor, {-10, 64, -10}, {10, 64, 10}, BlockId::Stone);
    Player p;
    selftest::placePlayer(p, {0.5f, 65.0f, 0.5f});
    p.mode = GameMode::Survival;
    p.difficulty = Difficulty::Normal;
    orielAndBall(*floor, p);
    buffaloAgainstBoilerBot(*floor, p);
    spawnRulesPhoneAndLights(*floor);
    boilerBotTactics(*floor, p);
    buffaloTemperBreedingLoot(*floor, p);
    walrusGuide(*floor, p);
}

} // namespace tevak2
