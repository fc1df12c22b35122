// The ten stage pictures, painted from primitives as pure functions of the clock.
#include "background.h"

#include "draw.h"

#include <math.h>

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
{
    return colour_rgba(r, g, b, a);
}

// Callers use shift 0 for red, 8 for green and 16 for blue. None of them reads alpha, so
// gradient() and darker() produce opaque colours.
uint32_t channel(uint32_t c, int shift)
{
    return (c >> shift) & 255;
}

// Bands of 3 rows from y = 0 through the first multiple of 3 at or beyond `last`.
void gradient(SDL_Renderer* r, uint32_t top, uint32_t bottom, double denominator, int last)
{
    for (int y = 0; y < last + 3; y += 3) {
        // f has to stay between 0 and 1, since a negative mix has no defined conversion to
        // uint32_t; each caller's denominator therefore exceeds its last band start, as with 400
        // against 399. In the blank room at y = 360, f is 0.5 and red lands midway between 250 and
        // 236, at 243.
        double f = y / denominator;
        uint32_t c[3];
        for (int i = 0; i < 3; ++i) {
            c[i] = (uint32_t)((1.0 - f) * channel(top, 8 * i) + f * channel(bottom, 8 * i));
        }
        fill_rect(r, 0, y, 1280, 3, rgb(c[0], c[1], c[2]));
    }
}

void floor_line(SDL_Renderer* r, uint32_t colour)
{
    // Three rows around y = 524, where several pictures begin their floor. A floor rectangle has
    // to be painted before this, or it would cover the lower two rows.
    for (int y = 523; y <= 525; ++y) {
        hline(r, 0, 1280, y, colour);
    }
}

void lines_down(SDL_Renderer* r, int x1, int x2, int y1, int y2, uint32_t colour)
{
    for (int x = x1; x <= x2; ++x) {
        draw_line(r, x, y1, x, y2, colour);
    }
}

void paint_whitespace(SDL_Renderer* r, float t)
{
    const uint32_t dark = rgb(26, 26, 30);
    const uint32_t paper = rgb(248, 248, 250);
    gradient(r, rgb(250, 250, 250), rgb(236, 236, 238), 720, 717);
    floor_line(r, rgb(214, 214, 218));
    lines_down(r, 1063, 1065, 0, 178, dark);
    disc(r, 1064, 200, 24, dark);
    disc(r, 1064, 200, 19, rgb(252, 250, 238));
    fill_rect(r, 1055, 172, 18, 12, dark);
    fill_rect(r, 200, 470, 96, 8, dark);
    triangle(r, 208, 470, 288, 470, 268, 406, dark);
    triangle(r, 214, 466, 282, 466, 265, 412, rgb(246, 246, 248));
    fill_rect(r, 900, 484, 62, 40, dark);
    fill_rect(r, 905, 489, 52, 30, paper);
    fill_rect(r, 922, 472, 18, 14, paper);
    outline_rect(r, 922, 472, 18, 14, dark);
    // The cast truncates toward zero, so the figure moves in whole pixels and rests at 0 for about
    // a third of the cycle. All its parts add the same e to stay joined.
    int e = (int)(2.0 * sin(1.4 * t));
    ellipse(r, 640, 508 + e, 46, 16, dark);
    disc(r, 606, 494 + e, 16, dark);
    triangle(r, 594, 484 + e, 604, 480 + e, 598, 498 + e, dark);
    triangle(r, 612, 480 + e, 622, 484 + e, 614, 498 + e, dark);
    for (int i = 0; i <= 4; ++i) {
        draw_line(r, 684, 504 + e + i, 712, 478 + e + i, dark);
    }
}

