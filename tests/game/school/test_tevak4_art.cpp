/*
 * Checks the painted RGBA sheet by reading its pixels back. Most checks reduce a rectangle to the
 * span of its pixels with non-zero alpha and compare that with where paint may or may not lie; a
 * few compare single pixels exactly. The sheet tests share one copy that is built on first use,
 * while the primitives are tried on blank buffers of the same size.
 */
#include "game/school/Tevak4Art.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace tevak2::school;

namespace {

// Pixels are stored row by row, four bytes each, so one step in x is 4 bytes and one in y is kArtW
// * 4. Nothing checks the range: an x past the row's end reads from the next row.
std::array<uint8_t, 4> artPixel(const std::vector<uint8_t>& px, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * kArtW + static_cast<size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

// Rows and columns of a rectangle holding any pixel with alpha.
struct ArtSpan {
    // These starting values mean nothing was found. The first painted pixel replaces all four, so
    // right == -1 is the test for an empty rectangle.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// x1 and y1 are exclusive, but the edges returned are inclusive, so a width is right - left + 1.
ArtSpan artSpanOf(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1)
{
    ArtSpan s;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (artPixel(px, x, y)[3] != 0) {
                s.left = std::min(s.left, x);
                s.right = std::max(s.right, x);
                s.top = std::min(s.top, y);
                s.bottom = std::max(s.bottom, y);
            }
    return s;
}

const std::vector<uint8_t>& artSheet()
{
    static const std::vector<uint8_t> sheet = buildSchoolSheet();
    return sheet;
}

} // namespace

TEST(Tevak4Art, SheetIsDeterministicAndEmptyRegionsStayClear)
{
    const std::vector<uint8_t>& a = artSheet();
    ASSERT_EQ(a.size(), static_cast<size_t>(kArtW) * kArtH * 4);
    EXPECT_EQ(a, buildSchoolSheet());
    const struct {
        int x0, y0, x1, y1;
    } empty[] = {{768, 0, 1024, 192}, {192, 192, 1024, 224}, {340, 224, 1024, 320}, {0, 320, 1024, 512}};
    for (const auto& r : empty) {
        const ArtSpan s = artSpanOf(a, r.x0, r.y0, r.x1, r.y1);
        EXPECT_EQ(s.right, -1) << "paint in the empty block at " << r.x0 << "," << r.y0;
    }
}

TEST(Tevak4Art, FiguresStayInsideTheirCellsAndStoreAlphaExactly)
{
    const std::vector<uint8_t>& a = artSheet();
    // Cell 2 covers x 128 to 191, and its paint must stay within 129 to 190, leaving a clear
    // column on both sides.
    for (int k = 2; k < 8; ++k) {
        const ArtSpan s = artSpanOf(a, 64 * k, 64, 64 * k + 64, 192);
        ASSERT_GE(s.right, 0) << "cell " << k;
        EXPECT_GT(s.left, 64 * k) << "cell " << k;
        EXPECT_LT(s.right, 64 * k + 63) << "cell " << k;
        EXPECT_GE(s.bottom, 181) << "cell " << k;
        EXPECT_LE(s.bottom, 183) << "cell " << k;
    }
    // Cell 5 covers x 320 to 383, so 324 and 379 leave four clear columns on either side.
    EXPECT_EQ(artSpanOf(a, 320, 64, 384, 192).left, 324);
    EXPECT_EQ(artSpanOf(a, 320, 64, 384, 192).right, 379);

    const struct {
        int x, y;
        std::array<uint8_t, 4> rgba;
    } pixels[] = {
        {106, 216, {0, 0, 0, 0}},         // scissors' finger hole
        {117, 216, {0, 0, 0, 0}},         //
        {103, 216, {200, 60, 70, 255}},   // the ring around it
        {180, 210, {190, 220, 250, 230}}, // soda jet blob
        {173, 206, {240, 250, 255, 240}}, // its highlight
        {480, 111, {205, 184, 202, 255}}, // the watcher's face
        {303, 299, {30, 34, 30, 160}},    // logo shadow of the red numeral, uncovered
    };
    for (const auto& p : pixels)
        EXPECT_EQ(artPixel(a, p.x, p.y), p.rgba) << p.x << "," << p.y;
}

TEST(Tevak4Art, EllipseAndTextPrimitives)
{
    std::vector<uint8_t> px(static_cast<size_t>(kArtW) * kArtH * 4, 0);
    Painter p{px};
    // Around row 103 a vertical radius of 4.2 reaches four whole rows each way, 99 to 107; 3.4
    // across gives three columns each way plus the centre, 7.
    p.fillEllipse(219, 103, 3.4f, 4.2f, {255, 255, 255});
    const ArtSpan eye = artSpanOf(px, 200, 90, 240, 120);
    EXPECT_EQ(eye.top, 99);
    EXPECT_EQ(eye.bottom, 107);
    EXPECT_EQ(eye.right - eye.left + 1, 7);

    std::vector<uint8_t> blank(px.size(), 0);
    Painter q{blank};
    miniText(q, 10, 10, 0, "EXIT", 255, 255, 255, 255);
    EXPECT_EQ(artSpanOf(blank, 0, 0, 100, 40).right, -1) << "scale 0 paints nothing";
    // At scale 1 the pen moves 6 pixels per character, so the T after the unknown glyph starts at
    // 10 + 6.
    miniText(q, 10, 10, 1, "?T", 255, 255, 255, 255);
    EXPECT_EQ(artSpanOf(blank, 0, 0, 100, 40).left, 16) << "an unknown glyph still advances the pen";
    miniText(q, 1020, 100, 2, "T", 9, 9, 9, 255);
    EXPECT_EQ(artSpanOf(blank, 0, 90, 10, 120).right, -1) << "text is cut at the edge, not wrapped";
    EXPECT_EQ(artPixel(blank, 1023, 100), (std::array<uint8_t, 4>{9, 9, 9, 255}));
}
