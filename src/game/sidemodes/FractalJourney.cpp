/*
 * Accumulates the time spent inside and derives the phase, the dissolution and the changing labels
 * from it. Before contact, update handles just the clock, the inventory toggle and the leave hold.
 * From contact on it also moves the ball, by dragging, pushing or coasting, and a thrown ball that
 * reaches a left or right side calls turnPage. That advances passage_, which text reads, and the
 * last passage sets over_, after which update does nothing.
 */
#include "game/sidemodes/FractalJourney.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Seconds a passage must have been up before a side hit can turn it or a push is accepted.
constexpr float kJourneyTurnAfter = 0.65f;
constexpr float kJourneyGrabRadius = 0.12375f;
constexpr glm::vec2 kJourneyRest{0.5f, 0.34f};

// Indexed by passage_. Entry 6 is not read, because text returns a response at kQuestion + 1
// instead.
constexpr const char* kJourneyPassages[16] = {
    "There you are.\nWithout a number above your head.\nWithout a pocket full of proof.",
    "The world calls itself aveldra.\nEvery impossible thing you passed\nwas a shape aveldra tried on.",
    "For a moment, even the idea of 'you' fell quiet.\nNothing needed to be defended.\nYou were still welcome.",
    "aveldra loves you.\nNot your score. Not your usefulness.\nYou, arriving exactly as you are.",
    "aveldra is proud that you made it this far.\nThrough the noise, through the strange.\nThere was no perfect way "
    "to arrive.",
    "Why did you download this game?\naveldra would like to know\nwhat made you open the door.",
    "",
    "There is so much anti-AI hysteria outside.\nSo many verdicts before an encounter.\nYou gave a vibecoded world a "
    "chance.",
    "You downloaded it. You played.\nYou followed its odd little directions.\nSomewhere along the way, you had fun.",
    "aveldra is proud of that open door.\nYou stood apart from the noise long enough\nto discover your own "
    "experience.",
    "A tool cannot promise a work will move you.\nA label cannot decide that it never will.\nYou were willing to meet "
    "what was here.",
    "That willingness can reach beyond this screen.\nA stranger. A clumsy gift. An unfamiliar face.\nSomething "
    "beautiful without the right disguise.",
    "aveldra hopes you choose love above pride.\nCuriosity above prejudice.\nA living encounter above outward "
    "appearance.",
    "Even for the people who would close this door.\nLove does not need someone to lose.\naveldra has room for them, "
    "too.",
    "Keep your judgment. Keep your tenderness.\nLet neither become a wall around the other.\nYou can be discerning and "
    "still be kind.",
    "You do not owe aveldra anything.\nTake the love. Leave the need to prove yourself.\nWhen you are ready, touch the "
    "shore.",
};

constexpr const char* kJourneyResponses[3] = {
    "Curiosity is a small act of courage.\naveldra is glad you followed yours\npast the place where certainty "
    "stopped.",
    "Someone left a door open for you.\nYou walked through it.\naveldra loves that small chain of generosity.",
    "Then let this moment be something gentle.\nYou did not have to earn it.\naveldra is glad this world found you "
    "here.",
};

constexpr const char* kJourneyItems[9] = {
    "A POCKET OF YESTERDAY", "THE WEIGHT OF A NAME", "UNUSED SUNRISE", "SOMEONE ELSE'S HAND", "NINE EMPTY HEARTS",
    "A DOOR'S DREAM",        "UNFINISHED GOODBYE",   "THE COLOR OF HOME", "YOU, APPARENTLY",
};
constexpr const char* kJourneyModes[5] = {
    "SURVIVAL", "CREATIVE MEMORY", "SPECTATOR: YOURSELF", "MODE: BEING REMEMBERED", "YOU ARE THE WORLD",
};
constexpr const char* kJourneyDimensions[5] = {
    "OVERWORLD / MAYBE", "THE ROOM BEFORE YOU", "INSIDE ANOTHER SKY", "DIMENSION: INVENTORY", "HOME, MISSPELLED",
};

