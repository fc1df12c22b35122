/*
 * Draws the cast as flat shapes stacked from back to front around a foot point (x, y), where y is
 * the ground line and heights are negative offsets. For characters 1 to 7, draw_character takes
 * colours and measurements from FIGURES, hands them to the shared body and face routines, and adds
 * what is peculiar to one character through switches on its number. Character 8 has a routine of
 * its own. Nothing is kept between calls: motion comes from the time and talk arguments. Later
 * shapes cover earlier ones, so the order of calls is part of the picture.
 */
#include "character.h"

#include "draw.h"
#include "script.h"

#include <math.h>

const int SLOT_X[5] = {186, 404, 640, 876, 1094};

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
{
    return colour_rgba(r, g, b, a);
}

// dx and dy lead from the figure's foot point to the box's top left corner, so a box above the
// ground has a negative dy.
struct Box {
    int dx, dy, w, h;
};

// One row per cast member 1-7; details that differ go in the per-figure steps below.
struct FigureDef {
    uint32_t trousers, shoes, outline;
    Box torso;
    uint32_t torso_colour;
    uint32_t sleeve, hand;
    // Added to the height of the hand, so a positive drop lowers it and a negative one raises it:
    // -18 puts one hand of character 3 at y - 114 instead of y - 96.
    int drop_left, drop_right;
    uint32_t skin;
    int head_radius;
    uint32_t hair;
    int back_dy, back_radius;  // radius 0: no back disc
    Box fringe;
    int face_top;  // 0: the head disc is the face
    int eye_dy, eye_spacing, mouth_dy;
};

// Indexed directly by character number, which is why row 0 is empty; draw_character turns that
// number away. The values are positional, so adding or moving a field in FigureDef means editing
// each filled row.
const FigureDef FIGURES[8] = {
    {},
    {rgb(38, 38, 44), rgb(24, 24, 28), rgb(16, 16, 20), {-38, -152, 76, 78}, rgb(248, 248, 250), rgb(248, 248, 250), rgb(238, 232, 226), 0, 0, rgb(238, 232, 226), 42, rgb(16, 16, 20), -204, 44, {-45, -208, 90, 22}, -216, -198, 16, -174},
    {rgb(232, 120, 164), rgb(70, 44, 60), rgb(28, 18, 26), {-39, -152, 78, 78}, rgb(250, 246, 250), rgb(250, 246, 250), rgb(246, 216, 200), 0, 6, rgb(246, 216, 200), 42, rgb(248, 138, 186), -208, 46, {-46, -212, 92, 18}, -216, -198, 16, -174},
    {rgb(236, 236, 240), rgb(52, 52, 60), rgb(26, 18, 14), {-40, -152, 80, 78}, rgb(252, 148, 58), rgb(252, 148, 58), rgb(186, 126, 86), 4, -18, rgb(186, 126, 86), 42, rgb(38, 26, 22), -206, 45, {-45, -210, 90, 16}, -216, -198, 16, -174},
    {rgb(78, 84, 104), rgb(44, 44, 52), rgb(24, 20, 18), {-42, -162, 84, 88}, rgb(132, 190, 246), rgb(132, 190, 246), rgb(182, 124, 88), 2, 2, rgb(182, 124, 88), 43, rgb(34, 26, 24), -212, 46, {-46, -216, 92, 18}, -220, -202, 17, -176},
    {rgb(110, 104, 90), rgb(60, 58, 48), rgb(26, 30, 22), {-37, -150, 74, 76}, rgb(174, 216, 156), rgb(174, 216, 156), rgb(244, 218, 198), 8, 8, rgb(244, 218, 198), 41, rgb(226, 214, 148), -206, 44, {-44, -210, 88, 14}, -216, -198, 16, -174},
    {rgb(112, 108, 96), rgb(48, 48, 54), rgb(22, 24, 30), {-44, -156, 88, 96}, rgb(242, 246, 250), rgb(242, 246, 250), rgb(236, 208, 186), 0, -12, rgb(236, 208, 186), 43, rgb(148, 214, 236), 0, 0, {-46, -230, 92, 22}, 0, -197, 15, -174},
    {rgb(86, 112, 158), rgb(60, 56, 52), rgb(26, 22, 18), {-37, -148, 74, 74}, rgb(248, 222, 112), rgb(248, 222, 112), rgb(242, 208, 178), 6, 6, rgb(242, 208, 178), 41, rgb(118, 84, 56), -206, 44, {-44, -210, 88, 18}, -216, -198, 15, -174},
};

