/*
 * Supplies the pixel, noise and stamping tools that draw into a 16 x 16 layer of four-byte RGBA
 * pixels. Drawing mostly goes through Painter::px, which drops positions off the layer and clamps
 * channels, so callers can pass colours that overshoot. Variation comes from cellHash, which
 * depends only on position and seed, so textures are repeatable; vnoise16 smooths it for
 * fillShaded and gelCoat. Writes replace what was there, alpha included, so full-layer fills and
 * the stamps that clear first belong before any details.
 */
#include "painter/Painter.h"

#include "util/Numeric.h"
#include "util/Paths.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2 {

namespace {

uint8_t paintClampByte(int v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Keeps the low 16 bits of the hash and scales them to 0 through 1, both ends included.
float kitLatticeValue(int i, int j, int seed)
{
    return static_cast<float>(cellHash(i, j, seed) & 0xFFFFu) / 65535.0f;
}

// The curve 3t² - 2t³, flat at t = 0 and t = 1, so neighbouring noise cells join without a visible
// crease. An input of 0.25 gives 0.15625.
float paintSmooth(float t)
{
    return (t * t) * std::fma(t, -2.0f, 3.0f);
}

// The C++ remainder keeps the sign, so cells is added before the second remainder: with 4 cells,
// -1 becomes 3 and 4 becomes 0.
int paintWrapCell(int i, int cells)
{
    return ((i % cells) + cells) % cells;
}

// Round half away from zero, as the shade quantiser asks.
float paintRoundHalfAway(float v)
{
    return std::round(v);
}

} // namespace

uint32_t mix32(uint32_t v)
{
    return lowbias32(v);
}

uint32_t cellHash(int32_t x, int32_t y, int32_t seed)
{
    // The casts make negative coordinates and large products wrap modulo 2^32, where signed
    // overflow would be undefined. Changing a multiplier changes every texture that uses this
    // hash.
    const uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                       static_cast<uint32_t>(seed) * 2246822519u;
    return mix32(h);
}

void Painter::clear()
{
    // 1024 bytes is 16 x 16 pixels of 4 bytes; zero leaves them fully transparent.
    std::memset(layer(), 0, 1024);
}

void Painter::px(int x, int y, int r, int g, int b, int a)
{
    // One test covers four bounds. A negative value turns into a huge unsigned one, and any bit
    // above the low four pushes the OR past 15: (16, 3) gives 19, (15, 15) gives 15.
    if ((static_cast<unsigned>(x) | static_cast<unsigned>(y)) > 15u)
        return;
    // A row is 64 bytes, so (3, 2) starts at byte 128 + 12 = 140.
    uint8_t* d = layer() + y * 64 + x * 4;
    d[0] = paintClampByte(r);
    d[1] = paintClampByte(g);
    d[2] = paintClampByte(b);
    d[3] = paintClampByte(a);
}

void Painter::fillNoise(int r, int g, int b, int amplitude, int seed)
{
    const uint32_t span = static_cast<uint32_t>(2 * amplitude + 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // An amplitude of 2 gives a span of 5 and offsets from -2 to 2. The same offset goes
            // to all three channels, so brightness varies while the tone holds.
            const int d = static_cast<int>(cellHash(x, y, seed) % span) - amplitude;
            px(x, y, r + d, g + d, b + d, 255);
        }
}

// Value noise from 0 to 1 on a wrapping lattice. The cell count must be 1 to 16, or the cell size
// becomes zero or the division fails, and a divisor of 16 is needed for the pattern to meet itself
// at the layer's edges.
float vnoise16(int x, int y, int seed, int cells)
{
    const int cs = static_cast<int>(16u / static_cast<unsigned>(cells));
    // With 4 cells each is 4 pixels wide, so x = 6 falls in cell 1 at fraction 0.5.
    const int ix = x / cs;
    const int iy = y / cs;
    const float fx = static_cast<float>(x - ix * cs) / static_cast<float>(cs);
    const float fy = static_cast<float>(y - iy * cs) / static_cast<float>(cs);
    const int i0 = paintWrapCell(ix, cells);
    const int i1 = paintWrapCell(ix + 1, cells);
    const int j0 = paintWrapCell(iy, cells);
    const int j1 = paintWrapCell(iy + 1, cells);
    const float a = kitLatticeValue(i0, j0, seed);
    const float b = kitLatticeValue(i1, j0, seed);
    const float c = kitLatticeValue(i0, j1, seed);
    const float d = kitLatticeValue(i1, j1, seed);
    const float sx = paintSmooth(fx);
    const float sy = paintSmooth(fy);
    // Bilinear blend written as a + (b - a)sx + (c - a)sy + (a - b - c + d)sx·sy; with sx and sy
    // both 1 it reduces to d.
    float u = std::fma(b - a, sx, a);
    u = std::fma(c - a, sy, u);
    const float k = d + ((a - b) - c);
    return std::fma(sx * k, sy, u);
}

// Shades a base colour in steps: coarse and fine noise are mixed 65 to 35, turned into a
// brightness factor around 1, then rounded to multiples of 1 / levels. levels must not be zero.
void fillShaded(Painter& p, int r, int g, int b, int seed, float contrast, int levels, int amplitude)
{
    const uint32_t span = static_cast<uint32_t>(2 * amplitude + 1);
    const float lv = static_cast<float>(levels);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int j = static_cast<int>(cellHash(x, y, seed + 2) % span) - amplitude;
            const float nc = vnoise16(x, y, seed, 4);
            const float nf = vnoise16(x, y, seed + 101, 8);
            const float n = std::fma(nc, 0.65f, nf * 0.35f);
            // Stretches the noise from 0..1 to -1..1. With n = 0.7, contrast 0.2 and 8 levels, the
            // shade is 1.08, rounds to 9/8, and turns a channel of 100 into 112.
            const float e = (n + -0.5f) + (n + -0.5f);
            const float shade = std::fma(e, contrast, 1.0f);
            const float q = paintRoundHalfAway(shade * lv) / lv;
            // The jitter is added after rounding, so it puts grain on the flat bands without
            // moving their borders.
            p.px(x, y, j + static_cast<int>(q * static_cast<float>(r)), j + static_cast<int>(q * static_cast<float>(g)),
                 j + static_cast<int>(q * static_cast<float>(b)), 255);
        }
}

