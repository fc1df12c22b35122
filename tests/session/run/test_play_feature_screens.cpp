// The feature screens in the real loop: the skin creator reached through the
// main menu's extras paints a pixel, saves, and the player wears the skin.

#include "support/PlayHarness.h"

#include "player/PlayerSkin.h"
#include "session/run/Screenshots.h"
#include "support/GlTestSupport.h"
#include "util/Paths.h"

#include <array>

namespace tevak2 {
namespace {

using namespace playtest;

// HUD units to the 640 x 360 play window's points.
glm::dvec2 creatorCursor(float hudX, float hudY)
{
    return {hudX * 0.5, hudY * 0.5};
}

struct SkinCreatorRun {
    int openedAt = -1;
    bool saved = false;
    bool wornByRenderer = false;
    std::string skinFile;
    std::array<uint8_t, 4> headPixel{};
    PlayerSkin worn;
};

TEST(PlayFeatureScreens, TheSkinCreatorSavesASkinThePlayerWears)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_skin_creator");
    SkinCreatorRun r;
    bool menuKeysSent = false;
    const int code = play(
        [&](Session& s, Script& script, int frame) {
            const int32_t state = s.frame.gameState;
            if (state == GameState::Title && script.idle()) {
                if (s.frame.noticeFlag)
                    script.key(kAnyKey);
                else
                    script.mouse(0);
                return;
            }
            if (state == GameState::MainMenu && r.openedAt < 0 && !menuKeysSent && script.idle()) {
                // The extras category, its first row.
                for (int i = 0; i < 3; ++i)
                    script.key(kRight);
                menuKeysSent = true;
                return;
            }
            // The row answers once the menu's entrance has settled.
            if (state == GameState::MainMenu && menuKeysSent && script.idle() && frame % 30 == 0)
                script.key(kEnter);
            if (state == GameState::SkinCreator && r.openedAt < 0)
                r.openedAt = frame;
            if (r.openedAt < 0)
                return;
            const int t = frame - r.openedAt;
            Input& in = s.input;
            if (t == 4) // palette swatch 3
                in.scripted.cursor = creatorCursor(42 + 30 * 3 + 12, 544);
            if (t == 5)
                script.mouse(0);
            if (t == 10) { // the head's front, base layer
                in.scripted.cursor = creatorCursor(42 + 6 * 9 + 3, 104 + 6 * 9 + 3);
                script.holdMouse = 0;
            }
            if (t == 14)
                script.holdMouse = -1;
            if (t == 20)
                in.scripted.cursor = creatorCursor(1280 - 192 + 75, 597);
            if (t == 22)
                script.mouse(0);
            if (t > 22 && state == GameState::MainMenu && !r.saved) {
                r.saved = true;
                r.worn = s.skin;
                r.skinFile = s.settings.skinFile;
                r.wornByRenderer = s.skins.activeSkin().hashHex() == s.skin.hashHex();
                const uint8_t* p = &s.skin.pixels[(9 * 64 + 9) * 4];
                r.headPixel = {p[0], p[1], p[2], p[3]};
                s.window->setShouldClose(true);
            }
            if (t > 200)
                s.window->setShouldClose(true);
        },
        [&](Session& s, int frame) {
            if (r.openedAt >= 0 && frame == r.openedAt + 18)
                writeScreenshot(*s.device, paths::exeDir() + "/play_skin_creator.png", s.window->fbWidth,
                                s.window->fbHeight);
        });
    EXPECT_EQ(code, 0);
    ASSERT_GE(r.openedAt, 0) << "the extras row opens the skin creator";
    ASSERT_TRUE(r.saved) << "SAVE SKIN returns to the main menu";
    EXPECT_EQ(r.headPixel, (std::array<uint8_t, 4>{0x97, 0x1F, 0x37, 0xFF})) << "the painted pixel is worn";
    EXPECT_TRUE(r.wornByRenderer) << "the renderer draws the saved skin";
    EXPECT_EQ(r.skinFile, r.worn.hashHex() + ".png") << "the settings name the library file";
    PlayerSkin stored;
    std::string error;
    ASSERT_TRUE(PlayerSkin::loadPng(PlayerSkin::libraryPath(r.skinFile), stored, error)) << error;
    EXPECT_EQ(stored.pixels, r.worn.pixels);
}

} // namespace
} // namespace tevak2
