// Paints the launcher's two splash scenes in code and writes them as baseline
// JPEGs: splash_0.jpg (an underwater village) and splash_1.jpg (a glowing
// ribbon in the deep sea). Usage: tevak2_splash_painter OUTPUT_FOLDER
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Scene code places things in plain pixels of this size, such as the seabed near y 820, so a new
// size moves the composition instead of scaling it.
constexpr int kW = 1920;
constexpr int kH = 1080;

// Channels run from 0 for none to 1 for full, but added light may push them past 1; they are
// clamped only when the picture is saved.
struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float smooth(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

// Unsigned arithmetic wraps in a defined way, so negative coordinates work too. The result depends
// on the arguments alone, which makes the pictures come out the same on every run.
std::uint32_t hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
// 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1 is never reached.
float rand01(int x, int y, std::uint32_t seed) { return static_cast<float>(hash(x, y, seed) & 0xFFFFFF) / 16777216.0f; }

// Smooth value noise in 0..1.
float noise(float x, float y, std::uint32_t seed) {
    // Rounding must go down, not towards zero: x = -0.3 belongs to cell -1 with fraction 0.7,
    // while a bare cast would give cell 0 and a negative fraction.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(xi)), fy = smooth(y - static_cast<float>(yi));
    const float a = rand01(xi, yi, seed), b = rand01(xi + 1, yi, seed);
    const float c = rand01(xi, yi + 1, seed), d = rand01(xi + 1, yi + 1, seed);
    // Blends the upper and the lower corner pair along x, then those two results along y, so the
    // value stays within the range of the four corners.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

struct Canvas {
    // Row by row from the top left, black at first. At 12 bytes a pixel this is about 25 MB, held
    // on the heap by the vector.
    std::vector<Rgb> px = std::vector<Rgb>(static_cast<size_t>(kW) * kH);
    // Does no bounds check, so the caller must stay inside the picture; blend() and add() test the
    // position first.
    Rgb& at(int x, int y) { return px[static_cast<size_t>(y) * kW + x]; }
    void blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= kW || y >= kH || a <= 0) return;
        Rgb& p = at(x, y);
        p = mix(p, c, clamp01(a));
    }
    // Adds light instead of covering what is there. Sums above 1 are kept, so overlapping glows
    // build up to a bright core.
    void add(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= kW || y >= kH) return;
        Rgb& p = at(x, y);
        p = {p.r + c.r * a, p.g + c.g * a, p.b + c.b * a};
    }
    // x1 and y1 are excluded, so blocks laid side by side neither overlap nor leave a gap. Parts
    // outside the picture are cut off before the loops.
    void rect(int x0, int y0, int x1, int y1, Rgb c, float a = 1) {
        for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kW, x1); ++x) blend(x, y, c, a);
    }
    void disc(float cx, float cy, float r, Rgb c, float a) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
                // Fades the rim over one pixel to avoid jagged edges: with r = 10, a distance of
                // 9.5 gives full cover, 10 gives half and 10.5 none.
                blend(x, y, c, a * clamp01(r - d + 0.5f));
            }
    }
    void glow(float cx, float cy, float r, Rgb c, float a) {
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) / r;
                // Light falls off with the square: halfway out a quarter of it is left. The test
                // drops the corners of the box, where the square would grow again beyond the
                // radius.
                if (d < 1) add(x, y, c, a * (1 - d) * (1 - d));
            }
    }
    bool save(const std::string& path) const {
        std::vector<unsigned char> bytes(static_cast<size_t>(kW) * kH * 3);
        for (size_t i = 0; i < px.size(); ++i) {
            // Clamping has to come before the cast, since a value outside the byte's range has no
            // defined result there. Adding 0.5 rounds to nearest: 0.5 becomes 128.
            bytes[i * 3 + 0] = static_cast<unsigned char>(clamp01(px[i].r) * 255.0f + 0.5f);
            bytes[i * 3 + 1] = static_cast<unsigned char>(clamp01(px[i].g) * 255.0f + 0.5f);
            bytes[i * 3 + 2] = static_cast<unsigned char>(clamp01(px[i].b) * 255.0f + 0.5f);
        }
        return stbi_write_jpg(path.c_str(), kW, kH, 3, bytes.data(), 92) != 0;
    }
};

Rgb rgb(int r, int g, int b) { return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f}; }

