/*
 * Simulates and draws a small football match on a pitch whose two axes both run from 0 to 1. Each
 * update splits the frame into short sub-steps; after each one it checks for a goal first and a
 * corner violation second, and either ends the frame's simulation. The side is a sign throughout,
 * 1 for the player's team, -1 for the turtles and 0 for neither. A match must be begun with start,
 * and update and render do nothing once running is false.
 */
#include "ui/WorldCupMatch.h"

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "util/Numeric.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tevak2 {

namespace {

// Measured in pitch fractions, not screen units: on a pitch drawn 1040 by 620 it reaches about 54
// across but only 32 down.
constexpr float kCupContact = 0.052f;
// The slot order is relied on everywhere: 0 is the human, 1 and 2 the team mates, 3 their keeper,
// 4 to 6 the turtles' field players and 7 their keeper.
constexpr glm::vec2 kCupKickoff[WorldCupMatch::kSlots] = {
    {0.28f, 0.50f}, {0.31f, 0.25f}, {0.31f, 0.75f}, {0.075f, 0.50f},
    {0.69f, 0.20f}, {0.69f, 0.40f}, {0.69f, 0.65f}, {0.925f, 0.50f},
};
constexpr glm::vec2 kCupHome[WorldCupMatch::kSlots] = {
    {0.28f, 0.50f}, {0.36f, 0.27f}, {0.36f, 0.73f}, {0.07f, 0.50f},
    {0.64f, 0.18f}, {0.64f, 0.43f}, {0.64f, 0.68f}, {0.93f, 0.50f},
};
constexpr const char* kTurtleNames[4] = {"QUINTARO", "VESPERIN", "ALBERINO", "TORQUESANO"};
const glm::vec4 kTurtleMasks[4] = {
    {0.18f, 0.42f, 1.0f, 1.0f}, {0.92f, 0.18f, 0.16f, 1.0f}, {0.62f, 0.25f, 0.86f, 1.0f}, {1.0f, 0.48f, 0.10f, 1.0f}};

int32_t cupTeam(int slot)
{
    return slot < 4 ? 1 : -1;
}

// Moves v towards target by at most step, snapping when closer.
glm::vec2 approach(glm::vec2 v, glm::vec2 target, float step)
{
    const glm::vec2 diff = target - v;
    const float len = glm::length(diff);
    // The lower bound on len keeps the division sound when step is 0 and v already equals the
    // target.
    if (len > step && len >= 0.0001f)
        return v + diff / len * step;
    return target;
}

float cupDistance(glm::vec2 a, glm::vec2 b)
{
    return glm::length(a - b);
}

// Measures at the scaled size but passes the plain one, since hud.text applies textScale itself.
void centredCupText(HudRenderer& hud, float cx, float y, float size, const glm::vec4& colour, const std::string& text)
{
    const float w = TextRenderer::measure(text, size * hud.textScale);
    hud.text(cx - w * 0.5f, y, size, colour, text);
}

} // namespace

// Both coordinates must be near an edge: (0.10, 0.90) is in a corner, (0.10, 0.50) is not.
bool WorldCupCornerRule::inCorner(glm::vec2 b)
{
    return (b.x < 0.12f || b.x > 0.88f) && (b.y < 0.14f || b.y > 0.86f);
}

// Times how long one side keeps the ball in a corner and returns that side once the limit is
// reached, otherwise 0. Leaving the corner, losing the ball or a change of side restarts the
// count, so separate short holds do not add up.
int32_t WorldCupCornerRule::update(float dt, glm::vec2 ball, int32_t controlling)
{
    if (!inCorner(ball) || controlling == 0) {
        reset();
        return 0;
    }
    if (controlling != team) {
        team = controlling;
        held = 0.0f;
    }
    held += std::max(dt, 0.0f);
    // The small margin absorbs the rounding error of many added sub-steps, which could otherwise
    // delay the call by one step. The reset makes a hold count once.
    if (held + 0.0001f >= kHoldSeconds) {
        reset();
        return controlling;
    }
    return 0;
}

// Places the players at rest and leaves the ball alone; goals and corner penalties each set the
// ball themselves afterwards.
void WorldCupMatch::kickoffFormation()
{
    for (int i = 0; i < kSlots; ++i) {
        positions[static_cast<size_t>(i)] = kCupKickoff[i];
        velocities[static_cast<size_t>(i)] = glm::vec2(0.0f);
    }
}

