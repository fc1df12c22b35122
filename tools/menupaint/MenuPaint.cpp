// Paints the menu and story pictures the start-up loads (tevak2_menupaint
// FOLDER): the logo, the title background, the pointing hand, the two splash
// screens, the corvanel dirt and stone tiles, the townsfolk portrait sheet,
// the dream opening, the lightbulb wall and the joke screen's picture, as PNG
// files under FOLDER/img.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "Paint.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

using paint::blotch;
using paint::hash;
using paint::jitter;
using paint::Picture;
using paint::Rgb;
using paint::shade;

Rgb mix(Rgb a, Rgb b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
            static_cast<int>(a.b + (b.b - a.b) * t)};
}

// 5 x 7 glyphs of the logo's letters, one row a byte (bit 4 leftmost).
struct Glyph {
    char c;
    std::array<uint8_t, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'T', {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0a, 0x04}}, {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}},
};

// One letter in blocks of `cell` pixels, each block lit on top and shadowed below.
void letter(Picture& p, char c, int x0, int y0, int cell, Rgb face)
{
    for (const Glyph& g : kGlyphs) {
        if (g.c != c)
            continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (!(g.rows[row] & (0x10 >> col)))
                    continue;
                const int bx = x0 + col * cell, by = y0 + row * cell;
                p.rect(bx + 3, by + 4, cell, cell, Rgb{20, 16, 30}, 0.55f); // drop shadow
                p.rect(bx, by, cell, cell, shade(face, 0.78f));
                p.rect(bx + 2, by + 2, cell - 4, cell - 4, face);
                p.rect(bx + 2, by + 2, cell - 4, 2, shade(face, 1.15f));
            }
    }
}

// A lightbulb: glass globe, a glow round it and a screw base below.
void bulb(Picture& p, float cx, float cy, float r, Rgb glass, float glow)
{
    for (float g = 2.2f; g > 1.0f; g -= 0.2f)
        p.disc(cx, cy, r * g, glass, 0.06f * glow);
    p.disc(cx, cy, r, glass);
    p.disc(cx - r * 0.35f, cy - r * 0.35f, r * 0.28f, Rgb{255, 255, 255}, 0.7f);
    const int bw = static_cast<int>(r * 0.9f), bh = static_cast<int>(r * 0.7f);
    const int bx = static_cast<int>(cx - bw / 2.0f), by = static_cast<int>(cy + r * 0.8f);
    p.rect(bx, by, bw, bh, Rgb{150, 150, 160});
    for (int i = 1; i < 3; ++i)
        p.rect(bx, by + i * bh / 3, bw, 2, Rgb{96, 96, 110});
}

// The logo, 3.125 : 1 with the bulb (the dot over the name) at 43.53 % of its
// width and 60.66 % of its height; see-through round the letters.
Picture logo()
{
    Picture p(500, 160);
    p.clear();
    const int cell = 10, y0 = 62;
    const char* name = "TEVAK";
    int x = 14;
    for (int i = 0; name[i] != 0; ++i) {
        // The gap after the V holds the bulb.
        letter(p, name[i], x, y0, cell, Rgb{90, 200, 90});
        x += 6 * cell + (i == 2 ? 40 : 0);
    }
    letter(p, '2', x + 14, y0, cell, Rgb{255, 196, 64});
    bulb(p, 0.4353f * p.w, 0.6066f * p.h - 6.0f, 15.0f, Rgb{255, 236, 130}, 1.0f);
    return p;
}

// Block hills under a morning sky: the picture behind the title menu.
Picture titleBackground()
{
    Picture p(1280, 720);
    const Rgb top{92, 150, 230}, horizon{200, 226, 250};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            p.set(x, y, mix(top, horizon, static_cast<float>(y) / (p.h * 0.7f)));
    p.disc(1010, 150, 58, Rgb{255, 244, 190});
    for (float g = 1.2f; g < 2.4f; g += 0.2f)
        p.disc(1010, 150, 58 * g, Rgb{255, 240, 200}, 0.05f);
    // Square clouds drift in rows of blocks.
    for (int c = 0; c < 7; ++c) {
        const int cx = static_cast<int>(hash(c, 0, 7) % 1200), cy = 60 + static_cast<int>(hash(c, 1, 7) % 220);
        for (int b = 0; b < 6; ++b)
            p.rect(cx + b * 24 - static_cast<int>(hash(c, b, 8) % 3) * 8, cy + (b % 2) * 12,
                   48 + static_cast<int>(hash(c, b, 9) % 40), 24, Rgb{250, 252, 255}, 0.85f);
    }
    // Two ranges of hills, 16-pixel blocks, the far one hazier.
    for (int layer = 0; layer < 2; ++layer) {
        const int block = 16, base = layer == 0 ? 420 : 500;
        for (int bx = 0; bx < p.w / block; ++bx) {
            const float n = blotch(bx, layer, 9, 1 << 20, 90 + layer);
            const int height = base - static_cast<int>(n * (layer == 0 ? 140 : 110)) / block * block;
            for (int y = height; y < p.h; ++y)
                for (int x = bx * block; x < (bx + 1) * block; ++x) {
                    const int depth = (y - height) / block;
                    Rgb c = depth == 0 ? Rgb{96, 178, 72} : depth < 4 ? Rgb{134, 96, 62} : Rgb{122, 122, 128};
                    c = shade(c, 0.9f + 0.1f * jitter(x / 4, y / 4, 95 + layer));
                    if ((x % block == 0 || y % block == (height % block)) && depth > 0)
                        c = shade(c, 0.85f);
                    if (layer == 0)
                        c = mix(c, horizon, 0.45f);
                    p.set(x, y, c);
                }
        }
    }
    return p;
}

