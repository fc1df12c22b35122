// The small painting kit the asset painters share: an RGBA picture, tiling
// value noise and a writer that moves each file in place only once whole.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Each painter includes <stb_image_write.h> (with its implementation) first.

namespace paint {

struct Rgb {
    int r, g, b;
};

struct Picture {
    int w, h;
    std::vector<uint8_t> rgba;

    Picture(int width, int height) : w(width), h(height), rgba(static_cast<size_t>(width) * height * 4, 255) {}
    void set(int x, int y, Rgb c)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
        p[1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
        p[2] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
        p[3] = 255;
    }
    // Clears every pixel to see-through, for pictures drawn over the screen.
    void clear()
    {
        std::fill(rgba.begin(), rgba.end(), uint8_t{0});
    }
    // Paints c over what is there with coverage a (0..1).
    void blend(int x, int y, Rgb c, float a)
    {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.0f)
            return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        a = std::min(a, 1.0f);
        const float below = p[3] / 255.0f, out = a + below * (1.0f - a);
        auto mix = [&](uint8_t old, int now) {
            const float v = (std::clamp(now, 0, 255) * a + old * below * (1.0f - a)) / out;
            return static_cast<uint8_t>(std::lround(v));
        };
        p[0] = mix(p[0], c.r);
        p[1] = mix(p[1], c.g);
        p[2] = mix(p[2], c.b);
        p[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
    }
    // A filled disc with a one-pixel soft edge.
    void disc(float cx, float cy, float r, Rgb c, float a = 1.0f)
    {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                blend(x, y, c, a * std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }
    // A filled rectangle in pixels.
    void rect(int x0, int y0, int rw, int rh, Rgb c, float a = 1.0f)
    {
        for (int y = y0; y < y0 + rh; ++y)
            for (int x = x0; x < x0 + rw; ++x)
                blend(x, y, c, a);
    }
    // A box given in fractions of the picture (u, v of its top-left corner and its extent).
    void box(float u, float v, float du, float dv, Rgb c)
    {
        const int x0 = static_cast<int>(std::lround(u * w)), y0 = static_cast<int>(std::lround(v * h));
        const int x1 = static_cast<int>(std::lround((u + du) * w)), y1 = static_cast<int>(std::lround((v + dv) * h));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                set(x, y, c);
    }
};

inline uint32_t hash(int x, int y, uint32_t seed)
{
    uint32_t v = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}

// -1..1, one value a pixel.
inline float jitter(int x, int y, uint32_t seed)
{
    return static_cast<float>(hash(x, y, seed) & 0xffffu) / 32767.5f - 1.0f;
}

// Smooth noise in 0..1 over cells of `cell` pixels, tiling with the picture's width.
inline float blotch(int x, int y, int cell, int wrap, uint32_t seed)
{
    const float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
    const int cx = static_cast<int>(std::floor(fx)), cy = static_cast<int>(std::floor(fy));
    const float tx = fx - cx, ty = fy - cy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const int cells = std::max(1, wrap / cell);
    auto at = [&](int i, int j) {
        return static_cast<float>(hash(((i % cells) + cells) % cells, j, seed) & 0xffffu) / 65535.0f;
    };
    const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * sx;
    const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * sx;
    return top + (bottom - top) * sy;
}

inline Rgb shade(Rgb c, float f)
{
    return {static_cast<int>(c.r * f), static_cast<int>(c.g * f), static_cast<int>(c.b * f)};
}

// Written beside its final name and moved in place, so an interrupted run
// leaves no half file the game would load.
inline bool writePicture(const char* tool, const std::filesystem::path& folder, const char* name, const Picture& p)
{
    const std::filesystem::path target = folder / name;
    const std::filesystem::path partial = folder / (std::string(name) + ".part");
    if (stbi_write_png(partial.c_str(), p.w, p.h, 4, p.rgba.data(), p.w * 4) == 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, partial.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot move %s in place: %s\n", tool, target.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace paint
