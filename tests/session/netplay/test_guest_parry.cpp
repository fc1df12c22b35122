// An Ultra guest's parry: the guest's game catches a shot it is shown and asks
// the host, which sends its own shot back only for an Ultra player who could
// have caught it, judged from where the host sees the guest.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "net/SessionRecords.h"
#include "player/PlayerController.h"
#include "server/GameplayAnswers.h"
#include "session/play/MovesetReactions.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tevak2;

namespace {

// Checks both halves of a parry: the host's answer to the request, and the joined game's own catch
// that leads to one. Range holds real entities, so the host side is driven through
// answerGameplayRequest and then read back from the shot itself. The guest side is driven through
// the player controller with hooks that record what would be asked. A refusal must leave the shot
// exactly as it was, while an accepted parry changes its velocity, its owner and its shooter
// together.
constexpr uint8_t kUltra = 8;
constexpr auto kParry = static_cast<uint8_t>(net::GameplayActionKind::UltraParry);
const glm::vec3 kFeet(0.0f, 64.0f, 0.0f);
const glm::vec3 kAhead(0.0f, 0.0f, -1.0f);

struct Range {
    Dimension dim{DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{}};
    GameplayWorld world;

    Range()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        world.dim = 0;
        world.entities = dim.entities.get();
    }
    uint32_t add(EntityType type, const glm::vec3& at, const glm::vec3& vel)
    {
        dim.entities->spawn(type, at);
        // A spawned entity waits in a queue until the flush, so back() would not be the new one
        // without it. Owner 2 and shooter 77 are marks that differ from the guest's id 3, which
        // lets a case tell a changed shot from an untouched one.
        dim.entities->flushPending();
        Entity& e = dim.entities->mutableEntities().back();
        e.vel = vel;
        e.ownerPlayer = 2;
        e.shooterNetId = 77;
        // The net id is returned instead of the reference because a later spawn may move the
        // entities in memory.
        return e.netId;
    }
    const Entity& get(uint32_t id) { return *dim.entities->entityByNetId(id); }
};

} // namespace

