/*
 * Advances an active ragdoll by one frame, starting from the player's get-up hold and wriggle
 * input. One of two solvers then does the motion. The rigid one moves the bodies singly against
 * the blocks and afterwards repairs joints, overlaps and sunken limbs in repeated passes, while
 * the soft one moves one lattice per body and copies the result back into the bodies. Both
 * therefore leave their outcome in the bodies, from which the next frame's wriggle and step start.
 * The pose is refreshed after the solver, and recovery comes last, once the hold has lasted long
 * enough.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "player/PlayerRagdoll.h"

#include "entity/Player.h"
#include "player/RagdollMath.h"
#include "collision/Physics.h"
#include "collision/PortalMotion.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace ragdoll;

namespace {

// Longer frames are cut to this, so a stall slows the ragdoll down instead of producing one large
// step.
constexpr float kMaxFrame = 1.0f / 30.0f;
constexpr int kRigidSubsteps = 2;
constexpr int kConstraintPasses = 16;
// A limb may swing this far (as a cosine) from its launch direction.
constexpr float kConeCos = 0.08f;
// The sine belonging to kConeCos, sqrt(1 - 0.08 * 0.08). The two must change together, or the
// clamped direction in solveLinks leaves the cone's edge, which lies about 85 degrees from the
// launch direction.
constexpr float kConeSin = 0.9967949f;
// Overlap up to this depth is tolerated, so limbs that merely touch are not pushed apart on every
// pass.
constexpr float kSelfSlop = 0.0025f;
constexpr int kSoftIterations = 8;
constexpr float kSoftSubstepsPerSecond = 240.0f;
constexpr float kGoldenAngle = 2.3999631f;

// How fast a body takes on a water current's velocity.
float currentRate(const glm::vec3& c) { return glm::length(c) <= 8.0f ? 6.0f : 18.0f; }

// Taken straight down the world's y axis, whatever the body's rotation.
glm::vec3 bottomCentre(const PlayerRagdoll::Body& b) { return b.center - glm::vec3(0.0f, b.size.y * 0.5f, 0.0f); }

// Rotation of the body turned by its spin over h.
glm::quat spun(const glm::quat& rotation, const glm::vec3& w, float h)
{
    const float rate = glm::length(w);
    // Too slow a spin has no usable axis, and a zero rate would be divided by below.
    if (rate <= 1e-4f)
        return rotation;
    return normalizeOrIdentity(glm::angleAxis(rate * h, w / rate) * rotation);
}

// Turns the child so that its anchor points along d, unless it nearly does.
void aimAnchor(PlayerRagdoll::Body& child, const glm::vec3& anchor, const glm::vec3& d)
{
    const glm::vec3 c = normalizeOr(child.rotation * anchor, d);
    const float cosine = glm::dot(d, c);
    // Within about 1.8 degrees the rotation is left alone. A near-zero anchor also ends here,
    // because c then falls back to d.
    if (cosine > 0.9995f)
        return;
    // Nearly opposite directions have no single shortest turn between them, so the rotation is
    // built afresh from the anchor and d instead of being added to the current one.
    if (cosine < -0.9995f) {
        child.rotation = PlayerRagdoll::alignAxis(anchor, d);
        return;
    }
    // The shortest turn is applied on top of the present rotation, which keeps the limb's twist
    // about its own axis.
    child.rotation = normalizeOrIdentity(glm::rotation(c, d) * child.rotation);
}

// Where moveOrientedBox pushes a box that does not move.
glm::vec3 resolvedCentre(const World& world, Physics::OrientedBox box)
{
    // The box is a by-value copy and the requested move is zero, so the caller's body stays put
    // and any change of centre comes from the push alone.
    glm::vec3 still(0.0f);
    Physics::moveOrientedBox(world, box, still, glm::vec3(0.0f));
    return box.center;
}

} // namespace

void PlayerRagdoll::update(const World& world, Player& p, float dt, float gravity, const glm::vec2& wriggle,
                           bool getUpHeld, const glm::vec3& facing)
{
    if (!isActive)
        return;
    // A non-finite time becomes 0 before it can spread into age, velocities and positions; 0.1 s
    // becomes 1/30 s.
    const float d = std::isfinite(dt) ? std::clamp(dt, 0.0f, kMaxFrame) : 0.0f;
    // Must come before the step: softStep recognises its first run by age not exceeding d.
    age += d;
    const float s = p.modeScale();
    holdGetUpKey(getUpHeld, d, s, facing);
    wriggleBodies(wriggle, facing, d);
    if (isSoftbody) {
        if (d <= 0.0f)
            return;
        softStep(world, p, d, gravity);
    } else {
        rigidStep(world, p, d, gravity);
    }
    refreshPose(p);
    // The small allowance lets a sum of frame times that ends a rounding error short of the limit
    // still count as a full hold.
    if (getUpHold + 0.0001f >= kGetUpSeconds)
        recover(world, p);
}

void PlayerRagdoll::wriggleBodies(const glm::vec2& wriggle, const glm::vec3& facing, float d)
{
    // Only the horizontal heading counts. Looking straight up or down leaves none, and +z stands
    // in for it.
    const glm::vec3 f = normalizeOr(glm::vec3(facing.x, 0.0f, facing.z), glm::vec3(0.0f, 0.0f, 1.0f));
    // With f = (0, 0, 1) the sideways vector is (1, 0, 0), so wriggle.x pushes along +x and
    // wriggle.y along +z.
    const glm::vec3 w = f * wriggle.y + glm::vec3(f.z, 0.0f, -f.x) * wriggle.x;
    if (!(glm::length(w) > 0.01f))
        return;
    // Once the get-up hold has passed kHoldQuiet the push drops to about a third: the torso gains
    // 2.56 per second instead of 8.
    const float k = getUpHold <= kHoldQuiet ? 1.0f : 0.32f;
    bodies[kTorso].velocity += w * 8.0f * d * k;
    bodies[kHead].velocity += w * 3.2f * d * k;
    const float twist = 5.0f * k * d * wriggle.x;
    bodies[static_cast<size_t>(RagdollPart::RightArm)].angularVelocity.z += twist;
    bodies[static_cast<size_t>(RagdollPart::LeftArm)].angularVelocity.z -= twist;
}

// Articulated mode

void PlayerRagdoll::rigidStep(const World& world, Player& p, float d, float gravity)
{
    const float h = d / static_cast<float>(kRigidSubsteps);
    // Damping is stated per 1/60 s and raised to the step's share of that, so the loss per second
    // does not depend on frame rate. A 1/30 s frame gives h = 1/60 and a factor of exactly 0.985.
    const float linear = std::pow(0.985f, 60.0f * h);
    const float angular = std::pow(0.965f, 60.0f * h);
    for (int sub = 0; sub < kRigidSubsteps; ++sub) {
        for (Body& b : bodies)
            rigidMove(world, p, b, h, gravity, linear, angular);
        for (int pass = 1; pass <= kConstraintPasses; ++pass) {
            solveLinks();
            // The last pass leaves this out, since pushing limbs apart would pull them off the
            // joints that solveLinks has just closed.
            if (pass != kConstraintPasses)
                solveSelfCollisions();
            // Block tests are costly, so they run in pass 8 and in passes 11 to 16. Ending on one
            // means that no later correction can push a limb back into the blocks.
            if (pass == 8 || pass >= 11)
                groundPass(world);
        }
    }
}

// One body's current or gravity, spin and move against the blocks.
void PlayerRagdoll::rigidMove(const World& world, Player& p, Body& b, float h, float gravity, float linear,
                              float angular)
{
    const glm::vec3 c = Physics::zodazedCurrentVelocity(world, bottomCentre(b), b.size);
    if (c == glm::vec3(0.0f)) {
        b.velocity.x *= linear;
        b.velocity.z *= linear;
        b.velocity.y = linear * (b.velocity.y - h * gravity);
    } else {
        // A current replaces gravity and draws the velocity towards its own. At h = 1/60 a slow
        // current closes about 10% of the gap per substep and a fast one about 26%.
        b.velocity += (c - b.velocity) * (1.0f - std::exp(-currentRate(c) * h));
        p.fallDamageNegated = true;
    }

    const glm::quat before = b.rotation;
    b.angularVelocity *= angular;
    b.rotation = spun(b.rotation, b.angularVelocity, h);

    // The speed before the move is kept because the bounces below are fractions of it. A body
    // falling at 10 leaves the floor at 1.2.
    const glm::vec3 v0 = b.velocity;
    glm::vec3 moved = b.velocity;
    Physics::OrientedBox box = boxOf(b);
    const MoveResult hit = Physics::moveOrientedBox(world, box, moved, b.velocity * h);
    b.center = box.center;
    b.velocity = moved;
    if (hit.hitX)
        b.velocity.x = -0.18f * v0.x;
    if (hit.hitZ)
        b.velocity.z = -0.18f * v0.z;
    if (hit.hitY)
        b.velocity.y = -0.12f * v0.y;
    if (hit.hitX || hit.hitY || hit.hitZ) {
        b.angularVelocity *= hit.hitY ? 0.94f : 0.9f;
        // The move was made with the new rotation already in place, so a turned corner may still
        // be stuck in a block.
        if (Physics::orientedBoxCollides(world, boxOf(b))) {
            // Back off the turn to the last half-way rotation that fits.
            glm::quat good = before;
            glm::quat bad = b.rotation;
            // Five halvings narrow the turn to 1/32 of its size. The result is either a tested
            // rotation or the one from before the turn, which is taken as fitting without a test.
            for (int i = 0; i < 5; ++i) {
                const glm::quat mid = glm::slerp(good, bad, 0.5f);
                if (Physics::orientedBoxCollides(world, {b.center, b.size, mid}))
                    bad = mid;
                else
                    good = mid;
            }
            b.rotation = good;
            b.angularVelocity *= 0.7f;
        }
    }

    if (&b == &bodies[kTorso]) {
        // A vertical hit not reported as ground still counts when the speed left after the bounce
        // is at most 0.05 upwards: a fall at 0.4 leaves 0.048 and passes, one at 0.5 leaves 0.06
        // and does not.
        const bool grounded = hit.hitY && !hit.onGround ? b.velocity.y <= 0.05f : hit.onGround;
        if (h > 0.0f && grounded && getUpHold <= kHoldQuiet)
            applyGroundTip(b, true, h);
    }
}

void PlayerRagdoll::solveLinks()
{
    // The parent stays where it is and the child is placed half its height from the joint. Only
    // centres change here, not rotations or velocities.
    for (const Link& l : links) {
        const Body& parent = bodies[static_cast<size_t>(l.parent)];
        Body& child = bodies[static_cast<size_t>(l.child)];
        const glm::vec3 a = jointAnchor(l);
        const glm::vec3 r = parent.rotation * l.restDirection;
        glm::vec3 n = normalizeOr(child.center - a, r);
        const float c = glm::dot(r, n);
        // Beyond the cone, n is replaced by the edge direction on the same side. With r = (0, -1,
        // 0) and n = (0.6, 0.8, 0), c is -0.8, side is (1, 0, 0) and n becomes about (0.997,
        // -0.08, 0).
        if (c < kConeCos) {
            const glm::vec3 side = normalizeOr(n - r * c, glm::vec3(r.z, 0.0f, -r.x));
            n = normalizeOr(kConeCos * r + kConeSin * side, r);
        }
        child.center = a + n * (child.size.y * 0.5f);
    }
}

void PlayerRagdoll::solveSelfCollisions()
{
    // solveLinks has just moved the centres, so rotations are refreshed before they enter the box
    // tests.
    refreshArticulationRotations();
    for (int i = 0; i < kRagdollParts; ++i) {
        for (int j = i + 1; j < kRagdollParts; ++j) {
            // Linked bodies meet at their joint and would otherwise be forced apart there.
            if (linked(i, j))
                continue;
            Body& a = bodies[static_cast<size_t>(i)];
            Body& b = bodies[static_cast<size_t>(j)];
            if (spheresApart(a, b))
                continue;
            glm::vec3 n(0.0f);
            float depth = 0.0f;
            if (!Physics::orientedBoxesIntersect(boxOf(a), boxOf(b), &n, &depth) || depth <= kSelfSlop)
                continue;
            const float sum = a.invMass + b.invMass;
            if (sum <= 0.0f)
                continue;
            // The overlap beyond the slop is shared by inverse mass, so the lighter body moves
            // further. A depth of 0.0225 between equal masses moves each by 0.00985.
            const float e = (depth - kSelfSlop) * 0.985f;
            a.center -= n * (e * a.invMass / sum);
            b.center += n * (e * b.invMass / sum);
            const float u = glm::dot(n, b.velocity - a.velocity);
            // Only approaching bodies get an impulse. The factor 1.06 stops them and returns 6% of
            // the closing speed.
            if (u < 0.0f) {
                const float j = u * -1.06f / sum;
                a.velocity -= n * (j * a.invMass);
                b.velocity += n * (j * b.invMass);
            }
        }
    }
}

// Lifts the whole body out of the blocks by the torso, then swings any limb
// whose place at its joint is inside a block to the nearest free direction.
void PlayerRagdoll::groundPass(const World& world)
{
    // The torso goes first because lifting it carries all bodies along, which changes where the
    // limbs stand when they are tested.
    liftOutOfWorld(world, bodies[kTorso]);
    for (const Link& l : links) {
        // A limb with no free direction at its joint (the shoulder lies on the
        // floor) lifts the whole body instead of staying sunk in the blocks.
        if (!settleLimbOutOfWorld(world, l))
            liftOutOfWorld(world, bodies[static_cast<size_t>(l.child)]);
    }
}

// Moves every body by what it takes to push the given one out of the blocks.
void PlayerRagdoll::liftOutOfWorld(const World& world, const Body& by)
{
    // One push may land the box in another block, hence up to three. The reference by belongs to
    // bodies, so its centre moves with the loop below and the next round measures from the new
    // place.
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 delta = resolvedCentre(world, boxOf(by)) - by.center;
        if (glm::dot(delta, delta) <= 1e-10f)
            break;
        const glm::vec3 n = normalizeOr(delta, glm::vec3(0.0f, 1.0f, 0.0f));
        for (Body& b : bodies) {
            b.center += delta;
            // Only speed directed against the push is removed; a body already moving outwards
            // keeps all of its velocity.
            b.velocity -= n * std::min(glm::dot(b.velocity, n), 0.0f);
        }
    }
}

bool PlayerRagdoll::settleLimbOutOfWorld(const World& world, const Link& l)
{
    const Body& parent = bodies[static_cast<size_t>(l.parent)];
    Body& child = bodies[static_cast<size_t>(l.child)];
    const glm::vec3 a = jointAnchor(l);
    const glm::vec3 r = normalizeOr(parent.rotation * l.restDirection, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 dir = normalizeOr(child.center - a, r);
    const float half = child.size.y * 0.5f;
    // The trial keeps the limb's twist about its own axis, the turn it will
    // have once re-aimed: a box tried untwisted can fit where the real one
    // still sinks into the floor by up to a fifth of its width.
    const auto free = [&](const glm::vec3& u) {
        PlayerRagdoll::Body trial = child;
        // The child's anchor points from its centre back to the joint, so it is aimed against u.
        aimAnchor(trial, l.childAnchor, -u);
        return !Physics::orientedBoxCollides(world, {a + u * half, child.size, trial.rotation});
    };
    if (free(dir))
        return true;

    const glm::vec3 pushed = normalizeOr(resolvedCentre(world, boxOf(child)) - a, r);
    // The blocks' own push is the first candidate if it stays inside the cone. Otherwise best is
    // dir, which has just failed, and the score becomes -2, below any cosine.
    glm::vec3 best = glm::dot(r, pushed) >= kConeCos ? pushed : dir;
    float bestScore = free(best) ? glm::dot(dir, best) : -2.0f;

    const glm::vec3 t1 = normalizeOr(glm::cross(r, glm::vec3(0.0f, 1.0f, 0.0f)), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 t2 = normalizeOr(glm::cross(r, t1), glm::vec3(0.0f, 0.0f, 1.0f));
    for (int k = 0; k < 40; ++k) {
        // Integer division gives four rings of ten directions, with cosines 1, 0.693, 0.387 and
        // 0.08, so the outermost lies on the cone's edge. The whole first ring is r itself.
        const float ring = static_cast<float>(k / 10);
        const float c = 1.0f - 0.92f * ring / 3.0f;
        const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        const float phi = kGoldenAngle * static_cast<float>(k);
        const glm::vec3 u = normalizeOr(r * c + (t1 * std::cos(phi) + t2 * std::sin(phi)) * s, r);
        const float score = glm::dot(dir, u);
        // The score is compared first, so the block test runs only for directions nearer to the
        // present one than the best so far.
        if (score > bestScore && free(u)) {
            best = u;
            bestScore = score;
        }
    }
    if (bestScore <= -1.5f)
        return false;
    // Position and turn repeat those of the successful trial, so the limb ends exactly where it
    // was found to fit.
    child.center = a + best * half;
    aimAnchor(child, l.childAnchor, -best);
    const glm::vec3 m = normalizeOr(best - dir, r);
    child.velocity -= m * std::min(glm::dot(child.velocity, m), 0.0f);
    return true;
}

void PlayerRagdoll::applyGroundTip(Body& b, bool grounded, float dt)
{
    if (!(dt > 0.0f) || !grounded || getUpHold > kHoldQuiet)
        return;
    const glm::vec3 up = b.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // A torso leaning more than about 77 degrees already counts as fallen and gets no further tip.
    if (up.y < 0.22f)
        return;
    const glm::vec3 lean(up.x, 0.0f, up.z);
    const float leanLen = glm::length(lean);
    // Standing exactly upright without spin gives no side to fall to, so +x is used.
    glm::vec3 g(1.0f, 0.0f, 0.0f);
    if (leanLen > 1e-4f) {
        g = lean / leanLen;
    } else {
        const glm::vec3& w = b.angularVelocity;
        const float spin = std::sqrt(w.x * w.x + w.z * w.z);
        if (spin > 1e-5f)
            g = glm::vec3(w.z, 0.0f, -w.x) / spin;
    }
    // The floor of 5.72 equals 26 * 0.22, so the strength has no jump at that lean. A lean of 0.5
    // with up.y 0.866 adds about 11.3 per second.
    const float k = dt * up.y * (leanLen > 0.22f ? 26.0f * leanLen : 5.72f);
    b.angularVelocity += k * glm::vec3(g.z, 0.0f, -g.x);
}

// Soft mode

void PlayerRagdoll::softStep(const World& world, Player& p, float d, float gravity)
{
    // True only on the first soft step. All lattices rise by the same amount, in eighths of a
    // block up to 8, to the lowest height where every one fits, which keeps the figure whole. If
    // none does, nothing moves.
    if (age <= d + 1e-6f) {
        for (int i = 0; i <= 64; ++i) {
            const glm::vec3 lift(0.0f, 0.125f * static_cast<float>(i), 0.0f);
            const bool clear = std::all_of(lattices.begin(), lattices.end(),
                                           [&](const SoftbodyLattice& l) { return l.canPlace(world, lift); });
            if (!clear)
                continue;
            for (SoftbodyLattice& l : lattices)
                l.translate(lift);
            break;
        }
    }
    for (int i = 0; i < kRagdollParts; ++i) {
        SoftbodyLattice& l = lattices[static_cast<size_t>(i)];
        // The bodies took over the mean velocity at the end of the last step, so this difference
        // is what has changed since, such as a wriggle.
        l.kick(bodies[static_cast<size_t>(i)].velocity - l.meanVelocity);
    }

    const SoftbodyTune& tune = softbodyTune();
    // Truncated, but never below one: 0.01 s gives 2 substeps of 0.005 s, and 1/30 s gives 8.
    const int n = std::max(1, static_cast<int>(d * kSoftSubstepsPerSecond));
    const float h = d / static_cast<float>(n);
    for (int sub = 0; sub < n; ++sub) {
        for (int i = 0; i < kRagdollParts; ++i) {
            // The bodies are not updated until all substeps are done, so the current is sampled at
            // the place where the frame began.
            const Body& b = bodies[static_cast<size_t>(i)];
            SoftbodyLattice& l = lattices[static_cast<size_t>(i)];
            const glm::vec3 c = Physics::zodazedCurrentVelocity(world, bottomCentre(b), b.size);
            if (c != glm::vec3(0.0f)) {
                l.kick((c - l.meanVelocity) * (1.0f - std::exp(-currentRate(c) * h)));
                l.beginStep(h, 0.0f, tune);
                p.fallDamageNegated = true;
            } else {
                l.beginStep(h, gravity, tune);
            }
        }
        // Each round keeps shape, then joints, then separation, and blocks come last so that the
        // earlier corrections do not leave a lattice inside them.
        for (int it = 0; it < kSoftIterations; ++it) {
            for (SoftbodyLattice& l : lattices)
                l.solve(h, tune);
            for (const Link& k : links) {
                const Body& parent = bodies[static_cast<size_t>(k.parent)];
                lattices[static_cast<size_t>(k.parent)].join(lattices[static_cast<size_t>(k.child)],
                                                             k.parentAnchor / parent.restSize, k.childAnchor * 0.5f);
            }
            for (int a = 0; a < kRagdollParts; ++a)
                for (int b = a + 1; b < kRagdollParts; ++b)
                    if (!linked(a, b))
                        lattices[static_cast<size_t>(a)].separate(lattices[static_cast<size_t>(b)]);
            for (SoftbodyLattice& l : lattices)
                l.collide(world);
        }
        for (SoftbodyLattice& l : lattices)
            l.endStep(h, tune);
    }
    for (int i = 0; i < kRagdollParts; ++i) {
        Body& b = bodies[static_cast<size_t>(i)];
        const SoftbodyLattice& l = lattices[static_cast<size_t>(i)];
        // Without this copy the next frame's kick would compare against an outdated velocity and
        // undo the lattice's motion.
        b.center = l.center();
        b.velocity = l.meanVelocity;
        b.rotation = l.rotation;
    }
}

} // namespace tevak2
