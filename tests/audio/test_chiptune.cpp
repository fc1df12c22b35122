// The generated MIDI themes: the file writer, determinism and the themes' shapes.

#include "audio/Chiptune.h"
#include "audio/MidiFile.h"

#include <gtest/gtest.h>

#include <set>

using namespace tevak2;

namespace {

// What the range checks need from a parsed theme, so they can test its size and make-up without
// fixing exact bytes.
struct ChiptuneShape {
    size_t notes = 0;
    std::set<int> channels;
    std::set<int> programs;
    bool drums = false;
    uint32_t lastMs = 0;
};

ChiptuneShape chiptuneShapeOf(const std::vector<uint8_t>& bytes)
{
    ChiptuneShape s;
    const auto parsed = parseMidi(bytes.data(), bytes.size());
    // EXPECT and an early return stand in for ASSERT, which only compiles in a function returning
    // void. A failed parse thus yields an empty shape, and the caller's lower bounds fail as well.
    EXPECT_TRUE(parsed.has_value());
    if (!parsed)
        return s;
    for (const MidiMessage& m : *parsed) {
        if (m.type == midi::kProgramChange)
            s.programs.insert(m.key);
        // A note-on with value 0 is MIDI's other way of writing a release, so counting it would
        // inflate the note total.
        if (m.type == midi::kNoteOn && m.value > 0) {
            ++s.notes;
            s.channels.insert(m.channel);
            // Channels count from 0 here, so 9 is General MIDI's percussion channel 10.
            s.drums = s.drums || m.channel == 9;
        }
        // Taken over every message, not just notes, so a late release or controller also extends
        // the length.
        s.lastMs = std::max(s.lastMs, m.timeMs);
    }
    return s;
}

} // namespace

TEST(Chiptune, TheWriterKeepsTheFileFormat)
{
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    };
    // Seven bits go in each byte, highest group first, with the top bit set on all but the last.
    // 1920 is 15 * 128 + 0, giving 8F 00; a full 32-bit value needs five bytes, the first carrying
    // its top 4 bits.
    const Case cases[] = {{0, {0x00}}, {127, {0x7F}}, {128, {0x81, 0x00}}, {1920, {0x8F, 0x00}},
                          {0xFFFFFFFFu, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        Chiptune::pushVarLen(out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
    }

    // Equal ticks keep their order of addition; the first delta is the first tick.
    const uint8_t programs[4] = {1, 2, 3, 4};
    // The events go in out of order, with two sharing tick 100, so the result shows both the sort
    // and how ties are settled.
    const std::vector<uint8_t> file =
        Chiptune::finishSmf({{200, 0x91, 40, 60}, {100, 0x92, 50, 60}, {100, 0x90, 45, 60}}, 500000, programs);
    const std::vector<uint8_t> head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    ASSERT_GT(file.size(), head.size() + 4);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), file.begin()));
    // Skips 18 + 4 + 7 + 12 + 48 + 4 = 93 bytes, so the comparison below starts at the first event
    // passed in. Any change to what the writer puts ahead of the events has to change this sum.
    const size_t events = head.size() + 4 + 7 + 12 + 48 + 4;
    const std::vector<uint8_t> body(file.begin() + static_cast<std::ptrdiff_t>(events), file.end());
    // Ticks 100, 100, 200 become deltas 100, 0, 100. 0x92 stays ahead of 0x90, so a sort that also
    // compared status bytes would fail. The end-of-track event follows at delta 0.
    EXPECT_EQ(body, (std::vector<uint8_t>{0x00 + 100, 0x92, 50, 60, 0, 0x90, 45, 60, 100, 0x91, 40, 60, 0, 0xFF, 0x2F, 0}));
}

TEST(Chiptune, ThemesAreRepeatableAndShapedByTheirContext)
{
    // Seeds 0 and 1 must give the same theme, while 1 and 2 must differ.
    EXPECT_EQ(Chiptune::generate(0), Chiptune::generate(1));
    EXPECT_NE(Chiptune::generate(1), Chiptune::generate(2));
    const ChiptuneShape main = chiptuneShapeOf(Chiptune::generate(0xC0FFEE));
    EXPECT_GE(main.channels.size(), 5u);
    EXPECT_GE(main.programs.size(), 4u);
    EXPECT_GT(main.notes, 500u);
    EXPECT_GT(main.lastMs, 90000u);
    // Only the last argument differs, so it alone has to change the result.
    EXPECT_NE(Chiptune::generateTheme(71, 0, false, 9), Chiptune::generateTheme(71, 0, false, 4));

    std::set<std::vector<uint8_t>> normals;
    for (uint8_t d = 0; d < 10; ++d) {
        const auto normal = Chiptune::generateTheme(0x51A7EED, d, false);
        const auto dream = Chiptune::generateTheme(0x51A7EED, d, true);
        EXPECT_EQ(normal, Chiptune::generateTheme(0x51A7EED, d, false));
        EXPECT_NE(normal, dream);
        normals.insert(normal);
        const ChiptuneShape n = chiptuneShapeOf(normal), m = chiptuneShapeOf(dream);
        EXPECT_GT(n.notes, 300u) << int(d);
        EXPECT_GT(m.notes, 200u) << int(d);
        EXPECT_FALSE(m.drums) << int(d);
        // Integer arithmetic for more than 1.4 times as long: a normal theme of 100000 ms needs a
        // dream one beyond 140000 ms.
        EXPECT_GT(m.lastMs, n.lastMs * 14 / 10) << int(d);
    }
    // The set drops duplicates, so a size of 10 proves that no two values of d share a theme.
    EXPECT_EQ(normals.size(), 10u);

    EXPECT_EQ(Chiptune::generateMenu(), Chiptune::generateMenuTheme(1));
    // Negative numbers fall back to the theme of 0.
    EXPECT_EQ(Chiptune::generateMenuTheme(0), Chiptune::generateMenuTheme(-3));
    std::set<std::vector<uint8_t>> menus;
    for (int shell : {0, 3, 4, 5, 6, 7}) {
        menus.insert(Chiptune::generateMenuTheme(shell));
        EXPECT_GT(chiptuneShapeOf(Chiptune::generateMenuTheme(shell)).notes, 100u) << shell;
    }
    EXPECT_EQ(menus.size(), 6u);
    const ChiptuneShape menu = chiptuneShapeOf(Chiptune::generateMenu());
    EXPECT_GT(menu.notes, 250u);
    EXPECT_GT(menu.lastMs, 120000u);
}
