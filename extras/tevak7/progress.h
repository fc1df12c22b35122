// The progress block: what the player has seen and chosen, and the four settings.
// It is the live record the game works on and the payload of tevak7_progress.t7s.
#pragma once

#include "save_header.h"
#include "script.h"

#include <stddef.h>
#include <stdint.h>

enum {
    PROGRESS_SIZE = 134,
    PROGRESS_SETTINGS_OFFSET = 130,  // bytes 130 to 133 survive a progress reset
    SPEED_SLOW = 0,
    SPEED_NORMAL = 1,
    SPEED_FAST = 2,
    SPEED_INSTANT = 3,
};

struct Progress {
    uint8_t started[EPISODE_COUNT];
    uint8_t watched[EPISODE_COUNT];
    uint8_t seen[EPISODE_COUNT][SCENES_TRACKED];
    uint8_t choice[EPISODE_COUNT][CHOICE_SLOTS];  // 0 not answered, else option + 1
    uint8_t reserved;
    int16_t bond[CHARACTER_COUNT];
    uint8_t ending_found[ENDING_COUNT];
    uint8_t last_ending;  // ending + 1, 0 none
    uint8_t text_speed;
    uint8_t auto_advance;
    uint8_t letterbox;
    uint8_t volume;
};
static_assert(sizeof(Progress) == PROGRESS_SIZE, "progress block is 134 bytes");
static_assert(offsetof(Progress, bond) == 106, "bonds start at byte 106");
static_assert(offsetof(Progress, text_speed) == PROGRESS_SETTINGS_OFFSET, "settings start at byte 130");

void save_defaults(Progress* progress);
int save_write_path(const Progress* progress, const char* path);
int save_read_path(Progress* progress, const char* path);
const char* save_default_path();

// The 134 payload bytes in file order (bonds little-endian) and back.
void progress_pack(const Progress* progress, uint8_t out[PROGRESS_SIZE]);
void progress_unpack(const uint8_t in[PROGRESS_SIZE], Progress* progress);

// Reads like save_read_path and says why a file was refused (missing files are not refused).
SaveReadResult progress_load(Progress* progress, const char* path, char* reason, size_t reason_size);