void oreBlobs(Painter& p, int r, int g, int b, int seed)
{
    uint32_t state = static_cast<uint32_t>(seed) * 2654435761u;
    for (int k = 0; k < 5; ++k, state += 40503u) {
        const uint32_t h = lowbias32(state);
        // Corners run from 0 to 11 and a blob spans five pixels, so the far tip at A + 4 is at
        // most 15 and nothing is cut off. Blobs may overlap, and the later one wins.
        const int A = static_cast<int>(h % 12u);
        const int B = static_cast<int>((h >> 8) % 12u);
        const int d = static_cast<int>(cellHash(A + 2, B + 2, seed + 1) % 37u) - 18;
        const int cr = r + d, cg = g + d, cb = b + d;
        // The tips use half the plain colour, without the per-blob offset d of -18 to 18.
        const int tips[4][2] = {{A, B + 2}, {A + 4, B + 2}, {A + 2, B}, {A + 2, B + 4}};
        for (const auto& tip : tips)
            p.px(tip[0], tip[1], r / 2, g / 2, b / 2, 255);
        p.px(A + 2, B + 2, cr, cg, cb, 255);
        p.px(A + 3, B + 2, cr * 4 / 5, cg * 4 / 5, cb * 4 / 5, 255);
        p.px(A + 2, B + 3, cr * 4 / 5, cg * 4 / 5, cb * 4 / 5, 255);
        p.px(A + 1, B + 2, cr * 3 / 4, cg * 3 / 4, cb * 3 / 4, 255);
        p.px(A + 2, B + 1, cr * 3 / 4, cg * 3 / 4, cb * 3 / 4, 255);
        // One hash bit decides on an extra corner pixel, so blobs differ in shape.
        if ((h >> 16) & 1u)
            p.px(A + 3, B + 3, cr * 4 / 5, cg * 4 / 5, cb * 4 / 5, 255);
        p.px(A + 2, B + 2, cr + 60, cg + 60, cb + 60, 255);
    }
}

void gelCoat(Painter& p, int r, int g, int b, int alpha, int seed)
{
    const int A = std::clamp(alpha, 0, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Noise from 0 to 1 becomes an offset from -23 to 23.
            const int d = static_cast<int>((vnoise16(x, y, seed, 4) + -0.5f) * 46.0f);
            p.px(x, y, r + d, g + d, b + d, A);
        }
    uint32_t state = static_cast<uint32_t>(seed);
    for (int k = 0; k < 6; ++k, state += 7919u) {
        const uint32_t h = mix32(state);
        // Taking 0 to 13 keeps both sparkle pixels on the layer, since gx + 2 reaches 15 at most.
        const int gx = static_cast<int>(h % 14u);
        const int gy = static_cast<int>((h >> 8) % 14u);
        p.px(gx + 1, gy + 1, 255, 255, 255, std::clamp(alpha + 20, 0, 255));
        p.px(gx + 2, gy + 1, r + 70, g + 70, b + 70, A);
    }
}