TEST(GuestParry, TheHostSendsBackOnlyAShotTheGuestCouldCatch)
{
    struct Row {
        const char* what;
        EntityType type;
        glm::vec3 at;   // the shot, from the guest's feet
        glm::vec3 vel;  // its flight
        uint8_t mode;   // the guest's, as the host granted it
        glm::vec3 look; // the direction the guest asks the shot back along
        bool ok;
    };
    const glm::vec3 ahead3(0.0f, 1.6f, -3.0f); // before the eye
    const glm::vec3 coming(0.0f, 0.0f, 12.0f);
    // Each refused row spoils one thing against the first row: height, mode, flight direction,
    // distance, side, kind or look. The shot 5.5 blocks off is still caught while the one 9 off is
    // not, so the host allows some distance for what the guest saw earlier.
    const Row rows[] = {
        {"a fireball flying at the eye", EntityType::Fireball, ahead3, coming, kUltra, kAhead, true},
        {"an arrow a little above the look", EntityType::Arrow, {0.0f, 2.4f, -3.0f}, {0.0f, 0.0f, 20.0f}, kUltra,
         kAhead, true},
        {"a still projectile", EntityType::Projectile, {0.0f, 1.6f, -2.0f}, {}, kUltra, kAhead, true},
        {"a shot a little past the punch, nearer as the guest saw it", EntityType::Arrow, {0.0f, 1.6f, -5.5f},
         {0.0f, 0.0f, 20.0f}, kUltra, kAhead, true},
        {"a shot below the guest's feet", EntityType::Fireball, {0.0f, -3.0f, -1.5f}, coming, kUltra, kAhead, false},
        {"the same fireball, not in the Ultra mode", EntityType::Fireball, ahead3, coming, 0, kAhead, false},
        {"a fireball flying away", EntityType::Fireball, ahead3, -coming, kUltra, kAhead, false},
        {"a fireball too far off", EntityType::Fireball, {0.0f, 1.6f, -9.0f}, coming, kUltra, kAhead, false},
        {"a fireball behind the guest", EntityType::Fireball, {0.0f, 1.6f, 3.0f}, -coming, kUltra, kAhead, false},
        {"a creature, no shot", EntityType::Zombie, {0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 2.0f}, kUltra, kAhead, false},
        {"a look that is no direction", EntityType::Fireball, ahead3, coming, kUltra, {}, false},
        {"a look that is no number", EntityType::Fireball, ahead3, coming, kUltra, {NAN, 0.0f, -1.0f}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Range range;
        const uint32_t id = range.add(r.type, kFeet + r.at, r.vel);
        net::GameplayRequest q;
        q.seq = 7;
        q.kind = kParry;
        q.clientId = 3;
        q.entityNetId = id;
        q.pos = kFeet + glm::vec3(0.0f, 1.62f, 0.0f);
        q.velocity = r.look;
        const GameplaySender sender{true, kFeet, ITEM_NONE, r.mode};
        const char* why = nullptr;
        const net::GameplayResult res = answerGameplayRequest(q, sender, range.world, &why);
        EXPECT_EQ(res.success, r.ok ? 1 : 0) << "an answer is 1 or 0";
        EXPECT_EQ(why != nullptr, !r.ok) << "a refusal names its reason in the host's log";
        const Entity& shot = range.get(id);
        if (r.ok) {
            EXPECT_GT(glm::dot(glm::normalize(shot.vel), kAhead), 0.999f) << "it leaves along the look";
            // The returned shot has a least speed of 22 whatever it came in with: 12 for the
            // fireball, 20 for the arrow and 0 for the still projectile, which has no speed of its
            // own to turn round.
            EXPECT_GE(glm::length(shot.vel), 22.0f - 1e-3f);
            EXPECT_EQ(shot.ownerPlayer, 3) << "the guest's shot now";
            EXPECT_EQ(shot.shooterNetId, 0u) << "no longer its shooter's";
        } else {
            EXPECT_EQ(shot.vel, r.vel) << "a refused parry leaves the shot as it flew";
            EXPECT_EQ(shot.shooterNetId, 77u);
        }
    }

    Range range;
    net::GameplayRequest q;
    q.kind = kParry;
    q.entityNetId = 999;
    q.velocity = kAhead;
    EXPECT_EQ(answerGameplayRequest(q, GameplaySender{true, kFeet, ITEM_NONE, kUltra}, range.world).success, 0)
        << "a shot the host does not have";
    const uint32_t id = range.add(EntityType::Fireball, kFeet + glm::vec3(0.0f, 1.6f, -3.0f), {0.0f, 0.0f, 12.0f});
    q.entityNetId = id;
    // A default sender counts as not present in this world, so the parry is refused although the
    // fireball and the look are both good.
    EXPECT_EQ(answerGameplayRequest(q, GameplaySender{}, range.world).success, 0) << "a guest the host does not see";
}

TEST(GuestParry, AJoinedGameAsksTheHostForTheShotItCaught)
{
    std::vector<Entity> shown(1);
    shown[0].type = EntityType::Fireball;
    shown[0].netId = 41;
    shown[0].pos = {0.0f, 65.6f, -3.0f};
    shown[0].vel = {0.0f, 0.0f, 12.0f};
    std::vector<std::pair<uint32_t, glm::vec3>> asked;
    MovesetEffects fx;
    // The hooks capture the shown list and the record by reference, so both must outlive the
    // controller that calls them.
    fx.entities = [&]() { return &shown; };
    fx.askDeflect = [&](uint32_t netId, const glm::vec3& dir) { asked.emplace_back(netId, dir); };
    Player p;
    PlayerController c(p);
    installMovesetHooks(c, fx);

    // The catch is reported as an index into the shown list, here 0 for a shot 3 blocks ahead
    // within the reach of 4.6. The hook turns that index into net id 41, the name the host knows
    // the shot by.
    const int32_t caught = c.parryProjectiles({0.0f, 65.6f, 0.0f}, kAhead, 4.6f);
    ASSERT_EQ(caught, 0);
    ASSERT_TRUE(c.deflectEntity(caught, kAhead));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, 41u);
    EXPECT_EQ(asked[0].second, kAhead);
    EXPECT_LT(shown[0].vel.z, 0.0f) << "the game shows the shot turned while the host decides";

    // Index 5 lies outside the list of one shot. It has to be refused before the list is read or
    // the host is asked.
    EXPECT_FALSE(c.deflectEntity(5, kAhead));
    EXPECT_EQ(asked.size(), 1u) << "nothing is asked for a shot it does not show";
}