// Half-widths of the small round pupils, top row first.
const int PUPIL_NINE[9] = {0, 2, 3, 3, 4, 3, 3, 2, 0};
const int PUPIL_SEVEN[7] = {0, 2, 2, 3, 2, 2, 0};

void box(SDL_Renderer* r, int x, int y, const Box& b, uint32_t colour)
{
    fill_rect(r, x + b.dx, y + b.dy, b.w, b.h, colour);
}

// Parallel lines offset horizontally by -half..half.
void stroke(SDL_Renderer* r, int x1, int y1, int x2, int y2, int half, uint32_t colour)
{
    // This gives 2 * half + 1 lines, 15 for a half of 7. The offset is horizontal only, so it
    // thickens steep lines such as arms, while a level one would stay one pixel high.
    for (int o = -half; o <= half; ++o) {
        draw_line(r, x1 + o, y1, x2 + o, y2, colour);
    }
}

// Rows of given half-widths centred on (cx, cy).
void pupil(SDL_Renderer* r, int cx, int cy, const int* half_widths, int rows, uint32_t colour)
{
    // An odd count centres exactly: 9 rows run from cy - 4 to cy + 4. rows has to match the length
    // of half_widths.
    int top = cy - rows / 2;
    for (int i = 0; i < rows; ++i) {
        hline(r, cx - half_widths[i], cx + half_widths[i], top + i, colour);
    }
}

void face_ellipse(SDL_Renderer* r, int x, int top, uint32_t skin)
{
    for (int d = 0; d <= 54; ++d) {
        // An ellipse of half-width 34 and half-height 27 about row 27. 729 is 27 squared, which
        // keeps the root's argument between 0 and 1 over all 55 rows. At d = 9 the offset is -18,
        // the root about 0.745 and q is 25.
        int q = (int)floor(34.0 * sqrt(1.0 - (double)((d - 27) * (d - 27)) / 729.0));
        hline(r, x - q, x + q, top + d, skin);
    }
}

void torso_details(SDL_Renderer* r, int ch, int x, int y, uint32_t outline)
{
    switch (ch) {
    case 2:
        fill_rect(r, x - 42, y - 96, 84, 26, rgb(232, 120, 164));
        outline_rect(r, x - 42, y - 96, 84, 26, outline);
        break;
    case 3: fill_rect(r, x - 40, y - 122, 80, 8, rgb(252, 250, 246)); break;
    // Same left edge, top and width as this character's torso box, so a change to that row of
    // FIGURES has to be repeated here.
    case 4: fill_rect(r, x - 42, y - 162, 84, 12, rgb(248, 250, 252)); break;
    case 6:
        fill_rect(r, x - 6, y - 156, 12, 96, rgb(218, 226, 234));
        fill_rect(r, x - 40, y - 108, 26, 22, rgb(222, 230, 238));
        break;
    default: break;
    }
}

void hair_extras(SDL_Renderer* r, int ch, int x, int y, uint32_t hair)
{
    switch (ch) {
    case 1:
        fill_rect(r, x - 45, y - 208, 12, 42, hair);
        fill_rect(r, x + 33, y - 208, 12, 42, hair);
        break;
    case 2:
        disc(r, x - 40, y - 240, 22, hair);
        disc(r, x + 40, y - 240, 22, hair);
        triangle(r, x + 30, y - 250, x + 58, y - 262, x + 58, y - 236, rgb(250, 250, 252));
        triangle(r, x + 30, y - 250, x + 6, y - 262, x + 6, y - 236, rgb(250, 250, 252));
        disc(r, x + 30, y - 249, 6, rgb(232, 120, 164));
        break;
    case 3:
        for (int i = 0; i < 5; ++i) {
            triangle(r, x - 40 + 20 * i, y - 242, x - 28 + 20 * i, y - 268, x - 18 + 20 * i, y - 240, hair);
        }
        break;
    case 4:
        for (int i = 0; i <= 8; ++i) {
            draw_line(r, x - 44, y - 226 + i, x + 12, y - 238 + i, hair);
        }
        break;
    case 6:
        triangle(r, x - 48, y - 220, x - 10, y - 292, x + 16, y - 226, hair);
        triangle(r, x - 20, y - 226, x + 22, y - 284, x + 46, y - 218, hair);
        break;
    case 7:
        fill_rect(r, x - 44, y - 210, 10, 30, hair);
        fill_rect(r, x + 34, y - 210, 10, 30, hair);
        break;
    default: break;
    }
}

