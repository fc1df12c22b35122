/*
 * Advances lattices in time and resolves their contacts. stepFree cuts a frame into substeps:
 * beginStep predicts positions, solve and collide alternate, and endStep turns the distance really
 * covered into velocity. The order matters, because collide sweeps from the prevPositions that
 * beginStep saved, endStep measures from them, and the multipliers cleared there build up over the
 * solve passes. join and separate correct two lattices directly, outside that loop. syncFree then
 * reduces the particles to the position, velocity, size and squash that the owner keeps.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "softbody/SoftbodyLattice.h"

#include "util/AABB.h"
#include "collision/Physics.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The first try is no lift at all, so 65 tries reach 64 x 0.125 = 8 blocks.
constexpr float kLiftStep = 0.125f;
constexpr int kLiftTries = 65;

// The weights belong to corners a, b and c and sum to 1, which lets a push at the point be shared
// out among the corners.
struct ClosestPoint {
    glm::vec3 point;
    float w[3];
};

// The closest point of triangle abc to p with its barycentric weights; false
// for a degenerate triangle.
bool closestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       ClosestPoint& out)
{
    const glm::vec3 e0 = b - a;
    const glm::vec3 e1 = c - a;
    const float d00 = glm::dot(e0, e0);
    const float d01 = glm::dot(e0, e1);
    const float d11 = glm::dot(e1, e1);
    // Equals four times the squared area, so a sliver or a collapsed triangle is rejected before
    // the divisions below.
    const float gram = d00 * d11 - d01 * d01;
    if (gram < 1e-14f)
        return false;
    const glm::vec3 ap = p - a;
    const float d20 = glm::dot(ap, e0);
    const float d21 = glm::dot(ap, e1);
    const float v = (d11 * d20 - d01 * d21) / gram;
    const float w = (d00 * d21 - d01 * d20) / gram;
    const float u = 1.0f - v - w;
    // With no negative weight the projection of p falls inside the triangle and is the closest
    // point.
    if (u >= 0.0f && v >= 0.0f && w >= 0.0f) {
        out.point = a + v * e0 + w * e1;
        out.w[0] = u;
        out.w[1] = v;
        out.w[2] = w;
        return true;
    }
    // Outside: the nearest point on the three edges.
    const glm::vec3 corners[3] = {a, b, c};
    float best = 1e30f;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3& s = corners[i];
        const glm::vec3 e = corners[(i + 1) % 3] - s;
        const float len2 = glm::dot(e, e);
        // Clamping keeps the point on the edge, and an edge of no length yields its start corner.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - s, e) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 q = s + t * e;
        const float d = glm::length2(p - q);
        if (d < best) {
            best = d;
            out.point = q;
            // A point on an edge has no share in the opposite corner, so stale weights from an
            // earlier edge are cleared.
            out.w[0] = out.w[1] = out.w[2] = 0.0f;
            out.w[i] = 1.0f - t;
            out.w[(i + 1) % 3] = t;
        }
    }
    return true;
}

bool insideTet(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
{
    const glm::vec3 e1 = b - a;
    const glm::vec3 e2 = c - a;
    const glm::vec3 e3 = d - a;
    // Solves for the weights of b, c and d by Cramer's rule. Dividing by the signed determinant
    // makes the test hold for inverted tets as well; flat ones contain nothing.
    const float det = glm::dot(e1, glm::cross(e2, e3));
    if (std::fabs(det) < 1e-12f)
        return false;
    const glm::vec3 r = p - a;
    const float l1 = glm::dot(r, glm::cross(e2, e3)) / det;
    const float l2 = glm::dot(e1, glm::cross(r, e3)) / det;
    const float l3 = glm::dot(e1, glm::cross(e2, r)) / det;
    // The small tolerance keeps a particle on the face between two tets from being missed by both.
    return l1 >= -1e-5f && l2 >= -1e-5f && l3 >= -1e-5f && l1 + l2 + l3 <= 1.00001f;
}

} // namespace

void SoftbodyLattice::beginStep(float dt, float gravity, const SoftbodyTune& tune)
{
    prevPositions = positions;
    std::fill(contactNormals.begin(), contactNormals.end(), glm::vec3(0.0f));
    // The exponential makes damping per second independent of the substep: damping 0.28 at dt =
    // 1/240 keeps about 0.986 of the relative motion.
    const float f = std::exp(-12.0f * std::clamp(tune.damping, 0.0f, 1.0f) * dt);
    for (size_t i = 0; i < positions.size(); ++i) {
        glm::vec3& v = velocities[i];
        // Only the deviation from the mean velocity fades, so damping calms wobble and spin
        // without slowing the body's fall.
        v = meanVelocity + (v - meanVelocity) * f;
        v.y -= gravity * dt;
        positions[i] += v * dt;
    }
    // The multipliers gather over the solve passes of one substep; values left from the last one
    // would distort the compliance term.
    for (LatticeEdge& e : edges)
        e.lambda = 0.0f;
    for (LatticeTet& t : tets)
        t.lambda = 0.0f;
}

void SoftbodyLattice::solve(float dt, const SoftbodyTune& tune)
{
    const float s = std::clamp(tune.stiffness, 0.0f, 1.0f);
    const float w = std::clamp(tune.volume, 0.0f, 1.0f);
    const float dt2 = dt * dt;
    // Compliance runs from 3e-4 when soft to 3e-7 when stiff, blended by the square of the
    // stiffness. At stiffness 0.55 and dt = 1/240 edgeAlpha is about 12.06, so the first pass
    // removes 2 / 14.06, or 14 percent, of an edge's error.
    const float edgeAlpha = (s * s * 3e-7f + (1.0f - s * s) * 3e-4f) / dt2;
    for (LatticeEdge& e : edges) {
        glm::vec3& pa = positions[static_cast<size_t>(e.a)];
        glm::vec3& pb = positions[static_cast<size_t>(e.b)];
        const glm::vec3 d = pb - pa;
        const float len = glm::length(d);
        if (len < 1e-7f)
            continue;
        // The 2 is the sum of both ends' inverse masses, each particle counting as 1. A stretched
        // edge gives a negative dl, which draws the ends together.
        const float dl = (-edgeAlpha * e.lambda - (len - e.restLength)) / (edgeAlpha + 2.0f);
        e.lambda += dl;
        const glm::vec3 move = d * (dl / len);
        pa -= move;
        pb += move;
    }
    const float volumeCompliance = w * 1e-9f + (1.0f - w) * 2e-5f;
    for (LatticeTet& t : tets) {
        glm::vec3& pa = positions[static_cast<size_t>(t.a)];
        glm::vec3& pb = positions[static_cast<size_t>(t.b)];
        glm::vec3& pc = positions[static_cast<size_t>(t.c)];
        glm::vec3& pd = positions[static_cast<size_t>(t.d)];
        const glm::vec3 e1 = pb - pa;
        const glm::vec3 e2 = pc - pa;
        const glm::vec3 e3 = pd - pa;
        // These are the gradients of the volume for each corner. ga is minus the sum of the
        // others, so the correction does not shift the tet as a whole.
        const glm::vec3 gb = glm::cross(e2, e3) / 6.0f;
        const glm::vec3 gc = glm::cross(e3, e1) / 6.0f;
        const glm::vec3 gd = glm::cross(e1, e2) / 6.0f;
        const glm::vec3 ga = -(gb + gc + gd);
        // The volume is signed, so an inverted tet shows a large negative error and is pushed back
        // through itself.
        const float c = glm::dot(e1, glm::cross(e2, e3)) / 6.0f - t.restVolume;
        // Scaling by the squared rest volume makes the constraint's energy depend on the relative
        // volume error, not the absolute one.
        const float alpha = t.restVolume * t.restVolume * volumeCompliance / dt2;
        const float denom = alpha + glm::length2(ga) + glm::length2(gb) + glm::length2(gc) + glm::length2(gd);
        if (denom < 1e-16f)
            continue;
        float dl = (-alpha * t.lambda - c) / denom;
        // No particle moves more than 0.35 of the tet's cube-root size in a
        // pass; compared in cubes so the common case needs no roots.
        const float largestSq = std::max({glm::length2(ga), glm::length2(gb), glm::length2(gc), glm::length2(gd)});
        if (largestSq > 1e-20f) {
            const float reach = dl * dl * largestSq / (0.35f * 0.35f);
            if (reach * reach * reach > t.restVolume * t.restVolume) {
                // With a rest volume of 0.001 the cube root is 0.1, so the corner with the largest
                // gradient moves at most 0.035.
                const float cap = 0.35f * std::cbrt(t.restVolume) / std::sqrt(largestSq);
                dl = std::clamp(dl, -cap, cap);
            }
        }
        t.lambda += dl;
        pa += ga * dl;
        pb += gb * dl;
        pc += gc * dl;
        pd += gd * dl;
    }
}

void SoftbodyLattice::collide(const World& world)
{
    // Each particle collides as a cube of side 2 x radius. The moved point is its bottom centre,
    // hence the lift taken off before and added back after.
    const glm::vec3 box(2.0f * radius);
    const glm::vec3 lift(0.0f, radius, 0.0f);
    // One chunk cache for the whole sweep rather than one per particle.
    const World::ReadScope scope(world);
    for (size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3 wanted = positions[i];
        // Every pass sweeps again from the start of the substep to the solver's latest wish, not
        // from the result of the previous pass.
        glm::vec3 feet = prevPositions[i] - lift;
        // A copy, because endStep works out the velocity itself and still needs the stored one as
        // the speed before impact.
        glm::vec3 vel = velocities[i];
        Physics::moveEntity(world, feet, box, vel, wanted - prevPositions[i]);
        const glm::vec3 reached = feet + lift;
        const glm::vec3 push = reached - wanted;
        // The correction gives the contact direction. A later pass without a push leaves the
        // normal in place, so one touch in any pass counts until beginStep clears it.
        if (glm::length2(push) > 1e-12f)
            contactNormals[i] = glm::normalize(push);
        positions[i] = reached;
    }
}

void SoftbodyLattice::endStep(float dt, const SoftbodyTune& tune)
{
    const float jiggle = std::clamp(tune.jiggle, 0.0f, 1.0f);
    // The share of sliding speed lost per substep, 0.0375 at dt = 1/240; the limit of 1 stops
    // friction from reversing the motion.
    const float k = std::min(9.0f * dt, 1.0f);
    for (size_t i = 0; i < positions.size(); ++i) {
        // Velocity comes from the distance covered, so constraint and contact corrections feed
        // into it by themselves.
        glm::vec3 v = (positions[i] - prevPositions[i]) / dt;
        const glm::vec3& n = contactNormals[i];
        // Normals are either zero or of unit length, so 0.5 tells the two apart.
        if (glm::length2(n) > 0.5f) {
            const glm::vec3 before = velocities[i];
            v -= n * std::min(glm::dot(v, n), 0.0f);
            const float incoming = glm::dot(before, n);
            // Slow contacts get no bounce, which lets a resting body settle. An incoming -2 with
            // jiggle 0.7 adds 2 x 0.22 x 0.7 = 0.308 along the normal.
            if (incoming < -0.6f)
                v += n * incoming * (-0.22f) * jiggle;
            v -= k * (v - n * glm::dot(v, n));
        }
        velocities[i] = v;
    }
    // Refreshes the mean velocity that the next beginStep damps towards.
    metrics();
}

// Tests only the destination, not the way there, and answers true for a lattice without particles.
bool SoftbodyLattice::canPlace(const World& world, const glm::vec3& offset) const
{
    for (const glm::vec3& p : positions) {
        const glm::vec3 c = p + offset;
        if (Physics::boxCollides(world, AABB{c - glm::vec3(radius), c + glm::vec3(radius)}))
            return false;
    }
    return true;
}

bool SoftbodyLattice::placeClear(const World& world)
{
    // After one success this returns at once without testing the world, until a rebuild sets the
    // flag again. A failed search leaves the flag set, so the next call tries anew.
    if (!placePending)
        return true;
    for (int i = 0; i < kLiftTries; ++i) {
        const glm::vec3 lift(0.0f, kLiftStep * static_cast<float>(i), 0.0f);
        if (!canPlace(world, lift))
            continue;
        translate(lift);
        placePending = false;
        return true;
    }
    return false;
}

void SoftbodyLattice::join(SoftbodyLattice& other, glm::vec3 a, glm::vec3 b)
{
    std::array<int32_t, 8> ia;
    std::array<int32_t, 8> ib;
    std::array<float, 8> wa;
    std::array<float, 8> wb;
    weights(a, ia, wa);
    other.weights(b, ib, wb);
    const glm::vec3 pa = deformPoint(a);
    const glm::vec3 pb = other.deformPoint(b);
    float s = 0.0f;
    // Dividing each share by the sum of squared weights closes the gap in one call: with both
    // points right on a particle s is 2, and each side covers half.
    for (size_t i = 0; i < 8; ++i)
        s += wa[i] * wa[i] + wb[i] * wb[i];
    // No particle carries weight, as in a lattice that was not built, so there is nothing to move.
    if (s < 1e-6f)
        return;
    const glm::vec3 e = pb - pa;
    for (size_t i = 0; i < 8; ++i) {
        if (wa[i] > 0.0f && ia[i] >= 0)
            positions[static_cast<size_t>(ia[i])] += e * (wa[i] / s);
        if (wb[i] > 0.0f && ib[i] >= 0)
            other.positions[static_cast<size_t>(ib[i])] -= e * (wb[i] / s);
    }
}

// Pushes this lattice's particles that sit inside b out through b's surface.
bool SoftbodyLattice::pushInto(SoftbodyLattice& b)
{
    if (b.positions.empty())
        return false;
    // The bounds of b discard distant particles before the costly tests against each tet.
    glm::vec3 lo = b.positions[0];
    glm::vec3 hi = lo;
    for (const glm::vec3& p : b.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bool pushed = false;
    for (size_t pi = 0; pi < positions.size(); ++pi) {
        glm::vec3& p = positions[pi];
        if (glm::any(glm::lessThan(p, lo)) || glm::any(glm::greaterThan(p, hi)))
            continue;
        bool inside = false;
        // The tets decide whether the particle is inside; the surface triangles only tell how far
        // it is from the outside.
        for (const LatticeTet& t : b.tets) {
            if (insideTet(p, b.positions[static_cast<size_t>(t.a)], b.positions[static_cast<size_t>(t.b)],
                          b.positions[static_cast<size_t>(t.c)], b.positions[static_cast<size_t>(t.d)])) {
                inside = true;
                break;
            }
        }
        if (!inside)
            continue;
        float best = 1e30f;
        ClosestPoint closest{};
        const std::array<int32_t, 3>* tri = nullptr;
        for (const auto& t : b.surfaceTriangles) {
            ClosestPoint c;
            if (!closestOnTriangle(p, b.positions[static_cast<size_t>(t[0])], b.positions[static_cast<size_t>(t[1])],
                                   b.positions[static_cast<size_t>(t[2])], c))
                continue;
            const float d = glm::length2(c.point - p);
            if (d < best) {
                best = d;
                closest = c;
                tri = &t;
            }
        }
        // A particle practically on the surface gives no usable direction for the normal.
        if (!tri || best < 1e-12f || best >= 1e29f)
            continue;
        const glm::vec3 n = glm::normalize(closest.point - p);
        // Aims 0.002 beyond the surface, so the particle does not end exactly on it.
        const glm::vec3 d = (closest.point - p) + n * 0.002f;
        // Splits the push between the particle and the three corners. At a corner y is 2 and both
        // sides move half; at a triangle's middle y is 4/3, so the particle takes three quarters
        // and the surface one quarter.
        const float y = 1.0f + closest.w[0] * closest.w[0] + closest.w[1] * closest.w[1] + closest.w[2] * closest.w[2];
        p += d / y;
        glm::vec3 vb(0.0f);
        for (int k = 0; k < 3; ++k) {
            const size_t q = static_cast<size_t>((*tri)[static_cast<size_t>(k)]);
            b.positions[q] -= d * (closest.w[k] / y);
            vb += closest.w[k] * b.velocities[q];
        }
        // n points out of b, so a negative value means the particle is still moving deeper
        // relative to the surface.
        const float u = glm::dot(n, velocities[pi] - vb);
        if (u < 0.0f) {
            // Cancels the approach and returns 0.22 of it: for u = -1 and y = 2, j is 0.61 on each
            // side, which turns the relative speed into +0.22.
            const float j = u * -1.22f / y;
            velocities[pi] += n * j;
            for (int k = 0; k < 3; ++k)
                b.velocities[static_cast<size_t>((*tri)[static_cast<size_t>(k)])] -= n * j * closest.w[k];
        }
        pushed = true;
    }
    return pushed;
}

bool SoftbodyLattice::separate(SoftbodyLattice& other)
{
    if (!readyFlag || !other.readyFlag || &other == this)
        return false;
    // Both directions run without short-circuiting, since a corner of one body may sit inside the
    // other while no particle of the other lies within the first.
    const bool a = pushInto(other);
    const bool b = other.pushInto(*this);
    return a || b;
}

void SoftbodyLattice::stepFree(const World& world, float dt, float gravity, const SoftbodyTune& tune,
                               glm::vec3& pos, glm::vec3& vel, glm::vec3& size, float& squash)
{
    // Written as a negated comparison so that NaN is rejected too.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    const glm::vec3 middle = pos + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
    if (!readyFlag)
        resetShape(middle, size, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0);
    // The owner's position is the authority: whatever moved it since the last frame carries the
    // whole lattice along, shape and wobble intact.
    translate(middle - centerPos);
    if (!placeClear(world)) {
        // With no free spot in reach the body waits at rest for this frame, its position and size
        // untouched.
        vel = glm::vec3(0.0f);
        return;
    }
    // Shifting all velocities by the same difference makes their mean equal the owner's velocity
    // while the relative motion survives.
    const glm::vec3 dv = vel - meanVelocity;
    for (glm::vec3& v : velocities)
        v += dv;
    meanVelocity = vel;
    const World::ReadScope scope(world);
    // Longer frames are cut to 1/15, which bounds the work per call; the body then runs slower
    // than real time.
    dt = std::min(dt, 1.0f / 15.0f);
    // Keeps substeps near 1/240 or shorter: a dt of 0.02 gives 4.8, rounded up to 5 substeps of
    // 0.004.
    const int n = std::max(1, static_cast<int>(std::ceil(dt * 240.0f)));
    const float h = dt / static_cast<float>(n);
    for (int s = 0; s < n; ++s) {
        beginStep(h, gravity, tune);
        for (int i = 0; i < 5; ++i) {
            solve(h, tune);
            collide(world);
        }
        endStep(h, tune);
    }
    syncFree(pos, vel, size, squash);
}

void SoftbodyLattice::syncFree(glm::vec3& pos, glm::vec3& vel, glm::vec3& size, float& squash)
{
    if (!readyFlag || positions.empty())
        return;
    // Callers may have pushed or kicked particles since the last step, so the cached centre, mean
    // and rotation are renewed first.
    metrics();
    glm::vec3 lo = positions[0];
    glm::vec3 hi = lo;
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Particles have a contact radius, so the box grows by it on both sides.
    size = hi - lo + glm::vec3(2.0f * radius);
    // Half the height below the particle average, not the bottom of the box. stepFree adds the
    // same half back, so an untouched body is not shifted in the next frame.
    pos = glm::vec3(centerPos.x, centerPos.y - size.y * 0.5f, centerPos.z);
    vel = meanVelocity;
    // The worst displacement as a share of the rest height: 0.25 on a body of height 1 gives 0.25.
    // The floor of 0.1 keeps very flat bodies from reading as fully squashed.
    squash = std::clamp(maxDisplacement() / std::max(extents.y, 0.1f), 0.0f, 1.0f);
}

} // namespace tevak2
