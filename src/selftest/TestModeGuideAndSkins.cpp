/*
 * Covers the settings file, the mode guide cards and player skins. Settings are saved, read back,
 * read again from a shortened file and then sanitized; one path on disk serves these steps, so
 * their order matters. The cards are read for ten modes and compared with a title list kept here.
 * The skin checks go from pixel layers and hashes through image import to the first-person arm
 * matrix.
 */
#include "entity/Player.h"
#include "player/PlayerSkin.h"
#include "player/ViewBob.h"
#include "render/ModeGuideCards.h"
#include "render/PlayerSkinRenderer.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "settings/Settings.h"
#include "ui/bootshells/BootShellNames.h"
#include "util/Paths.h"

#include <glm/glm.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Differs from the default of 61, so a load that skipped the key would show. It also exceeds one
// byte: cut to eight bits it would read back as 78.
constexpr int32_t kGuideSuiteKpAdd = 334;

const char* gmName(int mode)
{
    // The index equals the GameMode value, so a mode added or moved has to be matched here and in
    // the bound of 10.
    static const char* const names[] = {"SURVIVAL", "CREATIVE", "ADVENTURE", "SPECTATOR", "SCARE",
                                        "DALO QUORRIN", "SOL", "SOL QUORRIN", "ULTRA", "TERRA"};
    return mode >= 0 && mode < 10 ? names[mode] : "UNKNOWN";
}

bool guideNear(float a, float b)
{
    // The tolerance is absolute; a NaN on either side makes the comparison false, so the check
    // fails.
    return std::abs(a - b) <= 1e-5f;
}

// The file's byte sizes hold for the build itself.
static_assert(sizeof(float) == 4 && sizeof(uint8_t) == 1);

// The checks fixed at build time: the shapes the file and the cards rely on.
// Seventy-one of them: the two key tables follow the bind count of 22.
void guideBuildTimeChecks()
{
    const std::array<int32_t, kBindCount> keys = Settings::defaultKeys();
    for (int i = 0; i < kBindCount; ++i)
        CHECK(keys[static_cast<size_t>(i)] > 0);
    for (int i = 0; i < kBindCount; ++i) {
        const char* label = Settings::bindLabel(static_cast<Bind>(i));
        CHECK(label != nullptr && label[0] != '\0');
    }
    CHECK(Settings::kMinMiningSpeed == 0.25f);
    CHECK(Settings::kMaxMiningSpeed == 4.0f);
    CHECK(static_cast<int>(GameMode::Creative) == 1);
    CHECK(static_cast<int>(GameMode::DaloQuorrin) == 5);
    CHECK(static_cast<int>(GameMode::SolQuorrin) == 7);
    CHECK(kGameModeCount == 10);
    CHECK(static_cast<int>(GameMode::Terra) == 9);
    CHECK(static_cast<int>(BootShell::FirstRun) == 8);
    CHECK(PlayerSkin::kSize == 64);
    CHECK(static_cast<int>(Bind::MiningFaster) == 19);
    CHECK(Settings::maxRenderDistance() == 64);
    CHECK(Settings::defaultKeys()[static_cast<size_t>(Bind::MiningFaster)] == 61);
    CHECK(kBindCount == 22);
    // JorvWheel has to stay the last bind: value 21 with a count of 22.
    CHECK(static_cast<int>(Bind::JorvWheel) == kBindCount - 1);
    CHECK(Settings::defaultKeys()[static_cast<size_t>(Bind::ModeGuide)] == 290);
    CHECK(std::numeric_limits<float>::has_quiet_NaN);
    CHECK(std::size(ModeGuideCard{}.rows) == 7);
    CHECK(static_cast<int>(GameMode::Survival) == 0);
    CHECK(static_cast<int>(GameMode::Ultra) == 8);
    CHECK(static_cast<int>(GameMode::Sol) == 6);
    CHECK(static_cast<int>(BootShell::Whitespace) == 10);
    CHECK(static_cast<int>(PlayerSkin::Model::Slim) == 1);
    // 64 x 64 pixels of 4 bytes each give 16384.
    CHECK(PlayerSkin::kPixelBytes == 16384);
    CHECK(static_cast<int>(PlayerSkin::Layer::Unused) == 0);
    CHECK(static_cast<int>(PlayerSkin::Layer::Base) == 1);
    CHECK(static_cast<int>(PlayerSkin::Layer::Overlay) == 2);
    CHECK(static_cast<int>(BootShell::Ribbonmenu) == 1);
}

} // namespace

