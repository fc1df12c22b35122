// The Ultra weapon kit: names, selection, and the shots, charges, ammo and
// cooldowns one frame of trigger input gives.

#include "player/UltraArsenal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Feeds trigger input straight into an UltraArsenal, with no world or player around it, and checks
// the fire events that come back and the counters left behind. A Trigger goes through frame, which
// fills one input and runs one update; idle and altCharge string such frames together and gather
// their events. Cooldowns, charges and ammo live in the arsenal between calls, so within a test
// the order of frames is part of what is checked. A frame time of 0 tries a trigger without
// letting a timer move. The name and projectile tables are checked by direct calls.
constexpr float kArsenalDt = 0.016f;

struct Trigger {
    bool primaryHeld = false;
    bool primaryPressed = false;
    bool primaryReleased = false;
    bool altHeld = false;
    bool altPressed = false;
    bool altReleased = false;
};

// Press and release flags are passed on as given, not worked out from the frame before. Calling
// this twice with kAlt therefore counts as two presses with no release between, which the coin and
// pump tests rely on.
std::vector<UltraFireEvent> frame(UltraArsenal& a, Trigger t, float dt = kArsenalDt, float speed = 0.0f)
{
    UltraArsenalInput in;
    in.dt = dt;
    in.speed = speed;
    in.primaryHeld = t.primaryHeld;
    in.primaryPressed = t.primaryPressed;
    in.primaryReleased = t.primaryReleased;
    in.altHeld = t.altHeld;
    in.altPressed = t.altPressed;
    in.altReleased = t.altReleased;
    return a.update(in);
}

// Steps by 0.05 s, the longest frame the arsenal counts in full, so no idle time is lost to the
// cap. The wait is rounded up to whole steps: 0.12 s takes three, 0.15 s in all.
std::vector<UltraFireEvent> idle(UltraArsenal& a, float seconds)
{
    std::vector<UltraFireEvent> all;
    for (float t = 0.0f; t < seconds; t += 0.05f) {
        const auto e = frame(a, {}, 0.05f);
        all.insert(all.end(), e.begin(), e.end());
    }
    return all;
}

// Values go by position: held, pressed, released for the primary, then the same for the alternate.
// A first frame sets held and pressed together, and a release frame has held already off.
const Trigger kFire{true, true, false, false, false, false};
const Trigger kAlt{false, false, false, true, true, false};
const Trigger kAltHold{false, false, false, true, false, false};
const Trigger kAltRelease{false, false, false, false, false, true};

// Holds the alternate for the given seconds, then releases it; all events.
std::vector<UltraFireEvent> altCharge(UltraArsenal& a, float seconds)
{
    // The press frame already counts as one step of the hold, so the loop starts at one step
    // rather than 0. Asking for 0.5 s gives 32 held frames, 0.512 s.
    std::vector<UltraFireEvent> all = frame(a, kAlt);
    for (float t = kArsenalDt; t < seconds; t += kArsenalDt) {
        const auto e = frame(a, kAltHold);
        all.insert(all.end(), e.begin(), e.end());
    }
    const auto e = frame(a, kAltRelease);
    all.insert(all.end(), e.begin(), e.end());
    return all;
}

