// Typing a chat line at the moments a joining copy meets: frames a third of a
// second long while chunks arrive, and the mode guide shown as it joins. Every
// letter reaches the line, and none of them opens a screen of its own.

#include "support/PastMenusRun.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "session/state/ModeGuide.h"
#include "ui/Chat.h"
#include "ui/InventoryScreen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>

namespace tevak2 {
namespace {

TEST(PlayChatTyping, SlowFramesKeepEveryLetterOfAQuickLine)
{
    testsupport::PastMenusRun run("tevak2_play_chat_typing", 2);
    int playStart = -1;
    std::string line;
    bool chatOpen = false;
    bool inventoryOpened = false;
    // Each tap goes down and up inside one frame; the poll still reports it down once.
    const auto tap = [](Input& in, int key, char ch) {
        in.onKey(key, 1, 0);
        in.onChar(static_cast<unsigned>(ch));
        in.onKey(key, 0, 0);
        in.scripted.keys[static_cast<size_t>(key)] = 1;
    };
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        s.input.scripted.captured = true;
        if (playStart < 0)
            return;
        const int at = run.pass - playStart;
        if (at == 2) {
            tap(s.input, 84, 't');
            tap(s.input, 47, '/');
        } else if (at == 3) {
            for (const auto& [key, ch] : {std::pair{84, 't'}, std::pair{80, 'p'}, std::pair{32, ' '}, std::pair{84, 't'},
                                          std::pair{69, 'e'}, std::pair{83, 's'}, std::pair{84, 't'}})
                tap(s.input, key, ch);
        }
    };
    run.driver.afterFrame = [&](Session& s) {
        // A third of a second a frame once playing: every frame is a slow one.
        run.endPass(playStart >= 0 ? 0.3 : 1.0 / 60.0);
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = run.pass;
        if (s.inventoryScreen && s.inventoryScreen->isOpen())
            inventoryOpened = true;
        if (playStart >= 0 && run.pass - playStart == 5) {
            chatOpen = s.chat.isOpen;
            line = s.chat.input();
            s.window->setShouldClose(true);
        }
        if (run.pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_TRUE(chatOpen);
    EXPECT_EQ(line, "/tp test");
    EXPECT_FALSE(inventoryOpened) << "the line's letters open nothing";
}

// The guide is up when the player presses T and types "/tp test" at an even
// pace: the chat opens over it and takes the whole line.
TEST(PlayChatTyping, TheChatKeyOverTheModeGuideOpensTheLine)
{
    testsupport::PastMenusRun run("tevak2_play_chat_guide", 2);
    int playStart = -1;
    std::string line;
    bool chatOpen = false;
    bool guideOpen = true;
    bool inventoryOpened = false;
    const std::string typed = "t/tp test";
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        s.input.scripted.captured = true;
        if (playStart < 0)
            return;
        const int at = run.pass - playStart;
        if (at == 1)
            s.modeGuide.open = true;
        // One key a frame from the third on, every other frame.
        const int k = at - 3;
        if (k >= 0 && k % 2 == 0 && k / 2 < static_cast<int>(typed.size())) {
            const char ch = typed[static_cast<size_t>(k / 2)];
            const int key = ch == '/' ? 47 : ch == ' ' ? 32 : std::toupper(static_cast<unsigned char>(ch));
            s.input.onKey(key, 1, 0);
            s.input.onChar(static_cast<unsigned>(ch));
            s.input.onKey(key, 0, 0);
            s.input.scripted.keys[static_cast<size_t>(key)] = 1;
        }
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = run.pass;
        if (s.inventoryScreen && s.inventoryScreen->isOpen())
            inventoryOpened = true;
        if (playStart >= 0 && run.pass - playStart == 3 + 2 * static_cast<int>(typed.size()) + 2) {
            chatOpen = s.chat.isOpen;
            guideOpen = s.modeGuide.open;
            line = s.chat.input();
            s.window->setShouldClose(true);
        }
        if (run.pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_FALSE(guideOpen);
    EXPECT_TRUE(chatOpen);
    EXPECT_EQ(line, "/tp test");
    EXPECT_FALSE(inventoryOpened) << "the line's letters open nothing";
}

} // namespace
} // namespace tevak2