void testModeGuide()
{
    selftest::describe("mode guides: one card per gamemode");
    Settings settings;
    CHECK(settings.gameModeHints);
    CHECK(!settings.classicHotbar);

    settings.classicHotbar = true;
    const ScratchFolder scratch("tevak2-mode-hints");
    const std::string path = scratch.path + "/settings.cfg";
    settings.gameModeHints = false;
    settings.bootShell = static_cast<int>(BootShell::FirstRun);
    settings.seenBootShells = 0xAF;
    settings.seenWhitespace = true;
    settings.graphicsBackend = "vulkan";
    settings.rayReflectionStrength = 0.12f;
    settings.textureMode = 1;
    settings.ambientBoost = 0.23f;
    settings.bloom = 0.35f;
    settings.exposure = 1.3f;
    settings.warmth = -0.4f;
    settings.vignette = 0.2f;
    settings.rayShadowStrength = 0.65f;
    settings.lightingStyle = 2;
    settings.miningSpeed = 2.5f;
    settings.keys[static_cast<size_t>(Bind::MiningFaster)] = kGuideSuiteKpAdd;
    settings.equipmentUiX = 27.0f;
    settings.equipmentUiY = -19.0f;
    settings.equipmentUiScale = 1.2f;
    settings.save(path);

    Settings loaded;
    loaded.load(path);
    CHECK(loaded.equipmentUiX == 27.0f && loaded.equipmentUiY == -19.0f && loaded.equipmentUiScale == 1.2f);
    CHECK(loaded.textureMode == 1);
    CHECK(!loaded.gameModeHints);
    CHECK(loaded.miningSpeed == 2.5f && loaded.key(Bind::MiningFaster) == kGuideSuiteKpAdd);
    CHECK(loaded.bootShell == static_cast<int>(BootShell::FirstRun));
    CHECK(loaded.seenBootShells == 0xAF);
    CHECK(loaded.seenWhitespace);
    CHECK(loaded.classicHotbar);
    CHECK(loaded.graphicsBackend == "vulkan");
    CHECK(loaded.lightingStyle == 2 && guideNear(loaded.ambientBoost, 0.23f));
    CHECK(guideNear(loaded.rayShadowStrength, 0.65f) && guideNear(loaded.rayReflectionStrength, 0.12f));
    CHECK(guideNear(loaded.bloom, 0.35f) && guideNear(loaded.exposure, 1.3f));
    CHECK(guideNear(loaded.warmth, -0.4f) && guideNear(loaded.vignette, 0.2f));

    // The file cut before the fields from gameModeHints on (its end marker and
    // their 51 bytes): the values before the cut are kept and the fields after
    // keep their defaults.
    std::error_code ec;
    // On failure file_size returns the largest possible value, which would pass the size test, so
    // ec has to be looked at as well. The size test itself keeps the unsigned subtraction from
    // wrapping round to a huge length.
    const auto size = std::filesystem::file_size(path, ec);
    const auto older = 51 + Settings::kFileEndMarkerBytes;
    if (!ec && size > older)
        std::filesystem::resize_file(path, size - older, ec);
    Settings legacy;
    legacy.load(path);
    // The fields after the cut had been saved with other values, so defaults here show they were
    // not read. graphicsBackend lies before the cut and keeps its saved value.
    CHECK(!legacy.seenWhitespace);
    CHECK(legacy.textureMode == 0);
    CHECK(legacy.gameModeHints);
    CHECK(legacy.miningSpeed == 1.0f);
    CHECK(!legacy.classicHotbar);
    CHECK(legacy.graphicsBackend == "vulkan");
    CHECK(legacy.lightingStyle == 1 && guideNear(legacy.ambientBoost, 0.08f));

    // NaN slips through a plain clamp written with comparisons, since these are false for it, so
    // it gets cases of its own. The two ray strengths must end at the nearer limit: -4 becomes 0
    // and 8 becomes 1.
    loaded.miningSpeed = std::numeric_limits<float>::quiet_NaN();
    loaded.lightingStyle = 99;
    loaded.ambientBoost = std::numeric_limits<float>::quiet_NaN();
    loaded.rayShadowStrength = -4.0f;
    loaded.rayReflectionStrength = 8.0f;
    loaded.sanitize();
    CHECK(loaded.miningSpeed == 1.0f);
    CHECK(loaded.lightingStyle <= 2 && std::isfinite(loaded.ambientBoost));
    CHECK(loaded.rayShadowStrength == 0.0f && loaded.rayReflectionStrength == 1.0f);

    // loaded read false the first time, so this second load into the same object has to replace
    // that value.
    settings.gameModeHints = true;
    settings.save(path);
    loaded.load(path);
    CHECK(loaded.gameModeHints);

    guideBuildTimeChecks();

    for (int m = 0; m < 10; ++m) {
        const ModeGuideCard& g = modeGuide(static_cast<GameMode>(m));
        CHECK(g.title && g.title[0]);
        CHECK(g.tagline && g.tagline[0]);
        CHECK(g.rows && g.rowCount >= 1);
        // Compares text through std::string, as == on two char pointers would compare addresses.
        CHECK(std::string(g.title) == gmName(m));
        for (int r = 0; r < g.rowCount; ++r) {
            CHECK(g.rows[r].text && g.rows[r].text[0]);
            // control may be an empty string but not null, while text needs at least one
            // character.
            CHECK(g.rows[r].control != nullptr);
        }
    }
    CHECK(std::string(modeGuide(GameMode::Terra).title) == "TERRA");
    CHECK(std::string(modeGuide(GameMode::Ultra).title) == "ULTRA");
    CHECK(std::string(modeGuide(GameMode::Sol).title) == "SOL");
    const std::string terra = modeGuide(GameMode::Terra).tagline;
    CHECK(terra.find("Source") != std::string::npos || terra.find("Bhop") != std::string::npos);
}

