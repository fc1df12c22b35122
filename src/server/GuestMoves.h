#pragma once

// The host's world on the moves its guests state: the way between two stated
// places through the block grid, and whether a rise has anything to push off.

#include "block/ItemIds.h"
#include "net/MoveJudge.h"
#include "util/AABB.h"
#include "world/DimId.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace tevak2 {

class Dimension;
class World;
struct WorldSession;

namespace net {
struct PlayerState;
}

// The pull of a world on a walking body: its gravity, its jump scale and the
// size it gives the body (a Jorv pocket's genome sets all three; elsewhere the
// dimension's gravity and 1).
struct GuestPull {
    float gravity = 30.0f;
    float jump = 1.0f;
    float bodyScale = 1.0f;
};
GuestPull guestPull(DimId dim);

// The body the walking moveset gives a guest in a world of that body scale,
// crawling (the lowest it can make itself): whatever shape the guest claims.
glm::vec3 walkingBodySize(float bodyScale);
// The same body standing, as a box at the feet.
AABB standingBodyBox(const glm::vec3& feet, float bodyScale);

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

// Where a walking body falling from its feet comes down: the top of the first
// collision box or fluid under it; 64 below when nothing is that near; none
// where the host holds no chunk.
std::optional<glm::vec3> landingBelow(const World& world, const glm::vec3& feet, float bodyScale);

// The feet themselves when a standing body there is in no block and in none
// of the bodies, else the nearest step aside from those bodies that is as well
// held up, else the nearest place to stand around them (the feet again when
// there is none, or the host holds no chunk there).
glm::vec3 freeStandingPlace(const World& world, const glm::vec3& feet, float bodyScale,
                            std::span<const AABB> bodies = {});

// The most hole boxes one guest's pair opens: two openings of 12 support cells.
inline constexpr int kMaxGuestHoles = 24;

// The cells a guest's own physics walks through in a dimension: the support
// cells of each opening of its pair there (the pair its latest portal
// preparation names) that stands on the host's blocks, whose partner lies in
// the same world or behind a look through the host armed. Writes at most
// kMaxGuestHoles boxes and returns how many.
int guestPortalHoles(WorldSession& w, Dimension& d, uint8_t player, AABB* out);

// Whether a guest standing where its state says sees the target box (any of
// its points; null: the one point) from any eye its walking body may have in a
// world of that body scale, no block's collision box between.
bool guestSees(const World& world, const net::PlayerState& guest, const AABB* target, const glm::vec3& point,
               float bodyScale = 1.0f);

// Whether a guest standing at feet could aim at the face of the block cell that
// looks along `face` (a unit step): one of its walking body's eyes is on the
// face's outer side and sees a point of it, no block's collision box between.
// The host's view trails the guest, so eyes a step around it count too.
bool guestSeesFace(const World& world, const glm::vec3& feet, float bodyScale, const glm::ivec3& cell,
                   const glm::ivec3& face);

// Puts the sight check on the session's host: a guest in a walking mode strikes
// only what it sees and shoots only from where it could reach without a wall
// between; other modes by reach alone.
void installGuestSightCheck(WorldSession& w);

// Puts the check on the session's host: guests in a walking mode (Survival,
// Adventure) are judged by it unless the host has them at the wheel of the
// vehicle they drive or riding the mount its ride table gives them, near where
// they state themselves; a storm's wind carries them, and the cells behind
// their own portal pair's openings are open to them. Other modes move by
// speed alone. What carries them in the air counts only from their pack:
// packCount (unset: the host's count) says how many of an item a guest holds.
void installGuestMoveCheck(WorldSession& w, std::function<uint32_t(uint8_t player, ItemId item)> packCount = {});

} // namespace tevak2
