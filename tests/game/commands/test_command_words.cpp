// The spellings each command word table accepts, and the verbs a console
// without a player still reads.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "world/GameRules.h"
#include "world/WorldClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

// Google Test builds a new fixture for each test, so the player and the context start fresh. Only
// the player is wired in; a test that needs a hook, a clock or rules sets it on c first.
struct WordTables : ::testing::Test {
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        c.player = &p;
    }
    // The same context serves every call of a test, so a test that reads a reply clears c.out
    // before it runs the line.
    void run(const std::string& line) { Commands::run(line, c); }
    Player p;
    CommandCtx c{};
};

} // namespace

TEST_F(WordTables, EveryTornadoSpellingPicksItsKind)
{
    uint8_t kind = 0;
    bool started = false;
    // The unnamed byte is not recorded; the strength is checked through the "EF1" of the reply
    // instead. The lambda refers to locals of this test, so no command may run through c once they
    // are gone.
    c.startTornado = [&](const glm::vec3&, uint8_t, uint8_t k) {
        started = true;
        kind = k;
        return true;
    };
    // Letter case, hyphens and underscores do not count: "Multi-Vortex" and "multiple_vortex" both
    // give kind 3. The words "any" and "random" pass 255 to the hook, and the reply then says
    // "random-variant".
    const struct {
        const char* word;
        uint8_t kind;
        const char* name;
    } words[] = {
        {"rope", 0, "rope"},          {"Cone", 1, "cone"},
        {"WEDGE", 2, "wedge"},        {"multivortex", 3, "multivortex"},
        {"Multi-Vortex", 3, "multivortex"}, {"multi", 3, "multivortex"},
        {"multiple_vortex", 3, "multivortex"}, {"rain-wrapped", 4, "rainwrapped"},
        {"rain", 4, "rainwrapped"},   {"wrapped", 4, "rainwrapped"},
        {"land_spout", 5, "landspout"}, {"any", 255, "random-variant"},
        {"random", 255, "random-variant"},
    };
    for (const auto& w : words) {
        // Without this reset the success of the previous word would hide a word that starts
        // nothing.
        started = false;
        c.out.clear();
        run(std::string("/tornado ef1 ") + w.word);
        EXPECT_TRUE(started && kind == w.kind) << w.word;
        // A search from the end limited to position 0 is a prefix test. The reply goes on after
        // "tornado", so only its beginning is compared.
        EXPECT_TRUE(!c.out.empty() && c.out.back().rfind(std::string("Started EF1 ") + w.name + " tornado", 0) == 0)
            << w.word;
    }
    // An unknown word, a trailing full stop, a strength past ef5 and a second type must each stop
    // the line before the hook is called.
    for (const char* bad : {"/tornado ef1 twister", "/tornado ef1 rope.", "/tornado ef6", "/tornado ef1 rope cone"}) {
        started = false;
        run(bad);
        EXPECT_FALSE(started) << bad;
    }
}

TEST_F(WordTables, EveryStatSpellingRaisesItsOwnStat)
{
    const struct {
        const char* word;
        StatKind kind;
    } words[] = {
        {"attack", StatKind::Attack}, {"atk", StatKind::Attack},   {"defense", StatKind::Defense},
        {"defence", StatKind::Defense}, {"def", StatKind::Defense}, {"speed", StatKind::Speed},
        {"spd", StatKind::Speed},     {"health", StatKind::Health}, {"hp", StatKind::Health},
        {"mining", StatKind::Mining}, {"mine", StatKind::Mining},   {"MIN", StatKind::Mining},
    };
    const StatKind all[] = {StatKind::Attack, StatKind::Defense, StatKind::Speed, StatKind::Health, StatKind::Mining};
    for (const auto& w : words) {
        // Putting the five stats back to 1 removes the 7 left by the previous word, so a spelling
        // that reaches the wrong stat, or two stats at once, shows up.
        run("/stat all 1");
        run(std::string("/stat ") + w.word + " 7");
        for (StatKind k : all)
            EXPECT_EQ(p.stat(k).level, k == w.kind ? 7 : 1) << w.word;
    }
}

// A yaw wraps into (-180, 180]; a time speed reads four spellings and refuses the rest.
TEST_F(WordTables, YawsWrapAndTimeSpeedsParse)
{
    // The lower end is excluded, so -180 becomes 180. 540 loses one turn and gives 180; 190 - 360
    // gives -170.
    const std::pair<const char*, float> yaws[] = {
        {"180", 180.0f}, {"-180", 180.0f}, {"540", 180.0f}, {"190", -170.0f}, {"-190", 170.0f}, {"-179", -179.0f},
    };
    for (const auto& [typed, want] : yaws) {
        run(std::string("/attribute yaw set ") + typed);
        EXPECT_NEAR(p.camera.yaw, want, 1e-4f) << typed;
    }
    WorldClock clock;
    c.clock = &clock;
    // A wanted value of -1 marks a refused spelling, not a speed. The range includes both ends, 0
    // and 1000, and a fraction with a zero divisor is refused.
    const std::pair<const char*, float> speeds[] = {
        {"4", 4.0f}, {"4x", 4.0f}, {"x4", 4.0f}, {"50%", 0.5f}, {"1/4", 0.25f}, {"0", 0.0f}, {"1000", 1000.0f},
        {"5%", 0.05f}, {"x", -1.0f}, {"%", -1.0f}, {"1/0", -1.0f}, {"1001", -1.0f}, {"-2", -1.0f}, {"4y", -1.0f},
    };
    for (const auto& [typed, want] : speeds) {
        // No accepted row yields 7, so finding 7 afterwards proves that the refused line left the
        // clock alone.
        clock.scale = 7.0f;
        run(std::string("/timespeed ") + typed);
        EXPECT_NEAR(clock.scale, want < 0.0f ? 7.0f : want, 1e-5f) << typed;
    }
}

