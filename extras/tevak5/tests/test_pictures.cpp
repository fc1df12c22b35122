// Reference pictures: every tile's item icon and the hotbar's stack counts drawn on
// SDL's software renderer, each pinned by a hash of its pixels. A hash that moves
// means the player sees a different picture; look at it before taking the new value.
#include "game.h"
#include "render.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <string.h>

#include <functional>
#include <memory>

namespace {

uint64_t picture(const std::function<void(SDL_Renderer*)>& paint)
{
    return picture_hash(VIEW_W, VIEW_H, paint);
}

TEST(Pictures, EveryTileIconAtTwoSizes)
{
    const uint64_t want[TILE_KINDS] = {
        0,                     0xb6109685dd860493ull, 0xea250eb49ba17693ull, 0x823875bfba35fa13ull, 0xc40d7e628705a73ull,
        0x157fd964de87586bull, 0x156c6dc9ad41050full, 0x8be17090c5855abbull, 0xc72d53b590902e8bull, 0xcb32f5c1219aa367ull,
        0x20398a51f7f7eec3ull, 0xe2fd524a07d99f23ull, 0xd3ce193bc97cf183ull, 0x16bb7b49ad7a2c03ull, 0x99b45f63f6007543ull,
        0xc801242b3d853893ull, 0x4f33cc518a45fa03ull,
    };
    for (int tile = 1; tile < TILE_KINDS; ++tile) {
        const uint64_t got = picture([&](SDL_Renderer* r) {
            for (uint32_t v = 0; v < 6; ++v) {
                draw_item(r, tile, 10 + 40 * (int)v, 10, 16, v * 2654435761u);
                draw_item(r, tile, 10 + 40 * (int)v, 60, 32, v * 40503u + 7);
            }
        });
        EXPECT_EQ(got, want[tile]) << "tile " << tile << " now hashes to 0x" << std::hex << got;
    }
}

TEST(Pictures, HotbarStackCounts)
{
    auto g = std::make_unique<Game>();
    memset(g.get(), 0, sizeof(Game));
    game_new(g.get(), 173019141, "ROOM");
    g->screen = SCREEN_PLAY;
    g->day_time = 0.47f;
    g->miner.slots[1] = Slot{TILE_DIRT, 7};
    g->miner.slots[4] = Slot{TILE_STONE, 64};
    g->miner.slots[9] = Slot{TILE_PLANK, 999};
    const uint64_t got = picture([&](SDL_Renderer* r) { render_game(r, g.get(), nullptr); });
    EXPECT_EQ(got, 0x3ba3bd46f56ee9dcull) << "play screen now hashes to 0x" << std::hex << got;
}

}  // namespace