void paint_picnic(SDL_Renderer* r, float t)
{
    gradient(r, rgb(126, 196, 244), rgb(208, 236, 250), 400, 397);
    disc(r, 1080, 108, 52, rgb(255, 246, 206));
    for (int i = 0; i < 6; ++i) {
        // Cloud i drifts right at 2i + 5 pixels a second. The wrap at 1580 goes unseen: at p = 0
        // the three ellipses end left of x = -50, and near p = 1580 their leftmost edge is at
        // about 1346, past the canvas. For i = 2 and t = 10, p is 90 + 520 = 610.
        int p = (int)fmod((2 * i + 5) * (double)t + 260 * i, 1580.0);
        int q = i == 5 ? 45 : 47 * i;
        const uint32_t cloud = rgb(255, 255, 255, 220);
        ellipse(r, p - 150, q + 60, 78, 26, cloud);
        ellipse(r, p - 106, q + 48, 52, 22, cloud);
        ellipse(r, p - 190, q + 54, 44, 18, cloud);
    }
    fill_rect(r, 0, 372, 1280, 348, rgb(126, 196, 106));
    for (int m = 0; m < 4; ++m) {
        ellipse(r, 150 + 340 * m, m % 2 == 0 ? 400 : 422, 260, 62, rgb(146, 210, 118));
    }
    fill_rect(r, 0, 520, 1280, 200, rgb(112, 182, 96));
    for (int m = 153; m <= 183; ++m) {
        draw_line(r, m + 8, 424, m, 268, rgb(106, 74, 52));
    }
    disc(r, 158, 236, 96, rgb(78, 158, 84));
    disc(r, 226, 268, 66, rgb(92, 176, 96));
    disc(r, 96, 274, 58, rgb(92, 176, 96));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 12; ++col) {
            bool cream = (row + col) % 2 == 0;
            fill_rect(r, 356 + 46 * col, 532 + 22 * row, 46, 22, cream ? rgb(248, 240, 232) : rgb(232, 96, 96));
        }
    }
    for (uint32_t s = 0; s <= 91; s += 7) {
        uint32_t h = scatter_hash(s, nullptr);
        fill_rect(r, (int)(h % 1280), (int)((h >> 9) % 70) + 430, 3, 8, rgb(88, 152, 78));
    }
}

void paint_garage(SDL_Renderer* r, float t)
{
    gradient(r, rgb(28, 28, 36), rgb(20, 20, 27), 720, 717);
    fill_rect(r, 0, 524, 1280, 196, rgb(40, 39, 46));
    floor_line(r, rgb(14, 14, 18));
    fill_rect(r, 900, 90, 340, 434, rgb(46, 46, 56));
    for (int m = 80; m <= 496; m += 16) {
        for (int y = m + 15; y <= m + 17; ++y) {
            hline(r, 900, 1240, y, rgb(34, 34, 42));
        }
    }
    const uint32_t board = rgb(52, 44, 38);
    fill_rect(r, 90, 120, 380, 220, board);
    for (int x = 102; x <= 462; x += 18) {
        for (int y = 132; y <= 330; y += 18) {
            fill_rect(r, x, y, 3, 3, rgb(36, 30, 26));
        }
    }
    lines_down(r, 136, 144, 150, 220, rgb(150, 152, 162));
    for (int y = 209; y <= 223; ++y) {
        hline(r, 122, 158, y, rgb(96, 98, 108));
    }
    for (int i = 0; i < 7; ++i) {
        draw_line(r, 207 + i, 152, 229 + i, 226, rgb(168, 140, 78));
    }
    disc(r, 320, 190, 26, rgb(126, 130, 142));
    disc(r, 320, 190, 15, board);
    fill_rect(r, 120, 386, 420, 20, rgb(96, 70, 48));
    fill_rect(r, 136, 406, 18, 118, rgb(72, 52, 36));
    fill_rect(r, 506, 406, 18, 118, rgb(72, 52, 36));
    fill_rect(r, 380, 320, 132, 66, rgb(30, 32, 40));
    outline_rect(r, 380, 320, 132, 66, rgb(12, 12, 16));
    fill_rect(r, 388, 328, 116, 50, rgb(10, 24, 18));
    for (int k = 0; k <= 114; k += 2) {
        // k is both x offset and phase, so adding 5t makes the wave run to the left. An amplitude
        // of 16 around 353 keeps the dots inside the screen rows 328 to 378, and the last dot ends
        // at the right edge, 504.
        fill_rect(r, 388 + k, 353 + (int)(16.0 * sin(0.14 * k + 5.0 * t)), 2, 2, rgb(96, 250, 150));
    }
    lines_down(r, 699, 701, 0, 130, rgb(16, 16, 20));
    triangle(r, 660, 168, 740, 168, 700, 128, rgb(70, 70, 82));
    disc(r, 700, 176, 12, rgb(255, 244, 196));
    // Three nested beams, 160, 220 and 280 pixels wide at the floor, each at alpha 12. Blending
    // stacks them, so the middle gets three layers and the rim one. The boxes drawn afterwards are
    // not tinted.
    const int cones[3][2] = {{620, 780}, {590, 810}, {560, 840}};
    for (const auto& c : cones) {
        triangle(r, 700, 176, (float)c[0], 524, (float)c[1], 524, rgb(255, 240, 190, 12));
    }
    fill_rect(r, 596, 450, 92, 74, rgb(86, 66, 46));
    outline_rect(r, 596, 450, 92, 74, rgb(52, 40, 28));
    fill_rect(r, 620, 416, 74, 34, rgb(96, 74, 52));
}

