// Chat commands typed in play, one line after another, as a player types them:
// each changes the game it names (the body's scale, an effect, a stat, the
// difficulty, the weather, a box of blocks, a tornado) and answers in the chat.

#include "support/PastMenusRun.h"
#include "block/BlockId.h"
#include "dimension/Dimension.h"
#include "entity/ActiveEffect.h"
#include "entity/Player.h"
#include "game/storms/TornadoSystem.h"
#include "session/Session.h"
#include "session/state/GameState.h"
#include "ui/Chat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr int kCommandKeyT = 84;
constexpr int kCommandKeyEnter = 257;
// A line takes four passes, T on the first and Enter on the fourth, so a spacing of 8 leaves four
// idle passes before the next T.
constexpr int kCommandSpacing = 8; // passes from one typed line to the next

// The chat opened with T, the line typed two passes later, Enter on the next.
void typeCommandLine(Input& in, int frame, int at, const std::string& line)
{
    // T goes in as a polled key with no character beside it, so no stray "t" lands in front of the
    // line. Enter is sent as a key event instead.
    if (frame == at)
        in.scripted.keys[kCommandKeyT] = 1;
    if (frame == at + 2)
        for (char c : line)
            in.onChar(static_cast<unsigned>(c));
    if (frame == at + 3)
        in.onKey(kCommandKeyEnter, 1, 0);
}

// True when a chat line begins with the text: rfind from position 0 can match only there, so the
// same words further along a line do not count.
bool transcriptHas(const Session& s, const std::string& start)
{
    const std::vector<std::string> lines = s.chat.transcript();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST(PlayCommands, TypedLinesChangeWhatTheyName)
{
    testsupport::PastMenusRun run("tevak2_play_commands", 2);
    const std::vector<std::string> lines = {
        "/attribute scale set 2", "/effect speed 20 1", "/stat mining 7",
        "/difficulty hard",       "/weather rain",      "/fill 3 ~ 3 4 ~1 4 glass",
        "/tornado ef1 rope 40 ~ 0",
    };
    constexpr int kFirst = 10;
    // With seven lines the last T falls at 10 + 8 * 6 = 58 and its Enter at 61; results are read
    // at 10 + 8 * 7 + 4 = 70, nine passes later.
    const int last = kFirst + kCommandSpacing * static_cast<int>(lines.size()) + 4;
    // Both stay at -1 while the world loads, so no typed line and no check can match a pass too
    // early.
    int playStart = -1, frame = -1;
    glm::ivec3 feet(0);
    // The results are copied here inside the callback and compared once the run has ended. Each
    // default fails its expectation, so a check that was never reached cannot pass.
    struct Seen {
        float scale = 0.0f, height = 0.0f;
        bool speed = false;
        int mining = -1;
        Difficulty difficulty = Difficulty::Normal;
        bool raining = false;
        int glass = 0;
        uint8_t tornadoPhase = 0, tornadoCategory = 255, tornadoKind = 255;
        std::vector<std::string> missing; // replies not in the chat
    } seen;
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        s.input.scripted.captured = true;
        if (s.frame.gameState != GameState::Playing || playStart < 0)
            return;
        frame = run.pass - playStart;
        if (frame == 1) {
            s.world.player.mode = GameMode::Survival;
            s.world.player.vel = glm::vec3(0.0f);
            // Starts dry, so that rain seen at the end comes from the typed command and not from
            // the world's own weather.
            s.world.weather.raining = false;
        }
        // The fill's "~" is read against the feet where the line is sent.
        if (frame == kFirst + kCommandSpacing * 5 + 3)
            feet = glm::ivec3(glm::floor(s.world.player.pos));
        // Each line is offered on each pass and types itself only on its own ones. The fill is
        // number 5: T at 50, Enter at 53, the pass on which the feet are taken above.
        for (size_t i = 0; i < lines.size(); ++i)
            typeCommandLine(s.input, frame, kFirst + kCommandSpacing * static_cast<int>(i), lines[i]);
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = run.pass;
        if (frame == last) {
            const Player& p = s.world.player;
            seen.scale = p.attributes.get(AttributeId::Scale);
            seen.height = p.size.y;
            // The amplifier counts from zero, so 1 is the second level. Enter for this line falls
            // at 21 and the check at 70, when over 10 of the 20 seconds must be left.
            seen.speed = std::any_of(p.effects.begin(), p.effects.end(), [](const ActiveEffect& e) {
                return e.type == EffectType::Speed && e.amplifier == 1 && e.timeLeft > 10.0f;
            });
            seen.mining = p.stat(StatKind::Mining).level;
            seen.difficulty = p.difficulty;
            seen.raining = s.world.weather.raining;
            // With no current dimension the glass count stays 0 and the tornado fields keep their
            // defaults, which the expectations reject.
            if (const Dimension* d = currentDimension(s.world)) {
                for (int y = feet.y; y <= feet.y + 1; ++y)
                    for (int z = 3; z <= 4; ++z)
                        for (int x = 3; x <= 4; ++x)
                            seen.glass += d->world.getBlock(x, y, z) == BlockId::Glass ? 1 : 0;
                if (d->tornado) {
                    seen.tornadoPhase = static_cast<uint8_t>(d->tornado->state().phase);
                    seen.tornadoCategory = d->tornado->state().category;
                    seen.tornadoKind = static_cast<uint8_t>(d->tornado->state().kind);
                }
            }
            // These are beginnings of replies. The tornado's stops after its first coordinate, so
            // whatever follows is not compared.
            for (const char* reply : {"scale = 2", "Applied SPEED for 20s", "MINING level set to 7",
                                      "Difficulty set to HARD", "Weather: rain", "Filled 8 blocks with",
                                      "Started EF1 rope tornado; its path crosses 40, "})
                if (!transcriptHas(s, reply))
                    seen.missing.push_back(reply);
        }
        // Three ways out: the checks are done, the world took over 4000 passes, or play began but
        // the frame count stalled because the state left Playing, which ends the run 130 passes
        // after the start.
        if (frame >= last || run.pass > 4000 || (playStart >= 0 && run.pass > playStart + last + 60))
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_EQ(seen.scale, 2.0f);
    EXPECT_NEAR(seen.height, 3.6f, 0.01f) << "twice the body's 1.8";
    EXPECT_TRUE(seen.speed) << "SPEED II for 20 s";
    EXPECT_EQ(seen.mining, 7);
    EXPECT_EQ(seen.difficulty, Difficulty::Hard);
    EXPECT_TRUE(seen.raining);
    EXPECT_EQ(seen.glass, 8) << "the 2 x 2 x 2 box at x and z 3..4 from the feet up";
    EXPECT_NE(seen.tornadoPhase, 0) << "a tornado warns or runs";
    EXPECT_EQ(seen.tornadoCategory, 1);
    EXPECT_EQ(seen.tornadoKind, static_cast<uint8_t>(TornadoKind::Rope));
    EXPECT_TRUE(seen.missing.empty()) << "no chat reply starting " << (seen.missing.empty() ? "" : seen.missing[0]);
}

} // namespace
} // namespace tevak2