// Water with depth, light shafts from the surface and a rippled caustic sheen.
void paintWater(Canvas& c, Rgb top, Rgb bottom, float shafts, std::uint32_t seed) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float fy = static_cast<float>(y) / kH;
            // The exponent below 1 brings the deep colour in early: halfway down the mix is
            // already at 0.57.
            Rgb col = mix(top, bottom, std::pow(fy, 0.8f));
            // Points with equal u lie on a slanted line, 35 pixels further left for each 100 down,
            // which tilts the shafts.
            const float u = static_cast<float>(x) + static_cast<float>(y) * 0.35f;
            float ray = 0;
            // The second noise coordinate is fixed for each layer, so brightness changes only with
            // u and forms streaks. The layers use cells 90, 150 and 210 wide.
            for (int k = 0; k < 3; ++k) ray += noise(u / (90.0f + 60.0f * static_cast<float>(k)), static_cast<float>(k) * 7.1f, seed + k);
            // Raises the contrast so that only bright streaks remain: an average of 0.5 gives
            // 0.16, and anything below about 0.23 gives none. The shafts fade out towards the
            // bottom.
            ray = std::pow(clamp01(ray / 3.0f * 1.5f - 0.35f), 2.0f) * (1 - fy) * shafts;
            const float sheen = noise(static_cast<float>(x) / 40.0f, static_cast<float>(y) / 18.0f, seed + 9) * (1 - fy) * 0.05f;
            col = {col.r + ray * 0.55f + sheen, col.g + ray * 0.75f + sheen, col.b + ray * 0.7f + sheen};
            c.at(x, y) = col;
        }
}

// Gives the y of the sand's upper edge, between 740 and 900, where a larger value is lower in the
// picture. Houses and kelp use it to find the ground, so they must pass the same seed as the
// seabed.
float seabedHeight(int x, std::uint32_t seed) {
    const float fx = static_cast<float>(x);
    return 820 + 40 * std::sin(fx / 310.0f) + 25 * std::sin(fx / 97.0f + 1.3f) + 30 * (noise(fx / 140.0f, 0.5f, seed) - 0.5f);
}

void paintSeabed(Canvas& c, Rgb sand, Rgb fog, std::uint32_t seed) {
    for (int x = 0; x < kW; ++x) {
        const int top = static_cast<int>(seabedHeight(x, seed));
        for (int y = std::max(0, top); y < kH; ++y) {
            const float grain = noise(static_cast<float>(x) / 6.0f, static_cast<float>(y) / 3.0f, seed + 3) * 0.12f;
            const float ripple = 0.06f * std::sin(static_cast<float>(x) / 23.0f + static_cast<float>(y) / 9.0f);
            // Reaches 1 at 260 pixels below the edge. Over that stretch the sand loses a quarter
            // of its base brightness and the fog goes from 35 percent to none.
            const float depth = clamp01(static_cast<float>(y - top) / 260.0f);
            Rgb col = scale(sand, 0.75f + grain + ripple - depth * 0.25f);
            c.at(x, y) = mix(col, fog, 0.35f * (1 - depth));
        }
    }
}

// A house of square blocks with a stepped roof and lit windows.
void paintHouse(Canvas& c, int left, int base, int cols, int rows, int block, Rgb wall, Rgb roof, Rgb fog, float haze,
                std::uint32_t seed) {
    const Rgb window = rgb(255, 196, 110);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // base is the bottom edge of the lowest row, and rows count upwards from it.
            const int x0 = left + col * block, y0 = base - (row + 1) * block;
            const float shade = 0.85f + 0.3f * rand01(col, row, seed);
            // Windows sit in every second row and third column, but not in the last column: 7
            // columns give windows in 1 and 4, 5 columns only in 1.
            const bool isWindow = row % 2 == 1 && col % 3 == 1 && col < cols - 1;
            Rgb face = isWindow ? window : scale(wall, shade);
            // Windows take less than half of the haze so that distant lights still show: 0.65 on
            // the wall is 0.26 on the window.
            face = mix(face, fog, isWindow ? haze * 0.4f : haze);
            c.rect(x0, y0, x0 + block, y0 + block, face);
            if (!isWindow) {
                const Rgb edge = mix(scale(wall, 0.6f), fog, haze);
                c.rect(x0, y0, x0 + block, y0 + 2, edge);
                c.rect(x0, y0, x0 + 2, y0 + block, edge);
            } else {
                c.glow(static_cast<float>(x0 + block / 2), static_cast<float>(y0 + block / 2), static_cast<float>(block) * 2.2f,
                       rgb(255, 170, 80), 0.18f * (1 - haze));
            }
        }
    // Each step is one block higher and loses a block on both sides, with half a block of
    // overhang. For 5 columns of 26 the steps span -13 to 143, 13 to 117 and 39 to 91, counted
    // from left.
    for (int step = 0; step <= cols / 2; ++step) {
        const int y0 = base - (rows + step + 1) * block;
        const int x0 = left + step * block - block / 2, x1 = left + (cols - step) * block + block / 2;
        if (x1 <= x0) break;
        c.rect(x0, y0, x1, y0 + block, mix(scale(roof, 0.9f + 0.1f * static_cast<float>(step % 2)), fog, haze));
    }
}

