/*
 * Makes separate mobs act as a group by writing orders into their own fields: alert, focusPos and
 * repathTimer, plus mining and pit fields for zombies. Nothing moves at that moment; the mobs'
 * brains pick the values up when they next run. The skeleton's brain is the source of the zombie,
 * spider, siege and pit plans, which scan entities_ for helpers near it. Blastlings take no orders
 * at all and are led by bait, because they chase the nearest living target.
 */
#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/Player.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

namespace {

bool inPack(EntityType t)
{
    return t == EntityType::Zombie || t == EntityType::Skeleton || t == EntityType::Spider;
}

// Sends q toward point: alert for at least `alert` seconds, re-planning
// within `repath` seconds when the point moved or q has no route.
void giveOrder(Entity& q, const glm::vec3& point, float alert, float repath)
{
    // Compared against the old focusPos, so this has to run before the new point is stored. The
    // max and min below mean an order can lengthen alert or hasten a re-plan, but never shorten or
    // delay them.
    const bool moved = horizontalDistance(point, q.focusPos) > 2.5f || std::abs(point.y - q.focusPos.y) > 1.5f;
    q.alert = std::max(q.alert, alert);
    q.focusPos = point;
    if (moved || q.pathGoal.x == kNoPathGoal)
        q.repathTimer = std::min(q.repathTimer, repath);
}

glm::vec3 centreOf(const glm::vec3& feet, float height) { return feet + glm::vec3(0.0f, height * 0.5f, 0.0f); }

// Offsets in digging order: the centre first, then the four sides, then the corners.
constexpr glm::ivec2 kPitColumns[9] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};

} // namespace

void EntityManager::alertAllies(const Entity& alerter, const glm::vec3& alarmPos)
{
    if (alerter.type == EntityType::Blastling)
        return;
    for (Entity& q : entities_) {
        if (&q == &alerter || !q.alive || !isHostile(q.type) || q.type == EntityType::Blastling)
            continue;
        // Zombies, skeletons and spiders rouse one another up to 22 blocks away. Other hostiles
        // answer only their own kind, within 12 blocks. A zombie's alarm thus reaches a spider 20
        // blocks off, but no hostile from outside the pack.
        const bool pack = inPack(q.type) && inPack(alerter.type);
        if (!pack && q.type != alerter.type)
            continue;
        if (glm::distance(q.pos, alerter.pos) > (pack ? 22.0f : 12.0f))
            continue;
        giveOrder(q, alarmPos, 6.0f, pack ? 0.35f : 0.2f);
    }
}

bool EntityManager::findBlastlingTarget(const Entity& blastling, const Player& player, bool considerPlayer,
                                        glm::vec3& outPos, float& outDist) const
{
    const glm::vec3 from = centreOf(blastling.pos, blastling.size.y);
    bool found = false;
    // The starting best doubles as the range limit, so a target must be closer than 32 blocks
    // between body centres. The player is tested first and later candidates must be strictly
    // nearer, so a tie goes to the player. outPos receives the target's feet, and both outputs
    // stay untouched when nothing is found.
    float best = 32.0f;
    if (considerPlayer && player.health > 0.0f) {
        const float d = glm::distance(from, centreOf(player.pos, player.size.y));
        if (d < best) {
            found = true;
            best = d;
            outPos = player.pos;
        }
    }
    for (const Entity& o : entities_) {
        if (&o == &blastling || !o.alive || !isMobType(o.type))
            continue;
        const float d = glm::distance(from, centreOf(o.pos, o.size.y));
        if (d < best) {
            found = true;
            best = d;
            outPos = o.pos;
        }
    }
    if (found)
        outDist = best;
    return found;
}

