// The player's bean runs forward on W or Up held, through the same key mapping
// the window uses, on every kind of ground of the heat course; holding forward
// alone walks it off the start pad into the gap, where it falls and is put back
// at the start, and a jump at the edge carries it over; a player who holds
// forward, keeps to the middle and jumps the gap and the sweeper bars finishes
// the heat among the qualifiers; and one who also jumps each bar as it comes,
// hops along the belt and dives takes the crown in the final before the bots.
#include "game.h"
#include "input.h"
#include "selftest_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <math.h>

#include <string>

namespace {

constexpr double kTick = 1.0 / 60.0;

// One tick as the window runs it: the pressed keys, the held keys, then the game tick.
void run_tick(Game& g, const uint8_t* keys, bool jump)
{
    if (jump) input_key(g, SDLK_SPACE);
    input_movement(keys, nullptr, g.in);
    game_update(g, kTick);
}

// A lone bean standing on the ground at (x, z), settled for a few ticks.
Game standing_bean(float x, float z)
{
    Game g = solo_bean(x, 5, z);
    g.beans[0].pos.y = course_ground_at(g.course, x, z, 50).y;
    uint8_t none[512] = {};
    for (int i = 0; i < 10; ++i) run_tick(g, none, false);
    return g;
}

TEST(Running, HeldForwardKeyRunsTheBeanAlongEveryGround)
{
    const struct {
        const char* ground;
        float x, z;
        float atLeast;  // units forward in 0.35 s
    } grounds[] = {
        {"start pad", 0, 3, 1.6f},
        {"spinner runway", 0, 14.5f, 1.6f},
        {"landing before the table", 0, 30.5f, 1.6f},
        {"table", 0, 34, 1.4f},
        {"slider runway", 0, 44.5f, 1.6f},
        {"belt, against its run", 0, 61.5f, 0.7f},
        {"steps", 0, 74.2f, 1.4f},
        {"finish platform", 0, 80.9f, 1.6f},
    };
    const SDL_Scancode forward[] = {SDL_SCANCODE_W, SDL_SCANCODE_UP};
    for (const auto& c : grounds) {
        for (SDL_Scancode key : forward) {
            SCOPED_TRACE(std::string(c.ground) + " with " + SDL_GetScancodeName(key));
            Game g = standing_bean(c.x, c.z);
            ASSERT_TRUE(g.beans[0].grounded);
            uint8_t keys[512] = {};
            keys[key] = 1;
            const float z0 = g.beans[0].pos.z;
            int grounded = 0;
            for (int i = 0; i < 21; ++i) {
                run_tick(g, keys, false);
                grounded += g.beans[0].grounded;
            }
            EXPECT_GT(g.beans[0].pos.z - z0, c.atLeast);
            EXPECT_GE(grounded, 19) << "it ran, not jumped";
            EXPECT_NEAR(g.beans[0].yaw, 0.0f, 0.3f) << "it faces along the course";
        }
    }
}

TEST(Running, TheGapAfterTheStartPadIsJumped)
{
    for (bool jump : {false, true}) {
        SCOPED_TRACE(jump ? "jumping at the edge" : "only holding forward");
        Game g = standing_bean(0, 3);
        uint8_t keys[512] = {};
        keys[SDL_SCANCODE_W] = 1;
        bool fell = false, jumped = false;
        float furthestOnGround = 0, putBackAt = -1;
        for (int i = 0; i < 150; ++i) {
            const Bean& b = g.beans[0];
            const bool atEdge = jump && !jumped && b.grounded && b.pos.z > 9.3f;
            jumped = jumped || atEdge;
            const float y = b.pos.y;
            run_tick(g, keys, atEdge);
            fell = fell || g.beans[0].pos.y < -1;
            if (y < -4 && g.beans[0].pos.y > -1 && putBackAt < 0) putBackAt = g.beans[0].pos.z;
            if (g.beans[0].grounded) furthestOnGround = fmaxf(furthestOnGround, g.beans[0].pos.z);
        }
        const Bean& b = g.beans[0];
        if (jump) {
            EXPECT_FALSE(fell);
            EXPECT_GE(b.cp, 1) << "over the gap onto the spinner runway";
            EXPECT_GT(furthestOnGround, 16);
        } else {
            EXPECT_TRUE(fell) << "walked off the pad's end";
            EXPECT_EQ(b.cp, 0);
            EXPECT_LT(furthestOnGround, 10.5f) << "never stood on the runway";
            EXPECT_NEAR(putBackAt, 3, 0.01f) << "put back at the start";
        }
    }
}

// Seconds until a sweeper bar reaches the bean if it keeps its course, as a player
// sees the bar come; a large value when none does within 0.65 s.
float bar_reaches_in(const Game& g, const Bean& b)
{
    for (int k = 0; k < 40; ++k) {
        const float ahead = (float)k / 60.0f;
        for (const Obst& o : g.course.obsts) {
            if (o.kind != ObstKind::Spinner) continue;
            const float angle = o.speed * (float)(g.t + ahead) + o.startPhase * TAU_F;
            const float s = sinf(angle), c = cosf(angle);
            const float x = b.pos.x + b.vel.x * ahead - o.pos.x;
            const float z = b.pos.z + b.vel.z * ahead - o.pos.z;
            const float along = x * c - z * s, across = x * s + z * c;
            const float dx = along - fmaxf(-o.half.x, fminf(along, o.half.x));
            const float dz = across - fmaxf(-o.half.z, fminf(across, o.half.z));
            if (sqrtf(dx * dx + dz * dz) < 0.4f) return ahead;
        }
    }
    return 99;
}

struct Style {
    const char* name;
    bool watchesBars;  // jumps when a bar is about to arrive, not at a fixed distance
    bool hopsAndDives;  // hops along the belt, dives on the open stretches and at the crown
    bool takesCrown;
};

// The keys a player of this style holds and presses on this tick of the race.
void play_keys(const Game& g, const Style& style, uint8_t* keys, bool& jump, bool& dive)
{
    const Bean& b = g.beans[g.playerIdx];
    // Back to the middle with A or D, pressed this far off it; the watchful player lets go only near it.
    const float press = style.watchesBars ? 0.5f : 0.6f;
    const float letGo = style.watchesBars ? 0.1f : 0.6f;
    keys[SDL_SCANCODE_A] = b.pos.x > (keys[SDL_SCANCODE_A] ? letGo : press);
    keys[SDL_SCANCODE_D] = b.pos.x < -(keys[SDL_SCANCODE_D] ? letGo : press);
    if (!b.grounded) return;
    jump = b.pos.z > 9.3f && b.pos.z < 10.4f;
    if (style.watchesBars) {
        const float in = bar_reaches_in(g, b);
        jump = jump || (in >= 0.12f && in <= 0.35f);
    } else {
        for (const Obst& o : g.course.obsts) {
            const float ahead = o.pos.z - b.pos.z;
            jump = jump || (o.kind == ObstKind::Spinner && ahead > 0.3f && ahead < 1.6f);
        }
    }
    if (style.hopsAndDives) {
        const float z = b.pos.z;
        jump = jump || (z > 60.2f && z < 70.5f);
        dive = (g.course.crown && z > 81.5f) ||
               (!jump && ((z > 2 && z < 3.5f) || (z > 30.5f && z < 39) || (z > 72 && z < 81.5f)));
    }
}

TEST(Running, APlayerWhoKnowsTheCourseQualifiesAndCanTakeTheCrown)
{
    const Style styles[] = {
        {"holding forward and jumping at the gap and before each bar", false, false, false},
        {"jumping the bars as they come, hopping the belt and diving", true, true, true},
    };
    for (const Style& style : styles) {
        SCOPED_TRACE(style.name);
        static Game g;
        g = Game{};
        game_start_show(g);
        uint8_t keys[512] = {};
        keys[SDL_SCANCODE_W] = 1;
        bool qualified = false, heatClosed = false;
        for (int i = 0; i < 60 * 60 && g.phase != Phase::Winner && !(g.phase == Phase::Result && g.round == 2); ++i) {
            bool jump = false, dive = false;
            if (g.phase == Phase::Race && !g.beans.empty()) {
                play_keys(g, style, keys, jump, dive);
            } else {
                keys[SDL_SCANCODE_A] = keys[SDL_SCANCODE_D] = 0;
            }
            if (dive) input_key(g, SDLK_LSHIFT);
            run_tick(g, keys, jump);
            qualified = qualified || (g.round == 1 && !g.beans.empty() && g.beans[g.playerIdx].qualified);
            if (g.phase == Phase::Result && g.round == 1) {
                heatClosed = true;
                if (!style.takesCrown || !g.playerQualifiedLast) break;
                if (g.phaseT > 1) input_key(g, SDLK_RETURN);  // on to the final, as the result screen asks
            }
        }
        EXPECT_TRUE(heatClosed);
        EXPECT_TRUE(qualified);
        EXPECT_TRUE(g.round == 2 || g.playerQualifiedLast);
        if (style.takesCrown) {
            ASSERT_EQ(g.phase, Phase::Winner) << "the final ended without the crown taken";
            EXPECT_EQ(g.winnerId, g.beans[g.playerIdx].id) << "a bot took the crown first";
        }
    }
}

// The final as a first-time player meets it: the bots that qualified run the
// crown course no faster than their legs carry them, so the crown falls no
// sooner than about 12 s after GO (over the course's 88 units at 7 units a
// second at most), whatever the field the heat left.
TEST(Running, NoBotTakesTheCrownSoonerThanTheCourseAllows)
{
    const uint64_t seeds[] = {1, 2, 3, 5, 8, 13};
    for (uint64_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        static Game g;
        g = Game{};
        g.seed = seed;
        game_start_show(g);
        for (int i = 0; i < 60 * 200 && g.phase != Phase::Result; ++i) game_update(g, kTick);
        ASSERT_EQ(g.phase, Phase::Result);
        // The player qualified and goes on to the final, standing still there.
        if (!g.beans[0].qualified) {
            g.beans[0].qualified = true;
            g.qualSeq.push_back(g.beans[0].id);
        }
        g.playerQualifiedLast = true;
        game_advance_phase(g);
        ASSERT_EQ(g.round, 2);
        double go = -1;
        for (int i = 0; i < 60 * 130 && g.phase != Phase::Winner && g.phase != Phase::Result; ++i) {
            game_update(g, kTick);
            if (go < 0 && g.phase == Phase::Race) go = g.t;
        }
        ASSERT_EQ(g.phase, Phase::Winner) << "the bots reach the crown in the final's time";
        EXPECT_GT(g.t - go, 12.0) << "a bot took the crown sooner than the course allows";
        EXPECT_LT(g.t - go, 25.0) << "the bots stalled on the way";
    }
}

}  // namespace
