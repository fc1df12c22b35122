// Reference pictures: every stage and every figure in every emotion drawn on SDL's
// software renderer, each pinned by a hash of its pixels. A hash that moves means
// the player sees a different picture; look at it before taking the new value.
#include "background.h"
#include "character.h"
#include "script.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

namespace {

uint64_t picture(const std::function<void(SDL_Renderer*)>& paint)
{
    return picture_hash(1280, 720, paint);
}

TEST(Pictures, EveryStageMidAnimation)
{
    const uint64_t want[BACKGROUND_COUNT] = {
        0x49e24f4d4bcc4113ull, 0xd2e03d03de667f72ull, 0x1d59bcb22c0c8f56ull, 0xf3f9c3e75d579a98ull, 0xa4655e8b4826218ull,
        0x6d70b8a7d461f608ull, 0xa70d8b0eeb5fc88eull, 0x410fb78f02c071afull, 0xf686a3fe61dbeeebull, 0x8cbf2e43281086a9ull,
    };
    for (int id = 0; id < BACKGROUND_COUNT; ++id) {
        const uint64_t got = picture([&](SDL_Renderer* r) { draw_background(r, id, 0.37f); });
        EXPECT_EQ(got, want[id]) << "stage " << id << " now hashes to 0x" << std::hex << got;
    }
}

TEST(Pictures, EveryFigureInEveryEmotion)
{
    const uint64_t want[9] = {
        0,                     0xae16004d751d05efull, 0x6477d9ab2d1c6867ull, 0xb2c62561145a7573ull, 0x5cd5f53f7d997367ull,
        0x2146205179a621c3ull, 0x3b63882e531c3e3ull,  0x4dc5aa696a62f1c3ull, 0x7309c293c719a6f3ull,
    };
    for (int ch = 1; ch <= 8; ++ch) {
        const uint64_t got = picture([&](SDL_Renderer* r) {
            for (int e = 0; e < EMOTION_COUNT; ++e) draw_character(r, ch, 80 + 160 * e, 640, e, e % 2 ? 1 : -1, 0.3f, 0.37f);
        });
        EXPECT_EQ(got, want[ch]) << "figure " << ch << " now hashes to 0x" << std::hex << got;
    }
}

}  // namespace