// The pointing hand, 46.4 x 24 units in the menus: it points right and its
// fingertip ends at the middle of the picture's right edge.
Picture cursorHand()
{
    Picture p(116, 60);
    p.clear();
    const Rgb skin{250, 222, 190}, edge{70, 44, 36}, cuff{80, 140, 230};
    auto capsule = [&](float x0, float x1, float cy, float r, Rgb c) {
        for (float x = x0; x <= x1; x += 0.5f)
            p.disc(x, cy, r, c);
    };
    // Outline first, then the fill inset by two pixels.
    for (int pass = 0; pass < 2; ++pass) {
        const float grow = pass == 0 ? 3.0f : 0.0f;
        const Rgb c = pass == 0 ? edge : skin;
        capsule(56, 116 - 10, 30, 7 + grow, c);         // the pointing finger
        capsule(30, 66, 36, 14 + grow, c);              // the fist
        for (int k = 0; k < 3; ++k)
            capsule(44, 62, 42 + k * 4.5f, 5 + grow, c); // curled fingers
        capsule(34, 50, 22, 6 + grow, c);               // thumb over the fist
        p.rect(static_cast<int>(8 - grow), static_cast<int>(22 - grow), static_cast<int>(22 + grow),
               static_cast<int>(28 + 2 * grow), pass == 0 ? edge : cuff);
    }
    p.rect(10, 26, 18, 3, Rgb{150, 190, 250});
    p.disc(104, 28, 2.5f, Rgb{255, 255, 255}, 0.7f); // nail shine
    return p;
}

// A splash screen: a lit block on a coloured ground, under the logo's letters.
Picture splash(Rgb ground, Rgb block, uint32_t seed)
{
    Picture p(1280, 720);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float d = std::hypot(x - 640.0f, y - 330.0f) / 760.0f;
            p.set(x, y, shade(ground, 1.15f - 0.6f * d + 0.02f * jitter(x, y, seed)));
        }
    // An isometric cube: top, left and right faces.
    const float cx = 640, cy = 300, s = 120;
    for (int y = static_cast<int>(cy - s); y < static_cast<int>(cy + 2 * s); ++y)
        for (int x = static_cast<int>(cx - s); x < static_cast<int>(cx + s); ++x) {
            const float dx = x - cx, dy = y - cy;
            const float fromTop = dy + std::fabs(dx) * 0.5f;
            if (fromTop < -s * 0.0f && dy - std::fabs(dx) * 0.5f > -s)
                p.set(x, y, shade(block, 1.2f));
            else if (fromTop >= 0 && fromTop < s && std::fabs(dx) < s)
                p.set(x, y, shade(block, dx < 0 ? 0.9f : 0.65f));
        }
    const char* name = "TEVAK";
    int x = 640 - (5 * 72 + 60) / 2;
    for (int i = 0; name[i] != 0; ++i, x += 72)
        letter(p, name[i], x, 520, 12, Rgb{245, 245, 250});
    letter(p, '2', x + 12, 520, 12, Rgb{255, 196, 64});
    return p;
}

// A 64 x 64 tile of 16 x 16 blocks, so it stays crisp when the menu scales it.
Picture dirtTile()
{
    Picture p(64, 64);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int bx = x / 4, by = y / 4;
            Rgb c = shade(Rgb{134, 96, 67}, 0.85f + 0.25f * (hash(bx, by, 101) & 255u) / 255.0f);
            if ((hash(bx, by, 102) & 15u) == 0)
                c = Rgb{96, 70, 50}; // a pebble
            p.set(x, y, c);
        }
    return p;
}

