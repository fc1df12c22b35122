// Reference pictures: the figures, the week art and the how-to-play screen drawn on
// SDL's software renderer, each pinned by a hash of its pixels. A hash that moves
// means the player sees a different picture; look at it before taking the new value.
#include "figures.h"
#include "game.h"
#include "render.h"
#include "songs.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <string.h>

#include <functional>
#include <string>

namespace {

uint64_t picture(const std::function<void(SDL_Renderer*)>& paint)
{
    return picture_hash(1280, 720, paint);
}

void check(const std::string& name, uint64_t got, uint64_t want)
{
    EXPECT_EQ(got, want) << name << " now hashes to 0x" << std::hex << got;
}

TEST(Pictures, FiguresInEveryPose)
{
    // Idle (pose 0) the lane does not matter; posing, each lane has its own picture.
    const struct {
        int lane;
        float pose;
        uint64_t echo, hero;
    } cases[] = {
        {0, 0.0f, 0x79b840382eb05ef1ull, 0x1cdd31d4f127de4ull},  {3, 0.0f, 0x79b840382eb05ef1ull, 0x1cdd31d4f127de4ull},
        {0, 1.0f, 0xc1f48d049aaeea31ull, 0xb3f349239c598a09ull}, {1, 1.0f, 0xa1162f8c71d816f1ull, 0x2d447ccf3a5c24fdull},
        {2, 1.0f, 0x5cb2a7326b524e0cull, 0x9bf626897a8c801ull},  {3, 1.0f, 0xd313e54ce51dfdabull, 0x57b7b1d9f873153aull},
    };
    for (const auto& c : cases) {
        const std::string name = "lane " + std::to_string(c.lane) + (c.pose > 0 ? " posing" : " idle");
        check("echo " + name, picture([&](SDL_Renderer* r) { draw_echo(r, 400, 120, c.lane, 0.5f, c.pose); }), c.echo);
        check("hero " + name, picture([&](SDL_Renderer* r) { draw_hero(r, 700, 120, c.lane, 0.5f, c.pose); }), c.hero);
    }
}

TEST(Pictures, WeekArt)
{
    const uint64_t weeks[3] = {0x873034f0782cbbb5ull, 0xc3b2878354511c8full, 0x15fc320ea38ed8b5ull};
    for (int week = 0; week < 3; ++week) {
        check("week " + std::to_string(week),
              picture([&](SDL_Renderer* r) { draw_week_art(r, week, 100, 80, 600, 400, 0.3f); }), weeks[week]);
    }
    // An empty box draws nothing at all.
    const uint64_t empty = picture([](SDL_Renderer*) {});
    EXPECT_EQ(picture([](SDL_Renderer* r) { draw_week_art(r, 0, 100, 80, 0, 400, 0.3f); }), empty);
    EXPECT_EQ(picture([](SDL_Renderer* r) { draw_week_art(r, 1, 100, 80, 600, 0, 0.3f); }), empty);
}

TEST(Pictures, HowToPlayScreen)
{
    static Game g;
    game_init(&g, 1);
    g.screen = SCREEN_TUTORIAL;
    check("how to play", picture([](SDL_Renderer* r) { render_game(r, &g); }), 0x31e371d366475123ull);
}

TEST(Pictures, EveryStageWithTheOpponentPosing)
{
    const uint64_t want[3] = {0xeb0eaab44baa6f0eull, 0x4e8e9a0dce767018ull, 0x16051ce3f9b43db0ull};
    bool seen[3] = {false, false, false};
    for (int song = 0; song < SONG_COUNT; ++song) {
        const int theme = song_def(song)->theme;
        if (theme < 0 || theme > 2 || seen[theme]) continue;
        seen[theme] = true;
        static Game g;
        game_init(&g, 1);
        game_start_song(&g, song, DIFFICULTY_NORMAL, 0, -1, 0, 0);
        g.clock = 0.3f;
        g.play.song_time = 10.0f;
        g.play.last_opponent_lane = LANE_UP;
        g.play.opponent_pose = 0.5f;
        check("stage " + std::to_string(theme), picture([](SDL_Renderer* r) { render_game(r, &g); }), want[theme]);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
