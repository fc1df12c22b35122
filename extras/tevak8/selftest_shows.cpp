// The groups that run shows: a bot playthrough twice, the phase flow, every QA
// scene drawn, the review regressions and whole shows for many fields and seeds.
#include "raster.h"
#include "scene.h"
#include "selftest_support.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace {

bool all_resolved_for_heat(const Game& g)
{
    // Qualified or eliminated both count as settled. An empty field gives true, so callers check
    // separately that beans took part.
    for (const Bean& b : g.beans) {
        if (!b.qualified && !b.eliminated) return false;
    }
    return true;
}

// One bot playthrough of a heat; returns the tick of the first qualification.
int playthrough(Game& g)
{
    g.autoplay = true;
    g.players = 16;
    g.seed = 20260825;
    game_start_show(g);
    int first = -1;
    // Stops once the quota is filled, or after 9000 ticks (150 seconds) when the bots don't get
    // there. first stays -1 if nobody qualifies.
    for (int tick = 1; tick <= 9000 && (int)g.qualSeq.size() < g.quota; ++tick) {
        ticks(g, 1);
        if (first < 0 && !g.qualSeq.empty()) first = tick;
    }
    return first;
}

int count_qualified_rows(const Game& g)
{
    int n = 0;
    for (const Standing& s : g.standings) n += s.qualified;
    return n;
}

// Marks the first n beans qualified in order, as if they had crossed the line.
void qualify_first(Game& g, int n)
{
    for (int i = 0; i < n && i < (int)g.beans.size(); ++i) {
        // The flag, the zero-based place and the order in qualSeq describe the same fact and are
        // set together, as later phases may read any of them.
        g.beans[i].qualified = true;
        g.beans[i].qualPlace = i;
        g.qualSeq.push_back(g.beans[i].id);
    }
}

bool bit_identical_box_images()
{
    // The same unlit box and camera, once at the origin and once moved.
    FB a, b;
    MeshBuf mb;
    // Whole numbers this small add exactly in float, so the box and camera have the same relation
    // in both images, and the results are compared bit for bit.
    const Vec3 shift = {8, 4, 30};
    FB* out[2] = {&a, &b};
    for (int k = 0; k < 2; ++k) {
        Vec3 o = k == 0 ? Vec3{0, 0, 0} : shift;
        fb_init(*out[k], 96, 96);
        std::fill(out[k]->px.begin(), out[k]->px.end(), 0xFF000000u);
        std::fill(out[k]->zbuf.begin(), out[k]->zbuf.end(), 0.0f);
        mb.prims.clear();
        emit_box(mb, o, Vec3{1, 1, 1}, 0, Col{255, 0, 0}, Unlit);
        draw_mesh(*out[k], camera_make(vec_add(o, Vec3{0, 0, -4}), o, 60, 96, 96), mb);
    }
    // Column 48 of row 48 is the middle of the 96 by 96 image, where the box must cover the view.
    // Without this check two empty images would count as equal.
    uint32_t c = a.px[48 * 96 + 48];
    CHECK((c >> 16 & 255) >= 254 && (c >> 8 & 255) == 0 && (c & 255) == 0);
    CHECK(a.zbuf[48 * 96 + 48] > 0.3f);
    return a.px == b.px && a.zbuf == b.zbuf;
}

// A two-sided unlit red triangle 2 units in front, in either winding; the centre pixel.
uint32_t centre_of_triangle(bool reversed)
{
    FB fb;
    fb_init(fb, 96, 96);
    MeshBuf mb;
    Vec3 p[3] = {{-1, -1, 2}, {0, 1.2f, 2}, {1, -1, 2}};
    // Swapping two corners reverses the winding and leaves the shape alone. A two-sided triangle
    // has to look the same either way.
    if (reversed) std::swap(p[0], p[2]);
    emit_tri(mb, p[0], p[1], p[2], Col{255, 0, 0}, Unlit, true);
    draw_mesh(fb, camera_make(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 60, 96, 96), mb);
    return fb.px[48 * 96 + 48];
}

