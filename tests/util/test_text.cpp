/*
 * Checks the text helpers against literal inputs, with no state shared between tests. The two
 * tables collect boundary characters and odd strings, so a new edge case there is just another
 * row.
 */
#include "util/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

TEST(Text, HexDigitValueTakesBothCasesAndNothingAroundThem)
{
    struct Case {
        char c;
        int value;
    };
    // The characters either side of each range are the ones an off-by-one takes.
    const Case cases[] = {
        {'0', 0},   {'9', 9},   {'a', 10},  {'f', 15},  {'A', 10},  {'F', 15}, {'/', -1}, {':', -1},
        {'`', -1},  {'g', -1},  {'@', -1},  {'G', -1},  {' ', -1},  {'\0', -1}, {'\xC3', -1},
    };
    // The character is printed as an int because NUL and 0xC3 have no readable form alone.
    for (const Case& c : cases)
        EXPECT_EQ(hexDigitValue(c.c), c.value) << static_cast<int>(c.c);
}

TEST(Text, TrimSpaceCutsWhiteSpaceAtTheEndsOnly)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"word", "word"},
        {"  two words\t", "two words"},
        {"\nline\n", "line"},
        {std::string("\0x\0", 3), std::string("\0x\0", 3)}, // a NUL is not white space
        {"\xC2\xA0x", "\xC2\xA0x"},                       // nor a UTF-8 no-break space
    };
    for (const Case& c : cases)
        EXPECT_EQ(trimSpace(c.in), c.out) << '"' << c.in << '"';
}

TEST(Text, SquashNameMatchesANameHoweverItIsWritten)
{
    EXPECT_EQ(squashName("Wall Jump"), "walljump");
    EXPECT_EQ(squashName("wall-jump"), "walljump");
    EXPECT_EQ(squashName("WALL_JUMP"), "walljump");
    EXPECT_EQ(squashName(" - _"), "");
    EXPECT_EQ(squashName("dash.2"), "dash.2"); // other punctuation stays
}

TEST(Text, DecodeUriComponent)
{
    // Either hex case decodes, a plus becomes a space, and the final % stays because no digits
    // follow it.
    EXPECT_EQ(decodeUriComponent("a%2Fb%2fc+d%"), "a/b/c d%");
    EXPECT_EQ(decodeUriComponent("%4"), "%4");
    // A malformed escape spoils only itself: %G1 is kept and the %41 after it still becomes A.
    EXPECT_EQ(decodeUriComponent("%G1%41"), "%G1A");
}
