// The settings record's text fields saved empty, and its keys: the names shown
// for codes at the ends of each named range and the key each bind reads. Then
// every number field repaired over a ladder of values, the presets, and the
// small rules, written out whole.

#include "support/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

namespace tevak2 {
namespace {

// Puts Settings records through their public calls and compares the results with tables written
// out here, so a changed range, default or label has to be changed in the matching table as well.
// The first test goes through a file with save and load. The others stay in memory: they set
// fields, call sanitize, applyGraphicsPreset or another helper, and read the result back. Nearly
// every row builds a fresh record, so one row's values cannot leak into the next. The low-memory
// flag is static and outlives the records, which is why the last test sets it back to false.
TEST(SettingsTextFields, AnEmptySavedFieldClearsOrKeepsAsEachFieldPromises)
{
    struct Field {
        const char* name;
        std::string Settings::*field;
        // True when loading an empty saved text leaves the value the loading record already held;
        // false when the load empties it.
        bool keptWhenSavedEmpty;
    };
    const Field fields[] = {
        {"player name", &Settings::playerName, true},
        {"join address", &Settings::joinAddress, true},
        {"server name", &Settings::serverName, true},
        {"bind address", &Settings::bindAddress, true},
        {"relay address", &Settings::relayAddress, false},
        {"join invite", &Settings::joinInvite, false},
        {"skin file", &Settings::skinFile, false},
        {"pronouns", &Settings::playerPronouns, false},
        {"politics", &Settings::playerPolitics, false},
    };
    // Every row writes to this one path, twice: first with the field empty, then with it filled.
    // Each load therefore has to come right after its own save.
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_settings_text_fields");
    const std::string path = (dir / "s.cfg").string();
    for (const Field& f : fields) {
        Settings saved;
        // The same id goes into both records saved for a row, so the field under test is the one
        // value set differently between the two files.
        saved.installId = "0123456789abcdef0123456789abcdef";
        (saved.*f.field).clear();
        ASSERT_TRUE(saved.save(path)) << f.name;

        // Starting from a non-empty text shows whether load touched the field. For the player name
        // the file holds an empty text and "held" stays; for the join invite the same load leaves
        // an empty text.
        Settings holder;
        holder.*f.field = "held";
        ASSERT_TRUE(holder.load(path)) << f.name;
        EXPECT_EQ(holder.*f.field, f.keptWhenSavedEmpty ? "held" : "") << f.name;

        // The second round proves that a filled text does arrive. Without it, a load that ignored
        // the field altogether would still pass the first round for the rows marked as kept.
        Settings filled;
        filled.installId = saved.installId;
        filled.*f.field = "abc";
        ASSERT_TRUE(filled.save(path)) << f.name;
        Settings reader;
        ASSERT_TRUE(reader.load(path)) << f.name;
        EXPECT_EQ(reader.*f.field, "abc") << f.name;
    }
}

// The codes sit on both sides of each edge: 126 is still the character "~" while 127 falls back to
// "KEY 127", and 314 is "F25" while 315 is "KEY 315". Code 32 has a word of its own, since its
// character would show as a blank.
TEST(SettingsKeys, KeyNamesAtTheEndsOfEachNamedRange)
{
    struct Name {
        int code;
        const char* text;
    };
    const Name names[] = {
        {33, "!"},          {126, "~"},         {127, "KEY 127"},   {289, "KEY 289"}, {290, "F1"},
        {314, "F25"},       {315, "KEY 315"},   {319, "KEY 319"},   {320, "NUM 0"},   {329, "NUM 9"},
        {330, "KEY 330"},   {32, "SPACE"},      {31, "KEY 31"},
    };
    for (const Name& n : names)
        EXPECT_EQ(Settings::keyName(n.code), n.text) << n.code;
}

TEST(SettingsKeys, EveryBindReadsItsOwnKeyAndNoneBeyond)
{
    Settings s;
    for (int i = 0; i < kBindCount; ++i) {
        const Bind b = static_cast<Bind>(i);
        EXPECT_EQ(s.key(b), Settings::defaultKey(b)) << Settings::bindLabel(b);
        // Zero is what key() gives for a bind outside the table, so no real bind may have it as
        // its default.
        EXPECT_NE(s.key(b), 0) << Settings::bindLabel(b);
    }
    // Writing to slot 0 shows that key() reads the record's own array and not the table of
    // defaults. The 999 comes back as it is because sanitize, which would replace a code above
    // 348, is not called here.
    s.keys[0] = 999;
    EXPECT_EQ(s.key(static_cast<Bind>(0)), 999);
    // One past the end and one before the start must give 0 and not an element from outside the
    // array.
    EXPECT_EQ(s.key(static_cast<Bind>(kBindCount)), 0);
    EXPECT_EQ(s.key(static_cast<Bind>(-1)), 0);
}

// Every number field over a ladder of values: a float that is not finite takes
// its default, one that is finite is clamped to its range; whole numbers take
// their own rules. Then the keys, names and texts the record repairs.
TEST(SettingsTables, EveryNumberFieldIsRepairedOverALadderOfValues)
{
    struct FloatField {
        const char* name;
        float Settings::*field;
        // Each default lies inside its own range, so sanitize leaves an untouched field as it was.
        float defaultValue, low, high;
    };
    const FloatField floats[] = {
        {"fov", &Settings::fov, 70.0f, 50.0f, 110.0f},
        {"sensitivity", &Settings::sensitivity, 0.12f, 0.03f, 0.4f},
        {"miningSpeed", &Settings::miningSpeed, 1.0f, 0.25f, 4.0f},
        {"volume", &Settings::volume, 0.8f, 0.0f, 1.0f},
        {"musicVolume", &Settings::musicVolume, 0.8f, 0.0f, 1.0f},
        {"sfxVolume", &Settings::sfxVolume, 0.8f, 0.0f, 1.0f},
        {"softbodyStiffness", &Settings::softbodyStiffness, 0.55f, 0.12f, 0.95f},
        {"softbodyDamping", &Settings::softbodyDamping, 0.28f, 0.05f, 0.85f},
        {"softbodyVolume", &Settings::softbodyVolume, 0.8f, 0.0f, 1.0f},
        {"softbodyJiggle", &Settings::softbodyJiggle, 0.7f, 0.15f, 1.5f},
        {"ambientBoost", &Settings::ambientBoost, 0.08f, 0.0f, 0.4f},
        {"bloom", &Settings::bloom, 0.12f, 0.0f, 1.0f},
        {"exposure", &Settings::exposure, 1.0f, 0.5f, 2.0f},
        {"warmth", &Settings::warmth, 0.0f, -1.0f, 1.0f},
        {"vignette", &Settings::vignette, 0.0f, 0.0f, 0.5f},
        {"rayShadowStrength", &Settings::rayShadowStrength, 0.8f, 0.0f, 1.0f},
        {"rayReflectionStrength", &Settings::rayReflectionStrength, 0.35f, 0.0f, 1.0f},
        {"particleDensity", &Settings::particleDensity, 1.0f, 0.0f, 1.0f},
        {"renderScale", &Settings::renderScale, 1.0f, 0.25f, 1.0f},
        {"uiTextScale", &Settings::uiTextScale, 1.2f, 1.0f, 1.6f},
        {"inventoryUiX", &Settings::inventoryUiX, 0.0f, -1000.0f, 1000.0f},
        {"inventoryUiY", &Settings::inventoryUiY, 0.0f, -700.0f, 700.0f},
        {"inventoryUiScale", &Settings::inventoryUiScale, 1.0f, 0.65f, 1.5f},
        {"equipmentUiX", &Settings::equipmentUiX, 0.0f, -1000.0f, 1000.0f},
        {"equipmentUiY", &Settings::equipmentUiY, 0.0f, -700.0f, 700.0f},
        {"equipmentUiScale", &Settings::equipmentUiScale, 1.0f, 0.65f, 1.5f},
        {"craftingUiX", &Settings::craftingUiX, 0.0f, -1000.0f, 1000.0f},
        {"craftingUiY", &Settings::craftingUiY, 0.0f, -700.0f, 700.0f},
        {"craftingUiScale", &Settings::craftingUiScale, 1.0f, 0.65f, 1.5f},
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The steps are picked to fall just inside and just outside the limits in the table. For
    // softbodyStiffness, with its range 0.12 to 0.95, 0.1 rises to 0.12, 0.14 stays and 0.96 drops
    // to 0.95. For inventoryUiY 699.5 stays and 700.5 becomes 700.
    const float floatLadder[] = {-inf, -5000.0f, -1000.5f, -700.5f, -1.5f, -0.5f, -0.01f, 0.0f, 0.02f, 0.04f,
                                 0.1f, 0.14f, 0.2f, 0.3f, 0.45f, 0.6f, 0.7f, 0.9f, 0.96f, 1.0f, 1.1f, 1.55f,
                                 1.65f, 2.5f, 3.9f, 4.2f, 45.0f, 80.0f, 120.0f, 699.5f, 700.5f, 999.5f, 1000.5f,
                                 inf, std::numeric_limits<float>::quiet_NaN()};
    for (const FloatField& f : floats) {
        Settings plain;
        // Read before any sanitize, so this checks the value a new record starts with and not a
        // repaired one.
        EXPECT_EQ(plain.*f.field, f.defaultValue) << f.name << ": the default";
        for (const float v : floatLadder) {
            Settings s;
            s.*f.field = v;
            s.sanitize();
            // Finiteness is asked first because an infinity would otherwise clamp to the nearer
            // limit. With fov, 120 becomes 110, but positive infinity becomes the default 70. The
            // comparison below is exact, so the table's literals must be the same floats the
            // record uses.
            const float want = std::isfinite(v) ? std::clamp(v, f.low, f.high) : f.defaultValue;
            EXPECT_EQ(s.*f.field, want) << f.name << " given " << v;
        }
    }

    // The limits are captured by value, so the returned rule stays usable after clampTo has
    // returned.
    const auto clampTo = [](int lo, int hi) { return [lo, hi](int32_t v) { return std::clamp(v, lo, hi); }; };
    // This is not a test for non-zero: 2 and 65536 give 1, but -1 gives 0.
    const auto onOff = [](int32_t v) { return v > 0 ? 1 : 0; };
    // A cap that is not on the list becomes 0 and is not moved to its nearest neighbour: 61 gives
    // 0, not 60, while 144 stays.
    const auto frameCap = [](int32_t v) {
        return v == 0 || v == 30 || v == 60 || v == 120 || v == 144 || v == 240 ? v : 0;
    };
    struct IntField {
        const char* name;
        int32_t Settings::*field;
        // Each lambda has a type of its own; std::function lets clamping, on/off and frame cap
        // rules stand in one table.
        std::function<int32_t(int32_t)> rule;
    };
    const IntField ints[] = {
        {"renderDistance", &Settings::renderDistance, clampTo(3, 64)},
        {"relayPort", &Settings::relayPort, clampTo(1, 65535)},
        {"maxPlayers", &Settings::maxPlayers, clampTo(2, 32)},
        {"hostPort", &Settings::hostPort, clampTo(1, 65535)},
        {"lightingStyle", &Settings::lightingStyle, clampTo(0, 2)},
        {"textureMode", &Settings::textureMode, onOff},
        {"bootShell", &Settings::bootShell, clampTo(0, 10)},
        {"materialContrast", &Settings::materialContrast, clampTo(0, 2)},
        {"fpsCap", &Settings::fpsCap, frameCap},
        {"fogMode", &Settings::fogMode, onOff},
        {"maxDynLights", &Settings::maxDynLights, clampTo(0, 4)},
        {"entityRenderDist", &Settings::entityRenderDist, clampTo(32, 256)},
    };
    // Holds the neighbours of the limits and of the listed frame caps. For maxPlayers 1 becomes 2,
    // 32 stays and 33 becomes 32; for relayPort 0 becomes 1 and 65536 becomes 65535.
    const int32_t intLadder[] = {-70000, -1, 0, 1, 2, 3, 4, 5, 9, 10, 11, 29, 30, 31, 32, 33, 59, 60, 61, 64, 65,
                                 119, 120, 121, 143, 144, 145, 239, 240, 241, 255, 256, 257, 65535, 65536};
    for (const IntField& f : ints)
        for (const int32_t v : intLadder) {
            Settings s;
            s.*f.field = v;
            s.sanitize();
            EXPECT_EQ(s.*f.field, f.rule(v)) << f.name << " given " << v;
        }

    // Escape (256), no key and codes past the last key go back to the bind's own key.
    for (int i = 0; i < kBindCount; ++i)
        for (const int32_t v : {-1, 0, 1, 31, 255, 256, 257, 348, 349}) {
            Settings s;
            s.keys[static_cast<size_t>(i)] = v;
            s.sanitize();
            // A code needs no name to be kept: 31 stays although it shows as "KEY 31". 348 is the
            // last one accepted, so 349 goes back to the default, as 256 does from the middle of
            // the range.
            const bool kept = v > 0 && v != 256 && v <= 348;
            EXPECT_EQ(s.keys[static_cast<size_t>(i)], kept ? v : Settings::defaultKey(static_cast<Bind>(i)))
                << "key " << i << " given " << v;
        }
    const std::pair<const char*, const char*> backends[] = {{"gl", "gl"}, {"vulkan", "vulkan"}, {"metal", "metal"},
                                                            {"GL", "gl"}, {"", "gl"},         {"dx12", "gl"}};
    // Anything other than the three lower-case names ends as "gl", the empty text and "dx12"
    // included.
    for (const auto& [given, kept] : backends) {
        Settings s;
        s.graphicsBackend = given;
        s.sanitize();
        EXPECT_EQ(s.graphicsBackend, kept) << "backend '" << given << "'";
    }
    for (const char* preset : {"fast", "fancy", "potato", "custom", "Fast", "", "ultra"}) {
        // The literals are wrapped in std::string because == on two char pointers would compare
        // addresses. Case counts: "Fast" is not a preset name, so sanitize turns it into "custom".
        const bool named = std::string(preset) == "fast" || std::string(preset) == "fancy" ||
                           std::string(preset) == "potato" || std::string(preset) == "custom";
        Settings s;
        s.graphicsPreset = preset;
        s.sanitize();
        EXPECT_EQ(s.graphicsPreset, named ? preset : "custom") << "preset '" << preset << "'";
        EXPECT_EQ(Settings::isGraphicsPresetName(preset), named) << "preset '" << preset << "'";
    }
    // A skin file keeps only its last path component.
    const std::pair<const char*, const char*> skins[] = {{"", ""},           {"a.png", "a.png"}, {"dir/a.png", "a.png"},
                                                         {"c:\\skins\\b.png", "b.png"}, {"x/", ""}, {"/", ""}};
    // Both the slash and the backslash end a folder name. A text that ends in a slash has no last
    // component, so "x/" becomes empty and not "x".
    for (const auto& [given, kept] : skins) {
        Settings s;
        s.skinFile = given;
        s.sanitize();
        EXPECT_EQ(s.skinFile, kept) << "skin '" << given << "'";
    }
    // Profile texts lose bytes below 32 and 127, then are cut to 32, 16 and 24
    // bytes; an empty name becomes "player".
    const struct {
        // One given text is put into all three fields, and the expected results differ by their
        // limits: 33 bytes come out as 32 for the name, 16 for the pronouns and 24 for the
        // politics. Bytes from 128 up are kept, so an accented letter in UTF-8 survives with both
        // its bytes. A single space also counts as a name and is not replaced by "player".
        std::string given, name, pronouns, politics;
    } profiles[] = {
        {"", "player", "", ""},
        {" ", " ", " ", " "},
        {"\x1f", "player", "", ""},
        {"a\x7f" "b", "ab", "ab", "ab"},
        {"\x80\xff", "\x80\xff", "\x80\xff", "\x80\xff"},
        {"\x1fx~", "x~", "x~", "x~"},
        {"Mo Rain", "Mo Rain", "Mo Rain", "Mo Rain"},
        {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
        {std::string(32, 'n') + "x", std::string(32, 'n'), std::string(16, 'n'), std::string(24, 'n')},
        {std::string(16, 'p') + "q", std::string(16, 'p') + "q", std::string(16, 'p'), std::string(16, 'p') + "q"},
        {std::string(24, 'r') + "s", std::string(24, 'r') + "s", std::string(16, 'r'), std::string(24, 'r')},
    };
    for (const auto& p : profiles) {
        Settings s;
        s.playerName = s.playerPronouns = s.playerPolitics = p.given;
        s.sanitize();
        // The message gives the length of the text, since some of the rows hold bytes that do not
        // print.
        EXPECT_EQ(s.playerName, p.name) << p.given.size();
        EXPECT_EQ(s.playerPronouns, p.pronouns) << p.given.size();
        EXPECT_EQ(s.playerPolitics, p.politics) << p.given.size();
    }
}

// The blocks below do not depend on each other. Each builds its own records or calls static
// functions, and the render distance block is the one that changes static state and has to restore
// it.
TEST(SettingsTables, PresetsAndSmallRulesFollowTheirTables)
{
    // The detail fields a preset writes; the others keep what they held.
    struct Detail {
        bool looks; // clouds, water waves, entity shadows, detailed sky, the breakthrough effect and cinematic colour
        int fog, lights;
        float bloom, particles;
        int entities;
        bool low, rt;
        float scale;
        int distance;
    };
    // Boils a record down to the fields compared below. Six switches are folded into one flag,
    // which is true only when all of them are on.
    auto detailOf = [](const Settings& s) {
        const bool looks = s.clouds && s.waterWaves && s.blobShadows && s.fancySky && s.fractalSpheres && s.tonemap;
        // A mixture would read as plain false in that flag and pass for "all off". With only
        // clouds on, looks is false but the second half is false too, so the check fails.
        EXPECT_TRUE(looks || !(s.clouds || s.waterWaves || s.blobShadows || s.fancySky || s.fractalSpheres || s.tonemap))
            << "the six look switches move together";
        return Detail{looks,           s.fogMode,  s.maxDynLights, s.bloom,        s.particleDensity,
                      s.entityRenderDist, s.lowMemory, s.rayTracing, s.renderScale, s.renderDistance};
    };
    const Detail defaults{true, 1, 4, 0.12f, 1.0f, 128, false, false, 1.0f, 8};
    // Must match the values the flipped branch below writes, because "custom" and the unknown
    // names are expected to hand them back untouched.
    const Detail changed{false, 0, 1, 0.7f, 0.1f, 200, true, true, 0.75f, 20};
    const struct {
        const char* preset;
        Detail fromDefaults, fromChanged;
    } presets[] = {
        {"fast", {false, 0, 2, 0.0f, 0.5f, 64, false, false, 1.0f, 8}, {false, 0, 2, 0.0f, 0.5f, 64, false, true, 0.75f, 20}},
        {"fancy", {true, 1, 4, 0.18f, 1.0f, 128, false, false, 1.0f, 8}, {true, 1, 4, 0.18f, 1.0f, 128, false, true, 0.75f, 20}},
        {"potato", {false, 0, 0, 0.0f, 0.25f, 32, true, false, 0.5f, 4}, {false, 0, 0, 0.0f, 0.25f, 32, true, false, 0.5f, 4}},
        {"custom", defaults, changed},
        {"FANCY", defaults, changed},
        {"", defaults, changed},
    };
    // Two starting points tell a field the preset writes from one it leaves. "fast" gives an
    // entity distance of 64 from both, so it is written; its render distance is 8 from the
    // defaults and 20 from the changed record, so it is left. "potato" gives the same result from
    // both starts.
    for (const auto& p : presets)
        for (const bool flipped : {false, true}) {
            Settings s;
            if (flipped) {
                s.clouds = s.waterWaves = s.blobShadows = s.fancySky = s.fractalSpheres = s.tonemap = false;
                s.fogMode = 0;
                s.maxDynLights = 1;
                s.bloom = 0.7f;
                s.particleDensity = 0.1f;
                s.entityRenderDist = 200;
                s.lowMemory = true;
                s.rayTracing = true;
                s.renderScale = 0.75f;
                s.renderDistance = 20;
            }
            // sanitize is not called, so "FANCY" and the empty text reach applyGraphicsPreset as
            // they are and must change nothing; only the exact lower-case names have an effect.
            s.graphicsPreset = p.preset;
            s.applyGraphicsPreset();
            const Detail got = detailOf(s);
            const Detail& want = flipped ? p.fromChanged : p.fromDefaults;
            const std::string what = std::string("preset '") + p.preset + "'" + (flipped ? " from changed" : " from defaults");
            EXPECT_EQ(got.looks, want.looks) << what;
            EXPECT_EQ(got.fog, want.fog) << what;
            EXPECT_EQ(got.lights, want.lights) << what;
            EXPECT_FLOAT_EQ(got.bloom, want.bloom) << what;
            EXPECT_FLOAT_EQ(got.particles, want.particles) << what;
            EXPECT_EQ(got.entities, want.entities) << what;
            EXPECT_EQ(got.low, want.low) << what;
            EXPECT_EQ(got.rt, want.rt) << what;
            EXPECT_FLOAT_EQ(got.scale, want.scale) << what;
            EXPECT_EQ(got.distance, want.distance) << what;
        }

    // A machine is weak with one or two threads, or a software renderer by name.
    const struct {
        const char* name;
        unsigned threads;
        bool weak;
    } renderers[] = {{"NVIDIA GeForce", 0, false},
                     {"NVIDIA GeForce", 1, true},
                     {"NVIDIA GeForce", 2, true},
                     {"NVIDIA GeForce", 3, false},
                     {"llvmpipe (LLVM 15)", 8, true},
                     {"SoftPipe", 8, true},
                     {"Google SwiftShader", 8, true},
                     {"Some Software Rasterizer", 8, true},
                     {"Microsoft Basic Render Driver", 8, true},
                     {"Basic", 8, false},
                     {"", 16, false},
                     {"softpipe", 8, true},
                     {"Mesa Software Rasterizer", 8, true},
                     {"Apple M4 Max", 1, true},
                     {"Apple M4 Max", 3, false}};
    // With one or two threads the name does not matter. Zero threads does not count as few, so
    // there the name decides, as it does from three up. The word "Basic" alone is not enough to
    // make a renderer weak.
    for (const auto& r : renderers)
        EXPECT_EQ(Settings::potatoHardware(r.name, r.threads), r.weak) << r.name << " " << r.threads;

    // The frame cap: in the background 1..29 stays, else 30; in front the cap
    // itself, or with the stream mode 1..59 and else 60.
    for (const bool stream : {false, true})
        for (const int32_t cap : {0, 1, 29, 30, 31, 59, 60, 61, 144}) {
            Settings s;
            s.discordStreamMode = stream;
            s.fpsCap = cap;
            // With the stream mode on, 0 and 144 both become 60 while 30 stays. With it off, the
            // cap comes back unchanged, 0 included. Caps such as 29 and 61 arrive here because
            // sanitize, which would turn them into 0, is not called.
            const int front = !stream ? cap : (cap >= 1 && cap <= 59 ? cap : 60);
            // The stream mode plays no part in the background: 29 stays 29, while 0, 30 and 144
            // all give 30.
            const int back = cap >= 1 && cap <= 29 ? cap : 30;
            EXPECT_EQ(s.effectiveFpsCap(false), front) << "stream " << stream << " cap " << cap;
            EXPECT_EQ(s.effectiveFpsCap(true), back) << "stream " << stream << " cap " << cap;
        }

    // The full-render cap is 28, or 8 in low-memory mode; far terrain past it.
    for (const bool low : {false, true}) {
        Settings::setLowMemoryActive(low);
        const int cap = low ? 8 : 28;
        EXPECT_EQ(Settings::fullRenderCap(), cap);
        // The distances lie around both caps. In low-memory mode 8 is rendered in full with no far
        // terrain, while 9 is cut to 8 and turns far terrain on; with the mode off that happens
        // between 28 and 29.
        for (const int d : {3, 7, 8, 9, 27, 28, 29, 64}) {
            EXPECT_EQ(Settings::fullRenderDistance(d), std::min(d, cap)) << low << " " << d;
            EXPECT_EQ(Settings::farTerrainActive(d), d > cap) << low << " " << d;
        }
    }
    // The flag is shared by the whole process. Left on, it would give later tests a cap of 8 in
    // place of 28.
    Settings::setLowMemoryActive(false);

    // Quarter steps, halves rounded away from zero, clamped to 0.25..4; a value
    // that is not finite counts as 1. The flag says whether the stored value moved.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float from : {-1.0f, 0.0f, 0.25f, 0.3f, 0.375f, 1.0f, 1.125f, 3.9f, 4.0f, 9.0f, nan})
        for (const int steps : {-20, -1, 0, 1, 20}) {
            Settings s;
            s.miningSpeed = from;
            const float old = std::isfinite(from) ? from : 1.0f;
            // Worked through: 0.375 by 0 steps is 1.5 quarters, which rounds to 2 and gives 0.5.
            // 4.0 by 1 step is 17 quarters, or 4.25, which is clamped back to 4. Quarters are
            // exact in a float, so the result can be compared exactly.
            const float want = std::clamp(std::round(old * 4.0f + static_cast<float>(steps)) / 4.0f, 0.25f, 4.0f);
            const bool changed = s.adjustMiningSpeed(steps);
            EXPECT_EQ(s.miningSpeed, want) << from << " by " << steps;
            // The flag compares with the value stored before, not with the one counted as 1. NaN
            // equals nothing, so it reports a change even at 0 steps; 4.0 by 1 step ends where it
            // began and reports none.
            EXPECT_EQ(changed, !(want == from)) << from << " by " << steps;
        }

    // The binds of the table, and one past either end.
    const std::pair<const char*, int> binds[] = {
        {"MOVE FORWARD", 87},  {"MOVE BACK", 83},        {"MOVE LEFT", 65},         {"MOVE RIGHT", 68},
        {"JUMP / FLY UP", 32}, {"SNEAK / FLY DOWN", 340}, {"SPRINT", 341},          {"INVENTORY", 69},
        {"CHAT", 84},          {"COMMAND", 47},          {"DROP ITEM", 81},         {"SWAP OFFHAND", 70},
        {"STATS", 80},         {"ACHIEVEMENTS", 74},     {"JOURNAL", 76},           {"PERSPECTIVE", 294},
        {"GAME MODE", 71},     {"RAGDOLL / RECOVER", 72}, {"MODE GUIDE", 290},      {"CREATIVE BREAK FASTER (+)", 61},
        {"CREATIVE BREAK SLOWER (-)", 45}, {"JORV GUN TUNING WHEEL", 82}};
    // The rows are read by bind number, so their order must follow the enum. An assert stops the
    // test here before a table of the wrong length could be indexed past its end.
    ASSERT_EQ(std::size(binds), static_cast<size_t>(kBindCount));
    for (int i = -1; i <= kBindCount; ++i) {
        const Bind b = static_cast<Bind>(i);
        const bool known = i >= 0 && i < kBindCount;
        Settings s;
        // Every slot gets a different code, so a bind that read its neighbour's slot would show:
        // bind 3 must give 103. The codes also replace the defaults, which gives resetKeyBinds
        // something to undo.
        for (int k = 0; k < kBindCount; ++k)
            s.keys[static_cast<size_t>(k)] = 100 + k;
        EXPECT_EQ(std::string(Settings::bindLabel(b)), known ? binds[i].first : "?") << i;
        EXPECT_EQ(Settings::defaultKey(b), known ? binds[i].second : 0) << i;
        EXPECT_EQ(s.key(b), known ? 100 + i : 0) << i;
        s.resetKeyBinds();
        EXPECT_EQ(s.keys, Settings::defaultKeys());
    }

    // Key names.
    auto keyName = [](int code) -> std::string {
        // None of these codes falls in the ranges tested below, so the order of the checks does
        // not affect the result.
        const std::pair<int, const char*> named[] = {
            {32, "SPACE"},      {256, "ESC"},       {257, "ENTER"},     {258, "TAB"},      {259, "BACKSPACE"},
            {260, "INSERT"},    {261, "DELETE"},    {262, "RIGHT"},     {263, "LEFT"},     {264, "DOWN"},
            {265, "UP"},        {266, "PAGE UP"},   {267, "PAGE DOWN"}, {268, "HOME"},     {269, "END"},
            {280, "CAPS"},      {335, "NUM ENTER"}, {340, "L SHIFT"},   {341, "L CTRL"},   {342, "L ALT"},
            {343, "L CMD"},     {344, "R SHIFT"},   {345, "R CTRL"},    {346, "R ALT"},    {347, "R CMD"}};
        for (const auto& [c, n] : named)
            if (c == code)
                return n;
        // Subtracting 289 starts the count at one: 290 is F1 and 314 is F25. The number pad below
        // starts at zero, so 320 is NUM 0.
        if (code >= 290 && code <= 314)
            return "F" + std::to_string(code - 289);
        if (code >= 320 && code <= 329)
            return "NUM " + std::to_string(code - 320);
        // The code is the character itself, so 65 gives "A"; to_string would give the digits "65".
        if (code >= 33 && code <= 126)
            return std::string(1, static_cast<char>(code));
        return "KEY " + std::to_string(code);
    };
    // Runs through every code from below zero to past the last key, so the gaps between the named
    // ranges are checked as well: -2 gives "KEY -2" and 270 gives "KEY 270".
    for (int code = -2; code <= 352; ++code)
        EXPECT_EQ(Settings::keyName(code), keyName(code)) << code;

    // A relay text splits at its last colon; a port outside 1..65535 keeps 25667.
    const struct {
        const char* text;
        const char* host;
        uint16_t port;
    } relays[] = {{"h:1", "h", 1},          {"h:65535", "h", 65535}, {"h:65536", "h", 25667}, {"h:0", "h", 25667},
                  {"h:-5", "h", 25667},     {"h:", "h", 25667},      {":80", "", 80},          {"a:b:81", "a:b", 81},
                  {"h:12x", "h", 12},       {"h:99 \r\n\n", "h", 99}, {" h", " h", 25667},     {"h", "h", 25667},
                  {"[::1]", "[:", 1},       {"\r\n", "", 25667}};
    for (const auto& r : relays) {
        // Both results start with values no row expects, so the call has to write them itself,
        // even an empty host or the fallback port. Reading the port stops at the first character
        // that is not a digit: "12x" gives 12, and "[::1]" splits into "[:" and 1.
        std::string host = "?";
        uint16_t port = 0;
        settingsdetail::parseRelayText(r.text, host, port);
        EXPECT_EQ(host, r.host) << r.text;
        EXPECT_EQ(port, r.port) << r.text;
    }
    // A port held in the record is clamped, unlike one read from a text: 65536 gives 65535 here,
    // where "h:65536" falls back to 25667. The clamp has to come before the narrowing to 16 bits,
    // which would turn 65536 into 0.
    for (const int32_t port : {-5, 0, 1, 7000, 65535, 65536}) {
        Settings s;
        s.relayAddress = "own";
        s.relayPort = port;
        std::string host;
        uint16_t p = 0;
        s.effectiveRelay(host, p);
        EXPECT_EQ(host, "own");
        EXPECT_EQ(p, std::clamp(port, 1, 65535)) << port;
    }
}

} // namespace
} // namespace tevak2
