/*
 * Shows quests as a graph of nodes, one chapter page at a time, and turns keys, clicks, drags and
 * the wheel into changes of page, selection, pan and zoom. Drawing and hit testing share canvas()
 * and position(), which map grid coordinates to the screen. render leaves the link boxes, the pin
 * button's box and the tracking state behind, and update reads them on its next call. update never
 * changes the pins or the tracked target itself: it leaves a request for the caller. A new page or
 * a fresh opening just sets needsFit, and the next update or render that runs while the journal is
 * shown refits the view, since that needs the HUD size.
 */
#include "ui/AdventureJournalScreen.h"

#include "input/Input.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/UiDraw.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kJournalLeft = 32.0f;
// fit and drawJournalCanvas write this corner as plain numbers (32 and 158, or 50 and 176 with an
// 18 pixel inset), so moving the canvas means changing them too.
constexpr float kJournalTop = 158.0f;
// Pixels per grid unit at zoom 1: grid place (3, 1) lies 378 right of and 104 below the pan
// origin.
constexpr float kJournalNodeDx = 126.0f;
constexpr float kJournalNodeDy = 104.0f;
constexpr int kJournalJadePage = 7;

const glm::vec4 kJournalInk{0.82f, 0.9f, 0.93f, 1.0f};
const glm::vec4 kJournalMuted{0.48f, 0.62f, 0.69f, 1.0f};
const glm::vec4 kJournalGold{0.91f, 0.74f, 0.46f, 1.0f};
const glm::vec4 kJournalGreen{0.6f, 0.81f, 0.65f, 1.0f};

// The page keys in page order: 1..9, 0, -, =, backslash, [ and ].
constexpr int kJournalPageKeys[kAdventureChapterCount] = {49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 45, 61, 92, 91, 93};
// Runs parallel to the key table above: entry k labels the key that selects page k, so the two
// must change together.
const char* const kKeyLabels[kAdventureChapterCount] = {"1", "2", "3", "4", "5", "6", "7", "8",
                                                        "9", "0", "-", "=", "\\", "[", "]"};

// Where the main-path quests stand on the chapter pages 2 to 14.
struct JournalNodeOverride {
    uint8_t quest;
    float x, y;
};
// Each entry is a quest index and its grid place. A quest without an entry keeps the node place
// from its own definition.
constexpr JournalNodeOverride kJournalMainPathNodes[] = {
    {0, 0, 1},  {1, 3, 1},  {2, 0, 1},  {3, 3, 1},  {4, 2, 0},  {5, 4, 1},  {6, 1, 0},
    {7, 2, 0},  {8, 4, 1},  {9, 1, 1},  {10, 3, 1}, {11, 0, 1}, {12, 2, 2}, {13, 2, 1},
    {14, 4, 1}, {15, 1, 1}, {16, 2, 1}, {17, 3, 1}, {22, 4, 1},
};
constexpr JournalNodeOverride kJournalDimensionPageNodes[] = {{19, 2, 0}, {20, 2, 2}, {21, 4, 1}};

constexpr int kJournalKeyHome = 268;
constexpr int kJournalKeyRight = 262;
constexpr int kJournalKeyLeft = 263;
constexpr int kJournalKeyDown = 264;
constexpr int kJournalKeyUp = 265;
constexpr int kJournalKeyP = 80;
constexpr int kJournalKeyT = 84;

AdventureQuest journalQuest(int q)
{
    return static_cast<AdventureQuest>(q);
}

bool onJournalPage(int q, int page)
{
    return adventureQuestInChapter(journalQuest(q), page);
}

float sideColumnWidth(float w)
{
    // The side panel takes 28% of the HUD width within limits: 1000 gives 280, while 1280 gives
    // 358.4, cut to 350.
    return std::clamp(0.28f * w, 270.0f, 350.0f);
}

bool inJournalBox(glm::vec2 p, float x, float y, float w, float h)
{
    // All four edges count as inside, so a point on an edge shared by two boxes is in both; the
    // click code takes the first hit.
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
}

bool journalQuestDone(const AdventureJournalState& state, int q)
{
    return adventureQuestComplete(state, journalQuest(q));
}

