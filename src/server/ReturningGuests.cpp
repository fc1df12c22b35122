/*
 * Remembers guests by account and puts those that come back at their old place.
 * noteConnectedGuests brings the records up to date about once a second. placeReturningGuests
 * works through a separate waiting list in w.hostPlayers.returning, where an entry ends when the
 * guest is welcomed or has gone.
 */
#include "server/ReturningGuests.h"

#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "dimension/PortalArrival.h"
#include "net/Host.h"
#include "net/PlayerState.h"
#include "net/WireCodecs.h"
#include "server/GameplayRequests.h"
#include "server/GuestTravel.h"
#include "server/WorldSession.h"
#include "util/Log.h"

#include <algorithm>
#include <ctime>
#include <iterator>

namespace tevak2 {

namespace {

constexpr double kNoteInterval = 1.0;
constexpr int kFreePlaceRadius = 8;
constexpr int kFreePlaceReach = 16;
// A standing body, as the host's move check has a guest.
constexpr glm::vec3 kBody{0.6f, 1.8f, 0.6f};

// Scans the whole map; among records equally long unseen the first by key goes, and an empty map
// is left alone.
void forgetLongestUnseen(GuestRecords& records)
{
    auto oldest = records.byAccount.begin();
    for (auto it = records.byAccount.begin(); it != records.byAccount.end(); ++it)
        if (it->second.seen < oldest->second.seen)
            oldest = it;
    if (oldest != records.byAccount.end())
        records.byAccount.erase(oldest);
}

// kept must be ascending, as set_union requires and as the result is again. kept {3, 7} with now
// {9, 3, 3} gives {3, 3, 7, 9}, and unique makes that {3, 7, 9}. Past the cap the highest ids are
// cut.
std::vector<uint16_t> mergedGiven(const std::vector<uint16_t>& kept, const std::vector<uint16_t>& now)
{
    std::vector<uint16_t> sorted = now;
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint16_t> out;
    std::set_union(kept.begin(), kept.end(), sorted.begin(), sorted.end(), std::back_inserter(out));
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (out.size() > kMostGivenItems)
        out.resize(kMostGivenItems);
    return out;
}

} // namespace

bool placeKeptIn(DimId dim)
{
    switch (dim) {
    case DimId::Dungeon:
    case DimId::JorvPocket:
    case DimId::Fractal:
    case DimId::Crucible:
    case DimId::Skyblock: return false;
    default: return true;
    }
}

void noteGuest(GuestRecords& records, const net::Key32& account, const net::PlayerState& last,
               const std::vector<uint16_t>& given, int64_t now, const std::map<uint16_t, uint32_t>& held)
{
    auto it = records.byAccount.find(account);
    if (it == records.byAccount.end()) {
        while (records.byAccount.size() >= kMostGuestRecords)
            forgetLongestUnseen(records);
        it = records.byAccount.emplace(account, GuestRecord{}).first;
    }
    GuestRecord& r = it->second;
    const auto dim = static_cast<DimId>(last.dimension);
    // A dead guest comes back as a joiner does, not onto the place it died.
    r.placed = last.dimension < kDimCount && placeKeptIn(dim) && last.health > 0.0f &&
               net::cataclysmPositionValid(last.pos);
    // Without a place the old dim and pos stay in the record, so readers must go by placed.
    if (r.placed) {
        r.dim = dim;
        r.pos = last.pos;
    }
    r.given = mergedGiven(r.given, given);
    // The session's counts began from the record's, so they replace it.
    r.held.clear();
    // Needs given merged first: binary_search relies on its order, and an item cut from given
    // keeps no count.
    for (const auto& [item, count] : held)
        if (count > 0 && std::binary_search(r.given.begin(), r.given.end(), item))
            r.held[item] = count;
    r.seen = now;
}

glm::vec3 freePlaceNear(const World& world, const glm::vec3& feet)
{
    if (!Physics::boxCollides(Physics::MoveContext(world), AABB::fromFeet(feet, kBody)))
        return feet;
    const Portal::SafeArrival a = Portal::findSafeArrival(world, feet, kFreePlaceRadius, kFreePlaceReach, -1);
    // The half block puts the feet in the middle of the found cell: (4, 70, 9) becomes (4.5, 70,
    // 9.5).
    return a.found ? glm::vec3(a.feet) + glm::vec3(0.5f, 0.0f, 0.5f) : feet;
}

void placeReturningGuests(WorldSession& w)
{
    net::Host* h = w.host.get();
    std::map<uint8_t, ReturningGuest>& waiting = w.hostPlayers.returning;
    for (auto it = waiting.begin(); it != waiting.end();) {
        const uint8_t id = it->first;
        const ReturningGuest g = it->second;
        if (h == nullptr || !h->joinedAt(id)) {
            it = waiting.erase(it);
            continue;
        }
        const auto dim = static_cast<uint8_t>(g.dim);
        // The world step streams the place's ground meanwhile (the guest counts as standing there).
        Dimension* d = requestDimension(w, id, dim);
        const bool ready = d != nullptr && arrivalTerrainReady(*d, g.pos);
        // A guest held since 100.0 waits while its ground is missing and goes on at 104.0. With no
        // dimension at all there is nothing to wait for, and it is welcomed without being moved.
        if (!ready && d != nullptr && w.now - g.since < kReturnGroundWait) {
            ++it;
            continue;
        }
        // Without its ground in time the guest still goes where the host last saw it stand.
        const glm::vec3 at = ready ? freePlaceNear(d->world, g.pos) : g.pos;
        if (d != nullptr && h->transitionClient(id, dim, at))
            logInfo("net: client %u comes back to dimension %u at (%.1f,%.1f,%.1f)%s", id, dim, at.x, at.y, at.z,
                    at == g.pos ? "" : ", the free place nearest where it left");
        // Released whether or not the move went through, so a failed move does not leave the guest
        // held.
        h->releaseWelcome(id);
        it = waiting.erase(it);
    }
}

void noteConnectedGuests(WorldSession& w, const std::vector<net::PlayerState>& states)
{
    net::Host* h = w.host.get();
    if (h == nullptr || w.now - w.hostPlayers.guestsNotedAt < kNoteInterval)
        return;
    w.hostPlayers.guestsNotedAt = w.now;
    // Wall clock rather than w.now, because seen is compared between records that outlast a
    // session.
    const auto now = static_cast<int64_t>(std::time(nullptr));
    for (const net::PlayerState& p : states)
        if (const std::optional<net::Key32> account = h->guestAccount(p.id))
            noteGuest(w.hostPlayers.guests, *account, p, h->givenItems(p.id), now, h->heldCounts(p.id));
}

} // namespace tevak2