// Each of the 16 row pointers must be valid, but a row may be short: its terminator ends it and
// the rest stays transparent, as do unknown symbols. A channel of 100 gives 177 for 'l' and 50 for
// 's'.
void toolSprite(Painter& p, int r, int g, int b, const char* const rows[16])
{
    p.clear();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 && rows[y][x] != '\0'; ++x) {
            switch (rows[y][x]) {
            case 'o': p.px(x, y, 24, 30, 38, 255); break;
            case 'h': p.px(x, y, 179, 123, 65, 255); break;
            case 'w': p.px(x, y, 92, 57, 36, 255); break;
            case 'g': p.px(x, y, 222, 182, 99, 255); break;
            case 'm': p.px(x, y, r, g, b, 255); break;
            case 'l': p.px(x, y, (r + 255) / 2, (g + 255) / 2, (b + 255) / 2, 255); break;
            case 's': p.px(x, y, r / 2, g / 2, b / 2, 255); break;
            default: break;
            }
        }
}

void stampTemplate(Painter& p, const char* const rows[16], const Ink* inks, int inkCount)
{
    // Clearing precedes the ink check, so an empty ink list still yields a transparent layer.
    p.clear();
    if (inkCount <= 0)
        return;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= 15 && rows[y][x] != '\0'; ++x)
            for (int i = 0; i < inkCount; ++i)
                if (inks[i].symbol == rows[y][x])
                    p.px(x, y, inks[i].r, inks[i].g, inks[i].b, 255);
}

void paintCable(Painter& p, bool variant)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int v = static_cast<int>(cellHash(x, y, 3340) % 3u);
            int r = 30 + v, g = 41 + v, b = 52 + v;
            // The commas join three assignments into one statement, so the condition governs all
            // of them. The tests run from general to specific, and the bands tested last cross
            // everything: (6, 8) ends as 95, 110, 119, not the highlight.
            if (x == 1 || x == 14)
                r = 76, g = 92, b = 108;
            if (x >= 6 && x <= 9) {
                if (variant)
                    r = 54, g = 181, b = 207;
                else
                    r = 194, g = 113, b = 51;
            }
            if (x == 6) {
                if (variant)
                    r = 158, g = 237, b = 240;
                else
                    r = 244, g = 189, b = 103;
            }
            if (y % 8 == 0)
                r = 95, g = 110, b = 119;
            else if (y % 8 == 1)
                r = 19, g = 30, b = 39;
            p.px(x, y, r, g, b, 255);
        }
}

// Scales an image of any size to the layer by nearest pixel, keeping its alpha. On failure it
// returns false before the layer is touched, so the caller can draw something else.
bool paintAssetTile(Painter& p, const std::string& relativePath)
{
    const std::string path = paths::assetPath(relativePath);
    int w = 0, h = 0, channels = 0;
    unsigned char* src = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (src == nullptr || w < 1 || h < 1) {
        if (src != nullptr)
            stbi_image_free(src);
        return false;
    }
    uint8_t* dst = p.layer();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // An 8-pixel-wide image maps x = 5 to column 2, showing each source column twice.
            const int sx = std::min(x * w / 16, w - 1);
            const int sy = std::min(y * h / 16, h - 1);
            std::memcpy(dst + y * 64 + x * 4, src + (static_cast<size_t>(sy) * w + sx) * 4, 4);
        }
    stbi_image_free(src);
    return true;
}

void missingTexture(Painter& p)
{
    if (paintAssetTile(p, "img/system/missing_texture.png"))
        return;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Bit 3 of the XOR differs between neighbouring 8 x 8 blocks: (9, 3) is bright, (3, 3)
            // and (9, 9) are dark.
            if ((x ^ y) & 8)
                p.px(x, y, 240, 20, 240, 255);
            else
                p.px(x, y, 20, 20, 20, 255);
        }
}

void opaquePx(Painter& p, int x, int y, int r, int g, int b)
{
    p.px(x, y, r, g, b, 255);
}

void greyDisc(Painter& p, int cx, int cy, int radius)
{
    if (radius < 0)
        return;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy > radius * radius)
                continue;
            // Hashing the absolute position gives a pixel the same grey in every disc that covers
            // it, so overlapping discs merge without a seam.
            const int o = static_cast<int>(cellHash(cx + dx, cy + dy, 7) % 29u);
            p.px(cx + dx, cy + dy, 118 + o, 118 + o, 124 + o, 255);
        }
}

void twoToneDot(Painter& p, int x, int y)
{
    if ((static_cast<unsigned>(x) | static_cast<unsigned>(y)) > 15u)
        return;
    p.px(x, y, 236, 156, 142, 255);
    // Highlights every fourth diagonal: (1, 3) qualifies, (2, 3) does not.
    if (((x + y) & 3) == 0)
        p.px(x, y, 255, 218, 188, 255);
}

} // namespace tevak2
