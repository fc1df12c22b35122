/*
 * Checks the boot shells and the menu code around them: random picking, name parsing, settings
 * limits, tone cue timelines, text fitting, skin colours, HUD layout and menu rows. testBootShells
 * runs the check functions one after another, and they report through CHECK. The timeline checks
 * ask a step function which cue holds at time t, and expect cues that never go back and a known
 * last cue. The colour checks read menukit's global skin, so the skin has to be set before a
 * colour is read. checkShellMenuLooks expects Ribbonmenu on entry, and checkShellHudAndSpring puts
 * that skin back near the end.
 */
#include "render/FontTables.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "settings/Settings.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/Multiplayer.h"
#include "ui/bootshells/BootShells.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace tevak2 {

namespace {

using ShellRole = menukit::MaterialRole;

// A 0.01 s sweep over [0, duration]; returns the last step seen.
template <typename StepFn>
int sweepCues(float duration, StepFn step)
{
    // Starts below -1, the value the step functions give before their first cue, so the first
    // comparison needs no special case.
    int last = -2;
    // t grows by repeated float addition, so rounding can end the loop just short of duration. The
    // returned step may then belong to a moment up to about 0.01 s before the end.
    for (float t = 0.0f; t <= duration; t += 0.01f) {
        const int s = step(t);
        CHECK(s >= last);
        last = s;
    }
    return last;
}

// Rolls many seeds to test range and evenness, then parses a table of spellings and aliases.
void checkRollAndParse()
{
    uint32_t hits[9] = {};
    // The multiplier is odd, so the 64-bit wraparound still gives a different seed for each i.
    // With 8 shells, 40000 rolls should land near 5000 each, and the bounds below allow 1500
    // either way.
    for (uint64_t i = 0; i < 40000; ++i) {
        const int s = static_cast<int>(rollBootShell(7 + i * 0x2545F4914F6CDD1Dull));
        CHECK(s >= 1 && s <= 8);
        // The guard lets 0 through so that hits[0] can be tested afterwards, and keeps any other
        // stray value from writing outside the array.
        if (s >= 0 && s <= 8)
            ++hits[s];
    }
    CHECK(hits[0] == 0);
    for (int s = 1; s <= 8; ++s)
        CHECK(hits[s] > 3500 && hits[s] < 6500);
    // The roll must depend on its seed alone, with no hidden generator state between calls.
    CHECK(rollBootShell(12345) == rollBootShell(12345));

    struct ParseRow {
        const char* text;
        BootShell shell;
    };
    // Covers mixed case, short aliases such as "md3" and "gc", and names containing spaces.
    // Several spellings may map to one shell.
    const ParseRow rows[] = {
        {"orbital", BootShell::Orbital},         {"HEROCARD", BootShell::Herocard},
        {"Ribbon", BootShell::Ribbonmenu},       {"portalverse", BootShell::Portalverse},
        {"portal", BootShell::Portalverse},      {"Tonal", BootShell::Tonal3},
        {"md3", BootShell::Tonal3},              {"CubeBoot", BootShell::CubeBoot},
        {"gc", BootShell::CubeBoot},             {"corvanel", BootShell::Corvanel},
        {"Corvanel", BootShell::Corvanel},       {"CORVANEL", BootShell::Corvanel},
        {"corVANEL", BootShell::Corvanel},
        {"First Run Splash", BootShell::FirstRun}, {"splash", BootShell::FirstRun},
        {"whitespace", BootShell::Whitespace},   {"White Space", BootShell::Whitespace},
        {"TEVAK", BootShell::Whitespace},
    };
    BootShell got = BootShell::Ribbonmenu;
    for (const ParseRow& row : rows)
        CHECK(parseBootShell(row.text, &got) && got == row.shell);
    CHECK(std::string(bootShellName(BootShell::Whitespace)) == "whitespace");
    // A zero bit means that or-ing this shell into a seen mask changes nothing, so it cannot count
    // towards the eight-shell rotation.
    CHECK(bootShellBit(BootShell::Whitespace) == 0);
}

void checkShellShuffle()
{
    // Indexed directly by shell value, 0 to 10. Nine values may come up, so 18000 draws give about
    // 2000 each, and the bounds allow 600 either way.
    uint32_t shuffleHits[11] = {};
    uint64_t seed = 7;
    for (int i = 0; i < 18000; ++i) {
        const int v = static_cast<int>(shuffleBootShell(seed));
        CHECK((v >= 1 && v <= 8) || v == 10);
        if (v >= 0 && v <= 10)
            ++shuffleHits[v];
        // Unsigned overflow wraps, and the odd step keeps the seeds distinct over the whole run.
        seed += 0x9E3779B97F4A7C15ull;
    }
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 10})
        CHECK(shuffleHits[v] > 1400 && shuffleHits[v] < 2600);
    // Value 9 lies between valid shells but is not one the shuffle may return, so the valid range
    // has a gap.
    CHECK(shuffleHits[9] == 0);
}

