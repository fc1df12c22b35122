#pragma once

// The host's clock of a guest's mining. A guest's break reaches the host only
// when the block is down, so the host cannot watch the progress; it keeps, per
// guest, the mining time that guest could have spent since its last break (the
// time passed, up to what the longest single break needs) and, per cell a guest
// placed, when that block could first have stood there. A break is taken when
// both cover what the held tool needs on that block at the best a Survival
// player can mine (the highest mining level, the default break speed), less a
// margin for the path. Main thread (the host step).

#include "block/BlockId.h"
#include "block/ItemIds.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <tuple>
#include <utility>

namespace tevak2 {

enum class GameMode : int32_t;

namespace net {
struct ClientEdit;
}

struct GuestMiningClock {
    double credit = 0.0; // seconds of mining the guest may still have spent
    double at = 0.0;     // when credit was last brought up to date
    // The cells of one break of an area tool arrive after their target and cost nothing.
    uint8_t areaDim = 0;
    glm::ivec3 areaCentre{0};
    int areaRadius = -1;
    double areaUntil = -1.0;
    double areaSpent = 0.0; // the most any cell of the area has needed
    uint8_t areaPlanes = 7; // the planes through the target its cells so far lie in
};

struct GuestMining {
    using Cell = std::tuple<uint8_t, int32_t, int32_t, int32_t>;
    std::map<uint8_t, GuestMiningClock> guests;
    std::map<Cell, double> placedAt;              // a guest's placements, by dimension and cell
    std::deque<std::pair<double, Cell>> placedOrder; // the same, oldest first, for forgetting
};

// The path between a guest's break and its arrival: arrivals bunch by this much.
inline constexpr double kBreakSlack = 0.35;

// The least time a Survival player can take to break the block holding that
// item: the break progress at the highest mining level and the default break
// speed; 0 for the tools that break at once (shears on plants, wire tools on
// wires, the drilling shotgun); infinite for a block no Survival break removes.
double fastestBreakSeconds(BlockId block, ItemId held);

// Whether a guest in that (granted) mode breaks by the Survival progress: the
// alternative movesets break by rules of their own and Creative at once.
bool breakIsTimed(GameMode mode);

// Judges one break the host otherwise takes; since: when the guest joined (its
// clock starts empty there). True takes it and spends the time.
bool judgeBreakTime(GuestMining& mining, const net::ClientEdit& edit, BlockId block, double now, double since);

// A guest's placement that the host took: heldBack is how long that guest's
// edits were held back by the host's rate, so the block may have stood on the
// guest's side that much earlier.
void notePlacement(GuestMining& mining, const net::ClientEdit& edit, double now, double heldBack);

void forgetGuestMining(GuestMining& mining, uint8_t guest);

} // namespace tevak2