Picture stoneTile()
{
    Picture p(64, 64);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int bx = x / 4, by = y / 4;
            Rgb c = shade(Rgb{128, 128, 128}, 0.85f + 0.22f * (hash(bx, by, 111) & 255u) / 255.0f);
            if (blotch(bx, by, 3, 16, 112) > 0.78f)
                c = Rgb{96, 96, 100}; // a crack
            p.set(x, y, c);
        }
    return p;
}

// The dream opening: a violet night over soft rolling cloud banks and stars.
Picture dreamscape()
{
    Picture p(1280, 720);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            Rgb c = mix(Rgb{30, 18, 64}, Rgb{226, 140, 196}, static_cast<float>(y) / p.h);
            const float cloud = blotch(x, y, 96, p.w, 121) * 0.6f + blotch(x, y, 32, p.w, 122) * 0.4f;
            // The cloud banks thicken towards the bottom, with no seam where they start.
            const float low = std::clamp((static_cast<float>(y) - 300.0f) / 200.0f, 0.0f, 1.0f);
            c = mix(c, Rgb{250, 220, 240}, low * std::clamp((cloud - 0.45f) * 3.0f, 0.0f, 0.8f));
            if (y < 380 && (hash(x, y, 123) % 900u) == 0)
                c = Rgb{255, 250, 220}; // a star
            p.set(x, y, c);
        }
    p.disc(320, 180, 44, Rgb{255, 246, 220});
    p.disc(336, 170, 40, mix(Rgb{30, 18, 64}, Rgb{226, 140, 196}, 170.0f / 720.0f)); // a crescent
    return p;
}

// A wall of lightbulbs in rows, a few of them out.
Picture lightbulbs()
{
    Picture p(1280, 720);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            p.set(x, y, shade(Rgb{36, 30, 44}, 0.9f + 0.1f * blotch(x, y, 64, p.w, 131)));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 8; ++col) {
            const bool lit = (hash(col, row, 132) % 7u) != 0;
            const Rgb glass = lit ? Rgb{255, 232, 128} : Rgb{120, 118, 110};
            bulb(p, 100.0f + col * 154.0f, 90.0f + row * 170.0f, 34.0f, glass, lit ? 1.0f : 0.0f);
        }
    return p;
}

// The joke screen's picture: a skull flag under a red "no" sign.
Picture antiPiracy()
{
    Picture p(640, 480);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            p.set(x, y, shade(Rgb{240, 236, 226}, 0.96f + 0.04f * jitter(x, y, 141)));
    p.rect(200, 130, 8, 260, Rgb{110, 80, 50});     // pole
    p.rect(208, 140, 240, 150, Rgb{24, 24, 28});    // flag
    p.disc(328, 200, 36, Rgb{240, 240, 236});       // skull
    p.rect(308, 226, 40, 22, Rgb{240, 240, 236});
    p.disc(314, 198, 9, Rgb{24, 24, 28});
    p.disc(342, 198, 9, Rgb{24, 24, 28});
    for (int t = -60; t <= 60; ++t) {                // crossed bones
        p.disc(328 + t, 268 + t * 0.25f, 4, Rgb{240, 240, 236});
        p.disc(328 + t, 268 - t * 0.25f, 4, Rgb{240, 240, 236});
    }
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float dx = x - 320.0f, dy = y - 240.0f, d = std::hypot(dx, dy);
            const bool ring = d > 190 && d < 220;
            const bool bar = d < 200 && std::fabs(dx + dy) / 1.4142f < 16;
            if (ring || bar)
                p.set(x, y, Rgb{214, 36, 40});
        }
    return p;
}

bool write(const std::filesystem::path& root, const char* sub, const char* name, const Picture& p)
{
    const std::filesystem::path folder = root / sub;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "tevak2_menupaint: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return false;
    }
    return paint::writePicture("tevak2_menupaint", folder, name, p);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tevak2_menupaint FOLDER\n");
        return 2;
    }
    const std::filesystem::path img = std::filesystem::path(argv[1]) / "img";
    const bool whole = write(img, ".", "tevak2_logo.png", logo()) &&
                       write(img, ".", "TEVAK-2-TITLE-BG.png", titleBackground()) &&
                       write(img, "system", "cursor_menu.png", cursorHand()) &&
                       write(img, "system", "splash-1.png", splash(Rgb{40, 70, 120}, Rgb{96, 178, 72}, 151)) &&
                       write(img, "system", "splash-2.png", splash(Rgb{120, 50, 60}, Rgb{128, 128, 136}, 152)) &&
                       write(img, "system", "corvanel-dirt.png", dirtTile()) &&
                       write(img, "system", "corvanel-stone.png", stoneTile()) &&
                       write(img, "system", "dreamscape-opening.png", dreamscape()) &&
                       write(img, "pictures", "lightbulbs.png", lightbulbs()) &&
                       write(img, "system", "anti_piracy.png", antiPiracy());
    return whole ? 0 : 1;
}