TEST(UltraArsenal, NamesAndTables)
{
    EXPECT_STREQ(ultraWeaponSlotName(UltraWeaponSlot::Railcannon), "RAIL RIFLE");
    // An unknown slot or fire kind answers "?", but an unknown variant is pulled to the nearest
    // known one: 9 reads as variant 2 and -1 as variant 0.
    EXPECT_STREQ(ultraWeaponSlotName(static_cast<UltraWeaponSlot>(5)), "?");
    EXPECT_STREQ(ultraWeaponVariantName(UltraWeaponSlot::Shotgun, 9), "SAW LAUNCHER");
    EXPECT_STREQ(ultraWeaponVariantName(UltraWeaponSlot::RocketLauncher, -1), "TIME STOP");
    EXPECT_STREQ(ultraWeaponVariantName(static_cast<UltraWeaponSlot>(7), 0), "?");
    EXPECT_STREQ(ultraWeaponFormName(UltraWeaponSlot::Nailgun, UltraWeaponForm::Alternate), "SAWBLADE");
    EXPECT_STREQ(ultraWeaponFormName(UltraWeaponSlot::Railcannon, UltraWeaponForm::Alternate), "STANDARD");
    // Five slots of three variants make 15 standard loadouts; the three slots with an alternate
    // form add 9.
    EXPECT_EQ(ultraWeaponLoadoutCount(), 24);
    EXPECT_STREQ(ultraFireKindName(UltraFireKind::FreezeRockets), "TIME STOP");
    EXPECT_STREQ(ultraFireKindName(static_cast<UltraFireKind>(20)), "?");
    EXPECT_EQ(ultraProjectileForFire(UltraFireKind::Coin), 32);
    EXPECT_EQ(ultraProjectileForFire(UltraFireKind::Overheat), 42);
    for (int k = 0; k < kUltraFireKinds; ++k)
        EXPECT_TRUE(isUltraProjectileVariant(ultraProjectileForFire(static_cast<UltraFireKind>(k))));
    // Ultra projectiles hold the ids 32 to 42, so 31 and 43 are the first ones outside on each
    // side.
    EXPECT_FALSE(isUltraProjectileVariant(31));
    EXPECT_FALSE(isUltraProjectileVariant(43));

    UltraArsenal a;
    EXPECT_EQ(a.displayName(), "PIERCER");
    // Slot 0 is already selected, so asking for it again with cycling on moves to the next
    // variant. The form toggle then succeeds here but is refused on slot 3, which has no
    // alternate.
    a.selectSlot(0, true);
    EXPECT_TRUE(a.toggleForm());
    EXPECT_EQ(a.displayName(), "MARKSMAN SLAB");
    a.selectSlot(3, false);
    EXPECT_FALSE(a.toggleForm());
    EXPECT_EQ(a.displayName(), "ELECTRIC");
}

TEST(UltraArsenal, SelectionCyclesVariantsAndIgnoresUnknownSlots)
{
    UltraArsenal a;
    // Set by hand so that the switch has something to drop: a half-built charge must not pass to
    // the next weapon.
    a.charge = 0.5f;
    a.selectSlot(2, true); // a new slot: selected, variant kept
    EXPECT_EQ(a.slot, UltraWeaponSlot::Nailgun);
    EXPECT_EQ(a.variant(), 0);
    EXPECT_EQ(a.charge, 0.0f);
    a.selectSlot(2, true);
    EXPECT_EQ(a.variant(), 1);
    // From variant 1 the two calls step to 2 and then wrap to 0.
    a.selectSlot(2, true);
    a.selectSlot(2, true);
    EXPECT_EQ(a.variant(), 0);
    // Even with cycling asked for, an unknown slot must leave the variant alone as well as the
    // slot.
    a.selectSlot(7, true);
    a.selectSlot(-1, true);
    EXPECT_EQ(a.slot, UltraWeaponSlot::Nailgun);
    EXPECT_EQ(a.variant(), 0);
    // The variant is clamped from 9 to 2, and the alternate form falls back to standard because
    // this slot has none.
    a.debugSetSlot(4, 9, UltraWeaponForm::Alternate);
    EXPECT_EQ(a.slot, UltraWeaponSlot::RocketLauncher);
    EXPECT_EQ(a.variant(), 2);
    EXPECT_FALSE(a.alternateForm());
}

TEST(UltraArsenal, CoinsRunOutAndComeBack)
{
    UltraArsenal a;
    a.debugSetSlot(0, 1, UltraWeaponForm::Standard);
    EXPECT_EQ(a.coins(), 4);
    const auto e = frame(a, kAlt);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, UltraFireKind::Coin);
    EXPECT_EQ(e[0].speed, 13.0f);
    EXPECT_EQ(a.coins(), 3);
    // The two waits bracket the return of a coin: not yet after about 3.9 s, back by about 4.1 s.
    idle(a, 3.9f);
    EXPECT_EQ(a.coins(), 3);
    idle(a, 0.2f);
    EXPECT_EQ(a.coins(), 4);
    // With no time passing, no coin can come back between tosses, and four tosses in a row also
    // show that a toss has no wait of its own.
    for (int i = 0; i < 4; ++i)
        frame(a, kAlt, 0.0f);
    EXPECT_EQ(a.coins(), 0);
    EXPECT_TRUE(frame(a, kAlt, 0.0f).empty()); // no coin, no toss
}

TEST(UltraArsenal, RailcannonNeedsSixteenSecondsBetweenShots)
{
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        UltraArsenal a;
        a.debugSetSlot(3, v, UltraWeaponForm::Standard);
        const auto shot = frame(a, kFire);
        ASSERT_EQ(shot.size(), 1u);
        // The rail kinds sit at 13, 14 and 15 in variant order, so moving an enumerator breaks
        // this line.
        EXPECT_EQ(static_cast<int>(shot[0].kind), 13 + v);
        EXPECT_EQ(a.railReady(), 0.0f);
        idle(a, 15.9f);
        EXPECT_TRUE(frame(a, kFire, 0.0f).empty());
        idle(a, 0.15f);
        EXPECT_EQ(frame(a, kFire, 0.0f).size(), 1u);
    }
}

