// The race's records: the one game record that main owns for the whole run, the
// beans, and the show's random generator. Everything runs on the main thread.
#pragma once

#include "course.h"
#include "types.h"

#include <stdint.h>

#include <vector>

enum class Phase : int {
    Title = 0,
    Intro = 1,  // countdown
    Race = 2,
    Result = 3,  // round results
    Winner = 4,  // crown taken
};

// The player's input for one tick, written by the main loop.
struct InputState {
    float moveX;  // -1 left .. 1 right
    float moveZ;  // -1 back .. 1 forward
    bool jump;    // pressed since the last tick
    bool dive;
};

struct Particle {
    Vec3 pos;
    Vec3 vel;
    float age;
    float life;
    float size;
    Col col;
};

struct Standing {
    int id;
    bool qualified;
    float z;
};

constexpr int BEAN_NAME_MAX = 20;
constexpr int BANNER_MAX = 64;
constexpr int MAX_BEANS = 24;

struct Bean {
    int id;  // index in the heat's field, kept into the final
    char name[BEAN_NAME_MAX];
    Col col;
    bool isPlayer;
    bool active;  // false once eliminated
    Vec3 pos;     // feet
    Vec3 vel;
    float yaw;  // 0 faces +z, atan2(x, z)
    bool grounded;
    float coyote;   // a jump is still allowed this long after leaving the ground
    float jumpBuf;  // a pressed jump stays buffered this long
    float tumbleT;
    float spin;  // tumble roll
    float diveT;
    float stun;      // no control after a respawn
    bool diveAir;    // the one dive of this airtime is used
    float squash;    // landing squash 0..1, for drawing
    float stride;    // walk-cycle phase, for drawing
    float bumpCd;    // until a bumper can launch this bean again
    bool qualified;
    double qualT;
    int qualPlace;  // -1 none
    bool eliminated;
    int cp;       // last checkpoint reached
    int pathIdx;  // waypoint a bot steers to
    float lane;   // bot lane bias -1..1
    float skill;  // bot speed factor
    float stuckT;
    float wobble;        // bot sway phase
    int celebrateSlot;  // place behind the finish, -1 unassigned
};

struct Game {
    Phase phase = Phase::Title;
    double t = 0;       // seconds since the show started
    double phaseT = 0;  // seconds in the current phase
    int round = 0;      // 0 none, 1 heat, 2 final
    int quota = 8;
    int timeLimit = 150;
    double timer = 0;
    Course course;
    std::vector<Bean> beans;
    int playerIdx = 0;  // the bean the camera and HUD follow
    bool autoplay = false;
    bool paused = false;
    std::vector<int> qualSeq;  // ids in qualifying order
    int winnerId = -1;
    InputState in = {};
    uint64_t rng = 1;
    std::vector<Particle> parts;
    Vec3 camPos = {0, 0, 0};
    Vec3 camTarget = {0, 0, 0};
    float camYaw = 0;
    bool camInit = false;  // the camera has been placed since its last reset
    char banner[BANNER_MAX] = {};
    float bannerT = 0;
    int players = 16;
    uint64_t seed = 20260825;
    bool playerQualifiedLast = false;
    float quotaDelay = -1;   // -1 idle
    float finishDelay = -1;  // -1 idle
    std::vector<Standing> standings;
};

// The generator: xorshift steps with a multiplied output, 24-bit floats in [0, 1).
void rng_seed(uint64_t& s, uint64_t seed);
float rng_draw(uint64_t& s);
float rng_uniform(uint64_t& s, float a, float b);
// lo plus a draw over n, for a colour channel.
uint8_t rng_channel(uint64_t& s, int lo, int n);

// A bean with its spawn values; the caller places it and draws its bot traits.
Bean bean_make(int id, bool autoplay);

inline bool bean_resolved(const Bean& b) { return !b.active || b.qualified || b.eliminated; }

// The followed bean, or null when there are no beans.
Bean* game_followed(Game& g);
const Bean* game_followed(const Game& g);

// Show flow.
void game_reset_show(Game& g);
void game_start_show(Game& g);
void start_round(Game& g, int round);
void game_update(Game& g, double dt);
void game_advance_phase(Game& g);
int game_player_place(const Game& g);
void compute_standings(Game& g);
void confetti_burst(Game& g, Vec3 at, int n);
void game_debug_scene(Game& g, const char* name);
void tp_near(Game& g, float z, float x);
// Before every tick: bots start a show on the title and carry a qualifier into the final.
void autoplay_step(Game& g);

// Scene names game_debug_scene knows, in QA order.
extern const char* const SCENES[];
extern const int SCENE_COUNT;
bool scene_known(const char* name);

// Beans.
void beans_spawn_round(Game& g);
void beans_update(Game& g, double dt);
void celebrate_move(Game& g, Bean& b);
