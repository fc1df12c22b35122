/*
 * Turns an action, the time spent in it, a speed, a walk-cycle clock and a spin angle into
 * skeleton angles. poseFor starts from the rest pose and its switch overwrites what the action
 * needs, so whatever a case leaves out stays at zero. It reads no moveset state and keeps nothing
 * between calls: equal arguments give equal poses, and nothing here blends one action into the
 * next.
 */
#include "player/SolMoveset.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The punch and kick strike: a fast reach over the first 30%, then an ease back.
float strike(float t)
{
    // The stroke lasts 0.26 seconds; the clamp holds the start value before it and the end value
    // after it. At t = 0.039, u is 0.15 and the result 0.5; the peak of 1 comes at t = 0.078.
    const float u = std::clamp(t / 0.26f, 0.0f, 1.0f);
    if (u < 0.3f)
        return u / 0.3f;
    const float back = (u - 0.3f) / 0.7f;
    // back is 0 at u = 0.3, so the curve leaves the peak without a jump. It ends at 0.08, not 0: a
    // punch held past its stroke keeps 8% of its reach until the action changes.
    return 1.0f - 0.92f * back * back;
}

// One splay serves both arms because positive means away from the torso on either side. The right
// pitch comes before the left.
void arms(SolPose& p, float right, float left, float splay)
{
    p.armRPitchDeg = right;
    p.armLPitchDeg = left;
    p.armRSplayDeg = splay;
    p.armLSplayDeg = splay;
}

void legs(SolPose& p, float right, float left, float splay)
{
    p.legRPitchDeg = right;
    p.legLPitchDeg = left;
    p.legRSplayDeg = splay;
    p.legLSplayDeg = splay;
}

} // namespace