void draw_hair(SDL_Renderer* r, int ch, int x, int y, const FigureDef& d)
{
    if (d.back_radius > 0) {
        disc(r, x, y + d.back_dy, d.back_radius, d.hair);
    }
    if (ch == 6) {
        // The spikes stand behind the band; the unibrow sits on the bare head.
        hair_extras(r, ch, x, y, d.hair);
        box(r, x, y, d.fringe, d.hair);
        for (int i = 0; i < 7; ++i) {
            draw_line(r, x - 24, y - 215 + i, x + 24, y - 215 + i, rgb(22, 24, 30));
        }
        // Spikes and band are already drawn; going on would paint the band over the brow and then
        // the spikes over the band.
        return;
    }
    box(r, x, y, d.fringe, d.hair);
    hair_extras(r, ch, x, y, d.hair);
}

void idony_bat(SDL_Renderer* r, int x, int y, int f)
{
    // Three strokes from the same base: half-width 8 shows 2 pixels past half-width 6 as an
    // outline, and the short one is laid over the lower part as a grip. Multiplying the x offsets
    // by f mirrors the bat.
    stroke(r, x + 62 * f, y - 30, x + 74 * f, y - 176, 8, rgb(28, 18, 26));
    stroke(r, x + 62 * f, y - 30, x + 74 * f, y - 176, 6, rgb(162, 120, 78));
    stroke(r, x + 62 * f, y - 30, x + 66 * f, y - 84, 4, rgb(118, 84, 56));
    // The terms with f give the centre of a stud, and the plain -3 then steps to the left edge of
    // its 7 pixel square. Leaving that 3 unmirrored keeps the two sides alike: the first stud is
    // centred at x + 65 or x - 65.
    const int studs[4][2] = {
        {x + 62 * f + 3 * f - 3, y - 169},
        {x + 62 * f + 6 * f - 3, y - 147},
        {x + 62 * f + 9 * f - 3, y - 125},
        {x + 74 * f - 3, y - 103},
    };
    for (const auto& s : studs) {
        fill_rect(r, s[0], s[1], 7, 7, rgb(214, 214, 222));
        fill_rect(r, s[0] + 2, s[1] + 2, 3, 3, rgb(28, 18, 26));
    }
}

void tamsin_ball(SDL_Renderer* r, int x, int y, float t)
{
    int u = (int)(20.0 * fabs(sin(3.0 * t)));
    disc(r, x + 46, y - 176 + u, 17, rgb(228, 118, 44));
    for (int i = 0; i < 3; ++i) {
        hline(r, x + 30, x + 62, y - 177 + u + i, rgb(26, 18, 14));
        draw_line(r, x + 45 + i, y - 192 + u, x + 45 + i, y - 160 + u, rgb(26, 18, 14));
    }
}

void fenwick_crown(SDL_Renderer* r, int x, int y)
{
    static const int CENTRE[7] = {0, 2, 2, 3, 2, 2, 0};
    for (int i = 0; i < 5; ++i) {
        int cx = x - 36 + 18 * i;
        int c = y - 238 + (i == 2 ? -6 : 0);
        disc(r, cx, c, 7, rgb(248, 232, 240));
        pupil(r, cx, c, CENTRE, 7, rgb(250, 206, 96));
    }
}

void fenwick_camera(SDL_Renderer* r, int x, int y)
{
    for (int i = 0; i < 3; ++i) {
        draw_line(r, x - 27 + i, y - 148, x - 1 + i, y - 116, rgb(70, 62, 54));
        draw_line(r, x + 25 + i, y - 148, x - 1 + i, y - 116, rgb(70, 62, 54));
    }
    fill_rect(r, x - 20, y - 118, 40, 26, rgb(58, 56, 60));
    disc(r, x, y - 105, 9, rgb(28, 28, 32));
    disc(r, x, y - 105, 5, rgb(126, 168, 196));
}

