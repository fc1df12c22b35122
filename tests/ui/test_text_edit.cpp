// Single-line text editing: insertion filters and limits, word-wise deletion,
// the key table of apply (on keys handed in), the clipboard, and the promise that
// caret, selection and scroll stay inside the text whatever happens.

#include "ui/TextEdit.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

using Keys = std::vector<TextEdit::KeyStroke>;

constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kSuper = 8;
constexpr int kBackspace = 259, kDelete = 261, kRight = 262, kLeft = 263, kHome = 268, kEnd = 269;

TextEdit at(int caret, int anchor)
{
    TextEdit e;
    e.caret = caret;
    e.anchor = anchor;
    return e;
}

struct FakeClipboard {
    std::optional<std::string> content;
    TextEdit::Clipboard io()
    {
        TextEdit::Clipboard c;
        c.get = [this] { return content; };
        c.set = [this](const std::string& s) { content = s; };
        return c;
    }
};

} // namespace

TEST(TextEdit, InsertKeepsOnlyPrintableBytesAndStopsAtTheLimit)
{
    struct Case {
        const char* text;
        int caret;
        const char* insert;
        size_t maxLen;
        const char* expect;
        int expectCaret;
    };
    const Case cases[] = {
        {"", 0, "a\tb", 64, "ab", 2},
        {"ab", 2, "xyz", 3, "abx", 3},             // one byte fits, the rest is dropped
        {"abc", 3, "d", 3, "abc", 3},              // a full field takes nothing
        {"ac", 1, "b", 64, "abc", 2},              // inserted at the caret
        {"", 0, "\x7f\x01" "caf\xc3\xa9!", 64, "caf!", 4}, // DEL, controls and non-ASCII bytes skipped
        {"hello", 5, "", 64, "hello", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insert);
        std::string text = c.text;
        TextEdit e = at(c.caret, c.caret);
        e.blink = 3.0f;
        e.insert(text, c.insert, c.maxLen);
        EXPECT_EQ(text, c.expect);
        EXPECT_EQ(e.caret, c.expectCaret);
        EXPECT_EQ(e.anchor, e.caret);
        EXPECT_EQ(e.blink, 0.0f);
    }
    // Typing over a selection replaces it; the selection goes even when the limit lets nothing in.
    struct Over {
        size_t maxLen;
        const char* expect;
        int caret;
    };
    for (const Over& o : {Over{6, "aXYef", 3}, Over{3, "aef", 1}}) {
        std::string text = "abcdef";
        TextEdit e = at(4, 1);
        e.insert(text, "XY", o.maxLen);
        EXPECT_EQ(text, o.expect);
        EXPECT_EQ(e.caret, o.caret);
    }
}

TEST(TextEdit, WordRuleTreatsControlBytesAsBlanksAndHighBytesAsWord)
{
    const TextEdit e;
    const std::string text = "ab\t\xc3\xa9x  cd";
    EXPECT_EQ(e.wordLeft(text, 10), 8);
    EXPECT_EQ(e.wordLeft(text, 8), 3); // over the blanks, then the high bytes count as word
    EXPECT_EQ(e.wordLeft(text, 3), 0);
    EXPECT_EQ(e.wordRight(text, 0), 2);
    EXPECT_EQ(e.wordRight(text, 2), 6);
    EXPECT_EQ(e.wordRight(text, 10), 10);
    EXPECT_EQ(e.wordRight(text, 99), 99); // at or past the end: unchanged
}

