/*
 * Paints the heads-up layer straight into the frame's pixels, with hud_draw choosing the layout by
 * phase. Text passes from the centring and shadow helpers to draw_glyph_run, which turns glyph
 * rows into rectangles, so every pixel written here goes through hud_fill_rect and is clipped
 * there. Later calls overwrite earlier ones: a panel comes before its frame and text, and the
 * pause box comes last. The game record is only read; the one thing kept between frames is the
 * glyph table, built when text is first drawn.
 */
#include "hud.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace {

constexpr Col SHADOW = {16, 18, 32};
constexpr Col TAG_FILL = {15, 18, 30};
constexpr Col PANEL_FILL = {24, 27, 44};
constexpr Col WHITE = {255, 255, 255};
constexpr Col GOLD = {255, 214, 64};
constexpr Col GREEN = {140, 255, 160};
constexpr Col RED = {255, 90, 90};
constexpr Col PALE = {220, 225, 245};
constexpr Col SOFT = {230, 235, 250};

// Each glyph as seven 5-bit rows (bit 4 = leftmost column), looked up by byte.
struct GlyphMasks {
    uint8_t rows[GLYPH_COUNT][7];
    int8_t slot[256];
};

const GlyphMasks& glyph_masks()
{
    static const GlyphMasks masks = [] {
        GlyphMasks m;
        memset(m.slot, -1, sizeof m.slot);
        for (int i = GLYPH_COUNT - 1; i >= 0; --i) {  // backwards: the first entry of a character wins
            m.slot[(uint8_t)GLYPHS[i].ch] = (int8_t)i;
            for (int r = 0; r < 7; ++r) {
                uint8_t bits = 0;
                for (int c = 0; c < 5; ++c) {
                    // Columns shift in from the left, so the first cell ends in bit 4: "#...#"
                    // becomes binary 10001, or 17.
                    bits = (uint8_t)(bits << 1 | (GLYPHS[i].rows[r][c] == '#' ? 1 : 0));
                }
                m.rows[i][r] = bits;
            }
        }
        int question = m.slot[(uint8_t)'?'];
        // Runs in ascending byte order: 'A' to 'Z' are settled before 'a' to 'z' copy them, the
        // '?' fallback included. draw_glyph_run then indexes rows by slot without a check, which
        // relies on the font having a '?'.
        for (int ch = 0; ch < 256; ++ch) {
            if (ch >= 'a' && ch <= 'z') {
                m.slot[ch] = m.slot[ch - 'a' + 'A'];
            } else if (m.slot[ch] < 0) {
                m.slot[ch] = (int8_t)question;
            }
        }
        return m;
    }();
    return masks;
}

uint32_t pixel_of(Col c)
{
    return pack_rgb(c.r, c.g, c.b);
}

// Formats into a 96-character buffer; longer texts are cut.
void fmt(char (&out)[HUD_TEXT_MAX], const char* format, ...) __attribute__((format(printf, 2, 3)));
void fmt(char (&out)[HUD_TEXT_MAX], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(out, sizeof out, format, args);
    va_end(args);
}

int active_racers(const Game& g)
{
    int n = 0;
    for (const Bean& b : g.beans) {
        if (b.active && !b.qualified && !b.eliminated) ++n;
    }
    return n;
}

// Searches by id because a bean keeps its heat id into the final, where its index in g.beans can
// differ. Null for an unknown id.
const Bean* bean_by_id(const Game& g, int id)
{
    for (const Bean& b : g.beans) {
        if (b.id == id) return &b;
    }
    return nullptr;
}

void title_screen(FB& fb, const Game& g)
{
    int H = fb.height;
    char line[HUD_TEXT_MAX];
    hud_text_centered(fb, 70, "TEVAK 8", 9, GOLD);
    hud_text_centered(fb, 260, "PRESS ENTER / (A) TO PLAY", 2, GREEN);
    fmt(line, "%d BEANS - 2 ROUNDS - 1 CROWN", g.players);
    hud_text_centered(fb, 320, line, 1, PALE);
    hud_text_centered(fb, 344, "JUMP AT THE EDGE. DIVE FOR EXTRA DISTANCE.", 1, PALE);
    const Col KEYS = {200, 205, 230};
    hud_text_centered(fb, H - 80, "P PAUSE   M MUTE   F11 FULLSCREEN", 1, KEYS);
    hud_text_centered(fb, H - 60, "WASD MOVE   SPACE JUMP   SHIFT DIVE   R RESTART   ESC QUIT", 1, KEYS);
    hud_text_centered(fb, H - 40, "PAD  STICK MOVE   (A) JUMP   (B)/(X) DIVE   START PAUSE   BACK QUIT", 1, KEYS);
}

