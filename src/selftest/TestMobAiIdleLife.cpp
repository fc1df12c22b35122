/*
 * Lets animals live undisturbed on small test fields and measures what they do with their time.
 * The scenes cover a flock of sheep, cows by day and by night, a cow that notices a player, calves
 * with their mother, and a mixed herd on a plateau with a pond. Each builds its own world and
 * seeds its managers with fixed numbers, then steps them in ticks and compares totals with loose
 * limits. Mobs are followed by netId and looked up again after each step. The printed lines give
 * the measured values behind the checks.
 */
#include "selftest/EntityFixture.h"
#include "selftest/MobGym.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

using mobgym::act;

// This point lies beyond the edge of the grass, far enough that the animals have nobody near to
// watch.
const glm::vec3 kFarPlayer(55.0f, 65.0f, 55.0f);

std::unique_ptr<World> grassField()
{
    auto world = std::make_unique<World>();
    // The grass cells are at y 64, so mobs are placed with their feet at 65.
    selftest::fillCells(*world, {-48, 64, -48}, {48, 64, 48}, BlockId::Grass);
    mobgym::lit(*world);
    return world;
}

// Marks the mob as on the ground so it does not begin its first tick as if falling, and returns
// the netId for later lookups. A negative age makes it a young one; zero or more leaves the age
// from the spawn alone.
uint32_t standing(EntityManager& em, EntityType type, const glm::vec3& at, float age = 0.0f)
{
    Entity& e = em.spawn(type, at);
    e.onGround = true;
    if (age < 0.0f)
        e.age = age;
    return e.netId;
}

