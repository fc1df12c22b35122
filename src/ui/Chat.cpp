/*
 * Keeps the chat console's state: an input line with history and suggestions, and a capped log of
 * lines. Insertions and deletions borrow TextEdit through one wrapper, while recalled, completed
 * or replaced text passes a printable filter first. Caret and anchor are byte offsets into the
 * input line, and the text between them is the selection, so whatever replaces the line must also
 * reset both. Mouse handling reads stored layout fields, which must be filled before a click can
 * land.
 */
#include "ui/Chat.h"

#include "render/TextRenderer.h"
#include "ui/TextEdit.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace tevak2 {

namespace {

// Only printable bytes, at most 256 of them: what the input line may hold.
std::string printableCut(const std::string& s)
{
    std::string out;
    for (char c : s) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 32 || b > 126)
            continue;
        if (out.size() >= Chat::kMaxInput)
            break;
        out.push_back(c);
    }
    return out;
}

// The fonts draw printable ASCII only: the few typographic marks lines are
// written with become their plain forms instead of a '?' per byte.
std::string plainPunctuation(const std::string& s)
{
    static constexpr std::pair<std::string_view, std::string_view> kMarks[] = {
        {"\xE2\x80\x94", "-"}, {"\xE2\x80\x93", "-"}, {"\xE2\x80\x98", "'"}, {"\xE2\x80\x99", "'"},
        {"\xE2\x80\x9C", "\""}, {"\xE2\x80\x9D", "\""}, {"\xE2\x80\xA6", "..."}};
    // Each mark starts with byte 0xE2, so a line without it needs no scan. A mark with another
    // first byte would need this test widened.
    if (s.find('\xE2') == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        bool replaced = false;
        for (const auto& [mark, plain] : kMarks)
            if (std::string_view(s).substr(i, mark.size()) == mark) {
                out += plain;
                i += mark.size();
                replaced = true;
                break;
            }
        if (!replaced)
            out.push_back(s[i++]);
    }
    return out;
}

int clampInt(long long v, int lo, int hi)
{
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

} // namespace

// Runs a TextEdit operation on the input line with the console's caret, anchor and blink.
template <typename F>
auto Chat::edit(F&& f)
{
    clampPositions();
    TextEdit e;
    e.caret = caret;
    e.anchor = anchor;
    e.blink = blink;
    // The result is held while the state is copied back, so f has to return a value; callers with
    // nothing to report return 0.
    auto result = f(e);
    caret = e.caret;
    anchor = e.anchor;
    blink = e.blink;
    return result;
}

void Chat::clampPositions()
{
    const int n = static_cast<int>(input_.size());
    caret = std::clamp(caret, 0, n);
    anchor = std::clamp(anchor, 0, n);
}

void Chat::open(bool slash)
{
    isOpen = true;
    input_ = slash ? "/" : "";
    caret = anchor = static_cast<int>(input_.size());
    historyIndex = -1;
    savedInput.clear();
    clearSuggestions();
    blink = 0;
    scroll = 0;
}

void Chat::close()
{
    // History and log lines survive closing; the line being typed does not.
    isOpen = false;
    input_.clear();
    caret = anchor = 0;
    historyIndex = -1;
    clearSuggestions();
    scroll = 0;
}

void Chat::clearInput()
{
    input_.clear();
    caret = anchor = 0;
    clearSuggestions();
}

void Chat::clearSuggestions()
{
    suggestions.clear();
    suggIndex = 0;
}

void Chat::setLine(const std::string& s)
{
    input_ = printableCut(s);
    caret = anchor = static_cast<int>(input_.size());
}

void Chat::insert(const std::string& s)
{
    edit([&](TextEdit& e) {
        e.insert(input_, s, kMaxInput);
        return 0;
    });
}

void Chat::addChar(char c)
{
    insert(std::string(1, c));
}

bool Chat::deleteSelection()
{
    return edit([&](TextEdit& e) { return e.deleteSelection(input_); });
}

