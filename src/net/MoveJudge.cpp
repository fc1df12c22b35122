#include "net/MoveJudge.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2::net {

namespace {

void trimWindow(MoveRecord& r, double now)
{
    while (r.window.size() > 1 && now - r.window.front().at > kMoveWindow)
        r.window.pop_front();
    // Inputs arrive at most a few hundred times a second; the cap keeps a burst cheap.
    while (r.window.size() > 128)
        r.window.pop_front();
}

} // namespace

const char* moveRefusalText(MoveRefusal r)
{
    switch (r) {
    case MoveRefusal::None:
        return "none";
    case MoveRefusal::TooFast:
        return "faster than any mode moves";
    case MoveRefusal::FarFromPlacement:
        return "away from where the host placed it";
    case MoveRefusal::ThroughSolid:
        return "through solid blocks";
    case MoveRefusal::RisingUnsupported:
        return "rising with nothing to stand on";
    case MoveRefusal::StalePlace:
        return "back to where it stood before the host moved it";
    case MoveRefusal::OutOfItsCell:
        return "out of a block it stood in, past the nearest free place";
    }
    return "unknown";
}

double moveReachFrom(const MoveSample& s, double now)
{
    return kMoveSpeed * std::clamp(now - s.at, 0.0, kMoveWindow) + kMoveSlack;
}

glm::vec3 judgedVelocity(const MoveRecord& r, double now)
{
    constexpr double kSpan = 0.25;
    constexpr double kShortest = 0.04;
    if (r.placed || r.window.size() < 2)
        return glm::vec3(0.0f);
    const MoveSample& last = r.window.back();
    if (now - last.at > kSpan)
        return glm::vec3(0.0f);
    const MoveSample* from = nullptr;
    for (const MoveSample& s : r.window)
        if (last.at - s.at <= kSpan) {
            from = &s;
            break;
        }
    const double span = from != nullptr ? last.at - from->at : 0.0;
    if (span < kShortest)
        return glm::vec3(0.0f);
    const glm::dvec3 v = (glm::dvec3(last.pos) - glm::dvec3(from->pos)) / span;
    const double speed = glm::length(v);
    if (!std::isfinite(speed))
        return glm::vec3(0.0f);
    return glm::vec3(speed > kMoveSpeed ? v * (kMoveSpeed / speed) : v);
}

MoveRefusal judgeMoveSpeed(const MoveRecord& r, const glm::vec3& record, const glm::vec3& stated, double now)
{
    const double fromRecord = glm::distance(glm::dvec3(stated), glm::dvec3(record));
    if (r.placed) {
        const double reach = r.placedBySetBack
                                 ? kSetBackReach
                                 : std::max(kPlacedReach, kMoveSpeed * std::clamp(now - r.placedAt, 0.0, kMoveWindow));
        if (fromRecord > reach)
            return MoveRefusal::FarFromPlacement;
        // A guest that had not heard of the placement yet states its old place.
        const double fromBefore = glm::distance(glm::dvec3(stated), glm::dvec3(r.placedFrom));
        if (r.placedFromKnown && fromBefore + kStaleMargin < fromRecord)
            return MoveRefusal::StalePlace;
        return MoveRefusal::None;
    }
    for (const MoveSample& s : r.window)
        if (now - s.at <= kMoveWindow || &s == &r.window.back())
            if (glm::distance(glm::dvec3(stated), glm::dvec3(s.pos)) > moveReachFrom(s, now))
                return MoveRefusal::TooFast;
    return MoveRefusal::None;
}

MoveFooting moveFooting(const MoveRecord& r, const glm::vec3& record, const glm::vec3& stated,
                        const MoveWorldCheck& world, double now)
{
    if (world.supported)
        return {true, stated.y};
    // Between two inputs a falling body may have reached ground below the
    // lower of them and bounced: down from the one and up to the other, both
    // legs in the time between. A body that stays up there touched nothing.
    const double between = std::clamp(now - r.lastTakenAt, 0.0, kTouchWindow);
    const double legs = 2.0 * world.groundGap + std::fabs(static_cast<double>(record.y) - stated.y);
    if (std::isfinite(world.groundGap) && legs <= 2.0 * kGroundTouch + kTouchSpeed * between)
        return {true, std::min(record.y, stated.y) - world.groundGap};
    return {false, r.supportY};
}