// A bar clipped to the canvas; nothing when the clip leaves it empty.
void clippedBar(HudRenderer& hud, const std::array<float, 4>& c, float x, float y, float w, float h,
                const glm::vec4& colour)
{
    // The clip keeps one pixel inside the canvas edge. With the canvas at x 32, a 50 wide bar
    // starting at 20 is drawn from 33 to 70.
    const float x0 = std::max(x, c[0] + 1.0f);
    const float y0 = std::max(y, c[1] + 1.0f);
    const float x1 = std::min(x + w, c[0] + c[2] - 1.0f);
    const float y1 = std::min(y + h, c[1] + c[3] - 1.0f);
    if (x1 > x0 && y1 > y0)
        hud.rect(x0, y0, x1 - x0, y1 - y0, colour);
}

void drawJournalHeader(HudRenderer& hud, const AdventureJournalState& state, float w)
{
    hud.text(32, 23, 2.3f, kJournalInk, "PATHS TO ZUVOVOZ");
    hud.text(34, 55, 0.83f, kJournalMuted, "ADVENTURE JOURNAL  /  SIX SHARDS. ONE FINAL HAND.");
    const std::string count =
        std::to_string(adventureQuestsCompleted(state)) + " / " + std::to_string(kAdventureQuestCount) + " COMPLETE";
    hud.text(w - 32 - uidraw::textWidth(hud, count, 1.0f), 30, 1.0f, kJournalGold, count);
}

void drawJournalTabs(HudRenderer& hud, int page, float w)
{
    // Tabs stand in rows of eight. update repeats this geometry for its click test (same d, rows
    // at 77 and 111, boxes d - 8 by 28), so change both together.
    const float d = (w - 64) / 8;
    for (int k = 0; k < kAdventureChapterCount; ++k) {
        const float x = 32 + static_cast<float>(k % 8) * d;
        const float y = 77 + static_cast<float>(k / 8) * 34;
        const bool current = k == page;
        hud.roundedRect(x, y, d - 8, 28, 5,
                        current ? glm::vec4{0.21f, 0.33f, 0.42f, 1} : glm::vec4{0.09f, 0.15f, 0.21f, 1});
        const std::string label = std::string(kKeyLabels[k]) + "  " + adventureChapterName(k);
        const float width = TextRenderer::measure(label, std::max(hud.textScale, 0.8f));
        // Shrinks a long label to the tab and never enlarges a short one past 0.85. On a 1280 wide
        // HUD d is 152, leaving 126 pixels: a label measuring 180 gets 0.7. The floor of 1 avoids
        // dividing by zero.
        const float size = std::min((d - 26) / std::max(width, 1.0f), 0.85f);
        hud.text(x + 10, y + 9, size, current ? kJournalInk : kJournalMuted, label);
    }
}

void drawJournalCanvas(HudRenderer& hud, const std::array<float, 4>& c)
{
    hud.roundedRect(c[0], c[1], c[2], c[3], 10, {0.055f, 0.1f, 0.145f, 1});
    const float right = c[0] + c[2] - 10;
    const float bottom = c[1] + c[3] - 10;
    // A canvas too small to hold the first dot at (50, 176) gets none.
    if (right <= 50 || bottom <= 176)
        return;
    const glm::vec4 dot{0.17f, 0.24f, 0.29f, 0.65f};
    // The dots are fixed to the screen; they follow neither pan nor zoom.
    for (float y = 176; y < bottom; y += 28)
        for (float x = 50; x < right; x += 28)
            hud.rect(x, y, 1, 1, dot);
}

} // namespace

// Greedy wrapping: words are added to a line until the next would pass maxWidth. Any run of
// spaces, tabs or newlines counts as a single break, so newlines in the text do not force a new
// line. Empty or blank text draws nothing and returns y unchanged. At size 1 and textScale 1, two
// lines return y + 26.
float adventureJournalWrap(HudRenderer& hud, float x, float y, float maxWidth, float size, const glm::vec4& colour,
                           const std::string& text)
{
    const float step = size * 13.0f * hud.textScale;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t\n\r", at);
        if (start == std::string::npos)
            break;
        size_t end = text.find_first_of(" \t\n\r", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        at = end;
        const std::string joined = line.empty() ? word : line + " " + word;
        // The empty-line test lets a word wider than maxWidth stand alone and run over, instead of
        // drawing a blank line before it.
        if (!line.empty() && uidraw::textWidth(hud, joined, size) > maxWidth) {
            hud.text(x, y, size, colour, line);
            y += step;
            line = word;
        } else {
            line = joined;
        }
    }
    // The loop draws a line only when the next word overflows it, so the last one is still waiting
    // here.
    if (!line.empty()) {
        hud.text(x, y, size, colour, line);
        y += step;
    }
    return y;
}