void Chat::backspace(bool word)
{
    edit([&](TextEdit& e) {
        e.backspace(input_, word);
        return 0;
    });
}

void Chat::del(bool word)
{
    edit([&](TextEdit& e) {
        e.del(input_, word);
        return 0;
    });
}

int Chat::wordLeft(int pos) const
{
    return TextEdit{}.wordLeft(input_, pos);
}

int Chat::wordRight(int pos) const
{
    return TextEdit{}.wordRight(input_, pos);
}

void Chat::moveLeft(bool word, bool extend)
{
    clampPositions();
    // Without extend, a selection collapses to its left edge and goes no further: caret 5 and
    // anchor 2 both become 2.
    if (!extend && hasSelection()) {
        caret = anchor = std::min(caret, anchor);
    } else {
        caret = word ? wordLeft(caret) : std::max(caret - 1, 0);
        if (!extend)
            anchor = caret;
    }
    blink = 0;
}

void Chat::moveRight(bool word, bool extend)
{
    clampPositions();
    const int n = static_cast<int>(input_.size());
    if (!extend && hasSelection()) {
        caret = anchor = std::max(caret, anchor);
    } else {
        caret = word ? wordRight(caret) : std::min(caret + 1, n);
        if (!extend)
            anchor = caret;
    }
    blink = 0;
}

void Chat::moveHome(bool extend)
{
    caret = 0;
    if (!extend)
        anchor = caret;
    clampPositions();
    blink = 0;
}

void Chat::moveEnd(bool extend)
{
    caret = static_cast<int>(input_.size());
    if (!extend)
        anchor = caret;
    clampPositions();
    blink = 0;
}

void Chat::selectAll()
{
    anchor = 0;
    caret = static_cast<int>(input_.size());
}

std::string Chat::selectedText() const
{
    const int n = static_cast<int>(input_.size());
    const int a = std::clamp(std::min(caret, anchor), 0, n);
    const int b = std::clamp(std::max(caret, anchor), 0, n);
    return input_.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

void Chat::pushHistory(const std::string& line)
{
    if (line.empty() || (!history.empty() && history.back() == line))
        return;
    history.push_back(line);
    if (history.size() > kMaxHistory)
        history.erase(history.begin());
    historyIndex = -1;
}

void Chat::showHistoryEntry(const std::string& entry)
{
    input_ = printableCut(entry);
    caret = anchor = static_cast<int>(input_.size());
    clearSuggestions();
    blink = 0;
}

void Chat::historyPrev()
{
    if (history.empty())
        return;
    const int newest = static_cast<int>(history.size()) - 1;
    // The first step back keeps the typed line in savedInput for historyNext to restore. With 3
    // entries the index goes -1, 2, 1, 0 and then stays at 0.
    if (historyIndex < 0) {
        savedInput = input_;
        historyIndex = newest;
    } else {
        historyIndex = std::clamp(historyIndex - 1, 0, newest);
    }
    showHistoryEntry(history[static_cast<size_t>(historyIndex)]);
}

void Chat::historyNext()
{
    if (historyIndex < 0)
        return;
    ++historyIndex;
    // Stepping past the newest entry leaves the history: index -1 means the line typed before
    // browsing is shown again.
    if (historyIndex >= static_cast<int>(history.size())) {
        historyIndex = -1;
        showHistoryEntry(savedInput);
        return;
    }
    showHistoryEntry(history[static_cast<size_t>(historyIndex)]);
}

void Chat::addLine(const std::string& line)
{
    // Text with line feeds becomes several rows, and a trailing one adds an empty row: "a\n" gives
    // "a" and "".
    const std::string text = plainPunctuation(line);
    size_t start = 0;
    while (true) {
        const size_t lf = text.find('\n', start);
        const size_t end = lf == std::string::npos ? text.size() : lf;
        lines.push_back({text.substr(start, end - start), 0.0f, false});
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }
    if (lines.size() > kMaxLines)
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() - kMaxLines));
}

