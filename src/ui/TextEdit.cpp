/*
 * Applies a frame's key strokes and typed characters to a string the caller owns, keeping caret
 * and anchor on valid byte positions. apply drains the input, wraps the window's clipboard and
 * hands both to applyKeys, which runs the strokes in order and inserts the typed text last. Typing
 * and pasting go through insert, which removes the selection first. The caller may change the
 * string between calls, so the editing calls clamp the stored positions before indexing it.
 */
#include "ui/TextEdit.h"

#include "input/Input.h"
#include "util/KeyCodes.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace tevak2 {

namespace {


constexpr int kModShift = 1;
constexpr int kModControl = 2;
constexpr int kModAlt = 4;
constexpr int kModSuper = 8;

bool blank(char c)
{
    // Without the cast, bytes above 127 would be negative where char is signed and would count as
    // blanks.
    return static_cast<unsigned char>(c) <= 32;
}

int length(const std::string& text)
{
    return static_cast<int>(std::min<size_t>(text.size(), INT32_MAX));
}

// Key edits arrive as {key, mods} records or packed into 64 bits (key low, mods high).
template <typename Record>
TextEdit::KeyStroke toStroke(const Record& r)
{
    // A packed (2 << 32) | 65 gives key 65 with mods 2. The branch is constexpr because r.key
    // would not compile for an integer.
    if constexpr (std::is_integral_v<Record>)
        return {static_cast<int>(static_cast<uint64_t>(r) & 0xFFFFFFFFu), static_cast<int>(static_cast<uint64_t>(r) >> 32)};
    else
        return {static_cast<int>(r.key), static_cast<int>(r.mods)};
}

} // namespace

void TextEdit::clamp(const std::string& text)
{
    const int n = length(text);
    caret = std::clamp(caret, 0, n);
    anchor = std::clamp(anchor, 0, n);
    scroll = std::clamp(scroll, 0, n);
}

void TextEdit::moveTo(const std::string& text, int pos, bool extend)
{
    // With extend the anchor stays put, so the selection stretches from it to the new caret.
    caret = std::clamp(pos, 0, length(text));
    if (!extend)
        anchor = caret;
    blink = 0;
}

void TextEdit::selectAll(const std::string& text)
{
    anchor = 0;
    caret = length(text);
}

void TextEdit::insert(std::string& text, const std::string& s, size_t maxLen)
{
    // The selection goes even when s turns out to hold nothing printable.
    clamp(text);
    deleteSelection(text);
    for (char c : s) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Skipped bytes do not count against maxLen. A two-byte UTF-8 letter loses both bytes, as
        // both are above 126.
        if (b < 32 || b > 126)
            continue;
        // Tested after the selection is gone, so a full field can still be overwritten: with
        // maxLen 5, pasting "abcd" over the "ell" of "hello" gives "habco". Text already longer
        // than maxLen is not cut.
        if (text.size() >= maxLen)
            break;
        text.insert(text.begin() + caret, c);
        ++caret;
    }
    anchor = caret;
    blink = 0;
}

bool TextEdit::deleteSelection(std::string& text)
{
    // erase throws when its start lies past the end, so stale positions must be pulled in first.
    clamp(text);
    if (caret == anchor)
        return false;
    // The caret may be at either end: caret 5 and anchor 2 erase bytes 2 to 4 and leave both at 2.
    const int a = std::min(caret, anchor);
    const int b = std::max(caret, anchor);
    text.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
    caret = anchor = a;
    return true;
}

void TextEdit::backspace(std::string& text, bool word)
{
    // A selection is all that goes; the word flag then has no effect. When there is none, this
    // call has still clamped the caret for the code below.
    if (deleteSelection(text)) {
        blink = 0;
        return;
    }
    if (caret == 0)
        return;
    // By word, "foo bar  " with the caret at 9 passes two blanks and "bar", starts at 4 and leaves
    // "foo ".
    const int start = word ? wordLeft(text, caret) : caret - 1;
    text.erase(static_cast<size_t>(start), static_cast<size_t>(caret - start));
    caret = anchor = start;
    blink = 0;
}

void TextEdit::del(std::string& text, bool word)
{
    if (deleteSelection(text)) {
        blink = 0;
        return;
    }
    if (caret >= length(text))
        return;
    // By word, "foo bar" with the caret at 3 removes the blank and "bar", up to 7.
    const int end = word ? wordRight(text, caret) : caret + 1;
    text.erase(static_cast<size_t>(caret), static_cast<size_t>(end - caret));
    anchor = caret;
    blink = 0;
}

int TextEdit::wordLeft(const std::string& text, int pos) const
{
    int i = std::clamp(pos, 0, length(text));
    while (i > 0 && blank(text[i - 1]))
        --i;
    while (i > 0 && !blank(text[i - 1]))
        --i;
    return i;
}