void testPlayerSkins()
{
    selftest::describe("player skin import + identity");
    CHECK(PlayerSkin::pixelLayer(10, 10) == PlayerSkin::Layer::Base);
    CHECK(PlayerSkin::pixelLayer(42, 10) == PlayerSkin::Layer::Overlay);
    CHECK(PlayerSkin::pixelLayer(60, 30) == PlayerSkin::Layer::Unused);

    const PlayerSkin builtIn = PlayerSkin::makeDefault();
    PlayerSkin slim;
    // Same pixels, other model: the hashes must differ, so the model has to be part of what is
    // hashed.
    slim.pixels = builtIn.pixels;
    slim.model = PlayerSkin::Model::Slim;
    bool nonzeroHash = false;
    for (uint8_t b : builtIn.hash())
        nonzeroHash = nonzeroHash || b != 0;
    CHECK(nonzeroHash);
    CHECK(slim.hash() != builtIn.hash());

    std::vector<uint8_t> legacy(64 * 32 * 4, 255);
    // Byte offset of x 44, y 20 in a 64-wide RGBA image: (1280 + 44) * 4 = 5296.
    const size_t at = (20 * 64 + 44) * 4;
    legacy[at] = 17;
    legacy[at + 1] = 33;
    legacy[at + 2] = 91;
    PlayerSkin expanded, rejected, zuvovoz;
    std::string error;
    CHECK(PlayerSkin::fromRgba(legacy.data(), 64, 32, expanded, &error));
    // The marked pixel has to turn up at x 36, y 52, which is 8 to the left and 32 down, in the
    // half a 64x32 image does not have.
    const size_t copiedAt = (52 * 64 + 36) * 4;
    const bool copied = expanded.pixels[copiedAt] == 17 && expanded.pixels[copiedAt + 1] == 33 &&
                        expanded.pixels[copiedAt + 2] == 91;
    CHECK(copied);
    // x 44, y 40 is also in the added half but must stay transparent, although the source is
    // opaque throughout.
    CHECK(expanded.pixels[(40 * 64 + 44) * 4 + 3] == 0);
    CHECK(expanded.pixels[copiedAt + 3] == 255);
    error.clear();
    // The buffer is larger than 32x32 needs, so the refusal is about the dimensions. error is
    // emptied first, as text left from an earlier call would satisfy the check.
    CHECK(!PlayerSkin::fromRgba(legacy.data(), 32, 32, rejected, &error) && !error.empty());
    error.clear();
    CHECK(PlayerSkin::loadPng(paths::assetPath("img/mobs/zuvovoz_skin.png"), zuvovoz, &error) && error.empty());

    const glm::vec3 kViewmodelHandAnchor{0.6f, -0.46f, -0.88f};
    // Runs the two ends of a unit-long arm through the matrix, shoulder at y 0.5 and hand at -0.5.
    // The w of 1 lets the matrix's translation apply.
    const auto armPoints = [](PlayerSkin::Model model, const HandPose& pose, glm::vec3& shoulder, glm::vec3& hand) {
        const glm::mat4 m = PlayerSkinRenderer::firstPersonArmMatrix(model, pose);
        shoulder = glm::vec3(m * glm::vec4(0.0f, 0.5f, 0.0f, 1.0f));
        hand = glm::vec3(m * glm::vec4(0.0f, -0.5f, 0.0f, 1.0f));
    };
    for (PlayerSkin::Model model : {PlayerSkin::Model::Classic, PlayerSkin::Model::Slim}) {
        for (float swing : {0.0f, 0.5f, 1.0f}) {
            HandPose pose;
            pose.swing = swing;
            glm::vec3 shoulder, hand;
            armPoints(model, pose, shoulder, hand);
            // For both models and three swing values the hand must have a smaller x, larger y and
            // smaller z than the shoulder.
            CHECK(shoulder.x > hand.x);
            CHECK(shoulder.y < hand.y);
            CHECK(shoulder.z > hand.z);
        }
    }
    HandPose rest;
    glm::vec3 shoulder, hand;
    armPoints(PlayerSkin::Model::Classic, rest, shoulder, hand);
    const glm::vec3 dir = glm::normalize(hand - shoulder);
    // dir has unit length, so y above 0.6 means the arm rises at more than about 37 degrees from
    // the horizontal.
    CHECK(dir.y > 0.6f);
    CHECK(glm::length(hand - kViewmodelHandAnchor) <= 0.02f);
    HandPose shifted;
    shifted.offset = {0.1f, -0.2f, 0.05f};
    glm::vec3 shoulder2, hand2;
    armPoints(PlayerSkin::Model::Classic, shifted, shoulder2, hand2);
    // The offset must move the hand by the same vector, not scaled or turned by the arm's own
    // matrix.
    CHECK(glm::length(hand2 - (hand + shifted.offset)) <= 0.001f);
}

} // namespace tevak2