// Brings an angle into -180 up to 180, so that its absolute value is the distance from yaw 0: 350
// becomes -10.
float wrapped(float a)
{
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

// Vertical speed is left out, so a hop does not count as running.
float flatSpeed(const Entity& e) { return std::hypot(e.vel.x, e.vel.z); }

struct Bystander {
    std::unique_ptr<Player> p = std::make_unique<Player>();
    std::unique_ptr<Inventory> inv = std::make_unique<Inventory>();

    explicit Bystander(const glm::vec3& at)
    {
        p->mode = GameMode::Survival;
        p->difficulty = Difficulty::Peaceful;
        selftest::placePlayer(*p, at);
    }

    // The time passed on is worked out from k, so a second loop on the same manager must go on
    // counting where the first stopped.
    void step(EntityManager& em, int k, bool playerTargetable = true)
    {
        selftest::stepEntities(em, *p, *inv, 0.05f, 1.0 + 0.05 * k, false, playerTargetable);
    }
};

// The same eight sheep are watched for one minute and then for four more. The second result
// therefore describes a flock that has already had time to scatter.
void meadowAndFlock()
{
    auto world = grassField();
    auto manager = std::make_unique<EntityManager>(*world, 4242u, DimId::Overworld);
    std::vector<uint32_t> sheep;
    for (const float z : {-1.5f, 1.0f})
        for (const float x : {-3.5f, -1.0f, 1.5f, 4.0f})
            sheep.push_back(standing(*manager, EntityType::Sheep, {x, 65.0f, z}));
    const mobgym::IdleResult minute = mobgym::idle(*manager, sheep, 60.0f, false, kFarPlayer);
    std::printf("[mobgym] meadow minute: amble %d graze %d look %d rest %d ticks, head down %d, max turn %.1f "
                "deg/tick, pace %.2f..%.2f, chained %d, facing error %.1f deg\n",
                minute.ticks[act(IdleAct::Amble)], minute.ticks[act(IdleAct::Graze)],
                minute.ticks[act(IdleAct::Look)], minute.ticks[act(IdleAct::Rest)], minute.dipTicks,
                static_cast<double>(minute.maxTurn), static_cast<double>(minute.minPace),
                static_cast<double>(minute.maxPace), minute.chained, minute.facing.mean());
    CHECK(minute.ticks[act(IdleAct::Amble)] > 200);
    CHECK(minute.ticks[act(IdleAct::Graze)] > 200);
    CHECK(minute.ticks[act(IdleAct::Look)] > 40);
    CHECK(minute.ticks[act(IdleAct::Rest)] > 40);
    CHECK(minute.dipTicks > 200);
    // Sheep have to turn gradually: a sheep that snapped round in one tick would break this limit.
    CHECK(minute.maxTurn < 14.0f);
    // The gap between slowest and fastest pace shows that the sheep do not all stroll at one
    // speed.
    CHECK(minute.maxPace - minute.minPace > 0.15f);
    CHECK(minute.facing.mean() < 12.0);
    // The distance is summed over the flock, so dividing by eight gives the mean for one sheep.
    CHECK(minute.walked / 8.0 > 6.0);

    const mobgym::IdleResult later = mobgym::idle(*manager, sheep, 240.0f, false, kFarPlayer);
    std::printf("[mobgym] flock over five minutes: widest %.1f blocks from its middle, %d chained strolls\n",
                static_cast<double>(later.maxSpread), minute.chained + later.chained);
    // Staying together and moving on are checked as a pair, since a flock that never moved would
    // pass the spread limit alone.
    CHECK(later.maxSpread < 14.0f);
    CHECK(later.walked / 8.0 > 20.0);
    // Chained strolls are rare, so both periods are added up.
    CHECK(minute.chained + later.chained > 3);
}

void cowsDayAndNight()
{
    mobgym::IdleResult result[2];
    // Index 0 is day and 1 is night. World, seed and starting places are the same in both runs, so
    // the night flag is the only difference.
    for (int n = 0; n < 2; ++n) {
        auto world = grassField();
        auto manager = std::make_unique<EntityManager>(*world, 777u, DimId::Overworld);
        std::vector<uint32_t> cows;
        for (const float z : {-1.5f, 1.5f})
            for (const float x : {-4.5f, -1.5f, 1.5f, 4.5f})
                cows.push_back(standing(*manager, EntityType::Cow, {x, 65.0f, z}));
        result[n] = mobgym::idle(*manager, cows, 180.0f, n == 1, kFarPlayer);
    }
    std::printf("[mobgym] cows day vs night: rest %d vs %d ticks, walked %.0f vs %.0f blocks\n",
                result[0].ticks[act(IdleAct::Rest)], result[1].ticks[act(IdleAct::Rest)], result[0].walked,
                result[1].walked);
    // Whole numbers are enough here: 100 resting ticks by day ask for more than 150 at night.
    CHECK(result[1].ticks[act(IdleAct::Rest)] > result[0].ticks[act(IdleAct::Rest)] * 3 / 2);
    CHECK(result[1].walked < result[0].walked * 0.8);
    // Night must slow the herd without freezing it.
    CHECK(result[1].walked > 4.0);
}

// A grazing cow with its next decision far off.
Entity& grazingCow(EntityManager& em)
{
    Entity& cow = em.spawn(EntityType::Cow, {0.5f, 65.0f, 0.5f});
    cow.onGround = true;
    // In these scenes the player stands towards positive x, which is yaw 0, so the cow starts with
    // its back to him.
    cow.yaw = 180.0f;
    cow.idleAct = static_cast<uint8_t>(IdleAct::Graze);
    // Thirty seconds outlast both scenes, the longer of which runs for 12.5, so a change of act
    // during the graze comes from the player and not from this timer running out.
    cow.idleTimer = 30.0f;
    cow.grazeTimer = -100.0f;
    return cow;
}

void watchingAndStartled()
{
    auto world = grassField();
    Bystander by({5.5f, 65.0f, 0.5f});
    {
        auto manager = std::make_unique<EntityManager>(*world, 99u, DimId::Overworld);
        EntityManager& em = *manager;
        grazingCow(em);
        bool looked = false;
        // The value is overwritten on each watching tick, so the last one counts. It starts at the
        // worst case and fails if the cow never looks.
        float facingError = 180.0f;
        for (int k = 0; k < 50; ++k) {
            by.step(em, k);
            const Entity& cow = em.entities().front();
            if (cow.idleAct == static_cast<uint8_t>(IdleAct::Look) && cow.watching) {
                looked = true;
                facingError = std::abs(wrapped(cow.yaw));
            }
        }
        CHECK(looked);
        CHECK(facingError < 8.0f);
        // The cow must stand still while it watches.
        CHECK(em.entities().front().wishDir == glm::vec3(0.0f));
        // Over the next ten seconds this counts the ticks not spent watching. More than 80 of the
        // 200 are needed, so a player who just stands there does not hold the cow's attention for
        // good.
        int rovedurar = 0;
        for (int k = 50; k < 250; ++k) {
            by.step(em, k);
            const Entity& cow = em.entities().front();
            rovedurar += cow.idleAct == static_cast<uint8_t>(IdleAct::Look) && cow.watching ? 0 : 1;
        }
        CHECK(rovedurar > 80);
    }
    auto manager = std::make_unique<EntityManager>(*world, 98u, DimId::Overworld);
    EntityManager& startle = *manager;
    // The cooldown of 4.5 seconds outlasts the 34 ticks, 1.7 seconds, of this scene. Ordinary
    // watching is thereby held back, and a look up must come from being startled.
    grazingCow(startle).watchCooldown = 4.5f;
    selftest::placePlayer(*by.p, {7.5f, 65.0f, 0.5f});
    by.p->vel = glm::vec3(0.0f);
    for (int k = 0; k < 20; ++k)
        by.step(startle, k);
    // A player standing still seven blocks away must leave the cow grazing with its head down.
    CHECK(startle.entities().front().idleAct == static_cast<uint8_t>(IdleAct::Graze));
    CHECK(startle.entities().front().grazePose == 1);
    by.p->vel = glm::vec3(0.0f, 0.0f, 6.5f);
    // The player now has a speed of 6.5 across the line to the cow, which gets 14 ticks, 0.7
    // seconds, to react.
    for (int k = 20; k < 34; ++k)
        by.step(startle, k);
    CHECK(startle.entities().front().idleAct == static_cast<uint8_t>(IdleAct::Look));
    CHECK(startle.entities().front().grazePose == 0);
}

// Follows one cow and two calves for 90 seconds. The mother is the measure for both the calves'
// distance and their speed.
void calves()
{
    auto world = grassField();
    auto manager = std::make_unique<EntityManager>(*world, 31337u, DimId::Overworld);
    EntityManager& em = *manager;
    const uint32_t mother = standing(em, EntityType::Cow, {0.5f, 65.0f, 0.5f});
    const uint32_t calf[2] = {standing(em, EntityType::Cow, {2.5f, 65.0f, -0.5f}, -600.0f),
                              standing(em, EntityType::Cow, {2.5f, 65.0f, 1.5f}, -600.0f)};
    Bystander by(kFarPlayer);
    int playTicks = 0;
    int airTicks = 0;
    float farthest = 0.0f;
    float motherTop = 0.0f;
    float calfTop = 0.0f;
    for (int k = 0; k < 1800; ++k) {
        by.step(em, k);
        // Pointers are fetched anew each tick and a missing mob is skipped, so no pointer is kept
        // across a step.
        const Entity* m = selftest::findByNetId(em, mother);
        if (m == nullptr)
            continue;
        motherTop = std::max(motherTop, flatSpeed(*m));
        for (const uint32_t id : calf) {
            const Entity* c = selftest::findByNetId(em, id);
            if (c == nullptr)
                continue;
            farthest = std::max(farthest, std::hypot(c->pos.x - m->pos.x, c->pos.z - m->pos.z));
            // Time in the air counts in any act, but the top speed below is taken only during
            // play. Both calves add to the same totals.
            airTicks += c->onGround ? 0 : 1;
            if (c->idleAct == static_cast<uint8_t>(IdleAct::Play)) {
                ++playTicks;
                calfTop = std::max(calfTop, flatSpeed(*c));
            }
        }
    }
    std::printf("[mobgym] calves: %d play ticks, %d airborne, farthest from mother %.1f, dash %.2f vs her %.2f\n",
                playTicks, airTicks, static_cast<double>(farthest), static_cast<double>(calfTop),
                static_cast<double>(motherTop));
    CHECK(playTicks > 100);
    CHECK(airTicks > 20);
    CHECK(farthest < 10.0f);
    // The dash is compared with the mother's own top speed, so the check holds if walking speeds
    // are tuned together.
    CHECK(calfTop > motherTop * 1.3f);
}

struct HerdRow {
    EntityType type;
    int count;
    bool young;
};

// The rows add up to 20 mobs, which the ring spacing below relies on.
const HerdRow kPlateauHerd[] = {
    {EntityType::Cow, 3, false},     {EntityType::Sheep, 3, false},   {EntityType::Pig, 2, false},
    {EntityType::Chicken, 3, false}, {EntityType::Rabbit, 2, false},  {EntityType::ArcticFox, 1, false},
    {EntityType::Cow, 2, true},      {EntityType::Sheep, 2, true},    {EntityType::IceZombie, 2, false},
};

// The plateau is 18 by 18 blocks with its top at y 70, seven blocks above the ground, and a pond
// of three by three in the middle. Idle mobs start between the two edges and must neither step off
// nor walk into the water.
void plateauWithPond()
{
    auto world = std::make_unique<World>();
    selftest::fillCells(*world, {-30, 62, -30}, {30, 62, 30}, BlockId::Stone);
    selftest::fillCells(*world, {-9, 63, -9}, {8, 69, 8}, BlockId::Stone);
    selftest::fillCells(*world, {-1, 69, -1}, {1, 69, 1}, BlockId::Water);
    mobgym::lit(*world);
    auto player = std::make_unique<Player>();
    player->mode = GameMode::Creative;
    selftest::placePlayer(*player, {55.0f, 70.0f, 55.0f});
    auto inventory = std::make_unique<Inventory>();
    int fallen = 0;
    int soaked = 0;
    int total = 0;
    double walked = 0.0;
    // Six seeds keep the result from resting on one lucky run of random choices. The world is
    // shared, while the mobs are new for each seed.
    for (const uint32_t seed : {2468u, 97u, 5150u, 31u, 86753u, 1234567u}) {
        auto manager = std::make_unique<EntityManager>(*world, seed, DimId::Overworld);
        EntityManager& em = *manager;
        std::vector<uint32_t> ids;
        int n = 0;
        for (const HerdRow& row : kPlateauHerd)
            for (int i = 0; i < row.count; ++i, ++n) {
                // The counter runs on across the rows, and 20 steps of 0.3142 make a full circle.
                // The mobs thus stand 18 degrees apart, five blocks from the middle.
                const float a = 0.3142f * static_cast<float>(n);
                ids.push_back(standing(em, row.type, {5.0f * std::cos(a), 70.0f, 5.0f * std::sin(a)},
                                       row.young ? -600.0f : 0.0f));
            }
        // One flag per mob means that a mob counts once, however long it stays down or in the
        // water.
        std::vector<bool> fell(ids.size(), false);
        std::vector<bool> wet(ids.size(), false);
        std::vector<glm::vec3> last(ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            last[i] = selftest::findByNetId(em, ids[i])->pos;
        for (int k = 0; k < 3600; ++k) {
            selftest::stepEntities(em, *player, *inventory, 0.05f, 1.0 + 0.05 * k, false, false);
            for (size_t i = 0; i < ids.size(); ++i) {
                const Entity* e = selftest::findByNetId(em, ids[i]);
                // A mob that has vanished counts as fallen, so a death cannot pass unnoticed. The
                // pond floor is at y 69, so a mob standing in the water is still tested for
                // wetness.
                if (e == nullptr || e->pos.y < 69.0f) {
                    fell[i] = true;
                    continue;
                }
                // floor is needed before the cast because half the plateau has negative
                // coordinates: -0.5 must give cell -1, where a plain cast gives 0. Looking 0.2
                // above the feet ignores a mob that dips only slightly below the surface.
                const BlockId at = world->getBlock(static_cast<int>(std::floor(e->pos.x)),
                                                   static_cast<int>(std::floor(e->pos.y + 0.2f)),
                                                   static_cast<int>(std::floor(e->pos.z)));
                if (BlockRegistry::get(at).liquid)
                    wet[i] = true;
                // Path length is added tick by tick, so walking there and back counts in full.
                walked += std::hypot(e->pos.x - last[i].x, e->pos.z - last[i].z);
                last[i] = e->pos;
            }
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            fallen += fell[i] ? 1 : 0;
            soaked += wet[i] ? 1 : 0;
        }
        total += static_cast<int>(ids.size());
    }
    std::printf("[mobgym] plateau with pond, six seeds of three minutes: %d/%d idlers fell, %d got wet, mean "
                "travel %.1f\n",
                fallen, total, soaked, walked / total);
    CHECK(fallen == 0);
    CHECK(soaked == 0);
    // Mobs that never moved would pass both checks above, so a mean walk of more than 8 blocks is
    // required as well.
    CHECK(walked / (double)total > 8.0);
}

} // namespace

void testMobAiIdleLife()
{
    selftest::describe("mob idle life: repertoire, herd, awareness, night, babies, footing");
    // The tables come first, since the scenes place blocks and the pond check reads block
    // properties.
    selftest::initTables();
    meadowAndFlock();
    cowsDayAndNight();
    watchingAndStartled();
    calves();
    plateauWithPond();
}

} // namespace tevak2
