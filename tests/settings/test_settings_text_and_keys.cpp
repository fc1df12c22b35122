// The settings record's text fields saved empty, and its keys: the names shown
// for codes at the ends of each named range and the key each bind reads. Then
// every number field repaired over a ladder of values, the presets, and the
// small rules, written out whole.

#include "support/RecordedText.h"
#include "support/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

namespace tevak2 {
namespace {

TEST(SettingsTextFields, AnEmptySavedFieldClearsOrKeepsAsEachFieldPromises)
{
    struct Field {
        const char* name;
        std::string Settings::*field;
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
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_settings_text_fields");
    const std::string path = (dir / "s.cfg").string();
    for (const Field& f : fields) {
        Settings saved;
        saved.installId = "0123456789abcdef0123456789abcdef";
        (saved.*f.field).clear();
        ASSERT_TRUE(saved.save(path)) << f.name;

        Settings holder;
        holder.*f.field = "held";
        ASSERT_TRUE(holder.load(path)) << f.name;
        EXPECT_EQ(holder.*f.field, f.keptWhenSavedEmpty ? "held" : "") << f.name;

        Settings filled;
        filled.installId = saved.installId;
        filled.*f.field = "abc";
        ASSERT_TRUE(filled.save(path)) << f.name;
        Settings reader;
        ASSERT_TRUE(reader.load(path)) << f.name;
        EXPECT_EQ(reader.*f.field, "abc") << f.name;
    }
}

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
        EXPECT_NE(s.key(b), 0) << Settings::bindLabel(b);
    }
    s.keys[0] = 999;
    EXPECT_EQ(s.key(static_cast<Bind>(0)), 999);
    EXPECT_EQ(s.key(static_cast<Bind>(kBindCount)), 0);
    EXPECT_EQ(s.key(static_cast<Bind>(-1)), 0);
}

std::string ladderNum(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

TEST(SettingsTables, EveryNumberFieldIsRepairedOverALadderOfValues)
{
    struct FloatField {
        const char* name;
        float Settings::*field;
    };
    const FloatField floats[] = {
        {"fov", &Settings::fov},
        {"sensitivity", &Settings::sensitivity},
        {"miningSpeed", &Settings::miningSpeed},
        {"volume", &Settings::volume},
        {"musicVolume", &Settings::musicVolume},
        {"sfxVolume", &Settings::sfxVolume},
        {"softbodyStiffness", &Settings::softbodyStiffness},
        {"softbodyDamping", &Settings::softbodyDamping},
        {"softbodyVolume", &Settings::softbodyVolume},
        {"softbodyJiggle", &Settings::softbodyJiggle},
        {"ambientBoost", &Settings::ambientBoost},
        {"bloom", &Settings::bloom},
        {"exposure", &Settings::exposure},
        {"warmth", &Settings::warmth},
        {"vignette", &Settings::vignette},
        {"rayShadowStrength", &Settings::rayShadowStrength},
        {"rayReflectionStrength", &Settings::rayReflectionStrength},
        {"particleDensity", &Settings::particleDensity},
        {"renderScale", &Settings::renderScale},
        {"uiTextScale", &Settings::uiTextScale},
        {"inventoryUiX", &Settings::inventoryUiX},
        {"inventoryUiY", &Settings::inventoryUiY},
        {"inventoryUiScale", &Settings::inventoryUiScale},
        {"equipmentUiX", &Settings::equipmentUiX},
        {"equipmentUiY", &Settings::equipmentUiY},
        {"equipmentUiScale", &Settings::equipmentUiScale},
        {"craftingUiX", &Settings::craftingUiX},
        {"craftingUiY", &Settings::craftingUiY},
        {"craftingUiScale", &Settings::craftingUiScale},
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float floatLadder[] = {-inf, -5000.0f, -1000.5f, -700.5f, -1.5f, -0.5f, -0.01f, 0.0f, 0.02f, 0.04f,
                                 0.1f, 0.14f, 0.2f, 0.3f, 0.45f, 0.6f, 0.7f, 0.9f, 0.96f, 1.0f, 1.1f, 1.55f,
                                 1.65f, 2.5f, 3.9f, 4.2f, 45.0f, 80.0f, 120.0f, 699.5f, 700.5f, 999.5f, 1000.5f,
                                 inf, std::numeric_limits<float>::quiet_NaN()};
    std::string text;
    for (const FloatField& f : floats) {
        std::string row = f.name;
        for (const float v : floatLadder) {
            Settings s;
            s.*f.field = v;
            s.sanitize();
            row += " " + ladderNum(s.*f.field);
        }
        text += row + "\n";
    }

    struct IntField {
        const char* name;
        int32_t Settings::*field;
    };
    const IntField ints[] = {
        {"renderDistance", &Settings::renderDistance},
        {"relayPort", &Settings::relayPort},
        {"maxPlayers", &Settings::maxPlayers},
        {"hostPort", &Settings::hostPort},
        {"lightingStyle", &Settings::lightingStyle},
        {"textureMode", &Settings::textureMode},
        {"bootShell", &Settings::bootShell},
        {"materialContrast", &Settings::materialContrast},
        {"fpsCap", &Settings::fpsCap},
        {"fogMode", &Settings::fogMode},
        {"maxDynLights", &Settings::maxDynLights},
        {"entityRenderDist", &Settings::entityRenderDist},
    };
    const int32_t intLadder[] = {-70000, -1, 0, 1, 2, 3, 4, 5, 9, 10, 11, 29, 30, 31, 32, 33, 59, 60, 61, 64, 65,
                                 119, 120, 121, 143, 144, 145, 239, 240, 241, 255, 256, 257, 65535, 65536};
    for (const IntField& f : ints) {
        std::string row = f.name;
        for (const int32_t v : intLadder) {
            Settings s;
            s.*f.field = v;
            s.sanitize();
            row += " " + std::to_string(s.*f.field);
        }
        text += row + "\n";
    }
    for (int i = 0; i < kBindCount; ++i) {
        std::string row = "key " + std::to_string(i);
        for (const int32_t v : {-1, 0, 1, 31, 255, 256, 257, 348, 349}) {
            Settings s;
            s.keys[static_cast<size_t>(i)] = v;
            s.sanitize();
            row += " " + std::to_string(s.keys[static_cast<size_t>(i)]);
        }
        text += row + "\n";
    }
    for (const char* backend : {"gl", "vulkan", "metal", "GL", "", "dx12"}) {
        Settings s;
        s.graphicsBackend = backend;
        s.sanitize();
        text += std::string("backend '") + backend + "' -> " + s.graphicsBackend + "\n";
    }
    for (const char* preset : {"fast", "fancy", "potato", "custom", "Fast", "", "ultra"}) {
        Settings s;
        s.graphicsPreset = preset;
        s.sanitize();
        text += std::string("preset '") + preset + "' -> " + s.graphicsPreset + " named " +
                (Settings::isGraphicsPresetName(preset) ? "1" : "0") + "\n";
    }
    for (const char* skin : {"", "a.png", "dir/a.png", "c:\\skins\\b.png", "x/", "/"}) {
        Settings s;
        s.skinFile = skin;
        s.sanitize();
        text += std::string("skin '") + skin + "' -> '" + s.skinFile + "'\n";
    }
    const std::string names[] = {"", " ", "\x1f", "a\x7f" "b", "\x80\xff", std::string(32, 'n') + "x",
                                 std::string(16, 'p') + "q", std::string(24, 'r') + "s"};
    for (const std::string& n : names) {
        Settings s;
        s.playerName = s.playerPronouns = s.playerPolitics = n;
        s.sanitize();
        text += "profile " + std::to_string(n.size()) + " -> '" + s.playerName + "' '" + s.playerPronouns + "' '" +
                s.playerPolitics + "'\n";
    }
    testsupport::expectMatchesRecord("settings_sanitize_ladder", text);
}

TEST(SettingsTables, PresetsAndSmallRulesReadAsRecorded)
{
    auto graphics = [](const Settings& s) {
        return std::string(" clouds ") + (s.clouds ? "1" : "0") + (s.waterWaves ? "1" : "0") +
               (s.blobShadows ? "1" : "0") + (s.fancySky ? "1" : "0") + (s.fractalSpheres ? "1" : "0") +
               (s.tonemap ? "1" : "0") + " fog " + std::to_string(s.fogMode) + " lights " +
               std::to_string(s.maxDynLights) + " bloom " + ladderNum(s.bloom) + " particles " + ladderNum(s.particleDensity) +
               " entities " + std::to_string(s.entityRenderDist) + " low " + (s.lowMemory ? "1" : "0") + " rt " +
               (s.rayTracing ? "1" : "0") + " scale " + ladderNum(s.renderScale) + " distance " +
               std::to_string(s.renderDistance);
    };
    std::string text;
    for (const char* preset : {"fast", "fancy", "potato", "custom", "FANCY", ""}) {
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
            s.graphicsPreset = preset;
            s.applyGraphicsPreset();
            text += std::string("preset '") + preset + "'" + (flipped ? " from changed" : " from defaults") +
                    graphics(s) + "\n";
        }
    }
    struct Renderer {
        const char* name;
        unsigned threads;
    };
    const Renderer renderers[] = {{"NVIDIA GeForce", 0}, {"NVIDIA GeForce", 1}, {"NVIDIA GeForce", 2},
                                  {"NVIDIA GeForce", 3}, {"llvmpipe (LLVM 15)", 8}, {"SoftPipe", 8},
                                  {"Google SwiftShader", 8}, {"Some Software Rasterizer", 8},
                                  {"Microsoft Basic Render Driver", 8}, {"Basic", 8}, {"", 16}};
    for (const Renderer& r : renderers)
        text += std::string("potato '") + r.name + "' " + std::to_string(r.threads) + " -> " +
                (Settings::potatoHardware(r.name, r.threads) ? "1" : "0") + "\n";
    for (const bool stream : {false, true}) {
        std::string row = std::string("fps stream ") + (stream ? "1" : "0") + ":";
        for (const int32_t cap : {0, 1, 29, 30, 31, 59, 60, 61, 144}) {
            Settings s;
            s.discordStreamMode = stream;
            s.fpsCap = cap;
            row += " " + std::to_string(cap) + "/" + std::to_string(s.effectiveFpsCap(false)) + "/" +
                   std::to_string(s.effectiveFpsCap(true));
        }
        text += row + "\n";
    }
    for (const bool low : {false, true}) {
        Settings::setLowMemoryActive(low);
        std::string row = std::string("low memory ") + (low ? "1" : "0") + " cap " +
                          std::to_string(Settings::fullRenderCap()) + ":";
        for (const int d : {3, 7, 8, 9, 27, 28, 29, 64})
            row += " " + std::to_string(d) + "/" + std::to_string(Settings::fullRenderDistance(d)) + "/" +
                   (Settings::farTerrainActive(d) ? "far" : "-");
        text += row + "\n";
    }
    Settings::setLowMemoryActive(false);
    for (const float from : {-1.0f, 0.0f, 0.25f, 0.3f, 0.375f, 1.0f, 1.125f, 3.9f, 4.0f, 9.0f,
                             std::numeric_limits<float>::quiet_NaN()}) {
        std::string row = "mining " + ladderNum(from) + ":";
        for (const int steps : {-20, -1, 0, 1, 20}) {
            Settings s;
            s.miningSpeed = from;
            const bool changed = s.adjustMiningSpeed(steps);
            row += " " + std::to_string(steps) + "->" + ladderNum(s.miningSpeed) + (changed ? "*" : "");
        }
        text += row + "\n";
    }
    for (int i = -1; i <= kBindCount; ++i) {
        const Bind b = static_cast<Bind>(i);
        Settings s;
        for (int k = 0; k < kBindCount; ++k)
            s.keys[static_cast<size_t>(k)] = 100 + k;
        text += "bind " + std::to_string(i) + " '" + Settings::bindLabel(b) + "' default " +
                std::to_string(Settings::defaultKey(b)) + " " + Settings::keyName(Settings::defaultKey(b)) +
                " own " + std::to_string(s.key(b)) + "\n";
        s.resetKeyBinds();
        EXPECT_EQ(s.keys, Settings::defaultKeys());
    }
    std::string keys;
    for (int code = -2; code <= 352; ++code)
        keys += std::to_string(code) + "=" + Settings::keyName(code) + (code % 10 == 9 ? "\n" : " ");
    text += keys + "\n";
    for (const char* relay : {"h:1", "h:65535", "h:65536", "h:0", "h:-5", "h:", ":80", "a:b:81", "h:12x",
                              "h:99 \r\n\n", " h", "h", "[::1]", "\r\n"}) {
        std::string host = "?";
        uint16_t port = 0;
        settingsdetail::parseRelayText(relay, host, port);
        std::string shown = relay;
        for (char& c : shown)
            c = c == '\r' ? 'R' : c == '\n' ? 'N' : c;
        text += "relay '" + shown + "' -> '" + host + "' " + std::to_string(port) + "\n";
    }
    for (const int32_t port : {-5, 0, 1, 7000, 65535, 65536}) {
        Settings s;
        s.relayAddress = "own";
        s.relayPort = port;
        std::string host;
        uint16_t p = 0;
        s.effectiveRelay(host, p);
        text += "own relay " + std::to_string(port) + " -> " + host + ":" + std::to_string(p) + "\n";
    }
    testsupport::expectMatchesRecord("settings_presets_and_rules", text);
}

} // namespace
} // namespace tevak2