// A charged shot fires only on a release with enough charge; every release
// drops the charge.
TEST(UltraArsenal, ChargedRevolverShots)
{
    struct Case {
        int variant;
        float seconds;
        bool fires;
        int32_t bounces;
    };
    const Case cases[] = {
        {0, 0.30f, false, 0}, {0, 0.55f, true, 0}, // piercer: full after 0.5 s
        {2, 0.20f, false, 0}, {2, 0.60f, true, 1}, {2, 1.0f, true, 2}, {2, 3.0f, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variant << " " << c.seconds);
        UltraArsenal a;
        a.debugSetSlot(0, c.variant, UltraWeaponForm::Standard);
        const auto e = altCharge(a, c.seconds);
        EXPECT_EQ(e.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(a.charge, 0.0f);
        // EXPECT_EQ lets the test run on after a mismatch, so the empty check keeps e[0] from
        // reading past an empty vector.
        if (c.fires && !e.empty()) {
            EXPECT_EQ(e[0].kind, c.variant == 0 ? UltraFireKind::PiercerBeam : UltraFireKind::Sharpshooter);
            if (c.variant == 0)
                EXPECT_EQ(e[0].count, 3);
            else
                EXPECT_EQ(e[0].bounces, c.bounces);
        }
    }
    UltraArsenal sharp;
    sharp.debugSetSlot(0, 2, UltraWeaponForm::Standard);
    // Three charged shots use up the supply, and the half-second holds are too short to win one
    // back before the fourth.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(altCharge(sharp, 0.5f).size(), 1u);
    EXPECT_TRUE(altCharge(sharp, 0.5f).empty()); // out of charges
}

TEST(UltraArsenal, ShotgunPumpsAndOverpump)
{
    struct Case {
        int pumps;
        int32_t count;
        float radius;
    };
    // Pumps raise the pellets from 10 to 16 to 24. At the third the shot turns into a blast, with
    // no pellets and a radius of 4.6, and more pumps change nothing.
    for (const Case c : {Case{0, 10, 0.0f}, Case{1, 16, 0.0f}, Case{2, 24, 0.0f}, Case{3, 0, 4.6f}, Case{5, 0, 4.6f}}) {
        SCOPED_TRACE(c.pumps);
        UltraArsenal a;
        a.debugSetSlot(1, 1, UltraWeaponForm::Standard);
        for (int i = 0; i < c.pumps; ++i)
            frame(a, kAlt);
        const auto e = frame(a, kFire);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].count, c.count);
        EXPECT_EQ(e[0].radius, c.radius);
        EXPECT_EQ(a.pumps, 0);
        EXPECT_TRUE(frame(a, kFire).empty()); // cooling down
    }
    UltraArsenal plain;
    plain.debugSetSlot(1, 0, UltraWeaponForm::Standard);
    EXPECT_EQ(frame(plain, kFire).at(0).count, 12);
}

TEST(UltraArsenal, JackhammerChainsawAndNails)
{
    UltraArsenal a;
    a.debugSetSlot(1, 2, UltraWeaponForm::Alternate);
    // Jackhammer: a short hold at running speed hits as hard as a full charge.
    frame(a, kFire);
    for (int i = 0; i < 3; ++i)
        frame(a, {true, false, false, false, false, false});
    // Speed is 0 during the hold and 20 on this frame alone, so the blow has to take it at the
    // moment of release.
    const auto blow = frame(a, {false, false, true, false, false, false}, kArsenalDt, 20.0f);
    ASSERT_EQ(blow.size(), 1u);
    EXPECT_EQ(blow[0].kind, UltraFireKind::Jackhammer);
    EXPECT_FLOAT_EQ(blow[0].damage, 18.0f);
    EXPECT_TRUE(blow[0].alternate);

    // Sawed-on: a hit at once and every 0.22 s while held, a throw on release.
    const auto saw = altCharge(a, 0.5f);
    // A hit and a throw share one fire kind and are told apart by speed, which is 0 for a hit. The
    // 0.22 s between hits rounds up to 14 frames of 0.016 s.
    int hits = 0;
    int throws = 0;
    for (const UltraFireEvent& e : saw) {
        EXPECT_EQ(e.kind, UltraFireKind::Chainsaw);
        (e.speed > 0.0f ? throws : hits) += 1;
    }
    EXPECT_EQ(hits, 3); // at 0, 0.224 and 0.448 s
    EXPECT_EQ(throws, 1);
    EXPECT_TRUE(altCharge(a, 0.1f).empty()); // the saw is away for 3 s

    UltraArsenal n;
    n.debugSetSlot(2, 0, UltraWeaponForm::Standard);
    int nails = 0;
    // Sixty frames are 0.96 s, so 11 to 13 nails means one about every 0.08 s. The press flag is
    // set on the first frame only; holding does the rest.
    for (int i = 0; i < 60; ++i)
        nails += static_cast<int>(frame(n, {true, i == 0, false, false, false, false}).size());
    EXPECT_GE(nails, 11);
    EXPECT_LE(nails, 13);
    EXPECT_GT(n.heat, 0.3f);
    const auto magnet = frame(n, kAlt);
    ASSERT_EQ(magnet.size(), 1u);
    EXPECT_EQ(magnet[0].kind, UltraFireKind::Magnet);
}

