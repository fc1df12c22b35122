// The cleaner of text from other computers: a table of hostile inputs, the
// cut at whole characters and the two ways of treating gaps.

#include "util/PeerText.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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
        {"no room at all", "Plain name", 0, "", ""},
        {"runs of spaces", "  two   spaces  ", 64, "  two   spaces  ", "two spaces"},
        {"a gap before the cut", "  two   spaces  ", 4, "  tw", "two "},
        {"leading gaps take no room", "  two   spaces  ", 1, " ", "t"},
        {"tab, newline and return", "tab\there\nnew\rline", 64, "tabherenewline", "tab here new line"},
        {"a control gap at the cut", "tab\there", 4, "tabh", "tab "},
        {"NUL in the middle", std::string("nul\0mid", 7), 64, "nulmid", "nul mid"},
        {"one of each width", std::string("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80!"), 64,
         std::string("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80!"),
         std::string("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80!")},
        {"a cut before a two-byte character", std::string("caf\xC3\xA9 "), 4, "caf", "caf"},
        {"a cut after a two-byte character", std::string("caf\xC3\xA9 "), 5, std::string("caf\xC3\xA9"),
         std::string("caf\xC3\xA9")},
        {"overlong in two, three and four bytes", std::string("\xC0\xAF overlong \xE0\x80\xAF \xF0\x80\x80\xAF"), 64,
         " overlong  ", "overlong"},
        {"first and last surrogate", std::string("\xED\xA0\x80 surrogate \xED\xBF\xBF"), 64, " surrogate ", "surrogate"},
        {"the last code point and one past", std::string("\xF4\x8F\xBF\xBF top \xF4\x90\x80\x80 past"), 64,
         std::string("\xF4\x8F\xBF\xBF top  past"), std::string("\xF4\x8F\xBF\xBF top past")},
        {"a four-byte character one byte past the cut", std::string("\xF4\x8F\xBF\xBF top"), 3, "", ""},
        {"a four-byte character at the cut", std::string("\xF4\x8F\xBF\xBF top"), 4, std::string("\xF4\x8F\xBF\xBF"),
         std::string("\xF4\x8F\xBF\xBF")},
        {"five-byte lead, FF and FE", std::string("\xF8\x88\x80\x80\x80 five \xFF\xFE"), 64, " five ", "five"},
        {"two stray continuation bytes", std::string("stray \x80\xBF continuation"), 64, "stray  continuation",
         "stray continuation"},
        {"three bytes cut short at the end", std::string("cut \xE2\x82"), 64, "cut ", "cut"},
        {"four bytes cut short at the end", std::string("cut4 \xF0\x9F\x98"), 64, "cut4 ", "cut4"},
        {"Arabic letter mark and both direction marks", std::string("\xD8\x9C mark \xE2\x80\x8E\xE2\x80\x8F lr"), 64,
         " mark  lr", "mark lr"},
        {"either side of the separators and overrides",
         std::string("\xE2\x80\xA7 \xE2\x80\xA8 \xE2\x80\xAE \xE2\x80\xAF sep"), 64,
         std::string("\xE2\x80\xA7   \xE2\x80\xAF sep"), std::string("\xE2\x80\xA7 \xE2\x80\xAF sep")},
        {"gaps that meet at the cut", std::string("\xE2\x80\xA7 \xE2\x80\xA8 \xE2\x80\xAE \xE2\x80\xAF sep"), 5,
         std::string("\xE2\x80\xA7  "), std::string("\xE2\x80\xA7 ")},
        {"either side of the isolates", std::string("\xE2\x81\xA5 \xE2\x81\xA6 \xE2\x81\xA9 \xE2\x81\xAA iso"), 64,
         std::string("\xE2\x81\xA5   \xE2\x81\xAA iso"), std::string("\xE2\x81\xA5 \xE2\x81\xAA iso")},
        {"either side of the control ranges", std::string("\x1F\x20\x7E\x9F\xC2\xA0\xC2\x9F"), 64,
         std::string(" ~\xC2\xA0"), std::string("~ \xC2\xA0")},
        {"a gap kept where the next character no longer fits", std::string("\x1F\x20\x7E\x9F\xC2\xA0"), 2, " ~", "~ "},
        {"the first of each width", std::string("\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80"), 64,
         std::string("\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80"),
         std::string("\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80")},
        {"a cut inside a two-byte character", std::string("\xDF\xBF\xE0\xA0\x80"), 1, "", ""},
        {"a cut inside a three-byte character", std::string("\xDF\xBF\xE0\xA0\x80"), 4, std::string("\xDF\xBF"),
         std::string("\xDF\xBF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dropped = cleanPeerText(c.in, c.max);
        const std::string spaced = cleanPeerText(c.in, c.max, PeerTextGaps::OneSpace);
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_EQ(spaced, c.spaced);
        EXPECT_LE(dropped.size(), c.max);
        EXPECT_LE(spaced.size(), c.max);
        // Text is clean when cleaning leaves all of it as it was.
        if (c.max >= c.in.size()) {
            EXPECT_EQ(peerTextClean(c.in), c.dropped == c.in);
        }
        EXPECT_TRUE(peerTextClean(dropped)) << "cleaning is final";
        EXPECT_TRUE(peerTextClean(spaced));
    }
}