void intro_screen(FB& fb, const Game& g)
{
    double k = 3.35 - g.phaseT;
    if (k > 0.35) {
        // Seconds left of the first three, rounded up: at phaseT 0.5 k is 2.85, and ceil(2.5)
        // shows 3. The cap holds 3 should rounding lift the start to 4. From 3 s on no digit is
        // drawn.
        int n = std::min((int)ceil(k - 0.35), 3);
        char digits[HUD_TEXT_MAX];
        fmt(digits, "%d", n);
        Col c = n == 1 ? Col{255, 210, 70} : WHITE;
        hud_text_centered(fb, fb.height / 2 - 40, digits, 10, c);
    }
    hud_text_centered(fb, 30, g.round == 1 ? "ROUND 1" : "ROUND 2", 3, WHITE);
    hud_text_centered(fb, 62, g.course.crown ? "GRAB THE CROWN" : "RACE TO THE FINISH", 1, SOFT);
}

void top_bar(FB& fb, const Game& g)
{
    char line[HUD_TEXT_MAX];
    // Rounded up, so 0:00 appears only once the timer has run out: 74.2 s shows 1:15 and 0.3 s
    // shows 0:01.
    int s = (int)ceil(std::max(g.timer, 0.0));
    fmt(line, "%d:%02d", s / 60, s % 60);
    hud_text_centered(fb, 18, line, 3, g.phase == Phase::Race && g.timer < 15 ? RED : WHITE);
    hud_text(fb, 18, 18, g.round == 1 ? "ROUND 1" : "FINAL", 2, GOLD, true);
    Col c = GREEN;
    if (g.course.crown) {
        fmt(line, "BEANS LEFT %d", active_racers(g));
        c = WHITE;
    } else {
        fmt(line, "IN %d/%d", (int)g.qualSeq.size(), g.quota);
    }
    // Right-aligned by hand: a character advances 12 pixels at scale 2, so "IN 3/8" takes 72 and
    // starts 88 from the right edge. A different scale here needs a different factor.
    hud_text(fb, fb.width - 12 * (int)strlen(line) - 16, 18, line, 2, c, true);
}

// Shows one message, tested in order. The bean's own elimination comes before the crown's fate, so
// an eliminated bean still reads ELIMINATED after another wins the final.
void centre_message(FB& fb, const Game& g, const Bean& p)
{
    int H = fb.height;
    if (p.qualified && !g.course.crown) {
        hud_text_centered(fb, H - 92, "QUALIFIED!", 3, Col{120, 255, 150});
    } else if (p.eliminated || !p.active) {
        hud_text_centered(fb, H - 92, "ELIMINATED", 3, RED);
    } else if (g.course.crown && g.winnerId >= 0) {
        bool mine = g.winnerId == p.id;
        hud_text_centered(fb, H - 92, mine ? "YOU GRABBED IT!" : "CROWN TAKEN!", 3, mine ? GOLD : RED);
    } else {
        int place = game_player_place(g);
        char text[16];
        hud_place_text(place, text, sizeof text);
        hud_text_centered(fb, H - 100, text, 4, place == 1 ? GOLD : WHITE);
    }
}

void name_tags(FB& fb, const Game& g, const Camera& cam)
{
    const Col ink = {240, 242, 250};
    for (const NameTag& t : name_tag_layout(g, cam)) {
        const Bean& b = g.beans[(size_t)t.bean];
        hud_fill_rect(fb, t.x, t.y, t.w, t.h, TAG_FILL);
        hud_fill_rect(fb, t.x + 2, t.y + 3, 5, 5, b.col);
        hud_text(fb, t.x + 10, t.y + 2, b.name, 1, ink, true);
    }
}

void race_screen(FB& fb, const Game& g, const Camera& cam)
{
    const Bean* p = game_followed(g);
    if (p) {
        centre_message(fb, g, *p);
    }
    if (g.bannerT > 0) {
        hud_text_centered(fb, fb.height / 3, g.banner, 4, Col{255, 230, 90});
    }
    if (g.phaseT < 8 && g.round == 1) {
        hud_text(fb, 18, fb.height - 34, "SPACE/(A) JUMP   SHIFT/(B) DIVE", 1, SOFT, true);
    }
    name_tags(fb, g, cam);
}

void result_row(FB& fb, const Bean& b, int x, int y, Col ink)
{
    hud_fill_rect(fb, x, y + 3, 8, 8, b.col);
    hud_text(fb, x + 14, y, b.name, 1, ink, true);
}

