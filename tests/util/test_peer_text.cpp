// The cleaner of text from other computers: a table of hostile inputs, the
// cut at whole characters and the two ways of treating gaps.

#include "util/PeerText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tevak2 {

// Every row runs through both gap modes at the same byte limit. The default mode drops refused
// bytes and keeps the spaces around them; OneSpace folds a run of refused bytes and spaces into
// one space and gives none at the start or the end of the text.
TEST(PeerText, HostileTextComesOutCleanInBothModes)
{
    // The limit max counts bytes, not characters: "caf\xC3\xA9 " at 4 gives "caf", because the
    // last letter needs bytes four and five. dropped is expected from the default call, spaced
    // from the OneSpace call.
    struct Case {
        const char* what;
        std::string in;
        size_t max;
        std::string dropped, spaced;
    };
    // Literals are split after a hex escape where the next letter could be read as another hex
    // digit, as in "a\x7F" "b". The row with a NUL passes its length of 7, since a plain literal
    // would end at the NUL. A gap before the cut does stay: "  two   spaces  " at 4 gives "two ",
    // while the same text at 64 ends in "spaces" with nothing after it.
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
        // The call without a third argument must keep meaning the dropping mode, as the dropped
        // column rests on it.
        const std::string dropped = cleanPeerText(c.in, c.max);
        const std::string spaced = cleanPeerText(c.in, c.max, PeerTextGaps::OneSpace);
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_EQ(spaced, c.spaced);
        EXPECT_LE(dropped.size(), c.max);
        EXPECT_LE(spaced.size(), c.max);
        // Text is clean when cleaning leaves all of it as it was.
        if (c.max >= c.in.size()) {
            // With a smaller limit the cut alone could change the text: "abcdef" at 3 becomes
            // "abc" though no character was refused. Being clean is measured against the dropping
            // mode, so "  two   spaces  " counts as clean even though OneSpace would shorten it.
            EXPECT_EQ(peerTextClean(c.in), c.dropped == c.in);
        }
        // A cut that left half a character behind would fail here, because a sequence cut short is
        // itself refused.
        EXPECT_TRUE(peerTextClean(dropped)) << "cleaning is final";
        EXPECT_TRUE(peerTextClean(spaced));
    }
}

namespace {

// The code point cp written in n bytes, overlong when n is more than it needs.
std::string encodedIn(uint32_t cp, int n)
{
    // A single byte has no lead or continuation marks, so cp has to be below 0x80 here.
    if (n == 1)
        return std::string(1, static_cast<char>(cp));
    // Indexed by the number of bytes; the first two entries only fill the places of 0 and 1, as
    // one byte has already returned above.
    static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    std::string out(static_cast<size_t>(n), '\0');
    // Fills from the last byte backwards, six bits at a time, so that what is left in cp belongs
    // in the lead byte. For 0x61C in two bytes the last byte becomes 0x9C, 0x18 is left over, and
    // the lead becomes 0xD8.
    for (int k = n - 1; k > 0; --k) {
        out[static_cast<size_t>(k)] = static_cast<char>(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    // n must be large enough for cp, or the leftover bits would run into the length marks of the
    // lead. Spare room gives an overlong form: 0x20 in two bytes is C0 A0.
    out[0] = static_cast<char>(kLead[n] | cp);
    return out;
}

} // namespace

// Each code point either side of every edge the cleaner knows, in its own length and one longer:
// the smallest of each length, the surrogates, the last code point, and every refused range.
// A kept point stays as it came; a refused one, or any point in a longer form than it needs,
// vanishes (or leaves one space between the words).
TEST(PeerText, EveryEdgeOfTheCodePointRulesKeepsOrDrops)
{
    // The points come in neighbours, such as 0x2027 kept and 0x2028 refused, so a range that is
    // off by one at either end shows up. 0x1FFFFF is the largest value the four-byte pattern can
    // hold.
    const struct {
        uint32_t cp;
        bool kept; // in its shortest form
    } points[] = {
        {0x00, false},    {0x1F, false},    {0x20, true},      {0x7E, true},      {0x7F, false},   {0x80, false},
        {0x9F, false},    {0xA0, true},     {0x7FF, true},     {0x800, true},     {0x61B, true},   {0x61C, false},
        {0x61D, true},    {0xD7FF, true},   {0xD800, false},   {0xDFFF, false},   {0xE000, true},  {0x200D, true},
        {0x200E, false},  {0x200F, false},  {0x2010, true},    {0x2027, true},    {0x2028, false}, {0x202E, false},
        {0x202F, true},   {0x2065, true},   {0x2066, false},   {0x2069, false},   {0x206A, true},  {0xFFFF, true},
        {0x10000, true},  {0x10FFFF, true}, {0x110000, false}, {0x1FFFFF, false},
    };
    for (const auto& p : points) {
        // The shortest length that UTF-8 allows for the point, which is the one form that may be
        // kept.
        const int need = p.cp < 0x80 ? 1 : p.cp < 0x800 ? 2 : p.cp < 0x10000 ? 3 : 4;
        // Tries the right length and one byte more. Points that need four bytes get just the one
        // form, since the lead table in encodedIn ends at four.
        for (int n = need; n <= 4 && n <= need + 1; ++n) {
            // The letters on both sides turn a refused point into "ab" or "a b", so a gap in the
            // middle can be told from one at an edge. The input is at most six bytes, so the limit
            // of 16 never cuts it.
            const std::string in = "a" + encodedIn(p.cp, n) + "b";
            const bool kept = p.kept && n == need;
            // The number is printed in decimal, so a failure at 0xD800 reads U+55296.
            SCOPED_TRACE("U+" + std::to_string(p.cp) + " in " + std::to_string(n) + " bytes");
            EXPECT_EQ(cleanPeerText(in, 16), kept ? in : "ab");
            EXPECT_EQ(cleanPeerText(in, 16, PeerTextGaps::OneSpace), kept ? in : "a b");
            EXPECT_EQ(peerTextClean(in), kept);
        }
    }
    // The gap and the cut meeting at the limit, one short of it and one past: a cut never
    // splits the last character, and a refused byte between spaces leaves one space or two.
    const std::string in = "ab \x01 cd\xC3\xA9";
    // Entry max - 2 holds the OneSpace result first and the dropping result second. Uncut they
    // take 7 and 8 bytes, so at a limit of 7 the two-byte letter still fits in the first but is
    // left out whole in the second.
    const std::pair<const char*, const char*> cuts[] = {
        {"ab", "ab"}, {"ab ", "ab "}, {"ab c", "ab  "}, {"ab cd", "ab  c"}, {"ab cd", "ab  cd"}, {"ab cd\xC3\xA9", "ab  cd"},
    };
    for (size_t max = 2; max <= 7; ++max) {
        EXPECT_EQ(cleanPeerText(in, max, PeerTextGaps::OneSpace), cuts[max - 2].first) << "max " << max;
        EXPECT_EQ(cleanPeerText(in, max), cuts[max - 2].second) << "max " << max;
    }
}

} // namespace tevak2