void renderer_regressions()
{
    CHECK(bit_identical_box_images());
    for (bool reversed : {false, true}) {
        uint32_t c = centre_of_triangle(reversed);
        CHECK((c >> 16 & 255) >= 254 && (c >> 8 & 255) == 0 && (c & 255) == 0);
    }
    FB fb;
    fb_init(fb, 96, 96);
    MeshBuf mb;
    // Two corners are behind the camera at z -1 and one is in front at z 6, so the triangle must
    // be cut at the near plane and the visible part still drawn.
    emit_tri(mb, Vec3{-3, -1, -1}, Vec3{0, -1, 6}, Vec3{3, -1, -1}, Col{200, 200, 200}, Unlit, true);
    draw_mesh(fb, camera_make(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 60, 96, 96), mb);
    int written = 0;
    for (float z : fb.zbuf) written += z > 0;
    CHECK(written > 100);
}

void motionless_spinner()
{
    const Vec3 starts[3] = {{-3, 0, 17.4f}, {3, 0, 18.6f}, {3, 0, 18.1f}};
    for (Vec3 s : starts) {
        Game g = solo_bean(s.x, s.y, s.z);
        // Keeps only the first obstacle, the spinner at z 18, and stops it, so nothing else can
        // move the bean.
        g.course.obsts.resize(1);
        g.course.obsts[0].speed = 0;
        ticks(g, 1);
        Vec3 p = g.beans[0].pos;
        CHECK(fabsf(p.x - s.x) < 0.01f);
        // The bar must push an overlapping bean out to its own side in one tick. From z 18.1 that
        // takes at least 0.59, to 18.69, and the limit of 0.65 below rules out a larger throw.
        CHECK(fabsf(p.z - 18) >= 0.69f);
        CHECK((p.z > 18) == (s.z > 18));
        CHECK(vec_len(vec_sub(p, s)) < 0.65f);
    }
}

void finish_and_checkpoint_regressions()
{
    // Both points are beyond the finish in z, but one is far to the side and the other below the
    // course. Passing the line's z alone must not qualify a bean.
    const Vec3 outside[2] = {{12, 0.8f, 84}, {0, -3, 84}};
    for (Vec3 s : outside) {
        Game g = solo_bean(s.x, s.y, s.z);
        ticks(g, 1);
        CHECK(!g.beans[0].qualified && g.qualSeq.empty());
    }
    // The same rule for checkpoints, with a third point too high above the ground.
    const Vec3 off[3] = {{12, 0, 45}, {0, -3, 45}, {0, 4, 45}};
    for (Vec3 s : off) {
        Game g = solo_bean(s.x, s.y, s.z);
        ticks(g, 1);
        CHECK(g.beans[0].cp == 0);
    }
    Game g = solo_bean(0, 0.8f, 84);
    // Only the course is swapped for the final's. A bean past the heat's line must not qualify
    // there, and place 1 is still right for a bean racing alone.
    course_build(g.course, 2);
    ticks(g, 1);
    CHECK(!g.beans[0].qualified && g.qualSeq.empty() && game_player_place(g) == 1);

    g = solo_bean(0, 0.8f, 83.7f);
    // Less than one tick of 1/60 second is left, so time runs out in the same step in which the
    // bean would qualify, and the time limit wins.
    g.timer = 0.001;
    ticks(g, 1);
    CHECK(!g.beans[0].qualified);
}

void control_regressions()
{
    Game g = solo_bean(0, 0.05f, 3);
    g.in.moveX = 1;
    ticks(g, 12);
    // Steering sideways moves and turns the bean within 0.2 seconds, while the camera's yaw has to
    // stay where it was.
    CHECK(g.beans[0].pos.x > 0.4f && g.beans[0].yaw > 0.5f && fabsf(g.camYaw) < 0.01f);

    g = solo_bean(0, 0, 3);
    g.beans[0].grounded = true;
    g.in.jump = true;
    bool left_ground = false;
    for (int i = 0; i < 60; ++i) {
        ticks(g, 1);
        left_ground = left_ground || !g.beans[0].grounded;
    }
    // One second covers take-off and landing. The jump request must also be used up, or the bean
    // would jump again on landing.
    CHECK(left_ground && g.beans[0].grounded && !g.in.jump);
}

