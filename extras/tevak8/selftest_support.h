// What the self-test groups share: the check counter and its macro, the group
// header, the one-bean fixture and the fingerprints of a run.
#pragma once

#include "game.h"

#include <stdint.h>

// Counts the check; a false condition prints "FAIL <line>: <condition>" and the run goes on.
void selftest_check(bool ok, int line, const char* text);
#define CHECK(cond) selftest_check((cond), __LINE__, #cond)

void selftest_group(const char* name);

// A heat-course race with one player bean at (x, y, z), the camera looking along +z.
Game solo_bean(float x, float y, float z);
uint64_t hash_beans(const Game& g);
uint64_t qual_fingerprint(const Game& g);
void ticks(Game& g, int n);

// The groups, in the order they run.
void group_math();
void group_raster();
void group_course();
void group_physics();
void group_playthrough();
void group_flow();
void group_hud();
void group_pad();
void group_scenes();
void group_review_regressions();
void group_complete_shows();
void group_audio();