// Resets everything a previous match may have left behind. The AI kick cooldowns are cleared here
// and not at later kick-offs.
void WorldCupMatch::start()
{
    running = true;
    goldenGoal = false;
    clock = kRegulationSeconds;
    playerGoals = turtleGoals = 0;
    aiKickCooldown.fill(0.0f);
    resetKickoff(true);
    penaltyTeam = 0;
    penaltyBanner = 0.0f;
}

void WorldCupMatch::resetKickoff(bool playerKicksOff)
{
    kickoffFormation();
    ball = {0.5f, 0.5f};
    // The ball rolls slowly away from the side that kicks off, but only after kickoffDelay has run
    // out, because update does not simulate before that.
    ballVelocity = playerKicksOff ? glm::vec2(0.055f, -0.012f) : glm::vec2(-0.055f, 0.012f);
    kickoffDelay = 1.15f;
    kickCooldown = 0.0f;
    cornerRule.reset();
    lastTouch = playerKicksOff ? 1 : -1;
}

// The ball must be wholly past the line coordinate and within the mouth: (1.01, 0.5) is a goal for
// the player, (1.0, 0.5) and (1.01, 0.7) are none.
int32_t WorldCupMatch::goalSide(glm::vec2 b)
{
    if (b.y < 0.35f || b.y > 0.65f)
        return 0;
    return b.x > 1.0f ? 1 : b.x < 0.0f ? -1 : 0;
}

// None stands for a draw here, which update turns into golden goal time.
WorldCupResult WorldCupMatch::resultAtWhistle(int32_t player, int32_t turtles)
{
    if (player > turtles)
        return WorldCupResult::PlayerWin;
    return player < turtles ? WorldCupResult::TurtleWin : WorldCupResult::None;
}

const char* WorldCupMatch::turtleName(int turtle)
{
    return kTurtleNames[std::clamp(turtle, 0, 3)];
}

WorldCupResult WorldCupMatch::awardGoal(int32_t side)
{
    if (side >= 1)
        ++playerGoals;
    else
        ++turtleGoals;
    // In golden goal time the first goal ends the match, so no new kick-off is set up.
    if (goldenGoal) {
        running = false;
        return side >= 1 ? WorldCupResult::PlayerWin : WorldCupResult::TurtleWin;
    }
    // The conceding team kicks off.
    resetKickoff(side < 1);
    return WorldCupResult::None;
}

// Restarts from the centre with the ball sent at the penalised side's goal: side 1 defends the
// left, so the ball moves towards x = 0. The score and the clock are left as they are.
void WorldCupMatch::awardCornerPenalty(int32_t penalised)
{
    penaltyBanner = 2.8f;
    kickoffFormation();
    cornerRule.reset();
    // The other side counts as the last to touch the ball, so a slow ball is not credited to the
    // penalised side.
    lastTouch = -penalised;
    penaltyTeam = penalised;
    ball = {0.5f, 0.5f};
    ballVelocity = penalised == 1 ? glm::vec2(-0.66f, 0.035f) : glm::vec2(0.66f, -0.035f);
    kickoffDelay = 0.72f;
    kickCooldown = 0.0f;
}

// Decides who controls the ball and feeds that to the corner timer once per sub-step.
int32_t WorldCupMatch::updateCornerRule(float dt)
{
    int nearest = 0;
    float best = cupDistance(ball, positions[0]);
    for (int i = 1; i < kSlots; ++i) {
        const float d = cupDistance(ball, positions[static_cast<size_t>(i)]);
        // A turtle must be strictly nearer to take the ball from the player's team.
        if (d < best || (d == best && cupTeam(i) == 1 && cupTeam(nearest) != 1)) {
            best = d;
            nearest = i;
        }
    }
    int32_t team = 0;
    // The nearest player controls the ball within 0.082, a bit more than the contact distance, so
    // small gaps while dribbling do not break a hold. Farther away a nearly still ball stays with
    // its last toucher, while a fast one belongs to nobody and resets the timer.
    if (best <= 0.082f)
        team = cupTeam(nearest);
    else if (glm::length(ballVelocity) < 0.065f)
        team = lastTouch;
    return cornerRule.update(dt, ball, team);
}

