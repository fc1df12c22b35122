// Options, high scores, best accuracies and cleared weeks: the live record and the
// payload of tevak6_progress.t6s behind the shared save header.
#pragma once

#include "save_header.h"
#include "songs.h"

#include <stddef.h>
#include <stdint.h>

enum {
    PROGRESS_SIZE = 200,
    PROGRESS_V1_SIZE = 196,
    PROGRESS_VERSION = 2,
    NOTE_SPEED_COUNT = 4,
    VOLUME_MAX = 10,
};

struct Progress {
    uint8_t downscroll;     // 1: targets at the bottom, notes falling
    uint8_t ghost_tapping;  // 1: presses with no note nearby go unpunished
    uint8_t note_speed;     // 0 RELAXED to 3 EXTREME
    uint8_t volume;         // 0 to 10
    uint8_t autoplay;
    uint8_t reserved[3];
    int32_t high_score[SONG_COUNT][DIFFICULTY_COUNT];
    uint16_t best_accuracy[SONG_COUNT][DIFFICULTY_COUNT];  // hundredths of a percent
    uint8_t cleared[WEEK_COUNT][DIFFICULTY_COUNT];
    uint8_t reserved_end[3];
};
static_assert(sizeof(Progress) == PROGRESS_SIZE, "the payload is 200 bytes");
static_assert(offsetof(Progress, high_score) == 8, "high scores start at byte 8");
static_assert(offsetof(Progress, best_accuracy) == 128, "accuracies start at byte 128");
static_assert(offsetof(Progress, cleared) == 188, "cleared weeks start at byte 188");

void save_defaults(Progress* progress);
const char* save_default_path();
int save_write_path(const Progress* progress, const char* path);
int save_read_path(Progress* progress, const char* path);

// The 200 payload bytes in file order (little-endian) and back.
void progress_pack(const Progress* progress, uint8_t out[PROGRESS_SIZE]);
void progress_unpack(const uint8_t in[PROGRESS_SIZE], Progress* progress);

// Reads like save_read_path and says why a file was refused (a missing file is not).
SaveReadResult progress_load(Progress* progress, const char* path, char* reason, size_t reason_size);
