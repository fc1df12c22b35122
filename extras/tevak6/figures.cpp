/*
 * Draws the arrows, health icons, characters and props from the primitives of draw.h, with
 * positions written as pixel offsets from an anchor. Shapes are painted back to front, often as a
 * dark shape with a smaller coloured one on top, so the order of calls decides what is visible and
 * where a border remains. The characters take a value p that lifts them and, for two of them, a
 * lane and a pose value that shift the body and place the arm. No state is kept between calls
 * beyond the colour and blend mode left on the renderer.
 */
#include "figures.h"

#include "draw.h"
#include "songs.h"

#include <math.h>

namespace {

constexpr float PI = 3.14159265358979f;

// A band of n lines from shoulder to hand.
void limb(SDL_Renderer* r, int x1, int y1, int x2, int y2, int n, uint32_t colour)
{
    // thick_line centres the band on the shoulder-to-hand line, so a wide dark limb under a
    // narrower coloured one leaves an even border.
    thick_line(r, x1, y1, x2, y2, n, colour);
}

// Parallel slanted lines: a leg, i = 0 .. n - 1 shifted right by i.
void leg(SDL_Renderer* r, int x1, int y1, int x2, int y2, int n, uint32_t colour)
{
    pen(r, colour);
    for (int i = 0; i < n; ++i) {
        // The shift is horizontal whatever the slope, so x1 and x2 are the left edge of the leg,
        // not its centre.
        SDL_RenderDrawLine(r, x1 + i, y1, x2 + i, y2);
    }
}

}  // namespace

// Turns a unit arrow that points up, with its tip at index 0, and scales it by c. The results are
// offsets from the arrow's centre, not screen positions. Since y grows downwards, a positive angle
// turns clockwise: for LANE_RIGHT and c = 100 the tip (0, -0.54) becomes (54, 0). Any lane without
// a case of its own keeps the upward arrow.
void arrow_points(int lane, float c, float out_x[7], float out_y[7])
{
    static const float X[7] = {0.0f, 0.52f, 0.23f, 0.23f, -0.23f, -0.23f, -0.52f};
    static const float Y[7] = {-0.54f, -0.02f, -0.02f, 0.48f, 0.48f, -0.02f, -0.02f};
    float a = 0.0f;
    switch (lane) {
    case LANE_LEFT: a = -PI / 2.0f; break;
    case LANE_DOWN: a = PI; break;
    case LANE_RIGHT: a = PI / 2.0f; break;
    default: break;
    }
    const float ca = cosf(a);
    const float sa = sinf(a);
    for (int i = 0; i < 7; ++i) {
        out_x[i] = (X[i] * ca - Y[i] * sa) * c;
        out_y[i] = (X[i] * sa + Y[i] * ca) * c;
    }
}

void draw_arrow_shape(SDL_Renderer* r, int lane, uint32_t colour, float cx, float cy, float size)
{
    // The first three triangles form the head and the last two the shaft. They meet along edges
    // without overlapping, so a translucent colour is not blended twice inside the arrow. The
    // indices rely on the point order of arrow_points.
    static const int indices[15] = {0, 1, 2, 0, 2, 5, 0, 5, 6, 2, 3, 4, 2, 4, 5};
    float px[7];
    float py[7];
    arrow_points(lane, size, px, py);
    // Sets the blend mode for the geometry; the colour comes from the vertices.
    pen(r, colour);
    SDL_Color c{(Uint8)colour, (Uint8)(colour >> 8), (Uint8)(colour >> 16), (Uint8)(colour >> 24)};
    SDL_Vertex v[7];
    for (int i = 0; i < 7; ++i) {
        v[i] = SDL_Vertex{{cx + px[i], cy + py[i]}, c, {0.0f, 0.0f}};
    }
    SDL_RenderGeometry(r, nullptr, v, 7, indices, 15);
}

