// The cleaner of text from other computers: a table of hostile inputs, the
// cut at whole characters and the two ways of treating gaps.

#include "util/PeerText.h"

#include <gtest/gtest.h>

#include <string>

namespace tevak2 {

TEST(PeerText, HostileTextComesOutCleanInBothModes)
{
    struct Case {
        const char* what;
        std::string in;
        size_t max;
        std::string dropped, spaced;
    };
    const Case cases[] = {
        {"escape sequence", "\x1b[31mred\x1b[0m", 32, "[31mred[0m", "[31mred [0m"},
        {"newline and carriage return", "one\r\ntwo", 32, "onetwo", "one two"},
        {"tab and spaces", "  a \t b  ", 32, "  a  b  ", "a b"},
        {"DEL and a C1 control", std::string("a\x7F" "b\xC2\x85" "c"), 32, "abc", "a b c"},
        {"stray continuation byte", std::string("a\x80" "b"), 32, "ab", "a b"},
        {"overlong slash", std::string("a\xC0\xAF" "b"), 32, "ab", "a b"},
        {"encoded surrogate", std::string("a\xED\xA0\x80" "b"), 32, "ab", "a b"},
        {"past the last code point", std::string("a\xF4\x90\x80\x80"), 32, "a", "a"},
        {"cut sequence at the end", std::string("ab\xE6\x97"), 32, "ab", "ab"},
        {"right-to-left override", std::string("abc\xE2\x80\xAE" "def"), 32, "abcdef", "abc def"},
        {"isolates and marks", std::string("\xE2\x81\xA6x\xE2\x81\xA9\xE2\x80\x8Fy\xD8\x9C"), 32, "xy", "x y"},
        {"line separator", std::string("a\xE2\x80\xA8" "b"), 32, "ab", "a b"},
        {"plain UTF-8 stays", std::string("Zo\xC3\xAB \xE6\x97\xA5\xF0\x9F\x99\x82"), 32,
         std::string("Zo\xC3\xAB \xE6\x97\xA5\xF0\x9F\x99\x82"), std::string("Zo\xC3\xAB \xE6\x97\xA5\xF0\x9F\x99\x82")},
        {"cut between whole characters", std::string("ab\xE6\x97\xA5"), 4, "ab", "ab"},
        {"cut at the limit", "abcdef", 3, "abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dropped = cleanPeerText(c.in, c.max);
        const std::string spaced = cleanPeerText(c.in, c.max, PeerTextGaps::OneSpace);
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_EQ(spaced, c.spaced);
        EXPECT_LE(dropped.size(), c.max);
        EXPECT_TRUE(peerTextClean(dropped)) << "cleaning is final";
        EXPECT_TRUE(peerTextClean(spaced));
    }
}

} // namespace tevak2
