/*
 * Describes the school characters and item icons as tables of simple pieces and paints them
 * through one shared loop. paintSchoolCharacters and paintSchoolIcons hand each table to
 * paintFigure, which turns every piece into a Painter or miniText call. Positions are absolute
 * sheet pixels, so moving a figure means changing all its pieces. Tables run from back to front,
 * because a later piece overwrites an earlier one.
 */
#include "game/school/Tevak4Art.h"

namespace tevak2::school {
namespace {

// Decides how paintFigure reads a piece's numbers; a new shape needs a case in its switch.
enum class FigShape : uint8_t { Rect, Ellipse, Pixel, Ring, Label };

// One piece of a figure: a rect (x, y, w, h), an ellipse or ring (centre x, y, radii rx, ry),
// a pixel (x, y) or a 5 x 7 label at (x, y).
struct FigPiece {
    FigShape shape;
    int x, y;
    // Floats because they double as radii, such as 3.4; paintFigure casts them back to whole
    // pixels for a rect.
    float w, h;
    Rgba c;
    // Read for the Label shape alone, where it must be set; the helpers below leave it null.
    const char* label = nullptr;
};

// The first pixel is included: x 148 with width 24 covers 148 to 171.
constexpr FigPiece figRect(int x, int y, int w, int h, Rgba c)
{
    return {FigShape::Rect, x, y, static_cast<float>(w), static_cast<float>(h), c};
}
// x and y are the centre here, not the top left corner as in figRect.
constexpr FigPiece figOval(int x, int y, float rx, float ry, Rgba c)
{
    return {FigShape::Ellipse, x, y, rx, ry, c};
}
// The size of 1 x 1 only fills the fields; a pixel is painted from its position and colour.
constexpr FigPiece figDot(int x, int y, Rgba c)
{
    return {FigShape::Pixel, x, y, 1.0f, 1.0f, c};
}

// Cell 2, from x 128 to 191. The wide body rect comes before the light strip and the narrow red
// one on it, and the dark line at x 159 splits one block into two legs.
const FigPiece kPrincipal[] = {
    figOval(160, 84, 12, 13, {224, 194, 168}), figRect(149, 72, 22, 5, {60, 62, 70}),   figRect(154, 80, 5, 2, {50, 52, 60}),
    figRect(162, 80, 5, 2, {50, 52, 60}),      figDot(156, 83, {30, 32, 40}),          figDot(164, 83, {30, 32, 40}),
    figRect(155, 92, 10, 2, {120, 90, 80}),    figRect(146, 98, 28, 58, {44, 50, 74}),  figRect(157, 98, 6, 20, {236, 236, 232}),
    figRect(159, 100, 3, 22, {150, 40, 44}),   figRect(148, 104, 5, 4, {210, 180, 90}), figRect(140, 100, 6, 30, {44, 50, 74}),
    figRect(174, 100, 6, 30, {44, 50, 74}),    figRect(148, 156, 24, 22, {30, 34, 48}), figRect(159, 156, 2, 22, {22, 25, 36}),
    figRect(145, 176, 13, 6, {20, 20, 24}),    figRect(162, 176, 13, 6, {20, 20, 24}),
};

// Cell 3, from x 192 to 255. The two orange side pieces come before the head, which spans 211 to
// 237 and hides all but their outer edges; the fringe comes after it and lies on top.
const FigPiece kSkipsy[] = {
    figRect(210, 98, 8, 8, {226, 140, 60}),        figRect(230, 98, 8, 8, {226, 140, 60}),
    figOval(224, 104, 13, 13, {240, 206, 180}),    figRect(214, 94, 20, 6, {226, 140, 60}),
    figOval(219, 103, 3.4f, 4.2f, {252, 252, 252}), figOval(229, 103, 3.4f, 4.2f, {252, 252, 252}),
    figOval(219, 104, 1.5f, 2.5f, {40, 60, 110}),  figOval(229, 104, 1.5f, 2.5f, {40, 60, 110}),
    figRect(220, 112, 8, 2, {170, 80, 80}),        figRect(216, 118, 16, 26, {210, 64, 84}),
    figRect(212, 140, 24, 6, {210, 64, 84}),       figRect(208, 120, 8, 4, {240, 206, 180}),
    figRect(232, 120, 8, 4, {240, 206, 180}),      figRect(206, 116, 4, 8, {120, 80, 40}),
    figRect(238, 116, 4, 8, {120, 80, 40}),        figRect(218, 146, 4, 26, {240, 206, 180}),
    figRect(226, 146, 4, 26, {240, 206, 180}),     figRect(216, 172, 16, 5, {240, 240, 244}),
    figRect(215, 177, 18, 5, {150, 40, 50}),
};

// Cell 4, from x 256 to 319. The head's last row is 157, and the bristles that
// paintSchoolCharacters adds start at row 158 from the same x of 272, so the two must be moved
// together.
const FigPiece kBroom[] = {
    figRect(285, 74, 6, 74, {168, 122, 62}),     figRect(285, 74, 2, 74, {190, 146, 82}),   figOval(283, 94, 4, 4.6f, {250, 250, 250}),
    figOval(293, 94, 4, 4.6f, {250, 250, 250}),  figOval(284, 95, 1.5f, 2.5f, {20, 20, 24}), figOval(294, 95, 1.5f, 2.5f, {20, 20, 24}),
    figRect(272, 148, 32, 10, {150, 108, 54}),
};

// Cell 5, from x 320 to 383. The label is written out as a plain aggregate because no helper takes
// a text; its three characters cover x 341 to 357, within the body's 334 to 369.
const FigPiece kHugUnit[] = {
    figRect(338, 90, 28, 22, {176, 182, 192}),  figRect(341, 94, 22, 13, {40, 46, 60}),    figOval(352, 100, 4.5f, 4, {240, 90, 120}),
    figRect(350, 98, 2, 2, {40, 46, 60}),       figRect(353, 98, 2, 2, {40, 46, 60}),      figRect(346, 84, 12, 6, {150, 156, 166}),
    figRect(351, 76, 3, 8, {150, 156, 166}),    figOval(352, 75, 3, 3, {240, 90, 120}),    figRect(334, 112, 36, 40, {140, 146, 158}),
    figRect(344, 116, 16, 12, {208, 214, 222}), {FigShape::Label, 341, 132, 1, 1, {250, 214, 90}, "2ND"},
    figOval(344, 144, 3, 3, {250, 214, 90}),    figRect(324, 114, 10, 6, {140, 146, 158}), figRect(370, 114, 10, 6, {140, 146, 158}),
    figRect(324, 114, 4, 18, {140, 146, 158}),  figRect(376, 114, 4, 18, {140, 146, 158}), figRect(338, 152, 28, 14, {96, 100, 110}),
    figOval(352, 172, 14, 9, {60, 62, 70}),     figOval(352, 172, 6, 4, {110, 112, 120}),
};

// Cell 6, from x 384 to 447. The folded arms are one band across the body, with a skin-coloured
// block laid over each end.
const FigPiece kHallTax[] = {
    figRect(402, 78, 28, 8, {90, 60, 130}),    figRect(424, 84, 10, 4, {90, 60, 130}),    figOval(416, 94, 14, 13, {226, 186, 150}),
    figRect(409, 90, 6, 2, {70, 50, 40}),      figRect(418, 90, 6, 2, {70, 50, 40}),      figDot(411, 94, {30, 26, 24}),
    figDot(421, 94, {30, 26, 24}),            figRect(411, 102, 10, 2, {120, 70, 60}),   figRect(392, 110, 48, 46, {118, 82, 52}),
    figRect(392, 110, 48, 6, {96, 66, 42}),    figRect(396, 126, 40, 8, {96, 66, 42}),    figRect(396, 126, 10, 8, {226, 186, 150}),
    figRect(426, 126, 10, 8, {226, 186, 150}), figRect(400, 156, 32, 20, {60, 64, 90}),   figRect(415, 156, 2, 20, {46, 50, 74}),
    figRect(398, 176, 16, 6, {40, 34, 30}),    figRect(418, 176, 16, 6, {40, 34, 30}),
};

// Cell 7, from x 448 to 511. The second rect is inset by 2 pixels on every side, so the first
// remains visible as a border.
const FigPiece kSocks[] = {
    figRect(455, 73, 50, 110, {16, 18, 28}),       figRect(457, 75, 46, 106, {66, 58, 112}),    figOval(480, 111, 17, 23, {205, 184, 202}),
    figRect(465, 88, 30, 8, {44, 31, 48}),         figRect(468, 83, 6, 12, {44, 31, 48}),       figRect(476, 79, 6, 15, {44, 31, 48}),
    figRect(485, 82, 6, 13, {44, 31, 48}),         figOval(474, 109, 4.5f, 5.5f, {245, 242, 246}), figOval(487, 109, 4.5f, 5.5f, {245, 242, 246}),
    figOval(475, 110, 2, 2.5f, {35, 28, 40}),      figOval(488, 110, 2, 2.5f, {35, 28, 40}),    figRect(475, 125, 11, 3, {75, 45, 62}),
    figRect(466, 137, 28, 39, {218, 214, 220}),    figRect(458, 178, 44, 3, {235, 232, 238}),
};

// Six icons in cells of 32 x 32 starting at row 192, all in one table since they are painted
// together. The scissors' clear ovals must follow the red ones, and they work because plot
// replaces the alpha instead of blending. The coin's 5 x 7 digit starts at its centre (144, 208)
// minus (2, 3), which centres it.
const FigPiece kIcons[] = {
    // Notebook.
    figRect(6, 195, 20, 26, {40, 46, 60}), figRect(8, 197, 16, 22, {246, 238, 208}), figRect(8, 197, 3, 22, {200, 60, 70}),
    figRect(13, 201, 9, 1, {120, 130, 150}), figRect(13, 205, 9, 1, {120, 130, 150}), figRect(13, 209, 9, 1, {120, 130, 150}),
    figRect(13, 213, 9, 1, {120, 130, 150}),
    // Energy bar.
    figRect(36, 202, 24, 12, {226, 150, 40}), figRect(36, 202, 24, 3, {246, 196, 90}), figRect(56, 202, 4, 12, {196, 120, 30}),
    // Fizz can.
    figRect(74, 197, 12, 22, {60, 110, 200}), figRect(74, 197, 12, 3, {190, 200, 210}), figRect(74, 216, 12, 3, {190, 200, 210}),
    {FigShape::Label, 77, 204, 1, 1, {240, 244, 250}, "S"},
    // Safety scissors: the holes punch the finger rings through to transparency.
    figRect(104, 198, 3, 14, {190, 196, 206}), figRect(116, 198, 3, 14, {190, 196, 206}), figRect(107, 202, 9, 3, {170, 176, 186}),
    figOval(106, 216, 4, 4, {200, 60, 70}), figOval(117, 216, 4, 4, {200, 60, 70}), figOval(106, 216, 2, 2, {0, 0, 0, 0}),
    figOval(117, 216, 2, 2, {0, 0, 0, 0}),
    // Lucky coin.
    figOval(144, 208, 11, 11, {200, 202, 210}), {FigShape::Ring, 144, 208, 11, 11, {150, 152, 162}},
    {FigShape::Label, 142, 205, 1, 1, {120, 122, 134}, "4"},
    // Soda jet.
    figOval(176, 208, 10, 7, {190, 220, 250, 230}), figOval(173, 206, 4, 3, {240, 250, 255, 240}),
};

// Taking the array by reference lets N follow from the table, so pieces can be added without a
// count to update.
template <size_t N>
void paintFigure(Painter& p, const FigPiece (&pieces)[N])
{
    for (const FigPiece& f : pieces) {
        switch (f.shape) {
        case FigShape::Rect: p.fillRect(f.x, f.y, static_cast<int>(f.w), static_cast<int>(f.h), f.c); break;
        case FigShape::Ellipse: p.fillEllipse(f.x, f.y, f.w, f.h, f.c); break;
        case FigShape::Pixel: p.plot(f.x, f.y, f.c); break;
        // The limit applies to the squared distance, so the inner edge lies at about 0.81 of the
        // radius: for the coin's 11, pixels 9 to 11 from the centre along an axis are painted.
        case FigShape::Ring: p.fillEllipseBand(f.x, f.y, f.w, f.h, 0.65f, f.c); break;
        // Scale 1, with the colour split up because miniText takes four separate channels.
        case FigShape::Label: miniText(p, f.x, f.y, 1, f.label, f.c.r, f.c.g, f.c.b, f.c.a); break;
        }
    }
}

} // namespace

// Fills cells 2 to 7 between the teacher's two cells and the face portraits, without touching
// either.
void paintSchoolCharacters(Painter& p)
{
    paintFigure(p, kPrincipal);
    paintFigure(p, kSkipsy);
    // The stick and head come from the table; the bristles follow from a formula, as their lengths
    // vary in a regular way.
    paintFigure(p, kBroom);
    // Sixteen bristles whose lengths repeat 22, 26, 25, 24, 23.
    for (int i = 0; i <= 30; i += 2)
        p.fillRect(272 + i, 158, 1, 22 + (7 * i) % 5, {214, 186, 120});
    paintFigure(p, kHugUnit);
    paintFigure(p, kHallTax);
    paintFigure(p, kSocks);
}

// Expects a cleared sheet, since the area around the icons is left as it was.
void paintSchoolIcons(Painter& p)
{
    paintFigure(p, kIcons);
}

} // namespace tevak2::school