namespace {

// The code point cp written in n bytes, overlong when n is more than it needs.
std::string encodedIn(uint32_t cp, int n)
{
    if (n == 1)
        return std::string(1, static_cast<char>(cp));
    static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    std::string out(static_cast<size_t>(n), '\0');
    for (int k = n - 1; k > 0; --k) {
        out[static_cast<size_t>(k)] = static_cast<char>(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    out[0] = static_cast<char>(kLead[n] | cp);
    return out;
}

} // namespace

// Each code point either side of every edge the cleaner knows, in its own length and one longer:
// the smallest of each length, the surrogates, the last code point, and every refused range.
TEST(PeerText, EveryEdgeOfTheCodePointRulesKeepsOrDropsAsRecorded)
{
    const uint32_t points[] = {0x00,   0x1F,   0x20,   0x7E,   0x7F,   0x80,   0x9F,   0xA0,    0x7FF,
                               0x800,  0x61B,  0x61C,  0x61D,  0xD7FF, 0xD800, 0xDFFF, 0xE000,  0x200D,
                               0x200E, 0x200F, 0x2010, 0x2027, 0x2028, 0x202E, 0x202F, 0x2065,  0x2066,
                               0x2069, 0x206A, 0xFFFF, 0x10000, 0x10FFFF, 0x110000, 0x1FFFFF};
    std::string text;
    char buf[32];
    for (const uint32_t cp : points) {
        std::snprintf(buf, sizeof buf, "U+%04X:", cp);
        std::string row = buf;
        const int need = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        for (int n = need; n <= 4 && n <= need + 1; ++n) {
            const std::string in = "a" + encodedIn(cp, n) + "b";
            const std::string dropped = cleanPeerText(in, 16);
            const std::string spaced = cleanPeerText(in, 16, PeerTextGaps::OneSpace);
            row += " in " + std::to_string(n) + " -> " + std::to_string(dropped.size()) + "/" +
                   std::to_string(spaced.size()) + (peerTextClean(in) ? " clean" : " unclean");
        }
        text += row + "\n";
    }
    // The gap and the cut meeting at the limit, one short of it and one past.
    for (size_t max = 2; max <= 7; ++max) {
        const std::string in = "ab \x01 cd\xC3\xA9";
        text += "max " + std::to_string(max) + " '" + cleanPeerText(in, max, PeerTextGaps::OneSpace) + "' '" +
                cleanPeerText(in, max) + "'\n";
    }
    testsupport::expectMatchesRecord("peer_text_code_point_edges", text);
}

} // namespace tevak2