TEST(TextEdit, BackspaceAndDeleteByByteWordAndSelection)
{
    struct Case {
        const char* name;
        int caret, anchor;
        bool backspace; // else delete
        bool word;
        const char* expect;
        int expectCaret;
        bool blinkReset;
    };
    // "hello  world": a five-letter word, two spaces, a five-letter word.
    const Case cases[] = {
        {"word backspace at the end keeps both spaces", 12, 12, true, true, "hello  ", 7, true},
        {"word delete removes the spaces and the next word", 5, 5, false, true, "hello", 5, true},
        {"backspace at 0 changes nothing", 0, 0, true, false, "hello  world", 0, false},
        {"delete at the end changes nothing", 12, 12, false, true, "hello  world", 12, false},
        {"byte backspace", 3, 3, true, false, "helo  world", 2, true},
        {"byte delete", 3, 3, false, false, "helo  world", 3, true},
        {"a selection goes whole, even by word", 9, 2, true, true, "herld", 2, true},
        {"delete over a reversed selection", 2, 9, false, false, "herld", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "hello  world";
        TextEdit e = at(c.caret, c.anchor);
        e.blink = 2.5f;
        if (c.backspace)
            e.backspace(text, c.word);
        else
            e.del(text, c.word);
        EXPECT_EQ(text, c.expect);
        EXPECT_EQ(e.caret, c.expectCaret);
        EXPECT_EQ(e.anchor, c.expectCaret);
        EXPECT_EQ(e.blink == 0.0f, c.blinkReset);
    }
}

TEST(TextEdit, KeyTableMovesCaretAndSelection)
{
    struct Case {
        const char* name;
        const char* text;
        int caret, anchor;
        Keys keys;
        int expectCaret, expectAnchor;
    };
    const Case cases[] = {
        {"shift+right twice selects two bytes", "abc", 0, 0, {{kRight, kShift}, {kRight, kShift}}, 2, 0},
        {"right collapses a selection to its right end", "abc", 2, 0, {{kRight, 0}}, 2, 2},
        {"left collapses a selection to its left end", "abc", 2, 0, {{kLeft, 0}}, 0, 0},
        {"right past the end stays", "abc", 3, 3, {{kRight, 0}}, 3, 3},
        {"left at 0 stays", "abc", 0, 0, {{kLeft, 0}}, 0, 0},
        {"super+left goes to the start", "one two", 7, 7, {{kLeft, kSuper}}, 0, 0},
        {"super+right goes to the end", "one two", 0, 0, {{kRight, kSuper}}, 7, 7},
        {"control+super+left is a word jump", "one two", 7, 7, {{kLeft, kCtrl | kSuper}}, 4, 4},
        {"alt+right jumps a word", "one two", 0, 0, {{kRight, kAlt}}, 3, 3},
        {"control+shift+left extends by a word", "one two", 7, 7, {{kLeft, kCtrl | kShift}}, 4, 7},
        {"shift+home extends from the old anchor", "one two", 5, 2, {{kHome, kShift}}, 0, 2},
        {"end collapses at the end", "one two", 1, 3, {{kEnd, 0}}, 7, 7},
        {"control+a selects all", "one two", 3, 3, {{65, kCtrl}}, 7, 0},
        {"super+a selects all", "one two", 3, 3, {{65, kSuper}}, 7, 0},
        {"a without command does nothing", "one two", 3, 3, {{65, kShift}}, 3, 3},
        {"unlisted keys are ignored", "one two", 3, 3, {{290, 0}, {32, 0}}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        TextEdit e = at(c.caret, c.anchor);
        const int bits = e.applyKeys(c.keys, "", nullptr, text, 64);
        EXPECT_EQ(bits, 0);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(e.caret, c.expectCaret);
        EXPECT_EQ(e.anchor, c.expectAnchor);
    }
}

TEST(TextEdit, ApplyReportsInsertedAndRemovedText)
{
    std::string text = "abc";
    TextEdit e = at(3, 3);
    EXPECT_EQ(e.applyKeys({}, "de", nullptr, text, 64), TextEdit::kInserted);
    EXPECT_EQ(text, "abcde");
    // Backspace and delete report a removal even when nothing was there to remove.
    TextEdit start = at(0, 0);
    EXPECT_EQ(start.applyKeys({{kBackspace, 0}}, "", nullptr, text, 64), TextEdit::kRemoved);
    EXPECT_EQ(text, "abcde");
    EXPECT_EQ(e.applyKeys({{kBackspace, kCtrl}, {kDelete, 0}}, "x", nullptr, text, 64),
              TextEdit::kInserted | TextEdit::kRemoved);
    EXPECT_EQ(text, "x"); // keys first, then the typed text
    // Typed text that does not fit still reports an insertion.
    EXPECT_EQ(e.applyKeys({}, "yz", nullptr, text, 1), TextEdit::kInserted);
    EXPECT_EQ(text, "x");
}

TEST(TextEdit, ClipboardCopyCutAndPaste)
{
    FakeClipboard clip;
    const TextEdit::Clipboard io = clip.io();
    std::string text = "one two";

    TextEdit e = at(3, 0);
    EXPECT_EQ(e.applyKeys({{67, kCtrl}}, "", &io, text, 64), 0);
    EXPECT_EQ(clip.content, "one");
    EXPECT_EQ(text, "one two");

    EXPECT_EQ(e.applyKeys({{88, kSuper}}, "", &io, text, 64), TextEdit::kRemoved);
    EXPECT_EQ(text, " two");
    EXPECT_EQ(e.caret, 0);
    EXPECT_EQ(e.anchor, 0);

    // Line breaks become spaces.
    clip.content = "abc\r\ndef";
    EXPECT_EQ(e.applyKeys({{86, kCtrl}}, "", &io, text, 64), TextEdit::kInserted);
    EXPECT_EQ(text, "abc  def two");
    EXPECT_EQ(e.caret, 8);

    // A paste into a full field changes nothing but still reports the insertion.
    std::string full = "abcd";
    TextEdit f = at(4, 4);
    EXPECT_EQ(f.applyKeys({{86, kCtrl}}, "", &io, full, 4), TextEdit::kInserted);
    EXPECT_EQ(full, "abcd");

    // Without text on the clipboard a paste does nothing; cut and copy need a selection.
    clip.content.reset();
    TextEdit g = at(2, 2);
    EXPECT_EQ(g.applyKeys({{86, kCtrl}, {88, kCtrl}, {67, kCtrl}}, "", &io, full, 64), 0);
    EXPECT_FALSE(clip.content.has_value());

    // Without a clipboard (no window) the three keys are ignored.
    TextEdit h = at(4, 0);
    EXPECT_EQ(h.applyKeys({{88, kCtrl}, {86, kCtrl}}, "", nullptr, full, 64), 0);
    EXPECT_EQ(full, "abcd");
}

TEST(TextEdit, ApplyClampsPositionsLeftBehindByAShortenedString)
{
    std::string text = "abcdefgh";
    TextEdit e = at(8, 6);
    e.scroll = 7;
    text = "ab";
    EXPECT_EQ(e.applyKeys({}, "", nullptr, text, 64), 0);
    EXPECT_EQ(e.caret, 2);
    EXPECT_EQ(e.anchor, 2);
    EXPECT_EQ(e.scroll, 2);
    e.caret = -5;
    e.anchor = 40;
    e.clamp(text);
    EXPECT_EQ(e.caret, 0);
    EXPECT_EQ(e.anchor, 2);
    e.moveTo(text, 99, false);
    EXPECT_EQ(e.caret, 2);
    e.moveTo(text, -3, true);
    EXPECT_EQ(e.caret, 0);
    EXPECT_EQ(e.anchor, 2);
}

// Any mix of keys, modifiers, typed bytes, pastes and strings swapped under the
// editor leaves the caret, the selection and the scroll inside the text, and the
// text printable and within its limit.
TEST(TextEdit, RandomEditingKeepsEveryPositionInsideTheText)
{
    std::mt19937 rng(20260702u);
    const int keyCodes[] = {65, 67, 86, 88, kBackspace, kDelete, kRight, kLeft, kHome, kEnd, 32, 300};
    FakeClipboard clip;
    const TextEdit::Clipboard io = clip.io();
    std::string text;
    TextEdit e;
    for (int step = 0; step < 20000; ++step) {
        const size_t maxLen = 1 + rng() % 40;
        Keys keys;
        for (int k = static_cast<int>(rng() % 4); k > 0; --k)
            keys.push_back({keyCodes[rng() % std::size(keyCodes)], static_cast<int>(rng() % 16)});
        std::string typed;
        for (int k = static_cast<int>(rng() % 4); k > 0; --k)
            typed.push_back(static_cast<char>(rng() % 256));
        if (rng() % 5 == 0)
            clip.content = std::string(rng() % 12, static_cast<char>(rng() % 256));
        if (rng() % 40 == 0) // the screen swaps or trims the string it edits
            text = text.substr(0, rng() % (text.size() + 1));
        if (rng() % 60 == 0) { // stale positions from elsewhere
            e.caret = static_cast<int>(rng() % 100) - 50;
            e.anchor = static_cast<int>(rng() % 100) - 50;
            e.scroll = static_cast<int>(rng() % 100) - 50;
        }
        const size_t before = text.size();
        e.applyKeys(keys, typed, rng() % 2 ? &io : nullptr, text, maxLen);
        const int n = static_cast<int>(text.size());
        ASSERT_GE(e.caret, 0);
        ASSERT_LE(e.caret, n);
        ASSERT_GE(e.anchor, 0);
        ASSERT_LE(e.anchor, n);
        ASSERT_GE(e.scroll, 0);
        ASSERT_LE(e.scroll, n);
        ASSERT_TRUE(text.size() <= std::max(before, maxLen));
        for (char c : text)
            ASSERT_TRUE(static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126);
    }
}

// Copy and cut take exactly a selection that starts inside the field.
TEST(TextEdit, CopyAndCutOfASelectionInsideTheField)
{
    for (const int key : {67, 88}) {
        SCOPED_TRACE(key == 67 ? "copy" : "cut");
        FakeClipboard clip;
        const TextEdit::Clipboard io = clip.io();
        std::string field = "abcdef";
        TextEdit edit;
        edit.anchor = 1;
        edit.caret = 4;
        edit.applyKeys({{key, kCtrl}}, "", &io, field, 80);
        EXPECT_EQ(clip.content, std::optional<std::string>("bcd"));
        EXPECT_EQ(field, key == 88 ? "aef" : "abcdef");
    }
}
