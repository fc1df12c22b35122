// The chat console's two looks over the game: the recent messages while closed,
// the panel with its input line and completion list while open.

#include "render/HudRenderer.h"
#include "ui/Chat.h"
#include "ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tevak2 {

namespace {

constexpr float kClosedScale = 1.14f;
constexpr float kClosedPitch = 20.0f;
constexpr float kOpenPitch = 23.0f;
constexpr float kClosedLifetime = 9.0f;
constexpr glm::vec4 kPlain{0.84f, 1.0f, 0.66f, 1.0f};
constexpr glm::vec4 kRule{0.72f, 0.72f, 0.72f, 0.65f};

// One wrapped piece of a message. The pointer aims into chat.lines, so rows are good only while
// the log stays unchanged; render builds them anew for each call. It gives later pieces the colour
// of their whole message, since their own first byte says nothing about it.
struct VisibleRow {
    const Chat::Line* line;
    float opacity;
    std::string text;
};

// The row colour by the line's first byte, with the row's opacity folded in.
glm::vec4 rowColour(const std::string& line, float opacity)
{
    // An empty message has no first byte to read, so it takes the plain colour through the zero
    // byte.
    const char first = line.empty() ? '\0' : line[0];
    if (first == '<')
        return {0.30f, 0.92f, 0.88f, opacity * 0.95f};
    if (first == '[')
        return {1.0f, 0.72f, 0.18f, opacity * 0.96f};
    if (first == '/')
        return {0.72f, 1.0f, 0.18f, opacity};
    return {kPlain.r, kPlain.g, kPlain.b, opacity};
}

// The share of the screen width, held between two limits. The lower limit is itself cut to a,
// because std::clamp needs low <= high. Open at W = 1280: a = 1100 and 0.78 * 1280 = 998.4 stands.
// Open at W = 500: a = 464, the lower limit drops from 620 to 464, and the panel is 464 wide.
float panelWidth(float W, bool open)
{
    const float fraction = open ? 0.78f : 0.42f, upper = open ? 1100.0f : 680.0f, lower = open ? 620.0f : 320.0f;
    const float a = std::max(std::min(W - 36, upper), 220.0f);
    return std::clamp(W * fraction, std::min(a, lower), a);
}

float widthOf(const HudRenderer& hud, std::string_view text, float scale)
{
    return TextRenderer::measureView(text, uidraw::effectiveScale(hud, scale));
}

// Newest first walk; rows end up oldest first.
std::vector<VisibleRow> collectRows(const Chat& chat, const HudRenderer& hud, float pw)
{
    std::vector<VisibleRow> rows;
    const bool open = chat.isOpen;
    const float scale = open ? Chat::kOpenTextScale : kClosedScale;
    const int maxMessages = open ? 8 : 3;
    // A height of 500 gives 290 / 23, so 12 rows; 720 gives 22, cut to 18.
    const int maxRows = open ? std::clamp(static_cast<int>((hud.height - 210) / kOpenPitch), 6, 18) : 8;
    const int count = static_cast<int>(chat.lines.size());
    if (count == 0)
        return rows;
    int newest = count - 1;
    // scroll counts messages, not wrapped rows. The clamp leaves at least the oldest message in
    // view.
    if (open)
        newest -= std::clamp(chat.scroll, 0, count - 1);
    int taken = 0;
    for (int i = newest; i >= 0 && taken < maxMessages; --i) {
        const Chat::Line& line = chat.lines[static_cast<size_t>(i)];
        float opacity = 1.0f;
        if (!open) {
            if (line.age > kClosedLifetime)
                continue;
            opacity = std::clamp(10.0f - line.age, 0.0f, 1.0f);
        }
        const std::vector<std::string> pieces =
            Chat::wrapForWidth(line.text, pw - 28, uidraw::effectiveScale(hud, scale));
        // Messages are taken whole or not at all. The first one is exempt from the row limit, so a
        // single very long message still shows, and the panel grows with it.
        if (taken > 0 && static_cast<int>(rows.size() + pieces.size()) > maxRows)
            break;
        std::vector<VisibleRow> mine;
        mine.reserve(pieces.size());
        for (const std::string& p : pieces)
            mine.push_back({&line, opacity, p});
        // Inserting each message's block at the front turns the newest-first walk into
        // oldest-first rows while the pieces inside a message keep their order.
        rows.insert(rows.begin(), mine.begin(), mine.end());
        ++taken;
    }
    return rows;
}

// The completion list above the panel, anchored at the replaced text (anchorX
// from the text's start); records its layout for the pointer.
void drawCompletions(const Chat& c, HudRenderer& hud, float pw, float py, float tx, float anchorX)
{
    if (c.suggestions.empty())
        return;
    const float scale = Chat::kOpenTextScale;
    const int total = static_cast<int>(c.suggestions.size());
    const int shown = std::min(total, 5);
    // A window of at most five rows with the selection in the middle, stopped at both ends. With
    // 12 candidates, index 7 gives first = 5 (rows 5 to 9), and index 11 gives 9, cut to 7 (rows 7
    // to 11).
    const int first = std::clamp(c.suggIndex - shown / 2, 0, std::max(total - shown, 0));
    float widest = 0;
    for (int i = first; i < first + shown; ++i)
        widest = std::max(widest, widthOf(hud, c.suggestions[static_cast<size_t>(i)], scale));
    const float bw = widest + 18 < 84 ? 84.0f : std::min(widest + 18, pw - 18);
    const float bh = 24.0f * static_cast<float>(shown) + 6;
    // Starts near the replaced text but is pushed left to end within the input box, and never
    // starts left of it.
    const float bx = std::max(27.0f, std::min(tx + anchorX - 6, 27 + (pw - 18) - bw));
    // On a low screen the list is stopped 8 from the top and then covers part of the panel, which
    // works because it is drawn last.
    const float by = std::max(py - bh - 6, 8.0f);
    hud.rect(bx, by, bw, bh, {0, 0, 0, 1});
    hud.rect(bx, by, bw, 1, kRule);
    for (int i = 0; i < shown; ++i) {
        const int index = first + i;
        const float ry = by + 3 + 24.0f * static_cast<float>(i);
        const bool selected = index == c.suggIndex;
        if (selected)
            hud.rect(bx + 2, ry - 1, bw - 4, 24, {0.35f, 0.35f, 0.35f, 0.72f});
        std::string label = c.suggestions[static_cast<size_t>(index)];
        if (widthOf(hud, label, scale) > bw - 16) {
            // Bytes are dropped until the label with its dots fits. At least one byte stays, so
            // the loop ends however narrow the list is.
            while (label.size() >= 2 && widthOf(hud, label + "...", scale) > bw - 16)
                label.pop_back();
            label += "...";
        }
        hud.text(bx + 8, ry + 5, scale, selected ? glm::vec4(1, 1, 1, 1) : kPlain, label);
    }
    if (total > 5)
        hud.text(bx + bw - 44, by - 15, 0.85f, {0.48f, 0.66f, 0.44f, 0.92f},
                 std::to_string(c.suggIndex + 1) + "/" + std::to_string(total));
    // suggY is the top of the first row, not of the box. Adding suggFirst to a row's number on
    // screen gives its index in suggestions.
    c.suggX = bx;
    c.suggY = by + 3;
    c.suggW = bw;
    c.suggRowH = 24;
    c.suggFirst = first;
    c.suggCount = shown;
}

} // namespace

