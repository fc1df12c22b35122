/*
 * Drives a platformer-style player as a state machine, one update per tick. update ages the
 * timers, turns the stick into a world direction, lets attack, crouch and jump presses change the
 * action, then sets horizontal speed, vertical speed and finally moves the body in landing.
 * Horizontal motion is kept as forwardSpeed along facingYaw, where a negative speed means moving
 * backwards, and becomes p.vel just before the move. Action changes during a tick go through
 * enter, which restarts the action clock and reports the change in SolStepOut.
 */
#include "player/SolMoveset.h"

#include "entity/Player.h"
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

constexpr float kDeg = 57.29578f;
constexpr float kRad = 0.017453292f;

// The offensive and aerial flags answer the public queries; safeLanding is copied into landSafe
// when the feet touch down.
struct ActionRow {
    const char* name;
    bool aerial;
    bool offensive;
    bool safeLanding;
};

// row() uses the enum value as the index, so the rows must stay in the order of SolAction. A new
// action needs a row here and a new count in row() and solActionFromName.
constexpr ActionRow kActions[27] = {
    {"IDLE", false, false, false},        {"WALK", false, false, false},
    {"RUN", false, false, false},         {"SKID", false, false, false},
    {"CROUCH", false, false, false},      {"JUMP", true, false, false},
    {"DOUBLE JUMP", true, false, false},  {"TRIPLE JUMP", true, false, false},
    {"LONG JUMP", true, false, true},     {"BACKFLIP", true, false, false},
    {"SIDE FLIP", true, false, false},    {"WALL SLIDE", true, false, false},
    {"WALL KICK", true, false, false},    {"FREEFALL", true, false, false},
    {"DIVE", true, true, true},           {"DIVE SLIDE", false, true, true},
    {"ROLLOUT", true, false, true},       {"POUND SPIN", true, false, false},
    {"POUND FALL", true, true, true},     {"POUND LAND", false, false, false},
    {"PUNCH", false, true, false},        {"PUNCH 2", false, true, false},
    {"KICK", false, true, false},         {"HURT", false, false, false},
    {"RIDE", false, false, false},        {"BIRD LIFT", true, false, false},
    {"BIRD GLIDE", true, false, false},
};

const ActionRow* row(SolAction a)
{
    const auto i = static_cast<size_t>(a);
    // Values past the table, such as a COUNT that follows the last action, give null, which the
    // callers turn into "?" or false.
    return i < 27 ? &kActions[i] : nullptr;
}

bool isPunch(SolAction a) { return a == SolAction::Punch1 || a == SolAction::Punch2 || a == SolAction::Kick; }

// Hurt is in this group because it shares the lock: no attack, no new pound and no ordinary jump
// can start from any of these.
bool isPound(SolAction a)
{
    return a == SolAction::PoundSpin || a == SolAction::PoundFall || a == SolAction::PoundLand || a == SolAction::Hurt;
}

// Actions that may continue with no ground underfoot; landing turns the others into Freefall. The
// set agrees with the aerial column of kActions and has to be changed along with it.
bool airCapable(SolAction a)
{
    switch (a) {
    case SolAction::Jump:
    case SolAction::DoubleJump:
    case SolAction::TripleJump:
    case SolAction::LongJump:
    case SolAction::Backflip:
    case SolAction::SideFlip:
    case SolAction::WallSlide:
    case SolAction::WallKick:
    case SolAction::Freefall:
    case SolAction::Dive:
    case SolAction::Rollout:
    case SolAction::PoundSpin:
    case SolAction::PoundFall:
    case SolAction::BirdLift:
    case SolAction::BirdGlide: return true;
    default: return false;
    }
}

// Long jump, dive and the pound are left out, so hitting a wall does not turn them into a wall
// slide.
bool slidesOnWalls(SolAction a)
{
    switch (a) {
    case SolAction::Jump:
    case SolAction::DoubleJump:
    case SolAction::TripleJump:
    case SolAction::Backflip:
    case SolAction::SideFlip:
    case SolAction::WallSlide:
    case SolAction::WallKick:
    case SolAction::Freefall:
    case SolAction::Rollout:
    case SolAction::BirdLift:
    case SolAction::BirdGlide: return true;
    default: return false;
    }
}

// Result from 0 to 180, taken the short way round: 350 and 10 are 20 apart.
float angleBetween(float a, float b) { return std::fabs(solWrap(a - b)); }

