// The gameplay screen: stage, singers, receptors, scrolling notes and the HUD.
#include "draw.h"
#include "figures.h"
#include "game.h"
#include "render.h"

#include <math.h>
#include <stdio.h>

namespace {

// Lane centres in pixels, indexed by lane. The player's set is the opponent's shifted right by 728
// (118 + 728 = 846). Receptors and notes both read these tables, and the dim strips in
// render_playfield are placed around them, so they have to move together.
const int OPPONENT_X[LANE_COUNT] = {118, 208, 298, 388};
const int PLAYER_X[LANE_COUNT] = {846, 936, 1026, 1116};

// Paints back to front: later shapes hide the rough ends of earlier ones, so the order of the
// calls matters.
void stage_rooftop(SDL_Renderer* r, float t)
{
    gradient(r, colour_rgba(38, 31, 80), colour_rgba(246, 102, 130));
    disc(r, 1050, 56, 148, colour_rgba(255, 228, 167));
    for (int j = 0; j < 15; ++j) {
        const int x = 96 * j - 35;
        const int width = (29 * j) % 66 + 54;
        const int rise = (67 * j) % 210;
        // The top is 415 - rise and the height rise + 120, so a building ends at y 535 whatever
        // its rise. The floor filled later from y 520 hides the feet.
        fill(r, x, 415 - rise, width, rise + 120, j % 2 == 0 ? colour_rgba(50, 42, 78) : colour_rgba(39, 34, 66));
        pen(r, colour_rgba(255, 211, 113, 170));
        // The end test comes after the row is drawn, so the first row at y 486 or lower is still
        // painted. With rise 0 the rows are at 433, 467 and 501.
        for (int q = 0;; ++q) {
            const int wy = 433 - rise + 34 * q;
            for (int c = 0; x + 12 + 24 * c < x + width - 10; ++c) {
                // This sum equals the window's x plus its y plus j, so the lit pattern depends on
                // position alone and holds still between frames. In building 0 the first window
                // gives 410 / 7 = 58, even, so it stays dark; one row down 444 / 7 = 63 is odd and
                // it is lit.
                const int g = 410 + 30 * j + 210 * (67 * j / 210) + 34 * q + 24 * c;
                if ((g / 7) % 2 == 1) {
                    SDL_Rect w{x + 12 + 24 * c, wy, 8, 12};
                    SDL_RenderFillRect(r, &w);
                }
            }
            if (wy >= 486) {
                break;
            }
        }
    }
    fill(r, 0, 520, 1280, 200, colour_rgba(52, 50, 66));
    pen(r, colour_rgba(77, 70, 87, 120));
    for (int q = 0; q < 7; ++q) {
        for (int k = 0; k < 3; ++k) {
            SDL_RenderDrawLine(r, 0, 519 + 32 * q + k, 1280, 539 + 32 * q + k);
        }
    }
    // The braces start left of the screen and run past its right edge. The two beams filled
    // afterwards cover their ends at y 435 and 520.
    for (int i = -125; i < 1280; i += 95) {
        thick_line(r, i + 93, 435, i + 168, 520, 5, colour_rgba(24, 23, 34));
        thick_line(r, i + 168, 435, i + 93, 520, 5, colour_rgba(24, 23, 34));
    }
    fill(r, 0, 435, 1280, 7, colour_rgba(22, 21, 31));
    fill(r, 0, 514, 1280, 7, colour_rgba(22, 21, 31));
    // Moves 24 pixels a second from x -100 to just under 1400, then wraps. Both ends are off the
    // 1280-pixel screen, so the jump every 62.5 seconds is not seen.
    const int bx = (int)fmodf(24.0f * t, 1500.0f) - 100;
    thick_line(r, bx - 9, 124, bx, 133, 3, colour_rgba(24, 22, 39));
    thick_line(r, bx, 133, bx + 9, 124, 3, colour_rgba(24, 22, 39));
}

void stage_alley(SDL_Renderer* r, float t)
{
    gradient(r, colour_rgba(13, 4, 38), colour_rgba(29, 12, 55));
    for (int x = 0; x <= 1200; x += 80) {
        fill(r, x, 0, 3, 720, colour_rgba(54, 28, 84, 130));
        // Adding x / 3 staggers the columns: at t = 0 the streaks at x 0, 80 and 160 start at y 0,
        // 26 and 53. The remainder sends a streak back to the top after 130 pixels.
        fill(r, x + 18, ((int)(22.0f * t) + x / 3) % 130, 5, 62, colour_rgba(48, 225, 255, 70));
    }
    fill(r, 0, 475, 1280, 245, colour_rgba(10, 9, 23));
    pen(r, colour_rgba(211, 56, 255, 90));
    for (int q = 0; q < 8; ++q) {
        for (int k = 0; k < 3; ++k) {
            SDL_RenderDrawLine(r, 64 * q, 479 + 32 * q + k, 1280 - 64 * q, 479 + 32 * q + k);
        }
    }
    for (int m = -10; m <= 10; ++m) {
        thick_line(r, 640, 475, 640 + 100 * m, 720, 3, colour_rgba(38, 220, 255, 65));
    }
    panel(r, 48, 85, 235, 115, colour_rgba(50, 240, 255, 230), 190);
    text(r, 96, 111, "OPEN", colour_rgba(255, 72, 220), 6);
    text(r, 112, 168, "ALL NIGHT", colour_rgba(86, 238, 255), 2);
    panel(r, 991, 58, 220, 144, colour_rgba(255, 66, 213, 230), 190);
    text(r, 1043, 82, "DREAM", colour_rgba(255, 236, 76), 4);
    text(r, 1031, 128, "ARCADE", colour_rgba(70, 255, 167), 4);
    for (int k = 0; k <= 10; ++k) {
        // The k term puts neighbours one radian apart, so the row moves as a wave. Head and body
        // take the same bob, which keeps them joined.
        const int bob = (int)(8.0f * sinf(2.0f * t + (float)k));
        disc(r, 320 + 63 * k, 424 + bob, 36, colour_rgba(17, 14, 30));
        fill(r, 304 + 63 * k, 452 + bob, 32, 68, colour_rgba(14, 12, 25));
    }
}

void eye(SDL_Renderer* r, int j, float t)
{
    const int cx = 85 + 165 * j;
    const int cy = 110 + 74 * (j % 3);
    // The count advances twice a second and the eye shuts on multiples of 9, so it is closed for
    // half a second in every 4.5. Adding j spreads the blinks: eye 0 is shut at t = 0, eye 1 at t
    // = 4.
    const bool open = (int)(2.0f * t + (float)j) % 9 != 0;
    if (!open) {
        pen(r, colour_rgba(210, 199, 196, 130));
        for (int k = -2; k <= 2; ++k) {
            SDL_RenderDrawLine(r, cx - 22, cy + k, cx + 22, cy + k);
        }
        return;
    }
    disc(r, cx, cy - 20, 40, colour_rgba(233, 227, 217, 170));
    disc(r, cx, cy - 8, 16, colour_rgba(105, 7, 24));
    // Row widths of the pupil, top to bottom. They must be odd: half is rounded down and the line
    // includes both end points, so 5 gives half 2 and draws 5 pixels, while a 6 would draw 7.
    static const int WIDTHS[7] = {1, 5, 5, 7, 5, 5, 1};
    pen(r, colour_rgba(0, 0, 0));
    for (int k = 0; k < 7; ++k) {
        const int half = WIDTHS[k] / 2;
        SDL_RenderDrawLine(r, cx - half, cy - 3 + k, cx + half, cy - 3 + k);
    }
}

void stage_dark(SDL_Renderer* r, float t)
{
    gradient(r, colour_rgba(14, 2, 8), colour_rgba(1, 1, 5));
    const int flicker = (int)(12.0f * t);
    for (uint32_t j = 0; j < 120; ++j) {
        // Unsigned wrap-around scatters the specks with no stored state, so each has the same
        // place in every frame. For j = 1 the remainders give x 1209 and y 55.
        const uint32_t a = j * 0x9E3779B9u;
        const int x = (int)(a % 1280);
        const int y = (int)((a / 4096) % 720);
        // A speck turns red for one step in 17, a twelfth of a second about every 1.4 seconds.
        // Specks whose numbers differ by 17 flash together, so 7 or 8 of the 120 are red at once.
        if ((flicker + (int)j) % 17 == 0) {
            fill(r, x, y, 6, 2, colour_rgba(255, 58, 75, 170));
        } else {
            fill(r, x, y, 2, 1, colour_rgba(255, 255, 255, 55));
        }
    }
    for (int k = 0; k < 7; ++k) {
        draw_red_hand(r, 80 + 190 * k, 580 + (int)(20.0f * sinf(1.4f * t + 0.9f * (float)k)), k % 2 == 0 ? 2 : 1, 0.0f);
    }
    for (int j = 0; j < 8; ++j) {
        eye(r, j, t);
    }
    const int o = (int)(20.0f * sinf(0.7f * t));
    pen(r, colour_rgba(119, 7, 29, 100));
    for (int k = 0; k < 6; ++k) {
        SDL_RenderDrawLine(r, 0, 337 + k + o, 1280, 352 + k + o);
    }
}

// Draws the opponent for theme 1. m shifts the whole figure sideways and s lifts it, so a new part
// needs both in its coordinates or it comes loose when the figure leans, jolts or jumps.
void draw_glitch(SDL_Renderer* r, const SongPlay& p, float pulse, float t)
{
    const int L = p.last_opponent_lane;
    const bool posing = p.opponent_pose > 0.0f;
    // Runs 0 to 28 at 24 steps a second. Step 0 lasts 1/24 second and returns about every 1.2
    // seconds; it triggers both the 8-pixel jolt below and the two stray bars at the end.
    const int g = (int)(24.0f * t) % 29;
    const int lean = posing ? (L == LANE_LEFT ? -14 : L == LANE_RIGHT ? 14 : 0) : 0;
    const int m = (g == 0 ? 8 : 0) + lean;
    const bool up = posing && L == LANE_UP;
    // On an up note the figure jumps 24 pixels at the beat and settles to 12 as pulse fades from 1
    // towards 0.
    const int s = up ? (int)(12.0f * pulse) + 12 : 0;
    // The test for a negative lane is needed because -1 % 2 is -1 in C++, not 1. The colour does
    // not depend on posing, so it stays with the last lane after the pose ends.
    const uint32_t accent = (L < 0 || L % 2 == 1) ? colour_rgba(255, 61, 214) : colour_rgba(54, 244, 255);
    const uint32_t dark = colour_rgba(5, 8, 17);
    pen(r, dark);
    for (int j = 0; j < 25; ++j) {
        SDL_RenderDrawLine(r, m + 256 + j, 527 - s, m + 242 + j, 589 - s);
        SDL_RenderDrawLine(r, m + 302 + j, 527 - s, m + 321 + j, 589 - s);
    }
    fill(r, m + 231, 579 - s, 57, 21, accent);
    fill(r, m + 302, 579 - s, 59, 21, accent);
    fill(r, m + 238, 464 - s, 108, 91, dark);
    triangle(r, m + 247, 470 - s, m + 337, 470 - s, m + 292, 547 - s, colour_rgba(34, 38, 52));
    fill(r, m + 248, 498 - s, 88, 7, accent);
    // Only the hand end of the arm and the microphone take this extra lift, so they rise together
    // while the shoulder stays on the body.
    const int raise = up ? 28 : 0;
    pen(r, dark);
    for (int j = 0; j < 21; ++j) {
        SDL_RenderDrawLine(r, m + 243 + j, 485 - s, m + 210 + j, 447 - s - raise);
    }
    disc(r, m + 292, 373 - s, 114, dark);
    disc(r, m + 292, 389 - s, 90, colour_rgba(35, 38, 48));
    fill(r, m + 254, 417 - s, 76, 40, colour_rgba(9, 11, 18));
    outline(r, m + 254, 417 - s, 76, 40, accent);
    fill(r, m + 265, 433 - s, 20, 7, accent);
    fill(r, m + 301, 433 - s, 20, 7, accent);
    fill(r, m + 283, 450 - s, 18, 4, colour_rgba(255, 231, 72));
    draw_microphone(r, m + 219, 443 - s - raise, -1);
    if (g == 0) {
        fill(r, m + 214, 405 - s, 48, 5, colour_rgba(255, 52, 203, 160));
        fill(r, m + 313, 473 - s, 64, 5, colour_rgba(52, 231, 255, 160));
    }
}

void draw_shape(SDL_Renderer* r, const SongPlay& p, float pulse, float t)
{
    const bool posing = p.opponent_pose > 0.0f;
    const int L = p.last_opponent_lane;
    // Leans 16 pixels to either side of 292, and only while the pose lasts. All parts are placed
    // from c and lifted by b.
    const int c = posing && L == LANE_LEFT ? 276 : posing && L == LANE_RIGHT ? 308 : 292;
    const int b = (int)(10.0f * pulse);
    const uint32_t black = colour_rgba(1, 1, 4);
    const uint32_t red = colour_rgba(202, 18, 45);
    // Arms 0 and 1 go left, 2 and 3 right, reaching 65, 78, 91 and 104 pixels from the centre.
    // They are drawn first so the head and body cover their inner ends.
    for (int w = 0; w < 4; ++w) {
        const float a = sinf(2.1f * t + 1.7f * (float)w);
        const int side = w < 2 ? -1 : 1;
        const int hx = c + side * (65 + 13 * w);
        const int hy = 482 + 19 * w - b + (int)(13.0f * a);
        thick_line(r, c + 35 * side, 480 - b, hx, hy, 17, black);
        disc(r, hx, hy - 12, 24, red);
        for (int i = 0; i < 4; ++i) {
            thick_line(r, hx, hy, hx + side * 16, hy - 12 + 8 * i, 2, red);
        }
    }
    disc(r, c, 364 - b, 128, colour_rgba(42, 1, 11));
    disc(r, c, 373 - b, 110, black);
    fill(r, c - 58, 466 - b, 116, 96, black);
    triangle(r, c - 58, 556 - b, c + 58, 556 - b, c, 610 - b, black);
    const int eyes[2] = {c - 20, c + 21};
    for (int ex : eyes) {
        disc(r, ex, 414 - b, 18, colour_rgba(243, 235, 229));
        pen(r, red);
        for (int k = -1; k <= 1; ++k) {
            SDL_RenderDrawLine(r, ex + k, 420 - b, ex + k, 427 - b);
        }
    }
    pen(r, red);
    for (int k = 0; k < 5; ++k) {
        SDL_RenderDrawLine(r, c - 26, 460 - b + k, c + 28, 460 - b + k);
    }
    draw_microphone(r, c - 79, 478 - b - (posing && L == LANE_UP ? 25 : 0), -1);
}

// Gives the height of song moment s when the song is at T: on the receptor when they are equal,
// and further away the later s is. At speed 430, a note one second ahead is at 112 + 430 = 542, or
// at 600 - 430 = 170 with downscroll, where dir is -1.
float note_y(float receptor, float dir, float speed, float s, float T)
{
    return receptor + dir * (s - T) * speed;
}

bool player_lane_lit(const Game* g, int lane)
{
    const SongPlay& p = g->play;
    if (g->held[lane] || (p.player_pose > 0.0f && p.last_player_lane == lane)) {
        return true;
    }
    // With autoplay the lane can also light from the chart itself, by looking for a player note
    // already hit whose time span covers the present moment.
    if (!g->autoplay) {
        return false;
    }
    const float T = p.song_time;
    // Stops at the first note later than T, so the chart must be sorted by time; a late note
    // placed early would hide those after it.
    for (int i = 0; i < p.chart.count && p.chart.notes[i].time <= T; ++i) {
        const ChartNote& n = p.chart.notes[i];
        // A note without a tail still lights its lane for 0.14 seconds: one at 10.0 shows until
        // 10.14.
        const float len = n.sustain > 0.0f ? n.sustain : 0.14f;
        if (n.performer == PERFORMER_PLAYER && n.lane == lane && n.state == NOTE_HIT && T <= n.time + len) {
            return true;
        }
    }
    return false;
}

void draw_receptors(SDL_Renderer* r, const Game* g, int ry)
{
    const SongPlay& p = g->play;
    for (int lane = 0; lane < LANE_COUNT; ++lane) {
        for (int who = 0; who < 2; ++who) {
            const int x = who == 0 ? OPPONENT_X[lane] : PLAYER_X[lane];
            const bool lit = who == 0 ? p.opponent_pose > 0.0f && p.last_opponent_lane == lane
                                      : player_lane_lit(g, lane);
            // Four arrows of shrinking size, so the order counts: an offset shadow, a dark edge,
            // the lit or grey colour, then a dark centre that leaves the colour as a ring.
            draw_arrow_shape(r, lane, colour_rgba(0, 0, 0, 210), (float)(x + 3), (float)(ry + 4), 66.0f);
            draw_arrow_shape(r, lane, colour_rgba(15, 18, 28), (float)x, (float)ry, 62.0f);
            draw_arrow_shape(r, lane, lit ? lane_color(lane) : colour_rgba(92, 96, 112, 220), (float)x, (float)ry, 54.0f);
            draw_arrow_shape(r, lane, colour_rgba(25, 28, 42), (float)x, (float)ry, 42.0f);
        }
    }
}

void draw_notes(SDL_Renderer* r, const Game* g, int ry)
{
    const SongPlay& p = g->play;
    const float T = p.song_time;
    const float v = playfield_note_speed(g);
    const float dir = g->progress.downscroll ? -1.0f : 1.0f;
    // Goes from the last note to the first, so that where notes overlap the nearer one in time is
    // painted on top.
    for (int i = p.chart.count - 1; i >= 0; --i) {
        const ChartNote& n = p.chart.notes[i];
        const bool pending = n.state == NOTE_PENDING;
        // A note that was hit or sung stays visible only for its tail, until the tail runs out or
        // the hold is broken.
        const bool holding = (n.state == NOTE_HIT || n.state == NOTE_SUNG) && n.sustain > 0.0f && !n.hold_broken &&
                             T < n.time + n.sustain;
        if (!pending && !holding) {
            continue;
        }
        // Keeps the index within the four lanes of the position tables, even for a stray value: 5
        // becomes 1.
        const int lane = n.lane & 3;
        const int x = n.performer == PERFORMER_PLAYER ? PLAYER_X[lane] : OPPONENT_X[lane];
        // While held, the near end is pinned to the receptor row and the tail shrinks towards it.
        // At speed 430, a one-second tail held for 0.25 seconds has 322 pixels left.
        const float y = holding ? (float)ry : note_y((float)ry, dir, v, n.time, T);
        if (n.sustain > 0.0f) {
            const float y2 = note_y((float)ry, dir, v, n.time + n.sustain, T);
            const int len = (int)fabsf(y2 - y);
            // With downscroll the tail's end lies above its head, so the smaller y is taken as the
            // top and the length is made positive.
            const int top = (int)fminf(y, y2);
            if (len > 0 && top <= 799 && top + len >= -79) {
                fill(r, x - 17, top, 34, len, colour_rgba(0, 0, 0, 210));
                fill(r, x - 11, top, 22, len, with_alpha(lane_color(lane), 205));
                fill(r, x - 4, top, 8, len, colour_rgba(255, 255, 255, 75));
            }
        }
        // The arrow comes after its own tail so it sits on top. A held note draws no arrow, only
        // the tail.
        if (pending && y > -90.0f && y < 810.0f) {
            draw_arrow_shape(r, lane, colour_rgba(0, 0, 0, 210), (float)(x + 3), y + 4.0f, 61.0f);
            draw_arrow_shape(r, lane, colour_rgba(15, 18, 28), (float)x, y, 57.0f);
            draw_arrow_shape(r, lane, lane_color(lane), (float)x, y, 49.0f);
        }
    }
}

void draw_progress_and_title(SDL_Renderer* r, const SongPlay& p, const SongDef& def)
{
    fill(r, 410, 24, 460, 18, colour_rgba(0, 0, 0, 210));
    fill(r, 415, 29, 450, 8, colour_rgba(75, 78, 91));
    // A chart with no length shows an empty bar instead of dividing by zero. The clamp also covers
    // a negative song time and one past the end; 45 seconds of 90 fills 225 pixels.
    float fraction = p.chart.length > 0.0f ? p.song_time / p.chart.length : 0.0f;
    fraction = fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction;
    const int w = (int)(450.0f * fraction);
    if (w > 0) {
        fill(r, 415, 29, w, 8, colour_of(def.color));
    }
    text_centered(r, 640, 50, def.title, colour_rgba(247, 246, 239), 2);
    text_centered(r, 640, 69, difficulty_name(p.difficulty), colour_rgba(171, 181, 200), 1);
}

void draw_health(SDL_Renderer* r, const SongPlay& p)
{
    fill(r, 294, 646, 692, 31, colour_rgba(0, 0, 0, 230));
    fill(r, 300, 652, 680, 19, colour_rgba(218, 46, 78));
    // Health runs from 0 to 2 and is worth 340 pixels a unit. The blue part grows from the right,
    // so health 1 starts it at 980 - 340 = 640, the middle of the screen.
    const float h = p.health < 0.0f ? 0.0f : p.health > 2.0f ? 2.0f : p.health;
    const int u = (int)(340.0f * h);
    if (u > 0) {
        fill(r, 980 - u, 652, u, 19, colour_rgba(61, 219, 255));
    }
    // The icons stand 28 pixels to either side of the colour boundary and move with it: at health
    // 1 they are at 612 and 668.
    draw_health_icon(r, 952 - u, 0, h);
    draw_health_icon(r, 1008 - u, 1, h);
}

void draw_score_line(SDL_Renderer* r, const SongPlay& p)
{
    char line_text[128];
    snprintf(line_text, sizeof line_text, "SCORE %d   COMBO %d   MISSES %d   ACC %.2f%%", p.score, p.combo,
             p.counts[RATING_MISS], (double)results_accuracy(&p));
    text_centered(r, 640, 688, line_text, colour_rgba(247, 246, 239), 2);
}

void draw_popup(SDL_Renderer* r, const SongPlay& p)
{
    if (p.popup_timer <= 0.0f) {
        return;
    }
    static const uint32_t COLOURS[RATING_COUNT] = {colour_rgba(86, 244, 255), colour_rgba(92, 255, 135),
                                                   colour_rgba(255, 225, 79), colour_rgba(255, 79, 118),
                                                   colour_rgba(255, 79, 118)};
    // The text climbs as the timer runs down: no rise at 0.42 and 35 pixels just before it
    // vanishes.
    const int rise = (int)((0.42f - p.popup_timer) * 85.0f);
    // The unsigned cast turns a negative rating into a huge one, so a single test covers both ends
    // before the value indexes COLOURS.
    const int rating = (unsigned)p.popup_rating < RATING_COUNT ? p.popup_rating : RATING_MISS;
    text_centered(r, 640, 252 - rise, rating_name(rating), COLOURS[rating], 6);
    if (p.combo > 1) {
        char combo[16];
        snprintf(combo, sizeof combo, "%03d", p.combo);
        text_centered(r, 640, 307 - rise, combo, colour_rgba(247, 246, 239), 4);
    }
}

void draw_count_in(SDL_Renderer* r, const SongPlay& p, const SongDef& def)
{
    if (p.lead_in >= 0.0f) {
        return;
    }
    const float spb = 60.0f / def.bpm;
    // lead_in is negative here, and k counts beats from three beats before the start. At 120 BPM a
    // beat is 0.5 seconds: -1.2 gives 0 (READY?), -0.8 gives 1 (SET!) and -0.3 gives 2 (GO!). A
    // longer lead-in gives negative k and stays on READY?.
    const int k = (int)floorf((p.lead_in + 3.0f * spb) / spb);
    if (k < 1) {
        text_centered(r, 640, 292, "READY?", colour_rgba(255, 77, 125), 10);
    } else if (k == 1) {
        text_centered(r, 640, 292, "SET!", colour_rgba(255, 224, 74), 10);
    } else {
        text_centered(r, 640, 292, "GO!", colour_rgba(75, 242, 255), 10);
    }
}

void draw_tutorial_hints(SDL_Renderer* r, const SongPlay& p)
{
    const uint32_t white = colour_rgba(247, 246, 239);
    const uint32_t soft = colour_rgba(171, 181, 200);
    panel(r, 32, 252, 330, 106, colour_rgba(77, 230, 255, 230), 220);
    if (p.song_time < 8.0f) {
        text(r, 50, 272, "MATCH THE ARROWS", white, 3);
        text(r, 50, 307, "ARROWS / WASD / PAD", soft, 2);
        text(r, 50, 332, "HIT ON THE LINE", soft, 2);
    } else if (p.song_time < 24.0f) {
        text(r, 50, 272, "YOUR TURN", colour_rgba(78, 241, 255), 4);
        text(r, 50, 318, "HOLD LONG NOTES", soft, 2);
    } else {
        text(r, 50, 272, "KEEP THE BAR BLUE", white, 3);
        text(r, 50, 307, "ACCURACY BUILDS SCORE", soft, 2);
    }
}

}  // namespace

