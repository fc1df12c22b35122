#pragma once

// The World Cup match over play: a top-down football game of four against
// four turtles for 90 seconds, golden goal when level, and a corner rule
// against stalling. Plain data, fixed sub-steps, no randomness: one input
// sequence always plays out the same way. Main thread only.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

class HudRenderer;

enum class WorldCupResult : int32_t { None = 0, PlayerWin = 1, TurtleWin = 2, Forfeit = 3 };

// Who holds the ball in a corner box, and for how long.
class WorldCupCornerRule {
public:
    static constexpr float kHoldSeconds = 3.0f;

    void reset()
    {
        held = 0.0f;
        team = 0;
    }
    static bool inCorner(glm::vec2 ball);
    // The penalised team once a team has held the ball in a corner for 3 s, else 0.
    int32_t update(float dt, glm::vec2 ball, int32_t controllingTeam);
    float heldSeconds() const { return held; }
    int32_t controllingTeam() const { return team; }

private:
    float held = 0.0f;
    int32_t team = 0;
};

class WorldCupMatch {
public:
    static constexpr float kRegulationSeconds = 90.0f;
    static constexpr int kSlots = 8;

    void start();
    // Escape from the main loop: the match closes, reported there as a forfeit.
    void stop() { running = false; }
    bool open() const { return running; }
    float timeRemaining() const { return clock; }
    int32_t playerScore() const { return playerGoals; }
    int32_t turtleScore() const { return turtleGoals; }

    void resetKickoff(bool playerKicksOff);
    // move: length at most 1, y down the pitch.
    WorldCupResult update(float dt, glm::vec2 move, bool kick, bool quit);
    void render(HudRenderer& hud) const;
    // side +1: the turtles' goal was hit.
    WorldCupResult awardGoal(int32_t side);
    void awardCornerPenalty(int32_t penalisedTeam);
    int32_t updateCornerRule(float dt);
    void simulationStep(float dt, glm::vec2 move, bool kick);

    static int32_t goalSide(glm::vec2 ball);
    static WorldCupResult resultAtWhistle(int32_t playerGoals, int32_t turtleGoals);
    static const char* turtleName(int turtle);

    bool running = false;
    bool goldenGoal = false;
    float clock = kRegulationSeconds;
    float kickoffDelay = 0.0f;
    float kickCooldown = 0.0f;
    int32_t playerGoals = 0;
    int32_t turtleGoals = 0;
    glm::vec2 ball{0.5f};
    glm::vec2 ballVelocity{0.0f};
    std::array<glm::vec2, kSlots> positions{};
    std::array<glm::vec2, kSlots> velocities{};
    std::array<float, kSlots> aiKickCooldown{};
    WorldCupCornerRule cornerRule;
    int32_t lastTouch = 1;
    int32_t penaltyTeam = 0;
    float penaltyBanner = 0.0f;

private:
    void kickoffFormation();
};

} // namespace tevak2