void Chat::addHallucination(const std::string& text)
{
    lines.push_back({text, 0.0f, true});
    // Over the limit, made-up lines give way only to each other, so real lines are not pushed out
    // here. The search below always finds one, because the new line has just been added.
    if (lines.size() <= kMaxLines)
        return;
    // The oldest made-up line goes, which is the new one itself when no other exists.
    auto oldest = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.hallucination; });
    lines.erase(oldest);
}

void Chat::forgetHallucinations()
{
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const Line& l) { return l.hallucination; }),
                lines.end());
    // Fewer lines can leave scroll past the end, so it is pulled back to the new last index, or to
    // 0 for an empty log.
    scroll = std::clamp(scroll, 0, std::max(static_cast<int>(lines.size()) - 1, 0));
}

int Chat::hallucinationCount() const
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.hallucination; }));
}

std::vector<std::string> Chat::transcript() const
{
    std::vector<std::string> out = history;
    for (const Line& l : lines)
        if (!l.hallucination)
            out.push_back(l.text);
    return out;
}

void Chat::scrollLines(int n)
{
    // The sum is formed in long long so that a huge n is clamped instead of overflowing int.
    scroll = clampInt(static_cast<long long>(scroll) + n, 0, std::max(static_cast<int>(lines.size()) - 1, 0));
}

void Chat::tick(float dt)
{
    for (Line& l : lines)
        l.age += dt;
    blink += dt;
}

void Chat::setSuggestions(std::vector<std::string> list, int start, int length)
{
    suggestions = std::move(list);
    replaceStart = start;
    replaceLen = length;
    suggIndex = 0;
}

void Chat::suggMove(int delta)
{
    if (suggestions.empty())
        return;
    const long long count = static_cast<long long>(suggestions.size());
    // Adding count keeps the remainder from going negative: with 3 entries, index 0 and delta -1
    // give (-1 + 3) % 3 = 2.
    suggIndex = static_cast<int>((((static_cast<long long>(suggIndex) + delta) % count) + count) % count);
}

bool Chat::acceptSuggestion()
{
    if (suggestions.empty())
        return false;
    const int count = static_cast<int>(suggestions.size());
    suggIndex = ((suggIndex % count) + count) % count;
    const int n = static_cast<int>(input_.size());
    replaceStart = std::clamp(replaceStart, 0, n);
    replaceLen = std::clamp(replaceLen, 0, n - replaceStart);
    const std::string candidate = printableCut(suggestions[static_cast<size_t>(suggIndex)]);
    input_.replace(static_cast<size_t>(replaceStart), static_cast<size_t>(replaceLen), candidate);
    if (input_.size() > kMaxInput)
        input_.resize(kMaxInput);
    // The inserted text becomes the range for the next call, so repeated calls cycle through the
    // list. From "/gi" with start 1, length 2 and the entries "give" and "gift", the first call
    // gives "/give" and length 4, and the second replaces that with "/gift". If the line was cut
    // at kMaxInput, the next call clamps the length.
    replaceLen = static_cast<int>(candidate.size());
    caret = anchor = std::min(replaceStart + replaceLen, static_cast<int>(input_.size()));
    suggIndex = (suggIndex + 1) % count;
    blink = 0;
    return true;
}

// Picks a name in falling order of fit: an exact match, the first prefix match, the first name
// that sorts after the verb, else the front of the list. With "give", "help" and "time", "/he"
// gives help, "/ho" gives time and "/zz" gives give. A bare "/" takes the front name. The whole
// line is rewritten, so arguments after the verb are dropped.
bool Chat::autocompleteCommand(const std::vector<std::string>& names)
{
    if (names.empty() || input_.empty() || input_[0] != '/')
        return false;
    const size_t end = input_.find_first_of(" \t", 1);
    std::string verb = input_.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    // Only the verb is lowered; names are compared as given, so one with capitals cannot match
    // exactly or by prefix.
    for (char& c : verb)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    const std::string* chosen = nullptr;
    for (const std::string& name : names)
        if (name == verb) {
            chosen = &name;
            break;
        }
    if (chosen == nullptr && !verb.empty())
        for (const std::string& name : names)
            if (name.compare(0, verb.size(), verb) == 0) {
                chosen = &name;
                break;
            }
    if (chosen == nullptr && verb.empty())
        chosen = &names.front();
    if (chosen == nullptr)
        for (const std::string& name : names)
            if (name > verb) {
                chosen = &name;
                break;
            }
    if (chosen == nullptr)
        chosen = &names.front();

    input_ = printableCut("/" + *chosen + " ");
    caret = anchor = static_cast<int>(input_.size());
    clearSuggestions();
    blink = 0;
    return true;
}