TEST_F(WordTables, OnlyTheFlyingModesKeepAPlayerAloftAndEveryRuleReads)
{
    const struct {
        const char* mode;
        bool keepsFlying;
    } flights[] = {{"survival", false}, {"creative", true}, {"spectator", true}, {"adventure", false}};
    for (const auto& f : flights) {
        // Each row starts from creative with the flag raised by hand; otherwise a flag cleared by
        // the row before would decide the result.
        run("/gamemode creative");
        p.flying = true;
        run(std::string("/gamemode ") + f.mode);
        EXPECT_EQ(p.flying, f.keepsFlying) << f.mode;
    }
    GameRules rules;
    c.rules = &rules;
    // The names come from the rule table itself, so a rule added there is covered here at once. A
    // name without a value must answer with one line that does not start with "Unknown".
    for (int i = 0; i < GameRules::kCount; ++i) {
        c.out.clear();
        run(std::string("/gamerule ") + GameRules::names[i]);
        EXPECT_TRUE(c.out.size() == 1 && c.out[0].rfind("Unknown", 0) != 0) << GameRules::names[i];
    }
    c.out.clear();
    run("/gamerule no_such_rule true");
    EXPECT_TRUE(!c.out.empty() && c.out.back() == "Unknown gamerule: no_such_rule");
}

// A console without a player reads the player-free verbs and refuses the rest.
TEST(PlayerlessConsole, ReadsTheFreeVerbsAndRefusesTheRest)
{
    BlockRegistry::init();
    ItemRegistry::init();
    CommandCtx c{};
    // Only the phrase "unavailable here" is looked for. A verb that lacks its data, such as
    // /gamerule with no rules set, may answer in other words.
    for (const char* line : {"/help", "/?", "/seed", "/gamerule", "/achievements", "/journal"}) {
        c.out.clear();
        Commands::run(line, c);
        EXPECT_TRUE(std::none_of(c.out.begin(), c.out.end(),
                                 [](const std::string& l) { return l.find("unavailable here") != std::string::npos; }))
            << line;
    }
    // The refusal repeats the verb with its slash and is the only line, whatever arguments follow.
    const std::pair<const char*, const char*> refused[] = {
        {"/give diamond", "/give unavailable here"}, {"/heal", "/heal unavailable here"},
        {"/kill", "/kill unavailable here"},         {"/gamemode creative", "/gamemode unavailable here"},
        {"/tp 0 70 0", "/tp unavailable here"},      {"/time day", "/time unavailable here"},
    };
    for (const auto& [line, reply] : refused) {
        c.out.clear();
        Commands::run(line, c);
        EXPECT_TRUE(c.out.size() == 1 && c.out[0] == reply) << line;
    }
}

} // namespace tevak2

namespace tevak2 {

// The word under the cursor is taken whole, wherever the cursor stands in it;
// the cursor is clamped to the line; blanks before the command and the letter
// case do not matter.
TEST(CommandSuggestions, TheWordUnderTheCursorIsTakenWhole)
{
    // "/gamemode" and one blank fill indexes 0 to 9, so "so" starts at 10, and cursors 11 and 12
    // give the same answer. Cursor 99 is pulled back to 12, and -3 to 0, where the word is the
    // command itself. A line without a slash offers nothing and reports an empty word at 0.
    const struct {
        const char* line;
        int cursor;
        int tokenStart, tokenLen;
        std::vector<std::string> options; // exactly these
    } cases[] = {
        {"/gamemode so", 12, 10, 2, {"sol", "solquorrin"}},
        {"/gamemode so", 11, 10, 2, {"sol", "solquorrin"}},
        {"/gamemode so", 99, 10, 2, {"sol", "solquorrin"}},
        {"/gamemode solqu", 15, 10, 5, {"solquorrin"}},
        {"/GAMEMODE UL", 12, 10, 2, {"ultra"}},
        {"   /gamemode te", 15, 13, 2, {"terra"}},
        {"/gamemode te", -3, 0, 9, {"/gamemode"}},
        {"gam", 3, 0, 0, {}},
        {"  gam", 5, 0, 0, {}},
    };
    for (const auto& c : cases) {
        const Commands::Suggestion s = Commands::suggest(c.line, c.cursor);
        EXPECT_EQ(s.tokenStart, c.tokenStart) << c.line << " @" << c.cursor;
        EXPECT_EQ(s.tokenLen, c.tokenLen) << c.line << " @" << c.cursor;
        // The vectors are compared whole, so the order of the options counts too.
        EXPECT_EQ(s.options, c.options) << c.line << " @" << c.cursor;
    }
}

} // namespace tevak2
