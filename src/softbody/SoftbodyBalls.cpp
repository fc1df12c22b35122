/*
 * Ties an entity manager's soft-ball callbacks to the lattices kept under each ball's netId.
 * Stepping builds or rebuilds a lattice on demand and writes its motion and size back into the
 * entity, while meeting and nudging only look lattices up and skip a ball that has none yet. The
 * step and meet callbacks hold a raw pointer to the manager, so it must stay at the same address
 * for as long as they can run.
 */
#include "softbody/SoftbodyBalls.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "softbody/SoftbodyLattice.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr int kMaxSeparations = 4;
constexpr float kRestitution = 0.89f;

// The low three bits pick the shape, 0 for the ball and 1 to 7 for a tetromino; a variant of 10
// gives 2, the O piece.
int32_t shapeOf(const Entity& ball) { return ball.variant & 7; }

// The ball's lattice, rebuilt when it is new or its shape changed.
SoftbodyLattice& latticeFor(Entity& ball)
{
    SoftbodyLattice& l = softbodyBallLattice(ball.netId);
    // The live mesh profile reshapes the props as well as the player's body.
    const SoftbodyMeshProfile& profile = softbodyMeshProfile();
    const auto revision = static_cast<int32_t>(profile.revision);
    if (l.ready() && l.shape == shapeOf(ball) && ball.softbodyStamp == revision)
        return l;
    const glm::vec3 rest = mobDef(EntityType::SoftbodyBall).size * profile.scale;
    const glm::vec3 centre = ball.pos + glm::vec3(0.0f, 0.5f * rest.y, 0.0f);
    l.resetShape(centre, rest, EntityManager::ballOrientation(ball), shapeOf(ball));
    // At stamp -1 the entity takes its size from the new particles, and the lattice then moves so
    // that its centre lies half that height above ball.pos. syncFree gets copies of position and
    // velocity, so the entity itself stays put.
    if (ball.softbodyStamp == -1) {
        glm::vec3 pos = ball.pos;
        glm::vec3 vel = ball.vel;
        l.syncFree(pos, vel, ball.size, ball.softbodySquash);
        l.translate(ball.pos + glm::vec3(0.0f, 0.5f * ball.size.y, 0.0f) - l.center());
    }
    ball.softbodyStamp = revision;
    return l;
}

} // namespace

void installSoftBallHooks(EntityManager& m)
{
    EntityManager* manager = &m;
    m.softBalls.step = [manager](Entity& ball, float dt, float gravity) {
        SoftbodyLattice& l = latticeFor(ball);
        l.stepFree(manager->world(), dt, gravity, softbodyTune(), ball.pos, ball.vel, ball.size, ball.softbodySquash);
        ball.walkPhase += std::sqrt(ball.vel.x * ball.vel.x + ball.vel.z * ball.vel.z) * dt * 2.2f;
        ball.onGround = ball.vel.y > -0.35f && ball.vel.y < 0.35f;
        manager->softBallJiggle = softbodyTune().jiggle;
    };
    m.softBalls.meet = [manager](Entity& a, Entity& b) {
        SoftbodyLattice* la = findSoftbodyBallLattice(a.netId);
        SoftbodyLattice* lb = findSoftbodyBallLattice(b.netId);
        if (!la || !lb || la == lb || !la->ready() || !lb->ready())
            return;
        bool touched = false;
        for (int i = 0; i < kMaxSeparations; ++i) {
            if (!la->separate(*lb))
                break;
            touched = true;
            // Separation can press particles into blocks, so both bodies are collided again before
            // the next pass.
            la->collide(manager->world());
            lb->collide(manager->world());
        }
        if (touched) {
            const glm::vec3 ca = a.pos + glm::vec3(0.0f, 0.5f * a.size.y, 0.0f);
            const glm::vec3 cb = b.pos + glm::vec3(0.0f, 0.5f * b.size.y, 0.0f);
            const glm::vec3 d = cb - ca;
            if (glm::length(d) >= 0.00001f) {
                const glm::vec3 n = glm::normalize(d);
                const float vn = glm::dot(n, b.vel - a.vel);
                // Only approaching balls bounce: at vn = -2, j is 1.78 and both are kicked by that
                // much, so they part at 1.56.
                if (vn < 0.0f) {
                    const float j = -kRestitution * vn;
                    la->kick(-n * j);
                    lb->kick(n * j);
                }
            }
        }
        la->syncFree(a.pos, a.vel, a.size, a.softbodySquash);
        lb->syncFree(b.pos, b.vel, b.size, b.softbodySquash);
    };
    m.softBalls.nudge = [](const Entity& ball, const glm::vec3& move, const glm::vec3& kick) {
        SoftbodyLattice* l = findSoftbodyBallLattice(ball.netId);
        if (!l || !l->ready())
            return;
        l->translate(move);
        l->kick(kick);
    };
    m.softBalls.release = [](uint32_t netId) { releaseSoftbodyBallLattice(netId); };
}

} // namespace tevak2
