#pragma once

// What a guest's game asks of the host instead of paying itself: a job handed
// in at the village's bulletin board or to a Scatling trader, a fusion at a
// shiny moon crystal, and a bottle or bucket filled. The host holds each to what it sees: the board or
// trader standing by the guest in its world, its own count of jobs done (so
// each job is paid once), the crystal's cell, and the goods in the pack it
// counts. What passes takes the goods out of the pack and grants the reward
// into it, and advances the host's own records. Main thread only.

#include "block/BlockId.h"
#include "block/ItemRegistry.h"

#include <cstdint>
#include <string>

namespace tevak2 {

namespace net {
class Host;
struct GameplayRequest;
struct GameplayResult;
} // namespace net
class Dimension;
struct GameplaySender;
struct LevelData;
struct WorldSession;

// The village's bulletin board requests, in turn by the villagers helped.
struct BulletinJob {
    const char* profession;
    ItemId item;
    int32_t count;
    int32_t reward; // emeralds
};
const BulletinJob& bulletinJob(uint16_t helped);
// The board's line for a job handed in.
std::string bulletinDoneLine(const BulletinJob& job);
// A bulletin job done: +3 standing, +8 prosperity, one more villager helped.
void countBulletinJob(LevelData& level);

// The request's subjects.
inline constexpr uint8_t kBulletinJob = 0;
inline constexpr uint8_t kScatlingJob = 1;
inline constexpr uint8_t kPliersFusion = 0;
inline constexpr uint8_t kGiftFusion = 1;

// How far from the guest the board, trader or crystal may stand, and how far
// from the place the guest names its trader.
inline constexpr float kJobReach = 6.0f;
inline constexpr float kTraderSlack = 3.0f;

// The answer to a job: ok with the jobs done before it in its value (the
// subject in its bits 16 and up) and the goods as what it consumed, or a
// refusal (why names it).
net::GameplayResult answerJobDone(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                  const GameplaySender& sender, Dimension* d, const char** why);

// The answer to a fusion: ok (the pack gives the parts and takes the fused
// item, which the guest's game makes on the answer), or a refusal.
net::GameplayResult answerMoonFusion(net::Host& h, const net::GameplayRequest& r, const GameplaySender& sender,
                                     Dimension* d, const char** why);

inline constexpr uint8_t kLatteBottle = 0;
inline constexpr uint8_t kWaterBucket = 1;
inline constexpr uint8_t kLavaBucket = 2;

// What a fill takes and gives and where: the empty vessel, the filled one,
// the block it is filled from (and takes, for a bucket); none for a subject
// that names no fill.
struct VesselFill {
    ItemId empty = ITEM_NONE;
    ItemId full = ITEM_NONE;
    BlockId from = BlockId::Air;
    bool takesBlock = false;
};
VesselFill vesselFill(uint8_t subject);

// The answer to a fill: ok (the empty vessel consumed, the full one granted,
// a bucket's cell emptied in the host's world), or a refusal. Creative keeps
// the bucket as it was, as its game does.
net::GameplayResult answerFillVessel(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                     const GameplaySender& sender, Dimension* d, const char** why);

// The parts of a fusion, one of each; empty for a subject that names none.
struct FusionParts {
    const ItemId* parts = nullptr;
    int count = 0;
    ItemId made = ITEM_NONE;
};
FusionParts fusionParts(uint8_t subject);

} // namespace tevak2