namespace {

// What holds an airborne body up now: the items it claims, or a levitation
// the world gave it, which hovers and climbs at the air-jump rate.
struct AirHold {
    float climb = 0.0f, fallPull = 0.0f, fallSpeed = 0.0f;
    bool operator==(const AirHold&) const = default;
};

AirHold airHold(const MoveRecord& r, const MoveWorldCheck& world, double now)
{
    if (now < r.levitationUntil)
        return {std::max(world.climbRate, world.airJumpRate), 0.0f, 0.0f};
    return {world.climbRate, world.fallPull, world.fallSpeed};
}

void anchorAir(MoveRecord& r, float height, const AirHold& hold, double now)
{
    r.airCeiling = height;
    r.airCeilingAt = now;
    r.airClimb = hold.climb;
    r.airFallPull = hold.fallPull;
    r.airFallSpeed = hold.fallSpeed;
}

// A launch's path from a footing at y since `at`, led by the slack that
// bunched arrivals take; past its apex it comes down as the world pulls.
double launchFrom(float y, double at, const MoveWorldCheck& world, double now)
{
    const double t = std::max(now - at, 0.0) + kMoveSlack / kMoveSpeed;
    double launch = world.launchRise;
    if (world.launchSeconds > 0.0) {
        const double v0 = 2.0 * world.launchRise / world.launchSeconds;
        launch = v0 * t - 0.5 * (v0 / world.launchSeconds) * t * t;
    }
    return y + kRiseSlack + launch;
}

// From the last footing, or from where the host last pushed the guest.
double launchCeiling(const MoveRecord& r, const MoveWorldCheck& world, double now)
{
    const double footing = launchFrom(r.supportY, r.supportAt, world, now);
    return r.pushedAt > r.supportAt ? std::max(footing, launchFrom(r.pushedY, r.pushedAt, world, now)) : footing;
}

// The last airborne height with its headroom, carried on by the hold it was taken with.
double heldCeiling(const MoveRecord& r, double now)
{
    const double t = std::max(now - r.airCeilingAt, 0.0);
    return r.airCeiling + r.airClimb * t - slowestFall(r.airFallPull, r.airFallSpeed, t);
}

} // namespace

double slowestFall(float pull, float speed, double seconds)
{
    if (!(pull > 0.0f) || !(speed > 0.0f) || !(seconds > 0.0))
        return 0.0;
    const double reached = speed / pull; // when it stops gaining speed
    if (seconds <= reached)
        return 0.5 * pull * seconds * seconds;
    return 0.5 * speed * reached + speed * (seconds - reached);
}

float airCeiling(const MoveRecord& r, const MoveWorldCheck& world, double now)
{
    return static_cast<float>(std::max(launchCeiling(r, world, now), heldCeiling(r, now)));
}

MoveRefusal judgeMoveRise(const MoveRecord& r, const glm::vec3& record, const glm::vec3& stated,
                          const MoveWorldCheck& world, double now)
{
    if (moveFooting(r, record, stated, world, now).supported)
        return MoveRefusal::None;
    return stated.y > airCeiling(r, world, now) ? MoveRefusal::RisingUnsupported : MoveRefusal::None;
}

void acceptMove(MoveRecord& r, const glm::vec3& record, const glm::vec3& stated, const MoveWorldCheck& world,
                double now)
{
    if (world.levitation > 0.0f && std::isfinite(world.levitation))
        r.levitationUntil = std::max(r.levitationUntil, now + static_cast<double>(world.levitation));
    const AirHold hold = airHold(r, world, now);
    const MoveFooting footing = moveFooting(r, record, stated, world, now);
    if (footing.supported) {
        r.supportY = footing.y;
        r.supportAt = now;
        anchorAir(r, std::max(footing.y, stated.y) + kAirHeadroom, hold, now);
    } else {
        // Only what is left of the climb carries on: a fall spends the height.
        // A ceiling kept as it was keeps its time, so that the fall it makes
        // since is the whole fall, not a fresh start from rest each input.
        const double held = heldCeiling(r, now);
        const double launch = launchCeiling(r, world, now);
        const double top = static_cast<double>(stated.y) + kAirHeadroom;
        const bool same = hold == AirHold{r.airClimb, r.airFallPull, r.airFallSpeed};
        if (!same || launch > held || held > top)
            anchorAir(r, static_cast<float>(std::min(std::max(launch, held), top)), hold, now);
    }
    r.placed = false;
    r.placedFromKnown = false;
    r.lastTakenAt = now;
    r.window.push_back({now, stated});
    trimWindow(r, now);
}

void refuseMove(MoveRecord& r, const glm::vec3& record, double now)
{
    if (r.placed)
        return;
    r.window.push_back({now, record});
    trimWindow(r, now);
}

void pushMove(MoveRecord& r, const glm::vec3& at, double now)
{
    if (!std::isfinite(at.y))
        return;
    r.pushedY = at.y;
    r.pushedAt = now;
}

void placeMove(MoveRecord& r, const glm::vec3& pos, bool setBack, double now, const glm::vec3* from)
{
    r.window.clear();
    r.placed = true;
    r.placedBySetBack = setBack;
    r.placedAt = now;
    r.lastTakenAt = now;
    r.placedFromKnown = !setBack && from != nullptr && glm::distance(*from, pos) > 2.0f * kStaleMargin;
    if (r.placedFromKnown)
        r.placedFrom = *from;
    if (setBack)
        return;
    r.supportY = pos.y;
    r.supportAt = now;
    anchorAir(r, pos.y + kAirHeadroom, AirHold{}, now);
}

} // namespace tevak2::net