void draw_health_icon(SDL_Renderer* r, int x, int kind, float health)
{
    const uint32_t dark = colour_rgba(8, 8, 14);
    // The two discs span rows 632 to 690 and 638 to 684, so both are centred on row 661 and leave
    // a dark rim.
    disc(r, x, 632, 58, dark);
    disc(r, x, 638, 46, kind == 1 ? colour_rgba(230, 235, 243) : colour_rgba(91, 54, 132));
    if (kind == 1) {
        triangle(r, x - 21, 652, x - 6, 629, x + 4, 653, dark);
        triangle(r, x - 4, 649, x + 18, 631, x + 21, 656, colour_rgba(62, 215, 255));
    }
    fill(r, x - 14, 660, 5, 7, dark);
    fill(r, x + 8, 660, 5, 7, dark);
    // The two limits lie equally far from 1, so the icons react at mirrored health values: kind 1
    // below 0.45, any other kind above 1.55. A value exactly on a limit does not count as losing.
    const bool losing = kind == 1 ? health < 0.45f : health > 1.55f;
    for (int k = 0; k < 3; ++k) {
        if (losing) {
            // The losing mouth rises to the right by 6 rows; the other one falls by 5.
            line(r, x - 10, 674 + k, x + 11, 668 + k, dark);
        } else {
            line(r, x - 10, 669 + k, x + 11, 674 + k, dark);
        }
    }
}

void draw_microphone(SDL_Renderer* r, int x, int y, int d)
{
    pen(r, colour_rgba(12, 13, 19));
    for (int k = -4; k <= 4; ++k) {
        // d sets the lean of the handle: its lower end is 10 * d pixels to the side, so -1 leans
        // left and 1 right. The head is drawn afterwards and covers the upper end.
        SDL_RenderDrawLine(r, x + k, y, x + 10 * d + k, y + 31);
    }
    disc(r, x, y - 10, 20, colour_rgba(9, 10, 15));
    disc(r, x, y - 6, 12, colour_rgba(108, 112, 130));
    pen(r, colour_rgba(203, 208, 219));
    for (int k = -1; k <= 1; ++k) {
        SDL_RenderDrawLine(r, x - 5, y + k, x + 5, y + k);
    }
}

void draw_red_hand(SDL_Renderer* r, int x, int y, int k, float s)
{
    const uint32_t dark = colour_rgba(27, 1, 6);
    const uint32_t red = colour_rgba(172, 18, 43, 210);
    disc(r, x, y - 12 * k, 24 * k, dark);
    disc(r, x, y - 9 * k, 18 * k, red);
    for (int j = 0; j < 5; ++j) {
        // With s = 0 the five fingers run from -2.5 to -0.98 radians, where the sine is negative
        // and therefore points up the screen. s tilts the whole fan slightly.
        const float a = -2.5f + 0.38f * (float)j + 0.05f * s;
        const int dx = (int)(28.0f * (float)k * cosf(a));
        const int dy = (int)(28.0f * (float)k * sinf(a));
        // Dark and red alternate finger by finger, so a later finger's dark edge also crosses the
        // red of earlier ones near the palm.
        thick_line(r, x, y, x + dx, y + dy, 7 * k + 1, dark);
        thick_line(r, x, y, x + dx, y + dy, 4 * k + 1, red);
    }
    const int sway = (int)(6.0f * s);
    pen(r, dark);
    for (int j = -9 * k; j <= 9 * k; ++j) {
        // Sway moves the lower end alone, so the arm leans while staying attached to the palm.
        SDL_RenderDrawLine(r, x + j, y + 4 * k, x + j + sway, y + 55 * k);
    }
    pen(r, red);
    for (int j = -6 * k; j <= 6 * k; ++j) {
        SDL_RenderDrawLine(r, x + j, y + 4 * k, x + j + sway, y + 55 * k);
    }
}

void draw_speaker(SDL_Renderer* r, int x, int y, int w, int h, float p)
{
    // Whole pixels added to the outer radii, with half of that for the inner ones. p = 0.7 gives f
    // = 2, so the outer discs grow by 2 and the inner by 1; p below 0.25 changes nothing.
    const int f = (int)(4.0f * p);
    const int cx = x + w / 2;
    if (w > 0 && h > 0) {
        fill(r, x + 8, y + 10, w, h, colour_rgba(0, 0, 0, 140));
        fill(r, x, y, w, h, colour_rgba(36, 38, 49));
    }
    outline(r, x, y, w, h, colour_rgba(8, 8, 12));
    disc_at(r, cx, y + h / 3, f + w / 5, colour_rgba(12, 13, 20));
    disc_at(r, cx, y + h / 3, f / 2 + w / 8, colour_rgba(76, 80, 94));
    disc_at(r, cx, y + 3 * h / 4, f + w / 4, colour_rgba(10, 11, 18));
    disc_at(r, cx, y + 3 * h / 4, f / 2 + w / 7, colour_rgba(92, 96, 111));
}