// Fills both columns in one pass over the standings, each with its own row counter, so both keep
// the order of g.standings. An id without a bean takes no row.
void result_panel(FB& fb, const Game& g)
{
    int cx = fb.width / 2;
    int cy = fb.height / 2;
    hud_fill_rect(fb, cx - 310, cy - 200, 620, 400, PANEL_FILL);
    hud_frame_rect(fb, cx - 310, cy - 200, 620, 400, GOLD);
    char line[HUD_TEXT_MAX];
    fmt(line, "ROUND %d RESULTS", g.round);
    hud_text_centered(fb, cy - 182, line, 3, WHITE);
    hud_text(fb, cx - 288, cy - 136, "QUALIFIED", 2, Col{120, 255, 150}, true);
    hud_text(fb, cx + 10, cy - 136, "ELIMINATED", 2, Col{255, 110, 110}, true);
    int shown = 0;
    int out = 0;
    for (const Standing& s : g.standings) {
        const Bean* b = bean_by_id(g, s.id);
        if (!b) {
            continue;
        }
        if (s.qualified) {
            if (shown < 12) {
                result_row(fb, *b, cx - 288, cy - 106 + 20 * shown, Col{235, 238, 248});
                ++shown;
            }
        } else {
            if (out <= 11) {
                result_row(fb, *b, cx + 10, cy - 106 + 20 * out, Col{190, 195, 215});
            }
            // Counts on past the twelve rows drawn, unlike shown: 15 eliminated beans give twelve
            // rows and "+3 MORE" where the thirteenth would be.
            ++out;
        }
    }
    if (out > 12) {
        fmt(line, "+%d MORE", out - 12);
        hud_text(fb, cx + 10, cy + 134, line, 1, Col{160, 165, 185}, true);
    }
    bool final_next = g.round == 1 && g.playerQualifiedLast;
    hud_text_centered(fb, cy + 166, final_next ? "ENTER/(A) - PLAY FINAL" : "ENTER/(A) - BACK TO TITLE", 2, GREEN);
}

void winner_screen(FB& fb, const Game& g)
{
    const Bean* w = bean_by_id(g, g.winnerId);
    const Bean* p = game_followed(g);
    bool won = p && g.winnerId == p->id;
    char line[HUD_TEXT_MAX];
    // won implies that p is not null, so p is read without a second check. A followed bean that is
    // not the player wins under its own name.
    if (won && p->isPlayer) {
        fmt(line, "%s", "YOU WIN THE CROWN!");
    } else {
        fmt(line, "%s WINS THE CROWN!", w ? w->name : "???");
    }
    hud_text_centered(fb, 120, line, 3, GOLD);
    hud_text_centered(fb, 170, won ? "WHAT A BEAN!" : "BETTER LUCK NEXT SHOW", 1, Col{235, 238, 250});
    hud_text_centered(fb, 260, "ENTER/(A) - BACK TO TITLE", 2, GREEN);
}

void pause_box(FB& fb)
{
    int cx = fb.width / 2;
    int cy = fb.height / 2;
    hud_fill_rect(fb, cx - 220, cy - 75, 440, 150, PANEL_FILL);
    hud_frame_rect(fb, cx - 220, cy - 75, 440, 150, GOLD);
    hud_text_centered(fb, cy - 42, "PAUSED", 4, GOLD);
    hud_text_centered(fb, cy + 7, "P/(START) - RESUME   R - RESTART", 2, WHITE);
    hud_text_centered(fb, cy + 40, "SPACE/(A) JUMP   SHIFT/(B) DIVE   ESC/(BACK) QUIT", 1, PALE);
}

}  // namespace

// Skips inactive and eliminated beans; one that has qualified still gets a tag. fx and fy are used
// only after project_point has returned true.
std::vector<NameTag> name_tag_layout(const Game& g, const Camera& cam)
{
    std::vector<NameTag> tags;
    for (size_t i = 0; i < g.beans.size(); ++i) {
        const Bean& b = g.beans[i];
        if (!b.active || b.eliminated) {
            continue;
        }
        float fx, fy;
        if (!project_point(cam, vec_add(b.pos, Vec3{0, 1.25f, 0}), fx, fy) || vec_len(vec_sub(b.pos, cam.eye)) > 24) {
            continue;
        }
        // Six pixels a character plus 10 on the left for the colour square and 5 on the right: a
        // four-letter name gives 39. name_tags draws at matching offsets, so change both together.
        const int w = 6 * (int)strlen(b.name) + 15;
        tags.push_back(NameTag{(int)i, (int)fx - w / 2, (int)fy - 14, w, 12});
    }
    return tags;
}