void paint_kitchen(SDL_Renderer* r, float t)
{
    gradient(r, rgb(250, 226, 178), rgb(236, 202, 152), 720, 717);
    fill_rect(r, 0, 0, 1280, 96, rgb(214, 172, 126));
    const uint32_t frame = rgb(104, 78, 58);
    fill_rect(r, 820, 122, 300, 200, frame);
    fill_rect(r, 832, 134, 276, 176, rgb(250, 198, 132));
    disc(r, 968, 258, 46, rgb(255, 232, 168));
    fill_rect(r, 962, 134, 12, 176, frame);
    fill_rect(r, 832, 214, 276, 10, frame);
    for (int c = 152; c <= 602; c += 150) {
        fill_rect(r, c - 62, 110, 140, 150, rgb(170, 122, 84));
        outline_rect(r, c - 62, 110, 140, 150, rgb(112, 78, 52));
        fill_rect(r, c, 226, 16, 6, rgb(228, 214, 190));
    }
    fill_rect(r, 0, 402, 1280, 22, rgb(228, 216, 198));
    fill_rect(r, 0, 424, 1280, 100, rgb(158, 112, 78));
    for (int k = 0; k <= 6; ++k) {
        fill_rect(r, 40 + 190 * k, 436, 150, 76, rgb(172, 124, 86));
    }
    fill_rect(r, 0, 524, 1280, 196, rgb(146, 100, 70));
    fill_rect(r, 300, 356, 104, 46, rgb(72, 74, 84));
    fill_rect(r, 292, 348, 120, 12, rgb(96, 98, 110));
    for (int k = 0; k <= 2; ++k) {
        // Sway and rise both come from a, and adding k puts each puff 18 pixels of rise ahead of
        // the one before. A puff climbs almost 60 pixels and restarts about every 2.1 seconds. At
        // t = 0 and k = 1, cx is 355 and top is 305.
        double a = 1.6 * t + k;
        int cx = 320 + 30 * k + (int)(6.0 * sin(a));
        int top = 323 - (int)fmod(18.0 * a, 60.0);
        disc_rows(r, cx, top, 14, rgb(255, 255, 255, 70));
    }
    for (int c = 560; c <= 708; c += 74) {
        lines_down(r, c - 1, c + 1, 96, 132, rgb(88, 88, 96));
        disc(r, c, 150, 22, rgb(118, 120, 132));
        disc(r, c, 150, 15, rgb(84, 86, 98));
    }
}