bool EntityManager::isPlayerSheltered(const Player& player) const
{
    const int x = floorInt(player.pos.x);
    // The small lift absorbs feet resting slightly below a block boundary: 63.98 becomes 64.03 and
    // floors to 64.
    const int y = floorInt(player.pos.y + 0.05f);
    const int z = floorInt(player.pos.z);
    // A single solid block two to four above the feet cell counts as a roof and is enough by
    // itself.
    for (int k = 2; k <= 4; ++k) {
        if (world_.isSolid(x, y + k, z))
            return true;
    }
    // Without a roof, two of the four sides must be blocked at foot or head height, so standing in
    // a corner already counts as shelter.
    int walls = 0;
    for (const glm::ivec2 d : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
        if (world_.isSolid(x + d.x, y, z + d.y) || world_.isSolid(x + d.x, y + 1, z + d.y))
            ++walls;
    }
    return walls >= 2;
}

bool EntityManager::findStandableNear(const glm::vec3& point, int baseY, glm::vec3& out) const
{
    const int cx = floorInt(point.x);
    const int cz = floorInt(point.z);
    // Searches square rings outward and stops after the first ring that holds a spot. A better
    // score in a wider ring is therefore never considered; the score only ranks spots within one
    // ring.
    for (int r = 0; r <= 3; ++r) {
        bool found = false;
        float best = 0.0f;
        for (int dz = -r; dz <= r; ++dz) {
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != r)
                    continue;
                const int x = cx + dx;
                const int z = cz + dz;
                // The clamps keep y between 1 and 254, so the cells read below and above it stay
                // within 0 to 255. A spot needs two open cells over a solid one.
                for (int y = std::min(baseY + 3, 254); y >= std::max(baseY - 4, 1); --y) {
                    if (world_.isSolid(x, y, z) || world_.isSolid(x, y + 1, z) || !world_.isSolid(x, y - 1, z))
                        continue;
                    const glm::vec3 spot(x + 0.5f, static_cast<float>(y), z + 0.5f);
                    const float score = horizontalDistance(spot, point) + 0.25f * std::abs(static_cast<float>(y) - point.y);
                    if (!found || score < best) {
                        found = true;
                        best = score;
                        out = spot;
                    }
                }
            }
        }
        if (found)
            return true;
    }
    return false;
}

bool EntityManager::findBlastlingSiegePoint(const Entity& from, const Player& player, glm::vec3& out) const
{
    glm::vec3 away = flatUnit(from.pos - player.pos);
    // Directly above or below the player there is no horizontal direction to use, so an arbitrary
    // axis takes its place.
    if (horizontalDistance(from.pos, player.pos) < 0.01f)
        away = glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 side(-away.z, 0.0f, away.x);
    const int base = floorInt(player.pos.y + 0.05f);
    bool found = false;
    float bestCost = 0.0f;
    for (const float ring : {2.3f, 3.0f, 3.8f, 4.6f}) {
        for (const float lateral : {0.0f, 1.0f, -1.0f, 2.0f, -2.0f}) {
            glm::vec3 spot;
            if (!findStandableNear(player.pos + away * ring + side * lateral, base, spot))
                continue;
            // Distance from the skeleton usually outweighs the ring term. On flat ground with the
            // skeleton 10 blocks away, ignoring the snap to block centres, ring 2.3 costs 7.7 +
            // 0.805 = 8.505 and ring 4.6 costs 5.4 + 1.61 = 7.01, so the outer ring wins.
            const float cost = glm::distance(spot, from.pos) + 0.35f * ring + 0.5f * std::abs(lateral);
            if (!found || cost < bestCost) {
                found = true;
                bestCost = cost;
                out = spot;
            }
        }
    }
    return found;
}