// Advances the match by one short step. The order matters: players move first, contacts then place
// the ball and set its velocity, and only after that does the ball move and bounce.
void WorldCupMatch::simulationStep(float dt, glm::vec2 move, bool kick)
{
    for (float& c : aiKickCooldown)
        c = std::max(c - dt, 0.0f);
    kickCooldown = std::max(kickCooldown - dt, 0.0f);

    const float m = glm::length(move);
    // Dividing by the length makes diagonal input as fast as straight input: (1, 1) becomes about
    // (0.304, 0.304). Tiny input counts as standing still.
    const glm::vec2 humanTarget = m > 0.01f ? 0.43f * move / m : glm::vec2(0.0f);
    // From rest, full speed takes 0.43 / 2.8, about 0.15 seconds.
    velocities[0] = approach(velocities[0], humanTarget, 2.8f * dt);

    // Roles from the positions before this sub-step's movement.
    std::array<glm::vec2, kSlots> target{};
    std::array<float, kSlots> speed{};
    const auto dist = [this](int slot) { return cupDistance(ball, positions[static_cast<size_t>(slot)]); };
    // One team mate chases the ball and the other returns to its home spot. On equal distance slot
    // 2 chases.
    const int mateChaser = dist(1) < dist(2) ? 1 : 2;
    for (int slot : {1, 2}) {
        const bool chase = slot == mateChaser;
        target[static_cast<size_t>(slot)] = chase ? ball : kCupHome[slot];
        speed[static_cast<size_t>(slot)] = chase ? 0.335f : 0.25f;
    }
    // The keeper stays on its line and follows the ball's height, held slightly inside the goal
    // mouth of 0.35 to 0.65.
    target[3] = {0.07f, std::clamp(ball.y, 0.38f, 0.62f)};
    speed[3] = 0.29f;
    // Among the turtles the lowest slot wins a tie, because a later one has to be strictly nearer.
    int turtleChaser = dist(5) < dist(4) ? 5 : 4;
    if (dist(6) < dist(turtleChaser))
        turtleChaser = 6;
    for (int slot : {4, 5, 6}) {
        const bool chase = slot == turtleChaser;
        target[static_cast<size_t>(slot)] = chase ? ball : kCupHome[slot];
        speed[static_cast<size_t>(slot)] = chase ? 0.31f : 0.27f;
    }
    target[7] = {0.93f, std::clamp(ball.y, 0.38f, 0.62f)};
    speed[7] = 0.30f;
    for (size_t i = 1; i < kSlots; ++i) {
        const glm::vec2 to = target[i] - positions[i];
        const float len = glm::length(to);
        // Within 0.025 of the target the player brakes instead of steering, which avoids jitter
        // around the spot and a division by zero on it.
        const glm::vec2 wanted = len <= 0.025f ? glm::vec2(0.0f) : speed[i] * to / len;
        velocities[i] = approach(velocities[i], wanted, 2.0f * dt);
    }
    for (size_t i = 0; i < kSlots; ++i) {
        positions[i] += velocities[i] * dt;
        positions[i].x = std::clamp(positions[i].x, 0.035f, 0.965f);
        positions[i].y = std::clamp(positions[i].y, 0.055f, 0.945f);
    }

    // The human's contact is settled before the other slots, so when several players reach the
    // ball the last one in slot order has the final say on its place and on lastTouch.
    const glm::vec2 human = positions[0];
    if (cupDistance(human, ball) <= kCupContact) {
        lastTouch = 1;
        const glm::vec2 off = ball - human;
        const float len = glm::length(off);
        // With the ball exactly on the player there is no direction to push it in, so it goes
        // right.
        const glm::vec2 d = len < 0.0001f ? glm::vec2(1.0f, 0.0f) : off / len;
        ball = human + kCupContact * d;
        // The kick flag is passed to every sub-step of a frame; the cooldown of 0.24 seconds
        // outlasts the longest frame of 0.12, so one frame gives at most one kick.
        if (kick && kickCooldown <= 0.0f) {
            const glm::vec2 dir = m > 0.05f ? move / m : glm::vec2(1.0f, 0.0f);
            ballVelocity = dir * 1.18f + 0.34f * velocities[0];
            kickCooldown = 0.24f;
        } else if (glm::dot(d, ballVelocity - velocities[0]) < 0.18f) {
            ballVelocity = 0.13f * d + 0.92f * velocities[0];
        }
    }
    for (int slot = 1; slot < kSlots; ++slot) {
        const auto i = static_cast<size_t>(slot);
        if (cupDistance(positions[i], ball) > kCupContact)
            continue;
        const int32_t team = cupTeam(slot);
        lastTouch = team;
        const glm::vec2 off = ball - positions[i];
        const float len = glm::length(off);
        const glm::vec2 d = len < 0.0001f ? glm::vec2(static_cast<float>(team), 0.0f) : off / len;
        ball = positions[i] + kCupContact * d;
        // During its cooldown a player still pushes the ball out to contact distance but does not
        // change its velocity.
        if (aiKickCooldown[i] <= 0.0f) {
            // Aims just behind the opposing goal line. The height varies between 0.34 and 0.66
            // with slot and score and uses no random numbers, so the same situation gives the same
            // shot.
            const glm::vec2 aim{team == 1 ? 1.04f : -0.04f,
                                0.5f + 0.16f * std::sin(static_cast<float>(19 * slot + 11 * turtleGoals +
                                                                           7 * playerGoals))};
            const glm::vec2 to = aim - ball;
            const float tl = glm::length(to);
            const glm::vec2 dir = tl < 0.0001f ? glm::vec2(1.0f, 0.0f) : to / tl;
            ballVelocity = (team == 1 ? 0.93f : 0.84f) * dir;
            // Slots 3, 4 and 5 wait 0.52, 0.60 and 0.68 seconds, which keeps neighbours from
            // kicking in unison.
            aiKickCooldown[i] = 0.52f + 0.08f * static_cast<float>(slot % 3);
        }
    }

    ball += ballVelocity * dt;
    // The exponent makes the slowdown independent of the step length: about 34% of the speed is
    // left after one second.
    ballVelocity *= std::pow(0.982f, 60.0f * dt);
    const float sp = glm::length(ballVelocity);
    if (sp > 1.35f)
        ballVelocity *= 1.35f / sp;

    bool bounced = false;
    if (ball.y < 0.025f) {
        ball.y = 0.025f;
        // Taking the absolute value and then setting the sign always turns the ball back into the
        // pitch, whichever way it was moving.
        ballVelocity.y = 0.78f * std::fabs(ballVelocity.y);
        bounced = true;
    } else if (ball.y > 0.975f) {
        ball.y = 0.975f;
        ballVelocity.y = -0.78f * std::fabs(ballVelocity.y);
        bounced = true;
    }
    // In the goal mouth the ball may cross the line: the goal is counted by update.
    if (!bounced && ball.y >= 0.35f && ball.y <= 0.65f && (ball.x < 0.0f || ball.x > 1.0f))
        return;
    // Reached outside the goal mouth only; there the end line acts as a wall and takes 28% of the
    // speed across it.
    if (ball.x < 0.0f) {
        ball.x = 0.0f;
        ballVelocity.x = 0.72f * std::fabs(ballVelocity.x);
    } else if (ball.x > 1.0f) {
        ball.x = 1.0f;
        ballVelocity.x = -0.72f * std::fabs(ballVelocity.x);
    }
}