// v is expected as a magnitude; pose() strips the sign before calling. phi goes into std::sin and
// so is in radians, while sigma is in degrees and is copied straight into a body angle.
SolPose SolMoveset::poseFor(SolAction a, float t, float v, float phi, float sigma)
{
    SolPose p;
    switch (a) {
    case SolAction::Idle: {
        // One slow breath takes about 3.9 seconds (2 pi / 1.6) and moves lift, head and arms
        // together.
        const float s = std::sin(1.6f * t);
        p.bodyLiftY = 0.012f * s;
        p.headPitchDeg = 2.5f * s;
        arms(p, 3.0f * s - 4.0f, 3.0f * s - 4.0f, 2.0f * s + 7.0f);
        break;
    }
    case SolAction::Walk: {
        const float s = std::sin(phi);
        // Swing grows with speed up to 4.6, the same number as kWalkSpeed but written out, so a
        // change there does not reach this line. At speed 2.3 the limbs swing 17 degrees; the
        // lower bound of 0.25 keeps a crawl from freezing them.
        const float q = std::clamp(v / 4.6f, 0.25f, 1.0f);
        p.bodyPitchDeg = 4.0f;
        p.headPitchDeg = -2.0f;
        // Each arm has the opposite sign to the leg on its side, which gives the usual crossed
        // gait.
        arms(p, -34.0f * s * q, 34.0f * s * q, 6.0f);
        legs(p, 34.0f * s * q, -34.0f * s * q, 0.0f);
        break;
    }
    case SolAction::Run: {
        const float s = std::sin(phi);
        // The swing is 42 degrees at speed 0, 72 at 9 and 84 from 12.6 up. Without the cap, the
        // far higher speeds a backwards long jump can reach would swing the limbs right round.
        const float amp = 42.0f + 30.0f * std::clamp(v / 9.0f, 0.0f, 1.4f);
        p.bodyPitchDeg = 15.0f;
        p.bodyRollDeg = 4.0f * s;
        // The absolute value lifts the body twice per cycle, once for each step.
        p.bodyLiftY = 0.055f * std::fabs(s);
        p.headPitchDeg = -9.0f;
        arms(p, -1.15f * amp * s, 1.15f * amp * s, 14.0f);
        legs(p, amp * s, -amp * s, 0.0f);
        break;
    }
    case SolAction::Skid:
        p.bodyPitchDeg = -22.0f;
        p.headPitchDeg = 8.0f;
        arms(p, 18.0f, 18.0f, 48.0f);
        legs(p, 26.0f, -14.0f, 12.0f);
        break;
    case SolAction::Crouch:
        p.bodyPitchDeg = 20.0f;
        p.bodyLiftY = -0.45f;
        p.headPitchDeg = -14.0f;
        arms(p, 26.0f, 26.0f, 22.0f);
        legs(p, 64.0f, 64.0f, 14.0f);
        break;
    case SolAction::Jump:
        p.bodyPitchDeg = -6.0f;
        arms(p, 96.0f, 96.0f, 26.0f);
        legs(p, -18.0f, 24.0f, 0.0f);
        break;
    case SolAction::DoubleJump:
        p.bodyPitchDeg = -9.0f;
        p.headPitchDeg = 6.0f;
        arms(p, 138.0f, 138.0f, 36.0f);
        legs(p, 40.0f, -38.0f, 0.0f);
        break;
    case SolAction::TripleJump:
        p.bodyPitchDeg = sigma;
        arms(p, 152.0f, 152.0f, 30.0f);
        legs(p, 76.0f, 76.0f, 10.0f);
        break;
    case SolAction::LongJump:
        p.bodyPitchDeg = 56.0f;
        p.headPitchDeg = -26.0f;
        arms(p, 166.0f, 166.0f, 9.0f);
        legs(p, -12.0f, -12.0f, 7.0f);
        break;
    case SolAction::Backflip:
        // The same spin angle as the triple jump, negated so that the body turns the other way.
        p.bodyPitchDeg = -sigma;
        arms(p, 164.0f, 164.0f, 13.0f);
        legs(p, 52.0f, 52.0f, 0.0f);
        break;
    case SolAction::SideFlip:
        p.bodyRollDeg = sigma;
        arms(p, 0.0f, 0.0f, 86.0f);
        legs(p, 16.0f, -16.0f, 24.0f);
        break;
    case SolAction::WallSlide:
        p.headPitchDeg = -6.0f;
        arms(p, 152.0f, 152.0f, 42.0f);
        legs(p, 16.0f, -16.0f, 10.0f);
        break;
    case SolAction::WallKick:
        p.bodyPitchDeg = -12.0f;
        arms(p, 64.0f, 30.0f, 56.0f);
        legs(p, 48.0f, -32.0f, 0.0f);
        break;
    case SolAction::Freefall: {
        // Arms and legs use different rates, so the flailing does not settle into a short
        // repeating loop. The arms move between 76 and 168 degrees.
        const float s = std::sin(17.0f * t);
        const float r = std::sin(13.0f * t);
        p.bodyPitchDeg = 6.0f;
        p.headPitchDeg = -12.0f;
        arms(p, 122.0f + 46.0f * s, 122.0f - 46.0f * s, 40.0f);
        legs(p, 24.0f * r, -24.0f * r, 0.0f);
        break;
    }
    case SolAction::Dive:
        p.bodyPitchDeg = 82.0f;
        p.headPitchDeg = -34.0f;
        arms(p, 172.0f, 172.0f, 6.0f);
        legs(p, -9.0f, -9.0f, 8.0f);
        break;
    case SolAction::DiveSlide:
        p.bodyPitchDeg = 88.0f;
        p.bodyRollDeg = 4.0f * std::sin(24.0f * t);
        p.bodyLiftY = -0.1f;
        p.headPitchDeg = -38.0f;
        arms(p, 174.0f, 174.0f, 5.0f);
        legs(p, -6.0f, -6.0f, 0.0f);
        break;
    case SolAction::Rollout:
        p.bodyPitchDeg = sigma;
        arms(p, 142.0f, 142.0f, 16.0f);
        legs(p, 82.0f, 82.0f, 0.0f);
        break;
    case SolAction::PoundSpin:
        p.bodyYawDeg = sigma;
        p.bodyLiftY = 0.08f;
        arms(p, 0.0f, 0.0f, 92.0f);
        legs(p, 30.0f, 30.0f, 16.0f);
        break;
    case SolAction::PoundFall:
        p.headPitchDeg = 10.0f;
        arms(p, 42.0f, 42.0f, 72.0f);
        legs(p, 96.0f, 96.0f, 22.0f);
        break;
    case SolAction::PoundLand: {
        // k falls from 1 at impact to 0 at 0.28 seconds. Everything set below is multiplied by it,
        // so the squash ends exactly in the rest pose; at 0.14 seconds the body is 0.25 blocks
        // down.
        const float k = t < 0.0f ? 1.0f : std::clamp(1.0f - t / 0.28f, 0.0f, 1.0f);
        p.bodyPitchDeg = 12.0f * k;
        p.bodyLiftY = -0.5f * k;
        arms(p, -22.0f * k, -22.0f * k, 62.0f * k);
        legs(p, 74.0f * k, 74.0f * k, 46.0f * k);
        break;
    }
    case SolAction::Punch1:
    case SolAction::Punch2: {
        const float e = strike(t);
        // The second punch mirrors the arms and the body yaw of the first; the legs are the same
        // for both.
        const bool right = a == SolAction::Punch1;
        p.bodyPitchDeg = 10.0f * e;
        p.bodyYawDeg = (right ? -20.0f : 20.0f) * e;
        arms(p, (right ? 92.0f : -42.0f) * e, (right ? -42.0f : 92.0f) * e, 10.0f);
        legs(p, 12.0f * e, -12.0f * e, 0.0f);
        break;
    }
    case SolAction::Kick: {
        const float e = strike(t);
        p.bodyPitchDeg = -24.0f * e;
        p.bodyLiftY = -0.12f * e;
        arms(p, -52.0f * e, -52.0f * e, 46.0f * e);
        legs(p, 98.0f * e, -18.0f * e, 0.0f);
        break;
    }
    case SolAction::Hurt:
        p.bodyPitchDeg = -26.0f;
        p.headPitchDeg = -16.0f;
        arms(p, 132.0f, 132.0f, 46.0f);
        legs(p, -22.0f, 22.0f, 0.0f);
        break;
    case SolAction::Ride:
        p.bodyPitchDeg = 8.0f;
        p.bodyLiftY = -0.12f;
        p.headPitchDeg = -4.0f;
        arms(p, 50.0f, 50.0f, 12.0f);
        legs(p, 24.0f, 24.0f, 34.0f);
        break;
    case SolAction::BirdLift: {
        const float s = std::sin(15.0f * t);
        p.bodyPitchDeg = -4.0f;
        p.headPitchDeg = 14.0f;
        arms(p, 172.0f, 172.0f, 8.0f);
        legs(p, 34.0f * s, -34.0f * s, 0.0f);
        break;
    }
    case SolAction::BirdGlide:
        p.bodyPitchDeg = 8.0f;
        p.bodyRollDeg = 4.0f * std::sin(1.8f * t);
        p.headPitchDeg = -8.0f;
        arms(p, 168.0f, 168.0f, 16.0f);
        legs(p, -14.0f, -14.0f, 5.0f);
        break;
    default: break; // COUNT and above: the rest pose
    }
    return p;
}

} // namespace tevak2
