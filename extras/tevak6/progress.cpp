/*
 * Converts the progress record to and from a fixed 200-byte payload and hands that to the shared
 * save-file code. Saving packs the record and writes it with the current version number. Loading
 * reads the bytes, lifts a version 1 payload to the current layout, unpacks it into a local record
 * and checks the options; only then is the caller's record replaced. A refused or missing file
 * therefore leaves the caller's values as they were.
 */
#include "progress.h"

#include <stdio.h>
#include <string.h>

namespace {

const char MAGIC[4] = {'T', '6', 'S', 'V'};
// The payload sizes accepted for each version. progress_load passes the entry count as a plain 2,
// so a new entry needs that number changed too.
const SaveFormat FORMATS[] = {{PROGRESS_VERSION, PROGRESS_SIZE}, {1, PROGRESS_V1_SIZE}};

// Byte offsets of the blocks in each version. They follow from the block sizes: in version 2 the
// scores take 120 bytes from 8 to 128 and the accuracies 60 bytes from 128 to 188.
enum {
    V2_SCORES = 8,
    V2_ACCURACY = 128,
    V2_CLEARED = 188,
    V1_SCORES = 4,
    V1_ACCURACY = 124,
    V1_CLEARED = 184,
    SCORE_BYTES = SONG_COUNT * DIFFICULTY_COUNT * 4,
    ACCURACY_BYTES = SONG_COUNT * DIFFICULTY_COUNT * 2,
    CLEARED_BYTES = WEEK_COUNT * DIFFICULTY_COUNT,
};

void put_u32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

uint32_t get_u32(const uint8_t* p)
{
    // The casts come before the shifts because a bare byte is promoted to signed int, where a
    // value of 128 or more shifted by 24 would not fit.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Version 1 had no autoplay byte: every block sits four bytes earlier.
void migrate_v1(const uint8_t in[PROGRESS_V1_SIZE], uint8_t out[PROGRESS_SIZE])
{
    // Bytes with no version 1 source stay zero, so an old file loads with autoplay off.
    memset(out, 0, PROGRESS_SIZE);
    memcpy(out, in, 4);
    memcpy(out + V2_SCORES, in + V1_SCORES, SCORE_BYTES);
    memcpy(out + V2_ACCURACY, in + V1_ACCURACY, ACCURACY_BYTES);
    memcpy(out + V2_CLEARED, in + V1_CLEARED, CLEARED_BYTES);
}

bool check_ranges(const Progress& p, char* reason, size_t reason_size)
{
    const struct {
        const char* name;
        uint8_t value;
        uint8_t max;
    } fields[] = {
        {"downscroll", p.downscroll, 1},      {"ghost tapping", p.ghost_tapping, 1},
        {"note speed", p.note_speed, NOTE_SPEED_COUNT - 1}, {"volume", p.volume, VOLUME_MAX},
        {"autoplay", p.autoplay, 1},
    };
    for (const auto& f : fields) {
        if (f.value > f.max) {
            // Stops at the first bad field; a volume of 11 gives "volume 11 is out of range (0 to
            // 10)".
            snprintf(reason, reason_size, "%s %u is out of range (0 to %u)", f.name, f.value, f.max);
            return false;
        }
    }
    return true;
}

}  // namespace

void save_defaults(Progress* progress)
{
    if (!progress) {
        return;
    }
    memset(progress, 0, sizeof *progress);
    progress->ghost_tapping = 1;
    progress->note_speed = 1;
    progress->volume = 8;
}

void progress_pack(const Progress* p, uint8_t out[PROGRESS_SIZE])
{
    // The first eight fields are single bytes, so they need no byte-order handling.
    memcpy(out, p, 8);
    for (int s = 0; s < SONG_COUNT; ++s) {
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            // Flattens the table by song, then difficulty. Song 0 at difficulty 1 is k = 1, with
            // its score at byte 12 and its accuracy at 130.
            int k = s * DIFFICULTY_COUNT + d;
            put_u32(out + V2_SCORES + 4 * k, (uint32_t)p->high_score[s][d]);
            out[V2_ACCURACY + 2 * k] = (uint8_t)p->best_accuracy[s][d];
            out[V2_ACCURACY + 2 * k + 1] = (uint8_t)(p->best_accuracy[s][d] >> 8);
        }
    }
    memcpy(out + V2_CLEARED, p->cleared, CLEARED_BYTES);
    memcpy(out + V2_CLEARED + CLEARED_BYTES, p->reserved_end, sizeof p->reserved_end);
}

void progress_unpack(const uint8_t in[PROGRESS_SIZE], Progress* p)
{
    memcpy(p, in, 8);
    for (int s = 0; s < SONG_COUNT; ++s) {
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            int k = s * DIFFICULTY_COUNT + d;
            p->high_score[s][d] = (int32_t)get_u32(in + V2_SCORES + 4 * k);
            p->best_accuracy[s][d] = (uint16_t)(in[V2_ACCURACY + 2 * k] | in[V2_ACCURACY + 2 * k + 1] << 8);
        }
    }
    memcpy(p->cleared, in + V2_CLEARED, CLEARED_BYTES);
    memcpy(p->reserved_end, in + V2_CLEARED + CLEARED_BYTES, sizeof p->reserved_end);
}

int save_write_path(const Progress* progress, const char* path)
{
    if (!progress || !path || !path[0]) {
        return 0;
    }
    uint8_t bytes[PROGRESS_SIZE];
    progress_pack(progress, bytes);
    return save_file_write(path, MAGIC, PROGRESS_VERSION, bytes, PROGRESS_SIZE);
}

SaveReadResult progress_load(Progress* progress, const char* path, char* reason, size_t reason_size)
{
    char local[SAVE_REASON_MAX];
    // Callers may pass no buffer, as save_read_path does; the local one keeps the later writes
    // valid.
    if (!reason || reason_size == 0) {
        reason = local;
        reason_size = sizeof local;
    }
    reason[0] = 0;
    if (!progress) {
        snprintf(reason, reason_size, "no progress record");
        return SAVE_READ_REFUSED;
    }
    uint8_t bytes[PROGRESS_SIZE];
    SaveHeader header;
    SaveReadResult r = save_file_read(path, MAGIC, FORMATS, 2, bytes, PROGRESS_SIZE, &header, reason, reason_size);
    if (r != SAVE_READ_OK) {
        return r;
    }
    if (header.version == 1) {
        uint8_t old[PROGRESS_V1_SIZE];
        // migrate_v1 clears its output before reading its input, so the old bytes need a copy of
        // their own.
        memcpy(old, bytes, sizeof old);
        migrate_v1(old, bytes);
    }
    Progress loaded;
    progress_unpack(bytes, &loaded);
    if (!check_ranges(loaded, reason, reason_size)) {
        return SAVE_READ_REFUSED;
    }
    *progress = loaded;
    return SAVE_READ_OK;
}

int save_read_path(Progress* progress, const char* path)
{
    // A missing file and a refused one both give 0 here; progress_load tells them apart.
    return progress_load(progress, path, nullptr, 0) == SAVE_READ_OK;
}

const char* save_default_path()
{
    static char path[SAVE_PATH_MAX];
    return save_pref_path(path, "tevak6", "tevak6_progress.t6s");
}
