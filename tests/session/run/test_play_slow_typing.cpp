// A game at a few frames a second, as a joining copy is while chunks arrive:
// the letters a quick hand types over slow frames all reach the chat line,
// and none of them opens a screen of its own.

#include "support/PastMenusRun.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "ui/Chat.h"
#include "ui/InventoryScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tevak2 {
namespace {

TEST(PlaySlowFrames, EveryLetterOfAQuickChatLineArrives)
{
    testsupport::PastMenusRun run("tevak2_play_slow_typing", 2);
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

} // namespace
} // namespace tevak2
