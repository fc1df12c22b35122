/*
 * Judges a guest's reported catch, draws the item on the host and packs the outcome into one
 * 32-bit value. The request's place, mode, rod and water are checked first, then its pace against
 * the guest's readyAt time. That time and the sea's draw counter change only after every check has
 * passed, so a refused ask costs no waiting time and uses up no draw.
 */
#include "server/GuestCatches.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "net/SessionRecords.h"
#include "server/GameplayAnswers.h"
#include "server/HostWorld.h"
#include "server/WorldSession.h"
#include "world/themed/ScatlingCatch.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

const char* catchRefusal(const net::Host& h, const net::GameplayRequest& r, const GameplaySender& s, const Dimension* d)
{
    // The grade arrives in entityType, and later sets both the count and the score, so its range
    // is held here.
    if (r.entityType < 1 || r.entityType > 3)
        return "no grade of the fishing game";
    if (!s.present || d == nullptr || !std::isfinite(s.pos.x) || !std::isfinite(s.pos.y) || !std::isfinite(s.pos.z))
        return "the guest is not there";
    const GameMode mode = gameModeFrom(s.gameMode, GameMode::Adventure);
    if (mode == GameMode::Spectator)
        return "a spectator catches nothing";
    if (s.heldItem != items::FishingRod)
        return "the guest's hand holds no fishing rod";
    if (mode != GameMode::Creative && h.givenCount(r.clientId, items::FishingRod) == 0)
        return "the guest's pack holds no fishing rod";
    const glm::vec3 off = r.pos - s.pos;
    // The comparisons are written to be true for good values and then negated, so a NaN in the
    // request's position is refused. An offset of (18, -30, 10) is about 20.6 across and passes.
    if (!(glm::length(glm::vec2(off.x, off.z)) <= kCatchReach) || !(off.y >= -kCatchDepth && off.y <= kCatchRise))
        return "the line is out of the guest's reach";
    // Floor, not truncation, puts -0.5 in cell -1. The height is tested before the block is read.
    const glm::ivec3 cell(glm::floor(r.pos));
    if (cell.y < 0 || cell.y > 255 || !BlockRegistry::get(d->world.getBlock(cell.x, cell.y, cell.z)).liquid)
        return "no water lies under the line";
    return nullptr;
}

} // namespace

// The item fills the low 16 bits, the count the next 8 and the grade the top 8: item 300, count 2,
// grade 2 gives 33685804. The masks keep an oversized count or grade out of its neighbours' bits.
uint32_t catchValue(uint16_t item, int count, int grade)
{
    return item | (static_cast<uint32_t>(count & 0xFF) << 16) | (static_cast<uint32_t>(grade & 0xFF) << 24);
}

uint16_t catchItem(uint32_t value)
{
    return static_cast<uint16_t>(value & 0xFFFFu);
}

int catchCount(uint32_t value)
{
    return static_cast<int>((value >> 16) & 0xFFu);
}

int catchGrade(uint32_t value)
{
    return static_cast<int>(value >> 24);
}

net::GameplayResult answerFishingCatch(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                       const GameplaySender& sender, Dimension* d, const char** why)
{
    net::GameplayResult out = answerTo(r);
    const char* refusal = catchRefusal(h, r, sender, d);
    GuestCatches& catches = w.hostPlayers.catches;
    const auto ready = catches.readyAt.find(r.clientId);
    // With readyAt at 11.25, an ask at 10.5 passes and one at 10.4 is refused. A guest without an
    // entry has no wait.
    if (refusal == nullptr && ready != catches.readyAt.end() && w.now + kCatchSlack < ready->second)
        refusal = "a catch sooner than a fish can bite";
    if (refusal != nullptr)
        return refusedWith(out, refusal, why);
    // Counting from the later of the two times lets the slack be borrowed but not gained: that ask
    // at 10.5 sets the next time to 12.5, not 11.75. A long pause saves up nothing.
    const double from = ready != catches.readyAt.end() ? std::max(ready->second, w.now) : w.now;
    catches.readyAt[r.clientId] = from + kCatchInterval;
    const int grade = r.entityType;
    ItemId item = items::RawFish;
    if (d->id == DimId::Poop)
        item = ScatlingContent::fishingReward(w.seed, r.pos, catches.seaCatches++);
    // A stronghold map is one of a kind: it never comes in a bunch.
    const int count = item == items::ScatlingStrongholdMap ? 1 : grade;
    // Grades 1, 2 and 3 score 2, 6 and 12, and a single map still scores by its grade.
    h.sendLoot(r.clientId, item, static_cast<uint16_t>(count), grade * (grade + 1)); // the fishing score
    out.success = 1;
    out.entityNetId = catchValue(item, count, grade);
    return out;
}

} // namespace tevak2