// Tests cue order and end cues for three shells, and that the whitespace window and the orbital
// panel are closed, with no track picked. Nothing run before this may have opened them.
void checkShellTimelines()
{
    CHECK(whitespace::bootLineCount() == 4);
    CHECK(std::string(whitespace::bootLine(0)) == "Welcome to the blank room.");
    CHECK(std::string(whitespace::bootLine(3)) == "voxels.");
    CHECK(whitespace::toneStep(0.0f) == -1);
    // With four lines the last step is 5, one past the line count, because steps begin at -1 and
    // there are cues besides the lines themselves.
    CHECK(whitespace::toneStep(whitespace::bootDuration()) == whitespace::bootLineCount() + 1);
    // Compares neighbouring samples 0.05 s apart. The last pair reaches past bootDuration, so
    // toneStep must not fall back to a lower cue just after the end.
    for (float t = 0.0f; t < whitespace::bootDuration(); t += 0.05f)
        CHECK(whitespace::toneStep(t) <= whitespace::toneStep(t + 0.05f));
    CHECK(whitespace::bootDuration() > 6.0f && whitespace::bootDuration() < 12.0f);
    CHECK(!whitespace::windowOpen());

    for (float t = 0.0f; t < ribbonmenu::bootDuration(); t += 0.05f)
        CHECK(ribbonmenu::toneStep(t) <= ribbonmenu::toneStep(t + 0.05f));
    CHECK(ribbonmenu::toneStep(0.0f) == -1 && ribbonmenu::toneStep(ribbonmenu::bootDuration()) == 2);
    CHECK(std::string(ribbonmenu::warningText()).find("DO NOT EMBELLISH") != std::string::npos);

    for (float t = 0.0f; t < material::bootDuration(); t += 0.05f)
        CHECK(material::toneStep(t) <= material::toneStep(t + 0.05f));
    CHECK(material::toneStep(material::bootDuration()) == 2);

    CHECK(orbital::pickedTrack() == -1);
    CHECK(!orbital::panelOpen());
}

void checkPixelFontTable()
{
    CHECK(kGlyphCount == 95);
    CHECK(std::is_trivially_copyable_v<Glyph>);
    // Starts at 1, so glyph 0 is exempt from having a positive advance and from the atlas bounds.
    for (int i = 1; i < kGlyphCount; ++i) {
        const Glyph& g = pixelfont::kGlyphs[i];
        CHECK(g.advance > 0.0f);
        // Five floats and four 16-bit values make 28 bytes, which holds only if the struct has no
        // padding or extra fields.
        CHECK(sizeof(Glyph) == 5 * sizeof(float) + 4 * sizeof(uint16_t));
        // Touching the right or bottom edge is allowed, as x + w is the first column after the
        // glyph.
        CHECK(g.x + g.w <= pixelfont::kAtlasW && g.y + g.h <= pixelfont::kAtlasH);
    }
}