// Clips by edges, not by size: x = -10 with w = 30 covers columns 0 to 19. A zero or negative
// size, or a box wholly outside, leaves an empty range and draws nothing, so callers pass
// unclipped positions.
void hud_fill_rect(FB& fb, int x, int y, int w, int h, Col col)
{
    int x0 = std::max(x, 0);
    int y0 = std::max(y, 0);
    // In 64 bits: a rectangle far off screen must not wrap around.
    int x1 = (int)std::min<long long>((long long)x + w, fb.width);
    int y1 = (int)std::min<long long>((long long)y + h, fb.height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    uint32_t c = pixel_of(col);
    for (int yy = y0; yy < y1; ++yy) {
        uint32_t* row = &fb.px[(size_t)yy * fb.width];
        std::fill(row + x0, row + x1, c);
    }
}

void hud_frame_rect(FB& fb, int x, int y, int w, int h, Col col)
{
    // The border lies inside the box, hence the - 1 below, and has to be drawn after a fill of the
    // same box.
    hud_fill_rect(fb, x, y, w, 1, col);
    hud_fill_rect(fb, x, y + h - 1, w, 1, col);
    hud_fill_rect(fb, x, y, 1, h, col);
    hud_fill_rect(fb, x + w - 1, y, 1, h, col);
}

void draw_glyph_run(FB& fb, int x, int y, const char* text, int scale, Col col)
{
    if (!text || scale <= 0) {
        return;
    }
    const GlyphMasks& m = glyph_masks();
    // x advances in the loop header, so a glyph skipped as off screen still takes up its place.
    // Five cells hold the glyph and the sixth is the gap.
    for (const char* p = text; *p; ++p, x += 6 * scale) {
        if (x >= fb.width || x + 5 * scale <= 0) {
            continue;
        }
        const uint8_t* rows = m.rows[m.slot[(uint8_t)*p]];
        for (int r = 0; r < 7; ++r) {
            uint8_t bits = rows[r];
            // Runs of lit cells become one rectangle each.
            int c = 0;
            while (c < 5) {
                // 0x10 is the leftmost column. A row 11011 gives two rectangles, each two cells
                // wide, at cells 0 and 3.
                if (!(bits & (0x10 >> c))) {
                    ++c;
                    continue;
                }
                int start = c;
                while (c < 5 && (bits & (0x10 >> c))) ++c;
                hud_fill_rect(fb, x + scale * start, y + scale * r, scale * (c - start), scale, col);
            }
        }
    }
}

int hud_text_w(const char* text, int scale)
{
    return text_width(text ? (int)strlen(text) : 0, scale);
}

void hud_text(FB& fb, int x, int y, const char* text, int scale, Col col, bool shadow)
{
    // The shadow is the same text one font cell to the right and down; drawn second, it would
    // cover the text.
    if (shadow) {
        draw_glyph_run(fb, x + scale, y + scale, text, scale, SHADOW);
    }
    draw_glyph_run(fb, x, y, text, scale, col);
}

void hud_text_centered(FB& fb, int y, const char* text, int scale, Col col)
{
    hud_text(fb, fb.width / 2 - hud_text_w(text, scale) / 2, y, text, scale, col, true);
}

void hud_place_text(int place, char* out, int size)
{
    const char* suffix = "TH";
    int tens = place % 100;
    // 11 to 13 keep TH despite their last digit, and % 100 extends that to 111 to 113, while 21
    // gives 21ST.
    if (!(tens == 11 || tens == 12 || tens == 13)) {
        switch (place % 10) {
        case 1: suffix = "ST"; break;
        case 2: suffix = "ND"; break;
        case 3: suffix = "RD"; break;
        default: break;
        }
    }
    snprintf(out, (size_t)size, "%d%s", place, suffix);
}

void hud_draw(FB& fb, const Game& g, const Camera& cam)
{
    // hud_fill_rect clips to width and height, not to the buffer's real size, so a buffer too
    // small for them must be turned away here.
    if (fb.px.size() < (size_t)fb.width * fb.height) {
        return;
    }
    // The title returns early, so the pause box is not drawn over it.
    if (g.phase == Phase::Title) {
        title_screen(fb, g);
        return;
    }
    if (g.phase == Phase::Intro) {
        intro_screen(fb, g);
    } else {
        top_bar(fb, g);
        if (g.phase == Phase::Race) race_screen(fb, g, cam);
        if (g.phase == Phase::Result) result_panel(fb, g);
        if (g.phase == Phase::Winner) winner_screen(fb, g);
    }
    if (g.paused) {
        pause_box(fb);
    }
}