void draw_companion(SDL_Renderer* r, int y0, float p)
{
    // The body hangs from b, which rises by up to 9 pixels as p goes to 1, while the shoes and
    // speaker use y0 and stay put. The legs join the two and stretch.
    const int b = y0 - (int)(9.0f * p);
    const uint32_t ink = colour_rgba(19, 16, 28);
    const uint32_t dress = colour_rgba(255, 88, 143);
    // Drawn first so that the figure stands in front. Its middle, 554 + 172 / 2 = 640, is also the
    // column the head is centred on.
    draw_speaker(r, 554, y0 + 75, 172, 180, 0.7f * p);
    leg(r, 605, b + 129, 568, y0 + 184, 21, ink);
    leg(r, 654, b + 129, 691, y0 + 184, 21, ink);
    fill(r, 588, y0 + 176, 41, 17, dress);
    fill(r, 652, y0 + 176, 41, 17, dress);
    fill(r, 592, b + 72, 96, 70, ink);
    fill(r, 600, b + 77, 80, 59, dress);
    disc(r, 640, b - 6, 96, ink);
    disc(r, 640, b + 5, 80, colour_rgba(235, 184, 158));
    disc(r, 613, b - 4, 56, colour_rgba(93, 45, 93));
    disc(r, 665, b - 10, 60, colour_rgba(93, 45, 93));
    // The eyes must follow the two hair discs, which reach down to b + 52 and b + 50 and would
    // otherwise cover part of them.
    fill(r, 619, b + 48, 8, 7, ink);
    fill(r, 655, b + 48, 8, 7, ink);
    pen(r, colour_rgba(132, 53, 76));
    for (int k = 0; k < 3; ++k) {
        SDL_RenderDrawLine(r, 632, b + 67 + k, 651, b + 67 + k);
    }
}

void draw_echo(SDL_Renderer* r, int x, int y, int lane, float p, float pose)
{
    const uint32_t ink = colour_rgba(19, 16, 31);
    const uint32_t shirt = colour_rgba(140, 97, 255);
    const uint32_t hair = colour_rgba(56, 43, 100);
    const bool posing = pose > 0.0f;
    int g = x;
    int H = y;
    // Without a pose the lane is ignored. With one, left and right shift the whole figure
    // sideways, and down and up move it vertically; the lift from p is then added. LANE_UP with p
    // = 0.5 gives H = y - 10 - 5.
    if (posing) {
        g += lane == LANE_LEFT ? -18 : lane == LANE_RIGHT ? 18 : 0;
        H += lane == LANE_DOWN ? 13 : lane == LANE_UP ? -10 : 0;
    }
    H -= (int)(11.0f * p);
    leg(r, g - 32, H + 149, g - 43, H + 204, 23, ink);
    leg(r, g + 6, H + 149, g + 22, H + 204, 23, ink);
    fill(r, g - 57, H + 197, 52, 20, colour_rgba(255, 78, 151));
    fill(r, g + 8, H + 197, 53, 20, colour_rgba(255, 78, 151));
    fill(r, g - 49, H + 88, 98, 84, ink);
    fill(r, g - 42, H + 91, 84, 72, shirt);
    fill(r, g - 42, H + 112, 84, 10, colour_rgba(255, 82, 160));

    // The arm is on the left except in a right pose. An up pose raises the hand by 49 pixels; a
    // down pose keeps the resting arm and moves the body alone.
    const bool right = posing && lane == LANE_RIGHT;
    const int hand_x = right ? g + 70 : g - 72;
    const int hand_y = posing && lane == LANE_UP ? H + 55 : H + 104;
    const int shoulder_x = right ? g + 36 : g - 36;
    // Widths 23 and 15 leave 4 dark lines on either side. The head comes later and so lies over
    // the arm where they meet.
    limb(r, shoulder_x, H + 104, hand_x, hand_y, 23, ink);
    limb(r, shoulder_x, H + 104, hand_x, hand_y, 15, shirt);

    disc(r, g, H - 1, 112, ink);
    disc(r, g, H + 13, 92, colour_rgba(226, 177, 151));
    disc(r, g - 26, H + 10, 66, hair);
    disc(r, g + 24, H + 3, 70, hair);
    triangle(r, g - 46, H + 43, g - 13, H - 15, g + 2, H + 48, hair);
    triangle(r, g - 4, H + 37, g + 32, H - 9, g + 47, H + 55, shirt);
    fill(r, g - 27, H + 60, 11, 7, ink);
    fill(r, g + 17, H + 58, 11, 7, ink);
    pen(r, colour_rgba(132, 54, 80));
    for (int k = 0; k < 4; ++k) {
        SDL_RenderDrawLine(r, g - 13, H + 84 + k, g + 15, H + 81 + k);
    }
    SDL_RenderDrawLine(r, g - 13, H + 88, g + 15, H + 85);
    draw_microphone(r, hand_x, hand_y - 5, -1);
}