bool Chat::clickInput(float x, float y)
{
    // A width of 0 leaves no box to hit, so the click is passed up.
    if (!isOpen || inputW <= 0.0f)
        return false;
    if (x < inputX || x > inputX + inputW || y < inputY || y > inputY + inputH)
        return false;
    const int n = static_cast<int>(input_.size());
    const int first = std::clamp(firstVisible, 0, n);
    const std::string_view view(input_);
    const float px = std::max(x - textX, 0.0f);
    int pos = n;
    float left = 0.0f; // width of input[first..i]
    for (int i = first; i < n; ++i) {
        const float right = TextRenderer::measureView(view.substr(first, i + 1 - first), textScale);
        // A click left of a character's middle puts the caret before it: with edges at 10 and 20,
        // px 14 stops here and 16 goes on to the next. Right of the last character, pos stays n.
        if ((left + right) * 0.5f > px) {
            pos = i;
            break;
        }
        left = right;
    }
    caret = anchor = pos;
    blink = 0;
    return true;
}

int Chat::suggestionAt(float x, float y) const
{
    if (suggCount <= 0 || x < suggX || x > suggX + suggW)
        return -1;
    for (int i = 0; i < suggCount; ++i) {
        const float top = suggY + static_cast<float>(i) * suggRowH;
        if (y >= top && y <= top + suggRowH) {
            const int index = suggFirst + i;
            // The layout may be older than the list.
            return index >= 0 && index < static_cast<int>(suggestions.size()) ? index : -1;
        }
    }
    return -1;
}

int Chat::visibleCols() const
{
    // Without a character width the answer is 32. Otherwise inputW 424 and charW 8 give (424 - 24)
    // / 8 = 50, and a very narrow box still gets 4.
    if (charW <= 0.0f)
        return 32;
    return std::max(4, static_cast<int>((inputW - 24.0f) / std::max(charW, 1.0f)));
}

// Splits greedily by measured width. No character is dropped: a space at a break stays at the end
// of its piece, so the pieces joined together give the text back.
std::vector<std::string> Chat::wrapForWidth(const std::string& text, float width, float scale)
{
    std::vector<std::string> pieces;
    if (text.empty()) {
        pieces.emplace_back();
        return pieces;
    }
    const std::string_view view(text);
    const size_t len = text.size();
    size_t p = 0;
    while (p < len) {
        // One character is accepted unmeasured, so p advances even when width is smaller than a
        // single glyph; otherwise the loop would not end.
        size_t n = 2;
        while (p + n <= len && TextRenderer::measureView(view.substr(p, n), scale) <= width)
            ++n;
        if (p + n > len) {
            pieces.emplace_back(view.substr(p));
            break;
        }
        // Overflow: keep what fit, breaking after the last space when there is one.
        const size_t c = p + n - 1;
        size_t end = c;
        // The scan begins at the character that overflowed, so a space there still ends the piece.
        // For "hello world" with room for 7 characters, c is 7 and the space at 5 sets end to 6,
        // giving "hello " and "world". Without a space the word is cut at c.
        for (size_t s = c; s > p; --s)
            if (text[s] == ' ') {
                end = s + 1;
                break;
            }
        pieces.emplace_back(view.substr(p, end - p));
        p = end;
    }
    return pieces;
}

} // namespace tevak2
