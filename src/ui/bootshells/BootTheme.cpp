/*
 * Sends a boot shell to its own length, tone steps, cues, completion test and drawing. An elapsed
 * time goes through bootToneStep to become a step number, and bootCues turns that shell and step
 * into the sounds listed in one constant table. The length, step, cue, completion and drawing
 * calls pass the shell through themedShell before choosing, so they agree on which shell an
 * unknown value falls back to. Nothing here keeps state between calls, so the functions can be
 * called in any order.
 */
#include "ui/bootshells/BootShells.h"

#include "ui/Menus.h"

namespace tevak2 {

namespace {

struct ThemeCueRow {
    BootShell shell; // FirstRun stands for the default opening
    // Matched for equality in bootCues, so it must be a number that the shell's tone step function
    // can return; for the default opening that is 0 to 4.
    int step;
    BootCue cues[3];
    // How many entries of cues are filled, at most 3. The rest are zero-initialised and must stay
    // outside the range that bootCues copies.
    int count;
};

// A steady note repeats hz as both start and end frequency, and the leading false tells it apart
// from a sweep.
constexpr BootCue cueTone(float hz, float seconds, float volume)
{
    return {false, hz, hz, seconds, volume};
}

constexpr BootCue cueSweep(float from, float to, float seconds, float volume)
{
    return {true, from, to, seconds, volume};
}

// One row per shell and step; bootCues stops at the first match, so a second row with the same
// pair would never be reached. Cues in one row belong to the same step, such as the 392.0 and
// 587.33 tones of Orbital step 2.
const ThemeCueRow kThemeCueRows[] = {
    {BootShell::Ribbonmenu, 0, {cueSweep(65.41f, 130.81f, 3.2f, 0.022f), cueSweep(98.0f, 196.0f, 3.0f, 0.014f)}, 2},
    {BootShell::Ribbonmenu, 1, {cueSweep(523.25f, 783.99f, 2.2f, 0.01f)}, 1},
    {BootShell::Ribbonmenu, 2, {cueTone(392.0f, 2.2f, 0.03f), cueTone(587.33f, 2.0f, 0.02f), cueTone(783.99f, 1.8f, 0.012f)}, 3},
    {BootShell::Tonal3, 0, {cueTone(659.25f, 0.18f, 0.016f), cueTone(783.99f, 0.18f, 0.012f)}, 2},
    {BootShell::Tonal3, 1, {cueSweep(392.0f, 783.99f, 0.45f, 0.016f)}, 1},
    {BootShell::Tonal3, 2, {cueTone(1046.5f, 0.9f, 0.018f), cueTone(1318.51f, 0.8f, 0.01f)}, 2},
    {BootShell::Herocard, 0, {cueTone(87.31f, 0.62f, 0.075f), cueTone(174.61f, 0.44f, 0.048f), cueTone(1046.5f, 0.1f, 0.03f)}, 3},
    {BootShell::Herocard, 1, {cueSweep(392.0f, 110.0f, 0.42f, 0.034f), cueTone(65.41f, 0.75f, 0.058f)}, 2},
    {BootShell::Herocard, 2, {cueTone(523.25f, 0.55f, 0.026f), cueTone(784.0f, 0.7f, 0.017f)}, 2},
    {BootShell::Herocard, 3, {cueSweep(220.0f, 55.0f, 0.7f, 0.022f)}, 1},
    {BootShell::Portalverse, 0, {cueSweep(70.0f, 196.0f, 0.85f, 0.028f)}, 1},
    {BootShell::Portalverse, 1, {cueTone(233.08f, 0.18f, 0.036f), cueTone(349.23f, 0.16f, 0.022f)}, 2},
    {BootShell::Portalverse, 2, {cueTone(392.0f, 0.55f, 0.048f), cueTone(587.33f, 0.7f, 0.034f), cueTone(784.0f, 0.4f, 0.02f)}, 3},
    {BootShell::Portalverse, 3, {cueSweep(659.25f, 110.0f, 0.8f, 0.02f)}, 1},
    {BootShell::Orbital, 1, {cueSweep(130.81f, 196.0f, 2.1f, 0.016f)}, 1},
    {BootShell::Orbital, 2, {cueTone(392.0f, 0.9f, 0.06f), cueTone(587.33f, 0.8f, 0.03f)}, 2},
    {BootShell::Orbital, 3, {cueTone(493.88f, 0.95f, 0.056f), cueTone(739.99f, 0.85f, 0.028f)}, 2},
    {BootShell::Orbital, 4, {cueTone(783.99f, 1.6f, 0.062f), cueTone(1174.66f, 1.4f, 0.03f), cueTone(391.99f, 1.8f, 0.034f)}, 3},
    {BootShell::CubeBoot, 0, {cueSweep(73.42f, 110.0f, 2.2f, 0.016f)}, 1},
    {BootShell::CubeBoot, 1, {cueTone(293.66f, 0.72f, 0.036f), cueTone(440.0f, 0.68f, 0.022f)}, 2},
    {BootShell::CubeBoot, 2, {cueTone(587.33f, 0.82f, 0.04f), cueTone(880.0f, 0.76f, 0.02f)}, 2},
    {BootShell::CubeBoot, 3, {cueSweep(220.0f, 659.25f, 1.15f, 0.024f)}, 1},
    {BootShell::CubeBoot, 4, {cueTone(739.99f, 1.35f, 0.05f), cueTone(1108.73f, 1.2f, 0.026f), cueTone(1318.51f, 0.92f, 0.016f)}, 3},
    {BootShell::Corvanel, 0, {cueTone(196.0f, 0.55f, 0.028f), cueTone(261.63f, 0.7f, 0.018f)}, 2},
    {BootShell::Corvanel, 1, {cueTone(329.63f, 0.8f, 0.022f), cueTone(392.0f, 0.65f, 0.016f)}, 2},
    {BootShell::Corvanel, 2, {cueSweep(261.63f, 130.81f, 0.55f, 0.018f)}, 1},
    {BootShell::Whitespace, 0, {cueSweep(98.0f, 130.81f, 1.2f, 0.01f)}, 1},
    {BootShell::Whitespace, 1, {cueTone(523.25f, 0.3f, 0.02f)}, 1},
    {BootShell::Whitespace, 2, {cueTone(523.25f, 0.3f, 0.02f)}, 1},
    {BootShell::Whitespace, 3, {cueTone(392.0f, 0.3f, 0.02f)}, 1},
    {BootShell::Whitespace, 4, {cueTone(82.41f, 0.7f, 0.07f), cueTone(110.0f, 0.55f, 0.04f)}, 2},
    {BootShell::Whitespace, 5, {cueTone(659.25f, 1.2f, 0.022f), cueTone(987.77f, 1.4f, 0.014f)}, 2},
    {BootShell::FirstRun, 0, {cueSweep(174.61f, 349.23f, 7.8f, 0.018f), cueSweep(261.63f, 220.0f, 8.0f, 0.016f), cueSweep(523.25f, 783.99f, 7.2f, 0.012f)}, 3},
    {BootShell::FirstRun, 1, {cueSweep(329.63f, 659.25f, 5.9f, 0.019f), cueSweep(493.88f, 987.77f, 5.6f, 0.014f)}, 2},
    {BootShell::FirstRun, 2, {cueTone(659.25f, 0.8f, 0.03f), cueTone(987.77f, 1.1f, 0.021f)}, 2},
    {BootShell::FirstRun, 3, {cueSweep(587.33f, 1174.66f, 2.2f, 0.026f), cueSweep(880.0f, 1760.0f, 2.5f, 0.016f)}, 2},
    {BootShell::FirstRun, 4, {cueTone(1318.51f, 1.35f, 0.024f), cueTone(1975.53f, 1.65f, 0.014f)}, 2},
};

// The default opening counts strictly past its thresholds, unlike the themes.
int openingToneStep(float t)
{
    // Thresholds are tested from the latest to the earliest, because a late time passes the lower
    // ones too. At t = 5.02 exactly the second test fails and the third gives 2; at t = 0.68 the
    // result is -1, which has no row in the cue table.
    if (t > 7.05f)
        return 4;
    if (t > 5.02f)
        return 3;
    if (t > 4.55f)
        return 2;
    if (t > 1.42f)
        return 1;
    if (t > 0.68f)
        return 0;
    return -1;
}

// A value outside the themes reads as the ribbonmenu shell, as its name does.
BootShell themedShell(BootShell shell)
{
    const int v = static_cast<int>(shell);
    // Accepts 1 to 8 and 10, so 0, 9, 11 and negative values take the fallback. A new shell must
    // have its number admitted here, or its cases in the switches below are never chosen.
    if ((v >= 1 && v <= 8) || v == 10)
        return shell;
    return BootShell::Ribbonmenu;
}

} // namespace

// An unknown value counts as themed, since it has already become Ribbonmenu when the comparison is
// made.
bool bootHasTheme(BootShell shell)
{
    return themedShell(shell) != BootShell::FirstRun;
}

bool shellHasMenus(BootShell shell)
{
    // Compares the raw value without the fallback. Unknown values give false, which is also the
    // answer for Ribbonmenu.
    return shell == BootShell::Orbital || shell == BootShell::CubeBoot || shell == BootShell::Corvanel ||
           shell == BootShell::Whitespace;
}

float bootLength(BootShell shell)
{
    switch (themedShell(shell)) {
    case BootShell::Herocard: return herocard::duration();
    case BootShell::Orbital: return orbital::bootDuration();
    case BootShell::Portalverse: return portalverse::bootDuration();
    case BootShell::Tonal3: return material::bootDuration();
    case BootShell::CubeBoot: return cubeboot::bootDuration();
    case BootShell::Corvanel: return corvanel::bootDuration();
    case BootShell::Whitespace: return whitespace::bootDuration();
    case BootShell::FirstRun: return Menus::openingDuration();
    // Reached for Ribbonmenu, and so for unknown values as well.
    default: return ribbonmenu::bootDuration();
    }
}

int bootToneStep(BootShell shell, float t)
{
    switch (themedShell(shell)) {
    case BootShell::Herocard: return herocard::toneStep(t);
    case BootShell::Orbital: return orbital::toneStep(t);
    case BootShell::Portalverse: return portalverse::toneStep(t);
    case BootShell::Tonal3: return material::toneStep(t);
    case BootShell::CubeBoot: return cubeboot::toneStep(t);
    case BootShell::Corvanel: return corvanel::toneStep(t);
    case BootShell::Whitespace: return whitespace::toneStep(t);
    case BootShell::FirstRun: return openingToneStep(t);
    default: return ribbonmenu::toneStep(t);
    }
}

BootCues bootCues(BootShell shell, int step)
{
    const BootShell key = themedShell(shell);
    // A linear scan is enough for a table this small. A step without a row, such as Orbital step 0
    // or -1, falls through to the empty result.
    for (const ThemeCueRow& row : kThemeCueRows) {
        if (row.shell == key && row.step == step)
            return BootCues(row.cues, row.cues + row.count);
    }
    return {};
}

// Herocard and the default opening take completion from their own frame state at t. The other
// shells are complete once t reaches their length, the end itself included: Corvanel, 2.5 long, is
// complete at t = 2.5.
bool bootComplete(BootShell shell, float t)
{
    switch (themedShell(shell)) {
    case BootShell::Herocard: return herocard::frameAt(t).complete;
    case BootShell::FirstRun: return Menus::openingFrame(t).complete;
    default: return t >= bootLength(shell);
    }
}

// Of the shells drawn here, CubeBoot alone is handed reducedMotion; for the others the flag has no
// effect at this level.
void drawBoot(HudRenderer& hud, BootShell shell, float t, bool reducedMotion)
{
    switch (themedShell(shell)) {
    case BootShell::Herocard: herocard::card(hud, t, "TEVAK 2"); break;
    case BootShell::Orbital: orbital::boot(hud, t); break;
    case BootShell::Portalverse: portalverse::boot(hud, t); break;
    case BootShell::Tonal3: material::boot(hud, t); break;
    case BootShell::CubeBoot: cubeboot::boot(hud, t, reducedMotion); break;
    case BootShell::Corvanel: corvanel::boot(hud, t); break;
    case BootShell::Whitespace: whitespace::boot(hud, t); break;
    case BootShell::FirstRun: Menus::opening(hud, t); break;
    default: ribbonmenu::boot(hud, t); break;
    }
}

} // namespace tevak2
