#pragma once

// The host's world on the moves its guests state: the way between two stated
// places through the block grid, and whether a rise has anything to push off.

#include "net/MoveJudge.h"
#include "util/AABB.h"
#include "world/DimId.h"

#include <span>

namespace tevak2 {

class Dimension;
class World;
struct WorldSession;

namespace net {
struct PlayerState;
}

// The pull of a world on a walking body: its gravity and its jump scale (a
// Jorv pocket's genome sets both; elsewhere the dimension's gravity and 1).
struct GuestPull {
    float gravity = 30.0f;
    float jump = 1.0f;
};
GuestPull guestPull(DimId dim);

// A walking body's move from one stated place to the next, as the world's
// collision takes it: refused through solid cells, and out of a block the body
// stood in by more than the way to the nearest free place; supported when
// ground, fluid or adhesion gel is at the body. A move into or through chunks
// the host has not loaded is taken, supported. The cells of the hole boxes
// (those with their centre strictly inside) are open, as the guest's own
// physics has them behind its portal openings.
net::MoveWorldCheck judgeWalkingMove(const World& world, DimId dim, const net::PlayerState& from,
                                     const net::PlayerState& to, std::span<const AABB> holes = {});
net::MoveWorldCheck judgeWalkingMove(const World& world, const GuestPull& pull, const net::PlayerState& from,
                                     const net::PlayerState& to, std::span<const AABB> holes = {});

// The most hole boxes one guest's pair opens: two openings of 12 support cells.
inline constexpr int kMaxGuestHoles = 24;

// The cells a guest's own physics walks through in a dimension: the support
// cells of each opening of its pair there (the pair its latest portal
// preparation names) that stands on the host's blocks, whose partner lies in
// the same world or behind a look through the host armed. Writes at most
// kMaxGuestHoles boxes and returns how many.
int guestPortalHoles(WorldSession& w, Dimension& d, uint8_t player, AABB* out);

// Whether a guest standing where its state says sees the target box (any of
// its points; null: the one point) from any eye it may have, no block's
// collision box between.
bool guestSees(const World& world, const net::PlayerState& guest, const AABB* target, const glm::vec3& point);

// Puts the sight check on the session's host: a guest in a walking mode strikes
// only what it sees and shoots only from where it could reach without a wall
// between; other modes by reach alone.
void installGuestSightCheck(WorldSession& w);

// Puts the check on the session's host: guests in a walking mode (Survival,
// Adventure) are judged by it unless the host has them at the wheel of the
// vehicle they drive or riding the mount its ride table gives them, near where
// they state themselves; a storm's wind carries them, and the cells behind
// their own portal pair's openings are open to them. Other modes move by
// speed alone.
void installGuestMoveCheck(WorldSession& w);

} // namespace tevak2
