// The show: phases and rounds, the tick, closing a round, standings, confetti,
// the camera and the QA scenes.
#include "game.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

// Drives a show through its phases (title, intro, race, then a result or winner screen), with all
// state in the Game passed in. game_update is the tick: it runs the current phase, ages the
// confetti, places the camera and drops jump and dive. close_round ends a race, while
// game_advance_phase leaves the title and the two end screens. Rounds start through setup_round,
// which resets the per-round state. Random draws come from g.rng, reseeded by game_start_show, so
// adding or reordering draws changes what a given seed produces.
const char* const SCENES[] = {"title",    "start",  "race", "spinner", "table", "slider",
                              "conveyor", "finish", "r2",   "win",     "result"};
const int SCENE_COUNT = (int)(sizeof SCENES / sizeof SCENES[0]);

namespace {

void clear_input(Game& g)
{
    g.in = InputState{0, 0, false, false};
}

// The quota is half the field but at least one: 24 players give 12, 3 give 1. A -1 in winnerId,
// quotaDelay or finishDelay means not set, which close_round tests by sign. qualSeq is emptied
// before the spawn, so the previous round's finishing order can't be read from it there.
void setup_round(Game& g, int round)
{
    g.round = round;
    course_build(g.course, round);
    g.quota = std::max(1, g.players / 2);
    g.timeLimit = round == 1 ? 150 : 120;
    g.timer = g.timeLimit;
    g.qualSeq.clear();
    g.winnerId = -1;
    g.quotaDelay = -1;
    g.finishDelay = -1;
    g.standings.clear();
    g.parts.clear();
    g.bannerT = 0;
    g.playerQualifiedLast = false;
    beans_spawn_round(g);
    g.phase = Phase::Intro;
    g.paused = false;
    g.phaseT = 0;
    g.camInit = false;
    clear_input(g);
}

// A confetti colour: each channel 90 plus a draw over 166, in r, g, b order.
Col confetti_colour(Game& g)
{
    uint8_t r = rng_channel(g.rng, 90, 166);
    uint8_t gr = rng_channel(g.rng, 90, 166);
    uint8_t b = rng_channel(g.rng, 90, 166);
    return Col{r, gr, b};
}

// The draw is taken before the size test, so a tick uses it up even with 160 particles in the air.
// At 60 ticks a second the 0.12 chance adds about seven particles a second.
void title_confetti(Game& g)
{
    float r = rng_draw(g.rng);
    if (!(r < 0.12f && g.parts.size() < 160)) {
        return;
    }
    Particle p;
    p.pos.x = rng_uniform(g.rng, -9, 9);
    p.pos.y = rng_uniform(g.rng, 7, 10);
    p.pos.z = rng_uniform(g.rng, 22, 38);
    p.vel.x = rng_uniform(g.rng, -0.5f, 0.5f);
    p.vel.y = rng_uniform(g.rng, -1, -0.3f);
    p.vel.z = rng_uniform(g.rng, -0.5f, 0.5f);
    p.age = 0;
    p.life = rng_uniform(g.rng, 2.5f, 4.5f);
    p.size = rng_uniform(g.rng, 0.4f, 0.9f);
    p.col = confetti_colour(g);
    g.parts.push_back(p);
}

// A full pool takes no draw, because the size is tested first. The 0.25 chance averages a third of
// a pass per tick, and a failed draw ends the loop even when nobody qualified. The limit of 200 is
// tested between passes only, so the bursts of one pass can go beyond it.
void result_confetti(Game& g)
{
    while (g.parts.size() < 200 && rng_draw(g.rng) < 0.25f) {
        for (const Standing& s : g.standings) {
            if (!s.qualified) continue;
            for (size_t i = 0; i < g.beans.size(); ++i) {
                if (g.beans[i].id == s.id && rng_draw(g.rng) < 0.3f) {
                    confetti_burst(g, vec_add(g.beans[i].pos, Vec3{0, 2, 0}), 2);
                }
            }
        }
    }
}

// The 0.5 chance averages one pass per tick, and a pass drops a particle from 5 to 8 above the
// winner.
void winner_confetti(Game& g)
{
    while (g.parts.size() < 240 && rng_draw(g.rng) < 0.5f) {
        for (size_t i = 0; i < g.beans.size(); ++i) {
            if (g.beans[i].id != g.winnerId) continue;
            Vec3 at = g.beans[i].pos;
            Particle p;
            p.pos.x = at.x + rng_uniform(g.rng, -5, 5);
            p.pos.y = at.y + rng_uniform(g.rng, 5, 8);
            p.pos.z = at.z + rng_uniform(g.rng, -5, 5);
            p.vel.x = rng_uniform(g.rng, -0.5f, 0.5f);
            p.vel.y = rng_uniform(g.rng, -2, -1);
            p.vel.z = rng_uniform(g.rng, -0.5f, 0.5f);
            p.age = 0;
            p.life = rng_uniform(g.rng, 2, 3.5f);
            p.size = rng_uniform(g.rng, 0.5f, 1.1f);
            p.col = confetti_colour(g);
            g.parts.push_back(p);
        }
    }
}

void eliminate_unqualified(Game& g)
{
    for (Bean& b : g.beans) {
        if (!b.qualified) {
            b.eliminated = true;
            b.active = false;
        }
    }
}

// playerQualifiedLast is stored here because game_advance_phase reads it later to choose between
// the final and the title.
void end_round_as_result(Game& g)
{
    compute_standings(g);
    const Bean* f = game_followed(g);
    g.playerQualifiedLast = f && f->qualified;
    g.phase = Phase::Result;
    g.phaseT = 0;
}

void close_round(Game& g, double dt)
{
    g.timer -= dt;
    // Holding the timer at 0 keeps timeUp true on the following ticks while finishDelay runs down.
    if (g.timer <= 0) {
        g.timer = 0;
        eliminate_unqualified(g);
    }
    beans_update(g, dt);
    // An empty field counts as resolved, so a race without beans still ends through finishDelay.
    bool allResolved = true;
    for (const Bean& b : g.beans) {
        allResolved = allResolved && bean_resolved(b);
    }
    bool timeUp = g.timer <= 0;
    if (timeUp) {
        for (Bean& b : g.beans) {
            if (b.active && !b.qualified && !b.eliminated) {
                b.eliminated = true;
                b.active = false;
            }
        }
    }
    bool heat = !g.course.crown;
    // Starts once per round, as the round is over when this delay is used up. The first dt comes
    // off in the same tick: at 60 ticks a second, 2.2 s is about 132 ticks, or fewer if all beans
    // are resolved sooner.
    if (heat && (int)g.qualSeq.size() >= g.quota && g.quotaDelay < 0 && !timeUp) {
        g.quotaDelay = 2.2f;
    }
    if (g.quotaDelay > 0) {
        g.quotaDelay -= (float)dt;
        if (g.quotaDelay <= 0 || allResolved) {
            eliminate_unqualified(g);
            end_round_as_result(g);
            return;
        }
    } else if (timeUp || allResolved) {
        // The first tick only sets 1.1 and later ones subtract dt, so at 60 ticks a second the
        // race stays up for about 66 more.
        g.finishDelay = g.finishDelay < 0 ? 1.1f : g.finishDelay - (float)dt;
        if (g.finishDelay <= 0) {
            end_round_as_result(g);
            return;
        }
    }
    // A winner ends the crown round in the same tick, with no delay. If time runs out or all beans
    // are resolved without one, the branch above closes it as a Result instead.
    if (g.course.crown && g.winnerId >= 0) {
        for (const Bean& b : g.beans) {
            if (b.id == g.winnerId) {
                confetti_burst(g, vec_add(b.pos, Vec3{0, 1, 0}), 60);
            }
        }
        compute_standings(g);
        const Bean* f = game_followed(g);
        g.playerQualifiedLast = f && f->id == g.winnerId;
        g.phase = Phase::Winner;
        g.phaseT = 0;
    }
}

// Removal doesn't keep the order of parts. The particle moved into the gap comes from a higher
// index, so it hasn't been aged yet this tick and still gets exactly one update.
void update_particles(Game& g, float dt)
{
    size_t i = 0;
    while (i < g.parts.size()) {
        Particle& p = g.parts[i];
        p.age += dt;
        p.pos = vec_add(p.pos, vec_scale(p.vel, dt));
        p.vel.y -= 6 * dt;
        if (p.age >= p.life) {
            // The last particle moves into this slot, which is then looked at again.
            p = g.parts.back();
            g.parts.pop_back();
            continue;
        }
        ++i;
    }
}

Vec3 vec_lerp(Vec3 a, Vec3 b, float t)
{
    return Vec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// With ease false, a camera already set up stays where it is, which holds the view still on the
// Result screen. Clearing camInit makes the next call cut straight to eye and target instead of
// gliding from the old place.
void camera_follow(Game& g, Vec3 eye, Vec3 target, float k, bool ease)
{
    if (!g.camInit) {
        g.camPos = eye;
        g.camTarget = target;
        g.camInit = true;
    }
    if (ease) {
        g.camPos = vec_lerp(g.camPos, eye, k);
        g.camTarget = vec_lerp(g.camTarget, target, k);
    }
}

void update_camera(Game& g, double dt)
{
    // The exponential makes the easing independent of the tick length: at dt = 1/60, k is about
    // 0.095, and two such ticks cover as much as one of 1/30.
    float k = 1 - expf(-6 * (float)dt);
    float t = (float)g.t;
    if (g.phase == Phase::Title) {
        camera_follow(g, Vec3{8 * sinf(0.28f * t), 4.4f, 18.5f}, Vec3{0, 1.1f, 30}, k, true);
        return;
    }
    const Bean* f = game_followed(g);
    if (!f) {
        return;
    }
    Vec3 p = f->pos;
    float sy = sinf(f->yaw);
    float cy = cosf(f->yaw);
    if (g.phase == Phase::Intro) {
        // Smoothstep over 3 s: at 0.75 s, s is 0.25 and e about 0.16; at 1.5 s both are 0.5. The
        // intro lasts 3.35 s, so the camera rests briefly at its end point. For a bean with yaw 0
        // that is 6.2 behind and 3.15 up, the same offset the race camera uses, so the cut to the
        // race doesn't jump.
        float s = clampf((float)g.phaseT / 3, 0, 1);
        float e = s * s * (3 - 2 * s);
        g.camPos = vec_lerp(Vec3{p.x, p.y + 5.4f, p.z + 19}, Vec3{p.x - 6.2f * sy, p.y + 3.15f, p.z - 6.2f * cy}, e);
        g.camTarget = vec_lerp(Vec3{p.x, p.y + 0.8f, p.z + 6}, Vec3{p.x + 2.5f * sy, p.y + 0.7f, p.z + 2.5f * cy}, e);
        g.camYaw = f->yaw;
        return;
    }
    if (g.phase == Phase::Winner && g.winnerId >= 0) {
        // The followed bean stands in if no bean has the winner's id. The camera circles at radius
        // 6.5, one turn in about 11.4 s.
        const Bean* w = f;
        for (const Bean& b : g.beans) {
            if (b.id == g.winnerId) w = &b;
        }
        float a = 0.55f * t;
        Vec3 wp = w->pos;
        g.camPos = Vec3{wp.x + 6.5f * cosf(a), wp.y + 3.2f, wp.z + 6.5f * sinf(a)};
        g.camTarget = Vec3{wp.x, wp.y + 0.8f, wp.z};
        return;
    }
    g.camYaw = 0;
    camera_follow(g, Vec3{p.x, p.y + 3.15f, p.z - 6.2f}, Vec3{p.x, p.y + 0.7f, p.z + 2.5f}, k,
                  g.phase == Phase::Race);
}

void race_setup(Game& g)
{
    game_start_show(g);
    g.phase = Phase::Race;
    g.phaseT = 8;
}

// game_start_show has already limited g.players, so the loop uses the final field size: with 10
// players, beans 0 to 4 are marked as qualified from the heat.
void final_setup(Game& g)
{
    game_start_show(g);
    for (int i = 0; i < g.players / 2 && i < (int)g.beans.size(); ++i) {
        Bean& b = g.beans[i];
        b.qualified = true;
        b.qualPlace = i;
        g.qualSeq.push_back(b.id);
    }
    start_round(g, 2);
    g.phase = Phase::Race;
    g.phaseT = 8;
}

}  // namespace

// The seed, the player count, g.t and the random stream are left alone, so the title camera sways
// on from the current time.
void game_reset_show(Game& g)
{
    g.paused = false;
    g.phase = Phase::Title;
    g.phaseT = 0;
    g.round = 0;
    g.beans.clear();
    g.qualSeq.clear();
    g.standings.clear();
    g.parts.clear();
    g.winnerId = -1;
    g.bannerT = 0;
    g.camInit = false;
    g.playerQualifiedLast = false;
    clear_input(g);
}

// The count is limited first because setup_round derives the quota from it. Reseeding here keeps
// the number of draws spent on title confetti from affecting the show.
void game_start_show(Game& g)
{
    g.players = std::clamp(g.players, 2, MAX_BEANS);
    rng_seed(g.rng, g.seed);
    g.t = 0;
    setup_round(g, 1);
}

void start_round(Game& g, int round)
{
    setup_round(g, round);
}

void game_update(Game& g, double dt)
{
    // Input is dropped during a pause, so a jump pressed then doesn't fire on resuming.
    if (g.paused) {
        clear_input(g);
        return;
    }
    g.t += dt;
    g.phaseT += dt;
    if (g.bannerT > 0) {
        g.bannerT -= (float)dt;
    }
    switch (g.phase) {
    case Phase::Title: title_confetti(g); break;
    case Phase::Intro:
        beans_update(g, dt);
        if (g.phaseT >= 3.35) {
            g.phase = Phase::Race;
            g.phaseT = 0;
            // The intro moves the camera without setting camInit. Clearing it makes update_camera,
            // later in this tick, place the race camera afresh.
            g.camInit = false;
            snprintf(g.banner, sizeof g.banner, "%s", "GO!");
            g.bannerT = 1;
        }
        break;
    case Phase::Race: close_round(g, dt); break;
    case Phase::Result:
        beans_update(g, dt);
        result_confetti(g);
        break;
    case Phase::Winner: winner_confetti(g); break;
    }
    update_particles(g, (float)dt);
    update_camera(g, dt);
    // Jump and dive last for one tick; the movement values stay until they are changed.
    g.in.jump = false;
    g.in.dive = false;
}

void game_advance_phase(Game& g)
{
    switch (g.phase) {
    case Phase::Title: game_start_show(g); break;
    case Phase::Result:
        if (g.round == 1 && g.playerQualifiedLast) {
            setup_round(g, 2);
        } else {
            game_reset_show(g);
        }
        break;
    case Phase::Winner: game_reset_show(g); break;
    case Phase::Intro:
    case Phase::Race: return;
    }
    g.paused = false;
    g.phaseT = 0;
    g.camInit = false;
    clear_input(g);
}

// Returns 0 when there is no place to show: no followed bean, or one that is inactive, qualified
// or eliminated. Beans level in z don't push each other down, so two leaders side by side are both
// first.
int game_player_place(const Game& g)
{
    const Bean* p = game_followed(g);
    if (!p || !p->active || p->qualified || p->eliminated) {
        return 0;
    }
    int place = 1;
    for (const Bean& b : g.beans) {
        if (b.id == p->id || !b.active || b.eliminated) {
            continue;
        }
        if (b.qualified || b.pos.z > p->pos.z) {
            ++place;
        }
    }
    return place;
}

void compute_standings(Game& g)
{
    g.standings.clear();
    for (const Bean& b : g.beans) {
        g.standings.push_back(Standing{b.id, b.qualified || b.id == g.winnerId, b.pos.z});
    }
    // A qualified id missing from qualSeq gets the list's size and so sorts behind those in it.
    // With qualSeq {7, 3}, bean 7 comes before bean 3, then the unqualified by falling z.
    auto order_of = [&g](int id) {
        auto it = std::find(g.qualSeq.begin(), g.qualSeq.end(), id);
        return it == g.qualSeq.end() ? g.qualSeq.size() : (size_t)(it - g.qualSeq.begin());
    };
    std::stable_sort(g.standings.begin(), g.standings.end(), [&](const Standing& a, const Standing& b) {
        if (a.qualified != b.qualified) return a.qualified;
        if (a.qualified) return order_of(a.id) < order_of(b.id);
        return a.z > b.z;
    });
}

// Sets no limit on the pool; callers that repeat it have to check the size themselves.
void confetti_burst(Game& g, Vec3 at, int n)
{
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.pos = at;
        p.vel.x = rng_uniform(g.rng, -4, 4);
        p.vel.y = rng_uniform(g.rng, 3, 9);
        p.vel.z = rng_uniform(g.rng, -4, 4);
        p.age = 0;
        p.life = rng_uniform(g.rng, 0.8f, 1.8f);
        p.size = rng_uniform(g.rng, 0.5f, 1.2f);
        p.col = confetti_colour(g);
        g.parts.push_back(p);
    }
}