void maren_flask(SDL_Renderer* r, int x, int y, int f)
{
    for (int i = 0; i < 3; ++i) {
        draw_line(r, x + 9 + i, y - 166, x + 12 + i, y - 154, rgb(186, 226, 236, 220));
    }
    // Two pixels beyond the hand, which arm() places 42 pixels out, so the flask stays at the hand
    // on the side the figure faces.
    int cx = x + 44 * f;
    fill_rect(r, cx - 9, y - 96, 18, 26, rgb(206, 226, 236, 200));
    fill_rect(r, cx - 9, y - 86, 18, 16, rgb(112, 240, 148, 235));
    fill_rect(r, cx - 5, y - 106, 10, 12, rgb(206, 226, 236, 200));
    outline_rect(r, cx - 9, y - 96, 18, 26, rgb(22, 24, 30));
}

void zuruve_sweat(SDL_Renderer* r, int x, int y)
{
    for (int i = 0; i < 3; ++i) {
        draw_line(r, x + 33 + i, y - 190, x + 39 + i, y - 174, rgb(140, 200, 240, 220));
        draw_line(r, x - 35 + i, y - 190, x - 41 + i, y - 174, rgb(140, 200, 240, 220));
    }
}

void accessories(SDL_Renderer* r, int ch, int x, int y, int emotion, int f, float t)
{
    switch (ch) {
    case 2: idony_bat(r, x, y, f); break;
    case 3: tamsin_ball(r, x, y, t); break;
    case 5:
        fenwick_crown(r, x, y);
        fenwick_camera(r, x, y);
        break;
    case 6: maren_flask(r, x, y, f); break;
    case 7:
        if (emotion == AFRAID || emotion == SHOCK) {
            zuruve_sweat(r, x, y);
        }
        break;
    default: break;
    }
}

// Body, neck and head shapes are painted twice, first in the rim colour and then smaller in the
// hollow one, which leaves a thin border. Only the sway s depends on time, up to 9 pixels each
// way; eyes, mouth and drips are placed from hx and swing with the head.
void draw_something(SDL_Renderer* r, int x, int y, float t)
{
    const uint32_t rim = rgb(84, 56, 70);
    const uint32_t hollow = rgb(22, 17, 24);
    const uint32_t red = rgb(198, 40, 58);
    int s = (int)(9.0 * sin(0.9 * t));
    fill_rect(r, x - 46, y - 152, 92, 152, rim);
    fill_rect(r, x - 43, y - 149, 86, 149, hollow);
    triangle(r, x - 46, y - 150, x + 46, y - 150, x, y - 212, rim);
    triangle(r, x - 41, y - 152, x + 41, y - 152, x, y - 206, hollow);
    for (int i = 0; i <= 12; ++i) {
        // w goes from 0 at the shoulders to 1 at the head, so the foot of the neck stays over x
        // while its top arrives at x + s, under the head. At i = 6 the shift is half of s, k is 3
        // and the rim radius is 26.
        double w = i / 12.0;
        int k = (int)(6.0 * w);
        int cx = x + (int)(w * s);
        disc_rows(r, cx, y - 212 - 13 * i + k, 32 - 2 * k, rim);
        disc_rows(r, cx, y - 210 - 13 * i + k, 28 - 2 * k, hollow);
    }
    int hx = x + s;
    disc(r, hx, y - 372, 33, rim);
    disc(r, hx, y - 372, 30, hollow);
    fill_rect(r, hx - 36, y - 382, 72, 30, rim);
    fill_rect(r, hx - 33, y - 380, 66, 26, hollow);
    for (int side = -1; side <= 1; side += 2) {
        disc(r, hx + 12 * side, y - 370, 9, rgb(238, 234, 228));
        pupil(r, hx + 12 * side, y - 369, PUPIL_NINE, 9, red);
    }
    for (int row = y - 352; row <= y - 348; ++row) {
        hline(r, hx - 15, hx + 15, row, red);
    }
    const uint32_t drip = rgb(150, 22, 36, 220);
    fill_rect(r, hx - 12, y - 348, 3, 21, drip);
    fill_rect(r, hx - 1, y - 348, 3, 30, drip);
    fill_rect(r, hx + 10, y - 348, 3, 39, drip);
}

// A stroke of three lines: (x1, a..a+2) to (x2, b..b+2).
void mouth_stroke(SDL_Renderer* r, int x1, int a, int x2, int b, uint32_t colour)
{
    for (int i = 0; i < 3; ++i) {
        draw_line(r, x1, a + i, x2, b + i, colour);
    }
}

}  // namespace

