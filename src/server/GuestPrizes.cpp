/*
 * Judges three prize requests against the host's own state and pays the ones that pass. Each
 * answer function builds its reply from the request, then asks a refusal helper, which returns a
 * reason or null when nothing stands against the request. A refusal returns before anything has
 * changed; a pass changes the world or campaign where the prize calls for it, sends item grants
 * and sets success. The altar's block state doubles as the record of which challenge is still
 * unpaid.
 */
#include "server/GuestPrizes.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "net/SessionRecords.h"
#include "server/GameplayAnswers.h"
#include "server/HostWorld.h"
#include "server/PipeNetwork.h"
#include "server/WorldSession.h"
#include "world/themed/ScatlingCampaign.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

// Null means the request passes. The order matters: the dimension pointer is tested before its
// world is read, and the block is known to be an altar before its state is compared with a
// challenge.
const char* prizeRefusal(const net::GameplayRequest& r, const GameplaySender& s, const Dimension* d,
                         const glm::ivec3& cell)
{
    if (r.entityType != kSchoolChallenge && r.entityType != kPongChallenge)
        return "no challenge of the altar";
    if (r.dimension != static_cast<uint8_t>(DimId::Weed) || d == nullptr)
        return "the altar's challenges are played in the Weed world";
    if (!s.present || !std::isfinite(s.pos.x) || !std::isfinite(s.pos.y) || !std::isfinite(s.pos.z))
        return "the guest is not there";
    const GameMode mode = gameModeFrom(s.gameMode, GameMode::Adventure);
    if (mode == GameMode::Spectator)
        return "a spectator plays at no cabinet";
    // The height test comes first, so getBlock is not asked for a cell outside 0 to 255.
    if (cell.y < 0 || cell.y > 255 || d->world.getBlock(cell.x, cell.y, cell.z) != BlockId::WeedFunAltar)
        return "no Weed altar stands there";
    // State 0 pays only the school challenge and state 1 only pong. Paying moves the state on, so
    // a repeat of the same request is refused here.
    if (d->world.getBlockState(cell.x, cell.y, cell.z) != r.entityType)
        return "the altar does not offer that challenge";
    const glm::vec3 centre = glm::vec3(cell) + glm::vec3(0.5f);
    // Measured from the middle of the cell: for an altar at (10, 64, 10) that is (10.5, 64.5,
    // 10.5), and a guest at (16.5, 64.5, 10.5) is exactly 6 away and still passes. The negated
    // comparison also refuses a distance that is not a number.
    if (!(glm::distance(s.pos, centre) <= kAltarPrizeReach))
        return "the altar is out of the guest's reach";
    return nullptr;
}

// Searches the cube of 13 cells a side around the cell the feet are in and stops at the first
// terminal. The position must be finite, since it is turned into integers.
bool terminalNear(const Dimension& d, const glm::vec3& feet)
{
    // Floor, not truncation: feet at x -0.5 are in cell -1, not 0.
    const glm::ivec3 at(glm::floor(feet));
    for (int y = -kCupTerminalReach; y <= kCupTerminalReach; ++y) {
        // Layers outside the world are skipped: with the feet in layer 3, offsets -6 to -4 give -3
        // to -1.
        if (at.y + y < 0 || at.y + y > 255)
            continue;
        for (int z = -kCupTerminalReach; z <= kCupTerminalReach; ++z)
            for (int x = -kCupTerminalReach; x <= kCupTerminalReach; ++x)
                if (d.world.getBlock(at.x + x, at.y + y, at.z + z) == BlockId::SewerPipeTerminal)
                    return true;
    }
    return false;
}

