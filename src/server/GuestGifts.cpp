/*
 * Answers two kinds of gift request from a guest and keeps the record the second kind depends on.
 * A block gift goes through giftRefusal, whose checks run from the request to the world to the
 * pack, and a null refusal leads to one stack grant. A shore gift is paid from a debt instead:
 * noteFractalStay turns a long enough stay into an entry in shoreGiftsOwed, and answerShoreGift
 * spends that entry. Both answers return through refusedWith when a check fails, before anything
 * is granted.
 */
#include "server/GuestGifts.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "net/SessionRecords.h"
#include "server/GameplayAnswers.h"
#include "server/HostState.h"
#include "server/WorldSession.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <optional>
#include <set>

namespace tevak2 {

namespace {

using Outcome = net::BlockGiftOutcome;

constexpr uint8_t kFractal = static_cast<uint8_t>(DimId::Fractal);

bool finiteFeet(const glm::vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

BlockId giftBlock(Outcome o)
{
    switch (o) {
    case Outcome::CrucibleDevice: return BlockId::CruciblePedestal;
    case Outcome::YogaWeed: return BlockId::YogaBall;
    }
    return BlockId::Air;
}

// Where the host holds the guest in the request's world; a yoga-ball trip may
// have moved it on already, so there it is where the host last held it.
std::optional<glm::vec3> giftFeet(const net::Host& h, const net::GameplayRequest& r, const GameplaySender& s,
                                  Outcome o)
{
    if (s.present)
        return s.pos;
    // Only the yoga-ball outcome may fall back to the position kept from the world the guest left;
    // a pedestal request from an absent guest gets no feet and is refused.
    if (o == Outcome::YogaWeed)
        if (const std::optional<net::PlayerState> left = h.leftWorldState(r.clientId, r.dimension))
            return left->pos;
    return std::nullopt;
}

const char* giftRefusal(const net::Host& h, const net::GameplayRequest& r, const GameplaySender& s,
                        const Dimension* d)
{
    // This bound has to come before the cast, because the later switches rely on the value being
    // one of the two outcomes.
    if (r.entityType > static_cast<uint8_t>(Outcome::YogaWeed))
        return "no such outcome of a block";
    const auto o = static_cast<Outcome>(r.entityType);
    const std::optional<glm::vec3> feet = giftFeet(h, r, s, o);
    if (d == nullptr || !feet || !finiteFeet(*feet))
        return "the host does not see the guest in that world";
    const GameMode mode = gameModeFrom(h.guestMode(r.clientId).value_or(s.gameMode), GameMode::Adventure);
    if (mode == GameMode::Spectator)
        return "a spectator uses no block";
    // floor picks the right cell below zero too: x = -0.5 gives -1, where a plain cast would give
    // 0.
    const glm::ivec3 cell(glm::floor(r.pos));
    if (cell.y < 0 || cell.y > 255 || d->world.getBlock(cell.x, cell.y, cell.z) != giftBlock(o))
        return "no such block stands there";
    if (!(glm::distance(*feet, glm::vec3(cell) + glm::vec3(0.5f)) <= kBlockGiftReach))
        return "the block is out of the guest's reach";
    const bool bounded = mode != GameMode::Creative;
    const auto holds = [&](ItemId item) { return h.givenCount(r.clientId, item) > 0; };
    switch (o) {
    case Outcome::CrucibleDevice:
        return holds(items::PortalGun) ? "the guest's pack holds a portal device already" : nullptr;
    case Outcome::YogaWeed:
        // Creative is excused the stick, but not the check below for weed already held.
        if (bounded && !holds(items::Kith09Stick))
            return "no Kith-09 stick in the guest's pack";
        return holds(items::RetroWeed) ? "the guest's pack holds retro weed already" : nullptr;
    }
    return nullptr;
}

} // namespace

net::GameplayResult answerBlockGift(WorldSession&, net::Host& h, const net::GameplayRequest& r,
                                    const GameplaySender& sender, Dimension* d, const char** why)
{
    net::GameplayResult out = answerTo(r);
    if (const char* refusal = giftRefusal(h, r, sender, d))
        return refusedWith(out, refusal, why);
    const auto o = static_cast<Outcome>(r.entityType);
    switch (o) {
    case Outcome::CrucibleDevice: h.sendStackGrant(r.clientId, ItemStack(items::PortalGun, 1)); break;
    case Outcome::YogaWeed: h.sendStackGrant(r.clientId, ItemStack(items::RetroWeed, 1)); break;
    }
    out.success = 1;
    out.entityNetId = r.entityType;
    return out;
}

net::GameplayResult answerShoreGift(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                    const GameplaySender& sender, const char** why)
{
    net::GameplayResult out = answerTo(r);
    const char* refusal = nullptr;
    std::set<uint8_t>& owed = w.hostState.travel.shoreGiftsOwed;
    if (!sender.present || r.dimension == kFractal)
        refusal = "the shore's gift comes outside the Fractal";
    else if (owed.count(r.clientId) == 0)
        refusal = "no journey through the Fractal ended for the guest";
    if (refusal != nullptr)
        return refusedWith(out, refusal, why);
    // The debt is struck off only after the refusals, so a refused ask leaves it standing and a
    // granted one needs another stay before it can be paid again.
    owed.erase(r.clientId);
    h.sendStackGrant(r.clientId, ItemStack(items::MagicMushroom, 2));
    h.sendStackGrant(r.clientId, ItemStack(items::StarfallPearl, 1));
    h.sendStackGrant(r.clientId, ItemStack(items::PCP, 1));
    out.success = 1;
    return out;
}

void noteFractalStay(HostTravelState& t, uint8_t client, uint8_t fromDim, uint8_t target, double now)
{
    if (target == kFractal && fromDim != kFractal) {
        t.fractalEnteredAt[client] = now;
        return;
    }
    // A trip from the Fractal to itself ends here, so the first entry time keeps running.
    if (fromDim != kFractal || target == kFractal)
        return;
    const auto in = t.fractalEnteredAt.find(client);
    if (in == t.fractalEnteredAt.end())
        return;
    // A guest who entered at 100.0 is owed the gift when leaving at 168.0, but not at 167.0. The
    // set holds a client once, however many long stays go unclaimed.
    if (now - in->second >= kShoreJourneySeconds)
        t.shoreGiftsOwed.insert(client);
    // Dropped after short stays too, so that a later exit cannot be measured from this entry.
    t.fractalEnteredAt.erase(in);
}

} // namespace tevak2