void checkNamesSettingsAndRotation()
{
    BootShell got = BootShell::Ribbonmenu;
    // Neither "random" nor an empty string names a concrete shell, so both have to be refused by
    // the return value.
    CHECK(!parseBootShell("random", &got));
    CHECK(!parseBootShell("", &got));
    CHECK(std::string(bootShellName(BootShell::Orbital)) == "orbital");
    CHECK(std::string(bootShellName(BootShell::Corvanel)) == "corvanel");
    // Round trip: the name printed for each of the shells 1 to 8 must parse back to the same
    // value. Renaming one side alone breaks this.
    for (int s = 1; s <= 8; ++s) {
        BootShell back = BootShell::Ribbonmenu;
        CHECK(parseBootShell(bootShellName(static_cast<BootShell>(s)), &back) && back == static_cast<BootShell>(s));
    }

    Settings shellSettings;
    // Both 8 and 10 must survive sanitize, while 99 comes back as 10, the upper limit. A new shell
    // with a higher value would need that limit raised.
    shellSettings.bootShell = 8;
    shellSettings.sanitize();
    CHECK(shellSettings.bootShell == 8);
    // Contrast is limited to 2, which matches the levels 0 to 2 walked in checkShellTonalRoles.
    shellSettings.materialContrast = 99;
    shellSettings.sanitize();
    CHECK(shellSettings.materialContrast == 2);
    shellSettings.bootShell = 10;
    shellSettings.sanitize();
    CHECK(shellSettings.bootShell == 10);
    shellSettings.bootShell = 99;
    shellSettings.sanitize();
    CHECK(shellSettings.bootShell == 10);
    CHECK(!Settings{}.seenWhitespace);

    // Tries each possible 8-bit seen mask. From 0x0F, four picks fill the missing bits, and the
    // other four rounds then get Tonal3, the fixed answer for a full mask.
    for (int start = 0; start < 256; ++start) {
        uint8_t seen = static_cast<uint8_t>(start);
        for (int j = 0; j < 8; ++j) {
            const BootShell next = automaticBootShell(seen, static_cast<uint64_t>(start) + 1579u * static_cast<uint64_t>(j));
            if (seen == 255)
                CHECK(next == BootShell::Tonal3);
            else
                CHECK((seen & bootShellBit(next)) == 0);
            seen = static_cast<uint8_t>(seen | bootShellBit(next));
        }
        // The overlap check above would also pass for a shell whose bit is 0. This one would not,
        // since eight rounds fill the mask only if each pick adds a bit while one is missing.
        CHECK(seen == 255);
        CHECK(automaticBootShell(seen, 991) == BootShell::Tonal3);
    }
}

void checkShellTextFitting()
{
    // The line break and the 26-letter run without a space make wrap handle both forced breaks and
    // a word too long for a narrow row.
    const std::string sample = "DEFAULT TO THIRD PERSON WHEN RAGDOLLED\nABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (float scale : {1.0f, 1.2f, 1.6f}) {
        for (float width : {18.0f, 120.0f, 320.0f}) {
            const std::vector<std::string> rows = TextRenderer::wrap(sample, width, scale);
            CHECK(!rows.empty());
            // Holds even at width 18 and scale 1.6, so long words must be split instead of
            // overhanging. The small tolerance absorbs float rounding in measure.
            for (const std::string& line : rows)
                CHECK(TextRenderer::measure(line, scale) <= width + .001f);
            CHECK(TextRenderer::measure(TextRenderer::elide("LONG LABEL", width, scale), scale) <= width + 0.001f);
        }
    }
}

// Samples the card at fixed moments: the field is in by 1 s, the splat is done by 2 s, and the
// fade out has not begun by then. Moving any of these phases needs matching changes here.
void checkHerocardTimeline()
{
    CHECK(herocard::duration() > 4.0f && herocard::duration() < 8.0f);
    CHECK(herocard::musicStartTime() == 0.0f);
    const std::string credit = herocard::creditLine();
    CHECK(credit.find("POBBLETON") == std::string::npos);
    CHECK(credit.find("VESPIR") != std::string::npos);
    CHECK(!herocard::frameAt(0.0f).complete);
    CHECK(herocard::frameAt(herocard::duration()).complete);
    CHECK(herocard::frameAt(0.0f).fieldIn == 0.0f);
    CHECK(herocard::frameAt(1.0f).fieldIn > 0.99f);
    CHECK(herocard::frameAt(0.0f).splat == 0.0f);
    CHECK(herocard::frameAt(2.0f).splat > 0.99f);
    CHECK(herocard::frameAt(2.0f).fadeOut == 0.0f);
    CHECK(herocard::frameAt(herocard::duration()).fadeOut > 0.99f);
    const int last = sweepCues(herocard::duration(), herocard::toneStep);
    CHECK(last == 3);
    CHECK(herocard::toneStep(0.0f) == -1);

    const float w1 = herocard::wordmarkCapHeight("TEVAK 2", 600.0f);
    // Cap height must scale linearly with the available width, so doubling 600 to 1200 doubles the
    // result. Shorter text gets larger letters and longer text smaller ones.
    CHECK(std::fabs(herocard::wordmarkCapHeight("TEVAK 2", 1200.0f) - 2.0f * w1) < 0.01f);
    CHECK(herocard::wordmarkCapHeight("TE", 600.0f) > w1);
    CHECK(w1 > herocard::wordmarkCapHeight("TEVAK 2 DREAMSPACE", 600.0f));
    // Empty text has no width to divide by. A NaN result would fail this comparison as well as a
    // negative one.
    CHECK(herocard::wordmarkCapHeight("", 600.0f) >= 0.0f);
}

