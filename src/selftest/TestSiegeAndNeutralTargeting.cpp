// Hostile mobs that do not simply run at the player: the siege of a player
// in a closed shelter, a blastling that goes for another mob while the player
// may not be targeted, and the spider that is neutral by day.

#include "entity/MobData.h"
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <memory>
#include <string>

namespace tevak2 {

namespace {

using selftest::stepEntities;

// A stone floor and a closed cobblestone box with room for one standing player.
void buildShelter(World& w)
{
    // Both corners belong to a fill, so the floor's top face is at y 65, where the feet go. Walls
    // at x 5 and 8 and z -1 and 1, with the roof at y 67, leave only x 6 to 7, z 0, y 65 to 66
    // free.
    selftest::fillCells(w, {-6, 64, -3}, {9, 64, 3}, BlockId::Stone);
    selftest::fillCells(w, {5, 65, -1}, {5, 67, 1}, BlockId::Cobblestone);
    selftest::fillCells(w, {8, 65, -1}, {8, 67, 1}, BlockId::Cobblestone);
    for (int x = 6; x <= 7; ++x) {
        selftest::fillCells(w, {x, 65, -1}, {x, 67, -1}, BlockId::Cobblestone);
        selftest::fillCells(w, {x, 65, 1}, {x, 67, 1}, BlockId::Cobblestone);
        w.setBlock(x, 67, 0, BlockId::Cobblestone);
    }
}

Player siegePlayer(const glm::vec3& feet, GameMode mode)
{
    Player p;
    selftest::placePlayer(p, feet);
    p.mode = mode;
    p.difficulty = Difficulty::Normal;
    return p;
}

// Returns null when no entity of the kind is listed. The pointer refers to an element of the
// manager's list, so the tests look an entity up after stepping instead of keeping a pointer
// across steps.
const Entity* siegeLastOfKind(const EntityManager& em, EntityType kind)
{
    const Entity* last = nullptr;
    for (const Entity& e : em.entities())
        if (e.type == kind)
            last = &e;
    return last;
}

} // namespace

// Runs two separate scenes, each with its own world, seed and manager, so nothing carries over. In
// the first a distant zombie has to receive a plan; in the second a zombie already at the wall has
// to wait while the blastling behind it lights its fuse.
void testSkeletonBlastlingSiege()
{
    selftest::describe("skeleton blastling siege");
    selftest::initTables();
    {
        auto w = std::make_unique<World>();
        buildShelter(*w);
        Player p = siegePlayer({6.5f, 65.0f, 0.5f}, GameMode::Survival);
        Inventory inv;
        EntityManager em(*w, 97531u, DimId::Overworld);
        int chatLines = 0;
        em.onChatLine = [&chatLines](const std::string&) { ++chatLines; };
        // The returned reference is used only until the next spawn; later reads go through
        // siegeLastOfKind.
        Entity& skeleton = em.spawn(EntityType::Skeleton, {0.5f, 65.0f, 0.5f});
        // Alert and focus are set by hand because the shelter wall stands between the skeleton and
        // the player.
        skeleton.alert = 5.0f;
        skeleton.focusPos = p.pos;
        skeleton.specialCd = 0.0f;
        em.spawn(EntityType::Blastling, {1.2f, 65.0f, 0.5f});
        em.spawn(EntityType::Zombie, {-5.0f, 65.0f, 0.5f});
        stepEntities(em, p, inv, 0.2f, 0.1, true);
        const Entity* zombie = siegeLastOfKind(em, EntityType::Zombie);
        // The test never sets these fields on the zombie, so the single step has to fill them. The
        // focus must lie between x 1.5 and the player's 6.5, which is ahead of the blastling at
        // 1.2 and far from the zombie's own start at -5.
        const bool baitOrdered = zombie && zombie->alert > 0.0f && zombie->packPlanTimer > 0.0f &&
                                 zombie->focusPos.x > 1.5f && zombie->focusPos.x < p.pos.x;
        CHECK(baitOrdered);
        CHECK(chatLines == 0);
    }
    {
        auto w = std::make_unique<World>();
        buildShelter(*w);
        Player p = siegePlayer({6.5f, 65.0f, 0.5f}, GameMode::Survival);
        Inventory inv;
        EntityManager em(*w, 86420u, DimId::Overworld);
        // The zombie stands against the wall that begins at x 5, and its focus is its own
        // position, so it has nowhere left to go. Its plan timer of 2.0 is ten times the one step
        // of 0.2 and cannot run out during it.
        Entity& zombie = em.spawn(EntityType::Zombie, {4.5f, 65.0f, 0.5f});
        zombie.alert = 5.0f;
        zombie.focusPos = zombie.pos;
        zombie.packPlanTimer = 2.0f;
        em.spawn(EntityType::Blastling, {3.6f, 65.0f, 0.5f});
        stepEntities(em, p, inv, 0.2f, 0.1, true);
        const Entity* held = siegeLastOfKind(em, EntityType::Zombie);
        const Entity* blastling = siegeLastOfKind(em, EntityType::Blastling);
        // Holding means a plan still running and almost no wish to move. The length is compared
        // with a small bound, not with exact zero.
        const bool zombieHeld = held && held->packPlanTimer > 0.0f && glm::length(held->wishDir) < 0.01f;
        const bool blastlingFusing = blastling && blastling->fuse > 0.0f;
        CHECK(zombieHeld);
        CHECK(blastlingFusing);
    }
}


void testBlastlingNeutralTargeting()
{
    selftest::describe("blastling neutral targeting");
    selftest::initTables();
    auto w = std::make_unique<World>();
    selftest::fillCells(*w, {-3, 64, 6}, {6, 64, 6}, BlockId::Stone);
    Player p = siegePlayer({4.5f, 65.0f, 0.5f}, GameMode::Creative);
    Inventory inv;
    EntityManager em(*w, 24680u, DimId::Overworld);
    int explosions = 0;
    float playerDamage = 0.0f;
    em.onExplosion = [&explosions](const glm::vec3&) { ++explosions; };
    em.onPlayerHurt = [&playerDamage](float damage, const glm::vec3&) { playerDamage += damage; };
    em.spawn(EntityType::Blastling, {0.5f, 65.0f, 0.5f});
    em.spawn(EntityType::Zombie, {1.6f, 65.0f, 0.5f});
    // Ten steps of 0.2 cover 2.0 of simulated time, with the clock running from 0.1 to 1.9. That
    // has to be enough for the blastling to reach the zombie 1.1 away, fuse and explode.
    for (int k = 0; k < 10; ++k)
        stepEntities(em, p, inv, 0.2f, 0.1 + 0.2 * k, true, false);
    const bool blastlingAlive = siegeLastOfKind(em, EntityType::Blastling) != nullptr;
    const Entity* zombie = siegeLastOfKind(em, EntityType::Zombie);
    const bool zombieAlive = zombie != nullptr;
    const bool zombieDamaged = zombie && zombie->health < mobDef(EntityType::Zombie).maxHealth;
    CHECK(explosions > 0);
    CHECK(playerDamage == 0.0f);
    CHECK(!blastlingAlive);
    // A zombie killed by the blast is gone from the list, and one that survived must have lost
    // health. Either result shows that it was hit.
    CHECK(!zombieAlive || zombieDamaged);
}

void testSpidersNeutralDuringDay()
{
    selftest::describe("spider daytime neutrality");
    selftest::initTables();
    auto w = std::make_unique<World>();
    selftest::fillCells(*w, {-2, 64, -2}, {4, 64, 4}, BlockId::Stone);
    Player p = siegePlayer({0.5f, 65.0f, 0.5f}, GameMode::Survival);
    Inventory inv;
    // One damage total over both scenes: nothing by day, a bite by night.
    float damage = 0.0f;
    // Day has to run first: the total is never reset, so a night bite would spoil the zero check.
    for (const bool night : {false, true}) {
        // A new manager for each scene keeps the day spider out of the night scene, while world
        // and player are shared.
        EntityManager em(*w, night ? 222u : 111u, DimId::Overworld);
        em.onPlayerHurt = [&damage](float d, const glm::vec3&) { damage += d; };
        em.spawn(EntityType::Spider, {1.0f, 65.0f, 0.5f});
        for (int k = 0; k < 4; ++k)
            stepEntities(em, p, inv, 0.2f, 0.1 + 0.2 * k, night);
        if (night)
            CHECK(damage > 0.0f);
        else
            CHECK(damage == 0.0f);
    }
}

} // namespace tevak2