void show_start_regressions()
{
    Game g;
    game_start_show(g);
    // Leftovers of an earlier show are planted on purpose, so the second start has something to
    // clear.
    confetti_burst(g, Vec3{0, 1, 0}, 1);
    g.bannerT = 5;
    g.playerQualifiedLast = true;
    game_start_show(g);
    CHECK(g.parts.empty() && g.bannerT == 0 && !g.playerQualifiedLast);

    g = Game{};
    game_start_show(g);
    qualify_first(g, 1);
    // p points into g.beans and is used only before the phase advances, as that may rebuild the
    // list. The bean is looked up again afterwards.
    Bean& p = g.beans[0];
    p.diveAir = true;
    p.coyote = 0.05f;
    p.jumpBuf = 0.1f;
    p.bumpCd = 0.5f;
    g.phase = Phase::Result;
    g.playerQualifiedLast = true;
    game_advance_phase(g);
    const Bean* f = game_followed(g);
    CHECK(g.round == 2 && f && f->id == 0);
    CHECK(f && !f->diveAir && f->coyote == 0 && f->jumpBuf == 0 && f->bumpCd == 0);

    g = Game{};
    g.players = 2;
    game_start_show(g);
    // Half of two players is one, so even the smallest field sends somebody to the final.
    CHECK(g.quota == 1);

    g = Game{};
    game_debug_scene(g, "win");
    ticks(g, 1);
    f = game_followed(g);
    CHECK(g.phase == Phase::Winner && f && g.winnerId == f->id);
}

// What two runs with the same input must agree on. A winnerId of -2 marks a show that ended
// without a qualifier.
struct ShowResult {
    uint64_t hash;
    int winnerId;
};

// A whole bot show: the heat to its result, the last qualifier carried into the final, the final to its crown.
ShowResult complete_show(int players, uint64_t seed)
{
    static Game g;
    // The static game outlives the call, so it is reset here; otherwise the previous show would
    // leak into this one and spoil the comparison of runs.
    g = Game{};
    g.autoplay = true;
    g.players = players;
    g.seed = seed;
    game_start_show(g);
    for (int i = 0; i < 9599 && g.phase != Phase::Result; ++i) ticks(g, 1);
    CHECK(g.phase == Phase::Result);
    // Half the field qualifies, rounded down but at least one: 3 players give 1, 24 give 12.
    CHECK((int)g.qualSeq.size() == g.quota && g.quota == (players / 2 > 1 ? players / 2 : 1));
    std::vector<int> rows;
    for (const Standing& s : g.standings) {
        if (s.qualified) rows.push_back(s.id);
    }
    // The standings must list the qualifiers in the order in which they crossed the line, not
    // merely the same set.
    CHECK(rows == g.qualSeq);
    bool settled = true;
    int finalists = 0;
    int last = -1;
    for (size_t i = 0; i < g.beans.size(); ++i) {
        const Bean& b = g.beans[i];
        settled = settled && (b.qualified || (b.eliminated && !b.active));
        if (b.qualified) ++finalists;
        if (!g.qualSeq.empty() && b.id == g.qualSeq.back()) last = (int)i;
    }
    CHECK(settled);
    CHECK(finalists >= 1 && last >= 0);
    // A failed check doesn't stop the run, so this return keeps -1 from being used as the player's
    // index.
    if (last < 0) return ShowResult{0, -2};
    g.playerIdx = last;
    // Makes the last qualifier the followed player. Without this flag the advance would lead to
    // the title instead of the final, as group_flow shows.
    g.playerQualifiedLast = true;
    game_advance_phase(g);
    CHECK(g.round == 2 && g.phase == Phase::Intro && (int)g.beans.size() == finalists);
    for (int i = 0; i < 7800 && g.phase != Phase::Result && g.phase != Phase::Winner; ++i) ticks(g, 1);
    CHECK(g.phase == Phase::Winner && g.winnerId >= 0);
    bool at_crown = false;
    for (const Bean& b : g.beans) {
        if (b.id == g.winnerId) {
            // Measured from 0.45 above the feet, about the middle of the body, to the crown. The
            // winner must really be there and not just be named.
            at_crown = vec_len(vec_sub(vec_add(b.pos, Vec3{0, 0.45f, 0}), g.course.crownPos)) <= 0.96f;
        }
    }
    CHECK(at_crown);
    // Taken before the advance to the title, while the final's beans are still in their places.
    ShowResult r = {hash_beans(g), g.winnerId};
    game_advance_phase(g);
    CHECK(g.phase == Phase::Title);
    return r;
}

}  // namespace

