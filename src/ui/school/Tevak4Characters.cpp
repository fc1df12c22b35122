/*
 * Runs one tick of behaviour for each of the school's characters, plus the soda jet. Positions are
 * continuous, but paths, targets and pushes work on whole map cells, with crowdCell and
 * crowdCentre converting between the two. Waits are stored as points on the shared clock, and a
 * character acts once the clock has passed its own. The characters affect each other through
 * shared state: several move the player or the teacher, and most check curPhase before they act on
 * the player.
 */
#include "ui/school/Tevak4Game.h"

#include "audio/AudioManager.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2 {
namespace {

glm::ivec2 crowdCell(glm::vec2 p)
{
    // Floor rather than a plain cast, so -0.3 becomes cell -1 and fails the bounds check instead
    // of counting as cell 0.
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

glm::vec2 crowdCentre(glm::ivec2 c)
{
    return {static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f};
}

float crowdLength(glm::vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Checks the map bounds before reading the cell. Doors aren't considered here, so jetTick tests
// them itself.
bool crowdWalkable(glm::vec2 p)
{
    const glm::ivec2 c = crowdCell(p);
    return c.x >= 0 && c.x < Tevak4Game::kMapW && c.y >= 0 && c.y < Tevak4Game::kMapH &&
           !Tevak4Game::wallGlyph(Tevak4Game::mapCell(c.x, c.y));
}

} // namespace

int Tevak4Game::angerOf(int notebooks, int wrong, int locked)
{
    // Mistakes and closed exits weigh twice as much as notebooks, and the seventh notebook adds
    // one extra. Seven notebooks and one wrong answer give 7 + 1 + 2 = 10.
    return notebooks + (notebooks > 6 ? 1 : 0) + 2 * (wrong + locked);
}

float Tevak4Game::stepInterval(int anger)
{
    // Each point of anger shortens the wait by 11.5%. Anger 0 gives 1.917 seconds, 10 gives about
    // 0.565, and from 12 on the lower limit of 0.459 applies.
    const float v = 1.917f * std::pow(0.885f, static_cast<float>(std::max(anger, 0)));
    return std::clamp(v, 0.459f, 1.917f);
}

bool Tevak4Game::seesPlayer(glm::vec2 from) const
{
    return losClear(from, playerPos, false);
}

// Tries up to 40 random cells for one whose glyph is in the list and whose bfsDistance is at least
// 1, which rules out the starting cell. It can fail and return kNoCell, and callers then keep
// their old target.
glm::ivec2 Tevak4Game::randomTarget(glm::ivec2 from, const char* glyphs)
{
    for (int i = 0; i < 40; ++i) {
        const uint32_t s1 = xorshift32(rng);
        const uint32_t s2 = xorshift32(s1);
        // Storing the second value moves the shared generator on. Without it, the next call would
        // draw the same cells again.
        rng = s2;
        const glm::ivec2 c{static_cast<int>(s1 % 35u), static_cast<int>(s2 % 27u)};
        if (std::strchr(glyphs, mapCell(c.x, c.y)) && bfsDistance(from, c) >= 1)
            return c;
    }
    return kNoCell;
}

void Tevak4Game::glide(glm::vec2& pos, glm::ivec2 goal, float speed, float dt)
{
    // Heads for the centre of the next cell on the path, not straight for the goal, and looks the
    // path up again on every call.
    const glm::vec2 d = crowdCentre(bfsStep(crowdCell(pos), goal)) - pos;
    const float len = crowdLength(d);
    // The cap at 1 stops the move at that centre when a long tick would overshoot it, and the
    // length check avoids dividing by zero.
    if (len > 0.0001f)
        pos += d * std::min(speed * dt / len, 1.0f);
}

void Tevak4Game::teacherTick(AudioManager& audio, float)
{
    if (!teacherIsAwake || clock < teacherNextStep)
        return;
    // The teacher jumps a whole cell at a time instead of gliding, and anger shortens the wait
    // between jumps.
    teacherPos = crowdCentre(bfsStep(crowdCell(teacherPos), crowdCell(playerPos)));
    teacherNextStep = clock + stepInterval(angerOf(notebookCount, wrongAnswers, exitsClosed));
    teacherSlapTime = clock;
    // Loudness falls with distance after the move: 4 cells away gives v = 0.75 and a volume of
    // 0.78.
    const float v = std::clamp(1.0f - crowdLength(teacherPos - playerPos) / 16.0f, 0.0f, 1.0f);
    if (v > 0.02f)
        audio.play(SoundId::RulerSlap, 0.12f + 0.88f * v);
}

void Tevak4Game::principalTick(AudioManager& audio, float dt)
{
    const glm::ivec2 at = crowdCell(principalPos);
    if (principalTarget == kNoCell || at == principalTarget) {
        const glm::ivec2 t = randomTarget(at, "u.");
        if (t != kNoCell)
            principalTarget = t;
    }
    // Without a new target he keeps the old one and, standing on it, stays put.
    if (principalTarget != kNoCell && crowdCell(principalPos) != principalTarget)
        glide(principalPos, principalTarget, 1.06f, dt);
    // Movement above goes on during the cooldown; only catching the player needs it to be over,
    // along with normal play, a distance within 8.5 and a clear view.
    if (clock < principalNext || curPhase != Phase::Playing || crowdLength(playerPos - principalPos) > 8.5f ||
        !seesPlayer(principalPos))
        return;
    const glm::ivec2 pc = crowdCell(playerPos);
    const char g = mapCell(pc.x, pc.y);
    // The detention seat is a 'J' cell, so 'J' and 'O' only count as an offence once the detention
    // has run out. 'F' counts at any time.
    const bool lounge = g == 'F' || ((g == 'O' || g == 'J') && detentionUntil <= clock);
    const char* reason = nullptr;
    if (running && moving && stamina > 0.0f)
        reason = "NO RUNNING IN MY HALLS.";
    else if (lounge)
        reason = "NO STUDENTS IN THE LOUNGE.";
    if (reason)
        sendToDetention(audio, reason);
}

void Tevak4Game::sendToDetention(AudioManager& audio, const char* reason)
{
    const glm::ivec2 seat = findGlyph('J', 0);
    playerPos = crowdCentre(seat);
    playerCell = seat;
    // Uses the count before it goes up, so detentions last 15, 25, then 35 seconds.
    const int seconds = 15 + 10 * detentions;
    ++detentions;
    // Lasts 6 seconds longer than the detention, which gives the player time to leave the room
    // before being caught again.
    principalNext = clock + seconds + 6.0;
    frozenUntil = clock + 0.6;
    detentionUntil = clock + seconds;
    audio.playMenuSweep(1500.0f, 2100.0f, 0.14f, 0.3f);
    audio.playMenuSweep(1500.0f, 2100.0f, 0.3f, 0.3f);
    say("THE PRINCIPAL", std::string(reason) + " " + std::to_string(seconds) + " SECONDS DETENTION.", 3.6);
}

void Tevak4Game::skipsyTick(AudioManager& audio, float dt)
{
    if (curPhase == Phase::JumpRope)
        return;
    const glm::ivec2 at = crowdCell(skipsyPos);
    if (skipsyTarget == kNoCell || at == skipsyTarget) {
        const glm::ivec2 t = randomTarget(at, ".");
        if (t != kNoCell)
            skipsyTarget = t;
    }
    if (skipsyTarget != kNoCell && crowdCell(skipsyPos) != skipsyTarget)
        glide(skipsyPos, skipsyTarget, 0.82f, dt);
    if (curPhase != Phase::Playing || clock < skipsyNext || detentionUntil > clock ||
        crowdLength(playerPos - skipsyPos) > 2.3f || !seesPlayer(skipsyPos))
        return;
    // The first pair of scissors found is used up instead of starting the game. The huge delay
    // ends further invitations in practice, while Skipsy still wanders.
    for (ItemKind& slot : slots)
        if (slot == ItemKind::SafetyScissors) {
            slot = ItemKind::None;
            skipsyNext = clock + 1e9;
            audio.play(SoundId::Pickup, 0.6f);
            say("SKIPSY", "MY ROPE! SNIPPED! I'LL REMEMBER THIS.", 3.2);
            return;
        }
    curPhase = Phase::JumpRope;
    jumps = 0;
    ropeStart = clock;
    jumpedThisSwing = false;
    audio.playMenuTone(980.0f, 0.2f, 0.3f);
    say("SKIPSY", "LET'S PLAY! FIVE JUMPS. NO SKIPPING SKIPPING.", 3.2);
}

void Tevak4Game::sweepTick(AudioManager& audio, float dt)
{
    // A sweep lasts 14 seconds and the next one starts 46 to 75 seconds after this one began, so
    // the pause between them is 32 to 61 seconds.
    if (clock >= nextSweep && clock >= sweepUntil) {
        sweepUntil = clock + 14.0;
        const uint32_t s = xorshift32(rng);
        rng = s;
        nextSweep = clock + 46.0 + static_cast<double>(s % 30u);
        sweeperPos = sweeperHome;
        sweepDir = {0.0f, 1.0f};
        say("BROOM BOT", "SWOOOOSH.", 2.6);
    }
    if (clock >= sweepUntil)
        return;
    const glm::vec2 next = sweeperPos + sweepDir * (3.4f * dt);
    // Looks 0.35 ahead of the new position so the sweeper turns before its centre reaches the
    // wall.
    if (crowdWalkable(next + sweepDir * 0.35f)) {
        sweeperPos = next;
    } else {
        const uint32_t r = xorshift32(rng);
        rng = r;
        // Swapping the components turns an axis-aligned direction sideways: (0, 1) gives (1, 0)
        // for a and (-1, 0) for b. The random bit picks which side is tried first, and turning
        // back comes last.
        const glm::vec2 a{sweepDir.y, sweepDir.x};
        const glm::vec2 b{-sweepDir.y, -sweepDir.x};
        const glm::vec2 tries[3] = {(r % 2u) == 0 ? a : b, (r % 2u) == 0 ? b : a, -sweepDir};
        for (const glm::vec2 c : tries)
            if (crowdWalkable(sweeperPos + c * 0.85f)) {
                sweepDir = c;
                break;
            }
    }
    if (crowdLength(sweeperPos - playerPos) < 0.7f && curPhase == Phase::Playing)
        playerPos = slideMove(playerPos, sweepDir * (3.2f * dt), 0.27f, {}, nullptr, nullptr);
    if (crowdLength(sweeperPos - teacherPos) < 0.8f && teacherIsAwake)
        teacherPos = crowdCentre(pushAlong(crowdCell(teacherPos), sweepDir, 2));
    // The remainder drops below dt just after each multiple of 0.6, so the gust plays about once
    // per 0.6 seconds.
    if (std::fmod(clock, 0.6) < dt)
        audio.play(SoundId::TornadoGust,
                   0.5f * std::clamp(1.0f - crowdLength(sweeperPos - playerPos) / 16.0f, 0.0f, 1.0f));
}

void Tevak4Game::hugbotTick(AudioManager& audio, float dt)
{
    // During a hug the player is pulled towards the teacher at one cell per second until within
    // 0.3, and the robot is held half a cell from the player.
    if (clock < hugbotTimers.hugUntil) {
        const glm::vec2 d = teacherPos - playerPos;
        const float len = crowdLength(d);
        if (len > 0.3f)
            playerPos = slideMove(playerPos, d / len * dt, 0.27f, {}, nullptr, nullptr);
        const glm::vec2 away = hugbotPos - playerPos;
        const float awayLen = crowdLength(away);
        if (awayLen > 0.0001f)
            hugbotPos = playerPos + away / awayLen * 0.5f;
        return;
    }
    const bool chasing = clock >= hugbotTimers.chaseCooldownUntil && crowdLength(playerPos - hugbotPos) < 6.5f &&
                         seesPlayer(hugbotPos) && curPhase == Phase::Playing;
    if (chasing) {
        glide(hugbotPos, crowdCell(playerPos), 1.35f, dt);
    } else {
        const glm::ivec2 at = crowdCell(hugbotPos);
        if (hugbotTarget == kNoCell || at == hugbotTarget) {
            const glm::ivec2 t = randomTarget(at, ".");
            if (t != kNoCell)
                hugbotTarget = t;
        }
        if (hugbotTarget != kNoCell && crowdCell(hugbotPos) != hugbotTarget)
            glide(hugbotPos, hugbotTarget, 0.55f, dt);
    }
    if (chasing && crowdLength(hugbotPos - playerPos) < 0.55f) {
        hugbotTimers.hugUntil = clock + 1.6;
        hugbotTimers.chaseCooldownUntil = clock + 26.0;
        // The max keeps a longer freeze that is already running.
        frozenUntil = std::max(frozenUntil, clock + 1.6);
        audio.playTone(210.0f, 0.4f, 0.4f);
        say("HUG UNIT", "HUG DEPLOYED. RECIPIENT: YOU.", 2.6);
    }
}

void Tevak4Game::bullyTick(AudioManager&, float)
{
    if (bullyPresent || clock < nextBully)
        return;
    const int k = countGlyph('u');
    // With no 'u' cells there is nowhere to stand, and the modulo below would divide by zero.
    if (k < 1)
        return;
    const uint32_t s = xorshift32(rng);
    rng = s;
    bullyCell = findGlyph('u', static_cast<int>(s % static_cast<uint32_t>(k)));
    bullyPresent = true;
    say("HALL TAX", "TOLL BOOTH OPEN.", 2.4);
}

void Tevak4Game::socksTick(AudioManager& audio, float dt)
{
    if (notebookCount < kNotebooks || socksDone || curPhase != Phase::Playing)
        return;
    const glm::vec2 d = socksPos - playerPos;
    const float len = crowdLength(d);
    // The dot product divided by len is the cosine of the angle between the view and Mr. Socks, so
    // 0.92 allows about 23 degrees to either side. The lower limit on len also keeps the division
    // away from zero.
    const bool staring = len > 0.2f && len < 8.0f &&
                         (std::cos(playerYaw) * d.x + std::sin(playerYaw) * d.y) / len > 0.92f && seesPlayer(socksPos);
    if (staring) {
        socksStare += dt;
    } else {
        // Looking away drains the stare twice as fast as it builds, so 0.4 seconds of staring is
        // gone in 0.2.
        socksStare -= 2.0f * dt;
        if (socksStare <= 0.0f) {
            socksStare = 0.0f;
            return;
        }
    }
    if (socksStare <= 0.55f)
        return;
    socksDone = true;
    socksStare = 0.0f;
    const glm::ivec2 t = crowdCell(teacherPos);
    // Puts the player in the first walkable cell beside the teacher. If none of the four is
    // walkable, the player stays put.
    for (const glm::ivec2 o : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)})
        if (crowdWalkable(crowdCentre(t + o))) {
            playerPos = crowdCentre(t + o);
            playerCell = t + o;
            break;
        }
    audio.playMenuSweep(1800.0f, 300.0f, 0.5f, 0.5f);
    audio.play(SoundId::MobHurt, 0.7f);
    say("MR. SOCKS", "MR. SOCKS SAW EVERYTHING.", 3.0);
}

