// Paints the desktop icon, a grass block seen from above at an angle, as PNG
// files tevak2-SIZE.png for the desktop's icon sizes.
// Usage: tevak2_icon_painter OUTPUT_FOLDER SIZE...
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

std::uint32_t hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h;
}

// One of the 16x16 cells of a face, shaded a little at random like a block tile.
float speckle(float u, float v, std::uint32_t seed) {
    const int cu = std::clamp(static_cast<int>(u * 16.0f), 0, 15), cv = std::clamp(static_cast<int>(v * 16.0f), 0, 15);
    return 0.88f + 0.24f * static_cast<float>(hash(cu, cv, seed) & 0xFF) / 255.0f;
}

// The face colour at (u, v) in 0..1 of a face: grass on top, earth with a grass rim on the sides.
Rgba faceColour(int face, float u, float v) {
    if (face == 0) {
        const float s = speckle(u, v, 1);
        return {0.36f * s, 0.62f * s, 0.24f * s, 1};
    }
    const float s = speckle(u, v, 2 + face);
    const bool rim = v < 0.19f + 0.06f * static_cast<float>(hash(static_cast<int>(u * 16.0f), 0, 7) & 1);
    if (rim) return {0.36f * s, 0.62f * s, 0.24f * s, 1};
    return {0.53f * s, 0.37f * s, 0.24f * s, 1};
}

// Light of each face: the top full, the left side half-lit, the right side in shade.
constexpr float kFaceLight[] = {1.0f, 0.78f, 0.6f};

// Colour of the icon at a point in 0..1 of the picture: an isometric cube, corners antialiased by supersampling.
Rgba sample(float x, float y) {
    const float cx = 0.5f, top = 0.06f, half = 0.44f, rise = half * 0.5f, side = 0.5f;
    const float dx = x - cx;
    // Top rhombus: centre (cx, top + rise), half-width `half`, half-height `rise`.
    const float ty = y - (top + rise);
    if (std::fabs(dx) / half + std::fabs(ty) / rise <= 1.0f) {
        const float a = (dx / half - ty / rise) * 0.5f + 0.5f;
        const float b = (dx / half + ty / rise) * 0.5f + 0.5f;
        Rgba c = faceColour(0, clamp01(a), clamp01(b));
        return {c.r * kFaceLight[0], c.g * kFaceLight[0], c.b * kFaceLight[0], 1};
    }
    if (std::fabs(dx) > half) return {0, 0, 0, 0};
    // Side faces: below the top's lower edges, down by `side`.
    const float u = std::fabs(dx) / half;
    const float edge = top + 2 * rise - u * rise;
    const float v = (y - edge) / side;
    if (v < 0 || v > 1) return {0, 0, 0, 0};
    const int face = dx < 0 ? 1 : 2;
    Rgba c = faceColour(face, dx < 0 ? 1 - u : u, v);
    const float l = kFaceLight[face];
    return {c.r * l, c.g * l, c.b * l, 1};
}

bool paint(const std::string& path, int size) {
    constexpr int kSub = 4;
    std::vector<unsigned char> bytes(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgba c = sample((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSub) / static_cast<float>(size),
                                          (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSub) / static_cast<float>(size));
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            unsigned char* p = &bytes[(static_cast<size_t>(py) * size + px) * 4];
            const float a = sum.a / (kSub * kSub);
            const float inv = sum.a > 0 ? 1.0f / sum.a : 0.0f;
            p[0] = static_cast<unsigned char>(clamp01(sum.r * inv) * 255.0f + 0.5f);
            p[1] = static_cast<unsigned char>(clamp01(sum.g * inv) * 255.0f + 0.5f);
            p[2] = static_cast<unsigned char>(clamp01(sum.b * inv) * 255.0f + 0.5f);
            p[3] = static_cast<unsigned char>(a * 255.0f + 0.5f);
        }
    return stbi_write_png(path.c_str(), size, size, 4, bytes.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tevak2_icon_painter OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::string path = dir + "/tevak2-" + std::to_string(size) + ".png";
        if (size < 16 || size > 1024 || !paint(path, size)) {
            std::fprintf(stderr, "tevak2_icon_painter: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