glm::vec3 EntityManager::packIdleWish(Entity& e, float speed, float dt)
{
    if (!inPack(e.type))
        return glm::vec3(0.0f);
    const Entity* anchor = nullptr;
    float anchorDist = 0.0f;
    auto consider = [&](bool skeletonsOnly) {
        for (const Entity& o : entities_) {
            if (&o == &e || !o.alive || !inPack(o.type) || (skeletonsOnly && o.type != EntityType::Skeleton))
                continue;
            const float d = horizontalDistance(o.pos, e.pos);
            if (anchor == nullptr || d < anchorDist) {
                anchor = &o;
                anchorDist = d;
            }
        }
    };
    // Zombies and spiders take the nearest skeleton as anchor, however far it is, even with
    // another packmate closer. The second pass over the whole pack runs for skeletons, or when no
    // other skeleton lives.
    if (e.type != EntityType::Skeleton)
        consider(true);
    if (anchor == nullptr)
        consider(false);

    // Far anchors are reached by path and near ones by direct steering, and under 1.5 blocks the
    // mob backs away to avoid crowding. Between 1.5 and 4 blocks, or from 28 up, none of these
    // apply and the idle roll below decides.
    if (anchor != nullptr) {
        const glm::vec3 at = anchor->pos;
        if (anchorDist > 11.0f && anchorDist < 28.0f)
            return pathFollowWish(e, at, speed * 0.68f, dt, 1.6f);
        if (anchorDist > 4.0f && anchorDist <= 11.0f)
            return smartGroundWish(e, at - e.pos, speed * 0.58f);
        if (anchorDist < 1.5f)
            return smartGroundWish(e, e.pos - at, speed * 0.45f);
    }
    e.idleTimer -= dt;
    if (e.idleTimer > 0.0f)
        return glm::vec3(0.0f);
    e.idleTimer = 2.5f + 4.0f * uniform();
    if (uniform() >= 0.45f)
        return glm::vec3(0.0f);
    const float theta = uniform() * 6.2831853f;
    e.yaw = theta * kRadToDeg;
    return smartGroundWish(e, glm::vec3(std::cos(theta), 0.0f, std::sin(theta)), speed * 0.45f);
}

void EntityManager::commandZombiesToward(const Entity& commander, const glm::vec3& target, bool dig)
{
    for (Entity& z : entities_) {
        if (!z.alive || z.type != EntityType::Zombie || glm::distance(z.pos, commander.pos) > 28.0f)
            continue;
        giveOrder(z, target, 8.0f, dig ? 0.18f : 0.4f);
        // A zombie already mining keeps its block, since choosing again would reset its progress.
        // At the target's own column there is no direction in which to look for a wall.
        if (!dig || z.isMining || horizontalDistance(z.pos, target) < 0.01f)
            continue;
        const glm::vec3 ahead = z.pos + flatUnit(target - z.pos) * 0.85f;
        const int x = floorInt(ahead.x);
        const int zc = floorInt(ahead.z);
        // Head height is tried before foot height, and only the first mineable block is taken. For
        // a zombie at y = 64 that means 65, then 64.
        for (const int y : {floorInt(z.pos.y + 1.0f), floorInt(z.pos.y)}) {
            const BlockId b = world_.getBlock(x, y, zc);
            if (b == BlockId::Air || !canMobMineBlock(b))
                continue;
            z.isMining = true;
            z.miningTarget = glm::ivec3(x, y, zc);
            z.miningProgress = 0.0f;
            z.wishDir = glm::vec3(0.0f);
            break;
        }
    }
}

void EntityManager::commandSpidersToward(const Entity& commander, const glm::vec3& target, bool urgent)
{
    for (Entity& s : entities_) {
        if (s.alive && s.type == EntityType::Spider && glm::distance(s.pos, commander.pos) <= 30.0f)
            giveOrder(s, target, urgent ? 7.0f : 5.0f, urgent ? 0.25f : 0.55f);
    }
}