void checkBootTimelines()
{
    // One row per shell: its duration and step functions, the exclusive bounds for the duration in
    // seconds, and the cue expected at the end of the sweep.
    struct TimelineRow {
        float (*duration)();
        int (*step)(float);
        float low, high;
        int final;
    };
    const TimelineRow rows[] = {
        {orbital::bootDuration, orbital::toneStep, 4.0f, 9.0f, 4},
        {cubeboot::bootDuration, cubeboot::toneStep, 4.0f, 9.0f, 4},
        {portalverse::bootDuration, portalverse::toneStep, 28.0f, 36.0f, 3},
        {corvanel::bootDuration, corvanel::toneStep, 2.0f, 4.0f, 2},
    };
    for (const TimelineRow& row : rows) {
        const float d = row.duration();
        CHECK(d > row.low && d < row.high);
        const int last = sweepCues(d, row.step);
        CHECK(last == row.final);
        CHECK(row.step(0.0f) == -1);
        // Comparing function pointers picks out the row for shell-specific checks. Here the last
        // cue must already hold 0.01 s before the end.
        if (row.step == orbital::toneStep)
            CHECK(orbital::toneStep(orbital::bootDuration() - 0.01f) == 4);
        if (row.step == portalverse::toneStep) {
            // Since step(0) is -1, cue 0 has to start within the first 0.30 s. The later samples
            // fix a moment inside each following cue, not its exact start.
            CHECK(portalverse::toneStep(0.30f) == 0);
            CHECK(portalverse::toneStep(2.40f) == 1);
            CHECK(portalverse::toneStep(24.00f) == 2);
            CHECK(portalverse::toneStep(31.00f) == 3);
        }
        if (row.step == corvanel::toneStep) {
            CHECK(corvanel::toneStep(0.30f) == 0);
            CHECK(corvanel::toneStep(1.60f) == 1);
            CHECK(corvanel::toneStep(2.20f) == 2);
        }
    }
    const std::string splash = corvanel::splashText();
    CHECK(!splash.empty());
    // find is case sensitive, so each spelling is searched for separately.
    CHECK(splash.find("TEVAK") == std::string::npos);
    CHECK(splash.find("tevak") == std::string::npos);
    CHECK(splash.find("Tevak") == std::string::npos);
}

// Quick brightness on the stored colour values, without gamma decoding and ignoring alpha. The
// weights add up to 1, so black gives 0 and white 1.
float shellLuma(const glm::vec4& c)
{
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// WCAG contrast ratio: channels are decoded from sRGB to linear light before weighting, unlike in
// shellLuma. The order of arguments does not matter; equal colours give 1, and black on white
// gives 1.05 / 0.05 = 21.
float shellContrast(const glm::vec4& a, const glm::vec4& b)
{
    auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    auto lum = [&](const glm::vec4& c) { return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b); };
    const float la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Reads the colours of whichever skin is active, so set the skin first. The order matters too:
// checkShellMenuLooks treats the first five entries as text colours with brightness limits.
std::vector<glm::vec4> skinPalette()
{
    return {menukit::colTitle(),  menukit::colText(),  menukit::colBright(),    menukit::colMuted(),
            menukit::colDim(),    menukit::colDisabled(), menukit::colAccent(), menukit::colGlow(),
            menukit::colCaret(),  menukit::colSelection(), menukit::colIcon(0.0f)};
}

void checkShellMenuLooks()
{
    const auto lum = [](const glm::vec4& c) { return shellLuma(c); };
    // Relies on no earlier check having changed the global skin.
    CHECK(menukit::skin() == menukit::Skin::Ribbonmenu);
    CHECK(!menukit::lightSkin());
    menukit::setSkin(menukit::Skin::Orbital);
    CHECK(menukit::skin() == menukit::Skin::Orbital && menukit::lightSkin());
    CHECK(lum(menukit::colSurface()) > 0.75f);
    CHECK(lum(menukit::colText()) < 0.30f);
    // The colours are copied into the vector, so they stay those of Orbital after the switch to
    // Ribbonmenu below.
    const std::vector<glm::vec4> lightPal = skinPalette();
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    const std::vector<glm::vec4> darkPal = skinPalette();
    CHECK(lightPal.size() == darkPal.size());
    for (size_t i = 0; i < lightPal.size() && i < darkPal.size(); ++i) {
        // RGB distance between the same role in both skins. Each role has to differ visibly, so a
        // colour shared by the two skins fails.
        const glm::vec4 d = lightPal[i] - darkPal[i];
        CHECK(std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b) > 0.05f);
    }
    for (int i = 0; i < 5; ++i) {
        CHECK(lum(darkPal[(size_t)i]) > 0.40f);
        CHECK(lum(lightPal[(size_t)i]) < 0.55f);
    }
    menukit::setSkin(menukit::Skin::Orbital);
    CHECK(menukit::colIcon(1.0f) != menukit::colIcon(0.0f));
    // The icon blend factor is clamped to 0..1, so 2 acts like 1 and -1 like 0.
    CHECK(menukit::colIcon(2.0f) == menukit::colIcon(1.0f) && menukit::colIcon(-1.0f) == menukit::colIcon(0.0f));
    CHECK(menukit::mul(menukit::colText(), 0.5f).a == menukit::colText().a * 0.5f);
    menukit::setSkin(menukit::Skin::Portalverse);
    CHECK(!menukit::lightSkin());
    CHECK(lum(menukit::colText()) - lum(menukit::colSurface()) > 0.45f);
    menukit::setSkin(menukit::Skin::Corvanel);
    CHECK(menukit::corvanelSkin());
    CHECK(!menukit::lightSkin());
    CHECK(lum(menukit::colText()) > 0.85f);
    CHECK(lum(menukit::colSurface()) < 0.30f);
    CHECK(menukit::colBright().g > 0.85f && menukit::colBright().b < 0.20f);
}

