/*
 * Paints into a surface in memory and folds its pixels into one number, row by row from the top.
 */
#include "test_support.h"

#include <SDL.h>

uint64_t picture_hash(int width, int height, const std::function<void(SDL_Renderer*)>& paint)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    paint(r);
    // SDL may queue draw calls, so the pixels are complete only after this.
    SDL_RenderFlush(r);
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < surface->h; ++y) {
        const uint32_t* row = (const uint32_t*)((const uint8_t*)surface->pixels + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // The mask drops alpha and keeps the colour.
            h = (h ^ (row[x] & 0xFFFFFFu)) * 1099511628211ull;
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return h;
}