// Trousers come first because the shoes overlap them by two rows: trousers end at y - 12 and shoes
// start at y - 14. The shoes end at y, which makes y the ground line.
void legs(const FigureContext& c, uint32_t trousers, uint32_t shoes, uint32_t outline)
{
    SDL_Renderer* r = c.renderer;
    const Box parts[4] = {{-26, -74, 22, 62}, {4, -74, 22, 62}, {-32, -14, 30, 14}, {2, -14, 30, 14}};
    for (int i = 0; i < 4; ++i) {
        box(r, c.x, c.y, parts[i], i < 2 ? trousers : shoes);
        outline_rect(r, c.x + parts[i].dx, c.y + parts[i].dy, parts[i].w, parts[i].h, outline);
    }
}

// side is -1 for the left of the canvas or 1 for the right, and mirrors the x offsets. Outline and
// fill differ by 2 in half-width and in radius, which gives an even edge. The hand comes after the
// sleeve and hides its end.
void arm(const FigureContext& c, int side, uint32_t sleeve, uint32_t hand, uint32_t outline, int drop)
{
    SDL_Renderer* r = c.renderer;
    int sx = c.x + 30 * side;
    int hx = c.x + 42 * side;
    stroke(r, sx, c.y - 150, hx, c.y - 100 + drop, 7, outline);
    stroke(r, sx, c.y - 150, hx, c.y - 100 + drop, 5, sleeve);
    disc(r, hx, c.y - 96 + drop, 8, outline);
    disc(r, hx, c.y - 96 + drop, 6, hand);
}

void head(const FigureContext& c, uint32_t skin, uint32_t outline, int radius)
{
    disc(c.renderer, c.x, c.y - 196, radius + 3, outline);
    disc(c.renderer, c.x, c.y - 196, radius, skin);
}

void draw_eyes(SDL_Renderer* r, int x, int y, int spacing, int emotion, int facing, uint32_t colour)
{
    int g = facing >= 1 ? 2 : -2;
    int eyes[2] = {x - spacing + g, x + spacing + g};
    const uint32_t white = rgb(252, 252, 250);
    int left = eyes[0];
    int right = eyes[1];
    switch (emotion) {
    case HAPPY:
        for (int e : eyes) {
            for (int s = 0; s < 5; ++s) {
                draw_line(r, e - 11 + s, y + 3, e - 2 + s, y - 6, colour);
                draw_line(r, e - 2 + s, y - 6, e + 7 + s, y + 3, colour);
            }
        }
        break;
    case SAD:
    case ANGRY: {
        for (int e : eyes) {
            ellipse(r, e, y + 2, 5, 6, colour);
        }
        int lines = emotion == SAD ? 3 : 5;
        int high = emotion == SAD ? -12 : -14;
        int reach = emotion == SAD ? 9 : 10;
        int inner = emotion == SAD ? 7 : 8;
        // The brows mirror each other across the nose and both reach y - 7 at their inner ends.
        // ANGRY starts 14 above the eye line against 12 for SAD and has five lines instead of
        // three, so its brow is steeper and heavier.
        for (int i = 0; i < lines; ++i) {
            draw_line(r, left - reach, y + high + i, left + inner, y - 7 + i, colour);
            draw_line(r, right - inner, y - 7 + i, right + reach, y + high + i, colour);
        }
        break;
    }
    case AFRAID:
        for (int e : eyes) {
            disc(r, e, y, 9, white);
        }
        disc(r, left, y, 9, (colour & 0x00FFFFFFu) | (60u << 24));
        for (int e : eyes) {
            pupil(r, e, y + 2, PUPIL_NINE, 9, colour);
        }
        break;
    case SMUG:
        for (int e : eyes) {
            for (int row = y - 5; row <= y - 1; ++row) {
                hline(r, e - 9, e + 9, row, colour);
            }
            ellipse(r, e + 2, y + 3, 4, 3, colour);
        }
        break;
    case SHOCK:
        for (int e : eyes) {
            disc(r, e, y, 11, white);
            pupil(r, e, y, PUPIL_SEVEN, 7, colour);
        }
        break;
    case TIRED:
        for (int e : eyes) {
            for (int row = y - 4; row <= y; ++row) {
                hline(r, e - 9, e + 9, row, colour);
            }
            for (int row = y + 7; row <= y + 9; ++row) {
                // The mask keeps the three colour channels and clears the top byte, where 120
                // becomes the new alpha, so the mark under the eye is a fainter shade of the eye
                // colour.
                hline(r, e - 6, e + 6, row, (colour & 0x00FFFFFFu) | (120u << 24));
            }
        }
        break;
    default:
        for (int e : eyes) {
            ellipse(r, e, y, 5, 7, colour);
        }
        break;
    }
}