void Tevak4Game::jetTick(AudioManager& audio, float dt)
{
    if (!jetActive)
        return;
    jetPos += jetDir * (7.5f * dt);
    const glm::ivec2 c = crowdCell(jetPos);
    const char g = mapCell(c.x, c.y);
    if (!crowdWalkable(jetPos) || ((g == 'D' || g == 'G') && !doorOpenAt(c)) || distToPlayer(jetPos) > 12.0f) {
        jetActive = false;
        return;
    }
    // Ending the jet here means it hits one character at most, and the order of the checks below
    // decides who is hit when several are close.
    const auto knock = [&](glm::vec2& who) {
        who = crowdCentre(pushAlong(crowdCell(who), jetDir, 6));
        audio.play(SoundId::Splash, 0.6f);
        jetActive = false;
    };
    if (teacherIsAwake && crowdLength(teacherPos - jetPos) < 0.6f) {
        knock(teacherPos);
        teacherNextStep = clock + 2.2;
        say("MR. HUE", "MY CHALK HAND. SOAKED.", 2.6);
    } else if (crowdLength(principalPos - jetPos) < 0.6f) {
        knock(principalPos);
        principalNext = std::max(principalNext, clock + 8.0);
        say("THE PRINCIPAL", "SODA'D.", 2.0);
    } else if (crowdLength(hugbotPos - jetPos) < 0.6f) {
        knock(hugbotPos);
        hugbotTimers.chaseCooldownUntil = std::max(hugbotTimers.chaseCooldownUntil, clock + 12.0);
        say("HUG UNIT", "SODA'D.", 2.0);
    } else if (crowdLength(skipsyPos - jetPos) < 0.6f) {
        knock(skipsyPos);
        // The max only ever lengthens the wait, so the very long one set by the scissors isn't cut
        // to 20 seconds.
        skipsyNext = std::max(skipsyNext, clock + 20.0);
        say("SKIPSY", "SODA'D.", 2.0);
    }
}

} // namespace tevak2
