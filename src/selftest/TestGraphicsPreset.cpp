/*
 * Checks the defaults, frame caps, presets, low-memory limits, file round trip, hardware detection
 * and repair of bad values in Settings. One Settings object passes through several checks in turn,
 * and the frame caps come first because they expect it fresh. The low-memory switch belongs to the
 * class, not to an object, so it has to be put back after use.
 */
#include "settings/Settings.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <limits>

namespace tevak2 {

namespace {

// True when all five switches equal on. Passing false therefore demands that every one is off,
// which is stricter than negating the result for true.
bool sceneFeatures(const Settings& s, bool on)
{
    return s.clouds == on && s.waterWaves == on && s.blobShadows == on && s.fancySky == on &&
           s.fractalSpheres == on;
}

// Uses an object of its own, so nothing set by other checks can hide a changed default.
void checkDefaults()
{
    const Settings s;
    CHECK(s.holdToPlace);
    CHECK(!s.developerMode);
    CHECK(!s.rayTracing);
    CHECK(s.playerRagdolls && s.playerPhysicsMode == 1);
    CHECK(!s.ragdollDefaultThirdPerson);
    CHECK(s.softbodyStiffness > 0.1f && s.softbodyJiggle > 0.1f);
    CHECK(Settings::defaultKey(Bind::Ragdoll) == 72);
}

// The lowest limit that applies wins: the user's cap, 60 in stream mode, and 30 when the argument
// is true. With 144 set, that gives 60, then 30, while a cap of 20 stays 20.
void checkFrameCaps(Settings& s)
{
    CHECK(s.discordStreamMode && s.effectiveFpsCap(false) == 60);
    s.fpsCap = 30;
    CHECK(s.effectiveFpsCap(false) == 30);
    s.fpsCap = 144;
    CHECK(s.effectiveFpsCap(false) == 60);
    s.discordStreamMode = false;
    CHECK(s.effectiveFpsCap(false) == 144);
    // Zero means no cap of the user's own, so it must not win as the smallest number: the result
    // is 30 or 60 where another limit applies.
    s.fpsCap = 0;
    CHECK(s.effectiveFpsCap(false) == 0);
    CHECK(s.effectiveFpsCap(true) == 30);
    s.fpsCap = 144;
    CHECK(s.effectiveFpsCap(true) == 30);
    s.fpsCap = 20;
    CHECK(s.effectiveFpsCap(true) == 20);
    s.discordStreamMode = true;
    CHECK(s.effectiveFpsCap(true) == 20);
    s.fpsCap = 0;
    CHECK(s.effectiveFpsCap(true) == 30);
    CHECK(s.effectiveFpsCap(false) == 60);
}

// Fancy is applied on top of fast, so it has to set back each value that fast lowered.
void checkFastAndFancy(Settings& s)
{
    s.graphicsPreset = "fast";
    s.applyGraphicsPreset();
    CHECK(sceneFeatures(s, false));
    CHECK(s.fogMode == 0 && !s.tonemap && s.maxDynLights == 2);
    CHECK(s.particleDensity == 0.5f && s.entityRenderDist == 64);
    s.graphicsPreset = "fancy";
    s.applyGraphicsPreset();
    CHECK(sceneFeatures(s, true));
    CHECK(s.fogMode == 1 && s.tonemap && s.maxDynLights == 4);
    CHECK(s.particleDensity == 1.0f && s.entityRenderDist == 128);
}

void checkLowMemoryCap()
{
    CHECK(!Settings().lowMemory);
    CHECK(Settings::fullRenderCap() == Settings::kFullRenderDistance);
    // A request for 64 is cut to 28, and far terrain begins one step beyond that, at 29. In
    // low-memory mode the same edge lies between 8 and 9.
    CHECK(Settings::fullRenderDistance(64) == 28 && !Settings::farTerrainActive(28) &&
          Settings::farTerrainActive(29));
    Settings::setLowMemoryActive(true);
    CHECK(Settings::fullRenderCap() == Settings::kLowMemoryFullRenderDistance);
    CHECK(Settings::fullRenderDistance(64) == 8 && Settings::fullRenderDistance(5) == 5);
    CHECK(!Settings::farTerrainActive(8) && Settings::farTerrainActive(9));
    // Must be reset here: checkRepair later expects 28 for a request of 64 and would get 8.
    Settings::setLowMemoryActive(false);
    CHECK(Settings::fullRenderDistance(64) == 28 && !Settings::farTerrainActive(16));
}

void checkPotatoAndFile(Settings& s)
{
    s.renderDistance = 12;
    s.renderScale = 1.0f;
    // Turned on beforehand so that the preset can be seen turning it off.
    s.rayTracing = true;
    s.graphicsPreset = "potato";
    s.applyGraphicsPreset();
    CHECK(s.lowMemory);

    const ScratchFolder scratch("tevak2_selftest_settings");
    const std::string path = scratch.path + "/settings.cfg";
    Settings loaded;
    s.save(path);
    loaded.load(path);
    CHECK(loaded.lowMemory && loaded.graphicsPreset == "potato");
    // The preset is still "potato" while the flag is false, so the load has to take the flag from
    // the file and not derive it from the preset. loaded held true before, which shows that false
    // is written as well.
    s.lowMemory = false;
    s.save(path);
    loaded.load(path);
    CHECK(!loaded.lowMemory);
    // Restores what the preset had set before the remaining checks.
    s.lowMemory = true;

    CHECK(sceneFeatures(s, false));
    CHECK(s.fogMode == 0 && !s.tonemap && s.maxDynLights == 0 && s.bloom == 0.0f && !s.rayTracing);
    CHECK(s.particleDensity == 0.25f && s.entityRenderDist == 32);
    CHECK(s.renderDistance == Settings::kPotatoRenderDistance && s.renderScale == Settings::kPotatoRenderScale);
    // Repair must neither rename a valid preset nor touch a scale within range: 0.1 rises to the
    // minimum, 0.3 stays.
    s.sanitize();
    CHECK(s.graphicsPreset == "potato");
    s.renderScale = 0.1f;
    s.sanitize();
    CHECK(s.renderScale == Settings::kMinRenderScale);
    s.renderScale = 0.3f;
    s.sanitize();
    CHECK(s.renderScale == 0.3f);
    // Leaving potato clears the low-memory flag but keeps the short render distance, since fancy
    // does not set one.
    s.graphicsPreset = "fancy";
    s.applyGraphicsPreset();
    CHECK(s.renderDistance == Settings::kPotatoRenderDistance);
    CHECK(!s.lowMemory);
    s.lowMemory = true;
    s.graphicsPreset = "fast";
    s.applyGraphicsPreset();
    CHECK(!s.lowMemory);
}

// A software renderer's name is enough even with 16 as the second number, while the integrated
// chip counts as weak with 2. An empty name with 0 is not taken for weak hardware.
void checkSoftwareRenderers()
{
    CHECK(Settings::potatoHardware("llvmpipe (LLVM 15.0.7, 256 bits)", 16));
    CHECK(Settings::potatoHardware("Google SwiftShader", 8));
    CHECK(Settings::potatoHardware("Microsoft Basic Render Driver", 8));
    CHECK(Settings::potatoHardware("Intel(R) HD Graphics 620", 2));
    CHECK(!Settings::potatoHardware("Apple M4 Max", 16));
    CHECK(!Settings::potatoHardware("Intel(R) UHD Graphics 620", 8));
    CHECK(!Settings::potatoHardware("", 0));
}

void checkRepair(Settings& s)
{
    // Applying "custom" leaves single switches as they are.
    s.graphicsPreset = "custom";
    s.clouds = false;
    s.applyGraphicsPreset();
    CHECK(!s.clouds);

    // Finite values out of range mostly go to the nearest limit, such as volume 8 to 1. NaN and
    // infinity have no useful nearest limit and get a fallback: fov becomes 70, and sfxVolume
    // becomes 0.8, not 1. Unknown names turn into "gl" and "custom".
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    s.renderDistance = 1000000;
    s.fov = nan;
    s.sensitivity = -2.0f;
    s.volume = 8.0f;
    s.musicVolume = -1.0f;
    s.sfxVolume = inf;
    s.graphicsBackend = "garbage";
    s.graphicsPreset = "garbage";
    s.fpsCap = -30;
    s.fogMode = 99;
    s.maxDynLights = 999;
    s.particleDensity = -5.0f;
    s.entityRenderDist = -1;
    s.renderScale = nan;
    s.uiTextScale = inf;
    s.sanitize();

    static_assert(Settings::maxRenderDistance() > Settings::kFullRenderDistance);
    CHECK(Settings::maxRenderDistance() > Settings::kFullRenderDistance);
    CHECK(Settings::fullRenderDistance(64) == 28 && Settings::fullRenderDistance(16) == 16);
    CHECK(s.renderDistance == Settings::maxRenderDistance() && s.fov == 70.0f && s.sensitivity == 0.03f);
    CHECK(s.volume == 1.0f && s.musicVolume == 0.0f && s.sfxVolume == 0.8f);
    CHECK(s.graphicsBackend == "gl" && s.graphicsPreset == "custom" && s.fpsCap == 0);
    CHECK(s.fogMode == 1 && s.maxDynLights == 4 && s.particleDensity == 0.0f);
    CHECK(s.entityRenderDist == 32 && s.renderScale == 1.0f && s.uiTextScale == 1.2f);
}

} // namespace

void testGraphicsPreset()
{
    selftest::describe("graphics presets");
    checkDefaults();
    Settings s;
    checkFrameCaps(s);
    checkFastAndFancy(s);
    checkLowMemoryCap();
    checkPotatoAndFile(s);
    checkSoftwareRenderers();
    checkRepair(s);
}

} // namespace tevak2
