// Paints the mob pictures the entity renderer samples (tevak2_mobpaint FOLDER):
// the tosko's face, the raider's board and the cow, pig and sheep coats, as PNG
// files under FOLDER/img/mobs. Every face of a textured box shows the whole
// picture, u across from the box's -x edge and v down from its top, so the
// tosko's eyes and mouth sit where its painted-over eye and mouth boxes are.
// A file is written beside its final name and moved in place, so an
// interrupted run leaves no half file the game would load.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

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

uint32_t hash(int x, int y, uint32_t seed)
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
float jitter(int x, int y, uint32_t seed)
{
    return static_cast<float>(hash(x, y, seed) & 0xffffu) / 32767.5f - 1.0f;
}

// Smooth noise in 0..1 over cells of `cell` pixels, tiling with the picture's width.
float blotch(int x, int y, int cell, int wrap, uint32_t seed)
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

Rgb shade(Rgb c, float f)
{
    return {static_cast<int>(c.r * f), static_cast<int>(c.g * f), static_cast<int>(c.b * f)};
}

// The tosko cube: a 1.1-block box centred 0.55 up, its eyes 0.16 x 0.2 at
// x = +-0.23, y = 0.72 and its mouth 0.56 x 0.12 at y = 0.4 (model units).
Picture toskoFace()
{
    Picture p(128, 128);
    const Rgb skin{242, 212, 178}, cheek{238, 176, 160}, dark{26, 23, 26}, mouth{56, 20, 23};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            p.set(x, y, shade(skin, 0.93f + 0.07f * blotch(x, y, 16, p.w, 3) + 0.025f * jitter(x, y, 5)));
    auto u = [](float modelX, float half) { return (modelX - half) / 1.1f + 0.5f; };
    auto v = [](float modelY, float half) { return 0.5f - (modelY + half - 0.55f) / 1.1f; };
    for (float ex : {-0.23f, 0.23f}) {
        p.box(u(ex, 0.08f), v(0.72f, 0.1f), 0.16f / 1.1f, 0.2f / 1.1f, dark);
        p.box(u(ex, 0.08f) + 0.02f, v(0.72f, 0.1f) + 0.025f, 0.04f, 0.045f, Rgb{235, 235, 240});
        p.box(u(ex, 0.11f), v(0.55f, 0.05f), 0.2f / 1.1f, 0.1f / 1.1f, cheek);
    }
    p.box(u(0.0f, 0.28f), v(0.4f, 0.06f), 0.56f / 1.1f, 0.12f / 1.1f, mouth);
    p.box(u(0.0f, 0.2f), v(0.4f, 0.0f), 0.4f / 1.1f, 0.045f, Rgb{200, 80, 96});
    // A darker rim, so the box's edges read against its neighbouring faces.
    for (int i = 0; i < p.w; ++i)
        for (int t = 0; t < 3; ++t) {
            p.set(i, t, shade(skin, 0.8f));
            p.set(i, p.h - 1 - t, shade(skin, 0.8f));
            p.set(t, i, shade(skin, 0.8f));
            p.set(p.w - 1 - t, i, shade(skin, 0.8f));
        }
    return p;
}

// The raider's board, 1.35 x 2.85 blocks: a figure in a magenta hoodie with a
// school bag, standing on the board's whole height.
Picture raiderBoard()
{
    Picture p(64, 136);
    const Rgb hoodie{242, 82, 158}, trim{207, 71, 137}, skin{236, 196, 160}, dark{30, 22, 34}, jeans{52, 66, 120};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            p.set(x, y, shade(Rgb{250, 214, 232}, 0.92f + 0.08f * blotch(x, y, 8, p.w, 11)));
    p.box(0.3f, 0.05f, 0.4f, 0.2f, hoodie);            // hood
    p.box(0.36f, 0.09f, 0.28f, 0.14f, skin);           // face
    p.box(0.42f, 0.13f, 0.05f, 0.03f, dark);           // eyes
    p.box(0.53f, 0.13f, 0.05f, 0.03f, dark);
    p.box(0.43f, 0.19f, 0.14f, 0.015f, Rgb{150, 40, 60}); // grin
    p.box(0.18f, 0.25f, 0.64f, 0.33f, hoodie);         // body
    p.box(0.18f, 0.25f, 0.64f, 0.02f, trim);
    p.box(0.06f, 0.27f, 0.12f, 0.28f, trim);           // arms
    p.box(0.82f, 0.27f, 0.12f, 0.28f, trim);
    p.box(0.06f, 0.55f, 0.12f, 0.04f, skin);           // hands
    p.box(0.82f, 0.55f, 0.12f, 0.04f, skin);
    p.box(0.4f, 0.33f, 0.2f, 0.1f, Rgb{255, 236, 120}); // badge
    p.box(0.26f, 0.58f, 0.2f, 0.34f, jeans);           // legs
    p.box(0.54f, 0.58f, 0.2f, 0.34f, jeans);
    p.box(0.22f, 0.92f, 0.26f, 0.05f, dark);           // shoes
    p.box(0.52f, 0.92f, 0.26f, 0.05f, dark);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (x < 2 || y < 2 || x >= p.w - 2 || y >= p.h - 2)
                p.set(x, y, trim);
    return p;
}

// White hide with black patches that run on across the picture's left and right edges.
Picture cowHide()
{
    Picture p(32, 32);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const bool patch = blotch(x, y, 8, p.w, 21) > 0.62f;
            const Rgb base = patch ? Rgb{34, 28, 26} : Rgb{238, 234, 226};
            p.set(x, y, shade(base, 1.0f + 0.05f * jitter(x, y, 22)));
        }
    return p;
}

Picture pigSkin()
{
    Picture p(32, 32);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            Rgb c = shade(Rgb{240, 160, 166}, 0.94f + 0.08f * blotch(x, y, 8, p.w, 31) + 0.03f * jitter(x, y, 32));
            if ((hash(x, y, 33) & 63u) == 0)
                c = Rgb{208, 120, 128}; // a freckle
            p.set(x, y, c);
        }
    return p;
}

// Tight curls: each 4 x 4 cell a lit tuft with a shadowed rim.
Picture sheepFleece()
{
    Picture p(32, 32);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int ox = (y / 4) % 2 == 0 ? 0 : 2;
            const int cx = (x + ox) % 4, cy = y % 4;
            const float d = std::hypot(cx - 1.5f, cy - 1.5f);
            const float f = 1.02f - 0.16f * d / 2.12f + 0.04f * jitter(x, y, 41);
            p.set(x, y, shade(Rgb{236, 232, 218}, f));
        }
    return p;
}

bool writePicture(const std::filesystem::path& folder, const char* name, const Picture& p)
{
    const std::filesystem::path target = folder / name;
    const std::filesystem::path partial = folder / (std::string(name) + ".part");
    if (stbi_write_png(partial.c_str(), p.w, p.h, 4, p.rgba.data(), p.w * 4) == 0) {
        std::fprintf(stderr, "tevak2_mobpaint: cannot write %s\n", partial.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::fprintf(stderr, "tevak2_mobpaint: cannot move %s in place: %s\n", target.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tevak2_mobpaint FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "img" / "mobs";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "tevak2_mobpaint: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    const bool whole = writePicture(folder, "tosko_pet.png", toskoFace()) &&
                       writePicture(folder, "homeroomraid.png", raiderBoard()) &&
                       writePicture(folder, "cow_hide.png", cowHide()) &&
                       writePicture(folder, "pig_skin.png", pigSkin()) &&
                       writePicture(folder, "sheep_fleece.png", sheepFleece());
    return whole ? 0 : 1;
}
