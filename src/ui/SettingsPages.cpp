/*
 * Turns a page number into the rows of that settings page. buildSettingsPage picks a builder
 * function, which registers its rows through the PageBuilder and, on most pages, sets a hint.
 * Value texts are made at registration, so a change shows once the page is built again. Rows and
 * actions hold references or pointers into the caller's records, which must outlive them. The
 * small helpers at the top step a stored value to its next choice and turn stored values into
 * shown text, tolerating values outside their tables.
 */
#include "ui/SettingsPage.h"

#include "softbody/SoftbodyLattice.h"
#include "entity/Player.h"
#include "render/rhi/Rhi.h"
#include "util/DiscordPresence.h"
#include "util/Paths.h"
#include "settings/Settings.h"
#include "ui/Menus.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tevak2::settingsui {

namespace {

// The order is the order of the choices; 0 stands for no limit and follows 240 when the row wraps.
constexpr std::array<int32_t, 6> kFrameLimits = {0, 30, 60, 120, 144, 240};
// Stored names, compared as exact text. Being last, "custom" is also where stepName starts from
// for an unknown name.
constexpr std::array<const char*, 4> kPresets = {"potato", "fast", "fancy", "custom"};
constexpr std::array<const char*, 3> kBackends = {"gl", "metal", "vulkan"};

// A value name from the menus' text table; a stored value outside the run of
// count names shows its nearest end.
const char* nameOf(int base, int count, int value)
{
    // The clamp keeps a damaged or newer stored value from reading a neighbouring group's names:
    // with a count of 3, a stored 7 shows entry 2 and -1 shows entry 0. The count must be at least
    // 1.
    return Menus::kCategoryNames[base + std::clamp(value, 0, count - 1)];
}

// Every value past the hard difficulty reads as the nightmare.
const char* shownDifficulty(Difficulty d)
{
    // The comparison is on the raw byte, so difficultyName is asked only for values up to Hard.
    return static_cast<uint8_t>(d) <= static_cast<uint8_t>(Difficulty::Hard) ? difficultyName(d) : "NIGHTMARE";
}

// The entry after at in a table of n, wrapping.
size_t stepIndex(size_t at, size_t n)
{
    // n must not be 0. With n = 4, index 3 goes back to 0.
    return (at + 1) % n;
}

// The name after name in a table of names; an unknown name reads as the
// table's last, so the next one is its first.
template <size_t N>
std::string stepName(const std::array<const char*, N>& table, const std::string& name)
{
    // Starting at the last entry is what makes an unknown name step to the first: for kPresets, at
    // stays 3 and (3 + 1) % 4 is 0, "potato". A match overwrites it, so "fast" gives 2, "fancy".
    size_t at = N - 1;
    for (size_t i = 0; i < N; ++i)
        if (name == table[i])
            at = i;
    return table[stepIndex(at, N)];
}

// Steps by position in the table, not by size: 120 gives 144, 240 gives 0.
int32_t stepFrameLimit(int32_t cap)
{
    for (size_t i = 0; i < kFrameLimits.size(); ++i) {
        if (kFrameLimits[i] == cap)
            return kFrameLimits[stepIndex(i, kFrameLimits.size())];
    }
    // A limit that is not in the table, such as 75, restarts at the lowest real limit rather than
    // at unlimited.
    return 30;
}

// Takes a limit outside the table too: 75 reads "75 FPS".
std::string frameLimitText(int32_t cap)
{
    return cap == 0 ? "Unlimited" : std::to_string(cap) + " FPS";
}

// An unknown stored name reads as Vulkan. stepName also treats it as the last entry, "vulkan", so
// the next choice is "gl" either way.
std::string backendText(const std::string& stored)
{
    std::string text = stored == "gl" ? "OpenGL" : stored == "metal" ? "Metal" : "Vulkan";
    // A backend this build lacks is marked but not skipped, so the player can still step through
    // it.
    if (!rhi::backendCompiledIn(rhi::backendFromString(stored)))
        text += " (unavailable)";
    return text;
}

// Cycles an integer field through 0 .. count - 1.
std::function<void()> cycle(int32_t& field, int32_t count)
{
    // Adding count before the last remainder keeps a negative value in range, because % keeps the
    // sign in C++. With count 3, 2 gives 6 % 3 = 0 and -1 gives 3 % 3 = 0. The field is held by
    // reference and count by value; count must be above 0.
    return [&field, count] { field = ((field % count) + count + 1) % count; };
}

// Also the page shown for numbers buildSettingsPage does not know.
void performance(PageBuilder& b, Settings& s)
{
    b.addChoiceRow("Quality preset", s.graphicsPreset, [&s] {
        // The new name is stored first because applyGraphicsPreset takes no argument and has only
        // the settings to work from.
        s.graphicsPreset = stepName(kPresets, s.graphicsPreset);
        s.applyGraphicsPreset();
    });
    // The upper end is asked for at each build instead of being fixed here.
    b.addIntRow("Render distance", s.renderDistance, 3, Settings::maxRenderDistance());
    b.addFloatRow("Render scale", s.renderScale, 0.25f, 1.0f, 0.05f);
    b.addChoiceRow("Frame limit", frameLimitText(s.fpsCap), [&s] { s.fpsCap = stepFrameLimit(s.fpsCap); });
    b.addToggleRow("Vertical sync", s.vsync);
    b.addIntRow("Entity draw distance", s.entityRenderDist, 32, 256);
    // Only the exact name "potato" gets its own advice; other presets, an unknown one included,
    // share the general hint.
    b.hint = s.graphicsPreset == "potato"
                 ? "Potato: lowest detail for integrated or very old GPUs. Lower render scale further if it still "
                   "stutters."
                 : "For higher FPS, lower render distance or render scale. VSync follows your display refresh rate.";
}

void display(PageBuilder& b, Settings& s)
{
    b.addFloatRow("Field of view", s.fov, 50.0f, 110.0f, 1.0f);
    b.addFloatRow("Text size", s.uiTextScale, 1.0f, 1.6f, 0.05f);
    b.addToggleRow("Fullscreen", s.fullscreen);
    b.addToggleRow("Discord stream mode", s.discordStreamMode);
    // The status is read anew at each build, so the row follows the connection. Choosing it
    // restarts the presence with the save directory; the action captures nothing and fetches the
    // shared instance when it runs.
    b.addChoiceRow("Discord presence", DiscordPresence::get().statusText(),
                   [] { DiscordPresence::get().restart(paths::saveDir()); });
    // A bool shown as a choice row, since its two states have names rather than on and off.
    b.addChoiceRow("Material colors", s.materialDark ? "Dark" : "Light", [&s] { s.materialDark = !s.materialDark; });
    // The name and the cycle use the same count, so each step lands on a value that has a name.
    b.addChoiceRow("Material contrast", nameOf(Menus::kContrastBase, Menus::kContrastCount, s.materialContrast),
                   cycle(s.materialContrast, Menus::kContrastCount));
    b.addToggleRow("Reduce menu motion", s.reduceMenuMotion);
    b.addChoiceRow("Startup theme", nameOf(Menus::kStartupThemeBase, Menus::kStartupThemeCount, s.bootShell),
                   cycle(s.bootShell, Menus::kStartupThemeCount));
    b.hint = "Startup changes apply next launch. Auto starts in Blank Room, visits every theme, then uses Tonal 3.";
}

void audio(PageBuilder& b, Settings& s)
{
    b.addFloatRow("Master volume", s.volume, 0.0f, 1.0f, 0.05f);
    b.addFloatRow("Music volume", s.musicVolume, 0.0f, 1.0f, 0.05f);
    b.addFloatRow("Menu and game sounds", s.sfxVolume, 0.0f, 1.0f, 0.05f);
}

void input(PageBuilder& b, Settings& s)
{
    b.addFloatRow("Look sensitivity", s.sensitivity, 0.03f, 0.4f, 0.01f);
    b.addFloatRow("Creative breaking speed", s.miningSpeed, 0.25f, 4.0f, 0.25f);
    // The value text is the speed the row sets, not the current one, which the slider above shows.
    b.addChoiceRow("Reset breaking speed", "1.00x", [&s] { s.miningSpeed = 1.0f; });
    b.hint = "Creative only: how fast holding the mouse breaks block after block. Press + or - in Creative to "
             "adjust. Survival mining depends on your tool and Mining skill.";
}

void preferences(PageBuilder& b, Settings& s, bool worldOpen)
{
    b.addToggleRow("Gamemode hints", s.gameModeHints);
    b.addToggleRow("View bobbing", s.viewBobbing);
    b.addToggleRow("Hold right click to place", s.holdToPlace);
    b.addToggleRow("Classic hotbar", s.classicHotbar);
    b.addToggleRow("Collect into hotbar first", s.collectIntoHotbarFirst);
    b.addToggleRow("Separate favorite tiers", s.separateFavoriteTiers);
    b.addToggleRow("Achievements", s.achievementPopups);
    // This switch is offered only while no world is open.
    if (!worldOpen)
        b.addToggleRow("Developer mode", s.developerMode);
}

void physics(PageBuilder& b, Settings& s)
{
    const char* physicsName = nameOf(Menus::kPlayerPhysicsBase, Menus::kPlayerPhysicsCount, s.playerPhysicsMode);
    b.addChoiceRow("Player physics", physicsName, [&s] {
        // The field is a byte, so the step needs no guard against negative values: 0, 1, 2, then 0
        // again, and a stored 5 counts as 2 and gives 0.
        s.playerPhysicsMode = static_cast<uint8_t>((s.playerPhysicsMode % 3 + 1) % 3);
        // Keeps the separate ragdoll flag in step with the mode: false for mode 0, true for the
        // others. Changing one without the other would make them disagree.
        s.playerRagdolls = s.playerPhysicsMode != 0;
    });
    b.addToggleRow("Third person when ragdolled", s.ragdollDefaultThirdPerson);
    b.addFloatRow("Softbody stiffness", s.softbodyStiffness, 0.12f, 0.95f, 0.05f);
    b.addFloatRow("Softbody damping", s.softbodyDamping, 0.05f, 0.85f, 0.05f);
    b.addFloatRow("Softbody volume", s.softbodyVolume, 0.0f, 1.0f, 0.05f);
    b.addFloatRow("Softbody jiggle", s.softbodyJiggle, 0.15f, 1.5f, 0.05f);
    // This flag lives in softbodyTune(), not in Settings, unlike the other rows of the page.
    b.addToggleRow("Fuzzy bodies (this session)", softbodyTune().fuzzy);
    // The key name is looked up at each build, so the hint follows a rebinding.
    b.hint = "Hold Jump to stand; release early to flop. " +
             Settings::keyName(s.keys[static_cast<size_t>(Bind::Perspective)]) + " changes your view.";
}

void lighting(PageBuilder& b, Settings& s)
{
    b.addChoiceRow("Lighting style", nameOf(Menus::kLightingStyleBase, Menus::kLightingStyleCount, s.lightingStyle),
                   cycle(s.lightingStyle, Menus::kLightingStyleCount));
    // The subtraction swaps 0 and 1; the fog row on the effects page works the same way.
    b.addChoiceRow("Textures", s.textureMode == 0 ? "Classic" : "Realistic", [&s] { s.textureMode = 1 - s.textureMode; });
    b.addFloatRow("Ambient light", s.ambientBoost, 0.0f, 0.4f, 0.05f);
    b.addToggleRow("Cinematic color", s.tonemap);
    b.addFloatRow("Bloom glow", s.bloom, 0.0f, 1.0f, 0.05f);
    b.addFloatRow("Exposure", s.exposure, 0.5f, 2.0f, 0.05f);
    b.addFloatRow("Warm / cool tone", s.warmth, -1.0f, 1.0f, 0.05f);
    b.addFloatRow("Edge shading", s.vignette, 0.0f, 0.5f, 0.05f);
    b.hint = "These controls affect the world. Menu text keeps its normal contrast.";
}

void developer(PageBuilder& b, bool worldOpen)
{
    // The action refers to the builder itself, so it must run while that builder still exists,
    // unlike captureToggle's action. It only raises the builder's hiddenItem flag; handing over
    // the item is left to the caller.
    if (worldOpen)
        b.addChoiceRow("Hidden item", "Give wobble_toy", [&b] { b.chooseHiddenItem(); });
    b.hint = worldOpen ? "Hidden items are also available in Creative and /give." : "Open a world to use hidden items.";
}

void effects(PageBuilder& b, Settings& s)
{
    b.addToggleRow("Clouds", s.clouds);
    b.addToggleRow("Water waves", s.waterWaves);
    b.addToggleRow("Entity shadows", s.blobShadows);
    b.addToggleRow("Detailed sky", s.fancySky);
    b.addChoiceRow("Fog", s.fogMode == 0 ? "Classic" : "Height based", [&s] { s.fogMode = 1 - s.fogMode; });
    b.addToggleRow("Aveldra breakthrough", s.fractalSpheres);
    b.addFloatRow("Particle density", s.particleDensity, 0.0f, 1.0f, 0.05f);
    // 0 is allowed and is the low end of the slider.
    b.addIntRow("Dynamic lights", s.maxDynLights, 0, 4);
}

void advanced(PageBuilder& b, Settings& s)
{
    b.addChoiceRow("Graphics API", backendText(s.graphicsBackend),
                   [&s] { s.graphicsBackend = stepName(kBackends, s.graphicsBackend); });
    b.addToggleRow("Occlusion culling", s.occlusionCulling);
    b.addToggleRow("Low memory mode", s.lowMemory);
    b.addToggleRow("Ray tracing", s.rayTracing);
    b.addFloatRow("RT shadows", s.rayShadowStrength, 0.0f, 1.0f, 0.05f);
    b.addFloatRow("RT reflections", s.rayReflectionStrength, 0.0f, 1.0f, 0.05f);
    b.hint = "Graphics API changes apply next launch. Low memory mode draws terrain past 8 chunks as simplified far "
             "terrain.";
}

void keyBindings(PageBuilder& b, Settings& s)
{
    // The loop index is the Bind value, the slot in s.keys and the number given to the capture, so
    // these three must keep the same order.
    for (int i = 0; i < kBindCount; ++i) {
        const int32_t key = s.keys[static_cast<size_t>(i)];
        std::string value;
        // The waiting row shows the prompt instead of its old key, and skips the search for shared
        // keys.
        if (b.capturing() == i) {
            value = "Press a key";
        } else {
            value = Settings::keyName(key);
            // Looks for another binding with the same key and stops at the first, so the mark
            // appears once however many share it. Both sides find each other: if bindings 2 and 5
            // use one key, both rows are marked.
            for (int j = 0; j < kBindCount; ++j) {
                if (j != i && s.keys[static_cast<size_t>(j)] == key) {
                    value += " (shared)";
                    break;
                }
            }
        }
        b.addChoiceRow(Settings::bindLabel(static_cast<Bind>(i)), value, b.captureToggle(i));
    }
    b.addChoiceRow("Reset key bindings", "Defaults", [&s] { s.resetKeyBinds(); });
    b.hint = b.capturing() >= 0 ? "Press the new key. Escape cancels." : "Select a binding to change it. Shared keys are marked.";
}

// Works from the records alone. Difficulty needs its own null check because its text reads the
// value; addRuleRow does that check for the other rules.
void worldRules(PageBuilder& b)
{
    const Records& r = b.records;
    if (r.difficulty != nullptr) {
        Difficulty* d = r.difficulty;
        const bool locked = r.rulesLocked;
        // The pointer and the lock are copied into the action, so it does not depend on this
        // function's locals. A locked row stays visible with its suffix, but choosing it changes
        // nothing.
        b.addChoiceRow("Difficulty", std::string(shownDifficulty(*d)) + (locked ? " (locked)" : ""), [d, locked] {
            if (!locked)
                *d = static_cast<Difficulty>((static_cast<int>(*d) % 5 + 1) % 5);
        });
    }
    b.addRuleRow("Keep inventory after death", r.keepItemsOnDeath);
    b.addRuleRow("Adventure journal", r.adventureJournal);
    b.addRuleRow("Journal chapter rewards", r.chapterRewards);
    b.addRuleRow("Always day", r.alwaysDay);
    // The lock is tested first, so its message wins whether or not a difficulty is present.
    b.hint = r.rulesLocked              ? "Tutorial world rules are locked."
             : r.difficulty != nullptr ? "World rules are saved with this world."
                                       : "Open a world to change its rules.";
}

} // namespace

// Null settings register nothing and leave the hint as it was, even for the world rules page,
// which does not use them.
void buildSettingsPage(int page, PageBuilder& b)
{
    if (b.records.settings == nullptr)
        return;
    Settings& s = *b.records.settings;
    // A non-null difficulty is the sign of an open world, so the caller must pass null when there
    // is none.
    const bool worldOpen = b.records.difficulty != nullptr;
    switch (page) {
    case 1: display(b, s); break;
    case 2: audio(b, s); break;
    case 3: input(b, s); break;
    case 4: preferences(b, s, worldOpen); break;
    case 5: physics(b, s); break;
    case 6: lighting(b, s); break;
    case 7: developer(b, worldOpen); break;
    case 8: effects(b, s); break;
    case 9: advanced(b, s); break;
    case 10: keyBindings(b, s); break;
    case 11: worldRules(b); break;
    default: performance(b, s); break;
    }
}

} // namespace tevak2::settingsui