void draw_mouth(SDL_Renderer* r, int x, int y, int emotion, uint32_t colour, float talk)
{
    // Speech takes precedence over emotion: a talk value above 0.05 replaces the mouth with an
    // oval whose half-height is 4 plus the whole part of 9 * talk, so 0.5 gives 8 and 1 gives 13.
    // At or below the threshold the expression returns.
    if (talk > 0.05f) {
        ellipse(r, x, y, 9, 4 + (int)(9.0f * talk), colour);
        return;
    }
    switch (emotion) {
    case HAPPY:
        mouth_stroke(r, x - 12, y - 4, x - 3, y + 3, colour);
        mouth_stroke(r, x - 3, y + 3, x + 12, y - 5, colour);
        break;
    case SAD:
        mouth_stroke(r, x - 11, y + 3, x, y - 4, colour);
        mouth_stroke(r, x, y - 4, x + 11, y + 3, colour);
        break;
    case ANGRY:
        outline_rect(r, x - 11, y - 4, 22, 10, colour);
        for (int row = y; row <= y + 2; ++row) {
            hline(r, x - 11, x + 11, row, rgb(220, 130, 130));
        }
        break;
    case AFRAID: ellipse(r, x, y, 5, 6, colour); break;
    case SMUG: mouth_stroke(r, x - 12, y + 2, x + 10, y - 5, colour); break;
    case SHOCK: ellipse(r, x, y + 1, 8, 10, colour); break;
    case TIRED:
        mouth_stroke(r, x - 10, y - 1, x - 2, y + 2, colour);
        mouth_stroke(r, x - 2, y + 2, x + 10, y - 1, colour);
        break;
    default:
        for (int row = y - 1; row <= y + 1; ++row) {
            hline(r, x - 9, x + 9, row, colour);
        }
        break;
    }
}

void draw_character(SDL_Renderer* r, int character, int x, int y, int emotion, int facing, float talk, float t)
{
    if (character < 1 || character > 8) {
        return;
    }
    if (character == 8) {
        draw_something(r, x, y, t);
        return;
    }
    const FigureDef& d = FIGURES[character];
    FigureContext c{r, x, y};
    legs(c, d.trousers, d.shoes, d.outline);
    box(r, x, y, d.torso, d.torso_colour);
    outline_rect(r, x + d.torso.dx, y + d.torso.dy, d.torso.w, d.torso.h, d.outline);
    torso_details(r, character, x, y, d.outline);
    int drop_left = d.drop_left;
    int drop_right = d.drop_right;
    // Both hands go up 20 pixels from this character's usual drop of 6. Local copies are changed
    // because FIGURES is const and shared by all calls.
    if (character == 7 && emotion == AFRAID) {
        drop_left = drop_right = -14;
    }
    arm(c, -1, d.sleeve, d.hand, d.outline, drop_left);
    arm(c, 1, d.sleeve, d.hand, d.outline, drop_right);
    head(c, d.skin, d.outline, d.head_radius);
    draw_hair(r, character, x, y, d);
    // The hair disc from draw_hair covers most of the head, so the face is laid on top afterwards
    // and before eyes and mouth. Character 6 has no such disc, and its face_top of 0 skips this
    // step.
    if (d.face_top != 0) {
        face_ellipse(r, x, y + d.face_top, d.skin);
    }
    // Reduced to 1 or -1 because the accessories multiply offsets by f; a 0 passed on would
    // collapse the bat and the flask onto the middle of the figure.
    int f = facing >= 1 ? 1 : -1;
    draw_eyes(r, x, y + d.eye_dy, d.eye_spacing, emotion, f, d.outline);
    draw_mouth(r, x, y + d.mouth_dy, emotion, d.outline, talk);
    accessories(r, character, x, y, emotion, f, t);
}
