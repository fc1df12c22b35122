// The harness and the groups that need no whole show: camera maths, rasterizer,
// course, physics, HUD text, the gamepad bridge and the music.
#include "selftest.h"

#include "audio.h"
#include "hud.h"
#include "input.h"
#include "mesh.h"
#include "raster.h"
#include "selftest_support.h"
#include "t2pad.h"

#include <SDL.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace {

// selftest_check counts into these two, and selftest_run zeroes them before the groups and makes
// the summary and return value from them.
int g_checks = 0;
int g_fails = 0;

constexpr Col RED = {255, 0, 0};

// A framebuffer of black with nothing drawn, so any colour seen was drawn.
void fb_black(FB& fb, int w, int h)
{
    fb_init(fb, w, h);
    std::fill(fb.px.begin(), fb.px.end(), 0xFF000000u);
    // Zero is the empty depth: a drawn pixel leaves a value above it.
    std::fill(fb.zbuf.begin(), fb.zbuf.end(), 0.0f);
}

struct Rgb {
    int r, g, b;
};

Rgb rgb_at(const FB& fb, int x, int y)
{
    // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7. The coordinates are not checked,
    // so callers stay inside the framebuffer.
    uint32_t p = fb.px[(size_t)y * fb.width + x];
    return Rgb{(int)(p >> 16 & 255), (int)(p >> 8 & 255), (int)(p & 255)};
}

template <typename Pred>
int count_pixels(const FB& fb, Pred pred)
{
    int n = 0;
    for (int y = 0; y < fb.height; ++y) {
        for (int x = 0; x < fb.width; ++x) {
            if (pred(rgb_at(fb, x, y))) ++n;
        }
    }
    return n;
}

bool near(float a, float b, float eps)
{
    // A difference of exactly eps still passes. A NaN on either side compares false, so the check
    // using it fails.
    return fabsf(a - b) <= eps;
}

// A quad facing -z (towards a camera on the -z side), corners counter-clockwise as seen from it.
void facing_quad(MeshBuf& mb, float cx, float cy, float z, float h, Col col, int mode, bool twoSided)
{
    // h is half the side: h 1 gives a quad 2 units wide and high.
    emit_quad(mb, Vec3{cx - h, cy - h, z}, Vec3{cx - h, cy + h, z}, Vec3{cx + h, cy + h, z}, Vec3{cx + h, cy - h, z},
              col, mode, twoSided);
}

// Two platforms overlapping in one plane, seen low over the ground like the race camera:
// the overlap shows the one drawn first, with no speckle of the other.
void coplanar_overlap_keeps_the_first()
{
    FB fb;
    fb_black(fb, 320, 180);
    MeshBuf mb;
    // Both boxes have their top at y 0 (-0.5 + 0.5). Red covers z 41.5 to 44.5 and blue z 44 to
    // 60, which leaves the shared strip from 44 to 44.5.
    emit_box(mb, Vec3{0, -0.5f, 43}, Vec3{4, 0.5f, 1.5f}, 0, Col{255, 0, 0}, Unlit);
    emit_box(mb, Vec3{0, -0.5f, 52}, Vec3{5, 0.5f, 8}, 0, Col{0, 0, 255}, Unlit);
    draw_mesh(fb, camera_make(Vec3{0, 3.15f, 38}, Vec3{0, 0.7f, 46.7f}, 58, 320, 180), mb);
    // Far (blue) is above near (red) on screen: going down a column, once red has begun
    // (the overlap z 44..44.5 included) no blue may show again.
    int speckles = 0;
    for (int x = 0; x < fb.width; ++x) {
        bool red_seen = false;
        for (int y = 0; y < fb.height; ++y) {
            Rgb c = rgb_at(fb, x, y);
            red_seen = red_seen || c.r == 255;
            speckles += red_seen && c.b == 255;
        }
    }
    // Without enough red on screen the speckle count would be zero for the wrong reason.
    CHECK(count_pixels(fb, [](Rgb c) { return c.r == 255; }) > 100);
    CHECK(speckles == 0);
}