// Advances the match by one frame and returns a result other than None only in the call that ends
// it. Quitting is tested before the kick-off pause, so a forfeit works at any time while running.
WorldCupResult WorldCupMatch::update(float dt, glm::vec2 move, bool kick, bool quit)
{
    if (!running)
        return WorldCupResult::None;
    if (quit) {
        running = false;
        return WorldCupResult::Forfeit;
    }
    // A long frame is cut to 0.12 seconds, so after a stall the match falls behind real time
    // rather than leaping ahead.
    dt = std::clamp(dt, 0.0f, 0.12f);
    penaltyBanner = std::max(penaltyBanner - dt, 0.0f);
    // Players, ball and clock all stand still during the pause. The banner above has already
    // counted down, so it keeps running.
    if (kickoffDelay > 0.0f) {
        kickoffDelay = std::max(kickoffDelay - dt, 0.0f);
        return WorldCupResult::None;
    }
    // Keeps a sub-step at 1/120 second or less: dt = 0.02 gives 3 steps. At the top speed of 1.35
    // the ball then moves about 0.011 per step, too little to jump over a player. The minimum of 1
    // avoids dividing by zero when dt is 0.
    const int n = std::max(1, static_cast<int>(std::ceil(dt * 120.0f)));
    const float step = dt / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        simulationStep(step, move, kick);
        // Tested after every sub-step, because the ball is let through the line in the mouth and
        // must be counted before it moves on.
        const int32_t side = goalSide(ball);
        if (side != 0) {
            const WorldCupResult r = awardGoal(side);
            if (r != WorldCupResult::None)
                return r;
            // The kick-off has already repositioned everything, so the remaining sub-steps are
            // dropped.
            break;
        }
        const int32_t penalised = updateCornerRule(step);
        if (penalised != 0) {
            awardCornerPenalty(penalised);
            break;
        }
    }
    // Golden goal time has no clock; it lasts until a goal or a forfeit.
    if (goldenGoal)
        return WorldCupResult::None;
    clock = std::max(clock - dt, 0.0f);
    if (clock > 0.0f)
        return WorldCupResult::None;
    const WorldCupResult r = resultAtWhistle(playerGoals, turtleGoals);
    // A draw keeps the match running from where it stands, with no new kick-off, and returns None
    // like an ordinary frame.
    if (r == WorldCupResult::None)
        goldenGoal = true;
    else
        running = false;
    return r;
}

