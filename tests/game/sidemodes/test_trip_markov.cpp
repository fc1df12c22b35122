/*
 * Checks a small word chain that learns from lines of text and produces new ones. A line is cut
 * into words, neighbouring words are stored as links, and generation starts from a learned opening
 * pair and follows the links until the line ends or the word limit is met. The random state
 * belongs to the caller and is handed to each draw, so a fixed start repeats. Lines too short to
 * form a pair teach nothing, which is why the built-in corpus is held to at least two words a
 * line.
 */
#include "game/sidemodes/TripMarkov.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;

TEST(TripMarkov, TokenizerCases)
{
    struct Row {
        const char* line;
        std::vector<std::string> words;
    };
    // Letters are lowered, and hyphens and apostrophes survive inside a word but not at its edges.
    // A mark standing alone joins the word before it, so "what ?" becomes "what?", and is dropped
    // when no word precedes it.
    const Row rows[] = {
        {"Hello, World! it's NOT-code.", {"hello", "world!", "it's", "not-code."}},
        {"wait... what ?", {"wait...", "what?"}},
        {"--edge-- 'quoted'", {"edge", "quoted"}},
        {"! leading marks drop", {"leading", "marks", "drop"}},
        {"abcdefghijklmnopqrstuvwxy short", {"short"}},       // 25 letters: dropped
        {"abcdefghijklmnopqrstuvwx kept", {"abcdefghijklmnopqrstuvwx", "kept"}}, // 24 kept
        {"caf\xC3\xA9 ok", {"caf", "ok"}},
        {"", {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TripMarkov::tokenize(r.line), r.words) << r.line;
}

TEST(TripMarkov, LearningAndGenerating)
{
    TripMarkov m;
    // A single word has no successor, so the model still counts as empty.
    m.addLine("lonely");
    EXPECT_TRUE(m.empty());
    m.addLine("two words");
    ASSERT_EQ(m.starts.size(), 1u);
    // -1 stands for the end of a line among a word's successors.
    EXPECT_EQ(m.unigrams.at(m.ids.at("words")), std::vector<int32_t>{-1});
    EXPECT_TRUE(m.follows("two", "words"));
    EXPECT_FALSE(m.follows("words", "two"));
    EXPECT_FALSE(m.follows("unknown", "two"));
    uint32_t state = 5;
    EXPECT_EQ(m.generate(state, 1), "two words"); // the opening pair always comes whole
    EXPECT_EQ(m.generate(state, 12), "two words");
    TripMarkov none;
    uint32_t zero = 0;
    EXPECT_EQ(none.generate(zero, 8), "");
    // With nothing learned there is no word to pick, so a fixed fallback comes back instead.
    EXPECT_EQ(none.randomWord(zero, 3, 7), "phantom");
    // Both numbers are three characters long and fit the asked range of 3 to 5, so the draws below
    // show that they are kept out for what they are, not for their length.
    m.addLine("123 456");
    uint32_t s2 = 9;
    for (int k = 0; k < 20; ++k) {
        const std::string w = m.randomWord(s2, 3, 5);
        EXPECT_TRUE(w == "two" || w == "words" || w == "phantom") << w;
    }
    m.clear();
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.vocabulary(), 0u);
}

TEST(TripMarkov, GeneratorStepAndCorpusBounds)
{
    uint32_t s = 0;
    const uint32_t first = TripMarkov::nextRandom(s);
    // A zero state must still yield a nonzero number, and the number returned is also the new
    // state.
    EXPECT_NE(first, 0u);
    EXPECT_EQ(s, first);
    EXPECT_EQ(TripMarkov::sourceCorpusLine(-1), nullptr);
    EXPECT_NE(TripMarkov::sourceCorpusLine(0), nullptr);
    for (int i = 0; i < TripMarkov::sourceCorpusLines(); ++i) {
        const std::string line = TripMarkov::sourceCorpusLine(i);
        ASSERT_GE(line.size(), 13u) << i;
        ASSERT_LE(line.size(), 95u) << i;
        ASSERT_GE(TripMarkov::tokenize(line).size(), 2u) << i;
    }
}

// A single chain of eight words, asked for every length: the opening pair always, then one more
// word for each the caller allows, until the chain ends.
TEST(TripMarkov, EveryLengthAskedOfAChainComesOutThatLong)
{
    TripMarkov m;
    m.addLine("one two three four five six seven eight");
    const char* const expected[] = {
        "one two", "one two", "one two", "one two", "one two three", "one two three four", "one two three four five",
        "one two three four five six", "one two three four five six seven", "one two three four five six seven eight",
        "one two three four five six seven eight",
    };
    // The limit is shifted by one to index the table, so -1 reads entry 0. Limits up to 2 give the
    // opening pair, 5 gives five words, and 9 stops at eight because the chain ends. Each word has
    // one successor, so the seed does not affect the result.
    for (int maxWords = -1; maxWords <= 9; ++maxWords) {
        uint32_t state = 11;
        EXPECT_EQ(m.generate(state, maxWords), expected[maxWords + 1]) << maxWords;
    }
}