void group_playthrough()
{
    selftest_group("playthrough");
    uint64_t hashes[2], orders[2];
    for (int run = 0; run < 2; ++run) {
        static Game g;
        g = Game{};
        int first = playthrough(g);
        // The first bot has to arrive between 10 and 75 seconds: not by a shortcut, and not only
        // when time is nearly up.
        CHECK(first > 600 && first < 4500);
        CHECK((int)g.qualSeq.size() == g.quota);
        CHECK(!g.qualSeq.empty() && g.qualSeq[0] >= 0 && g.qualSeq[0] <= 15);
        // Eight more seconds after the quota is full give the remaining beans time to be settled.
        ticks(g, 480);
        CHECK(all_resolved_for_heat(g));
        const Bean* f = game_followed(g);
        CHECK(f && (f->qualified || f->eliminated));
        CHECK(g.phase == Phase::Race || g.phase == Phase::Result);
        hashes[run] = hash_beans(g);
        orders[run] = qual_fingerprint(g);
    }
    // Two runs from the same seed must match in every position bit and in the order of arrival.
    CHECK(hashes[0] == hashes[1]);
    CHECK(orders[0] == orders[1]);
}

void group_flow()
{
    selftest_group("flow");
    Game g;
    g.players = 8;
    g.seed = 42;
    game_start_show(g);
    CHECK(g.round == 1 && !g.course.crown && g.beans.size() == 8);
    g.phase = Phase::Race;
    // The time ends on the first tick; the other ticks cover the wait until the result appears.
    // Nobody has qualified, so confirming leads back to the title.
    g.timer = 0.01;
    ticks(g, 200);
    CHECK(g.phase == Phase::Result && count_qualified_rows(g) == 0);
    g.playerQualifiedLast = false;
    game_advance_phase(g);
    CHECK(g.phase == Phase::Title);

    game_start_show(g);
    g.quota = 4;
    // Four of the eight beans are marked by hand, and exactly these four must make up the final.
    qualify_first(g, 4);
    g.phase = Phase::Result;
    g.playerQualifiedLast = true;
    game_advance_phase(g);
    CHECK(g.phase == Phase::Intro && g.round == 2 && g.course.crown && g.beans.size() == 4);
    // Five seconds without input must be enough for the intro to hand over to the race by itself.
    ticks(g, 300);
    CHECK(g.phase == Phase::Race);
    game_advance_phase(g);  // confirm does nothing during a race
    CHECK(g.phase == Phase::Race);
    game_reset_show(g);
    CHECK(g.phase == Phase::Title && g.beans.empty());
}

void group_scenes()
{
    selftest_group("scenes");
    FB fb;
    fb_init(fb, 320, 180);
    for (int i = 0; i < SCENE_COUNT; ++i) {
        static Game g;
        g = Game{};
        game_debug_scene(g, SCENES[i]);
        ticks(g, 30);
        render_frame(g, fb);
        uint32_t corner = fb.px[0];
        int differ = 0;
        // A blank image would equal its corner pixel everywhere. At least 501 of the 57600 pixels
        // have to differ, a low bar that holds for scenes of any colour.
        for (uint32_t p : fb.px) differ += p != corner;
        if (differ <= 500) printf("scene %s: %d pixels differ from the corner\n", SCENES[i], differ);
        CHECK(differ > 500);
    }
}

void group_review_regressions()
{
    selftest_group("review regressions");
    renderer_regressions();
    motionless_spinner();
    finish_and_checkpoint_regressions();
    control_regressions();
    show_start_regressions();
}

void group_complete_shows()
{
    selftest_group("complete shows");
    const int fields[] = {2, 3, 8, 16, 24};
    const uint64_t seeds[] = {1, 7, 42, 20260825};
    for (int players : fields) {
        // Each of the 20 pairs of field size and seed is played twice, and the two results are
        // compared.
        for (uint64_t seed : seeds) {
            ShowResult a = complete_show(players, seed);
            ShowResult b = complete_show(players, seed);
            // Names the field size and seed, which the text of a failed check doesn't contain.
            if (a.hash != b.hash || a.winnerId != b.winnerId || a.winnerId < 0) {
                printf("show of %d beans, seed %llu: winners %d and %d\n", players, (unsigned long long)seed,
                       a.winnerId, b.winnerId);
            }
            CHECK(a.hash == b.hash && a.winnerId == b.winnerId);
        }
    }
    Game g = solo_bean(0, 0, 3);
    g.paused = true;
    g.in.jump = true;
    double timer = g.timer;
    ticks(g, 120);
    // While paused neither clock moves, not even by a rounding error. The jump pressed meanwhile
    // is dropped, so the bean doesn't leap when play goes on.
    CHECK(g.timer == timer && g.t == 0 && !g.in.jump);
    g.paused = false;
    ticks(g, 1);
    CHECK(g.timer < timer);
}
