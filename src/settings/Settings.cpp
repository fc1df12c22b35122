/*
 * Keeps the preferences record within usable ranges and derives from it what callers act on: the
 * frame cap in force, the relay to use, how much of the view is drawn in full, and key names. A
 * record read from a file passes through sanitize last, so the getters can count on legal values,
 * though several guard themselves as well. The full render cap is the one piece of state shared
 * outside the record, and it holds for the whole process. An empty relay address leads from
 * effectiveRelay through bundledRelay to parseRelayText, which fills in host and port.
 */
#include "settings/Settings.h"

#include "util/Paths.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tevak2 {

namespace {

// Written only by setLowMemoryActive; read by the renderer on any thread.
std::atomic<int> gFullRenderCap{Settings::kFullRenderDistance};

const char* const kBindLabels[] = {
    "MOVE FORWARD", "MOVE BACK",    "MOVE LEFT",     "MOVE RIGHT",   "JUMP / FLY UP",
    "SNEAK / FLY DOWN", "SPRINT",   "INVENTORY",     "CHAT",         "COMMAND",
    "DROP ITEM",    "SWAP OFFHAND", "STATS",         "ACHIEVEMENTS", "JOURNAL",
    "PERSPECTIVE",  "GAME MODE",    "RAGDOLL / RECOVER", "MODE GUIDE",
    "CREATIVE BREAK FASTER (+)", "CREATIVE BREAK SLOWER (-)", "JORV GUN TUNING WHEEL",
};
// Labels are looked up by Bind value. This catches a missing label but not a swapped one, so a new
// bind must take the same position here, in Bind and in defaultKeys.
static_assert(std::size(kBindLabels) == kBindCount);

void clampInt(int32_t& v, int32_t lo, int32_t hi)
{
    v = std::clamp(v, lo, hi);
}

// Non-finite becomes the default, a finite value is clamped.
void clampFloat(float& v, float lo, float hi, float fallback)
{
    // std::clamp alone would let a NaN through, since both of its comparisons come out false. An
    // infinity also takes the fallback rather than the nearer limit.
    v = std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Drops control bytes and DEL, then cuts to limit. Bytes from 128 up stay, so UTF-8 text passes,
// but limit counts bytes, not characters.
void cleanProfileText(std::string& s, size_t limit)
{
    std::string out;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c != 127)
            out += ch;
    }
    if (out.size() > limit)
        out.resize(limit);
    s = std::move(out);
}

