/*
 * Grants or refuses a guest's request to be moved inside the test wing. chamberMoveRefusal checks
 * the request against what the host sees of the guest and yields either a reason or null with the
 * destination filled in; answerChamberMove then places the guest and turns the outcome into a
 * result.
 */
#include "server/GuestChambers.h"

#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "net/SessionRecords.h"
#include "server/GameplayAnswers.h"
#include "world/crucible/CrucibleChambers.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr int kLastChamber = 23;

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Where the guest goes, or a refusal.
const char* chamberMoveRefusal(const net::GameplayRequest& r, const GameplaySender& s, const Dimension* d,
                               glm::vec3& to)
{
    if (r.dimension != static_cast<uint8_t>(DimId::Crucible) || d == nullptr)
        return "the chambers stand in the test wing";
    if (!s.present || !finite(s.pos))
        return "the guest is not there";
    if (gameModeFrom(s.gameMode, GameMode::Adventure) == GameMode::Spectator)
        return "a spectator rides no lift";
    if (r.kind == static_cast<uint8_t>(net::GameplayActionKind::ChamberLift)) {
        const int c = r.entityType;
        // Keeps the lookup of c + 1 below within the last chamber: 22 may still lead to 23, but 23
        // leads nowhere.
        if (c >= kLastChamber)
            return "no chamber follows that one";
        if (crucible::chamberAt(s.pos) != c)
            return "the guest is not in that chamber";
        // The middle of the lift block's top face: a lift at (10, 4, 20) gives (10.5, 5, 20.5).
        const glm::vec3 lift = glm::vec3(crucible::chamber(c).lift) + glm::vec3(0.5f, 1.0f, 0.5f);
        // Negating the <= also refuses a NaN distance, which a plain > would let through.
        if (!(glm::distance(s.pos, lift) <= kGuestLiftReach))
            return "the guest is not on that chamber's lift";
        to = crucible::chamber(c + 1).start;
        return nullptr;
    }
    // The start of the chamber the host sees it in, where a death there
    // restarts it; else back to a safe spot it left nearby.
    const int here = crucible::chamberAt(s.pos);
    // An exact match with the host's own start skips the reach and clearance checks, so a guest
    // far from the start can still restart.
    if (here >= 0 && r.pos == crucible::chamber(here).start) {
        to = r.pos;
        return nullptr;
    }
    if (!finite(r.pos) || !(glm::distance(s.pos, r.pos) <= kGuestReturnReach))
        return "that spot is out of the guest's reach";
    // Measured with a default Player's size, not with the guest's replicated shape.
    if (!crucible::bodyContained(d->world, r.pos, Player{}.size, false))
        return "that spot is not clear inside a chamber";
    to = r.pos;
    return nullptr;
}

} // namespace

net::GameplayResult answerChamberMove(net::Host& h, const net::GameplayRequest& r, const GameplaySender& sender,
                                      const Dimension* d, const char** why)
{
    net::GameplayResult out = answerTo(r);
    glm::vec3 to(0.0f);
    // A reason here short-circuits the placement below, so the zero vector in `to` never serves as
    // a destination.
    const char* refusal = chamberMoveRefusal(r, sender, d, to);
    // The chamber's own spot: no landing search moves it.
    if (refusal == nullptr && !h.transitionClient(r.clientId, r.dimension, to))
        refusal = "the host could not place the guest";
    if (refusal != nullptr)
        return refusedWith(out, refusal, why);
    out.success = 1;
    return out;
}

} // namespace tevak2