bool scene_known(const char* name)
{
    for (int i = 0; i < SCENE_COUNT; ++i) {
        if (name && strcmp(name, SCENES[i]) == 0) return true;
    }
    return false;
}

void game_debug_scene(Game& g, const char* name)
{
    // A null or unknown name leaves the game untouched, and the strcmp calls below rely on this.
    if (!scene_known(name)) {
        return;
    }
    struct Spot {
        const char* name;
        float x, z;
    };
    static const Spot SPOTS[] = {
        {"spinner", 1.6f, 16.8f}, {"table", 1.2f, 36}, {"slider", 0.8f, 46.5f}, {"conveyor", 0.5f, 61.5f},
        {"finish", 0, 78.5f},
    };
    if (strcmp(name, "title") == 0) {
        game_reset_show(g);
    } else if (strcmp(name, "start") == 0) {
        game_start_show(g);
    } else if (strcmp(name, "race") == 0) {
        race_setup(g);
    } else if (strcmp(name, "r2") == 0) {
        final_setup(g);
        tp_near(g, 20, 0.5f);
    } else if (strcmp(name, "win") == 0) {
        final_setup(g);
        tp_near(g, 88.6f, 0);
    } else if (strcmp(name, "result") == 0) {
        race_setup(g);
        // The beans stand in rows of four, x running from -1.8 to 1.8 in steps of 1.2. The 150
        // ticks make 2.5 s, just enough to outlast the 2.2 s quota delay and reach the Result
        // phase.
        for (int i = 0; i < g.quota && i < (int)g.beans.size(); ++i) {
            g.beans[i].pos = Vec3{(float)(i % 4) * 1.2f - 1.8f, 0.8f, 83.6f};
        }
        for (int i = 0; i < 150; ++i) {
            game_update(g, 1.0 / 60.0);
        }
    } else {
        // A name added to SCENES needs its own branch or an entry in SPOTS, otherwise it is
        // accepted and does nothing.
        for (const Spot& s : SPOTS) {
            if (strcmp(name, s.name) == 0) {
                race_setup(g);
                tp_near(g, s.z, s.x);
            }
        }
    }
}

