// A game rule changed as a player changes it: the line typed into the chat
// through the window's keys and sent with Enter, answered in the chat, and the
// world's rules changed only by a line the rule takes.

#include "support/PastMenusRun.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "ui/Chat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr int kT = 84;
constexpr int kEnter = 257;

TEST(PlayGameRules, TypedGameRuleLinesAnswerAndChangeOnlyWhatTheyMay)
{
    struct Step {
        const char* line;
        int32_t speed; // the breaking pace after the line
        const char* reply;
    };
    const std::vector<Step> steps = {
        {"/gamerule creative_block_breaking_speed +5", 4, "Expected a non-negative integer (0..2147483647)."},
        {"/gamerule creative_block_breaking_speed 9", 9, "creative_block_breaking_speed = 9"},
        {"/gamerule creative_block_breaking_speed -0", 0, "creative_block_breaking_speed = 0"},
        {"/gamerule creative_block_breaking_speed -3", 0, "Expected a non-negative integer (0..2147483647)."},
    };
    testsupport::PastMenusRun run("tevak2_play_game_rules", 2);
    int playStart = -1;
    std::vector<int32_t> speeds;
    std::vector<bool> answered;
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        s.input.scripted.captured = true;
        if (playStart < 0)
            return;
        // Each line takes six passes: T, a pass for the line to open, the letters,
        // Enter, then two to settle.
        const int at = run.pass - playStart - 2;
        const int i = at / 6;
        if (at < 0 || i >= static_cast<int>(steps.size()))
            return;
        if (at % 6 == 0)
            s.input.scripted.keys[kT] = 1;
        else if (at % 6 == 2)
            for (const char c : std::string(steps[static_cast<size_t>(i)].line))
                s.input.onChar(static_cast<unsigned char>(c));
        else if (at % 6 == 3)
            s.input.onKey(kEnter, 1, 0);
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = run.pass;
        if (playStart >= 0) {
            const int at = run.pass - playStart - 2;
            if (at >= 0 && at % 6 == 5 && speeds.size() < steps.size()) {
                const Step& step = steps[speeds.size()];
                speeds.push_back(s.world.level.gameRules.creativeBlockBreakingSpeed);
                answered.push_back(std::any_of(s.chat.lines.begin(), s.chat.lines.end(), [&](const Chat::Line& l) {
                    return l.text.find(step.reply) != std::string::npos;
                }));
                s.chat.lines.clear();
            }
            if (speeds.size() == steps.size())
                s.window->setShouldClose(true);
        }
        if (run.pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    ASSERT_EQ(speeds.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(speeds[i], steps[i].speed) << steps[i].line;
        EXPECT_TRUE(answered[i]) << steps[i].line << ": no \"" << steps[i].reply << "\" in the chat";
    }
}

} // namespace
} // namespace tevak2