int TextEdit::wordRight(const std::string& text, int pos) const
{
    const int n = length(text);
    if (pos >= n)
        return pos;
    int i = std::max(pos, 0);
    while (i < n && blank(text[i]))
        ++i;
    while (i < n && !blank(text[i]))
        ++i;
    return i;
}

int TextEdit::apply(Input& input, GLFWwindow* window, std::string& text, size_t maxLen)
{
    // Keys and text are both taken before the window is looked at, so a null window does not leave
    // them waiting in the input.
    std::vector<KeyStroke> keys;
    for (const auto& record : input.consumeKeyEdits())
        keys.push_back(toStroke(record));
    const std::string typed = input.consumeText();
    if (window == nullptr)
        return applyKeys(keys, typed, nullptr, text, maxLen);
    Clipboard clipboard;
    clipboard.get = [window]() { return clipboardText(window); };
    clipboard.set = [window](const std::string& s) { setClipboardText(window, s); };
    return applyKeys(keys, typed, &clipboard, text, maxLen);
}

int TextEdit::applyKeys(const std::vector<KeyStroke>& keys, const std::string& typed, const Clipboard* clipboard,
                        std::string& text, size_t maxLen)
{
    clamp(text);
    int bits = 0;
    for (const KeyStroke& k : keys) {
        const bool shift = (k.mods & kModShift) != 0;
        const bool control = (k.mods & kModControl) != 0;
        const bool alt = (k.mods & kModAlt) != 0;
        const bool super = (k.mods & kModSuper) != 0;
        const bool command = control || super;
        const bool wordJump = control || alt;
        // Worked out anew for every stroke, since the one before may have changed the text or the
        // selection.
        const int n = length(text);
        const int selStart = std::min(caret, anchor);
        const int selEnd = std::max(caret, anchor);
        const bool selection = caret != anchor;
        // Negative means the stroke sets no target. The arrow cases clamp theirs, so Left at
        // position 0 yields 0 and not -1.
        int target = -1;

        switch (k.key) {
        case kKeyA:
            if (command)
                selectAll(text);
            break;
        case kKeyC:
            if (command && clipboard != nullptr && selection && clipboard->set)
                clipboard->set(text.substr(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart)));
            break;
        case kKeyV:
            if (command && clipboard != nullptr && clipboard->get) {
                if (std::optional<std::string> clip = clipboard->get()) {
                    // insert drops control bytes, which would join the words of two lines; this
                    // way "a\nb" arrives as "a b".
                    std::replace(clip->begin(), clip->end(), '\n', ' ');
                    std::replace(clip->begin(), clip->end(), '\r', ' ');
                    insert(text, *clip, maxLen);
                    bits |= kInserted;
                }
            }
            break;
        case kKeyX:
            if (command && clipboard != nullptr && selection) {
                // The text is copied out before the erase below, while selStart and selEnd still
                // fit it.
                if (clipboard->set)
                    clipboard->set(text.substr(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart)));
                deleteSelection(text);
                blink = 0;
                bits |= kRemoved;
            }
            break;
        case kKeyBackspace:
            backspace(text, control || alt || super);
            bits |= kRemoved;
            break;
        case kKeyDelete:
            del(text, control || alt || super);
            bits |= kRemoved;
            break;
        // Super alone jumps to the end. Without Shift, a selection collapses to its edge instead
        // of moving on: with 2 to 5 selected, Right lands on 5 and Left on 2, even with Control or
        // Alt.
        case kKeyRight:
            if (super && !control && !alt)
                target = n;
            else if (shift || !selection)
                target = std::clamp(wordJump ? wordRight(text, caret) : caret + 1, 0, n);
            else {
                caret = anchor = selEnd;
                blink = 0;
            }
            break;
        case kKeyLeft:
            if (super && !control && !alt)
                target = 0;
            else if (shift || !selection)
                target = std::clamp(wordJump ? wordLeft(text, caret) : caret - 1, 0, n);
            else {
                caret = anchor = selStart;
                blink = 0;
            }
            break;
        case kKeyHome: target = 0; break;
        case kKeyEnd: target = n; break;
        default: break;
        }
        if (target >= 0) {
            caret = target;
            if (!shift)
                anchor = target;
            blink = 0;
        }
    }
    // Typed text follows all strokes of the frame, so Backspace and a letter in one frame delete
    // first.
    if (!typed.empty()) {
        insert(text, typed, maxLen);
        bits |= kInserted;
    }
    // The edits leave scroll alone, so it may now lie past the end of a shortened text.
    clamp(text);
    return bits;
}

} // namespace tevak2