TEST(UltraArsenal, FreezeframeTogglesWithItsCooldowns)
{
    UltraArsenal a;
    a.debugSetSlot(4, 0, UltraWeaponForm::Standard);
    auto e = frame(a, kAlt);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, UltraFireKind::FreezeRockets);
    EXPECT_TRUE(e[0].frozen);
    EXPECT_TRUE(a.rocketsFrozen());
    const auto rocket = frame(a, kFire);
    ASSERT_EQ(rocket.size(), 1u);
    EXPECT_TRUE(rocket[0].frozen);
    // Thawing needs just this short gap, while the next freeze has to wait about 10 s after it:
    // refused at 9.8 s, allowed at 10.05 s.
    idle(a, 0.15f);
    e = frame(a, kAlt);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_FALSE(e[0].frozen);
    idle(a, 9.8f);
    EXPECT_TRUE(frame(a, kAlt, 0.0f).empty());
    idle(a, 0.25f);
    EXPECT_EQ(frame(a, kAlt, 0.0f).size(), 1u);
}

TEST(UltraArsenal, FirestarterBurnsFuelAndRecoilDecays)
{
    UltraArsenal a;
    a.debugSetSlot(4, 2, UltraWeaponForm::Standard);
    // Ten seconds of holding with no press frame, so the hold alone starts the spray. Recoil still
    // reads 1 afterwards, so the kicks of many shots do not add up beyond it.
    size_t oil = 0;
    for (int i = 0; i < 200; ++i)
        oil += frame(a, kAltHold, 0.05f).size();
    EXPECT_GT(oil, 40u);
    EXPECT_LT(a.fuel, 0.26f);
    EXPECT_NEAR(a.recoil, 1.0f, 1e-6f);
    idle(a, 0.3f);
    EXPECT_EQ(a.recoil, 0.0f);
    // Frame times are capped at 0.05 s.
    UltraArsenal b;
    b.debugSetSlot(3, 0, UltraWeaponForm::Standard);
    frame(b, kFire);
    // Ten seconds in one frame count as 0.05 s, leaving the rail at 0.05 / 16 = 0.003125 of ready.
    frame(b, {}, 10.0f);
    EXPECT_NEAR(b.railReady(), 0.05f / 16.0f, 1e-6f);
}

// The shot each fire kind sends, and the standard form named so on every slot.
TEST(UltraArsenal, EachFireKindSendsItsShot)
{
    // Indexed by enumerator value, so a new or moved fire kind must be matched here. Ten of the
    // twenty kinds share projectile 35.
    const int shots[kUltraFireKinds] = {35, 35, 35, 35, 35, 32, 33, 34, 35, 36,
                                        37, 42, 35, 35, 38, 35, 39, 40, 41, 35};
    for (int i = 0; i < kUltraFireKinds; ++i)
        EXPECT_EQ(ultraProjectileForFire(static_cast<UltraFireKind>(i)), shots[i]) << "fire kind " << i;
    for (int i = 0; i < kUltraWeaponSlots; ++i) {
        const UltraWeaponSlot slot = static_cast<UltraWeaponSlot>(i);
        EXPECT_EQ(std::string(ultraWeaponFormName(slot, UltraWeaponForm::Standard)), "STANDARD") << i;
        // The name differs from "STANDARD" exactly where the slot has an alternate, which keeps
        // the two functions in step.
        EXPECT_EQ(std::string(ultraWeaponFormName(slot, UltraWeaponForm::Alternate)) != "STANDARD",
                  ultraWeaponHasAlternate(slot))
            << i;
    }
}

} // namespace
} // namespace tevak2
