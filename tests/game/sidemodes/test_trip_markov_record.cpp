// The trip's babble learned from its own corpus: the corpus at both ends and past them, a run of
// generated sentences and random words from fixed seeds, and tokens of awkward lines.

#include "game/sidemodes/TripMarkov.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <string>

namespace tevak2 {
namespace {

TEST(TripMarkovRecord, TheCorpusBabblesAsRecordedFromFixedSeeds)
{
    std::string text = "corpus " + std::to_string(TripMarkov::sourceCorpusLines()) + "\n";
    // The indexes cover the first and last line and one step outside the corpus on each side.
    for (const int i : {-1, 0, 1, TripMarkov::sourceCorpusLines() - 1, TripMarkov::sourceCorpusLines()}) {
        const char* line = TripMarkov::sourceCorpusLine(i);
        // A null line is written as (null), because adding a null char pointer to a std::string is
        // undefined behaviour.
        text += "line " + std::to_string(i) + ": " + (line ? line : "(null)") + "\n";
    }
    TripMarkov m;
    m.addSourceCorpus();
    // A line of the test's own goes in on top of the corpus, with repeated words, mixed case and
    // punctuation, so the pairs asked of follows() at the end have a known source.
    m.addLine("the glowing point, the glowing shore; and THE point again!");
    text += "vocabulary " + std::to_string(m.vocabulary()) + " starts " + std::to_string(m.starts.size()) + "\n";
    for (const uint32_t seed : {1u, 7u, 12345u, 0xdeadbeefu}) {
        // This state is carried through the sentences and the random words, so each result depends
        // on the draws before it. Adding or moving a call changes the recorded text that follows
        // for that seed.
        uint32_t state = seed;
        for (int i = 0; i < 6; ++i)
            text += "seed " + std::to_string(seed) + " " + m.generate(state, 4 + 3 * i) + "\n";
        text += "  words " + m.randomWord(state, 3, 5) + " " + m.randomWord(state, 6, 9) + " " +
                m.randomWord(state, 1, 2) + " " + m.randomWord(state, 20, 30) + "\n";
        // The raw numbers start again from the seed on their own copy, so the draws made for words
        // above do not shift them.
        uint32_t r = seed;
        text += "  random";
        for (int i = 0; i < 6; ++i)
            text += " " + std::to_string(TripMarkov::nextRandom(r));
        text += "\n";
    }
    for (const char* line : {"", "  spaced   out  ", "Hello, World! It's 3:15 -- odd", "ÜBER café naïve", "a-b_c d.e"}) {
        text += std::string("tokens [") + line + "]:";
        for (const std::string& t : TripMarkov::tokenize(line))
            text += " <" + t + ">";
        text += "\n";
    }
    // The four digits stand for two successors of one word, a pair asked in reverse, and a pair
    // the added line does not hold.
    text += std::string("follows ") + (m.follows("glowing", "point") ? "1" : "0") +
            (m.follows("glowing", "shore") ? "1" : "0") + (m.follows("point", "glowing") ? "1" : "0") +
            (m.follows("nothing", "here") ? "1" : "0") + "\n";
    testsupport::expectMatchesRecord("trip_markov_babble", text);
}

} // namespace
} // namespace tevak2