// A checkered box whose end face lies exactly on a cell border (z 10 is 8 cells of 1.25):
// each column of that face keeps one colour instead of flickering between two cells.
void side_face_on_a_cell_border_is_steady()
{
    FB fb;
    fb_black(fb, 160, 120);
    MeshBuf mb;
    emit_box(mb, Vec3{0, -0.5f, 5}, Vec3{3, 1.5f, 5}, 0, Col{200, 200, 200}, Checker);
    Prim face = mb.prims[4];  // the +z face
    // The other faces go, so that a column can't get a second colour from a neighbouring side of
    // the box.
    mb.prims.assign(1, face);
    draw_mesh(fb, camera_make(Vec3{0.3f, 0, 16}, Vec3{0.3f, 0, 10}, 60, 160, 120), mb);
    int mixed_columns = 0;
    int drawn = 0;
    for (int x = 0; x < fb.width; ++x) {
        // 0 means that no drawn pixel has been met in this column yet; black pixels are background
        // and are skipped.
        uint32_t first = 0;
        for (int y = 0; y < fb.height; ++y) {
            uint32_t p = fb.px[(size_t)y * fb.width + x];
            if (p == 0xFF000000u) continue;
            ++drawn;
            if (first == 0) first = p;
            if (p != first) {
                ++mixed_columns;
                // A column counts once however many changes it has. Its remaining pixels are then
                // left out of drawn too.
                break;
            }
        }
    }
    CHECK(drawn > 1000);
    CHECK(mixed_columns == 0);
}

}  // namespace

// A failed check is counted and printed but does not stop the group, so code after it that depends
// on the result needs its own guard, as group_pad has for SDL.
void selftest_check(bool ok, int line, const char* text)
{
    ++g_checks;
    if (!ok) {
        ++g_fails;
        printf("FAIL %d: %s\n", line, text);
    }
}

void selftest_group(const char* name)
{
    printf("[group %s]\n", name);
    // Flushed at once, so the name of the running group is already out if that group crashes.
    fflush(stdout);
}

// Makes a race by hand, without game_start_show: the heat's course, fixed seed, one active player
// bean at the given point and the phase already at Race. No intro has to pass before the physics
// can be tested.
Game solo_bean(float x, float y, float z)
{
    Game g;
    g.seed = 7;
    rng_seed(g.rng, g.seed);
    course_build(g.course, 1);
    Bean b = bean_make(0, false);
    snprintf(b.name, sizeof b.name, "%s", "T");
    b.col = Col{255, 255, 255};
    b.isPlayer = true;
    b.active = true;
    b.pos = Vec3{x, y, z};
    b.skill = 1;
    b.lane = 0;
    g.beans.push_back(b);
    g.playerIdx = 0;
    g.phase = Phase::Race;
    // Long enough that the clock doesn't end the race during a test; tests about the time limit
    // set their own value.
    g.timer = 9999;
    g.camPos = Vec3{x, 3, z - 6};
    g.camTarget = Vec3{x, 0, z + 2};
    return g;
}

// Mixes the exact bits of every position in list order, so the smallest rounding difference
// between two runs, or a changed bean order, shows up. It even tells 0 from -0.
uint64_t hash_beans(const Game& g)
{
    uint64_t h = 0x14650FB0739D0383ull;
    for (const Bean& b : g.beans) {
        for (float f : {b.pos.x, b.pos.y, b.pos.z}) {
            uint32_t bits;
            memcpy(&bits, &f, sizeof bits);
            h ^= bits;
            h *= 0x100000001B3ull;
        }
    }
    return h;
}

uint64_t qual_fingerprint(const Game& g)
{
    uint64_t o = 0;
    for (int id : g.qualSeq) {
        // The + 1 lets id 0 count; otherwise a list holding just 0 would look like an empty one.
        // Order matters too: ids 0, 1 give 1 * 131 + 2 = 133, while 1, 0 give 263.
        o = o * 131 + (uint64_t)(id + 1);
    }
    return o;
}

// Steps of a fixed length, 60 to the second, make runs repeatable and turn tick counts into time:
// 180 ticks are three seconds.
void ticks(Game& g, int n)
{
    for (int i = 0; i < n; ++i) {
        game_update(g, 1.0 / 60.0);
    }
}

void group_math()
{
    selftest_group("math");
    Camera cam = camera_make(Vec3{0, 0, -5}, Vec3{0, 0, 0}, 90, 100, 100);
    // The third row of the view matrix applied to the origin is that point's depth. The camera
    // stands 5 units back, so the result has to be about 5.
    float depth = cam.view[2][0] * 0 + cam.view[2][1] * 0 + cam.view[2][2] * 0 + cam.view[2][3];
    CHECK(depth > 4.9f && depth < 5.1f);
    float sx = -1, sy = -1;
    bool seen = project_point(cam, Vec3{0, 0, 0}, sx, sy);
    CHECK(seen);
    CHECK(hypotf(sx - 50, sy - 50) < 0.6f);
    // This point is 15 units behind the camera, so it must be refused and not mirrored onto the
    // screen.
    CHECK(!project_point(cam, Vec3{0, 0, -20}, sx, sy));
    CHECK(!project_point(cam, Vec3{0, 0, -4.95f}, sx, sy));  // nearer than the near plane and its margin
}