void paintKelp(Canvas& c, float x, float base, float height, float phase, Rgb col) {
    // 500 discs lie less than a pixel apart in height even on the tallest plant here, so they
    // merge into one strand. The sway grows with t, which keeps the root in place while the tip
    // swings.
    for (float t = 0; t < 1; t += 0.002f) {
        const float y = base - height * t;
        const float sway = std::sin(t * 5.0f + phase) * 30.0f * t;
        c.disc(x + sway, y, 9.0f * (1 - t * 0.6f), scale(col, 0.8f + 0.3f * std::sin(t * 40.0f)), 0.9f);
    }
}

void paintFish(Canvas& c, float x, float y, float size, Rgb col, bool left) {
    const float dir = left ? -1.0f : 1.0f;
    // The body is an ellipse twice as long as it is high; u and v scale it to a unit circle for
    // the test.
    for (int i = -static_cast<int>(size * 2); i <= static_cast<int>(size * 2); ++i)
        for (int j = -static_cast<int>(size); j <= static_cast<int>(size); ++j) {
            const float u = static_cast<float>(i) / (size * 2), v = static_cast<float>(j) / size;
            if (u * u + v * v <= 1) c.blend(static_cast<int>(x) + i, static_cast<int>(y) + j, col, 0.9f);
        }
    // The tail starts at the end of the body opposite the head and grows one pixel taller each way
    // for every two columns.
    for (int k = 0; k < static_cast<int>(size * 1.4f); ++k) {
        const int h = k / 2 + 1;
        c.rect(static_cast<int>(x - dir * (size * 2 + static_cast<float>(k))), static_cast<int>(y) - h,
               static_cast<int>(x - dir * (size * 2 + static_cast<float>(k))) + 1, static_cast<int>(y) + h, col, 0.9f);
    }
    c.disc(x + dir * size * 1.2f, y - size * 0.2f, size * 0.18f, rgb(20, 20, 30), 1);
}

void paintBubbles(Canvas& c, std::uint32_t seed, int count) {
    for (int i = 0; i < count; ++i) {
        // The second argument picks a separate random number for the same bubble, so position and
        // radius do not follow each other.
        const float x = rand01(i, 1, seed) * kW, y = rand01(i, 2, seed) * kH * 0.9f;
        const float r = 3 + rand01(i, 3, seed) * 10;
        c.disc(x, y, r, rgb(210, 245, 255), 0.22f);
        c.disc(x - r * 0.3f, y - r * 0.3f, r * 0.3f, rgb(255, 255, 255), 0.5f);
    }
}

void paintVillage(Canvas& c) {
    const std::uint32_t seed = 11;
    const Rgb fog = rgb(24, 92, 120);
    paintWater(c, rgb(52, 160, 178), rgb(10, 42, 72), 0.9f, seed);
    // Far houses first, hazier; near ones last.
    struct House { int left, cols, rows, block; float haze; Rgb wall, roof; };
    const House houses[] = {
        {120, 5, 4, 26, 0.65f, rgb(150, 150, 140), rgb(90, 70, 60)},
        {1350, 6, 5, 26, 0.65f, rgb(170, 140, 100), rgb(100, 60, 50)},
        {1640, 4, 3, 26, 0.6f, rgb(140, 150, 150), rgb(70, 80, 110)},
        {360, 7, 5, 44, 0.3f, rgb(182, 150, 104), rgb(120, 62, 48)},
        {900, 6, 6, 44, 0.28f, rgb(150, 154, 150), rgb(72, 88, 128)},
        {1480, 5, 4, 50, 0.15f, rgb(196, 160, 110), rgb(130, 66, 50)},
    };
    for (const House& h : houses) {
        // The ground is measured under the middle of the house. Haze lifts the base, by 42 pixels
        // at 0.3, so distant houses stand higher in the picture.
        paintHouse(c, h.left, static_cast<int>(seabedHeight(h.left + h.cols * h.block / 2, seed)) + 20 - static_cast<int>(h.haze * 140),
                   h.cols, h.rows, h.block, h.wall, h.roof, fog, h.haze, seed + static_cast<std::uint32_t>(h.left));
    }
    // The sand goes on after the houses and covers any wall that reaches below the slope.
    paintSeabed(c, rgb(206, 182, 128), fog, seed);
    for (int i = 0; i < 14; ++i) {
        // Spacing is 140 and the random shift stays under 60, so plants keep their order and a
        // gap. Roots start 40 pixels below the edge of the sand.
        const float x = 40.0f + static_cast<float>(i) * 140.0f + rand01(i, 7, seed) * 60.0f;
        paintKelp(c, x, seabedHeight(static_cast<int>(x), seed) + 40, 180 + rand01(i, 8, seed) * 260, static_cast<float>(i),
                  mix(rgb(46, 130, 70), rgb(90, 170, 80), rand01(i, 9, seed)));
    }
    paintFish(c, 760, 300, 16, rgb(250, 150, 60), false);
    paintFish(c, 820, 340, 12, rgb(250, 170, 80), false);
    paintFish(c, 1250, 220, 20, rgb(120, 200, 230), true);
    paintFish(c, 1600, 420, 14, rgb(240, 220, 120), true);
    paintBubbles(c, seed, 90);
}