void draw_hero(SDL_Renderer* r, int x, int y, int lane, float p, float pose)
{
    const uint32_t ink = colour_rgba(15, 15, 23);
    const uint32_t shirt = colour_rgba(235, 238, 244);
    const uint32_t blue = colour_rgba(70, 221, 255);
    const bool posing = pose > 0.0f;
    int f = x;
    int H = y;
    if (posing) {
        f += lane == LANE_LEFT ? -15 : lane == LANE_RIGHT ? 15 : 0;
        H += lane == LANE_DOWN ? 14 : lane == LANE_UP ? -9 : 0;
    }
    H -= (int)(10.0f * p);
    leg(r, f - 36, H + 150, f - 42, H + 205, 25, ink);
    leg(r, f + 7, H + 150, f + 22, H + 202, 25, ink);
    fill(r, f - 51, H + 195, 49, 22, colour_rgba(63, 224, 255));
    fill(r, f + 9, H + 193, 53, 22, colour_rgba(63, 224, 255));
    fill(r, f - 48, H + 84, 94, 85, ink);
    fill(r, f - 42, H + 88, 82, 75, shirt);
    triangle(r, f - 42, H + 88, f + 40, H + 88, f, H + 144, colour_rgba(216, 220, 231));
    fill(r, f - 20, H + 117, 40, 11, blue);

    // At rest the arm takes the right-lane position, but the body gets no sideways shift. hand_x
    // and hand_y start with that position, which is why LANE_RIGHT has no branch below.
    const int pose_lane = posing ? lane : LANE_RIGHT;
    int hand_x = f + 76;
    int hand_y = H + 104;
    if (pose_lane == LANE_LEFT) {
        hand_x = f - 72;
    } else if (pose_lane == LANE_UP) {
        hand_x = f + 62;
        hand_y = H + 58;
    } else if (pose_lane == LANE_DOWN) {
        hand_x = f + 62;
        hand_y = H + 145;
    }
    // The shoulder has to change sides together with the hand, or the arm would cross the chest.
    const int shoulder_x = pose_lane == LANE_LEFT ? f - 34 : f + 34;
    limb(r, shoulder_x, H + 103, hand_x, hand_y, 25, ink);
    limb(r, shoulder_x, H + 103, hand_x, hand_y, 17, shirt);

    disc(r, f, H + 1, 108, ink);
    disc(r, f, H + 12, 92, colour_rgba(234, 187, 156));
    triangle(r, f - 48, H + 53, f - 25, H - 7, f - 5, H + 36, ink);
    triangle(r, f - 20, H + 25, f + 5, H - 13, f + 18, H + 39, ink);
    triangle(r, f + 5, H + 28, f + 38, H - 1, f + 43, H + 48, ink);
    triangle(r, f + 17, H + 22, f + 28, H + 6, f + 22, H + 55, blue);
    fill(r, f - 26, H + 60, 10, 8, ink);
    fill(r, f + 18, H + 59, 10, 8, ink);
    pen(r, colour_rgba(113, 57, 73));
    for (int row = H + 82; row <= H + 86; ++row) {
        SDL_RenderDrawLine(r, f - 12, row, f + 15, row + 1);
    }
    // The handle leans left just for the left pose, the one case where the hand is on that side.
    draw_microphone(r, hand_x, hand_y - 4, posing && lane == LANE_LEFT ? -1 : 1);
}