void AdventureJournalScreen::open()
{
    // Page and selection survive closing and reopening; zoom and pan do not, because of the refit.
    shown = true;
    needsFit = true;
    dragging = false;
}

void AdventureJournalScreen::open(AdventureQuest q)
{
    open();
    // Stored even when q is the count value. No selected quest equals that value, so the side
    // panel then marks none as the next step.
    nextStep = static_cast<uint8_t>(q);
    if (static_cast<int>(q) < kAdventureQuestCount) {
        page = std::clamp(adventureQuestDef(q).chapter, 0, kAdventureChapterCount - 1);
        selected = static_cast<uint8_t>(q);
    }
}

bool AdventureJournalScreen::pinned(uint8_t q) const
{
    return std::find(pins.begin(), pins.end(), q) != pins.end();
}

// Keeps the selection if the quest is also on the new page, otherwise takes the page's quest with
// the lowest index. On a page without quests the old selection stays.
void AdventureJournalScreen::selectPage(int p)
{
    page = std::clamp(p, 0, kAdventureChapterCount - 1);
    needsFit = true;
    if (onJournalPage(selected, page))
        return;
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        if (onJournalPage(q, page)) {
            selected = static_cast<uint8_t>(q);
            return;
        }
    }
}

void AdventureJournalScreen::turnPage(int delta)
{
    selectPage(page + delta);
}

std::array<float, 4> AdventureJournalScreen::canvas(glm::vec2 size) const
{
    // The 82 covers the left margin, the gap before the side panel and the right margin. A 1280 by
    // 720 HUD gives 1280 - 350 - 82 = 848 wide and, on most pages, 440 high.
    const float cw = std::max(size.x - sideColumnWidth(size.x) - 82, 180.0f);
    float ch = size.y - 280;
    if (page == 3)
        ch = size.y - 323;
    else if (page == kJournalJadePage)
        ch = size.y - 276;
    return {kJournalLeft, kJournalTop, cw, ch};
}

// Screen centre of quest q. The grid place depends on the current page, not just on the quest, so
// a quest shown on two pages can stand in different spots. With pan (100, 200) and zoom 0.5, grid
// place (3, 1) lands on (289, 252).
glm::vec2 AdventureJournalScreen::position(uint8_t q) const
{
    const float* table = adventureQuestDef(journalQuest(q)).node;
    glm::vec2 g{table[0], table[1]};
    if (page == 1) {
        for (const JournalNodeOverride& o : kJournalDimensionPageNodes)
            if (o.quest == q)
                g = {o.x, o.y};
    } else if (page >= 2) {
        for (const JournalNodeOverride& o : kJournalMainPathNodes)
            if (o.quest == q)
                g = {o.x, o.y};
    }
    return {pan.x + g.x * kJournalNodeDx * zoom, pan.y + g.y * kJournalNodeDy * zoom};
}

void AdventureJournalScreen::fit(glm::vec2 size)
{
    // position() applies zoom and pan, so both are reset first to measure the graph in unscaled
    // pixels. Only the right and lower extents are measured; the grid origin serves as the top
    // left.
    zoom = 1.0f;
    pan = {0.0f, 0.0f};
    float maxX = 0, maxY = 0;
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        if (!onJournalPage(q, page))
            continue;
        const glm::vec2 p = position(static_cast<uint8_t>(q));
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const std::array<float, 4> c = canvas(size);
    // The added 60 keeps the divisor above zero when the only node sits at the origin. For extents
    // of 504 by 104 on an 848 by 440 canvas the ratios are 748 / 564 = 1.33 and 340 / 164 = 2.07;
    // the smaller wins so that both directions fit.
    const float zoomY = (c[3] - 100) / (maxY + 60);
    const float zoomX = (c[2] - 100) / (maxX + 60);
    zoom = std::clamp(std::min(zoomX, zoomY), 0.35f, 1.4f);
    // Centres the scaled graph in the canvas, adds the canvas corner, and lifts the result by 8
    // pixels.
    pan = {(c[2] - maxX * zoom) / 2 + 32, (c[3] - maxY * zoom) / 2 + 158 - 8};
    needsFit = false;
}