void paint_junk(SDL_Renderer* r, float t)
{
    gradient(r, rgb(84, 44, 60), rgb(178, 108, 84), 420, 417);
    disc(r, 990, 150, 66, rgb(208, 150, 118));
    for (int dy = -3; dy <= 3; dy += 3) {
        ellipse(r, 990, 150 + dy, 112, 8, rgb(226, 178, 142, 160));
    }
    fill_rect(r, 0, 402, 1280, 318, rgb(92, 66, 62));
    fill_rect(r, 0, 524, 1280, 196, rgb(74, 54, 52));
    const uint32_t fills[4] = {rgb(130, 112, 96), rgb(96, 92, 104), rgb(146, 86, 66), rgb(78, 84, 92)};
    for (uint32_t i = 0; i < 90; ++i) {
        uint32_t p = 0;
        // The unsigned product wraps modulo 2^32 by definition. Size comes from p, which the call
        // fills, while place and colour come from h. As 1280 is a multiple of 4, h % 4 equals x %
        // 4: a scrap at x = 641 takes fills[1].
        uint32_t h = scatter_hash(i * 2654435761u, &p);
        int x = (int)(h % 1280);
        int y = (int)((h >> 8) % 160) + 380;
        int w = (int)((p >> 17) % 46) + 12;
        int hh = (int)((p >> 23) % 26) + 8;
        fill_rect(r, x, y, w, hh, fills[h % 4]);
        outline_rect(r, x, y, w, hh, rgb(44, 34, 34, 160));
    }
    fill_rect(r, 210, 356, 96, 120, rgb(112, 116, 128));
    outline_rect(r, 210, 356, 96, 120, rgb(52, 52, 60));
    fill_rect(r, 232, 300, 54, 56, rgb(130, 134, 146));
    disc(r, 248, 326, 8, rgb(40, 40, 46));
    // The sine is cast to int before 140 is added, so the sum stays within 50 to 230: not negative
    // when it becomes unsigned, and small enough for an alpha byte.
    disc(r, 272, 326, 8, rgb(250, 96, 76, (uint32_t)(140 + (int)(90.0 * sin(2.2 * t)))));
    for (int i = 0; i <= 14; ++i) {
        draw_line(r, 306, 377 + i, 356, 423 + i, rgb(96, 100, 112));
    }
}

void paint_void(SDL_Renderer* r, float t)
{
    gradient(r, rgb(10, 14, 30), rgb(4, 6, 14), 720, 717);
    for (int k = 0; k <= 13; ++k) {
        hline(r, 66 * k, 1280 - 66 * k, 420 + 22 * k, rgb(52, 74, 140, 60));
    }
    for (int k = 0; k <= 27; ++k) {
        draw_line(r, 640, 420, -600 + 90 * k, 720, rgb(52, 74, 140, 44));
    }
    for (uint32_t l = 0; l < 22; ++l) {
        uint32_t h = scatter_hash(40503u * l, nullptr);
        int w = (int)((h >> 15) % 30) + 34;
        int x = (int)(h % 1280);
        int y = (int)((h >> 7) % 320) + 60 + (int)(14.0 * sin(0.4 * t + l));
        fill_rect(r, x, y, w, 3 * w / 4, rgb(222, 226, 236, 40));
        outline_rect(r, x, y, w, 3 * w / 4, rgb(150, 180, 240, 90));
    }
    for (uint32_t k = 0; k < 70; ++k) {
        uint32_t h = scatter_hash(22695477u * k, nullptr);
        // The step (int)(3t) advances three times a second, and star k is doubled in size when
        // step + k is a multiple of 11. At t = 0 those are k = 0, 11 and so on up to 66, seven of
        // the 70.
        int size = ((int)(3.0 * t) + (int)k) % 11 == 0 ? 2 : 1;
        fill_rect(r, (int)(h % 1280), (int)((h >> 10) % 720), size, size, rgb(200, 220, 255, 130));
    }
}

void paint_portal(SDL_Renderer* r, float t)
{
    gradient(r, rgb(6, 26, 16), rgb(10, 40, 24), 720, 717);
    SDL_Point points[72 * 3];
    for (int m = 14; m >= 0; --m) {
        // A ring grows while u runs from 0 to 1, which takes 1.25 seconds, then restarts at radius
        // 60. Alpha sinks toward 0 as u nears 1, so the outer ring fades before it jumps back. At
        // t = 0.625 the ring with m = 0 has u = 0.5, radius 440 and alpha 75.
        double u = fmod(0.8 * t + 0.09 * m, 1.0);
        int rad = (int)(60 + 760 * u);
        colour_set(r, rgb((uint32_t)(90 + 6 * m), 240, (uint32_t)(120 + 4 * m), (uint32_t)(150.0 * (1.0 - u))));
        int n = 0;
        for (int ring = 0; ring < 3; ++ring) {
            double rr = rad + ring;
            for (int j = 0; j < 72; ++j) {
                double a = 6.283185307179586 * j / 72.0;
                // The factor 0.72 flattens the circle. With 72 points on each of three
                // neighbouring radii the array of 216 is filled exactly, so raising either count
                // means enlarging `points`.
                points[n++] = SDL_Point{640 + (int)(rr * cos(a)), 300 + (int)(0.72 * rr * sin(a))};
            }
        }
        SDL_RenderDrawPoints(r, points, n);
    }
    disc(r, 640, 300, 54, rgb(190, 255, 200, 220));
    fill_rect(r, 0, 524, 1280, 196, rgb(8, 30, 18));
}

