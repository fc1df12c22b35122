// The joke error list on a real session: its restart button, pressed where the
// game cannot start again (the test program's folder holds no game), tells the
// player on the list and in the chat, and only when pressed.

#include "support/GlTestSupport.h"
#include "support/LiveSession.h"
#include "platform/Window.h"
#include "render/rhi/Rhi.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/TitleFlow.h"
#include "session/Session.h"
#include "session/state/GameState.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tevak2 {
namespace {

// Runs the menu dispatch of one live session frame by frame with scripted input, then reads the
// outcome from the frame state and the chat. The session is built once for the suite and shared
// through a static pointer, and the static clock only moves forward from pass to pass. The test
// hovers, clicks, releases and finally presses Escape, and each step relies on the state the one
// before it left.
class ErrorsPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { live = std::make_unique<testsupport::LiveSession>("tevak2-errors-page"); }
    static void TearDownTestSuite() { live.reset(); }

    // One pass of the menu dispatch with the pointer at a HUD point.
    static void pass(glm::vec2 hud, bool click, bool escape = false)
    {
        Session& s = *live->session;
        const Window& w = *s.window;
        const float aspect = static_cast<float>(w.fbWidth) / static_cast<float>(std::max(w.fbHeight, 1));
        // The HUD is 720 units high and aspect * 720 wide, so each division gives a fraction of
        // the window. The aspect comes from the framebuffer, but the cursor is in window units: y
        // 612 in a window 1440 high becomes 1224.
        s.input.scripted.cursor = {hud.x / (aspect * 720.0f) * w.width, hud.y / 720.0f * w.height};
        s.input.scripted.mouse.fill(0);
        s.input.scripted.mouse[0] = click ? 1 : 0;
        // Buttons and keys are cleared on every pass, so a press lasts one pass unless the caller
        // asks for it again.
        s.input.scripted.keys.fill(0);
        s.input.scripted.keys[kKeyEscape] = escape ? 1 : 0;
        now += 1.0 / 60.0;
        s.world.now = now;
        s.input.beginFrame(now);
        s.device->beginFrame(w.fbWidth, w.fbHeight);
        ScreenRefs screens = screenRefs(s);
        menuDispatch(screens);
        s.device->endFrame();
    }
    static bool chatHas(const char* text)
    {
        for (const Chat::Line& l : live->session->chat.lines)
            if (l.text == text)
                return true;
        return false;
    }

    static inline std::unique_ptr<testsupport::LiveSession> live;
    static inline double now = 80.0;
};

TEST_F(ErrorsPage, AFailedRestartIsShownOnlyOnceThePlayerPressesIt)
{
    if (!live || !live->session)
        GTEST_SKIP() << "no session (needs a display with OpenGL 4.1)";
    Session& s = *live->session;
    s.frame.gameState = GameState::ErrorsJoke;
    const float hudW = 720.0f * static_cast<float>(s.window->fbWidth) / static_cast<float>(s.window->fbHeight);
    // With a HUD 1280 wide this is x = 260 + 760 - 384 + 180 = 816. The panel is centred, so the
    // point follows the window's aspect.
    const glm::vec2 restart{(hudW - 760.0f) * 0.5f + 760.0f - 384.0f + 180.0f, 612.0f};
    for (int i = 0; i < 3; ++i)
        pass(restart, false);
    EXPECT_FALSE(s.frame.restartFailed) << "nothing is tried before the press";
    EXPECT_FALSE(chatHas(kRestartFailedLine));
    pass(restart, true);
    // The button is up again here, so the checks below come after both the press and the release.
    pass(restart, false);
    EXPECT_EQ(s.frame.gameState, GameState::ErrorsJoke);
    EXPECT_TRUE(s.frame.restartFailed) << "the list shows the failure";
    EXPECT_TRUE(chatHas(kRestartFailedLine));
    EXPECT_FALSE(s.window->shouldClose()) << "the game stays open";
    pass(restart, false, true);
    EXPECT_EQ(s.frame.gameState, GameState::MainMenu);
    EXPECT_FALSE(s.frame.restartFailed) << "leaving the list takes its notice away";
    s.frame.gameState = GameState::Playing;
}

} // namespace
} // namespace tevak2
