// Settings files that earlier builds wrote, with every field changed, open in
// this build with every value kept.

#include "support/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// The record the files were made from (see tests/data/README.md): every field
// away from its default.
Settings everyFieldChanged()
{
    Settings s;
    s.renderDistance = 13;
    s.fov = 84.5f;
    s.sensitivity = 0.21f;
    s.miningSpeed = 2.25f;
    s.volume = 0.55f;
    s.musicVolume = 0.35f;
    s.sfxVolume = 0.65f;
    s.fullscreen = true;
    s.vsync = false;
    s.collectIntoHotbarFirst = false;
    s.classicHotbar = true;
    s.separateFavoriteTiers = true;
    s.achievementPopups = false;
    s.holdToPlace = false;
    s.viewBobbing = false;
    s.playerPhysicsMode = 2;
    s.playerRagdolls = true;
    s.ragdollDefaultThirdPerson = true;
    s.softbodyStiffness = 0.61f;
    s.softbodyDamping = 0.33f;
    s.softbodyVolume = 0.72f;
    s.softbodyJiggle = 0.44f;
    s.photosensitivityAccepted = true;
    s.playerName = "Ovenbird";
    s.playerPronouns = "they/them";
    s.playerPolitics = "moss";
    s.joinAddress = "192.168.7.9";
    s.relayAddress = "relay.example.test";
    s.relayPort = 31337;
    s.installId = "0123456789abcdef0123456789abcdef";
    s.joinInvite = "ABCDEFGHJKMN";
    s.serverName = "Back Garden";
    s.publicListing = true;
    s.maxPlayers = 9;
    s.bindAddress = "127.0.0.1";
    s.hostPort = 27001;
    s.graphicsBackend = "vulkan";
    s.rayTracing = true;
    s.lightingStyle = 2;
    s.ambientBoost = 0.19f;
    s.bloom = 0.27f;
    s.exposure = 1.15f;
    s.warmth = -0.3f;
    s.vignette = 0.25f;
    s.rayShadowStrength = 0.55f;
    s.rayReflectionStrength = 0.6f;
    s.textureMode = 1;
    s.bootShell = 5;
    s.seenBootShells = 0x5A;
    s.seenWhitespace = true;
    s.materialDark = false;
    s.materialContrast = 2;
    s.reduceMenuMotion = true;
    s.developerMode = true;
    s.gameModeHints = false;
    s.fpsCap = 144;
    s.discordStreamMode = false;
    s.launchCount = 41;
    s.occlusionCulling = false;
    s.graphicsPreset = "custom";
    s.clouds = false;
    s.waterWaves = false;
    s.blobShadows = false;
    s.fancySky = false;
    s.fogMode = 0;
    s.tonemap = false;
    s.maxDynLights = 7;
    s.particleDensity = 0.45f;
    s.entityRenderDist = 96;
    s.renderScale = 0.75f;
    s.lowMemory = true;
    s.fractalSpheres = false;
    s.uiTextScale = 1.4f;
    s.inventoryUiX = 12.0f;
    s.inventoryUiY = -8.0f;
    s.inventoryUiScale = 1.1f;
    s.equipmentUiX = 27.0f;
    s.equipmentUiY = -19.0f;
    s.equipmentUiScale = 1.2f;
    s.craftingUiX = -14.0f;
    s.craftingUiY = 6.0f;
    s.craftingUiScale = 0.9f;
    s.skinFile = "0f1e2d3c4b5a69788796a5b4c3d2e1f0.png";
    s.skinSlim = true;
    for (size_t i = 0; i < s.keys.size(); ++i)
        s.keys[i] = 320 + static_cast<int32_t>(i);
    s.sanitize();
    return s;
}

// CRC-32 of the end marker (the polynomial of zip and PNG).
uint32_t crc32Of(const std::vector<uint8_t>& bytes)
{
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

} // namespace

TEST(SettingsSteps, FilesOfEarlierBuildsKeepEveryValue)
{
    struct Step {
        const char* file;
        size_t size; // with the end marker of d5e5f9d1's step, without it in 3f260432's
    };
    const fs::path dir = testsupport::freshTempDir("tevak2_settings_steps");
    for (const Step& st : {Step{"settings-d5e5f9d1.cfg", 494}, Step{"settings-3f260432.cfg", 482}}) {
        SCOPED_TRACE(st.file);
        const fs::path from = fs::path(TEVAK2_TEST_DATA_DIR) / st.file;
        ASSERT_EQ(fs::file_size(from), st.size);
        const fs::path path = dir / "settings.cfg";
        fs::copy_file(from, path, fs::copy_options::overwrite_existing);
        Settings s;
        testing::internal::CaptureStderr();
        std::string refused;
        EXPECT_TRUE(s.load(path.string(), &refused)) << refused;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // The build that wrote the file counted its own start.
        Settings want = everyFieldChanged();
        want.launchCount += 1;
        EXPECT_EQ(s, want);
        EXPECT_FALSE(fs::exists(dir / "settings.cfg.damaged"));
    }
    fs::remove_all(dir);
}

// A later build's file: more items under a whole end marker. The items this
// build knows are taken and the ones after them are left, not taken for damage;
// without the end marker the bytes after the items are left unread as well.
TEST(SettingsSteps, ALaterBuildsItemsUnderItsEndMarkerAreLeft)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_settings_later");
    const Settings mine = everyFieldChanged();
    ASSERT_TRUE(mine.save((dir / "mine.cfg").string()));
    std::ifstream in(dir / "mine.cfg", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), Settings::kFileEndMarkerBytes);
    std::vector<uint8_t> later(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(Settings::kFileEndMarkerBytes));
    const std::vector<uint8_t> items = later;
    for (uint8_t b : {uint8_t{7}, uint8_t{0}, uint8_t{0}, uint8_t{0}, uint8_t{1}})
        later.push_back(b);
    const std::vector<uint8_t> unmarked = later;
    auto putU32 = [&later](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            later.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    putU32(0x53444E45); // "ENDS"
    putU32(static_cast<uint32_t>(later.size() + 8));
    putU32(crc32Of(later));

    Settings s;
    std::string why;
    EXPECT_TRUE(s.readBytes(later.data(), later.size(), why)) << why;
    EXPECT_EQ(s, mine);
    Settings plain;
    EXPECT_TRUE(plain.readBytes(unmarked.data(), unmarked.size(), why)) << why;
    EXPECT_EQ(plain, mine);
    Settings bare;
    EXPECT_TRUE(bare.readBytes(items.data(), items.size(), why)) << why;
    EXPECT_EQ(bare, mine);
    fs::remove_all(dir);
}