void WorldCupMatch::render(HudRenderer& hud) const
{
    if (!running)
        return;
    const float W = hud.width;
    const float H = hud.height;
    const float pw = std::min(W - 64.0f, 1040.0f);
    const float ph = std::min(H - 180.0f, 620.0f);
    const float px = (W - pw) / 2;
    const float py = (H - ph) / 2 + 15;
    const float cx = W / 2;
    // Maps pitch fractions to the screen. On a 1280 by 720 HUD the pitch is 1040 by 540 from (120,
    // 105), so the centre spot lands on (640, 375).
    const auto at = [&](glm::vec2 p) { return glm::vec2(px + p.x * pw, py + p.y * ph); };

    hud.rect(0, 0, W, H, {0.005f, 0.012f, 0.018f, 0.88f});
    // Three nested boxes painted from large to small; the part of the second that stays uncovered
    // forms a coloured border 3 units wide.
    hud.rect(px - 12, py - 76, pw + 24, ph + 126, {0.02f, 0.045f, 0.055f, 0.98f});
    hud.rect(px - 8, py - 72, pw + 16, ph + 118, {0.76f, 0.68f, 0.24f, 0.46f});
    hud.rect(px - 5, py - 69, pw + 10, ph + 112, {0.01f, 0.025f, 0.03f, 1.0f});
    centredCupText(hud, cx, py - 61, 2.05f, {1.0f, 0.88f, 0.34f, 1.0f}, "SCATLING WORLD CUP");
    char line[96];
    std::snprintf(line, sizeof line, "TEVAK 2  %d  -  %d  TURTLES", playerGoals, turtleGoals);
    centredCupText(hud, cx, py - 31, 1.32f, {0.92f, 0.96f, 1.0f, 1.0f}, line);
    if (goldenGoal) {
        centredCupText(hud, cx, py - 10, 1.0f, {1.0f, 0.72f, 0.22f, 1.0f}, "GOLDEN GOAL");
    } else {
        // One elapsed second is shown as one match minute, so 37.8 seconds read 37:00.
        const int elapsed = std::clamp(static_cast<int>(std::floor(kRegulationSeconds - clock)), 0, 90);
        std::snprintf(line, sizeof line, "%02d:00", elapsed);
        centredCupText(hud, cx, py - 10, 1.0f, {0.72f, 0.88f, 0.92f, 1.0f}, line);
    }

    hud.rect(px, py, pw, ph, {0.08f, 0.40f, 0.19f, 1.0f});
    for (int k = 1; k < 10; k += 2)
        hud.rect(px + pw * static_cast<float>(k) / 10.0f, py, pw / 10.0f, ph, {0.09f, 0.46f, 0.21f, 1.0f});
    const glm::vec4 lineColour{0.92f, 0.94f, 0.82f, 0.92f};
    hud.rect(px, py, pw, 3, lineColour);
    hud.rect(px, py + ph - 3, pw, 3, lineColour);
    hud.rect(px, py, 3, ph, lineColour);
    hud.rect(px + pw - 3, py, 3, ph, lineColour);
    hud.rect(px + pw / 2 - 1.5f, py, 3, ph, lineColour);
    // The centre circle is built from 24 dots. Both axes use the pitch height for the radius,
    // since scaling by width and height separately would give an ellipse.
    for (int i = 0; i < 24; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / 24.0f;
        hud.rect(px + pw / 2 + 0.13f * ph * std::cos(a) - 2, py + ph / 2 + 0.13f * ph * std::sin(a) - 2, 4, 4,
                 lineColour);
    }
    const glm::vec4 goalColour{0.75f, 0.82f, 0.78f, 0.42f};
    // These spans repeat the 0.35 to 0.65 mouth tested in goalSide and must change together with
    // it.
    hud.rect(px - 18, py + 0.35f * ph, 18, 0.3f * ph, goalColour);
    hud.rect(px + pw, py + 0.35f * ph, 18, 0.3f * ph, goalColour);

    // Half the size of a player: 0.032 * 540 = 17.28 on a pitch 540 high. It affects the picture
    // only, as contact uses its own distance.
    const float k = std::clamp(0.032f * ph, 10.0f, 18.0f);
    for (int slot = 0; slot < kSlots; ++slot) {
        const glm::vec2 s = at(positions[static_cast<size_t>(slot)]);
        const bool turtle = slot >= 4;
        hud.rect(s.x - k, s.y - k, 2 * k, 2 * k,
                 turtle ? glm::vec4(0.12f, 0.32f, 0.12f, 0.55f) : glm::vec4(0.04f, 0.08f, 0.12f, 0.45f));
        const glm::vec4 body = turtle      ? glm::vec4(0.3f, 0.7f, 0.3f, 1.0f)
                               : slot == 0 ? glm::vec4(0.26f, 0.72f, 1.0f, 1.0f)
                                           : glm::vec4(0.88f, 0.68f, 0.18f, 1.0f);
        hud.rect(s.x - k + 3, s.y - k + 3, 2 * k - 6, 2 * k - 6, body);
        if (slot == 0)
            hud.rect(s.x - k + 3, s.y - k + 3, 2 * k - 6, 4, glm::vec4(1.0f));
        if (turtle) {
            // Slots 4 to 7 map to entries 0 to 3 of the masks and names, the keeper included.
            hud.rect(s.x - k + 2, s.y - 3, 2 * k - 4, 6, kTurtleMasks[slot - 4]);
            centredCupText(hud, s.x, s.y + k + 3, 0.62f, {1.0f, 1.0f, 1.0f, 0.88f}, turtleName(slot - 4));
        }
    }
    const glm::vec2 b = at(ball);
    const float u = std::clamp(0.018f * ph, 7.0f, 11.0f);
    const glm::vec4 dark{0.08f, 0.08f, 0.08f, 1.0f};
    hud.rect(b.x - u, b.y - u, 2 * u, 2 * u, {0.96f, 0.96f, 0.9f, 1.0f});
    hud.rect(b.x - 3, b.y - 3, 6, 6, dark);
    hud.rect(b.x - u, b.y - 2, 4, 4, dark);
    hud.rect(b.x + u - 4, b.y - 2, 4, 4, dark);

    // A penalty just given takes precedence over the countdown, as both use the same place. The
    // countdown waits for 0.2 seconds of holding, so a ball merely passing through a corner does
    // not make it flash.
    if (penaltyBanner > 0.0f) {
        hud.rect(px + 0.21f * pw, py + 12, 0.58f * pw, 34, {0.34f, 0.035f, 0.025f, 0.94f});
        centredCupText(hud, cx, py + 20, 0.92f, {1.0f, 0.86f, 0.42f, 1.0f},
                       penaltyTeam < 1 ? "TURTLE CORNER VIOLATION - TEVAK 2 FREE KICK"
                                       : "CORNER VIOLATION - TURTLES FREE KICK");
    } else if (cornerRule.heldSeconds() > 0.2f) {
        hud.rect(px + 0.25f * pw, py + 12, 0.5f * pw, 34, {0.28f, 0.12f, 0.015f, 0.92f});
        std::snprintf(line, sizeof line, "RELEASE THE BALL - CORNER PENALTY IN %.1f",
                      std::max(WorldCupCornerRule::kHoldSeconds - cornerRule.heldSeconds(), 0.0f));
        centredCupText(hud, cx, py + 20, 0.92f, {1.0f, 0.92f, 0.54f, 1.0f}, line);
    }
    centredCupText(hud, cx, py + ph + 18, 1.03f, {0.86f, 0.94f, 0.96f, 1.0f},
                   "WASD / ARROWS: MOVE     SPACE / CLICK: KICK     ESC: FORFEIT");
    centredCupText(hud, cx, py + ph + 40, 0.78f, {0.98f, 0.78f, 0.34f, 0.92f},
                   "3-SECOND CORNER HOLD = OPPONENT FREE KICK");
}

} // namespace tevak2
