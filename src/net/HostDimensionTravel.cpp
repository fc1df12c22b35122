// Clients' travel between worlds: the travel requests in their three forms
// with their replies, and the transition that moves a client to another world.

#include "net/Host.h"

#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>

namespace tevak2::net {

namespace {

constexpr uint8_t kSkyblockDim = 6;
constexpr uint8_t kPocketDim = 13;
constexpr size_t kMaxTravelReplies = 64;
constexpr double kTravelInterval = 0.3;
constexpr float kArrivalReach = 4.0f;
constexpr float kEntranceReach = 8.0f;
constexpr float kEyeRaise = 0.9f;

bool travelDimPrivate(uint8_t dim)
{
    return dim == 10 || dim == kPocketDim;
}

// Zero is skipped when the counter wraps: 4294967295 is followed by 1. A client moved by
// transitionClient therefore never carries epoch 0, the value syncEpoch is reset to.
uint32_t nextEpoch(uint32_t epoch)
{
    return epoch + 1 == 0 ? 1 : epoch + 1;
}

// Compares across the wrap by reading the difference as signed: id 2 after 4294967295 differs by 3
// and is newer, while 5 after 7 gives -2 and an equal id gives 0, so neither is.
bool travelNewer(uint32_t id, uint32_t last)
{
    return static_cast<int32_t>(id - last) >= 1;
}

} // namespace

std::vector<InWorldTravel> Host::drainWorldTravelRequests()
{
    std::vector<InWorldTravel> out;
    out.swap(worldTravelRequests_);
    return out;
}

// Queues the trip and moves nobody; the client stays where it is until transitionClient runs. On
// true the new request is the last in the queue, which handleTravel relies on to fill in the
// portal fields.
bool Host::requestClientWorldTravel(uint8_t player, uint8_t dim, bool spawn)
{
    const Conn* c = connForPlayer(player);
    if (c == nullptr || dim > 14 || dim == kSkyblockDim)
        return false;
    InWorldTravel t;
    t.clientId = player;
    t.fromDimension = c->dimension;
    t.target = dim;
    t.spawn = spawn;
    t.position = c->state.pos;
    worldTravelRequests_.push_back(std::move(t));
    return true;
}

// Moves the client in the host's books at once. The order matters: the old epoch, dimension, state
// and position are copied before they are overwritten, and the player lists are rebuilt last, from
// the finished state. False means nothing was changed.
bool Host::transitionClient(uint8_t player, uint8_t dim, const glm::vec3& pos)
{
    Conn* c = connForPlayer(player);
    if (dim > 14 || !cataclysmPositionValid(pos) || c == nullptr)
        return false;
    const bool sameWorld = c->dimension == dim;
    const glm::vec3 from = c->state.pos;
    // A move within the world (a set-back above all) takes nothing more of
    // what the guest sent before it heard of the move.
    c->leftEpoch = c->worldEpoch;
    c->leftDimension = c->dimension;
    c->leftState = c->state;
    c->leftAt = sameWorld ? -1.0 : lastUpdateTime_;
    c->dimension = dim;
    // Going to any dimension but 10 or 13 drops the player's private world entry and its dungeon
    // group; between those two both are kept.
    if (!travelDimPrivate(dim)) {
        privateWorlds_.erase(player);
        c->dungeonGroup = 0;
    }
    c->state.dimension = dim;
    c->state.pos = pos;
    c->state.jorvPortal = JorvPortalState{};
    // The old position is passed for a move within one dimension; across dimensions it would be a
    // place in another world, so null goes instead.
    placeMove(c->moves, pos, false, lastUpdateTime_, sameWorld ? &from : nullptr);
    c->worldSyncSpawn = pos;
    // While this is nonzero, trips, blows, shots and cage intents from the client are not acted
    // on.
    c->transitionCountdown = 12;
    // The new epoch makes packets still under way from before the move fail the handlers' epoch
    // check, even when the dimension stays the same.
    c->worldEpoch = nextEpoch(c->worldEpoch);
    c->chunkTransfers.clear();
    c->editCursor = lastEditSeq();
    c->syncBlob.reset();
    c->syncEpoch = 0;
    c->syncDimension = dim;
    c->syncFrameCount = 0;
    c->syncAcked = 0;
    c->syncNext = 0;
    c->syncLastSend = -1.0;
    c->syncDone = false;
    c->syncing = false;
    c->awaitingSync = true;
    // The lists the game reads show the guest where it is now, not where the
    // last update found it: a world it left or entered this frame is streamed
    // or let go by what they say.
    rebuildPlayerLists();
    return true;
}

void Host::handleTravel(Conn& c, ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    const uint8_t source = r.u8();
    const uint32_t id = r.u32();
    const uint8_t target = r.u8();
    const uint8_t spawn = r.u8();
    const uint8_t mode = r.u8();
    // Zero stands for "no trip yet" in lastTravelRequestId, so it cannot name a request.
    if (id == 0)
        return;
    // A refused trip is answered as one the host heard: the guest stops asking
    // and stays where the host holds it.
    ByteWriter reply = gamePacket(packet::DimensionTransition);
    reply.u32(id);
    const auto refuse = [&](const char* why) {
        noteRefusedIntent(c, "trip", why, now);
        if (mode == 2)
            answerPortalTravel(c, id, false);
        else
            sendPacket(c.route, reply.data.data(), reply.data.size());
    };
    if (spawn > 1 || target > 14 || target == kSkyblockDim || mode > 2)
        return refuse("to no world a trip reaches");
    PortalOpening from, to;
    glm::vec3 arrival(0.0f);
    uint32_t preparation = 0;
    if (mode != 0) {
        // The 12 bytes are the three floats of the arrival point, checked before they are read.
        if (spawn != 0 || !readPortalOpening(r, from) || !readPortalOpening(r, to) || r.remaining() < 12)
            return refuse("a portal pair that does not read");
        arrival = readVec3(r);
        if (mode == 2) {
            if (r.remaining() < 4)
                return refuse("a portal pair that does not read");
            preparation = r.u32();
        }
        if (!from.open || !to.open || from.dim != source || to.dim != target)
            return refuse("through a portal pair that does not join those worlds");
        if (!cataclysmPositionValid(arrival) || glm::distance(arrival, to.center) > kArrivalReach)
            return refuse("arriving out of the exit's reach");
    }
    // Branches off before the repeat check below, because this form keeps its own stored answers
    // by id.
    if (mode == 2) {
        handleImmediatePortalTravel(c, id, target, from, to, arrival, preparation, epoch, source, now);
        return;
    }
    if (mode == 1 && (from.anchorEntity != 0 || to.anchorEntity != 0))
        return refuse("through a portal a creature carries");
    // A repeat of the last trip taken is answered again but not queued twice.
    if (id == c.lastTravelRequestId) {
        sendPacket(c.route, reply.data.data(), reply.data.size());
        return;
    }
    // The zero test lets a first id of any size through: 3000000000 against 0 would read as
    // negative and count as old.
    if (c.lastTravelRequestId != 0 && !travelNewer(id, c.lastTravelRequestId))
        return;
    if (epoch != c.worldEpoch || source != c.dimension) {
        sendPacket(c.route, reply.data.data(), reply.data.size());
        return;
    }
    // Asked from where the host put it, before the host takes its moves there
    // again: unanswered, so that it asks again.
    if (c.transitionCountdown != 0)
        return;
    const glm::vec3 eye = c.state.pos + glm::vec3(0.0f, kEyeRaise, 0.0f);
    // Written as a negated "within reach" so that a distance that is not a number is refused too.
    // The id is recorded first, so a repeat is answered above without being judged again.
    if (mode == 1 && !(glm::distance(from.center, eye) <= kEntranceReach)) {
        c.lastTravelRequestId = id;
        return refuse("through an entrance out of its reach");
    }
    // Dropped without an answer and without recording the id, so the same request can still pass
    // later: after a trip at 10.0, one at 10.2 is dropped and one at 10.4 goes on.
    if (now - c.lastTravelTime < kTravelInterval)
        return;
    if (mode == 1 && target == kPocketDim && !allowPocket(c, to.address, now))
        return;
    c.lastHeard = now;
    c.lastTravelTime = now;
    c.lastTravelRequestId = id;
    if (requestClientWorldTravel(c.playerId, target, spawn != 0) && mode == 1) {
        InWorldTravel& t = worldTravelRequests_.back();
        t.portal = true;
        t.from = from;
        t.to = to;
        t.arrival = arrival;
        t.arrivalGiven = 1;
        t.pocketFlag = target == kPocketDim ? 1 : 0;
        t.pocketAddress = to.address;
    }
    sendPacket(c.route, reply.data.data(), reply.data.size());
}

void Host::handleImmediatePortalTravel(Conn& c, uint32_t id, uint8_t target, const PortalOpening& from,
                                       const PortalOpening& to, const glm::vec3& arrival, uint32_t preparation,
                                       uint32_t epoch, uint8_t source, double now)
{
    // Refusals are stored as well as acceptances, so a repeated id gets its first answer back and
    // can neither move the client twice nor turn a refusal into a trip.
    if (auto stored = c.travelReplies.find(id); stored != c.travelReplies.end()) {
        sendPacket(c.route, stored->second.data(), stored->second.size());
        return;
    }
    // The address counts too: two places in one dimension with different addresses are different
    // worlds.
    const bool sameWorld = from.dim == to.dim && from.address == to.address;
    const bool prepared = preparation != 0 && preparation == c.preparationId && !c.previewBytes.empty() &&
                          samePortalPair(from, to, c.preparationEntrance, c.preparationExit);
    // The host already has the client within 8 of the exit, so the entrance check is waived and
    // its position is left alone.
    const bool near = sameWorld && glm::distance(arrival, c.state.pos) <= kEntranceReach;
    const glm::vec3 eye = c.state.pos + glm::vec3(0.0f, kEyeRaise, 0.0f);
    const char* why = nullptr;
    // The first failing test gives the reason. The world's own check comes last, and with no such
    // check set every trip that gets this far is refused.
    if (c.lastTravelRequestId != 0 && !travelNewer(id, c.lastTravelRequestId))
        why = "older than a trip it took";
    else if (c.transitionCountdown != 0 || epoch != c.worldEpoch || source != c.dimension)
        why = "from a world the host does not see it in";
    else if (!sameWorld && !prepared)
        why = "through a portal whose far side it was not shown";
    else if (!(glm::distance(from.center, eye) <= kEntranceReach) && !near)
        why = "through an entrance out of its reach";
    else if (!portalTravelCheck || !portalTravelCheck(c.playerId, from, to, arrival))
        why = "through a portal the world does not hold";
    if (why == nullptr) {
        if (!sameWorld) {
            transitionClient(c.playerId, target, arrival);
            // Clears the countdown transitionClient has just set, so the client's packets under
            // the new epoch are taken at once.
            c.transitionCountdown = 0;
        } else if (!near) {
            // Copied before the position is overwritten, since placeMove needs the place left
            // behind. The epoch stays as it is on this path.
            const glm::vec3 from = c.state.pos;
            c.state.pos = arrival;
            placeMove(c.moves, arrival, false, now, &from);
        } else {
            // The host keeps its place, but the body comes out at the exit: a
            // rise to an exit above is the crossing's, not one from nothing.
            placeMove(c.moves, arrival, false, now);
        }
        c.lastTravelRequestId = id;
        c.lastHeard = now;
    } else {
        noteRefusedIntent(c, "trip", why, now);
    }
    // Sent after the move, so an accepted trip reports the new epoch, dimension and position, and
    // a refused one tells the guest where the host still holds it.
    answerPortalTravel(c, id, why == nullptr);
}

void Host::answerPortalTravel(Conn& c, uint32_t id, bool accepted)
{
    ByteWriter w = gamePacket(packet::DimensionTransition);
    w.u32(id);
    w.u8(accepted ? 1 : 0);
    w.u32(c.worldEpoch);
    w.u8(c.dimension);
    w.u32(c.dungeonGroup);
    writeVec3(w, c.state.pos);
    c.travelReplies[id] = w.data;
    // A 65th stored answer pushes one out. The packet below is sent from w, so it does not depend
    // on which entry went.
    while (c.travelReplies.size() > kMaxTravelReplies)
        c.travelReplies.erase(c.travelReplies.begin());
    sendPacket(c.route, w.data.data(), w.data.size());
}

} // namespace tevak2::net