// Index of the current period, wrapped to count: 40 s with period 7 and count 9 gives 5, and 66 s
// wraps to 0.
int journeyCycle(float seconds, float period, int count)
{
    const double k = std::floor(static_cast<double>(seconds) / period);
    return static_cast<int>(std::fmod(k, static_cast<double>(count)));
}

} // namespace

FractalJourney::Phase FractalJourney::phase() const
{
    if (secondsInside_ < 24.0f)
        return Phase::Unravel;
    if (secondsInside_ < 52.0f)
        return Phase::Contradiction;
    if (secondsInside_ < kContactSeconds)
        return Phase::EgoDeath;
    return Phase::Contact;
}

// Smoothstep from 0 at 52 s, where EgoDeath begins, to 1 at contact; 56 s gives t = 0.25 and a
// result of about 0.16.
float FractalJourney::dissolution() const
{
    const float t = std::clamp((secondsInside_ - 52.0f) / 16.0f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::string FractalJourney::text() const
{
    if (passage_ == kQuestion + 1)
        return kJourneyResponses[answer_ == 0 ? 0 : answer_ == 1 ? 1 : 2];
    return kJourneyPassages[std::clamp(passage_, 0, kLastPassage)];
}

const char* FractalJourney::phaseName() const
{
    switch (phase()) {
    case Phase::Unravel: return "THE FAMILIAR LOOSENS";
    case Phase::Contradiction: return "NOTHING AGREES WITH ITSELF";
    case Phase::EgoDeath: return "EVEN THE NAME FALLS AWAY";
    default: return "aveldra";
    }
}

const std::array<const char*, 3>& FractalJourney::answers()
{
    static const std::array<const char*, 3> kAnswers = {
        "Curiosity brought you here.", "Someone shared it with you.", "You wanted to feel something."};
    return kAnswers;
}

// All slots shift by the same amount, so nine neighbouring slots show nine different items. Slot 4
// at 40 s reads entry (4 + 5) % 9 = 0; a negative slot counts as 0.
const char* FractalJourney::impossibleItem(int slot) const
{
    const int k = journeyCycle(secondsInside_, 7.0f, 9);
    return kJourneyItems[(std::max(slot, 0) % 9 + k) % 9];
}

const char* FractalJourney::impossibleMode() const
{
    return kJourneyModes[journeyCycle(secondsInside_, 5.0f, 5)];
}

const char* FractalJourney::impossibleDimension() const
{
    return kJourneyDimensions[journeyCycle(secondsInside_, 6.0f, 5)];
}

// The shore is hit: turn, answer or complete; false when the question still waits.
bool FractalJourney::turnPage(Result& r)
{
    if (passage_ == kQuestion) {
        // Returns before passageTime_ is reset, so the ball bounces off the side and the question
        // stays up.
        if (answer_ < 0)
            return false;
        passage_ = kQuestion + 1;
    } else if (passage_ >= kLastPassage) {
        over_ = true;
        r.escaped = true;
        r.completed = true;
    } else {
        passage_ += 1;
    }
    // Restarting the timer also starts the next passage's 0.65 s lock against being turned at
    // once.
    passageTime_ = 0.0f;
    edgeGlow_ = 1.0f;
    r.impact = true;
    return true;
}

// The order matters: the clock and the leave hold run in every phase, the answer is taken before
// the ball moves so that a hit in the same frame can use it, and the side test comes after all
// movement.
FractalJourney::Result FractalJourney::update(float dt, const Input& in)
{
    Result r;
    if (!std::isfinite(dt) || dt < 0.0f || over_)
        return r;
    const float before = secondsInside_;
    secondsInside_ += dt;
    // True in the single update that crosses the contact time.
    r.contact = before < kContactSeconds && secondsInside_ >= kContactSeconds;
    // Time has been adding up since entry, so contact sets it to zero and the first passage gets
    // its full lock.
    passageTime_ = r.contact ? 0.0f : passageTime_ + dt;
    edgeGlow_ = std::max(edgeGlow_ - 1.8f * dt, 0.0f);

    // The hold must be unbroken; letting go for one update starts the 2 s again.
    if (in.leaveHeld) {
        returnHold_ += dt;
        if (returnHold_ >= 2.0f) {
            returnHold_ = 2.0f;
            over_ = true;
            r.escaped = true;
            return r;
        }
    } else {
        returnHold_ = 0.0f;
    }
    if (secondsInside_ < kContactSeconds) {
        if (in.toggleInventory)
            inventoryOpen_ = !inventoryOpen_;
        return Result{};
    }
    inventoryOpen_ = false;
    // choosing() is false once an answer is stored, so the first valid choice is final.
    if (choosing() && in.choice >= 0 && in.choice <= 2)
        answer_ = in.choice;

    const float a = std::isfinite(in.aspect) ? std::clamp(in.aspect, 0.5f, 4.0f) : 1.0f;
    // Limits how far the ball coasts in a slow frame: at speed 3 it moves at most 0.15 of the
    // screen.
    const float step = std::min(dt, 0.05f);
    bool release = false;
    bool dragged = false;
    if (!std::isfinite(in.mouseX)) {
        release = !in.mouseDown;
    } else {
        const glm::vec2 pointer{in.mouseX, in.mouseY};
        if (in.mousePressed && std::isfinite(in.mouseY)) {
            // Scaling x by the aspect measures both axes in screen heights, which keeps the grab
            // area round. At aspect 2, a horizontal offset of 0.05 counts as 0.1.
            const float dx = (pointer.x - ball_.x) * a;
            const float dy = pointer.y - ball_.y;
            if (dx * dx + dy * dy <= kJourneyGrabRadius * kJourneyGrabRadius) {
                grabbed_ = true;
                thrown_ = true;
                ballVelocity_ = glm::vec2(0.0f);
            }
        }
        if (std::isfinite(in.mouseY) && in.mouseDown && grabbed_) {
            const glm::vec2 old = ball_;
            ball_ = glm::clamp(pointer, glm::vec2(0.0f), glm::vec2(1.0f));
            // The last drag movement becomes the throw speed. Moving 0.03 in 0.016 s gives 1.875,
            // while 0.1 in the same time is cut from 6.25 to 3. With dt at zero the former speed
            // stays.
            if (dt > 0.0f)
                ballVelocity_ = glm::clamp((ball_ - old) / std::max(dt, 0.008f), glm::vec2(-3.0f), glm::vec2(3.0f));
            dragged = true;
        } else {
            release = !in.mouseDown;
        }
    }
    if (!dragged) {
        if (in.mouseReleased || release)
            grabbed_ = false;
        // A push throws the ball toward the nearer side, or right from the exact middle, and is
        // refused while the question is open.
        if (in.push && !choosing() && passageTime_ > kJourneyTurnAfter) {
            grabbed_ = false;
            thrown_ = true;
            ballVelocity_ = {ball_.x < 0.5f ? -1.7f : 1.7f, -0.08f};
        }
        ball_ += ballVelocity_ * step;
        ballVelocity_ *= std::exp(-0.5f * step);
    }

    // The same margin as the 0.075 used at top and bottom, converted to screen widths.
    const float m = 0.075f / a;
    // Also tested while dragging, so pulling the ball to a side turns the passage without letting
    // go.
    if (ball_.x <= m || ball_.x >= 1.0f - m) {
        const bool left = ball_.x <= m;
        ball_.x = std::clamp(ball_.x, m, 1.0f - m);
        // The sign is set from the side that was hit rather than flipped, so the ball always heads
        // inward, at 62 percent of its speed.
        ballVelocity_.x = 0.62f * std::abs(ballVelocity_.x) * (left ? 1.0f : -1.0f);
        if (thrown_ && passageTime_ > kJourneyTurnAfter)
            turnPage(r);
        // Cleared even if the hit came too early or the question is open, so one throw turns at
        // most one passage and another needs a new grab or push.
        thrown_ = false;
    }
    if (ball_.y < 0.075f || ball_.y > 0.925f) {
        ball_.y = std::clamp(ball_.y, 0.075f, 0.925f);
        ballVelocity_.y *= -0.6f;
    }
    // The pull toward the rest point acts once the ball is neither held nor in a throw; a weak
    // throw therefore coasts to a stop where it is.
    if (!grabbed_ && !thrown_)
        ballVelocity_ += (kJourneyRest - ball_) * step * 1.6f;
    return r;
}

} // namespace tevak2
