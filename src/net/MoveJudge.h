#pragma once

// The host's judgement of the positions a guest states: by speed over a window
// of the moves it took, and by what its world says of the way between.

#include <glm/vec3.hpp>

#include <cstdint>
#include <deque>

namespace tevak2::net {

// Why a stated move was refused; None takes it.
enum class MoveRefusal : uint8_t {
    None,
    TooFast,
    FarFromPlacement,
    ThroughSolid,
    RisingUnsupported,
    StalePlace,
    OutOfItsCell,
};

// The reason as the host's log names it.
const char* moveRefusalText(MoveRefusal r);

// One move the host took: where, and when it arrived.
struct MoveSample {
    double at = 0.0;
    glm::vec3 pos{0.0f};
};

// What the host holds of one guest's movement; owned by its connection.
struct MoveRecord {
    // Taken moves of the last second, oldest first; the newest stays however old.
    // A refusal counts as a move to the record itself, so time spent refused
    // earns no distance.
    std::deque<MoveSample> window;
    // Set by a placement (join, travel, teleport, respawn, set-back): the next
    // move is judged by its distance from the placement alone, and a set-back
    // earns no reach with time.
    bool placed = true;
    bool placedBySetBack = false;
    double placedAt = 0.0;
    // Where a host placement moved the guest from in the same world: a first
    // input stated nearer there than the placement comes from before it.
    bool placedFromKnown = false;
    glm::vec3 placedFrom{0.0f};
    // The feet height of the last taken move with something to stand on (or of
    // a host placement) and its time. A set-back keeps them: it gives nothing back.
    float supportY = 0.0f;
    double supportAt = 0.0;
    // How high an airborne guest may be: its last taken height with a jump's
    // headroom at airCeilingAt, rising since only at the climb its claims give
    // and falling as slowly as they let it (held by what it claimed then).
    float airCeiling = 0.0f;
    double airCeilingAt = 0.0;
    float airClimb = 0.0f, airFallPull = 0.0f, airFallSpeed = 0.0f;
    // Until when a levitation the world gave it holds it up.
    double levitationUntil = -1.0;
    // When the last move was taken (or the guest placed).
    double lastTakenAt = 0.0;
    // Where and when the host last dealt the guest a push (a blow, a blast, a
    // shot): a rise from there is a launch, as from ground.
    float pushedY = 0.0f;
    double pushedAt = -1e9;
};

// How fast the guest went by the moves the host took (its own positions of it,
// refused ones as standing still): over the last quarter second of the window,
// none after a placement, over too short a span, or once the newest move is
// that old (nothing heard). At most the cap.
glm::vec3 judgedVelocity(const MoveRecord& r, double now);

// What the world says of a move (the host's physics through its hook).
struct MoveWorldCheck {
    MoveRefusal refusal = MoveRefusal::None;
    // The stated place has ground, fluid or gel to hold to at the body, or the
    // guest rides, drives, flies or is borne by a storm's wind: a rise from
    // there is no free rise.
    bool supported = true;
    // How far below the lower end of the move the nearest ground lies: a body
    // that fell and bounced between two inputs touched it on the way.
    float groundGap = kNoGround;
    // How far a launch at the speed cap rises in that world, and how long it
    // keeps rising (its gravity).
    float launchRise = 0.0f;
    double launchSeconds = 0.0;
    // The climb an airborne body keeps up with air jumps, blocks a second: the
    // world's air-jump rate while the guest claims an item that gives air
    // jumps, else none.
    float climbRate = 0.0f;
    // The world's air-jump rate; a levitation climbs no faster.
    float airJumpRate = 0.0f;
    // The slowest fall an airborne body may make: from rest it gains speed at
    // fallPull (blocks a second squared) up to fallSpeed; the world's gravity
    // up to the fall cap without an item that holds it up, nothing at all
    // (a hover) while one does or nothing says.
    float fallPull = 0.0f;
    float fallSpeed = 0.0f;
    // Seconds of levitation the stated place gives the body (a levitation
    // block under its feet, a geyser of The Second): it hovers and climbs at
    // the air-jump rate that long.
    float levitation = 0.0f;

    static constexpr float kNoGround = 1e9f;
};

inline constexpr double kMoveSpeed = 60.0;      // the fall cap, and every vehicle's
inline constexpr double kMoveWindow = 1.0;      // seconds of moves each input is judged against
inline constexpr double kMoveSlack = 10.0;      // arrivals bunched by 1/6 s at the cap
inline constexpr double kPlacedReach = 20.0;    // a host placement to the guest's first input, at least
inline constexpr double kSetBackReach = 12.0;   // a set-back to the guest's first input
inline constexpr float kRiseSlack = 2.0f;       // a jump and a step above a launch's rise
inline constexpr float kAirHeadroom = 2.0f;     // an air jump and inputs bunched by jitter
inline constexpr float kGroundTouch = 0.6f;     // a body this close above ground stands on it
inline constexpr double kTouchSpeed = 30.0;     // how fast a body bouncing between its inputs goes down and up
inline constexpr double kTouchWindow = 0.2;     // ... a second of the time between them, at most this long
inline constexpr float kStaleMargin = 2.0f;     // a host placement told apart from where it moved the guest from

// The most distance a guest may have covered from a sample by now.
double moveReachFrom(const MoveSample& s, double now);

// Speed alone: refused when the stated place lies farther from any taken move
// of the window than the cap allows since, or (after a placement) from the
// placement than its reach: 20 blocks or the cap for the time since (at most
// a window's), and after a set-back a fixed few blocks. After a host
// placement in the same world, a place nearer where the guest stood before it
// is refused as stale.
MoveRefusal judgeMoveSpeed(const MoveRecord& r, const glm::vec3& record, const glm::vec3& stated, double now);

// What the move stands on: supported as the world says, or touching ground
// between two inputs; the height of that footing.
struct MoveFooting {
    bool supported = true;
    float y = 0.0f;
};
MoveFooting moveFooting(const MoveRecord& r, const glm::vec3& record, const glm::vec3& stated,
                        const MoveWorldCheck& world, double now);

// The highest feet an airborne guest may state now: on the path of a launch at
// the cap from its last footing (rising to its apex and falling after), or its
// last taken height with a jump's headroom, plus the climb of air jumps since
// and less the slowest fall its claims allow.
float airCeiling(const MoveRecord& r, const MoveWorldCheck& world, double now);

// How far a body falls from rest in that time at its slowest: gaining speed at
// pull up to speed. None when either is none.
double slowestFall(float pull, float speed, double seconds);

// The rise rule over the world's answer: refused when a guest with nothing to
// stand on is above its air ceiling. It falls by its world's gravity unless an
// item it claims (or a levitation) holds it up; rising is held to what they give.
MoveRefusal judgeMoveRise(const MoveRecord& r, const glm::vec3& record, const glm::vec3& stated,
                          const MoveWorldCheck& world, double now);

void acceptMove(MoveRecord& r, const glm::vec3& record, const glm::vec3& stated, const MoveWorldCheck& world,
                double now);
// The guest stays at record; the input's time is spent.
void refuseMove(MoveRecord& r, const glm::vec3& record, double now);
// The host dealt the guest a push where it holds it: its rise since is judged
// as a launch from there too.
void pushMove(MoveRecord& r, const glm::vec3& at, double now);
// The host put the guest at pos (join, travel, teleport, respawn, set-back).
// A set-back keeps the footing and the air ceiling; another placement starts
// them at pos. from names where the guest stood in the same world, if known.
void placeMove(MoveRecord& r, const glm::vec3& pos, bool setBack, double now, const glm::vec3* from = nullptr);

} // namespace tevak2::net
