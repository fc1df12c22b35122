/*
 * Turns one frame of input into movement, action changes and style points for a player in Ultra
 * mode. The update method ages the timers, builds a Frame of values shared by the private steps,
 * then runs actions, jumpPress, horizontal, vertical, applyStance and move in that order, since
 * later steps read the action, timers and velocity left by earlier ones. Velocity lives in the
 * Player, while action, charges and style live in the moveset and are copied to the HUD at the
 * end. Changes of action mostly go through enter, which restarts actionTime and reports the new
 * action in the UltraStepOut. The free functions at the top map actions, ranks and style events to
 * names, flags and points.
 */
#include "player/UltraMoveset.h"

#include "entity/Player.h"
#include "util/AABB.h"
#include "collision/Physics.h"
#include "collision/StepUpMove.h"
#include "util/Text.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace tevak2 {

namespace {

constexpr float kUltraRad = 0.017453292f;

// One row per action; the row's position in the table is the UltraAction value.
struct UltraActionRow {
    const char* name;
    bool aerial;
    bool offensive;
};

// Indexed by the numeric value of UltraAction, so rows must keep the enum's order. COUNT (13) has
// no row, and the lookups below test for it.
constexpr UltraActionRow kUltraActions[13] = {
    {"IDLE", false, false},     {"WALK", false, false},      {"RUN", false, false},   {"SLIDE", false, false},
    {"DASH", true, false},      {"JUMP", true, false},       {"LONG JUMP", true, false}, {"WALL JUMP", true, false},
    {"SLAM", true, true},       {"SLAM LAND", false, false}, {"PUNCH", true, true},   {"PARRY", true, true},
    {"WHIPLASH", true, true},
};

constexpr const char* kRankNames[9] = {"", "D", "C", "B", "A", "S", "SS", "SSS", "UNSTOPPABLE"};
// Ascending style needed for ranks 1 to 8. Entry i belongs to rank i + 1, because rank 0 (None)
// needs no points.
constexpr float kRankThresholds[8] = {20.0f, 50.0f, 90.0f, 150.0f, 230.0f, 330.0f, 460.0f, 620.0f};
// Base points indexed by UltraStyleEvent, from Punch (15) to BossKill (90). The punch, parry and
// kill code writes the same numbers out by hand, so a change here must be repeated there.
constexpr int32_t kStylePoints[10] = {15, 80, 45, 12, 10, 22, 25, 18, 30, 90};

float horizontalSpeed(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Unit vector of v, or the fallback when v is too short to divide by its length. The fallback is
// returned as given, so a zero fallback means no direction.
glm::vec2 normalizedOr(const glm::vec2& v, const glm::vec2& fallback)
{
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

} // namespace

const char* ultraActionName(UltraAction a)
{
    const auto i = static_cast<size_t>(a);
    return i < 13 ? kUltraActions[i].name : "?";
}

// Both sides go through squashName, so the caller's text and the table are compared in the same
// reduced form. Null, empty and unknown names give COUNT.
UltraAction ultraActionFromName(const char* name)
{
    if (!name || !*name)
        return UltraAction::COUNT;
    const std::string want = squashName(name);
    for (int i = 0; i < 13; ++i)
        if (squashName(kUltraActions[i].name) == want)
            return static_cast<UltraAction>(i);
    return UltraAction::COUNT;
}

bool ultraActionAerial(UltraAction a)
{
    const auto i = static_cast<size_t>(a);
    return i < 13 && kUltraActions[i].aerial;
}

bool ultraActionOffensive(UltraAction a)
{
    const auto i = static_cast<size_t>(a);
    return i < 13 && kUltraActions[i].offensive;
}

const char* ultraRankName(UltraRank r)
{
    const auto i = static_cast<size_t>(r);
    return i >= 1 && i <= 8 ? kRankNames[i] : "";
}

UltraRank ultraRankFromName(const char* name)
{
    if (!name)
        return UltraRank::None;
    const std::string s = squashName(name);
    // Word i stands for rank i + 1. The top rank is left out because it accepts several words,
    // tested after the loop.
    static constexpr const char* kWords[7] = {"d", "c", "b", "a", "s", "ss", "sss"};
    for (int i = 0; i < 7; ++i)
        if (s == kWords[i])
            return static_cast<UltraRank>(i + 1);
    if (s == "ultra" || s == "unstoppable" || s == "u")
        return UltraRank::Ultra;
    return UltraRank::None;
}

// The thresholds ascend, so the last one reached wins: 149 passes 20, 50 and 90 and gives B, while
// exactly 150 gives A. Below 20 the rank stays None.
UltraRank ultraRankFromStyle(float style)
{
    int rank = 0;
    for (int i = 0; i < 8; ++i)
        if (style >= kRankThresholds[i])
            rank = i + 1;
    return static_cast<UltraRank>(rank);
}

int32_t ultraStylePoints(UltraStyleEvent e)
{
    const auto i = static_cast<size_t>(e);
    return i < 10 ? kStylePoints[i] : 0;
}

// Called once per update with styleIdle already advanced. Once the delay is over, a 0.05 s step
// takes 1.1 points, so 100 becomes 98.9.
float ultraStyleAfterDecay(float style, float idleSeconds, float dt)
{
    if (style <= 0.0f)
        return 0.0f;
    if (dt <= 0.0f || idleSeconds < UltraMoveset::kStyleDecayDelay)
        return style;
    return std::max(style - UltraMoveset::kStyleDecayPerSec * dt, 0.0f);
}

// Whether a projectile can be parried: within range, inside the view cone, and not flying away
// from the player. The default cosMin of 0.45 allows about 63 degrees to either side of the look
// direction.
bool UltraMoveset::parryCone(const glm::vec3& eye, const glm::vec3& look, const glm::vec3& projectile,
                             const glm::vec3& projectileVel, float range, float cosMin)
{
    const glm::vec3 to = projectile - eye;
    const float dist = glm::length(to);
    // Rejects a projectile at the eye itself, because the direction to it is undefined and the
    // division below would fail.
    if (dist < 0.0001f || dist > range)
        return false;
    const float lookLen = glm::length(look);
    const glm::vec3 l = lookLen < 0.0001f ? glm::vec3(0.0f, 0.0f, -1.0f) : look / lookLen;
    if (glm::dot(l, to / dist) < cosMin)
        return false;
    const float speed = glm::length(projectileVel);
    // A nearly still projectile has no useful heading, so being in the cone is enough.
    if (speed < 0.4f)
        return true;
    // The dot product is -1 for a projectile coming straight at the look direction and 1 for one
    // flying along it. The limit of 0.15 still admits one crossing sideways.
    return glm::dot(l, projectileVel / speed) < 0.15f;
}

// Values worked out once per update and shared by the private steps. wish and cameraForward are
// horizontal, with their y holding world z.
struct UltraMoveset::Frame {
    float dt = 0.0f;
    float gravity = 0.0f;
    float b = 1.0f; // body scale
    float jumpFactor = 1.0f;
    UltraAction start = UltraAction::Idle;
    glm::vec2 wish{0.0f};
    float magnitude = 0.0f;
    bool steering = false;
    glm::vec2 cameraForward{1.0f, 0.0f};
    bool airborneBeforeMove = false;
    bool whiplashed = false;
};

// Drops the current move but keeps style, dash charges and slam storage, unlike reset, which
// restores the defaults for the whole record.
void UltraMoveset::park()
{
    action = UltraAction::Idle;
    actionTime = 0.0f;
    dashTimer = 0.0f;
    crouched = false;
    attackEmitted = false;
}

// Entering the current action again does nothing, so its timer keeps running and nothing is
// reported. If several actions are entered in one update, newAction holds the last.
void UltraMoveset::enter(UltraAction a, UltraStepOut& out)
{
    if (a == action)
        return;
    action = a;
    actionTime = 0.0f;
    attackEmitted = false;
    out.newAction = a;
}

// Adds the points exactly as given. Callers must compare with lastStyleEvent before this call,
// because it overwrites it.
void UltraMoveset::award(UltraStyleEvent e, float points, UltraStepOut& out)
{
    style += points;
    lastStyleEvent = e;
    styleIdle = 0.0f;
    out.styleAwarded = true;
    out.styleEvent = e;
}

// Rewards variety: repeating the last event pays half, a different one pays 15 percent more. A
// slam worth 45 gives 51.75 after a dash but 22.5 after another slam.
void UltraMoveset::award(UltraStyleEvent e, UltraStepOut& out)
{
    const float base = static_cast<float>(ultraStylePoints(e));
    award(e, base * (e == lastStyleEvent ? 0.5f : 1.15f), out);
}

// Takes no UltraStepOut, so the change to Parry is not reported as a newAction. The points are the
// 80 for a parry times 0.5 or 1.15.
void UltraMoveset::confirmParry()
{
    if (action != UltraAction::Parry) {
        action = UltraAction::Parry;
        actionTime = 0.0f;
    }
    style += lastStyleEvent == UltraStyleEvent::Parry ? 40.0f : 92.0f;
    lastStyleEvent = UltraStyleEvent::Parry;
    // Marks the swing as spent. The hit in actions also requires the Punch action, so a confirmed
    // parry deals no punch damage afterwards.
    attackEmitted = true;
    styleIdle = 0.0f;
}

// Same halving and bonus as award, without a step report: a first kill gives 34.5 and a second in
// a row 15.
void UltraMoveset::awardKill(bool boss)
{
    const UltraStyleEvent e = boss ? UltraStyleEvent::BossKill : UltraStyleEvent::Kill;
    style += (boss ? 90.0f : 30.0f) * (lastStyleEvent == e ? 0.5f : 1.15f);
    lastStyleEvent = e;
    styleIdle = 0.0f;
}

void UltraMoveset::debugSetStyle(float value)
{
    style = std::max(value, 0.0f);
    styleIdle = 0.0f;
}

void UltraMoveset::syncPlayer(Player& p) const
{
    p.ultraHud.style = style;
    p.ultraHud.dashCharges = dashCharges;
    p.ultraHud.slamStorage = slamStorage;
}

// Swing amount for the hands: rises to 1 over the first 32 percent of 0.22 s, about 0.07 s, which
// matches the moment the punch hits. It then eases down to 0.1.
float UltraMoveset::punchSwing() const
{
    if (action != UltraAction::Punch && action != UltraAction::Parry)
        return 0.0f;
    const float u = std::clamp(actionTime / 0.22f, 0.0f, 1.0f);
    if (u < 0.32f)
        return u / 0.32f;
    const float k = (u - 0.32f) / 0.68f;
    return 1.0f - 0.9f * k * k;
}

float UltraMoveset::slideLean() const
{
    if (action == UltraAction::Slide)
        return 1.0f;
    return crouched ? 0.35f : 0.0f;
}

float UltraMoveset::dashKick() const { return dashTimer > 0.0f ? std::min(dashTimer / kDashTime, 1.0f) : 0.0f; }

// Slide takes priority over a running dash, and a dash over a slam. The dash roll fades with its
// timer: with 0.09 s left it is 2 degrees.
float UltraMoveset::cameraRollDeg() const
{
    if (action == UltraAction::Slide)
        return 7.5f;
    if (dashTimer > 0.0f)
        return dashTimer / kDashTime * 4.0f;
    if (action == UltraAction::Slam)
        return -5.0f;
    return 0.0f;
}

// Runs after vertical, which recomputes crouched, and before move, which uses p.size for
// collision. The ceiling test is thus repeated on each full update, and the hull grows back as
// soon as the full height fits.
void UltraMoveset::applyStance(Player& p, const Physics::MoveContext& moves)
{
    const float b = p.modeScale();
    const float height = (p.crawling ? 0.8f : 1.8f) * p.attributes.get(AttributeId::Height) * b;
    const float width = 0.6f * p.attributes.get(AttributeId::Width) * b;
    const glm::vec3 full(width, height, width);
    const glm::vec3 shortHull(width, height * 0.5f, width);
    const bool forced = crouched || action == UltraAction::Slide || action == UltraAction::Slam;
    // The box is built from the feet, so only the headroom matters when standing up. If the full
    // hull is blocked, the short one is kept and the player counts as crouched.
    if (!forced && Physics::boxCollides(moves, AABB::fromFeet(p.pos, full)))
        crouched = true;
    p.size = (forced || crouched) ? shortHull : full;
}

// Dash, slam, slide, punch and whiplash, in that order.
void UltraMoveset::actions(Player& p, const UltraInput& in, Frame& f, UltraStepOut& out)
{
    const glm::vec2 dir0 = f.steering ? normalizedOr(f.wish, f.cameraForward) : f.cameraForward;
    // f.start is the action at the beginning of the update, so these tests are not affected by
    // actions entered earlier in the same frame. The landing pause of a slam blocks a dash.
    if (in.dashPressed && dashCharges >= 1 && f.start != UltraAction::SlamLand) {
        p.vel.x = kDashSpeed * dir0.x;
        p.vel.z = kDashSpeed * dir0.y;
        // Softens a fall but keeps upward speed: -10 becomes -3.5, while 6 stays 6.
        if (p.vel.y < 0.0f)
            p.vel.y *= 0.35f;
        dashTimer = kDashTime;
        --dashCharges;
        p.invulnTime = std::max(p.invulnTime, 0.22f);
        out.dashStarted = true;
        enter(UltraAction::Dash, out);
        award(UltraStyleEvent::Dash, out);
    }
    if (dashTimer > 0.0f) {
        // Also runs in the frame that starts the dash. The invulnerability lasts 0.04 s beyond the
        // dash, and max keeps a longer one granted elsewhere.
        dashTimer = std::max(dashTimer - f.dt, 0.0f);
        p.invulnTime = std::max(p.invulnTime, dashTimer + 0.04f);
    }

    // The starting height is kept so that move can turn the drop into slam storage on impact.
    if (in.crouchPressed && !onGround && f.start != UltraAction::Slam && f.start != UltraAction::SlamLand &&
        action != UltraAction::Whiplash) {
        p.vel.y = -kSlamSpeed;
        slamStartY = p.pos.y;
        slamStoreArmed = false;
        enter(UltraAction::Slam, out);
    }
    // A jump press during the slam arms the storage. jumpPress ignores that press, so it does not
    // cancel the slam.
    if (action == UltraAction::Slam && in.jumpPressed)
        slamStoreArmed = true;

    const float hs = horizontalSpeed(p.vel);
    const bool punching = f.start == UltraAction::Punch || f.start == UltraAction::Parry;
    // A slide needs steering input or enough speed, and waits until a dash or a punch is over.
    if (in.crouchHeld && onGround && action != UltraAction::SlamLand && action != UltraAction::Slide &&
        dashTimer <= 0.0f && !punching && (f.magnitude > 0.4f || hs >= kSlideMin)) {
        // Direction by preference: the steering input, then the current motion, then the camera.
        glm::vec2 d = f.cameraForward;
        if (f.steering)
            d = normalizedOr(f.wish, f.cameraForward);
        else if (hs > 0.2f)
            d = glm::vec2(p.vel.x, p.vel.z) / hs;
        // Slow starts jump to 10, faster ones gain 3.6 up to the cap: 9.2 becomes 12.8. Both rules
        // meet at 6.4, so there is no step in speed there.
        const float speed = std::min(hs < kSlideMin ? 10.0f : hs + 3.6f, kSlideCap);
        p.vel.x = d.x * speed;
        p.vel.z = d.y * speed;
        enter(UltraAction::Slide, out);
        // The cooldown stops quick slide restarts from earning points; the slide itself still
        // starts.
        if (slideStyleCooldown <= 0.0f) {
            award(UltraStyleEvent::Slide, out);
            slideStyleCooldown = 0.8f;
        }
    }

    // The parry window opens at the press, before the hit below, which comes in a later update
    // because enter has just set actionTime to 0.
    if (in.punchPressed && f.start != UltraAction::SlamLand && !punching && f.start != UltraAction::Slam) {
        enter(UltraAction::Punch, out);
        out.parryWindow = true;
    }
    // attackEmitted limits a punch to one hit, although the action lasts until 0.22 s.
    if (action == UltraAction::Punch && actionTime >= 0.07f && !attackEmitted) {
        const bool air = !onGround;
        out.attackFrame = true;
        out.breakPower = kPunchPower;
        out.damage = air ? 5.0f : kPunchDamage;
        out.meleeReach = 3.4f;
        // The 15 base points with the repeat factor already applied, hence 7.5 or 17.25, plus a
        // flat 18 in the air. An airborne punch after a dash gives 35.25.
        const float points = (lastStyleEvent == UltraStyleEvent::Punch ? 7.5f : 17.25f) + (air ? 18.0f : 0.0f);
        award(UltraStyleEvent::Punch, points, out);
        attackEmitted = true;
    }
    if ((action == UltraAction::Punch || action == UltraAction::Parry) && actionTime >= 0.22f) {
        if (onGround)
            enter(horizontalSpeed(p.vel) > kWalkSpeed ? UltraAction::Run : UltraAction::Idle, out);
        else
            enter(UltraAction::Jump, out);
    }

    if (in.whiplashPressed && f.start != UltraAction::SlamLand && action != UltraAction::Whiplash) {
        enter(UltraAction::Whiplash, out);
        out.whiplashFired = true;
        f.whiplashed = true;
        award(UltraStyleEvent::Whiplash, out);
        // Pulls from the eye toward the target by adding 22 to the existing velocity, not
        // replacing it. A target almost at the eye gives no direction, so the pull is skipped.
        const glm::vec3 to = in.whiplashPoint - (p.pos + glm::vec3(0.0f, p.eyeHeight, 0.0f));
        const float len = glm::length(to);
        if (len > 0.05f)
            p.vel += 22.0f * to / len;
    }
    if (action == UltraAction::Whiplash && actionTime >= 0.28f)
        enter(onGround ? UltraAction::Idle : UltraAction::Jump, out);
}

// Tries a wall jump first, then a ground jump or long jump. Slams, their landing pause and punches
// ignore the press.
void UltraMoveset::jumpPress(Player& p, const UltraInput& in, Frame& f, UltraStepOut& out)
{
    if (!in.jumpPressed || f.start == UltraAction::SlamLand || f.start == UltraAction::Punch ||
        f.start == UltraAction::Parry || action == UltraAction::Slam)
        return;
    // The wall contact recorded by move stays usable for 0.16 s. Clearing wallTimer means one
    // contact gives one jump, and slam storage is left for a later jump from the ground.
    if (!onGround && wallTimer > 0.0f) {
        const glm::vec2 out2 = normalizedOr(glm::vec2(wallNormal.x, wallNormal.z), -f.cameraForward);
        p.vel.x = kWallJumpOut * out2.x;
        p.vel.z = kWallJumpOut * out2.y;
        p.vel.y = kWallJumpUp;
        onGround = false;
        coyoteTimer = 0.0f;
        wallTimer = 0.0f;
        enter(UltraAction::WallJump, out);
        return;
    }
    // Just after leaving the ground, a jump still counts for up to 0.1 s.
    if (!onGround && coyoteTimer <= 0.0f)
        return;
    // The storage is spent by the next ground jump of either kind. A stored 5.7 raises the jump
    // speed from 10.4 to 16.1 before jumpFactor.
    const float stored = slamStorage;
    slamStorage = 0.0f;
    if (!in.crouchHeld && action != UltraAction::Slide) {
        p.vel.y = (kJump + stored) * f.jumpFactor;
        enter(UltraAction::Jump, out);
    } else {
        const glm::vec2 d = f.steering ? normalizedOr(f.wish, f.cameraForward) : f.cameraForward;
        // At least 17.5, but a faster player still gains: a slide at 14 gives 17.5, while 20 gives
        // 22.5.
        const float speed = std::max(horizontalSpeed(p.vel) + 2.5f, kLongJumpSpeed);
        p.vel.x = d.x * speed;
        p.vel.z = d.y * speed;
        p.vel.y = (kLongJumpUp + stored) * f.jumpFactor;
        enter(UltraAction::LongJump, out);
        award(UltraStyleEvent::LongJump, out);
    }
    // Both must be cleared, or a second press could jump again in the air within the grace time.
    onGround = false;
    coyoteTimer = 0.0f;
    peakY = p.pos.y;
}

void UltraMoveset::horizontal(Player& p, const UltraInput& in, Frame& f, UltraStepOut& out)
{
    // The dash speed set in actions stays untouched by steering and friction until the timer runs
    // out.
    if (dashTimer > 0.0f)
        return;
    const float dt = f.dt;
    glm::vec2 h(p.vel.x, p.vel.z);
    if (action == UltraAction::SlamLand) {
        return;
    } else if (action == UltraAction::Slam) {
        if (f.steering)
            h += 5.85f * dt * f.wish;
        p.vel.y = -kSlamSpeed;
    } else if (action == UltraAction::Slide) {
        // Steering bends the slide, while friction takes 2.8 per second. Without steering, a slide
        // from 12.8 falls below 3.52 after about 3.3 s, and ends there unless crouch is held.
        if (f.steering)
            h += 8.0f * dt * normalizedOr(f.wish, glm::vec2(0.0f));
        const float len = glm::length(h);
        const float speed = std::max(len - 2.8f * dt, 0.0f);
        h = len > 1e-6f ? h * (speed / len) : glm::vec2(0.0f);
        if (speed < 3.52f && !in.crouchHeld)
            enter(speed > 0.4f ? UltraAction::Walk : UltraAction::Idle, out);
    } else if (onGround && !p.inLiquid) {
        float target = 0.0f;
        if (f.steering) {
            const bool run = f.magnitude > 0.85f && !in.crouchHeld;
            // The walking or running speed is scaled by the player's modifiers and body scale. The
            // speed level adds 3.5 percent per level, to running only.
            target = (run ? kRunSpeed : kWalkSpeed) * p.speedScale * p.heldSpeedScale * p.boostFactor() *
                     p.speedEffectFactor() * p.rageSpeedFactor() * p.attributes.get(AttributeId::MovementSpeed) * f.b;
            if (run)
                target *= 1.0f + 0.035f * static_cast<float>(std::clamp(p.speedStat.level, 0, 180));
        }
        // Limits the change per axis in this step: speeding up from rest to 9.2 along one axis
        // takes about 0.22 s, and stopping without input about 0.46 s.
        const float rate = (f.magnitude > 0.05f ? 42.0f : 20.0f) * dt;
        const glm::vec2 want = f.wish * target;
        h.x += std::clamp(want.x - h.x, -rate, rate);
        h.y += std::clamp(want.y - h.y, -rate, rate);
    } else if (f.magnitude > 0.05f) {
        const float before = glm::length(h);
        h += 13.0f * dt * f.wish;
        // The cap is never below the speed already held, so steering in the air or in liquid can
        // turn a fast player but not speed them up past it, nor slow them down to the normal
        // limit.
        const float cap = std::max(before, 10.58f * p.attributes.get(AttributeId::MovementSpeed) * f.b);
        const float len = glm::length(h);
        if (len > cap)
            h *= cap / len;
    }
    p.vel.x = h.x;
    p.vel.z = h.y;
}

void UltraMoveset::vertical(Player& p, const UltraInput& in, Frame& f, UltraStepOut& out)
{
    const float dt = f.dt;
    if (action == UltraAction::Slam) {
        p.vel.y = -kSlamSpeed;
    } else if (action == UltraAction::SlamLand) {
        // Holds the player down for the 0.16 s landing pause, during which jumps and dashes are
        // refused.
        p.vel.y = 0.0f;
        if (actionTime >= 0.16f)
            enter(UltraAction::Idle, out);
    } else if (p.inLiquid) {
        // Sinking is limited to 4 per second at once, even after a fast fall. Moving peakY along
        // keeps the earlier drop out of the next fall distance.
        p.vel.y = std::max(p.vel.y - 12.0f * dt, -4.0f);
        if (in.jumpHeld)
            p.vel.y = 4.0f * f.jumpFactor;
        peakY = p.pos.y;
    } else {
        // Releasing jump while rising faster than 3 adds 85 percent more gravity, which makes
        // short hops possible. Launches and wall jumps are exempt and keep their height.
        if (!launched && !in.jumpHeld && action != UltraAction::WallJump && p.vel.y > 3.0f)
            p.vel.y -= 0.85f * f.gravity * dt;
        p.vel.y = std::max(p.vel.y - f.gravity * dt, -60.0f);
    }
    // Recomputed from the action alone, so a crouch forced by a low ceiling lasts only until
    // applyStance tests the space again.
    crouched = action == UltraAction::Slide || action == UltraAction::Slam || action == UltraAction::SlamLand;
}

void UltraMoveset::move(Player& p, World& world, const UltraInput& in, Frame& f, UltraStepOut& out)
{
    // Kept because the contact test below compares the speed before the move with what is left
    // after it.
    const glm::vec3 velBefore = p.vel;
    const float stepHeight = 0.501f * p.attributes.get(AttributeId::StepHeight) * f.b;
    const Physics::StepUpMoveResult walked =
        Physics::moveWithStepUp(in.moves ? *in.moves : Physics::MoveContext(world), p.pos, p.size, p.vel, p.vel * f.dt,
                                stepHeight);
    MoveResult r = walked.contacts;
    bool grounded = walked.grounded;

    // Normal along one axis for a blocked move, pointing against the motion: moving toward +x into
    // a wall gives -1. If there was no motion, the steering input decides, so pushing against a
    // wall at rest also counts.
    const auto axisNormal = [&](bool hit, float after, float moved, float wish) {
        if (!hit || std::fabs(after) >= 0.05f)
            return 0.0f;
        if (moved > 0.0f)
            return -1.0f;
        if (moved < 0.0f)
            return 1.0f;
        return wish > 0.0f ? -1.0f : (wish < 0.0f ? 1.0f : 0.0f);
    };
    const glm::vec3 n(axisNormal(r.hitX, p.vel.x, velBefore.x, f.wish.x), 0.0f,
                      axisNormal(r.hitZ, p.vel.z, velBefore.z, f.wish.y));
    // Hits on both axes, as in a corner, give a diagonal normal.
    if (glm::length(n) > 0.01f) {
        wallNormal = glm::normalize(n);
        wallTimer = 0.16f;
    }

    onGround = grounded;
    p.onGround = grounded;
    const float hs = horizontalSpeed(p.vel);
    // airborneBeforeMove was taken after jumpPress, so this is the step from air to ground, not
    // ordinary walking.
    if (grounded && f.airborneBeforeMove) {
        out.landed = true;
        out.fallDistance = std::max(peakY - p.pos.y, 0.0f);
        out.landSafe = p.inLiquid || action == UltraAction::Slide || action == UltraAction::Dash ||
                       action == UltraAction::Slam;
        switch (action) {
        case UltraAction::Slide:
            if (hs < 1.2f && !in.crouchHeld)
                enter(UltraAction::Idle, out);
            break;
        // These actions continue through the landing and end by their own timers in actions.
        case UltraAction::Punch:
        case UltraAction::Parry:
        case UltraAction::Whiplash: break;
        case UltraAction::Dash: enter(UltraAction::Run, out); break;
        case UltraAction::Slam:
            out.attackFrame = true;
            out.slamImpact = true;
            out.breakPower = kSlamPower;
            out.damage = 8.0f;
            out.meleeReach = 3.2f;
            out.landSafe = true;
            award(UltraStyleEvent::Slam, out);
            // Falling 10 units stores 0.32 * 10 + 2.5 = 5.7, and the cap of 12 is reached near
            // 29.7 units. Without an armed slam, earlier storage stays as it is.
            if (slamStoreArmed)
                slamStorage = std::clamp(0.32f * std::max(slamStartY - p.pos.y, 0.0f) + 2.5f, 2.5f, kSlamStorageMax);
            enter(UltraAction::SlamLand, out);
            break;
        default:
            enter(hs > kWalkSpeed ? UltraAction::Run : (hs > 0.35f ? UltraAction::Walk : UltraAction::Idle), out);
        }
        return;
    }
    if (!grounded) {
        // Walking off an edge becomes Jump with the peak set here; the other actions continue in
        // the air and raise the peak as they climb.
        if (action == UltraAction::Idle || action == UltraAction::Walk || action == UltraAction::Run) {
            enter(UltraAction::Jump, out);
            peakY = p.pos.y;
        } else {
            peakY = std::max(peakY, p.pos.y);
        }
        return;
    }
    if (action == UltraAction::Slide && hs < 1.2f && !in.crouchHeld)
        enter(UltraAction::Idle, out);
    // Picks the ground action by speed once no timed or sliding move is in progress.
    if (dashTimer <= 0.0f && action != UltraAction::Slide && action != UltraAction::SlamLand &&
        action != UltraAction::Punch && action != UltraAction::Parry && action != UltraAction::Whiplash)
        enter(hs > 5.55f ? UltraAction::Run : (hs > 0.35f ? UltraAction::Walk : UltraAction::Idle), out);
}

UltraStepOut UltraMoveset::update(Player& p, World& world, const UltraInput& in, float dtIn, float gravity)
{
    UltraStepOut out;
    Frame f;
    // Steps are at most 0.05 s, so after a long frame the moveset advances less than real time. A
    // zero or negative step only refreshes the HUD, and its button presses have no effect.
    f.dt = std::clamp(dtIn, 0.0f, 0.05f);
    if (f.dt <= 0.0f) {
        syncPlayer(p);
        return out;
    }
    const float dt = f.dt;
    f.gravity = gravity;
    f.start = action;
    f.b = p.modeScale();
    // Jump height grows with the square of the launch speed, so the root makes it proportional to
    // body height: a scale of 4 doubles the speed and gives four times the height.
    f.jumpFactor = p.attributes.get(AttributeId::JumpStrength) *
                   std::sqrt(std::max(p.attributes.get(AttributeId::Height) * f.b, 0.0f));
    // Taken before decay, so a rank lost by idling shows as a difference too. Points from
    // awardKill or confirmParry between updates are already included.
    out.rankBefore = rank();

    actionTime += dt;
    wallTimer = std::max(wallTimer - dt, 0.0f);
    slideStyleCooldown = std::max(slideStyleCooldown - dt, 0.0f);
    // Refilled while grounded, then counts down from 0.1 s once the player is in the air.
    coyoteTimer = onGround ? 0.1f : std::max(coyoteTimer - dt, 0.0f);
    styleIdle += dt;
    style = ultraStyleAfterDecay(style, styleIdle, dt);

    if (dashCharges < kDashCharges) {
        dashRecharge += dt;
        // The remainder carries over to the next charge. It is dropped once the charges are full,
        // so a new dash starts a whole recharge.
        while (dashRecharge >= kDashRecharge && dashCharges < kDashCharges) {
            dashRecharge -= kDashRecharge;
            ++dashCharges;
        }
    }
    if (dashCharges >= kDashCharges)
        dashRecharge = 0.0f;

    p.flying = false;
    p.inLiquid = Physics::boxInLiquid(world, p.pos, p.size);
    // The carried momentum of a launch ends on touching ground or liquid, or when the player slams
    // or dashes.
    if (onGround || p.inLiquid || in.crouchPressed || in.dashPressed)
        launched = false;

    const float theta = in.cameraYawDeg * kUltraRad;
    f.cameraForward = glm::vec2(std::cos(theta), std::sin(theta));
    // Yaw 0 faces +x with right at +z, and yaw 90 faces +z with right at -x.
    glm::vec2 wish = in.move.y * f.cameraForward + in.move.x * glm::vec2(-std::sin(theta), std::cos(theta));
    f.magnitude = glm::length(wish);
    // Shortens only input above 1, so diagonals are no faster, while a half-pressed stick keeps
    // its smaller magnitude.
    if (f.magnitude > 1.0f) {
        wish /= f.magnitude;
        f.magnitude = 1.0f;
    }
    f.wish = wish;
    f.steering = f.magnitude > 0.15f;

    actions(p, in, f, out);
    jumpPress(p, in, f, out);
    // Read after jumpPress, which may have just left the ground, and before move overwrites
    // onGround.
    f.airborneBeforeMove = !onGround;
    horizontal(p, in, f, out);
    vertical(p, in, f, out);
    applyStance(p, in.moves ? *in.moves : Physics::MoveContext(world));
    move(p, world, in, f, out);

    const bool sliding = action == UltraAction::Slide;
    p.sneaking = crouched || sliding;
    p.sprinting = !crouched && !sliding && horizontalSpeed(p.vel) > 5.8f;
    out.rankAfter = rank();
    syncPlayer(p);
    return out;
}

} // namespace tevak2
