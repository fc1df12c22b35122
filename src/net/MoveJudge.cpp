#include "net/MoveJudge.h"

#include <glm/geometric.hpp>

#include <algorithm>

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
        return fromRecord <= reach ? MoveRefusal::None : MoveRefusal::FarFromPlacement;
    }
    for (const MoveSample& s : r.window)
        if (now - s.at <= kMoveWindow || &s == &r.window.back())
            if (glm::distance(glm::dvec3(stated), glm::dvec3(s.pos)) > moveReachFrom(s, now))
                return MoveRefusal::TooFast;
    return MoveRefusal::None;
}

MoveRefusal judgeMoveRise(const MoveRecord& r, const glm::vec3& record, const glm::vec3& stated,
                          const MoveWorldCheck& world, double now)
{
    if (world.supported || stated.y <= record.y || r.airborneSince < 0.0)
        return MoveRefusal::None;
    if (stated.y - r.supportY > world.launchRise + kRiseSlack)
        return MoveRefusal::RisingUnsupported;
    return now - r.airborneSince > world.launchSeconds + kMoveWindow ? MoveRefusal::RisingUnsupported
                                                                    : MoveRefusal::None;
}

void acceptMove(MoveRecord& r, const glm::vec3& stated, bool supported, double now)
{
    r.placed = false;
    if (supported) {
        r.supportY = stated.y;
        r.airborneSince = -1.0;
    } else if (r.airborneSince < 0.0) {
        r.airborneSince = now;
    }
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

void placeMove(MoveRecord& r, const glm::vec3& pos, bool setBack, double now)
{
    r.window.clear();
    r.placed = true;
    r.placedBySetBack = setBack;
    r.placedAt = now;
    r.supportY = pos.y;
    r.airborneSince = -1.0;
}

} // namespace tevak2::net