int playfield_receptor_y(const Game* g)
{
    return g->progress.downscroll ? 600 : 112;
}

float playfield_note_speed(const Game* g)
{
    // Settings 0 to 3 give 360, 430, 500 and 570; a value out of range is treated as 1, which
    // gives 430.
    return 360.0f + 70.0f * (float)(g->progress.note_speed < NOTE_SPEED_COUNT ? g->progress.note_speed : 1);
}

// Layers the screen from back to front: stage, figures, lane strips, receptors, notes, then the
// HUD. Scenery moves with the game clock, while notes and the beat follow the song time.
void render_playfield(SDL_Renderer* r, const Game* g)
{
    const SongPlay& p = g->play;
    const SongDef& def = *song_def(p.song);
    const float t = g->clock;
    const float b = fmaxf(p.song_time, 0.0f) * def.bpm / 60.0f;
    // Jumps to 1 on the beat and decays: half a beat later it is about 0.02. Song time below zero
    // counts as beat 0, so pulse stays at 1 until the song starts.
    const float pulse = expf(-7.5f * (b - floorf(b)));
    switch (def.theme) {
    case 1: stage_alley(r, t); break;
    case 2: stage_dark(r, t); break;
    default: stage_rooftop(r, t); break;
    }
    draw_companion(r, 365, pulse);
    // Uses the same theme numbers as the stage switch above, so a new theme needs a case in both
    // or it gets the default in one of them.
    switch (def.theme) {
    case 1: draw_glitch(r, p, pulse, t); break;
    case 2: draw_shape(r, p, pulse, t); break;
    default: draw_echo(r, 292, 384, p.last_opponent_lane, pulse, p.opponent_pose); break;
    }
    draw_hero(r, 995, 384, p.last_player_lane, pulse, p.player_pose);
    fill(r, 70, 62, 375, 606, colour_rgba(4, 5, 12, 55));
    fill(r, 798, 62, 375, 606, colour_rgba(4, 5, 12, 55));
    // Fetched once and passed to both calls, so the notes meet the receptors in either scroll
    // direction.
    const int ry = playfield_receptor_y(g);
    draw_receptors(r, g, ry);
    draw_notes(r, g, ry);
    draw_progress_and_title(r, p, def);
    if (g->autoplay) {
        panel(r, 1015, 17, 224, 52, colour_rgba(255, 72, 157, 245), 225);
        text(r, 1057, 28, "AUTOPLAY", colour_rgba(255, 225, 73), 3);
        text(r, 1083, 52, "SCORE NOT SAVED", colour_rgba(247, 246, 239), 1);
    }
    draw_health(r, p);
    draw_score_line(r, p);
    draw_popup(r, p);
    draw_count_in(r, p, def);
    if (p.tutorial) {
        draw_tutorial_hints(r, p);
    }
}