// A bright band drifting through dark water, built from overlapping glows.
void paintRibbon(Canvas& c) {
    const Rgb head = rgb(90, 240, 255), tail = rgb(190, 110, 255);
    // About 2500 steps run from x = -80 to 2000, so both ends lie outside the picture. Steps are
    // under a pixel apart in x, and many faint glows add up on each spot; fewer steps would dim
    // the band.
    for (float t = 0; t < 1; t += 0.0004f) {
        const float x = -80 + t * 2080;
        const float y = 560 + 210 * std::sin(t * 6.3f + 0.6f) + 80 * std::sin(t * 17.0f);
        const float width = 10 + 26 * std::sin(t * 3.14159f);
        const Rgb col = mix(head, tail, t);
        c.glow(x, y, width * 4.0f, col, 0.010f);
        c.glow(x, y, width, mix(col, rgb(255, 255, 255), 0.5f), 0.05f);
    }
}

void paintDeep(Canvas& c) {
    const std::uint32_t seed = 29;
    paintWater(c, rgb(16, 38, 78), rgb(2, 6, 18), 0.25f, seed);
    // Marine snow.
    for (int i = 0; i < 900; ++i) {
        const float x = rand01(i, 1, seed) * kW, y = rand01(i, 2, seed) * kH;
        c.disc(x, y, 0.8f + rand01(i, 3, seed) * 1.6f, rgb(170, 200, 230), 0.25f + 0.4f * rand01(i, 4, seed));
    }
    // The ribbon adds its light over water and snow; the rocks come later and hide whatever falls
    // behind them.
    paintRibbon(c);
    // Stepped block rocks in the foreground.
    for (int x = 0; x < kW; x += 40) {
        const float h = 120 + 90 * noise(static_cast<float>(x) / 300.0f, 3.0f, seed) + 60 * std::sin(static_cast<float>(x) / 210.0f);
        // Rounds the height down to whole blocks: 190 gives 4 blocks and a top at 920. The picture
        // is 27 blocks high, so the lowest row ends at its bottom edge.
        const int top = kH - static_cast<int>(h / 40) * 40;
        for (int y = top; y < kH; y += 40) {
            const float s = 0.7f + 0.3f * rand01(x, y, seed);
            c.rect(x, y, x + 40, y + 40, scale(rgb(18, 26, 44), s));
            c.rect(x, y, x + 40, y + 2, rgb(40, 60, 90), 0.8f);
        }
    }
    // Small lantern jellies.
    const float jx[] = {300, 520, 1460, 1720}, jy[] = {260, 180, 240, 380};
    for (int i = 0; i < 4; ++i) {
        c.glow(jx[i], jy[i], 70, rgb(255, 120, 200), 0.12f);
        c.disc(jx[i], jy[i], 14, rgb(255, 170, 220), 0.7f);
        // Five threads hang 5 pixels apart, sway together and fade to nothing over 60 pixels.
        for (int k = -2; k <= 2; ++k)
            for (int s = 0; s < 60; ++s)
                c.blend(static_cast<int>(jx[i] + static_cast<float>(k) * 5 + std::sin(static_cast<float>(s) / 8.0f) * 3),
                        static_cast<int>(jy[i]) + 12 + s, rgb(255, 170, 220), 0.5f * (1 - static_cast<float>(s) / 60.0f));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tevak2_splash_painter OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    Canvas village;
    paintVillage(village);
    Canvas deep;
    paintDeep(deep);
    // The second picture is not attempted when the first fails. The folder has to exist already,
    // as writing a file does not create it.
    if (!village.save(dir + "/splash_0.jpg") || !deep.save(dir + "/splash_1.jpg")) {
        std::fprintf(stderr, "tevak2_splash_painter: could not write the pictures in %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
