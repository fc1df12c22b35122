// A wordmark wider than one 64-column word keeps every letter whole: the last
// letter of a repeated one is the letter alone, moved right by its pen.

#include "ui/bootshells/HerocardFont.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

namespace {

// The pen offset at which `single` lies whole inside `word`, ending at its right edge.
bool endsWith(const herocard::WordmarkLayout& word, const herocard::WordmarkLayout& single, int& at)
{
    at = word.width - single.width;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < single.width; ++c)
            if (word.lit(at + c, r) != single.lit(c, r))
                return false;
    return true;
}

} // namespace

TEST(WordmarkColumns, TheLastLetterPastTheFirstWordIsWhole)
{
    for (const char* letter : {"H", "M", "O", "T", "W"}) {
        const herocard::WordmarkLayout single = herocard::layoutWordmark(letter);
        ASSERT_FALSE(single.empty) << letter;
        std::string text = letter;
        herocard::WordmarkLayout word = single;
        while (word.width - single.width < 70) {
            text += letter;
            word = herocard::layoutWordmark(text);
        }
        int at = 0;
        EXPECT_TRUE(endsWith(word, single, at)) << text << " at " << at;
    }
}