// Moves the selection to the best node in direction d, a unit vector along one axis. With no node
// that way the selection stays. The view is not panned to follow.
void AdventureJournalScreen::navigate(glm::vec2 d)
{
    const glm::vec2 from = position(selected);
    float best = 1e9f;
    int pick = -1;
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        if (q == selected || !onJournalPage(q, page))
            continue;
        const glm::vec2 v = position(static_cast<uint8_t>(q)) - from;
        // The dot product is the distance forward along d; nodes level with the current one or
        // behind it are skipped.
        if (v.x * d.x + v.y * d.y < 1.0f)
            continue;
        // Distance plus twice the sideways offset, so aligned nodes win over nearer diagonal ones.
        // Going right at zoom 1, a node at (252, 0) scores 252 and beats one at (126, 104), which
        // scores 208 + 163 = 371.
        const float score = 2.0f * std::fabs(v.x * d.y - v.y * d.x) + std::sqrt(v.x * v.x + v.y * v.y);
        if (score < best) {
            best = score;
            pick = q;
        }
    }
    if (pick >= 0)
        selected = static_cast<uint8_t>(pick);
}

void AdventureJournalScreen::update(Input& input, HudRenderer& hud, glm::vec2 mousePos)
{
    if (!shown)
        return;
    const glm::vec2 size = hud.size();
    // Must come before anything that uses position(), or nodes would be tested against the
    // previous page's pan and zoom.
    if (needsFit)
        fit(size);
    mouse = mousePos;

    for (int k = 0; k < kAdventureChapterCount; ++k)
        if (input.keyPressed(kJournalPageKeys[k]))
            selectPage(k);
    if (input.keyPressed(kJournalKeyHome))
        fit(size);
    if (input.keyPressed(kJournalKeyLeft))
        navigate({-1, 0});
    if (input.keyPressed(kJournalKeyRight))
        navigate({1, 0});
    if (input.keyPressed(kJournalKeyUp))
        navigate({0, -1});
    if (input.keyPressed(kJournalKeyDown))
        navigate({0, 1});

    // Read after the page keys, because the page decides the canvas height.
    const std::array<float, 4> c = canvas(size);
    const bool overCanvas = inJournalBox(mouse, c[0], c[1], c[2], c[3]);
    const int steps = input.scrollSteps();
    if (steps != 0 && overCanvas) {
        const float next = std::clamp(zoom * std::pow(1.15f, static_cast<float>(steps)), 0.35f, 2.2f);
        // Keeps the graph point under the mouse in place. With mouse 500, pan 100 and a zoom from
        // 1 to 1.15, pan becomes 500 - 400 * 1.15 = 40. It needs the old zoom, so zoom is assigned
        // afterwards.
        pan = mouse - (mouse - pan) * (next / zoom);
        zoom = next;
    }

    const bool click = input.mousePressed(0);
    if (page != kJournalJadePage) {
        const int t = static_cast<int>(adventureTrackingTarget(journalQuest(selected)));
        // Target 0 means the quest has none. While something is tracked, such a quest, or one with
        // the tracked target, offers to stop; another target offers to switch.
        const bool stopping = tracked != 0 && (t == 0 || t == tracked);
        if (trackable || stopping) {
            // This box must match the 38 pixel bar that drawJournalBottomBar paints.
            const bool onBar = click && mouse.x >= 32 && mouse.x <= size.x - 32 && mouse.y >= size.y - 102 &&
                               mouse.y <= size.y - 64;
            if (input.keyPressed(kJournalKeyT) || onBar)
                trackRequest = stopping ? 0 : t;
        }
    }

    // The button width is 0 until the first render, so no click can hit it before it has been
    // drawn.
    const bool onPin = click && pinButton[2] > 0 &&
                       inJournalBox(mouse, pinButton[0], pinButton[1], pinButton[2], pinButton[3]);
    if (input.keyPressed(kJournalKeyP) || onPin) {
        // The same request pins or unpins. At the limit it is made only for a quest already
        // pinned, so a full list can still be reduced.
        if (pinned(selected) || pins.size() < maxPins)
            pinRequest = selected;
    }

    // A click goes to the first taker: tabs, then prerequisite links, then the canvas. hit stops
    // the later tests.
    if (click) {
        const float d = (size.x - 64) / 8;
        bool hit = false;
        for (int k = 0; k < kAdventureChapterCount && !hit; ++k) {
            const float x = 32 + static_cast<float>(k % 8) * d;
            const float y = k < 8 ? 77.0f : 111.0f;
            if (inJournalBox(mouse, x, y, d - 8, 28)) {
                selectPage(k);
                dragging = false;
                hit = true;
            }
        }
        for (size_t i = 0; i < links.size() && !hit; ++i) {
            const AdventureJournalLink& l = links[i];
            if (inJournalBox(mouse, l.x, l.y, l.w, l.h)) {
                // The page is set directly, with the linked quest selected below, so selectPage's
                // choice of a default quest is not needed.
                page = std::clamp(adventureQuestDef(journalQuest(l.quest)).chapter, 0, kAdventureChapterCount - 1);
                needsFit = true;
                selected = l.quest;
                dragging = false;
                hit = true;
            }
        }
        if (!hit && overCanvas) {
            bool onNode = false;
            for (int q = 0; q < kAdventureQuestCount && !onNode; ++q) {
                if (!onJournalPage(q, page))
                    continue;
                const glm::vec2 p = position(static_cast<uint8_t>(q));
                // The box matches the node's drawn size to within a pixel or so and scales with
                // it: 58 by 56 at zoom 1.
                if (inJournalBox(mouse, p.x - 29 * zoom, p.y - 28 * zoom, 58 * zoom, 56 * zoom)) {
                    selected = static_cast<uint8_t>(q);
                    onNode = true;
                }
            }
            // Pressing on empty canvas starts a pan; pressing on a node selects it instead.
            dragging = !onNode;
            dragFrom = mouse;
        }
    }

    if (input.mouseDown(0) && dragging) {
        // Pans by the movement since the last call, then moves the anchor up; without that step
        // the whole distance would be added again every frame. A drag goes on outside the canvas
        // until the button is released.
        pan += mouse - dragFrom;
        dragFrom = mouse;
    } else if (!input.mouseDown(0)) {
        dragging = false;
    }
}