void tp_near(Game& g, float z, float x)
{
    Bean* b = game_followed(g);
    if (!b) {
        return;
    }
    const Course& c = g.course;
    GroundHit h = course_ground_at(c, x, z, 50);
    b->pos = Vec3{x, (h.kind != GROUND_NONE ? h.y : 0) + 0.06f, z};
    b->vel = Vec3{0, 0, 0};
    int cp = 0;
    // Takes the last checkpoint before z and relies on cpZ rising: with {0, 30, 60} and z = 46.5,
    // cp is 1.
    for (int i = 1; i < (int)c.cpZ.size() && c.cpZ[i] < z; ++i) {
        cp = i;
    }
    b->cp = cp;
    int last = (int)c.path.size() - 1;
    b->pathIdx = last < 0 ? 0 : last;
    for (int i = 0; i < last; ++i) {
        float dx = c.path[i].x - x;
        float dz = c.path[i].z - z;
        if (sqrtf(dx * dx + dz * dz) >= 2.3f) {
            b->pathIdx = i;
            break;
        }
    }
}

// In the heat's result the first qualified bean becomes the player's, and playerQualifiedLast is
// set so that game_advance_phase goes to the final and not to the title. The loop must stop there,
// as the new round respawns the beans.
void autoplay_step(Game& g)
{
    if (!g.autoplay) {
        return;
    }
    if (g.phase == Phase::Title) {
        game_start_show(g);
    }
    if (g.phase == Phase::Result && g.round == 1 && g.phaseT >= 2.0 && !g.beans.empty()) {
        for (size_t i = 0; i < g.beans.size(); ++i) {
            if (g.beans[i].qualified) {
                g.playerIdx = (int)i;
                g.playerQualifiedLast = true;
                game_advance_phase(g);
                break;
            }
        }
    }
}