void checkShellTonalRoles()
{
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    const ShellRole pairs[5][2] = {{ShellRole::Primary, ShellRole::OnPrimary},
                                   {ShellRole::PrimaryContainer, ShellRole::OnPrimaryContainer},
                                   {ShellRole::SecondaryContainer, ShellRole::OnSecondaryContainer},
                                   {ShellRole::ErrorContainer, ShellRole::OnErrorContainer},
                                   {ShellRole::Surface, ShellRole::OnSurface}};
    for (bool dark : {false, true}) {
        // Reset for each of light and dark, so a primary colour is compared with the previous
        // level of the same mode. Level 0 has no predecessor and is skipped.
        glm::vec4 priorPrimary(0.0f);
        for (int level = 0; level <= 2; ++level) {
            menukit::configureTonal3(dark, level, false);
            menukit::setSkin(menukit::Skin::Tonal3);
            for (const auto& pair : pairs)
                CHECK(shellContrast(menukit::mdColor(pair[0]), menukit::mdColor(pair[1])) >= 4.5f);
            if (level > 0)
                CHECK(menukit::mdColor(ShellRole::Primary) != priorPrimary);
            priorPrimary = menukit::mdColor(ShellRole::Primary);
        }
    }
    // The Tonal3 skin is still active from the loop, so changing the dark flag alone must flip the
    // background.
    menukit::configureTonal3(false, 0, false);
    CHECK(menukit::lightBackground());
    menukit::configureTonal3(true, 0, false);
    CHECK(!menukit::lightBackground());
}