namespace {

using JournalCanvas = std::array<float, 4>;

// Draws a line from each prerequisite to its quest when both are on the page. Lines into the
// selected quest are gold, ahead of the green for a completed prerequisite.
void drawJournalConnectors(HudRenderer& hud, const AdventureJournalScreen& js, const AdventureJournalState& state,
                           const JournalCanvas& c)
{
    const float half = 28 * js.zoom;
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        if (!onJournalPage(q, js.page))
            continue;
        const AdventureQuestDef& def = adventureQuestDef(journalQuest(q));
        const glm::vec2 to = js.position(static_cast<uint8_t>(q));
        for (int k = 0; k < kAdventureQuestCount; ++k) {
            if (!adventureQuestRequires(def, journalQuest(k)) || !onJournalPage(k, js.page))
                continue;
            const glm::vec2 from = js.position(static_cast<uint8_t>(k));
            glm::vec4 colour{0.22f, 0.31f, 0.38f, 1};
            if (q == js.selected)
                colour = kJournalGold;
            else if (journalQuestDone(state, k))
                colour = {0.32f, 0.58f, 0.48f, 1};
            // Three bars make an elbow from the prerequisite's right edge to the quest's left
            // edge. At zoom 1 from (100, 200) to (352, 304): s = 128, e = 324, m = 226, so across
            // to 226, down 104, then across to 324. The min and max calls also cover a quest left
            // of or above its prerequisite.
            const float s = from.x + half;
            const float e = to.x - half;
            const float m = (s + e) / 2;
            clippedBar(hud, c, std::min(s, m), from.y, std::max(std::fabs(m - s), 2.0f), 2, colour);
            clippedBar(hud, c, m, std::min(from.y, to.y), 2, std::max(std::fabs(to.y - from.y), 2.0f), colour);
            clippedBar(hud, c, std::min(e, m), to.y, std::max(std::fabs(e - m), 2.0f), 2, colour);
        }
    }
}

