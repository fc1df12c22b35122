// Every weapon of the Ultra kit in each variant and form, put through the same trigger script, its
// shots written out with the ammo and cooldowns between them; and the name and projectile tables
// read at both ends and one past them.

#include "player/UltraArsenal.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

// Plays one fixed trigger script through each slot, variant and form, and compares the text of all
// the shots with a stored record. Each Press is a run of frames with both triggers held steady;
// fireRun turns these into input frame by frame and writes a line for each event. The texts are
// joined in loop order, so reordering the loops, editing the script or changing a format string
// alters the result just as a weapon change does. The second test records the name and projectile
// tables in the same way.
struct Press {
    int frames;
    bool primary;
    bool alt;
    float speed;
};

// Taps, holds and releases of both triggers, with pauses long enough for the slower cooldowns.
const Press kScript[] = {
    {1, true, false, 0.0f},  {20, false, false, 0.0f}, {60, true, false, 0.0f},  {30, false, false, 0.0f},
    {1, false, true, 0.0f},  {20, false, false, 0.0f}, {90, false, true, 0.0f},  {40, false, false, 0.0f},
    {120, true, false, 9.0f}, {10, false, false, 9.0f}, {45, false, true, 12.0f}, {200, false, false, 0.0f},
    {1, true, false, 0.0f},  {6, false, false, 0.0f},  {1, false, true, 0.0f},  {6, false, false, 0.0f},
    {1, false, true, 0.0f},  {6, false, false, 0.0f},  {1, false, true, 0.0f},  {6, false, false, 0.0f},
    {1, false, true, 0.0f},  {6, false, false, 0.0f},  {1, false, true, 0.0f},  {300, false, false, 0.0f},
    {1, false, true, 0.0f},  {30, true, false, 0.0f},
};

// Starts from a new arsenal, so no cooldown or spent ammo leaks from one loadout into the next.
// The heading prints the form asked for beside the name really in use, and the two can differ on a
// slot with no alternate, where debugSetSlot falls back to standard.
std::string fireRun(int slot, int variant, UltraWeaponForm form)
{
    UltraArsenal a;
    a.debugSetSlot(slot, variant, form);
    std::string text;
    char buf[256];
    std::snprintf(buf, sizeof buf, "slot %d variant %d form %d: %s\n", slot, variant, static_cast<int>(form),
                  a.displayName().c_str());
    text += buf;
    // Kept outside the script loop so that presses and releases are found across the border of two
    // stretches. The opening {1, true} then {20, false} gives a press on frame 0 and a release on
    // frame 1; neighbours with the same trigger state would run on as one hold.
    bool primaryWas = false;
    bool altWas = false;
    int frame = 0;
    for (const Press& p : kScript) {
        // The frame number runs on through the whole script, so a shot that moves by one frame
        // shows up in the record.
        for (int i = 0; i < p.frames; ++i, ++frame) {
            UltraArsenalInput in;
            in.dt = 1.0f / 60.0f;
            in.speed = p.speed;
            in.primaryHeld = p.primary;
            in.primaryPressed = p.primary && !primaryWas;
            in.primaryReleased = !p.primary && primaryWas;
            in.altHeld = p.alt;
            in.altPressed = p.alt && !altWas;
            in.altReleased = !p.alt && altWas;
            primaryWas = p.primary;
            altWas = p.alt;
            for (const UltraFireEvent& e : a.update(in)) {
                // The columns after the bar are read once the update has finished. Two events of
                // the same frame therefore show the same coins, rail, recoil and freeze state, not
                // the state between them.
                std::snprintf(buf, sizeof buf,
                              "  f %4d %s dmg %.3f speed %.3f spread %.3f radius %.3f charge %.3f n %d bounce %d "
                              "%s%s | coins %d rail %.3f recoil %.3f frozen %d\n",
                              frame, ultraFireKindName(e.kind), static_cast<double>(e.damage),
                              static_cast<double>(e.speed), static_cast<double>(e.spread),
                              static_cast<double>(e.radius), static_cast<double>(e.charge), e.count, e.bounces,
                              e.alternate ? "A" : "-", e.frozen ? "F" : "-", a.coins(),
                              static_cast<double>(a.railReady()), static_cast<double>(a.recoil),
                              a.rocketsFrozen() ? 1 : 0);
                text += buf;
            }
        }
    }
    return text;
}

TEST(UltraLoadouts, EveryWeaponFiresTheScriptAsRecorded)
{
    std::string text;
    for (int slot = 0; slot < kUltraWeaponSlots; ++slot)
        for (int variant = 0; variant < 3; ++variant)
            for (const UltraWeaponForm form : {UltraWeaponForm::Standard, UltraWeaponForm::Alternate})
                text += fireRun(slot, variant, form);
    testsupport::expectMatchesRecord("ultra_loadouts", text);
}

// A change detector: the record holds every name-table row and the one past each end.
TEST(UltraLoadouts, NameTablesAnswerAtBothEndsAndPastThemRecord)
{
    std::string text;
    char buf[160];
    // The loop runs one past the last slot on purpose, and the variants are read from -1 to 3, so
    // the record also pins what the tables answer outside their range.
    for (int slot = 0; slot <= kUltraWeaponSlots; ++slot) {
        const auto s = static_cast<UltraWeaponSlot>(slot);
        std::snprintf(buf, sizeof buf, "slot %d %s alt %d form %s/%s variants %s %s %s %s %s\n", slot,
                      ultraWeaponSlotName(s), ultraWeaponHasAlternate(s) ? 1 : 0,
                      ultraWeaponFormName(s, UltraWeaponForm::Standard),
                      ultraWeaponFormName(s, UltraWeaponForm::Alternate), ultraWeaponVariantName(s, -1),
                      ultraWeaponVariantName(s, 0), ultraWeaponVariantName(s, 1), ultraWeaponVariantName(s, 2),
                      ultraWeaponVariantName(s, 3));
        text += buf;
    }
    // Here too the last pass is one beyond the known kinds.
    for (int kind = 0; kind <= kUltraFireKinds; ++kind) {
        const auto k = static_cast<UltraFireKind>(kind);
        std::snprintf(buf, sizeof buf, "fire %d %s projectile %d\n", kind, ultraFireKindName(k),
                      ultraProjectileForFire(k));
        text += buf;
    }
    text += "loadouts " + std::to_string(ultraWeaponLoadoutCount()) + "\n";
    testsupport::expectMatchesRecord("ultra_names", text);
}

} // namespace
} // namespace tevak2
