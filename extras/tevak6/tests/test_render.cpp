// Drawing on SDL's software renderer: where notes, tails and the arrow shape land.
#include "figures.h"
#include "game.h"
#include "render.h"
#include "text.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <string.h>

#include <algorithm>

namespace {

struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Canvas()
    {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw(const Game& g)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        render_game(renderer, &g);
        SDL_RenderFlush(renderer);
    }
    // Red, green, blue of a pixel as one colour word (alpha 255).
    uint32_t at(int x, int y) const
    {
        uint32_t p = ((const uint32_t*)surface->pixels)[y * surface->pitch / 4 + x];
        return colour_rgba((p >> 16) & 255, (p >> 8) & 255, p & 255);
    }
};

// A QA song on screen with one player note of lane 1 and nothing else.
Game& one_note(float time, float sustain, int downscroll)
{
    static Game g;
    game_init(&g, 1);
    game_start_song(&g, 1, DIFFICULTY_NORMAL, 0, -1, 0, 0);
    Chart& c = g.play.chart;
    memset(c.notes, 0, sizeof c.notes);
    c.count = 1;
    c.notes[0] = ChartNote{time, sustain, LANE_DOWN, PERFORMER_PLAYER, NOTE_PENDING, 0};
    g.play.lead_in = 0.0f;
    g.play.song_time = 10.0f;
    g.progress.downscroll = (uint8_t)downscroll;
    g.progress.note_speed = 1;
    return g;
}

TEST(Playfield, NotesScrollTowardsTheReceptorsFromEitherSide)
{
    const int lane_x = 936;
    const uint32_t lane = lane_color(LANE_DOWN) | 0xFF000000u;
    const struct {
        int downscroll;
        int note_y;  // a note due in 1 s at STANDARD speed: 430 px from the receptors
    } cases[] = {{1, 600 - 430}, {0, 112 + 430}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downscroll);
        Canvas canvas;
        Game& g = one_note(11.0f, 0.0f, c.downscroll);
        canvas.draw(g);
        EXPECT_EQ(canvas.at(lane_x, c.note_y), lane) << "the note head";
        EXPECT_NE(canvas.at(lane_x, c.note_y + 60), lane);
        EXPECT_NE(canvas.at(lane_x, c.note_y - 60), lane);
    }
}

TEST(Playfield, AHeldTailShrinksOnTheReceptorAndABrokenOneVanishes)
{
    Canvas canvas;
    Game& g = one_note(10.0f, 2.0f, 0);
    g.play.chart.notes[0].state = NOTE_HIT;
    g.play.song_time = 11.0f;  // one second of the tail left: 430 px below the receptor row
    canvas.draw(g);
    const uint32_t tail = canvas.at(936 - 8, 112 + 200);
    EXPECT_NE(tail, canvas.at(936 - 8, 112 + 480)) << "the tail ends 430 px below";
    EXPECT_NE(canvas.at(936, 112 + 380), canvas.at(936, 112 + 480));
    g.play.chart.notes[0].hold_broken = 1;
    canvas.draw(g);
    EXPECT_NE(canvas.at(936 - 8, 112 + 200), tail) << "a broken hold loses its tail at once";
}

TEST(Playfield, ArrowShapeReachesItsTipAndWings)
{
    float x[7];
    float y[7];
    arrow_points(LANE_RIGHT, 54.0f, x, y);
    EXPECT_NEAR(*std::max_element(x, x + 7), 29.16f, 1e-3f);
    EXPECT_NEAR(*std::max_element(y, y + 7) - *std::min_element(y, y + 7), 56.16f, 1e-3f);
    arrow_points(LANE_UP, 10.0f, x, y);
    EXPECT_NEAR(y[0], -5.4f, 1e-5f) << "UP points up";
    arrow_points(7, 10.0f, x, y);
    EXPECT_NEAR(y[0], -5.4f, 1e-5f) << "an unknown lane draws as UP";
}