// Turns the short way by at most rate * dt. From 170 to -170 the difference wraps to 20, so the
// turn passes through 180 rather than going back through 0.
float turnToward(float facing, float target, float rate, float dt)
{
    const float step = std::clamp(solWrap(target - facing), -rate * dt, rate * dt);
    return solWrap(facing + step);
}

// Moves v toward 0 by a·dt without crossing it.
float brake(float v, float a, float dt)
{
    const float step = a * dt;
    return v > 0.0f ? std::max(v - step, 0.0f) : std::min(v + step, 0.0f);
}

// Stops exactly at the target instead of swinging past it.
float approach(float v, float target, float a, float dt)
{
    const float step = a * dt;
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

} // namespace

const char* solActionName(SolAction a)
{
    const ActionRow* r = row(a);
    return r ? r->name : "?";
}

SolAction solActionFromName(const char* name)
{
    if (!name)
        return SolAction::COUNT;
    const std::string want = squashName(name);
    // Both sides go through squashName, so the two spellings need to agree only in their squashed
    // form. COUNT is the answer for an unknown or null name.
    for (int i = 0; i < 27; ++i)
        if (squashName(kActions[i].name) == want)
            return static_cast<SolAction>(i);
    return SolAction::COUNT;
}

bool solActionAerial(SolAction a)
{
    const ActionRow* r = row(a);
    return r && r->aerial;
}

bool solActionOffensive(SolAction a)
{
    const ActionRow* r = row(a);
    return r && r->offensive;
}