const char* cupRefusal(const WorldSession& w, const net::GameplayRequest& r, const GameplaySender& s, Dimension* d)
{
    if (r.dimension != static_cast<uint8_t>(DimId::Poop) || d == nullptr)
        return "the World Cup is played in the Scatling sea";
    // Must stay ahead of terminalNear, because turning an infinite or undefined coordinate into an
    // integer has no defined result.
    if (!s.present || !std::isfinite(s.pos.x) || !std::isfinite(s.pos.y) || !std::isfinite(s.pos.z))
        return "the guest is not there";
    if (gameModeFrom(s.gameMode, GameMode::Adventure) == GameMode::Spectator)
        return "a spectator plays no match";
    if (!pipeNetworkDestination(d, w.level, s.pos).sealed)
        return "the campaign's pipe is not sealed for the cup";
    if (!terminalNear(*d, s.pos))
        return "no Pipe Terminal stands by the guest";
    return nullptr;
}

const char* shardRefusal(const net::Host& h, const net::GameplayRequest& r, const GameplaySender& s)
{
    if (!s.present)
        return "the guest is not there";
    if (gameModeFrom(s.gameMode, GameMode::Adventure) == GameMode::Spectator)
        return "a spectator claims no shard";
    // This asks what the pack holds now; the test after it also catches a guest that was handed a
    // shard and no longer has it.
    if (h.givenCount(r.clientId, items::ZuvovozShardJade) > 0)
        return "the guest's pack holds a Jade shard";
    if (h.gaveItem(r.clientId, items::ZuvovozShardJade))
        return "the guest was handed a Jade shard before";
    return nullptr;
}

} // namespace

net::GameplayResult answerJadeHiatusShard(net::Host& h, const net::GameplayRequest& r, const GameplaySender& sender,
                                          const char** why)
{
    net::GameplayResult out = answerTo(r);
    if (const char* refusal = shardRefusal(h, r, sender))
        return refusedWith(out, refusal, why);
    h.sendStackGrant(r.clientId, ItemStack(items::ZuvovozShardJade, 1));
    out.success = 1;
    return out;
}

net::GameplayResult answerWorldCupWin(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                      const GameplaySender& sender, Dimension* d, const char** why)
{
    net::GameplayResult out = answerTo(r);
    if (const char* refusal = cupRefusal(w, r, sender, d))
        return refusedWith(out, refusal, why);
    // The win counts for the campaign even when the guest already holds the trophy and is granted
    // nothing.
    ScatlingCampaign::countCupWon(w.level.scatlingCampaign);
    if (h.givenCount(r.clientId, items::ClogHeart) == 0) // the trophy, never twice
        h.sendStackGrant(r.clientId, ItemStack(items::ClogHeart, 1));
    out.success = 1;
    return out;
}

net::GameplayResult answerAltarPrize(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                     const GameplaySender& sender, Dimension* d, const char** why)
{
    net::GameplayResult out = answerTo(r);
    const glm::ivec3 cell(glm::floor(r.pos));
    if (const char* refusal = prizeRefusal(r, sender, d, cell))
        return refusedWith(out, refusal, why);
    // School moves the altar from 0 to 1, pong from 1 to 2. State 2 matches neither challenge, so
    // a finished altar pays nothing more.
    const uint8_t next = r.entityType == kSchoolChallenge ? 1 : 2;
    writeEdit(*d, cell.x, cell.y, cell.z, BlockId::WeedFunAltar, next, w.now);
    // Block and state here must equal those just written to the world, or the host's record would
    // disagree with it.
    h.recordEdit(r.dimension, cell.x, cell.y, cell.z, static_cast<uint16_t>(BlockId::WeedFunAltar), next);
    if (r.entityType == kSchoolChallenge) {
        h.sendStackGrant(r.clientId, ItemStack(items::Tevak4Notebook, 7));
        h.sendStackGrant(r.clientId, ItemStack(items::RetroWeed, 3));
    } else {
        h.sendStackGrant(r.clientId, ItemStack(items::ZuvovozShardWeed, 1));
    }
    out.success = 1;
    // The field carries the challenge number back, 0 or 1, not an entity's id.
    out.entityNetId = r.entityType;
    return out;
}

} // namespace tevak2