void group_raster()
{
    selftest_group("raster");
    // One camera serves the cases below. Each case blackens the framebuffer and empties the prims
    // first, so nothing drawn earlier can satisfy its count.
    Camera cam = camera_make(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 60, 64, 48);
    FB fb;
    MeshBuf mb;

    fb_black(fb, 64, 48);
    facing_quad(mb, 0, 0, 3, 1, RED, Unlit, true);
    draw_mesh(fb, cam, mb);
    CHECK(count_pixels(fb, [](Rgb c) { return c.r > 200 && c.g < 60; }) > 40);

    fb_black(fb, 64, 48);
    mb.prims.clear();
    emit_box(mb, Vec3{-1.2f, 0, 5}, Vec3{0.9f, 0.9f, 0.9f}, 0, Col{0, 255, 0}, Unlit);
    emit_box(mb, Vec3{1.2f, 0, 5}, Vec3{0.9f, 0.9f, 0.9f}, 0, Col{0, 0, 255}, Unlit);
    draw_mesh(fb, cam, mb);
    CHECK(count_pixels(fb, [](Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; }) > 30);
    CHECK(count_pixels(fb, [](Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; }) > 30);

    fb_black(fb, 64, 48);
    mb.prims.clear();
    // This quad is one-sided, so it shows only if its winding really faces the camera.
    facing_quad(mb, 0, 0, 12, 1, Col{255, 255, 255}, Lit, false);
    draw_mesh(fb, cam, mb);
    CHECK(count_pixels(fb, [](Rgb c) { return c.r || c.g || c.b; }) >= 1);

    fb_black(fb, 64, 48);
    mb.prims.clear();
    emit_ellipsoid(mb, Vec3{0, 0, 3}, Vec3{0.34f, 0, 0}, Vec3{0, 0.46f, 0}, Vec3{0, 0, 0.36f}, 6, 12,
                   Col{200, 120, 40}, Lit);
    draw_mesh(fb, cam, mb);
    // Shading may darken the colour, so the check asks for the order red over green over blue and
    // not for exact values.
    CHECK(count_pixels(fb, [](Rgb c) { return c.r > c.g && c.g > c.b && c.r > 60; }) > 30);
    coplanar_overlap_keeps_the_first();
    side_face_on_a_cell_border_is_steady();
}

void group_course()
{
    selftest_group("course");
    Course c;
    course_build(c, 1);
    // The last argument is a height; 100 is far above the course, so the ground is looked for from
    // overhead.
    GroundHit h = course_ground_at(c, 0, 5, 100);
    CHECK(h.kind == GROUND_PLATFORM && near(h.y, 0, 0.01f));
    CHECK(course_ground_at(c, 0, 11.8f, 100).kind == GROUND_NONE);
    h = course_ground_at(c, 0, 37.5f, 100);
    CHECK(h.kind == GROUND_TABLE && near(h.y, 0, 0.01f));
    h = course_ground_at(c, 0, 66, 100);
    CHECK(h.kind == GROUND_CONVEYOR && near(h.y, 0, 0.01f));
    CHECK(course_width_at(c, 5) == 6);
    // 4.4 has no exact float form, hence the tolerance; the 6 above can be compared directly.
    CHECK(near(course_width_at(c, 66), 4.4f, 1e-6f));
    // The first test covers what a loop over neighbours can't: an empty list, or positions and z
    // values of different length.
    bool increasing = c.cpZ.size() == c.cpPos.size() && !c.cpZ.empty();
    for (size_t i = 1; i < c.cpZ.size(); ++i) {
        increasing = increasing && c.cpZ[i] > c.cpZ[i - 1];
    }
    CHECK(increasing);
    CHECK(!c.crown);
    CHECK(course_ground_at(c, 0, 88.6f, 100).kind == GROUND_NONE);
    course_build(c, 2);
    CHECK(c.crown);
    CHECK(course_ground_at(c, 0, 88.6f, 100).kind == GROUND_PLATFORM);
    // Rebuilding the heat leaves nothing of the final behind.
    course_build(c, 1);
    CHECK(!c.crown && c.path.size() == 18 && course_ground_at(c, 0, 88.6f, 100).kind == GROUND_NONE);
}