// Spot, blastling and escort are all chosen before anything is written, so a false return leaves
// every mob as it was. The blastling is never ordered: the escort zombie serves as the lure,
// because findBlastlingTarget follows the nearest living mob.
bool EntityManager::tryCoordinateBlastlingSiege(Entity& skeleton, Player& player, float distToPlayer,
                                                bool requireShelter)
{
    if (skeleton.type != EntityType::Skeleton || distToPlayer > 42.0f)
        return false;
    if (requireShelter && !isPlayerSheltered(player))
        return false;
    glm::vec3 siege;
    if (!findBlastlingSiegePoint(skeleton, player, siege))
        return false;

    Entity* blastling = nullptr;
    float bestBlast = 0.0f;
    for (Entity& b : entities_) {
        if (!b.alive || b.type != EntityType::Blastling)
            continue;
        const float toSkeleton = horizontalDistance(b.pos, skeleton.pos);
        const float toPlayer = horizontalDistance(b.pos, player.pos);
        // Rejected only when far from both the skeleton and the player; being near either one is
        // enough.
        if (toSkeleton > 38.0f && toPlayer >= 38.0f)
            continue;
        // An unlit fuse is -1, so a blastling already burning down is charged 8 extra blocks and
        // chosen only when the others are much farther away.
        const float score = toSkeleton + 0.35f * toPlayer + (b.fuse >= 0.0f ? 8.0f : 0.0f);
        if (blastling == nullptr || score < bestBlast) {
            blastling = &b;
            bestBlast = score;
        }
    }
    if (blastling == nullptr)
        return false;

    Entity* escort = nullptr;
    float bestEscort = 0.0f;
    for (Entity& z : entities_) {
        if (!z.alive || z.type != EntityType::Zombie || horizontalDistance(z.pos, skeleton.pos) > 32.0f)
            continue;
        // Closeness to the blastling weighs most. With equal siege distances, a mining zombie 2
        // blocks from it scores 2.4 + 6 = 8.4 and loses to a free one 5 blocks away at 6.0.
        const float score = 1.2f * horizontalDistance(z.pos, blastling->pos) + 0.25f * horizontalDistance(z.pos, siege) +
                            (z.isMining ? 6.0f : 0.0f);
        if (escort == nullptr || score < bestEscort) {
            escort = &z;
            bestEscort = score;
        }
    }
    if (escort == nullptr)
        return false;

    // An escort within 5.5 blocks of the blastling leads straight to the siege spot. A farther one
    // is first sent to a point 3.2 blocks from the blastling on the siege side, to draw its
    // attention. If the blastling already stands on the spot, the direction falls back to the
    // player, then to the skeleton.
    glm::vec3 bait = siege;
    if (horizontalDistance(escort->pos, blastling->pos) > 5.5f) {
        glm::vec3 dir = siege - blastling->pos;
        if (horizontalLength(dir) < 0.01f)
            dir = player.pos - blastling->pos;
        if (horizontalLength(dir) < 0.01f)
            dir = skeleton.pos - blastling->pos;
        if (horizontalLength(dir) > 0.01f) {
            const glm::vec3 p0 = blastling->pos + flatUnit(dir) * 3.2f;
            if (!findStandableNear(p0, floorInt(blastling->pos.y + 0.05f), bait))
                bait = p0;
        }
    }
    // The zombie command may have set this one digging moments earlier; clearing both flags frees
    // it to walk to the bait.
    escort->isMining = false;
    escort->pitDigging = false;
    giveOrder(*escort, bait, 9.0f, 0.1f);
    // On a zombie this timer is the window in which holdZombieForBlastlingSiege may keep it
    // waiting. On a skeleton the same field is the pause between pit plans.
    escort->packPlanTimer = 2.5f;
    skeleton.focusPos = siege;
    skeleton.alert = std::max(skeleton.alert, 4.0f);
    return true;
}

bool EntityManager::holdZombieForBlastlingSiege(Entity& zombie, const Player& player, glm::vec3& outLook) const
{
    if (zombie.type != EntityType::Zombie || zombie.packPlanTimer <= 0.0f || !isPlayerSheltered(player))
        return false;
    // The hold applies only once the escort has arrived: its point lies near the player, it is
    // near the player too, and it stands within 1.8 blocks of the point.
    if (horizontalDistance(zombie.focusPos, player.pos) > 7.5f || horizontalDistance(zombie.pos, player.pos) > 8.5f ||
        horizontalDistance(zombie.pos, zombie.focusPos) > 1.8f)
        return false;
    const Entity* nearest = nullptr;
    float best = 4.4f;
    for (const Entity& b : entities_) {
        if (!b.alive || b.type != EntityType::Blastling)
            continue;
        const float d = horizontalDistance(b.pos, zombie.pos);
        // The first match may lie at exactly 4.4 blocks; after that only a strictly closer
        // blastling replaces it.
        if (d <= best && (nearest == nullptr || d < best)) {
            nearest = &b;
            best = d;
        }
    }
    if (nearest == nullptr)
        return false;
    outLook = nearest->pos;
    return true;
}