TEST(Screens, EveryScreenDrawsAndAnUnknownOneIsBlack)
{
    Canvas canvas;
    static Game g;
    game_init(&g, 1);
    game_start_song(&g, 7, DIFFICULTY_HARD, 0, -1, 0, 0);
    for (int screen = SCREEN_TITLE; screen <= SCREEN_GAMEOVER; ++screen) {
        g.screen = screen;
        canvas.draw(g);
        int lit = 0;
        for (int y = 0; y < 720; y += 37) {
            for (int x = 0; x < 1280; x += 41) {
                lit += (canvas.at(x, y) & 0xFFFFFF) != 0;
            }
        }
        EXPECT_GT(lit, 100) << "screen " << screen;
    }
    g.screen = 11;
    canvas.draw(g);
    for (int y = 0; y < 720; y += 7) {
        for (int x = 0; x < 1280; x += 7) {
            ASSERT_EQ(canvas.at(x, y) & 0xFFFFFF, 0u);
        }
    }
}

// The red hands sway below the game-over prompts at every moment of their swing:
// no hand-red pixel lands in the box of the exit line.
// On the story screen each week's picture keeps to its box, selected or not and at
// every moment: no hand's red reaches the third week's title, and the first week's
// outer buildings stop at the picture's left edge instead of crossing the card's.
TEST(Screens, StoryWeekPicturesKeepToTheirBoxes)
{
    Canvas canvas;
    static Game g;
    game_init(&g, 1);
    g.screen = SCREEN_STORY;
    const int title_width = 6 * 2 * (int)strlen("WEEK 3 - RED SIGNAL");
    const uint32_t building = colour_rgba(28, 24, 50);
    for (int cursor : {0, 2}) {
        g.week_cursor = cursor;
        int reddest = 0, outside = 0;
        for (int step = 0; step < 40; ++step) {
            g.clock = 0.1f * (float)step;
            canvas.draw(g);
            const int dy2 = cursor == 2 ? 0 : 26;
            for (int y = 389 + dy2; y < 389 + dy2 + 7 * 2; ++y) {
                for (int x = 28 + 2 * 418 + 194 - title_width / 2; x < 28 + 2 * 418 + 194 + title_width / 2; ++x) {
                    const uint32_t c = canvas.at(x, y);
                    if ((int)((c >> 8) & 255) < 40) {
                        reddest = std::max(reddest, (int)(c & 255));
                    }
                }
            }
            const int dy0 = cursor == 0 ? 0 : 26;
            for (int y = 154 + dy0 + 150; y < 154 + dy0 + 218; ++y) {
                for (int x = 28; x < 28 + 12; ++x) {
                    outside += canvas.at(x, y) == building ? 1 : 0;
                }
            }
        }
        EXPECT_LT(reddest, 80) << "cursor " << cursor << ": a hand's red over the third week's title";
        EXPECT_EQ(outside, 0) << "cursor " << cursor << ": the first week's buildings past the picture's edge";
    }
}

TEST(Screens, GameOverHandsStayClearOfTheExitLine)
{
    Canvas canvas;
    static Game g;
    game_init(&g, 1);
    g.screen = SCREEN_GAMEOVER;
    const int width = 6 * 3 * (int)strlen("ESC/(B) - EXIT") - 3;
    int reddest = 0;
    for (int step = 0; step < 40; ++step) {
        g.clock = 0.1f * (float)step;
        canvas.draw(g);
        for (int y = 604; y < 604 + 7 * 3; ++y) {
            for (int x = 516; x < 516 + width; ++x) {
                const uint32_t c = canvas.at(x, y);
                const int r = (int)(c & 255), gr = (int)((c >> 8) & 255);
                if (gr < 40) {
                    reddest = std::max(reddest, r);
                }
            }
        }
    }
    EXPECT_LT(reddest, 80) << "a hand's red reaches into the exit line";
}

}  // namespace
