/*
 * Checks, packs and stores the progress record through the shared save file functions. Saving
 * packs the record into a fixed 134-byte payload; loading reads that payload, unpacks it into a
 * temporary record and checks ranges before the caller's record is touched.
 */
#include "progress.h"

#include <stdio.h>
#include <string.h>

namespace {

const char MAGIC[4] = {'T', '7', 'S', 'V'};
// The reader gets this row and save_write_path passes the same number and size, so the two must
// change together.
const SaveFormat FORMATS[] = {{1, PROGRESS_SIZE}};

// Values a file may hold; flags and bonds are taken as they are.
bool check_ranges(const Progress& p, char* reason, size_t reason_size)
{
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        for (int s = 0; s < CHOICE_SLOTS; ++s) {
            // A stored answer is option + 1 with at most three options, so 3 is the highest and 4
            // refuses the file.
            if (p.choice[e][s] > 3) {
                snprintf(reason, reason_size, "stored choice %u for episode %d slot %d is out of range (0 to 3)",
                         p.choice[e][s], e + 1, s);
                return false;
            }
        }
    }
    const struct {
        const char* name;
        uint8_t value;
        uint8_t max;
    } fields[] = {
        {"last ending", p.last_ending, 3}, {"text speed", p.text_speed, 3}, {"auto advance", p.auto_advance, 1},
        {"letterbox", p.letterbox, 1},     {"volume", p.volume, 10},
    };
    for (const auto& f : fields) {
        if (f.value > f.max) {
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
    // Zero means not seen, not answered and no ending, so only settings with another default are
    // set afterwards.
    memset(progress, 0, sizeof *progress);
    progress->text_speed = SPEED_NORMAL;
    progress->letterbox = 1;
    progress->volume = 8;
}

void progress_pack(const Progress* progress, uint8_t out[PROGRESS_SIZE])
{
    // The copy relies on the layout asserted in progress.h. The bonds are then rewritten low byte
    // first, whatever the machine's order: 300 is stored as 44, 1.
    memcpy(out, progress, PROGRESS_SIZE);
    for (int i = 0; i < CHARACTER_COUNT; ++i) {
        uint16_t v = (uint16_t)progress->bond[i];
        out[106 + 2 * i] = (uint8_t)v;
        out[107 + 2 * i] = (uint8_t)(v >> 8);
    }
}

void progress_unpack(const uint8_t in[PROGRESS_SIZE], Progress* progress)
{
    memcpy(progress, in, PROGRESS_SIZE);
    for (int i = 0; i < CHARACTER_COUNT; ++i) {
        // Going through uint16_t brings the sign back: bytes 254 and 255 form 65534, which becomes
        // -2.
        progress->bond[i] = (int16_t)(uint16_t)(in[106 + 2 * i] | in[107 + 2 * i] << 8);
    }
}

int save_write_path(const Progress* progress, const char* path)
{
    if (!progress) {
        return 0;
    }
    uint8_t bytes[PROGRESS_SIZE];
    progress_pack(progress, bytes);
    return save_file_write(path, MAGIC, 1, bytes, PROGRESS_SIZE);
}

SaveReadResult progress_load(Progress* progress, const char* path, char* reason, size_t reason_size)
{
    char local[SAVE_REASON_MAX];
    // A caller may leave out the reason; a local buffer then takes the text, so the code below can
    // write without testing.
    if (!reason || reason_size == 0) {
        reason = local;
        reason_size = sizeof local;
    }
    reason[0] = 0;
    if (!progress) {
        snprintf(reason, reason_size, "no progress block");
        return SAVE_READ_REFUSED;
    }
    uint8_t bytes[PROGRESS_SIZE];
    SaveReadResult r = save_file_read(path, MAGIC, FORMATS, 1, bytes, PROGRESS_SIZE, nullptr, reason, reason_size);
    if (r != SAVE_READ_OK) {
        return r;
    }
    // Unpacked into a temporary so that a refused file leaves the caller's record as it was.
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
    return progress_load(progress, path, nullptr, 0) == SAVE_READ_OK;
}

const char* save_default_path()
{
    // The buffer is static, so the returned path outlives the call and is shared by all callers.
    static char path[SAVE_PATH_MAX];
    return save_pref_path(path, "tevak7", "tevak7_progress.t7s");
}
