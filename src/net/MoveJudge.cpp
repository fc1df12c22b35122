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
    // lower of them and bounced; how far depends on the time between.
    const double between = std::clamp(now - r.lastTakenAt, 0.0, kTouchWindow);
    const double reach = kGroundTouch + kTouchSpeed * between;
    if (std::isfinite(world.groundGap) && world.groundGap <= reach)
        return {true, std::min(record.y, stated.y) - world.groundGap};
    return {false, r.supportY};
}

float airCeiling(const MoveRecord& r, const MoveWorldCheck& world, double now)
{
    // The launch's path from the footing, led by the slack that bunched
    // arrivals take; past its apex it comes down as the world pulls.
    const double t = std::max(now - r.supportAt, 0.0) + kMoveSlack / kMoveSpeed;
    double launch = world.launchRise;
    if (world.launchSeconds > 0.0) {
        const double v0 = 2.0 * world.launchRise / world.launchSeconds;
        launch = v0 * t - 0.5 * (v0 / world.launchSeconds) * t * t;
    }
    const double fromFooting = r.supportY + kRiseSlack + launch;
    const double climbed = r.airCeiling + world.climbRate * std::max(now - r.airCeilingAt, 0.0);
    return static_cast<float>(std::max(fromFooting, climbed));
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
    const MoveFooting footing = moveFooting(r, record, stated, world, now);
    if (footing.supported) {
        r.supportY = footing.y;
        r.supportAt = now;
        r.airCeiling = std::max(footing.y, stated.y) + kAirHeadroom;
    } else {
        // Only what is left of the climb carries on: a fall spends the height.
        r.airCeiling = std::min(airCeiling(r, world, now), stated.y + kAirHeadroom);
    }
    r.airCeilingAt = now;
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
    r.airCeiling = pos.y + kAirHeadroom;
    r.airCeilingAt = now;
}

} // namespace tevak2::net