void drawJournalNode(HudRenderer& hud, const Texture& atlas, const AdventureJournalScreen& js,
                     const AdventureJournalState& state, const JournalCanvas& c, int q)
{
    const float z = js.zoom;
    const glm::vec2 p = js.position(static_cast<uint8_t>(q));
    const float h = 27 * z;
    // Nodes are not clipped like the connectors: one whose tile or title strip would cross the
    // canvas edge is left out whole.
    if (p.x - h < c[0] || p.x + h > c[0] + c[2] || p.y - h < c[1] || p.y + h + 20 * z > c[1] + c[3])
        return;
    const AdventureQuest quest = journalQuest(q);
    const bool chosen = q == js.selected;
    const bool done = adventureQuestComplete(state, quest);
    const bool ready = adventureQuestAvailable(state, quest);
    // The border is a larger tile drawn first, with 2 pixels showing around the next one.
    // Selection colour wins over completion colour.
    hud.roundedRect(p.x - h - 2, p.y - h - 2, 2 * h + 4, 2 * h + 4, 8 * z,
                    chosen ? kJournalGold : done ? kJournalGreen : glm::vec4{0.28f, 0.39f, 0.46f, 1});
    hud.roundedRect(p.x - h, p.y - h, 2 * h, 2 * h, 7 * z,
                    done ? glm::vec4{0.12f, 0.25f, 0.22f, 1} : glm::vec4{0.09f, 0.17f, 0.23f, 1});
    const AdventureQuestDef& def = adventureQuestDef(quest);
    hud.itemIcon(p.x - 17 * z, p.y - 17 * z, 34 * z, 34 * z, def.iconItem, atlas);
    if (!done && !ready)
        hud.rect(p.x - h, p.y - h, 2 * h, 2 * h, {0.04f, 0.08f, 0.12f, 0.52f});
    if (done) {
        hud.disk(p.x + h - 2, p.y - h + 2, 6 * z, kJournalGreen);
        hud.text(p.x + h - 5 * z, p.y - h - 2 * z, 0.65f * z, {0.04f, 0.1f, 0.08f, 1}, "+");
    }
    if (js.pinned(static_cast<uint8_t>(q))) {
        const glm::vec2 d{p.x - h + 2, p.y - h + 2};
        const float r = 7 * z;
        hud.quad({d.x, d.y - r}, {d.x + r, d.y}, {d.x, d.y + r}, {d.x - r, d.y}, {0.95f, 0.62f, 0.22f, 1});
    }
    // A title too wide for its tile loses letters from its end, down to three.
    std::string title = def.title;
    // The 108 limit stays below the 126 column spacing, so titles of neighbouring columns in a row
    // keep a gap at any zoom.
    while (title.size() >= 4 && uidraw::textWidth(hud, title, 0.7f * z) > 108 * z)
        title.pop_back();
    const float tw = uidraw::textWidth(hud, title, 0.7f * z);
    const float tx = p.x - tw / 2;
    if (tx >= c[0] && tx + tw <= c[0] + c[2])
        hud.text(tx, p.y + h + 7 * z, 0.7f * z, chosen ? kJournalGold : (done || ready) ? kJournalInk : kJournalMuted,
                 title);
}

std::string journalObjectiveLine(const AdventureJournalState& state, const AdventureContext& context,
                                 AdventureQuest quest, int k, bool met)
{
    const AdventureQuestDef& def = adventureQuestDef(quest);
    std::string line = std::string(met ? "[x] " : "[ ] ") + def.objectiveText[static_cast<size_t>(k)];
    const AdventureObjective& o = def.objectives[static_cast<size_t>(k)];
    if (o.item != 0xFFFF) {
        // A met objective shows its full count even if fewer items are held now. An unmet one is
        // capped: 3 of 8 held reads (3/8), and 12 held reads (8/8).
        const int have = met ? o.count : std::min(adventureMaterialCount(context, o.item), o.count);
        line += " (" + std::to_string(have) + "/" + std::to_string(o.count) + ")";
    }
    return line;
}