void group_physics()
{
    selftest_group("physics");
    Game g = solo_bean(0, 3, 20);
    ticks(g, 180);
    CHECK(g.beans[0].grounded && fabsf(g.beans[0].pos.y) < 0.02f);

    g = solo_bean(0, 0.02f, 67);
    // The bean gets no input, so the belt alone must have moved it more than a unit towards -z in
    // half a second.
    ticks(g, 30);
    CHECK(g.beans[0].pos.z < 66);

    g = solo_bean(3, 0.02f, 37.5f);
    ticks(g, 30);
    CHECK(g.beans[0].pos.z < 37.2f);

    // x 4.4 is just within the bar's reach of 4.5. The bean waits up to five seconds and the loop
    // ends on the first tick that shows a tumble.
    g = solo_bean(4.4f, 0.05f, 18);
    bool knocked = false;
    for (int i = 0; i < 300 && !knocked; ++i) {
        ticks(g, 1);
        knocked = g.beans[0].tumbleT > 0;
    }
    CHECK(knocked);

    g = solo_bean(-2.2f, 0.02f, 63.9f);
    // A bumper reacts to contact, so the bean is sent towards it at speed 3 and the bump cooldown
    // shows the hit.
    g.beans[0].vel = Vec3{0, 0, 3};
    bool bounced = false;
    for (int i = 0; i < 120 && !bounced; ++i) {
        ticks(g, 1);
        bounced = g.beans[0].bumpCd > 0;
    }
    CHECK(bounced);

    g = solo_bean(0, 0.02f, 49);
    bool pushed = false;
    for (int i = 0; i < 400 && !pushed; ++i) {
        ticks(g, 1);
        pushed = fabsf(g.beans[0].pos.x) > 0.5f;
    }
    CHECK(pushed);

    g = solo_bean(0, -7, 30);
    // Having fallen below the course, the bean has to come back at checkpoint 2, near z 31,
    // stunned for a moment.
    g.beans[0].cp = 2;
    ticks(g, 3);
    const Bean& r = g.beans[0];
    CHECK(r.pos.z > 30 && r.pos.z < 32 && r.stun > 0 && r.pos.y > -1);

    g = solo_bean(0, 0.05f, 45.5f);
    ticks(g, 6);
    CHECK(g.beans[0].grounded && g.beans[0].cp == 3);

    g = solo_bean(0, 0.85f, 83.6f);
    ticks(g, 3);
    CHECK(g.beans[0].qualified && g.qualSeq == std::vector<int>{0});

    g = solo_bean(0, 0.85f, 83.7f);
    // Both beans are past the line and only one place is free. The second is further on (83.75
    // against 83.7), yet the first in the list must get the place and the other must be
    // eliminated.
    g.quota = 1;
    Bean second = bean_make(1, false);
    snprintf(second.name, sizeof second.name, "%s", "B");
    second.isPlayer = false;
    second.pos = Vec3{0.5f, 0.85f, 83.75f};
    g.beans.push_back(second);
    ticks(g, 3);
    CHECK(g.beans[0].qualified);
    CHECK(g.beans[1].eliminated && !g.beans[1].active);
    CHECK(g.qualSeq == std::vector<int>{0});

    // Here the final is set up by hand: course 2, round 2 and a bean within reach of the crown,
    // which must win within three ticks.
    Game f;
    course_build(f.course, 2);
    Bean p = bean_make(0, false);
    p.pos = Vec3{0, 1.26f, 88.15f};
    f.beans.push_back(p);
    f.round = 2;
    f.phase = Phase::Race;
    f.timer = 99;
    ticks(f, 3);
    CHECK(f.winnerId == 0 && f.phase == Phase::Winner);
}

void group_hud()
{
    selftest_group("hud");
    FB fb;
    fb_init(fb, 160, 90);
    std::fill(fb.px.begin(), fb.px.end(), 0u);
    hud_text(fb, 4, 4, "ROUND 1 7TH QUALIFIED!", 1, Col{255, 255, 255}, true);
    int lit = 0;
    for (uint32_t p : fb.px) {
        lit += p == 0xFFFFFFFFu;
    }
    CHECK(lit > 100);
    // Partly outside: clipped, never written beyond the buffer.
    hud_fill_rect(fb, -3, -3, 10, 10, Col{1, 2, 3});
    hud_frame_rect(fb, 150, 80, 30, 30, Col{4, 5, 6});
    CHECK(fb.px.size() == (size_t)160 * 90);
    // The filled rectangle reaches from -3 to 6, so pixel 0 lies inside it. The frame starts at x
    // 150 and runs past the bottom, so its left edge must still be there in the last row, 89.
    CHECK(fb.px[0] == pack_rgb(1, 2, 3) && fb.px[(size_t)89 * 160 + 150] == pack_rgb(4, 5, 6));
}