void paint_diner(SDL_Renderer* r, float t)
{
    gradient(r, rgb(22, 12, 40), rgb(44, 20, 58), 404, 401);
    // Alpha swings between 150 and 250. The panel, the lower text and its shadow all derive from
    // it, the shadow at three quarters, so they pulse together.
    uint32_t a = (uint32_t)(200 + (int)(50.0 * sin(4.0 * t)));
    uint32_t neon = rgb(255, 96, 186, a);
    panel(r, 452, 62, 376, 108, neon, 200);
    text_shadowed(r, 522, 84, "NINE ROADS", rgb(126, 244, 255), 4);
    text_shadowed(r, 462, 126, "ALL NIGHT DINER", neon, 4, rgb(0, 0, 0, 3 * a / 4));
    for (int c = 120; c <= 1080; c += 320) {
        fill_rect(r, c - 60, 300, 220, 110, rgb(164, 44, 62));
        fill_rect(r, c - 60, 260, 220, 46, rgb(188, 58, 76));
        fill_rect(r, c, 356, 100, 12, rgb(226, 214, 196));
    }
    fill_rect(r, 0, 404, 1280, 316, rgb(26, 24, 34));
    for (int m = 0; m <= 7; ++m) {
        // Rows grow toward the viewer. Row m + 1 begins 2m + 15 below row m while tiles are 2m +
        // 14 high, which leaves one dark row between them: row 0 covers 404 to 417 and row 1
        // starts at 419. Painting only where m + o is odd gives the checkerboard.
        int y = m * (m + 14) + 404;
        int w = 6 * m + 80;
        for (int o = 0; o <= 15; ++o) {
            if ((m + o) % 2 == 1) {
                fill_rect(r, -240 + o * w, y, w, 2 * m + 14, rgb(222, 218, 228, 40));
            }
        }
    }
}

void paint_black(SDL_Renderer* r, float t)
{
    fill_rect(r, 0, 0, 1280, 720, rgb(3, 3, 6));
    for (uint32_t j = 0; j < 130; ++j) {
        uint32_t h = scatter_hash(2246822519u * j, nullptr);
        int x = (int)(h % 1280);
        int y = (int)((h >> 11) % 720);
        if (((int)(8.0 * t) + (int)j) % 23 == 0) {
            fill_rect(r, x, y, 4, 2, rgb(236, 82, 92, 190));
        } else {
            fill_rect(r, x, y, 2, 2, rgb(228, 228, 236, 70));
        }
    }
    for (int m = 0; m <= 4; ++m) {
        disc(r, 120 + 260 * m, 210 + (int)(22.0 * sin(0.9 * t + 1.3 * m)), 15, rgb(232, 228, 220, 120));
    }
    floor_line(r, rgb(60, 22, 30, 200));
}

uint32_t darker(uint32_t c, int by)
{
    auto ch = [&](int shift) {
        // Subtracting in int and clamping matters because an unsigned result below zero would wrap
        // to a huge channel value.
        int v = (int)channel(c, shift) - by;
        return (uint32_t)(v < 0 ? 0 : v);
    };
    return rgb(ch(0), ch(8), ch(16));
}