void EntityManager::tryCoordinateSpiderPit(Entity& skeleton, Player& player, float distToPlayer, bool urgent)
{
    if (skeleton.type != EntityType::Skeleton || skeleton.packPlanTimer > 0.0f)
        return;
    // The pause is set before the remaining checks, so a plan that fails for range, helpers or
    // ground also waits before the next try.
    skeleton.packPlanTimer = 4.0f + 5.0f * uniform();
    if (distToPlayer < 14.0f || distToPlayer > 52.0f)
        return;

    Entity* digger = nullptr;
    int spiders = 0;
    for (Entity& o : entities_) {
        if (!o.alive || glm::distance(o.pos, skeleton.pos) > 30.0f)
            continue;
        // The digger is the first zombie in list order, not the nearest. The spider count is kept
        // for the reinforcement roll at the end.
        if (o.type == EntityType::Zombie && digger == nullptr)
            digger = &o;
        if (o.type == EntityType::Spider)
            ++spiders;
    }
    if (digger == nullptr)
        return;

    glm::vec3 toward = flatUnit(player.pos - skeleton.pos);
    if (toward == glm::vec3(0.0f))
        toward = glm::vec3(1.0f, 0.0f, 0.0f);
    const int px = floorInt(skeleton.pos.x + toward.x * 5.0f);
    const int pz = floorInt(skeleton.pos.z + toward.z * 5.0f);
    const int h = floorInt(skeleton.pos.y);
    // The limits keep every block read in range: g + 2 reaches at most 254, and level - 2 is at
    // least 1. A skeleton at height 64 searches from 69 down to 58 for the highest ground with two
    // open cells above.
    const int top = std::min(h, 247);
    const int bottom = h < 10 ? 3 : h - 6;
    int level = -1;
    for (int g = top + 5; g >= bottom; --g) {
        if (world_.isSolid(px, g, pz) && !world_.isSolid(px, g + 1, pz) && !world_.isSolid(px, g + 2, pz)) {
            level = g;
            break;
        }
    }
    if (level < 0)
        return;
    const glm::vec3 stand(px + 0.5f, static_cast<float>(level + 1), pz + 0.5f);

    bool dug = false;
    for (const glm::ivec2 c : kPitColumns) {
        // Each plan assigns one cell only. A column is checked three blocks deep from the top
        // before the next offset is tried, and air or unmineable blocks are passed over.
        for (int y = level; y >= level - 2 && !dug; --y) {
            const glm::ivec3 cell(px + c.x, y, pz + c.y);
            const BlockId b = world_.getBlock(cell.x, cell.y, cell.z);
            if (b == BlockId::Air || !canMobMineBlock(b))
                continue;
            digger->pitDigging = true;
            digger->pitCell = cell;
            giveOrder(*digger, stand, 6.0f, 0.25f);
            dug = true;
        }
        if (dug)
            break;
    }
    for (Entity& s : entities_) {
        if (s.alive && s.type == EntityType::Spider && glm::distance(s.pos, skeleton.pos) <= 30.0f)
            giveOrder(s, stand, 5.0f, 0.55f);
    }
    skeleton.focusPos = stand;
    skeleton.alert = std::max(skeleton.alert, urgent ? 3.0f : 1.5f);

    if (spiders <= 1 && uniform() < 0.35f) {
        // Drawn into named values first, because C++ does not fix the order in which function
        // arguments are evaluated.
        const float u1 = uniform();
        const float u2 = uniform();
        Entity spider = makeMob(EntityType::Spider, stand + glm::vec3((u1 - 0.5f) * 1.5f, 0.2f, (u2 - 0.5f) * 1.5f));
        spider.focusPos = stand;
        spider.alert = 6.0f;
        // Queued in pending_ instead of being added to entities_, so the list that digger points
        // into does not change here.
        pending_.push_back(std::move(spider));
    }
}

} // namespace tevak2