void Chat::render(HudRenderer& hud, float /*time*/) const
{
    // Both are cleared before anything can return, so a closed console or an empty candidate list
    // leaves no stale areas for the pointer operations to hit.
    suggCount = 0;
    inputW = 0;
    const float W = hud.width, H = hud.height;
    const float pw = panelWidth(W, isOpen);
    const std::vector<VisibleRow> rows = collectRows(*this, hud, pw);

    if (!isOpen) {
        // The block grows upwards from 150 above the bottom edge, but its top never goes above 58.
        // Three rows at H = 720 start at 510.
        float y = std::max(H - 150 - kClosedPitch * static_cast<float>(rows.size()), 58.0f);
        for (const VisibleRow& r : rows) {
            const float a = 0.82f * r.opacity;
            const float tw = uidraw::textWidth(hud, r.text, kClosedScale);
            hud.rect(18, y - 2, std::min(std::max(tw + 22, 92.0f), pw), 19, {0, 0, 0, 0.13f * a});
            hud.rect(18, y - 2, 2, 19, {0.30f, 0.92f, 0.20f, 0.38f * a});
            hud.text(25, y, kClosedScale, rowColour(r.line->text, a), r.text);
            y += kClosedPitch;
        }
        return;
    }

    const float scale = kOpenTextScale;
    // 52 is the space around the rows: 8 above them and 44 for the input box and its gaps. An
    // empty log still gets the height of one row, for the notice drawn below.
    const float ph = kOpenPitch * static_cast<float>(std::max<size_t>(rows.size(), 1)) + 52;
    const float py = std::max(H - 132 - ph, 74.0f);
    hud.rect(18, py, pw, ph, {0, 0, 0, 1});
    if (lines.empty()) {
        hud.text(30, py + 8, scale, {0.48f, 0.66f, 0.44f, 0.72f}, "NO RECENT TRANSMISSIONS");
    } else {
        float y = py + 8;
        for (const VisibleRow& r : rows) {
            hud.text(31, y, scale, rowColour(r.line->text, 1.0f), r.text);
            y += kOpenPitch;
        }
    }

    // The input line, scrolled so the caret stays in view.
    const std::string& in = input();
    const std::string_view text(in);
    const float iy = py + ph - 42;
    hud.rect(27, iy, pw - 18, 36, {0, 0, 0, 1});
    hud.rect(27, iy, pw - 18, 1, kRule);
    hud.text(42, iy + 11, scale, {1, 1, 1, 1}, "> ");
    const float tx = 42 + widthOf(hud, "> ", scale);
    const float aw = 27 + (pw - 18) - tx - 10;
    const int len = static_cast<int>(text.size());
    const int caretAt = std::clamp(caret, 0, len);
    // The view begins where the last frame left it and moves only when the caret would fall
    // outside, so the text does not jump while typing. The clamp covers a line that has become
    // shorter since then.
    int start = std::clamp(firstVisible, 0, len);
    if (caretAt < start)
        start = caretAt;
    // Gives up bytes on the left until the stretch up to the caret fits the box.
    while (caretAt > start && widthOf(hud, text.substr(static_cast<size_t>(start), static_cast<size_t>(caretAt - start)), scale) > aw)
        ++start;
    start = std::clamp(start, 0, len);
    // n becomes the number of bytes from start that fit; the selection and the text below are cut
    // to this range.
    int n = 0;
    while (start + n < len && widthOf(hud, text.substr(static_cast<size_t>(start), static_cast<size_t>(n + 1)), scale) <= aw)
        ++n;
    auto span = [&](int from, int to) {
        return widthOf(hud, text.substr(static_cast<size_t>(from), static_cast<size_t>(std::max(to - from, 0))), scale);
    };
    // The selection is cut to the visible bytes. If it lies wholly outside them, b <= a and
    // nothing is drawn.
    if (caret != anchor) {
        const int a = std::max(std::clamp(std::min(caret, anchor), 0, len), start);
        const int b = std::min(std::clamp(std::max(caret, anchor), 0, len), start + n);
        if (b > a)
            hud.rect(tx + span(start, a), iy + 7, span(a, b), 22, {0.30f, 0.85f, 0.35f, 0.34f});
    }
    hud.text(tx, iy + 11, scale, kPlain, std::string(text.substr(static_cast<size_t>(start), static_cast<size_t>(n))));
    const float mWidth = widthOf(hud, "M", scale);
    // The caret shows for the first 0.55 of each whole unit of blink, and without a break while
    // there is a selection.
    if (blink - std::floor(blink) < 0.55f || caret != anchor)
        hud.rect(tx + span(start, caretAt), iy + 6, std::max(0.12f * mWidth, 2.0f), 24, {1, 1, 1, 1});
    inputX = 27;
    inputY = iy;
    inputW = pw - 18;
    inputH = 36;
    charW = mWidth;
    textX = tx;
    // The effective scale is recorded rather than the nominal one, since that is what the widths
    // on screen were measured with.
    textScale = uidraw::effectiveScale(hud, scale);
    firstVisible = start;

    // If the replaced text begins left of the visible part, the list is anchored at the first
    // visible byte instead.
    drawCompletions(*this, hud, pw, py, tx, span(start, std::clamp(replaceStart, start, len)));
}

} // namespace tevak2