// Maps any angle into -180 up to but not including 180. 190 gives 370, then 10, then -170. fmod
// keeps the sign of its input, so -190 first gives -10 and needs the extra 360 to end at 170.
float solWrap(float deg)
{
    float d = std::fmod(deg + 180.0f, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    return d - 180.0f;
}

SolTuning solTuningFor(GameMode mode, float scale)
{
    if (mode != GameMode::SolQuorrin)
        return {};
    // Jump height grows with the square of the launch speed, hence the root: at scale 4 the launch
    // is 2 times as fast and the jump 4 times as high under the same gravity. The max keeps a
    // negative scale from giving NaN.
    return {scale, std::sqrt(std::max(scale, 0.0f)), kSolQuorrinGravity, scale};
}

// Values worked out once in update and shared by the steps of that tick. start is the action
// before any press was handled, so checks against it are not fooled by an action entered earlier
// in the same tick. s, j and z are the speed, jump and size factors, and g is the final gravity.
struct SolMoveset::Frame {
    float dt = 0.0f;
    float s = 1.0f;
    float j = 1.0f;
    float z = 1.0f;
    float g = 0.0f;
    SolAction start = SolAction::Idle;
    glm::vec2 wish{0.0f};
    float magnitude = 0.0f;
    bool steering = false;
    float inputYaw = 0.0f;
    float inputAngle = 0.0f;
    bool groundedControl = false;
};

// Returns everything except entered and the given yaw to defaults. That includes tuning, so a
// scaled tuning has to be set again afterwards.
void SolMoveset::reset(float yawDeg)
{
    const bool keep = entered;
    *this = SolMoveset{};
    facingYaw = yawDeg;
    entered = keep;
}

// Sets the action directly instead of through enter, so no newAction is reported. Timers, ground
// contact and a held bird are left as they are.
void SolMoveset::park(bool riding)
{
    action = riding ? SolAction::Ride : SolAction::Idle;
    actionTime = 0.0f;
    spinDeg = 0.0f;
    jumpChain = 0;
    forwardSpeed = 0.0f;
    punchCombo = 0;
    attackEmitted = false;
}

void SolMoveset::holdBird()
{
    // The lift time is filled only when the hold begins, so repeated calls during one hold do not
    // refill it.
    if (!holdingBird)
        birdLiftLeft = kBirdLiftTime;
    holdingBird = true;
}

void SolMoveset::releaseBird()
{
    holdingBird = false;
    birdLiftLeft = 0.0f;
}

void SolMoveset::enter(SolAction a, SolStepOut& out)
{
    // Entering the current action again changes nothing, so callers may do it each tick without
    // restarting actionTime. If several actions are entered in one tick, newAction holds the last.
    if (a == action)
        return;
    action = a;
    actionTime = 0.0f;
    spinDeg = 0.0f;
    attackEmitted = false;
    out.newAction = a;
}

bool SolMoveset::applyLongJumpSpeed()
{
    const float s = tuning.speed;
    const float base = forwardSpeed;
    // Forward launches are limited to kLongJumpCap and raised to at least kLongJumpMin. A backward
    // speed is multiplied without the first cap, since min lets negative numbers through, and is
    // bounded only by kBljSpeedCap. The result says whether the launch went backwards.
    float v = std::min(kLongJumpMul * base, kLongJumpCap * s);
    v = base < -0.01f ? std::min(v, -kLongJumpMin * s) : std::max(v, kLongJumpMin * s);
    forwardSpeed = std::clamp(v, -kBljSpeedCap * s, kBljSpeedCap * s);
    return base < -0.01f;
}

bool SolMoveset::wallKickAllowed(const glm::vec3& wall, const glm::vec3& lastKick, int kicks, float vy)
{
    // kicks counts those already made since the last landing, so four are allowed in a row. The
    // length test also protects the normalize below from a zero vector.
    if (kicks > 3 || vy > 2.0f || glm::length(wall) < 0.01f)
        return false;
    if (glm::length(lastKick) < 0.01f)
        return true;
    // The constant is the cosine of 45 degrees. The new wall must face more than 45 degrees away
    // from the last one kicked: the same wall gives 1 and is refused, an opposite wall gives -1
    // and passes.
    return glm::dot(glm::normalize(wall), glm::normalize(lastKick)) < 0.70710677f;
}

SolMoveset::CamState SolMoveset::stepCamera(CamState c, float facingYawDeg, float speed, bool cameraInput, float dt)
{
    // The camera swings behind the player only after a full second without camera input and while
    // moving faster than 3. Any input restarts the wait.
    c.idleSeconds = cameraInput ? 0.0f : c.idleSeconds + dt;
    if (!cameraInput && speed > 3.0f && c.idleSeconds > 1.0f)
        c.yawDeg = turnToward(c.yawDeg, facingYawDeg, 58.0f, dt);
    c.pitchDeg = std::clamp(c.pitchDeg, kCamPitchMin, kCamPitchMax);
    return c;
}

// Returns whether the tick's horizontal control was the grounded control.
bool SolMoveset::horizontalControl(const SolInput& in, Frame& f, SolStepOut& out)
{
    const float s = f.s;
    const float dt = f.dt;
    switch (action) {
    case SolAction::Idle:
    case SolAction::Walk:
    case SolAction::Run:
    case SolAction::Skid:
    case SolAction::Crouch:
        if (!f.steering) {
            forwardSpeed = brake(forwardSpeed, 22.0f * s, dt);
            enter(in.crouchHeld ? SolAction::Crouch
                                : (std::fabs(forwardSpeed) > 0.35f ? SolAction::Walk : SolAction::Idle),
                  out);
        } else if (f.inputAngle > 115.0f && forwardSpeed > 5.5f) {
            // Steering over 115 degrees away at speed brakes twice as hard as letting go. Once the
            // speed is down to 5.5, the branch below takes over and turns quickly.
            forwardSpeed = brake(forwardSpeed, 44.0f * s, dt);
            facingYaw = turnToward(facingYaw, f.inputYaw, 180.0f, dt);
            enter(SolAction::Skid, out);
        } else {
            facingYaw = turnToward(facingYaw, f.inputYaw, 620.0f, dt);
            // A crouched walk ignores how far the stick is tilted; otherwise the tilt sets the
            // target speed.
            const float target = in.crouchHeld ? 0.42f * kWalkSpeed * s : f.magnitude * kRunSpeed * s;
            forwardSpeed = approach(forwardSpeed, target, 26.0f * s, dt);
            SolAction next = SolAction::Walk;
            if (in.crouchHeld)
                next = SolAction::Crouch;
            else if (std::fabs(forwardSpeed) > kWalkSpeed * s + 0.4f)
                next = SolAction::Run;
            enter(next, out);
        }
        return true;
    case SolAction::LongJump:
    case SolAction::Dive:
        // A backward long jump cannot be steered, as facing and motion point opposite ways.
        if (forwardSpeed >= 0.0f && f.steering)
            facingYaw = turnToward(facingYaw, f.inputYaw, 42.0f, dt);
        return false;
    case SolAction::WallSlide: forwardSpeed = 0.0f; return false;
    case SolAction::DiveSlide:
        forwardSpeed = brake(forwardSpeed, 12.0f * s, dt);
        if (forwardSpeed >= 0.0f && f.steering)
            facingYaw = turnToward(facingYaw, f.inputYaw, 55.0f, dt);
        return false;
    case SolAction::Rollout:
        if (f.steering)
            facingYaw = turnToward(facingYaw, f.inputYaw, 120.0f, dt);
        return false;
    case SolAction::PoundSpin:
    case SolAction::PoundFall:
    case SolAction::PoundLand:
    case SolAction::Hurt: forwardSpeed = brake(forwardSpeed, 40.0f, dt); return false;
    case SolAction::Punch1:
    case SolAction::Punch2:
    case SolAction::Kick: forwardSpeed = brake(forwardSpeed, 26.0f, dt); return false;
    case SolAction::Ride:
    case SolAction::COUNT: return false;
    default: {
        if (f.steering)
            facingYaw = turnToward(facingYaw, f.inputYaw, 210.0f, dt);
        const float sign = forwardSpeed < 0.0f ? -1.0f : 1.0f;
        // The sign keeps a backward flight backward whatever the stick says. Without steering, a
        // speed of 10 aims for 9.95, so the air takes off about half a percent per tick.
        const float target = f.steering ? sign * f.magnitude * kRunSpeed * s : 0.995f * forwardSpeed;
        forwardSpeed = approach(forwardSpeed, target, 9.0f * s, dt);
        return false;
    }
    }
}

SolStepOut SolMoveset::update(Player& p, World& world, const SolInput& in, float dtIn, float gravity)
{
    SolStepOut out;
    Frame f;
    // A long frame is cut to 0.05 s, which slows the motion down instead of making one large step.
    // A zero or negative time returns before anything changes.
    f.dt = std::clamp(dtIn, 0.0f, 0.05f);
    if (f.dt <= 0.0f)
        return out;
    const float dt = f.dt;
    f.s = tuning.speed;
    f.j = tuning.jump;
    f.z = tuning.size;
    f.g = tuning.gravity * gravity;
    f.start = action;
    const float s = f.s;
    const float j = f.j;

    actionTime += dt;
    punchComboTimer = std::max(punchComboTimer - dt, 0.0f);
    jumpChainTimer = std::max(jumpChainTimer - dt, 0.0f);
    wallTimer = std::max(wallTimer - dt, 0.0f);
    // Keeps a jump possible for 0.1 s after walking off an edge; jumpPress uses it up.
    coyoteTimer = onGround ? 0.1f : std::max(coyoteTimer - dt, 0.0f);

    p.flying = false;
    p.inLiquid = Physics::boxInLiquid(world, p.pos, p.size);
    // A launch keeps its own momentum until ground, liquid, or a crouch or attack press ends it.
    if (onGround || p.inLiquid || in.crouchPressed || in.attackPressed)
        launched = false;

    const float theta = in.cameraYawDeg * kRad;
    // At camera yaw 0, move.y points along +x and move.x along +z.
    glm::vec2 wish = in.move.y * glm::vec2(std::cos(theta), std::sin(theta)) +
                     in.move.x * glm::vec2(-std::sin(theta), std::cos(theta));
    f.magnitude = glm::length(wish);
    // Diagonal input of (1, 1) has length 1.41 and is cut to 1, so it is no faster than straight
    // input. Shorter tilts keep their length for slow walking.
    if (f.magnitude > 1.0f) {
        wish /= f.magnitude;
        f.magnitude = 1.0f;
    }
    f.wish = wish;
    f.steering = f.magnitude > 0.05f;
    // Without steering the facing stands in for the input, which makes inputAngle 0 and keeps the
    // reversal checks from firing.
    f.inputYaw = f.steering ? std::atan2(wish.y, wish.x) * kDeg : facingYaw;
    f.inputAngle = angleBetween(f.inputYaw, facingYaw);

    const auto rollout = [&] {
        forwardSpeed = std::max(forwardSpeed, 6.0f);
        p.vel.y = j * kRolloutUp;
        onGround = false;
        enter(SolAction::Rollout, out);
    };

    // Attack press: rollout, dive, punch combo or air dive.
    const bool attackLocked = isPound(f.start) || (isPunch(f.start) && !attackEmitted);
    // A punch can be followed by another attack only once its hit frame has gone out, so fast
    // clicking cannot skip hits.
    if (in.attackPressed && !attackLocked) {
        if (action == SolAction::DiveSlide) {
            rollout();
        } else if (onGround && std::fabs(forwardSpeed) > 6.0f) {
            forwardSpeed = std::max(std::fabs(forwardSpeed) + kDiveBoost * s, 11.0f * s);
            p.vel.y = j * 3.4f;
            onGround = false;
            enter(SolAction::Dive, out);
        } else if (onGround) {
            // Presses within 0.42 s of the previous punch go 0, 1, 2 and back to 0; a later press
            // starts again at the first punch.
            punchCombo = punchComboTimer > 0.0f ? (punchCombo + 1) % 3 : 0;
            punchComboTimer = 0.42f;
            forwardSpeed *= 0.25f;
            if (f.magnitude > 0.4f)
                facingYaw = f.inputYaw;
            static constexpr SolAction kCombo[3] = {SolAction::Punch1, SolAction::Punch2, SolAction::Kick};
            enter(kCombo[punchCombo], out);
        } else if (action != SolAction::WallSlide && action != SolAction::Dive) {
            forwardSpeed = std::max(std::fabs(forwardSpeed) + kDiveBoost * s, 11.0f * s);
            if (f.magnitude > 0.4f)
                facingYaw = f.inputYaw;
            // A fall is first limited to -2, so even when dropping at 20 the dive starts with 1.4
            // upward at jump factor 1.
            p.vel.y = std::max(p.vel.y, -2.0f) + j * 3.4f;
            enter(SolAction::Dive, out);
        }
    }

    // Crouch in the air: the ground pound.
    if (in.crouchPressed && !onGround && !isPound(f.start) && action != SolAction::WallSlide &&
        action != SolAction::Dive) {
        // All motion stops so that the spin hangs in place before the drop.
        forwardSpeed = 0.0f;
        p.vel = glm::vec3(0.0f);
        enter(SolAction::PoundSpin, out);
    }

    if (in.jumpPressed && !isPunch(f.start) && !isPound(f.start))
        jumpPress(p, in, f, out);

    // jumpPress is closed to pound actions, so the jump out of a pound landing is handled here,
    // from 0.06 s on. It counts as the first jump of a chain.
    if (in.jumpPressed && action == SolAction::PoundLand && actionTime >= 0.06f) {
        p.vel.y = j * kJump1;
        onGround = false;
        jumpChain = 1;
        peakY = p.pos.y;
        enter(SolAction::Jump, out);
    }

    f.groundedControl = horizontalControl(in, f, out);

    // Punch frames: one connection each, then back to walking.
    if (isPunch(f.start) && isPunch(action)) {
        // The hit comes 0.078 s into the punch, and attackEmitted limits it to one tick. The check
        // of start above makes a punch begun in this tick wait for the next.
        if (actionTime >= 0.078f && !attackEmitted) {
            const bool kick = action == SolAction::Kick;
            attackEmitted = true;
            out.attackFrame = true;
            out.breakPower = kick ? kKickPower : kPunchPower;
            out.damage = kick ? 6.0f : kPunchDamage;
            out.meleeReach = (kick ? 3.4f : 3.0f) * f.z;
        }
        if (actionTime >= 0.26f)
            enter(std::fabs(forwardSpeed) > 0.35f ? SolAction::Walk : SolAction::Idle, out);
    }

    // Must come before landing, which moves the body by the velocity set here.
    verticalMotion(p, in, f, out);
    landing(p, world, in, f, out);
    return out;
}

void SolMoveset::jumpPress(Player& p, const SolInput& in, Frame& f, SolStepOut& out)
{
    const float s = f.s;
    const float j = f.j;
    // Tried before the other jumps. The timer allows the kick for 0.16 s after the last wall
    // contact.
    if (!onGround && wallTimer > 0.0f && wallKickAllowed(wallNormal, lastKickNormal, wallKicks, p.vel.y)) {
        // The normal points away from the wall, so the player turns to face away from it.
        facingYaw = std::atan2(wallNormal.z, wallNormal.x) * kDeg;
        forwardSpeed = 7.0f * s;
        p.vel.y = j * 9.8f;
        onGround = false;
        wallTimer = 0.0f;
        lastKickNormal = wallNormal;
        ++wallKicks;
        enter(SolAction::WallKick, out);
        return;
    }
    // With crouch held, the press goes on to the crouch jumps below instead.
    if (action == SolAction::DiveSlide && !in.crouchHeld) {
        forwardSpeed = std::max(forwardSpeed, 6.0f);
        p.vel.y = j * kRolloutUp;
        onGround = false;
        enter(SolAction::Rollout, out);
        return;
    }
    if (!onGround && coyoteTimer <= 0.0f)
        return;
    onGround = false;
    // Used up at once, so a second press in the air cannot jump again.
    coyoteTimer = 0.0f;
    // Fall distance is measured from peakY, so it starts afresh at the take-off height.
    peakY = p.pos.y;
    if (f.magnitude > 0.4f && in.crouchHeld) {
        // Pulling the stick back over 90 degrees from the facing starts a backward long jump. A
        // player already moving backwards at kLongJumpMin or faster keeps that speed, which
        // applyLongJumpSpeed then multiplies.
        if (forwardSpeed > -kLongJumpMin && f.inputAngle > 90.0f)
            forwardSpeed = -8.666667f;
        out.bljLaunch = applyLongJumpSpeed();
        p.vel.y = j * kLongJumpUp;
        jumpChain = 0;
        enter(SolAction::LongJump, out);
    } else if (in.crouchHeld) {
        // Crouch without a clear stick direction: jumps backwards while the facing stays.
        forwardSpeed = -5.0f * s;
        p.vel.y = j * kBackflipUp;
        jumpChain = 0;
        enter(SolAction::Backflip, out);
    } else if (f.magnitude > 0.4f && f.inputAngle > 130.0f && std::fabs(forwardSpeed) > 4.0f) {
        // A sharp reversal at speed turns at once to the new direction, where the ordinary turn
        // would take several ticks.
        facingYaw = f.inputYaw;
        forwardSpeed = kWalkSpeed * s;
        p.vel.y = j * kSideFlipUp;
        jumpChain = 0;
        enter(SolAction::SideFlip, out);
    } else if (jumpChainTimer > 0.0f && jumpChain >= 2 && std::fabs(forwardSpeed) > 5.5f) {
        // The third jump needs a double jump before it, a press within 0.3 s of landing and a
        // speed above 5.5.
        p.vel.y = j * kJump3;
        jumpChain = 0;
        enter(SolAction::TripleJump, out);
    } else if (jumpChainTimer > 0.0f && jumpChain >= 1) {
        p.vel.y = j * kJump2;
        // A third press that is too slow for the triple jump lands here again and repeats the
        // double jump.
        jumpChain = 2;
        enter(SolAction::DoubleJump, out);
    } else {
        p.vel.y = j * kJump1;
        jumpChain = 1;
        enter(SolAction::Jump, out);
    }
}

void SolMoveset::verticalMotion(Player& p, const SolInput& in, Frame& f, SolStepOut& out)
{
    const float dt = f.dt;
    const float j = f.j;
    const float g = f.g;
    bool spins = true;
    switch (action) {
    case SolAction::WallSlide: p.vel.y = std::max(p.vel.y - g * dt, -4.0f * j); break;
    case SolAction::PoundSpin:
        p.vel.y = 0.0f;
        // enter sets spinDeg back to 0, so the 0.3 s hang shows about 390 degrees of spin before
        // the drop.
        spinDeg += 1300.0f * dt;
        if (actionTime >= 0.3f) {
            // The drop is measured from the hanging height, not from the top of the jump before
            // it.
            peakY = p.pos.y;
            enter(SolAction::PoundFall, out);
            p.vel.y = -kPoundFallSpeed * j;
        }
        break;
    case SolAction::PoundFall: p.vel.y = -kPoundFallSpeed * j; break;
    case SolAction::PoundLand:
        p.vel.y = 0.0f;
        if (actionTime >= 0.28f)
            enter(SolAction::Idle, out);
        spins = false;
        break;
    default: {
        // On the ground the bird takes over only if jump is held and lift time is left; otherwise
        // the player walks as usual while still holding it.
        const bool birdCarries = holdingBird && !(onGround && (!in.jumpHeld || birdLiftLeft <= 0.0f));
        if (birdCarries) {
            if (in.jumpHeld && birdLiftLeft > 0.0f) {
                // Lift time is spent only while jump is held. Once it is gone, or the button is
                // up, the bird glides with a limited fall speed.
                birdLiftLeft = std::max(birdLiftLeft - dt, 0.0f);
                p.vel.y = 6.2f * j;
                onGround = false;
                enter(SolAction::BirdLift, out);
            } else {
                p.vel.y = std::max(p.vel.y - g * dt, -kBirdGlideFall * j);
                enter(SolAction::BirdGlide, out);
            }
            // Height under the bird does not count as a fall, which starts where the bird is let
            // go.
            peakY = p.pos.y;
        } else if (p.inLiquid) {
            // In liquid, sinking uses its own fixed pull and not the tuned gravity, and holding
            // jump rises steadily.
            p.vel.y = std::max(p.vel.y - 12.0f * dt, -4.0f * j);
            if (in.jumpHeld)
                p.vel.y = 4.0f * j;
            peakY = p.pos.y;
        } else {
            // Letting go of jump while rising faster than 3 adds 0.9 of gravity to the normal
            // pull, so a tap gives a lower jump than a hold. Launches and the moves with a fixed
            // arc are exempt.
            if (!launched && !in.jumpHeld && p.vel.y > 3.0f && action != SolAction::LongJump &&
                action != SolAction::Dive && action != SolAction::Rollout)
                p.vel.y -= 0.9f * g * dt;
            p.vel.y = std::max(p.vel.y - g * dt, -60.0f * j);
        }
    }
    }
    if (!spins)
        return;
    // Reads the action again, since the switch above may have entered a new one and cleared
    // spinDeg.
    switch (action) {
    case SolAction::TripleJump: spinDeg += 470.0f * dt; break;
    case SolAction::Backflip: spinDeg += 430.0f * dt; break;
    case SolAction::SideFlip: spinDeg += 500.0f * dt; break;
    case SolAction::Rollout: spinDeg += 540.0f * dt; break;
    default: break;
    }
}

// The move through the world, walls, landing and the air fix-ups.
void SolMoveset::landing(Player& p, World& world, const SolInput& in, Frame& f, SolStepOut& out)
{
    const float dt = f.dt;
    const float s = f.s;
    animPhase += dt * (1.9f * std::fabs(forwardSpeed) + 3.0f);
    // Keeps the phase small, as a float that grew without end would lose its fine steps.
    if (animPhase > 1000.0f)
        animPhase -= 1000.0f;
    // Here the order is reversed: the world velocity leads, the stick only nudges it by 2 per
    // second, and forwardSpeed and facingYaw are derived from it so that control continues
    // smoothly afterwards.
    if (launched) {
        glm::vec2 h(p.vel.x, p.vel.z);
        h += 2.0f * dt * f.wish;
        forwardSpeed = glm::length(h);
        if (forwardSpeed > 0.001f)
            facingYaw = std::atan2(h.y, h.x) * kDeg;
        p.vel.x = h.x;
        p.vel.z = h.y;
    } else {
        p.vel.x = forwardSpeed * std::cos(facingYaw * kRad);
        p.vel.z = forwardSpeed * std::sin(facingYaw * kRad);
    }
    // Kept because the move can change p.vel on contact, and the wall direction is read from the
    // motion before it.
    const glm::vec3 velBefore = p.vel;
    const float stepHeight = 0.501f * f.z * p.attributes.get(AttributeId::StepHeight);
    const Physics::StepUpMoveResult walked =
        Physics::moveWithStepUp(in.moves ? *in.moves : Physics::MoveContext(world), p.pos, p.size, p.vel, p.vel * dt,
                                stepHeight);
    MoveResult r = walked.contacts;
    bool grounded = walked.grounded;

    const bool wallX = r.hitX && std::fabs(velBefore.x) > 0.05f;
    const bool wallZ = r.hitZ && std::fabs(velBefore.z) > 0.05f;
    if (wallX || wallZ) {
        // The normal points against the motion: running toward +x into a wall gives (-1, 0, 0). In
        // a corner both axes count and the normal is diagonal.
        const glm::vec3 n(wallX ? (velBefore.x > 0.0f ? -1.0f : 1.0f) : 0.0f, 0.0f,
                          wallZ ? (velBefore.z > 0.0f ? -1.0f : 1.0f) : 0.0f);
        wallNormal = glm::normalize(n);
        wallTimer = 0.16f;
        if (!grounded && f.magnitude > 0.35f && p.vel.y < -0.5f && slidesOnWalls(action)) {
            // While sliding, the player faces into the wall; the kick turns him round.
            facingYaw = std::atan2(-wallNormal.z, -wallNormal.x) * kDeg;
            enter(SolAction::WallSlide, out);
        }
    }
    if (r.hitX || r.hitZ) {
        // A dive or long jump keeps a quarter of its speed at a wall. Grounded control keeps it
        // all, so brushing a wall does not stop a run, and other moves stop dead.
        if (action == SolAction::Dive || action == SolAction::LongJump)
            forwardSpeed *= 0.25f;
        else if (!f.groundedControl)
            forwardSpeed = 0.0f;
    }

    // Saved before the overwrite, because the landing block below must run only on the tick of
    // touching down.
    const bool wasOnGround = onGround;
    onGround = grounded;
    p.onGround = grounded;
    p.sneaking = action == SolAction::Crouch;
    p.sprinting = std::fabs(forwardSpeed) > kWalkSpeed * s + 0.4f;

    if (grounded && !wasOnGround) {
        // Landing clears the kick history, so the same wall can be kicked again and the count
        // starts over.
        lastKickNormal = glm::vec3(0.0f);
        wallKicks = 0;
        out.landed = true;
        // A peak at 70 and a landing at 64 give 6; landing higher than the peak gives 0.
        out.fallDistance = std::max(peakY - p.pos.y, 0.0f);
        // Read before the enter calls below, which replace the action that decides whether the
        // landing hurts.
        const ActionRow* rw = row(action);
        out.landSafe = p.inLiquid || holdingBird || (rw && rw->safeLanding);
        // Opens the 0.3 s in which the next press continues the jump chain.
        jumpChainTimer = 0.3f;
        // A backward long jump, or one still above the cap, goes on as a slide on the ground.
        if (action == SolAction::LongJump && (forwardSpeed < 0.0f || std::fabs(forwardSpeed) > kLongJumpCap)) {
            enter(SolAction::DiveSlide, out);
        } else if (action == SolAction::Dive) {
            // The end of a dive is itself a hit, and the rest of the speed runs out in the slide.
            out.attackFrame = true;
            out.breakPower = kDivePower;
            out.damage = 5.0f;
            out.meleeReach = 2.6f * f.z;
            enter(SolAction::DiveSlide, out);
        } else if (action == SolAction::PoundFall) {
            out.attackFrame = true;
            out.poundImpact = true;
            out.breakPower = kPoundPower;
            out.damage = kPoundPower;
            out.meleeReach = kPoundRadius * f.z;
            forwardSpeed = 0.0f;
            enter(SolAction::PoundLand, out);
        } else if (!isPunch(f.start)) {
            // The pose follows the remaining speed. A punch under way is left to finish by its own
            // clock.
            const float a = std::fabs(forwardSpeed);
            enter(a > kWalkSpeed * s ? SolAction::Run : (a > 0.35f ? SolAction::Walk : SolAction::Idle), out);
        }
    }
    if (!grounded) {
        peakY = std::max(peakY, p.pos.y);
        if (!airCapable(action)) {
            enter(SolAction::Freefall, out);
            // Walking off an edge starts the fall at this height, as the old peak belongs to an
            // earlier jump.
            peakY = p.pos.y;
        }
        // These jumps change to Freefall once falling, while flips and the triple jump keep their
        // pose until landing. This has to come before the bird check, which turns Freefall into a
        // glide in the same tick.
        if (p.vel.y < -0.5f &&
            (action == SolAction::Jump || action == SolAction::DoubleJump || action == SolAction::WallKick))
            enter(SolAction::Freefall, out);
        if (holdingBird && action == SolAction::Freefall)
            enter(SolAction::BirdGlide, out);
        // The wall slide ends when the stick is let go or the last contact is too long ago.
        if (action == SolAction::WallSlide && (f.magnitude < 0.2f || wallTimer <= 0.0f))
            enter(SolAction::Freefall, out);
    } else if (action == SolAction::DiveSlide && std::fabs(forwardSpeed) < 1.4f) {
        enter(SolAction::Idle, out);
    }
    // Set a second time because the action may have changed since the first.
    p.sneaking = action == SolAction::Crouch;
}

} // namespace tevak2
