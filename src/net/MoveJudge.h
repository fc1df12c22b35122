#pragma once

// The host's judgement of the positions a guest states: by speed over a window
// of the moves it took, and by what its world says of the way between.

#include <glm/vec3.hpp>

#include <cstdint>
#include <deque>

namespace tevak2::net {

// Why a stated move was refused; None takes it.
enum class MoveRefusal : uint8_t { None, TooFast, FarFromPlacement, ThroughSolid, RisingUnsupported };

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
    // The feet height of the last taken move with something to stand on, and
    // when the guest left it (negative: standing, swimming, climbing or riding).
    float supportY = 0.0f;
    double airborneSince = -1.0;
};

// What the world says of a move (the host's physics through its hook).
struct MoveWorldCheck {
    MoveRefusal refusal = MoveRefusal::None;
    // The stated place has ground, fluid or a ladder at the body, or the guest
    // rides or flies: a rise from there is no free rise.
    bool supported = true;
    // How far a launch at the speed cap rises in that world, and how long it
    // keeps rising (its gravity).
    float launchRise = 0.0f;
    double launchSeconds = 0.0;
};

inline constexpr double kMoveSpeed = 60.0;      // the fall cap, and every vehicle's
inline constexpr double kMoveWindow = 1.0;      // seconds of moves each input is judged against
inline constexpr double kMoveSlack = 10.0;      // arrivals bunched by 1/6 s at the cap
inline constexpr double kPlacedReach = 20.0;    // a host placement to the guest's first input, at least
inline constexpr double kSetBackReach = 12.0;   // a set-back to the guest's first input
inline constexpr float kRiseSlack = 2.0f;       // a jump and a step above a launch's rise

// The most distance a guest may have covered from a sample by now.
double moveReachFrom(const MoveSample& s, double now);

// Speed alone: refused when the stated place lies farther from any taken move
// of the window than the cap allows since, or (after a placement) from the
// placement than its reach: 20 blocks or the cap for the time since (at most
// a window's), and after a set-back a fixed few blocks.
MoveRefusal judgeMoveSpeed(const MoveRecord& r, const glm::vec3& record, const glm::vec3& stated, double now);

// The rise rule over the world's answer: refused when an unsupported guest
// climbs above what a launch at the cap could, or keeps climbing past the
// launch's apex.
MoveRefusal judgeMoveRise(const MoveRecord& r, const glm::vec3& record, const glm::vec3& stated,
                          const MoveWorldCheck& world, double now);

void acceptMove(MoveRecord& r, const glm::vec3& stated, bool supported, double now);
// The guest stays at record; the input's time is spent.
void refuseMove(MoveRecord& r, const glm::vec3& record, double now);
// The host put the guest at pos (join, travel, teleport, respawn, set-back).
void placeMove(MoveRecord& r, const glm::vec3& pos, bool setBack, double now);

} // namespace tevak2::net