std::string lastPathComponent(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char may hold.
std::string lowered(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void Settings::sanitize()
{
    const Settings d; // the defaults
    // The bound is the overall maximum of 64, not the current full render cap, so a chosen
    // distance of 40 survives low memory mode.
    clampInt(renderDistance, kMinRenderDistance, maxRenderDistance());

    clampInt(lightingStyle, 0, 2);
    textureMode = textureMode > 0 ? 1 : 0;

    clampFloat(ambientBoost, 0.0f, 0.4f, d.ambientBoost);
    clampFloat(bloom, 0.0f, 1.0f, d.bloom);
    clampFloat(exposure, 0.5f, 2.0f, d.exposure);
    clampFloat(warmth, -1.0f, 1.0f, d.warmth);
    clampFloat(vignette, 0.0f, 0.5f, d.vignette);
    clampFloat(rayShadowStrength, 0.0f, 1.0f, d.rayShadowStrength);
    clampFloat(rayReflectionStrength, 0.0f, 1.0f, d.rayReflectionStrength);
    clampFloat(fov, 50.0f, 110.0f, d.fov);
    clampFloat(sensitivity, 0.03f, 0.4f, d.sensitivity);
    clampFloat(miningSpeed, kMinMiningSpeed, kMaxMiningSpeed, d.miningSpeed);
    clampFloat(volume, 0.0f, 1.0f, d.volume);
    clampFloat(musicVolume, 0.0f, 1.0f, d.musicVolume);
    clampFloat(sfxVolume, 0.0f, 1.0f, d.sfxVolume);

    if (graphicsBackend != "vulkan" && graphicsBackend != "metal" && graphicsBackend != "gl")
        graphicsBackend = "gl";
    // An unknown name turns into "custom", which has no row in applyGraphicsPreset, so the
    // individual graphics values stay in force.
    if (!isGraphicsPresetName(graphicsPreset))
        graphicsPreset = "custom";

    static constexpr int32_t kCaps[] = {0, 30, 60, 120, 144, 240};
    static_assert(std::size(kCaps) == 6);
    // A value outside the list is not moved to its nearest neighbour: 75 becomes 0, which is
    // unlimited.
    if (std::find(std::begin(kCaps), std::end(kCaps), fpsCap) == std::end(kCaps))
        fpsCap = 0;

    fogMode = fogMode > 0 ? 1 : 0;
    clampInt(bootShell, 0, 10);
    clampInt(materialContrast, 0, 2);
    clampInt(maxDynLights, 0, 4);
    clampFloat(particleDensity, 0.0f, 1.0f, 1.0f);
    clampInt(entityRenderDist, 32, 256);
    clampFloat(renderScale, kMinRenderScale, 1.0f, 1.0f);
    clampFloat(uiTextScale, 1.0f, 1.6f, d.uiTextScale);
    for (float* x : {&inventoryUiX, &equipmentUiX, &craftingUiX})
        clampFloat(*x, -1000.0f, 1000.0f, 0.0f);
    for (float* y : {&inventoryUiY, &equipmentUiY, &craftingUiY})
        clampFloat(*y, -700.0f, 700.0f, 0.0f);
    for (float* s : {&inventoryUiScale, &equipmentUiScale, &craftingUiScale})
        clampFloat(*s, 0.65f, 1.5f, 1.0f);

    clampInt(relayPort, 1, 65535);
    clampInt(hostPort, 1, 65535);
    clampInt(maxPlayers, 2, 32);

    for (int i = 0; i < kBindCount; ++i) {
        int32_t& k = keys[static_cast<size_t>(i)];
        // 256 is ESC in keyName's table, so ESC cannot stay bound. Zero and out-of-range codes
        // also return to the default, which leaves no bind empty. Two binds sharing one code are
        // left alone.
        if (k == 256 || k <= 0 || k > 348)
            k = defaultKey(static_cast<Bind>(i));
    }

    // Only a file name belongs in this field, so "skins/a.png" becomes "a.png". A path ending in a
    // separator becomes empty, which selects the built-in skin.
    if (!skinFile.empty())
        skinFile = lastPathComponent(skinFile);

    cleanProfileText(playerName, 32);
    cleanProfileText(playerPronouns, 16);
    cleanProfileText(playerPolitics, 24);
    // Has to follow the cleaning, which can empty a name made only of control characters.
    if (playerName.empty())
        playerName = "player";

    clampFloat(softbodyStiffness, 0.12f, 0.95f, d.softbodyStiffness);
    clampFloat(softbodyDamping, 0.05f, 0.85f, d.softbodyDamping);
    clampFloat(softbodyVolume, 0.0f, 1.0f, d.softbodyVolume);
    clampFloat(softbodyJiggle, 0.15f, 1.5f, d.softbodyJiggle);
}

// Copies the named preset's row over the individual fields; "custom" matches no row and changes
// nothing. It sets the lowMemory field but does not move the shared render cap, which is
// setLowMemoryActive's part.
void Settings::applyGraphicsPreset()
{
    struct Preset {
        const char* name;
        bool features; // clouds, water waves, blob shadows, detailed sky, fractal spheres, tone map
        int32_t fog;
        int32_t dynLights;
        float bloom;
        float particles;
        int32_t entityDist;
        bool lowMemory;
    };
    static constexpr Preset kPresets[] = {
        {"fast", false, 0, 2, 0.0f, 0.5f, 64, false},
        {"fancy", true, 1, 4, 0.18f, 1.0f, 128, false},
        {"potato", false, 0, 0, 0.0f, 0.25f, 32, true},
    };
    static_assert(std::size(kPresets) == 3);
    for (const Preset& p : kPresets) {
        if (graphicsPreset != p.name)
            continue;
        clouds = waterWaves = blobShadows = fancySky = fractalSpheres = tonemap = p.features;
        fogMode = p.fog;
        maxDynLights = p.dynLights;
        bloom = p.bloom;
        particleDensity = p.particles;
        entityRenderDist = p.entityDist;
        lowMemory = p.lowMemory;
        // Only the low memory row touches these three; "fast" and "fancy" leave them as they are.
        if (p.lowMemory) {
            rayTracing = false;
            renderScale = kPotatoRenderScale;
            renderDistance = kPotatoRenderDistance;
        }
        return;
    }
}

bool Settings::potatoHardware(const std::string& rendererName, unsigned hardwareThreads)
{
    // A count of 0 is what the standard library reports when it cannot tell, so it does not count
    // as weak hardware.
    if (hardwareThreads == 1 || hardwareThreads == 2)
        return true;
    const std::string name = lowered(rendererName);
    // The needles must be lower case, as they are compared with the lowered name.
    for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software", "basic render"}) {
        if (name.find(soft) != std::string::npos)
            return true;
    }
    return false;
}

// The background limit comes before the stream one. In the background a cap of 0 or 60 gives 30,
// while 20 stays 20. In the foreground with stream mode on, 0 and 144 give 60 and 30 stays 30.
// Without either, 0 is passed on as unlimited.
int Settings::effectiveFpsCap(bool background) const
{
    if (background)
        return fpsCap >= 1 && fpsCap <= 29 ? fpsCap : 30;
    if (!discordStreamMode)
        return fpsCap;
    return fpsCap >= 1 && fpsCap <= 59 ? fpsCap : 60;
}

void Settings::effectiveRelay(std::string& host, uint16_t& port) const
{
    // Host and port come as a pair here: without an own address the saved relayPort is ignored.
    if (relayAddress.empty()) {
        bundledRelay(host, port);
        return;
    }
    host = relayAddress;
    // Clamped before narrowing, since 70000 cast straight to 16 bits would wrap to 4464 instead of
    // stopping at 65535.
    port = static_cast<uint16_t>(std::clamp(relayPort, 1, 65535));
}

bool Settings::adjustMiningSpeed(int steps)
{
    const float old = std::isfinite(miningSpeed) ? miningSpeed : 1.0f;
    const double quarters = std::round(static_cast<double>(old) * 4.0 + steps); // halves away from zero
    const float next = std::clamp(static_cast<float>(quarters / 4.0), kMinMiningSpeed, kMaxMiningSpeed);
    const bool changed = next != miningSpeed;
    miningSpeed = next;
    return changed;
}

int Settings::fullRenderCap()
{
    // Relaxed order is enough because the number stands alone and no other data is published with
    // it.
    return gFullRenderCap.load(std::memory_order_relaxed);
}

void Settings::setLowMemoryActive(bool active)
{
    gFullRenderCap.store(active ? kLowMemoryFullRenderDistance : kFullRenderDistance, std::memory_order_relaxed);
}

// Pairs with farTerrainActive through the same cap. With the cap at 28, a distance of 40 gives 28
// in full and far terrain on; a distance of exactly 28 has no far terrain.
int Settings::fullRenderDistance(int renderDistance)
{
    return std::min(renderDistance, fullRenderCap());
}

bool Settings::farTerrainActive(int renderDistance)
{
    return renderDistance > fullRenderCap();
}

int32_t Settings::defaultKey(Bind bind)
{
    const auto i = static_cast<int32_t>(bind);
    return i >= 0 && i < kBindCount ? defaultKeys()[static_cast<size_t>(i)] : 0;
}

const char* Settings::bindLabel(Bind bind)
{
    const auto i = static_cast<int32_t>(bind);
    return i >= 0 && i < kBindCount ? kBindLabels[i] : "?";
}

int32_t Settings::key(Bind bind) const
{
    const auto i = static_cast<int32_t>(bind);
    return i >= 0 && i < kBindCount ? keys[static_cast<size_t>(i)] : 0;
}

void Settings::resetKeyBinds()
{
    keys = defaultKeys();
}

std::string Settings::keyName(int32_t code)
{
    struct Named {
        int32_t code;
        const char* name;
    };
    static constexpr Named kNames[] = {
        {32, "SPACE"},    {256, "ESC"},       {257, "ENTER"},     {258, "TAB"},      {259, "BACKSPACE"},
        {260, "INSERT"},  {261, "DELETE"},    {262, "RIGHT"},     {263, "LEFT"},     {264, "DOWN"},
        {265, "UP"},      {266, "PAGE UP"},   {267, "PAGE DOWN"}, {268, "HOME"},     {269, "END"},
        {280, "CAPS"},    {335, "NUM ENTER"}, {340, "L SHIFT"},   {341, "L CTRL"},   {342, "L ALT"},
        {343, "L CMD"},   {344, "R SHIFT"},   {345, "R CTRL"},    {346, "R ALT"},    {347, "R CMD"},
    };
    static_assert(std::size(kNames) == 25);
    for (const Named& n : kNames) {
        if (n.code == code)
            return n.name;
    }
    // 290 gives F1 and 314 gives F25.
    if (code >= 290 && code <= 314)
        return "F" + std::to_string(code - 289);
    if (code >= 320 && code <= 329)
        return "NUM " + std::to_string(code - 320);
    // Codes in this range equal their ASCII character, so 87 reads "W". Space is 32 and gets its
    // name from the table.
    if (code >= 33 && code <= 126)
        return std::string(1, static_cast<char>(code));
    return "KEY " + std::to_string(code);
}

namespace settingsdetail {

std::string newInstallId()
{
    uint32_t words[4] = {0, 0, 0, 0};
    std::ifstream random("/dev/urandom", std::ios::binary);
    if (random)
        random.read(reinterpret_cast<char*>(words), sizeof words);
    // Four words of eight zero-padded digits make 32 characters, plus the terminator.
    char text[33];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", words[0], words[1], words[2], words[3]);
    return text;
}

void parseRelayText(std::string text, std::string& host, uint16_t& port)
{
    port = Settings::kDefaultRelayPort;
    host.clear();
    // std::getline leaves the '\r' of a CRLF line in place, and it would otherwise end up in the
    // host.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    if (text.empty())
        return;
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        host = text;
        return;
    }
    // Text that is no number reads as 0 and fails the range check, so "host:abc" gives "host" with
    // the default port.
    const long value = std::strtol(text.c_str() + colon + 1, nullptr, 10);
    if (value >= 1 && value <= 65535)
        port = static_cast<uint16_t>(value);
    host = text.substr(0, colon);
}

} // namespace settingsdetail

void bundledRelay(std::string& host, uint16_t& port)
{
    std::string text;
    const char* env = std::getenv("TEVAK2_OFFICIAL_RELAY");
    // A variable set to nothing counts as unset, so the asset is still consulted.
    if (env != nullptr && env[0] != '\0') {
        text = env;
    } else {
        std::ifstream file(paths::assetPath("network/relay.txt"));
        if (file)
            std::getline(file, text);
    }
    settingsdetail::parseRelayText(std::move(text), host, port);
}

bool Settings::isGraphicsPresetName(const std::string& name)
{
    // Besides "custom", these must match the rows of applyGraphicsPreset: sanitize would turn a
    // preset added only there into "custom".
    return name == "fast" || name == "fancy" || name == "potato" || name == "custom";
}

} // namespace tevak2