// Paints the slice of corridor between depth a, its far end, and depth b, its near end. A larger
// depth lies further out from the vanishing point (640, 296) and so closer to the viewer. k counts
// from the nearest slice, and each step takes 9 more off every channel. Depth 0.2 gives x 496 to
// 784 and y 246 to 346.
void corridor_segment(SDL_Renderer* r, int k, double a, double b, float t)
{
    int dk = 9 * k;
    // Cross-section at depth d: x = 640 +- 720 d, y = 296 +- 250 d.
    auto X = [](double d, int side) { return (float)(640 + side * 720 * d); };
    auto Y = [](double d, int side) { return (float)(296 + side * 250 * d); };
    const float floor_q[8] = {X(a, -1), Y(a, 1), X(a, 1), Y(a, 1), X(b, 1), Y(b, 1), X(b, -1), Y(b, 1)};
    const float ceil_q[8] = {X(a, -1), Y(a, -1), X(a, 1), Y(a, -1), X(b, 1), Y(b, -1), X(b, -1), Y(b, -1)};
    quad(r, floor_q, darker(rgb(212, 216, 210), dk));
    quad(r, ceil_q, darker(rgb(174, 188, 184), dk));
    for (int side = -1; side <= 1; side += 2) {
        const float wall[8] = {X(a, side), Y(a, -1), X(a, side), Y(a, 1), X(b, side), Y(b, 1), X(b, side), Y(b, -1)};
        quad(r, wall, darker(rgb(194, 210, 202), dk));
        const float wainscot[8] = {X(a, side), (float)(296 - 120 * a), X(a, side), (float)(296 + 200 * a),
                                   X(b, side), (float)(296 + 200 * b), X(b, side), (float)(296 - 120 * b)};
        quad(r, wainscot, darker(rgb(156, 172, 168), dk));
    }
    bool flicker = k == 2 && fmod(5.0 * t, 4.0) < 0.7;
    const float light[8] = {(float)(640 - 60 * a), (float)(296 - 244 * a), (float)(640 + 60 * a), (float)(296 - 244 * a),
                            (float)(640 + 60 * b), (float)(296 - 244 * b), (float)(640 - 60 * b), (float)(296 - 244 * b)};
    quad(r, light, darker(flicker ? rgb(188, 196, 188) : rgb(252, 252, 238), dk));
}

void paint_hospital(SDL_Renderer* r, float t)
{
    static const double DEPTH[6] = {0.1, 0.2, 0.34, 0.56, 0.88, 1.4};
    // The slices reach down only to y = 646, which is 296 + 250 * 1.4, so this fill is what shows
    // in the rows below.
    fill_rect(r, 0, 0, 1280, 720, rgb(150, 166, 160));
    for (int k = 0; k <= 4; ++k) {
        corridor_segment(r, k, DEPTH[4 - k], DEPTH[5 - k], t);
    }
    // Closes the far end: at depth 0.1 the opening runs from 568 to 712 and from 271 to 321,
    // exactly this rectangle. A change to DEPTH[0] has to be carried over here.
    fill_rect(r, 568, 271, 144, 50, rgb(126, 142, 138));
    fill_rect(r, 606, 236, 68, 118, rgb(158, 174, 168));
    fill_rect(r, 606, 348, 68, 6, rgb(250, 244, 210));
    for (int c = 250; c <= 460; c += 70) {
        fill_rect(r, c, 442, 62, 13, rgb(92, 106, 124));
        fill_rect(r, c + 5, 455, 9, 38, rgb(74, 86, 102));
        fill_rect(r, c + 48, 455, 9, 38, rgb(74, 86, 102));
        fill_rect(r, c, 398, 62, 46, rgb(108, 124, 144));
        outline_rect(r, c, 398, 62, 46, rgb(70, 82, 98));
    }
}

}  // namespace

void bg_blank_room(SDL_Renderer* r, float t)
{
    paint_whitespace(r, t);
}

// Each picture lays opaque paint over the whole 1280 x 720 canvas, so it needs no clear beforehand
// and has to come before anything that should stay visible. The translucent details rely on the
// renderer blending by alpha.
void draw_background(SDL_Renderer* r, int id, float t)
{
    switch (id) {
    case 1: paint_picnic(r, t); break;
    case 2: paint_garage(r, t); break;
    case 3: paint_kitchen(r, t); break;
    case 4: paint_junk(r, t); break;
    case 5: paint_void(r, t); break;
    case 6: paint_portal(r, t); break;
    case 7: paint_diner(r, t); break;
    case 8: paint_black(r, t); break;
    case 9: paint_hospital(r, t); break;
    default: paint_whitespace(r, t); break;
    }
}
