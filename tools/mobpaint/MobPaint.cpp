// Paints the mob pictures the entity renderer samples (tevak2_mobpaint FOLDER):
// the tosko's face, the raider's board, the cow, pig and sheep coats and the
// four character mobs' pictures, as PNG
// files under FOLDER/img/mobs. Every face of a textured box shows the whole
// picture, u across from the box's -x edge and v down from its top, so the
// tosko's eyes and mouth sit where its painted-over eye and mouth boxes are.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "Paint.h"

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

bool writePicture(const std::filesystem::path& folder, const char* name, const Picture& p)
{
    return paint::writePicture("tevak2_mobpaint", folder, name, p);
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

// The musician's suit: navy cloth with a faint pinstripe and a gold seam at
// the edges, matching his box model's body colour.
Picture zintSuit()
{
    Picture p(32, 32);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            Rgb c = shade(Rgb{38, 74, 125}, 0.92f + 0.08f * blotch(x, y, 8, p.w, 51) + 0.03f * jitter(x, y, 52));
            if (x % 6 == 2)
                c = shade(c, 1.18f);
            if (x == 0 || y == 0 || x == p.w - 1 || y == p.h - 1)
                c = Rgb{245, 184, 41};
            p.set(x, y, c);
        }
    return p;
}

// The boss's coat: a dark starry violet with sparse bright flecks.
Picture zuvovozCoat()
{
    Picture p(32, 32);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            Rgb c = shade(Rgb{58, 30, 92}, 0.75f + 0.35f * blotch(x, y, 8, p.w, 61) + 0.03f * jitter(x, y, 62));
            if ((hash(x, y, 63) & 47u) == 0)
                c = Rgb{232, 220, 255}; // a star
            p.set(x, y, c);
        }
    return p;
}

// Sky-blue fur with magenta streaks running along the body; the wings sample
// the same picture, so the streaks read as feathers there.
Picture shrillOtterFur()
{
    Picture p(32, 32);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            Rgb c = shade(Rgb{102, 184, 219}, 0.9f + 0.12f * blotch(x, y, 8, p.w, 71) + 0.04f * jitter(x, y, 72));
            const float streak = std::sin((static_cast<float>(y) + 3.0f * blotch(x, y, 8, p.w, 73)) * 0.8f);
            if (streak > 0.82f)
                c = Rgb{237, 61, 189};
            p.set(x, y, c);
        }
    return p;
}

// Golden dough: a baked crust with darker bubbles and a floury speckle.
Picture dealDough()
{
    Picture p(32, 32);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            Rgb c = shade(Rgb{235, 168, 66}, 0.9f + 0.12f * blotch(x, y, 8, p.w, 81) + 0.03f * jitter(x, y, 82));
            if (blotch(x, y, 4, p.w, 83) > 0.8f)
                c = shade(c, 0.72f); // a bubble
            if ((hash(x, y, 84) & 31u) == 0)
                c = Rgb{250, 238, 214}; // flour
            p.set(x, y, c);
        }
    return p;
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
                       writePicture(folder, "sheep_fleece.png", sheepFleece()) &&
                       writePicture(folder, "zint.png", zintSuit()) &&
                       writePicture(folder, "zuvovoz.png", zuvovozCoat()) &&
                       writePicture(folder, "shrill_otter.png", shrillOtterFur()) &&
                       writePicture(folder, "deal_dough.png", dealDough());
    return whole ? 0 : 1;
}