namespace {

// Hands a self-made SDL event straight to the bridge, so no real gamepad is needed. Zeroing it
// first leaves no field undefined.
void pad_button(T2Pad& pad, int button, bool down)
{
    SDL_Event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    ev.cbutton.button = (Uint8)button;
    ev.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    t2pad_handle(&pad, &ev);
}

// Drains SDL's queue; the key of the last key-down in it, 0 when there was none.
SDL_Keycode last_key_down()
{
    SDL_Keycode key = 0;
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (ev.type == SDL_KEYDOWN) key = ev.key.keysym.sym;
    }
    return key;
}

SDL_Keycode tap(T2Pad& pad, int button)
{
    // Press and release both go in before the queue is read. Only key-downs are looked at, so the
    // key-up that may follow can't hide the key.
    pad_button(pad, button, true);
    pad_button(pad, button, false);
    return last_key_down();
}

void pad_bridge_checks()
{
    T2PadMap menu, race;
    input_maps_build(menu, race);
    T2Pad pad;
    memset(&pad, 0, sizeof pad);
    pad.map = &race;
    // Throws away whatever is already queued, so the first tap sees only its own key.
    last_key_down();
    CHECK(tap(pad, SDL_CONTROLLER_BUTTON_A) == SDLK_SPACE);
    CHECK(tap(pad, SDL_CONTROLLER_BUTTON_B) == SDLK_LSHIFT);
    CHECK(tap(pad, SDL_CONTROLLER_BUTTON_X) == SDLK_LSHIFT);
    CHECK(tap(pad, SDL_CONTROLLER_BUTTON_START) == SDLK_p);
    CHECK(tap(pad, SDL_CONTROLLER_BUTTON_BACK) == SDLK_ESCAPE);
    pad_button(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    // A held direction is read from the key state, so both the press and the release have to show
    // up there.
    CHECK(t2pad_keys(&pad)[SDL_SCANCODE_UP] == 1);
    pad_button(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    CHECK(t2pad_keys(&pad)[SDL_SCANCODE_UP] == 0);
    last_key_down();
    t2pad_set_map(&pad, &menu);
    CHECK(tap(pad, SDL_CONTROLLER_BUTTON_A) == SDLK_RETURN);
    CHECK(tap(pad, SDL_CONTROLLER_BUTTON_START) == SDLK_RETURN);
    // In the menu map B sends no key at all, which last_key_down reports as 0.
    CHECK(tap(pad, SDL_CONTROLLER_BUTTON_B) == 0);
}

}  // namespace

void group_pad()
{
    selftest_group("pad");
    bool events = SDL_Init(SDL_INIT_EVENTS) == 0;
    CHECK(events);
    // Without SDL events the bridge can't be tested, but the stick check further down needs no SDL
    // and still runs.
    if (events) {
        pad_bridge_checks();
        SDL_Quit();
    }
    // Half the stick covers between 30 % and 70 % of the full stick's distance.
    Game full = solo_bean(0, 0.05f, 3);
    Game half = solo_bean(0, 0.05f, 3);
    full.in.moveX = 1;
    half.in.moveX = 0.5f;
    ticks(full, 30);
    ticks(half, 30);
    float ratio = half.beans[0].pos.x / full.beans[0].pos.x;
    CHECK(full.beans[0].pos.x > 0 && ratio > 0.3f && ratio < 0.7f);
}

void group_audio()
{
    selftest_group("audio");
    bool finite = true;
    bool bounded = true;
    double energy = 0;
    // 705600 samples are 16 seconds at 44100 a second; taking every fifth keeps the test quick and
    // still spans the whole stretch.
    for (int i = 0; i < 705600; i += 5) {
        float v = music_sample((double)i / 44100.0);
        finite = finite && isfinite(v);
        bounded = bounded && fabsf(v) <= 0.5f;
        energy += (double)v * v;
    }
    CHECK(finite);
    CHECK(bounded);
    // Silence would pass the two checks above, so the sum of squares has to show that something
    // sounds.
    CHECK(energy > 10);
    // The music repeats after 16 seconds, and the sample there must equal the first one exactly.
    CHECK(music_sample(0) == music_sample(16));
}

int selftest_run()
{
    g_checks = 0;
    g_fails = 0;
    group_math();
    group_raster();
    group_course();
    group_physics();
    group_playthrough();
    group_flow();
    group_hud();
    group_pad();
    group_scenes();
    group_review_regressions();
    group_complete_shows();
    group_audio();
    printf("SELFTEST: %d checks, %d failed\n", g_checks, g_fails);
    fflush(stdout);
    // Any number of failures gives 1, so the result works as a process exit code.
    return g_fails > 0 ? 1 : 0;
}