std::string journalPinLabel(const AdventureJournalScreen& js, bool full)
{
    // Tested before full, so a pinned quest offers unpinning even when the bar has no room.
    if (js.pinned(js.selected))
        return "[P] Unpin from the compass bar";
    if (full)
        return "Compass bar full: unpin a goal first";
    return "[P] Pin to the compass bar (" + std::to_string(js.pins.size()) + " / " + std::to_string(js.maxPins) + ")";
}

// Lays the selected quest out from top to bottom with y as a running cursor, since the wrapped
// texts vary in height. It also rebuilds the link boxes and the pin button that update tests
// clicks against.
void drawJournalSidePanel(HudRenderer& hud, const Texture& atlas, AdventureJournalScreen& js,
                          const AdventureJournalState& state, const AdventureContext& context, const JournalCanvas& c)
{
    const float w = hud.size().x;
    const float left = c[0] + c[2] + 18;
    const float pw = w - left - 26;
    hud.roundedRect(left, c[1], pw, c[3], 10, {0.09f, 0.15f, 0.2f, 1});
    const float x0 = left + 18;
    const float tw = pw - 36;
    const AdventureQuest quest = journalQuest(js.selected);
    const AdventureQuestDef& def = adventureQuestDef(quest);
    const bool done = adventureQuestComplete(state, quest);

    hud.text(x0, 176, 0.82f, kJournalGold, def.heading);
    hud.itemIcon(x0, 205, 48, 48, def.iconItem, atlas);
    adventureJournalWrap(hud, left + 80, 207, pw - 95, 1.32f, kJournalInk, def.title);
    // The first matching state wins: the next step is named as such even if its prerequisites are
    // still open.
    const char* status = "PREREQUISITES FIRST";
    if (done)
        status = "COMPLETE";
    else if (js.selected == js.nextStep)
        status = "YOUR NEXT STEP";
    else if (adventureQuestAvailable(state, quest))
        status = "READY TO DO";
    hud.text(left + 80, 242, 0.72f, done ? kJournalGreen : kJournalGold, status);

    float y = adventureJournalWrap(hud, x0, 276, tw, 0.95f, kJournalInk, def.notes);
    hud.text(x0, y + 17, 0.82f, kJournalGold, "OBJECTIVES");
    y += 39;
    for (int k = 0; k < std::clamp(def.objectiveCount, 0, 3); ++k) {
        const bool met = adventureObjectiveDone(state, context, quest, k);
        y = adventureJournalWrap(hud, x0, y, tw, 0.9f, met ? kJournalGreen : kJournalInk,
                                 journalObjectiveLine(state, context, quest, k, met)) +
            7;
    }

    // Links are rebuilt on every draw; without the clear, boxes of earlier quests would pile up
    // and stay clickable.
    js.links.clear();
    if (quest == AdventureQuest::NumeralSols || quest == AdventureQuest::CompactFalls) {
        hud.text(x0, y, 0.85f, kJournalGold, adventureProgressLine(state, context, quest));
        y += 25;
    }
    bool headed = false;
    for (int k = 0; k < kAdventureQuestCount; ++k) {
        if (!adventureQuestRequires(def, journalQuest(k)))
            continue;
        if (!headed) {
            hud.text(x0, y + 10, 0.82f, kJournalGold, "REQUIRES");
            y += 30;
            headed = true;
        }
        const float top = y;
        y = adventureJournalWrap(hud, x0, y, tw, 0.77f, journalQuestDone(state, k) ? kJournalGreen : kJournalMuted,
                                 adventureQuestDef(journalQuest(k)).title);
        // The box spans all wrapped lines of the title plus 2 pixels, so a click on any of them
        // jumps to the quest.
        js.links.push_back({x0, top, tw, y - top + 2, static_cast<uint8_t>(k)});
    }
    // The reward is left out when the text above has used up the room over the pin button, whose
    // top is 50 pixels from the panel's bottom.
    if (y + 45 < c[1] + c[3] - 56) {
        hud.text(x0, y + 16, 0.78f, kJournalGold, "COMPLETION");
        adventureJournalWrap(hud, x0, y + 34, tw, 0.85f, kJournalMuted, def.reward);
    }

    js.pinButton = {x0, c[1] + c[3] - 50, tw, 36};
    const bool isPinned = js.pinned(js.selected);
    const bool full = !isPinned && js.pins.size() >= js.maxPins;
    glm::vec4 fill{0.2f, 0.15f, 0.08f, 1};
    if (isPinned)
        fill = {0.36f, 0.22f, 0.08f, 1};
    else if (full)
        fill = {0.12f, 0.15f, 0.18f, 1};
    hud.roundedRect(js.pinButton[0], js.pinButton[1], js.pinButton[2], js.pinButton[3], 6, fill);
    hud.textBox(x0 + 8, js.pinButton[1] + 8, tw - 16, 36 - 16, 0.86f, full ? kJournalMuted : kJournalGold,
                journalPinLabel(js, full), true);
}

