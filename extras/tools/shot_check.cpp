// Checks a small game's BMP or PNG screenshot (exact size, not blank) and writes it as PNG.
// usage: extras_shot_check FILE WIDTH HEIGHT [OUT.png]
// SHOT_MIN_COLOURS lowers the colour count a frame needs (default 16) for games
// whose menus are drawn in a few flat colours.
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

#include <string.h>

#include <set>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

// A BMP through SDL, anything else (PNG) through stb_image.
SDL_Surface* load_image(const char* path)
{
    SDL_Surface* bmp = SDL_LoadBMP(path);
    if (bmp) {
        return bmp;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* rgba = stbi_load(path, &w, &h, &n, 4);
    if (!rgba) {
        SDL_SetError("%s", stbi_failure_reason());
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (s) {
        for (int y = 0; y < h; ++y) {
            memcpy((uint8_t*)s->pixels + (size_t)y * s->pitch, rgba + (size_t)y * w * 4, (size_t)w * 4);
        }
    }
    stbi_image_free(rgba);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s FILE WIDTH HEIGHT [OUT.png]\n", argv[0]);
        return 2;
    }
    int want_w = atoi(argv[2]);
    int want_h = atoi(argv[3]);
    SDL_Surface* loaded = load_image(argv[1]);
    if (!loaded) {
        fprintf(stderr, "%s: cannot be read: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        fprintf(stderr, "%s: cannot be converted: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    int status = 0;
    if (rgba->w != want_w || rgba->h != want_h) {
        fprintf(stderr, "%s: %dx%d, expected %dx%d\n", argv[1], rgba->w, rgba->h, want_w, want_h);
        status = 1;
    }
    // Not blank: a real frame has many colours; a failed draw has one or two.
    std::vector<unsigned char> pixels((size_t)rgba->w * rgba->h * 4);
    std::set<uint32_t> colours;
    for (int y = 0; y < rgba->h; ++y) {
        const uint32_t* row = (const uint32_t*)((const uint8_t*)rgba->pixels + (size_t)y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            uint32_t p = row[x] | 0xFF000000u;  // a BMP without alpha reads as transparent
            colours.insert(p);
            memcpy(&pixels[((size_t)y * rgba->w + x) * 4], &p, 4);
        }
    }
    const char* min_env = getenv("SHOT_MIN_COLOURS");
    const size_t min_colours = min_env && atoi(min_env) > 2 ? (size_t)atoi(min_env) : 16;
    if (colours.size() < min_colours) {
        fprintf(stderr, "%s: looks blank (%zu colours)\n", argv[1], colours.size());
        status = 1;
    }
    if (argc > 4 && !stbi_write_png(argv[4], rgba->w, rgba->h, 4, pixels.data(), rgba->w * 4)) {
        fprintf(stderr, "%s: cannot be written\n", argv[4]);
        status = 1;
    }
    printf("%s: %dx%d, %zu colours%s\n", argv[1], rgba->w, rgba->h, colours.size(), status ? ", FAILED" : "");
    SDL_FreeSurface(rgba);
    return status;
}