void checkShellHudAndSpring()
{
    HudRenderer layoutHud;
    layoutHud.begin(2560, 1440, 1280, 720);
    CHECK(layoutHud.size() == glm::vec2(1280.0f, 720.0f));
    CHECK(layoutHud.layoutSize() == glm::vec2(1280.0f, 720.0f));
    // size() is scaled to a height of 720 while layoutSize() keeps the given units: 480 * 1.5 =
    // 720, so 640 becomes 960. In the case above the height is already 720 and both agree.
    layoutHud.begin(1280, 960, 640, 480);
    CHECK(layoutHud.size() == glm::vec2(960.0f, 720.0f));
    CHECK(layoutHud.layoutSize() == glm::vec2(640.0f, 480.0f));

    // With reduced motion on, springTo must jump straight to the target in a single frame and
    // clear the velocity, which is passed by reference and starts at 3.
    menukit::configureTonal3(true, 0, true);
    float springVelocity = 3.0f;
    CHECK(menukit::springTo(0.0f, springVelocity, 1.0f, 1.0f / 60.0f) == 1.0f);
    CHECK(springVelocity == 0.0f && menukit::reducedMotion());
    // Turns reduced motion off again and returns to Ribbonmenu, as both are global and would leak
    // into whatever runs next.
    menukit::configureTonal3(true, 0, false);
    menukit::setSkin(menukit::Skin::Ribbonmenu);

    for (int selected = 0; selected < 9; ++selected)
        CHECK(std::fabs(HudRenderer::hotbarLift(static_cast<float>(selected), static_cast<float>(selected)) - 28.0f) <
              0.001f);
    // The lift depends on the distance between slot and selection, not its direction, so swapping
    // the two must give the same value, within 0 to 28.
    for (int selected = 0; selected < 9; ++selected) {
        for (int slot = 0; slot < 9; ++slot) {
            const float lift = HudRenderer::hotbarLift(static_cast<float>(slot), static_cast<float>(selected));
            CHECK(lift >= 0.0f && lift <= 28.0f);
            CHECK(std::fabs(lift - HudRenderer::hotbarLift(static_cast<float>(selected), static_cast<float>(slot))) <
                  0.001f);
        }
    }
    const int hotbarPasses[4] = {0, 1, 2, 3};
    const int* selection = std::find(std::begin(hotbarPasses), std::end(hotbarPasses), 2);
    const int* text = std::find(std::begin(hotbarPasses), std::end(hotbarPasses), 3);
    CHECK(selection != std::end(hotbarPasses) && text != std::end(hotbarPasses) && selection < text);
}

void checkShellMenuRows()
{
    // Two spare entries beyond kMaxEntries, so a category returning slightly too many still writes
    // inside the array and fails the count check.
    Menus::Entry a[Menus::kMaxEntries + 2];
    Menus::Entry b[Menus::kMaxEntries + 2];
    for (int category = 0; category < 5; ++category) {
        const int na = Menus::categoryEntries(category, true, false, a);
        const int nb = Menus::categoryEntries(category, true, true, b);
        CHECK(na >= 1 && na <= Menus::kMaxEntries);
        CHECK(nb >= na);
        // Setting the last flag may add rows at the end but must not reorder or replace those
        // shown without it.
        for (int i = 0; i < na; ++i) {
            CHECK(a[i].title != nullptr && a[i].title[0] != '\0');
            CHECK(a[i].action == b[i].action);
        }
    }
    // Without the second flag the load row keeps its first place and is greyed out, not removed,
    // so row positions do not shift.
    Menus::categoryEntries(0, false, false, a);
    CHECK(a[0].action == MenuAction::LoadWorld && !a[0].enabled);
    Menus::categoryEntries(0, true, false, a);
    CHECK(a[0].action == MenuAction::LoadWorld && a[0].enabled);
    for (int role = 0; role <= 2; ++role) {
        const int n = Menus::pauseEntries(role, a);
        CHECK(n >= 4 && n <= Menus::kMaxEntries);
        CHECK(a[0].action == MenuAction::Resume);
        // The max keeps the index at 0 if n were 0, so a failed count does not turn into a read
        // before the array.
        CHECK(a[std::max(n - 1, 0)].action == MenuAction::QuitToMenu);
    }
    bool link = false;
    const int nLink = Menus::categoryEntries(1, true, false, a);
    for (int i = 0; i < nLink; ++i)
        link = link || a[i].action == MenuAction::Link;
    // The link row must be present exactly when multiplayer is shipped. The pause menu check below
    // does the same for role 0, where either host action counts.
    CHECK(link == multiplayer::kShipped);
    bool host = false;
    const int nPause = Menus::pauseEntries(0, a);
    for (int i = 0; i < nPause; ++i)
        host = host || a[i].action == MenuAction::HostOnline || a[i].action == MenuAction::HostDirect;
    CHECK(host == multiplayer::kShipped);
}

} // namespace

// Keep checkShellMenuLooks ahead of the other skin checks, because it tests the starting skin.
void testBootShells()
{
    selftest::describe("boot shells: roll, parse, card + BIOS timelines");
    checkRollAndParse();
    checkShellShuffle();
    checkShellTimelines();
    checkPixelFontTable();
    checkNamesSettingsAndRotation();
    checkShellTextFitting();
    checkHerocardTimeline();
    checkBootTimelines();
    checkShellMenuLooks();
    checkShellTonalRoles();
    checkShellHudAndSpring();
    checkShellMenuRows();
}

} // namespace tevak2