void drawJournalBottomBar(HudRenderer& hud, const AdventureJournalScreen& js, const AdventureJournalState& state,
                          const AdventureContext& context)
{
    const glm::vec2 size = hud.size();
    if (js.page == kJournalJadePage) {
        hud.roundedRect(32, size.y - 102, size.x - 64, 44, 8, {0.16f, 0.31f, 0.28f, 1});
        // Either source is enough: the shard bit in the context or the signal recorded in the
        // journal state.
        const bool secured = (context.shards & (1u << 4)) != 0 || (state.signals & JournalHiatusShard) != 0;
        hud.textBox(44, size.y - 102, size.x - 88, 44, 1.0f, kJournalInk,
                    secured ? "Jade shard obtained."
                            : "Main boss 4 works at a Jade firehouse. A Jade Dimensional Gate gets you there and back.",
                    true);
        return;
    }
    hud.roundedRect(32, size.y - 102, size.x - 64, 38, 6, {0.13f, 0.24f, 0.29f, 1});
    const ArkProgression::Target t = adventureTrackingTarget(journalQuest(js.selected));
    const int ti = static_cast<int>(t);
    std::string line = "Discover a lead to track its landmark. Hold a compass for directions.";
    // Same condition as stopping in update, so the label names what T or a click will request.
    if (js.tracked != 0 && (ti == 0 || ti == js.tracked))
        line = "[T] Stop tracking";
    else if (js.trackable)
        line = std::string("[T] Track with compass: ") + ArkProgression::targetName(t);
    hud.textBox(44, size.y - 102, size.x - 88, 38, 0.88f, kJournalInk, line, true);
}

} // namespace

void AdventureJournalScreen::render(HudRenderer& hud, const Texture& itemAtlas, const AdventureJournalState& state,
                                    const AdventureContext& context)
{
    if (!shown)
        return;
    const glm::vec2 size = hud.size();
    if (needsFit)
        fit(size);
    hud.rect(0, 0, size.x, size.y, {0.028f, 0.052f, 0.082f, 0.97f});
    drawJournalHeader(hud, state, size.x);
    drawJournalTabs(hud, page, size.x);
    const JournalCanvas c = canvas(size);
    drawJournalCanvas(hud, c);
    // Connectors go before the nodes so that the tiles cover the line ends.
    drawJournalConnectors(hud, *this, state, c);
    for (int q = 0; q < kAdventureQuestCount; ++q)
        if (onJournalPage(q, page))
            drawJournalNode(hud, itemAtlas, *this, state, c, q);
    drawJournalSidePanel(hud, itemAtlas, *this, state, context, c);

    // Both values must be set before the bottom bar, which reads them, and they stay for the next
    // update. trackable tests bit t of the discovered mask: target 3 needs the bit of value 8, and
    // target 0 never qualifies.
    tracked = static_cast<uint8_t>(context.guidance.target);
    const int t = static_cast<int>(adventureTrackingTarget(journalQuest(selected)));
    trackable = t != 0 && (context.guidance.discovered & (1u << t)) != 0;
    drawJournalBottomBar(hud, *this, state, context);

    hud.text(34, size.y - 34, 0.84f, kJournalMuted,
             "Click a quest  /  Drag empty space to pan  /  Wheel: zoom  /  Home: fit  /  Click a prerequisite: jump");
    hud.text(size.x - 210, size.y - 34, 0.84f, kJournalInk, "L or ESC to close");
}

} // namespace tevak2
